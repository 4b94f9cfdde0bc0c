#pragma once

#include <memory>

#include "serial/SerialPort.h"

class QSerialPort;

// The serial port through Qt Serial Port; used on the thread that made it.
class QtSerialPort : public SerialPort
{
public:
    QtSerialPort();
    ~QtSerialPort() override;

    bool Open(const QString &portName) override;
    bool IsOpen() const override;
    bool Write(const QByteArray &bytes) override;
    bool SetDtr(bool on) override;
    void Close() override;
    bool Read(int waitMs, int maxBytes, QByteArray &bytes) override;
    QString ErrorText() const override;

    // How long a write may take before it counts as failed.
    static constexpr int kWriteTimeoutMs = 2000;

private:
    std::unique_ptr<QSerialPort> m_port;
    QString m_error;
};
