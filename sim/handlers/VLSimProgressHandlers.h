#pragma once

class VLSimulator;

// "api/Progress" on the main host.
void registerProgressRoutes(VLSimulator &simulator);
