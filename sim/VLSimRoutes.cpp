#include "VLSimRoutes.h"

#include "handlers/VLSimAccountHandlers.h"
#include "handlers/VLSimReferenceHandlers.h"
#include "handlers/VLSimProjectHandlers.h"
#include "handlers/VLSimMemoryHandlers.h"
#include "handlers/VLSimWebHandlers.h"

void registerAllRoutes(VLSimulator &simulator)
{
    registerAccountRoutes(simulator);
    registerReferenceRoutes(simulator);
    registerProjectRoutes(simulator);
    registerMemoryRoutes(simulator);
    registerWebRoutes(simulator);
}
