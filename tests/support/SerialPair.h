#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "app/Deployment.h"

// A pty pair made by socat: the till opens one end as a serial port, the test
// reads what arrives at the other (or a stand-in answers there). socat is
// ended by the id it was started with.
class SerialPair
{
public:
    // Without `openPeer` the device end is left to another program (a stand-in).
    explicit SerialPair(bool openPeer = true)
    {
        const QString till = TillEnd();
        const QString dev = m_dir.filePath(QStringLiteral("dev"));
        m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + till,
                                                QStringLiteral("pty,raw,echo=0,link=") + dev});
        if (!m_socat.waitForStarted(5000))
            return;
        QElapsedTimer timer;
        timer.start();
        while (!(QFileInfo::exists(till) && QFileInfo::exists(dev)) && timer.elapsed() < 5000)
            QThread::msleep(10);
        m_ready = QFileInfo::exists(till) && QFileInfo::exists(dev);
        if (openPeer)
            m_fd = ::open(QFile::encodeName(dev).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    }
    ~SerialPair()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            if (!m_socat.waitForFinished(3000)) {
                m_socat.kill();
                m_socat.waitForFinished(3000);
            }
        }
    }
    bool Ok() const { return m_fd >= 0; }
    // Both ends are there (the device end possibly unopened).
    bool Ready() const { return m_ready; }
    // The path the till opens.
    QString TillEnd() const { return m_dir.filePath(QStringLiteral("till")); }
    // The path of the device end.
    QString PeerEnd() const { return m_dir.filePath(QStringLiteral("dev")); }
    // Maps "COM" + n to the till's end.
    void MapPort(int n) const
    {
        Deployment::SetValue(QStringLiteral("SerialPortCOM%1").arg(n), TillEnd());
    }

    // Everything that arrives until the line has been quiet for `quietMs`.
    QByteArray Read(int quietMs = 250, int limitMs = 5000)
    {
        QByteArray bytes;
        QElapsedTimer total;
        total.start();
        while (total.elapsed() < limitMs) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, quietMs) <= 0 || !(p.revents & POLLIN))
                break;
            char buffer[512];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, int(n));
        }
        return bytes;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    int m_fd = -1;
    bool m_ready = false;
};

// A serial port that records what is done to it, for the modem lines a pty lacks.
#include "serial/SerialPort.h"

class RecordingPort : public SerialPort
{
public:
    bool Open(const QString &portName) override
    {
        steps << QStringLiteral("open ") + portName;
        m_open = opens;
        return m_open;
    }
    bool IsOpen() const override { return m_open; }
    bool Write(const QByteArray &bytes) override
    {
        steps << QStringLiteral("write ") + QString::fromLatin1(bytes.toHex(' '));
        return m_open && writes;
    }
    bool SetDtr(bool on) override
    {
        steps << (on ? QStringLiteral("dtr on") : QStringLiteral("dtr off"));
        return dtr;
    }
    void Close() override
    {
        if (m_open)
            steps << QStringLiteral("close");
        m_open = false;
    }

    QStringList steps;
    bool opens = true;
    bool writes = true;
    bool dtr = true;

private:
    bool m_open = false;
};
