#pragma once

#include <functional>

// The desktop's notification area, where a hidden application leaves an icon to come back
// by. The real one is used unless a test installs its own.
class VLTray
{
public:
    virtual ~VLTray() = default;

    // Whether the desktop has a notification area now.
    virtual bool isAvailable() const = 0;
    // Shows the application's icon; `activated` runs when the user clicks it. Returns false
    // when there is nowhere to show it.
    virtual bool showIcon(std::function<void()> activated) = 0;
    virtual void removeIcon() = 0;

    // The installed tray, else the system's.
    static VLTray *current();
    // Not owned; nullptr goes back to the system's.
    static void setCurrent(VLTray *tray);
};
