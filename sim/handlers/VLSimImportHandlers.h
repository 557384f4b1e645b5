#pragma once

class VLSimulator;

// "api/Import" on the main host.
void registerImportRoutes(VLSimulator &simulator);
