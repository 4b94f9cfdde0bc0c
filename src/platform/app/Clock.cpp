#include "Clock.h"

#include <atomic>

namespace {
const Clock g_systemClock;
std::atomic<const Clock *> g_clock{&g_systemClock};
} // namespace

QDateTime Clock::Now() const
{
    return QDateTime::currentDateTime();
}

const Clock &Clock::Current()
{
    return *g_clock.load();
}

void Clock::Install(const Clock *clock)
{
    g_clock.store(clock ? clock : &g_systemClock);
}
