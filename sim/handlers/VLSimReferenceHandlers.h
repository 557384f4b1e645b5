#pragma once

class VLSimulator;

// Reference data on the main host: "api/Language", "api/Domain", "api/Publicity",
// "api/Common", "api/Dictionary" and "api/ ContentType".
void registerReferenceRoutes(VLSimulator &simulator);
