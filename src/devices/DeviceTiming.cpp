#include "DeviceTiming.h"

#include <atomic>
#include <cmath>

#include <QThread>

namespace {
std::atomic<double> g_scale{1.0};
std::atomic<qint64> g_pauses{0};
} // namespace

namespace DeviceTiming {

void SetScale(double scale)
{
    g_scale = scale > 0 ? scale : 1.0;
}

double Scale()
{
    return g_scale;
}

void Duraklat(int nominalMs)
{
    ++g_pauses;
    const qint64 ms = qMax<qint64>(1, std::llround(nominalMs * g_scale.load()));
    QThread::msleep(ulong(ms));
}

qint64 PauseCount()
{
    return g_pauses;
}

} // namespace DeviceTiming
