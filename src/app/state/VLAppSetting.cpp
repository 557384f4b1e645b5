/*
 * Reads and writes the app setting as base64 text in the user defaults. A record from
 * currentAppSetting is marked to save on drop, so its destructor writes it back. Assignment copies
 * the language and fires the change hook.
 */
#include "VLAppSetting.h"

#include "VLUserDefaults.h"

VL_SCHEMA(VLAppSetting, nullptr, JSONRule::Required, jsonField("systemLanguage", &VLAppSetting::m_systemLanguage))

VLAppSetting &VLAppSetting::operator=(const VLAppSetting &other)
{
    JSONRecord::operator=(other);
    m_systemLanguage = other.m_systemLanguage;
    changed();
    return *this;
}

VLAppSetting::~VLAppSetting()
{
    if (m_savesWhenDropped)
        restore();
}

std::shared_ptr<VLAppSetting> VLAppSetting::currentAppSetting()
{
    const QString text = VLUserDefaults().value(key()).toString();
    if (text.isEmpty())
        return nullptr;
    auto setting = std::make_shared<VLAppSetting>();
    if (!setting->fillFromBase64String(text))
        return nullptr;
    setting->setSavesWhenDropped(true);
    return setting;
}

void VLAppSetting::restore() const
{
    const QString text = toBase64String();
    // Encoding that yields no text leaves the stored value as it was.
    if (text.isEmpty())
        return;
    VLUserDefaults defaults;
    defaults.setValue(key(), text);
    defaults.sync();
}
