#pragma once

#include <QByteArray>
#include <QString>

// One serial port as the till's devices use it: opened by its Windows name
// ("COM3"), written in whole byte strings and closed again. The settings are
// fixed: 9600 baud, 8 data bits, no parity, one stop bit, no flow control,
// DTR and RTS off.
class SerialPort
{
public:
    virtual ~SerialPort() = default;

    // Opens the port of that name; false when it is missing, busy or unknown.
    virtual bool Open(const QString &portName) = 0;
    virtual bool IsOpen() const = 0;
    // Writes the bytes and waits until they have left; false on any error.
    virtual bool Write(const QByteArray &bytes) = 0;
    // Raises or lowers DTR; false where the line cannot be set (a pty has none).
    virtual bool SetDtr(bool on) = 0;
    // Closes the port; nothing when it is closed.
    virtual void Close() = 0;

    // The device path of a Windows port name: "COM" + n maps to the setting
    // "SerialPortCOM" + n of Deployment.cfg, "/dev/ttyS" + (n - 1) by default.
    // Empty for any other name.
    static QString DevicePath(const QString &portName);
    // One byte per character, the low byte of its 16-bit code: the devices
    // take their own code pages, never UTF-8.
    static QByteArray LowBytes(const QString &text);
};
