#include "Clock.h"

#include <atomic>
#include <ctime>

#include <QtGlobal>

namespace {

// Without TZ the C library looks at /etc/localtime again for every local date
// and time it converts, which costs more than ten times the conversion; naming
// the file reads it once. A zone changed while the program runs is then taken
// at its next start.
const bool g_zoneReadOnce = [] {
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
    return true;
}();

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
