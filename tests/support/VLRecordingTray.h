#pragma once

// The notification area of tests: there or not as told, and the icon's click at the test's
// command. Installed while it lives. Header-only.

#include "app/services/VLTray.h"

class VLRecordingTray final : public VLTray
{
public:
    VLRecordingTray() { VLTray::setCurrent(this); }
    ~VLRecordingTray() override { VLTray::setCurrent(nullptr); }
    VLRecordingTray(const VLRecordingTray &) = delete;
    VLRecordingTray &operator=(const VLRecordingTray &) = delete;

    bool isAvailable() const override { return available; }
    bool showIcon(std::function<void()> activated) override
    {
        if (!available)
            return false;
        m_activated = std::move(activated);
        iconShown = true;
        return true;
    }
    void removeIcon() override
    {
        m_activated = {};
        iconShown = false;
    }

    // The user clicks the icon.
    void click()
    {
        if (std::function<void()> work = std::exchange(m_activated, {}))
            work();
    }

    bool available = true;
    bool iconShown = false;

private:
    std::function<void()> m_activated;
};
