#pragma once

#include <QDateTime>

// Every "now" of the program; tests swap in a fixed or stepping clock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const;

    static const Clock &Current();
    static QDateTime CurrentNow() { return Current().Now(); }
    // Installs a clock (not owned); nullptr restores the system clock.
    static void Install(const Clock *clock);
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime &now)
        : m_now(now)
    {
    }
    QDateTime Now() const override { return m_now; }
    void Set(const QDateTime &now) { m_now = now; }
    void Advance(qint64 msecs) { m_now = m_now.addMSecs(msecs); }

private:
    QDateTime m_now;
};
