#include "VLSimRoutes.h"

#include "handlers/VLSimAccountHandlers.h"

void registerAllRoutes(VLSimulator &simulator)
{
    registerAccountRoutes(simulator);
}
