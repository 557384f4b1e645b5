/*
 * Connects every handler area to one simulator by calling each area's own register function in
 * turn. The routes themselves, their methods and their access rules come from the included handler
 * headers.
 */
#include "VLSimRoutes.h"

#include "handlers/VLSimAccountHandlers.h"
#include "handlers/VLSimReferenceHandlers.h"
#include "handlers/VLSimFileHandlers.h"
#include "handlers/VLSimFlowHandlers.h"
#include "handlers/VLSimImportHandlers.h"
#include "handlers/VLSimProgressHandlers.h"
#include "handlers/VLSimProjectHandlers.h"
#include "handlers/VLSimMemoryHandlers.h"
#include "handlers/VLSimWebHandlers.h"

void registerAllRoutes(VLSimulator &simulator)
{
    registerAccountRoutes(simulator);
    registerReferenceRoutes(simulator);
    registerProjectRoutes(simulator);
    registerFileRoutes(simulator);
    registerFlowRoutes(simulator);
    registerProgressRoutes(simulator);
    registerImportRoutes(simulator);
    registerMemoryRoutes(simulator);
    registerWebRoutes(simulator);
}
