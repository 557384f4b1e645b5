#pragma once

#include <QDateTime>

#include <functional>

// "Now" for the memory pages and windows: the system clock unless a test pins it.
namespace VLMemoryClock {
QDateTime now();
// An empty function goes back to the system clock.
void setNowForTesting(std::function<QDateTime()> now);
} // namespace VLMemoryClock
