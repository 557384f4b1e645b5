#pragma once

class VLSimulator;

// "api/Flow" on the main host.
void registerFlowRoutes(VLSimulator &simulator);
