#pragma once

#include "api/http/JSONRecord.h"
#include "api/records/VLReferenceRecords.h"

#include <functional>
#include <memory>

// The setting of one login name, kept under "VLUserSetting_" and the login name (encoded, see
// VLUserDefaults::keyPart) as base64 text. Nothing is saved for an empty login name.
//
// A record handed out by userSettingWithLoginName() or the model saves itself when it is
// dropped; copies do not.
class VLUserSetting : public JSONRecord
{
    VL_RECORD(VLUserSetting)
public:
    VLUserSetting() = default;
    VLUserSetting(const VLUserSetting &other);
    VLUserSetting &operator=(const VLUserSetting &other);
    ~VLUserSetting() override;

    static QString keyForLoginName(const QString &loginName);
    // The stored record of that login name; null when absent, empty or not decodable.
    static std::shared_ptr<VLUserSetting> userSettingWithLoginName(const QString &loginName);
    void restore() const;

    QString LoginName() const { return m_LoginName.value_or(QString()); }
    void setLoginName(const QString &name)
    {
        m_LoginName = name;
        changed();
    }
    // An empty language when the record holds none.
    VLLanguage sourceLanguage() const { return m_sourceLanguage.value_or(VLLanguage()); }
    void setSourceLanguage(const VLLanguage &language)
    {
        m_sourceLanguage = language;
        changed();
    }
    VLLanguage destinationLanguage() const { return m_destinationLanguage.value_or(VLLanguage()); }
    void setDestinationLanguage(const VLLanguage &language)
    {
        m_destinationLanguage = language;
        changed();
    }
    QList<VLLanguage> selectedLanguageList() const { return m_selectedLanguageList.value_or(QList<VLLanguage>()); }
    void setSelectedLanguageList(const QList<VLLanguage> &list)
    {
        m_selectedLanguageList = list;
        changed();
    }
    // 0 no compare output, up to 4.
    qint64 compareSetting() const { return m_compareSetting; }
    void setCompareSetting(qint64 setting)
    {
        m_compareSetting = setting;
        changed();
    }
    bool needNotTransWordsPrompt() const { return m_needNotTransWordsPrompt; }
    void setNeedNotTransWordsPrompt(bool value)
    {
        m_needNotTransWordsPrompt = value;
        changed();
    }
    bool needNotAppGuidePage() const { return m_needNotAppGuidePage; }
    void setNeedNotAppGuidePage(bool value)
    {
        m_needNotAppGuidePage = value;
        changed();
    }
    bool isShowEmailAlert() const { return m_isShowEmailAlert; }
    void setIsShowEmailAlert(bool value)
    {
        m_isShowEmailAlert = value;
        changed();
    }
    bool isNeedEmail() const { return m_isNeedEmail; }
    void setIsNeedEmail(bool value)
    {
        m_isNeedEmail = value;
        changed();
    }
    bool hadShowHelpInfoWhenFirstLogin() const { return m_hadShowHelpInfoWhenFirstLogin; }
    void setHadShowHelpInfoWhenFirstLogin(bool value)
    {
        m_hadShowHelpInfoWhenFirstLogin = value;
        changed();
    }

    void setSavesWhenDropped(bool saves) { m_savesWhenDropped = saves; }
    // Called after every change through a setter or an assignment (the model saves then).
    // Not copied with the record.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    void copyFields(const VLUserSetting &other);
    void changed() const
    {
        if (m_onChange)
            m_onChange();
    }

    std::optional<QString> m_LoginName;
    std::optional<VLLanguage> m_sourceLanguage;
    std::optional<VLLanguage> m_destinationLanguage;
    std::optional<QList<VLLanguage>> m_selectedLanguageList;
    qint64 m_compareSetting = 0;
    bool m_needNotTransWordsPrompt = false;
    bool m_needNotAppGuidePage = false;
    bool m_isShowEmailAlert = false;
    bool m_isNeedEmail = false;
    bool m_hadShowHelpInfoWhenFirstLogin = false;
    bool m_savesWhenDropped = false;
    std::function<void()> m_onChange;
};
