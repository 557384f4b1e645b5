#pragma once

#include <functional>

struct VLSimReply;
struct VLSimRequest;
class VLSimStore;

// Answers one action. Runs on the simulator's thread when the request arrives, after the
// client identifiers, the body and the passport have been checked.
using VLSimHandler = std::function<VLSimReply(const VLSimRequest &, VLSimStore &)>;
