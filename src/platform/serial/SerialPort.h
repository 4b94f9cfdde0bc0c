#pragma once

#include <QByteArray>
#include <QString>

// One serial port as the till's devices use it: opened by its Windows name
// ("COM3"), written in whole byte strings, read for a while and closed again.
// The settings are fixed but for the speed (9600 baud unless set before
// opening): 8 data bits, no parity, one stop bit, no flow control, DTR and
// RTS off.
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
    // Waits `waitMs` and gives what arrived meanwhile, at most `maxBytes` of it;
    // false when the line failed (ErrorText). A port that cannot read gives
    // nothing.
    virtual bool Read(int waitMs, int maxBytes, QByteArray &bytes);
    // The reason of the last failure, in the driver's words; empty when none.
    virtual QString ErrorText() const;

    // The speed the next Open sets.
    void SetBaudRate(qint32 baudRate) { m_baudRate = baudRate; }
    qint32 BaudRate() const { return m_baudRate; }

    // The device path of a Windows port name: "COM" + n maps to the setting
    // "SerialPortCOM" + n of Deployment.cfg, "/dev/ttyS" + (n - 1) by default.
    // Empty for any other name.
    static QString DevicePath(const QString &portName);
    // One byte per character, the low byte of its 16-bit code: the devices
    // take their own code pages, never UTF-8.
    static QByteArray LowBytes(const QString &text);

private:
    qint32 m_baudRate = 9600;
};
