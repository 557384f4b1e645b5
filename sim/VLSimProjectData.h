#pragma once

// Files, projects, tasks and flows of the simulated service go here.
struct VLSimProjectData
{
};
