/*
 * The tray in use is the pointer installed with setCurrent when one is set, otherwise a single
 * system tray made on first need.
 */
#include "VLTray.h"

#include "VLSystemTray.h"

#include <atomic>

namespace {
std::atomic<VLTray *> installedTray{nullptr};
}

VLTray *VLTray::current()
{
    if (VLTray *tray = installedTray.load())
        return tray;
    static VLSystemTray systemTray;
    return &systemTray;
}

void VLTray::setCurrent(VLTray *tray)
{
    installedTray.store(tray);
}
