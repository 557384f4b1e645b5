#pragma once

// The owner of the client's busy state (the translation service): logout clears it so that the
// next user can start a run at once.
class VLBusyStateOwner
{
public:
    virtual ~VLBusyStateOwner() = default;
    virtual void clearBusyStatus() = 0;

    // Not owned; the owner installs itself and removes itself (nullptr) before it goes.
    static void install(VLBusyStateOwner *owner);
    static VLBusyStateOwner *installed();
};
