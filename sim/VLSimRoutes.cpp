#include "VLSimRoutes.h"

#include "handlers/VLSimAccountHandlers.h"
#include "handlers/VLSimReferenceHandlers.h"
#include "handlers/VLSimMemoryHandlers.h"
#include "handlers/VLSimWebHandlers.h"

void registerAllRoutes(VLSimulator &simulator)
{
    registerAccountRoutes(simulator);
    registerReferenceRoutes(simulator);
    registerMemoryRoutes(simulator);
    registerWebRoutes(simulator);
}
