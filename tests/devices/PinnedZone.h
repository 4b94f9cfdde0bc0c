#pragma once

#include <ctime>

#include <QByteArray>
#include <QtGlobal>

// Pins the computer's time zone for one test and puts the old one back.
class PinnedZone
{
public:
    explicit PinnedZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~PinnedZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};
