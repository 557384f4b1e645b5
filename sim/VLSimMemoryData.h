#pragma once

// Memories, sentences, notification addresses and the per-account counters go here.
struct VLSimMemoryData
{
};
