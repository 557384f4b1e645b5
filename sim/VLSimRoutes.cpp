#include "VLSimRoutes.h"

#include "handlers/VLSimAccountHandlers.h"
#include "handlers/VLSimReferenceHandlers.h"

void registerAllRoutes(VLSimulator &simulator)
{
    registerAccountRoutes(simulator);
    registerReferenceRoutes(simulator);
}
