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
    return qMax(1, int(std::lround(milliseconds * Scale())));
}
