/*
 * Keeps a single widget factory in a function-local static; registering replaces it, and
 * createWidget returns null while none is registered.
 */
#include "VLDesktopWidgetHost.h"

namespace {
VLDesktopWidgetHost::Factory &registeredFactory()
{
    static VLDesktopWidgetHost::Factory factory;
    return factory;
}
} // namespace

void VLDesktopWidgetHost::registerFactory(Factory factory)
{
    registeredFactory() = std::move(factory);
}

bool VLDesktopWidgetHost::hasFactory()
{
    return bool(registeredFactory());
}

std::unique_ptr<VLDesktopWidget> VLDesktopWidgetHost::createWidget()
{
    const Factory &factory = registeredFactory();
    return factory ? factory() : nullptr;
}
