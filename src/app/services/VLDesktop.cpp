/*
 * Hands out the installed desktop, or a process-wide system desktop when none is installed;
 * setCurrent(nullptr) returns to the system one.
 */
#include "VLDesktop.h"

#include "VLSystemDesktop.h"

#include <atomic>

namespace {
std::atomic<VLDesktop *> installedDesktop{nullptr};
}

VLDesktop *VLDesktop::current()
{
    if (VLDesktop *desktop = installedDesktop.load())
        return desktop;
    static VLSystemDesktop systemDesktop;
    return &systemDesktop;
}

void VLDesktop::setCurrent(VLDesktop *desktop)
{
    installedDesktop.store(desktop);
}
