/*
 * Keeps each login name's settings in the user defaults as base64 text, under a key made from the
 * encoded name. userSettingWithLoginName decodes that text, refuses a record whose own login name
 * differs, and flags the result to save itself when destroyed. restore writes the fields back and
 * syncs. Copies and assignments carry only the schema fields, so the save flag and the change
 * callback stay with the object that held them.
 */
#include "VLUserSetting.h"

#include "VLUserDefaults.h"

VL_SCHEMA(VLUserSetting, nullptr, JSONRule::Required, jsonField("LoginName", &VLUserSetting::m_LoginName),
          jsonField("sourceLanguage", &VLUserSetting::m_sourceLanguage),
          jsonField("destinationLanguage", &VLUserSetting::m_destinationLanguage),
          jsonField("selectedLanguageList", &VLUserSetting::m_selectedLanguageList),
          jsonField("compareSetting", &VLUserSetting::m_compareSetting),
          jsonField("needNotTransWordsPrompt", &VLUserSetting::m_needNotTransWordsPrompt),
          jsonField("needNotAppGuidePage", &VLUserSetting::m_needNotAppGuidePage),
          jsonField("isShowEmailAlert", &VLUserSetting::m_isShowEmailAlert),
          jsonField("isNeedEmail", &VLUserSetting::m_isNeedEmail),
          jsonField("hadShowHelpInfoWhenFirstLogin", &VLUserSetting::m_hadShowHelpInfoWhenFirstLogin))

VLUserSetting::VLUserSetting(const VLUserSetting &other) : JSONRecord(other)
{
    // A user-declared copy constructor leaves unlisted members at their defaults, so the fields
    // are copied here. The save flag stays false and the callback empty, which is why copies never
    // save.
    copyFields(other);
}

VLUserSetting &VLUserSetting::operator=(const VLUserSetting &other)
{
    JSONRecord::operator=(other);
    copyFields(other);
    // Reports once the fields are replaced, through the target's own callback, which assignment
    // leaves in place.
    changed();
    return *this;
}

void VLUserSetting::copyFields(const VLUserSetting &other)
{
    m_LoginName = other.m_LoginName;
    m_sourceLanguage = other.m_sourceLanguage;
    m_destinationLanguage = other.m_destinationLanguage;
    m_selectedLanguageList = other.m_selectedLanguageList;
    m_compareSetting = other.m_compareSetting;
    m_needNotTransWordsPrompt = other.m_needNotTransWordsPrompt;
    m_needNotAppGuidePage = other.m_needNotAppGuidePage;
    m_isShowEmailAlert = other.m_isShowEmailAlert;
    m_isNeedEmail = other.m_isNeedEmail;
    m_hadShowHelpInfoWhenFirstLogin = other.m_hadShowHelpInfoWhenFirstLogin;
}

VLUserSetting::~VLUserSetting()
{
    if (m_savesWhenDropped)
        restore();
}

QString VLUserSetting::keyForLoginName(const QString &loginName)
{
    return QStringLiteral("VLUserSetting_") + VLUserDefaults::keyPart(loginName);
}

std::shared_ptr<VLUserSetting> VLUserSetting::userSettingWithLoginName(const QString &loginName)
{
    if (loginName.isEmpty())
        return nullptr;
    const QString text = VLUserDefaults().value(keyForLoginName(loginName)).toString();
    if (text.isEmpty())
        return nullptr;
    auto setting = std::make_shared<VLUserSetting>();
    // A record kept under another name's key is not this name's.
    if (!setting->fillFromBase64String(text) || setting->LoginName() != loginName)
        return nullptr;
    // Set only after decoding and the name check succeed, so a rejected record is never written
    // back over the stored one.
    setting->setSavesWhenDropped(true);
    return setting;
}

void VLUserSetting::restore() const
{
    if (LoginName().isEmpty())
        return;
    const QString text = toBase64String();
    // Empty text leaves the stored value as it was instead of clearing it.
    if (text.isEmpty())
        return;
    VLUserDefaults defaults;
    defaults.setValue(keyForLoginName(LoginName()), text);
    // Writes to permanent storage now rather than whenever QSettings would do so later.
    defaults.sync();
}
