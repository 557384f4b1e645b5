#pragma once

#include "api/http/JSONRecord.h"

#include <functional>
#include <memory>

// The app-wide setting, kept under "VLAppSetting" in the user defaults as base64 text.
//
// A record handed out by currentAppSetting() or the model saves itself when it is dropped;
// copies do not (a copy handed elsewhere would otherwise write stale values over newer ones).
class VLAppSetting : public JSONRecord
{
    VL_RECORD(VLAppSetting)
public:
    VLAppSetting() = default;
    VLAppSetting(const VLAppSetting &other) : JSONRecord(other), m_systemLanguage(other.m_systemLanguage) {}
    VLAppSetting &operator=(const VLAppSetting &other);
    ~VLAppSetting() override;

    static QString key() { return QStringLiteral("VLAppSetting"); }

    // The stored record; null when the key is absent, empty or does not decode.
    static std::shared_ptr<VLAppSetting> currentAppSetting();
    // Stores the base64 text under the key and synchronizes.
    void restore() const;

    // 1 Simplified Chinese, 2 English.
    qint64 systemLanguage() const { return m_systemLanguage; }
    void setSystemLanguage(qint64 language)
    {
        m_systemLanguage = language;
        changed();
    }

    void setSavesWhenDropped(bool saves) { m_savesWhenDropped = saves; }
    // Called after every change through a setter or an assignment (the model saves then).
    // Not copied with the record.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    void changed() const
    {
        if (m_onChange)
            m_onChange();
    }

    qint64 m_systemLanguage = 0;
    bool m_savesWhenDropped = false;
    std::function<void()> m_onChange;
};
