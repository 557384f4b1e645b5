#pragma once

#include "VLSimFragmentHandlers.h"

#include <QString>

class VLSimulator;
class VLSimStore;
struct VLSimMemory;

// "api/Memory" and, through registerFileFragmentRoutes, "api/FileFragment" on the main host;
// the memory import flow's finisher.
void registerMemoryRoutes(VLSimulator &simulator);

// The account's default memory, made on first use as the service makes one per account.
VLSimMemory &vlSimDefaultMemory(VLSimStore &store, const QString &account);
