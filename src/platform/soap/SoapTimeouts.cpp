#include "SoapTimeouts.h"

#include <cmath>

#include <QByteArray>
#include <QtGlobal>

double SoapTimeouts::Scale()
{
    static const double scale = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("RUVO_TIMEOUT_SCALE").toDouble(&ok);
        return ok && value > 0 && std::isfinite(value) ? value : 1.0;
    }();
    return scale;
}

int SoapTimeouts::Scaled(int milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    // Shortened, but never below what a loopback exchange may take on a busy machine.
    const int floor = qMin(milliseconds, 500);
    return qMax(floor, int(std::lround(milliseconds * Scale())));
}
