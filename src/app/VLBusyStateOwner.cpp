/*
 * Holds the one installed busy-state owner in a function-local static; install replaces it and
 * installed reads it back.
 */
#include "VLBusyStateOwner.h"

namespace {
VLBusyStateOwner *&installedOwner()
{
    static VLBusyStateOwner *owner = nullptr;
    return owner;
}
} // namespace

void VLBusyStateOwner::install(VLBusyStateOwner *owner)
{
    installedOwner() = owner;
}

VLBusyStateOwner *VLBusyStateOwner::installed()
{
    return installedOwner();
}
