#pragma once

class VLSimulator;

// "api/File" on the main host.
void registerFileRoutes(VLSimulator &simulator);
