/*
 * Returns the pinned function's time when one is set and the system clock otherwise. The pin lives
 * in a function-local static.
 */
#include "VLMemoryClock.h"

namespace {
std::function<QDateTime()> &pinned()
{
    static std::function<QDateTime()> now;
    return now;
}
} // namespace

QDateTime VLMemoryClock::now()
{
    return pinned() ? pinned()() : QDateTime::currentDateTime();
}

void VLMemoryClock::setNowForTesting(std::function<QDateTime()> now)
{
    pinned() = std::move(now);
}
