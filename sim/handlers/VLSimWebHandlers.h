#pragma once

class VLSimulator;

// The web API host: "api/TovikEmail", "api/UserProject" and "api/Feeaback".
void registerWebRoutes(VLSimulator &simulator);
