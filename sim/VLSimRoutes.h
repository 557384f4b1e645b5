#pragma once

class VLSimulator;

// Registers the handlers of every area. Each area adds its own register…Routes call here.
void registerAllRoutes(VLSimulator &simulator);
