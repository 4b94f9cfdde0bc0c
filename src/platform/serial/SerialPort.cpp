/*
 * Turns Windows port names into device paths and text into single bytes, and gives the default
 * answers of a port that cannot read.
 */
#include "SerialPort.h"

#include <QRegularExpression>

#include "app/Deployment.h"

QString SerialPort::DevicePath(const QString &portName)
{
    static const QRegularExpression pattern(QStringLiteral("^COM([0-9]{1,3})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(portName.trimmed());
    if (!match.hasMatch())
        return {};
    const int number = match.captured(1).toInt();
    if (number < 1)
        return {};
    // " com3 " gives the setting SerialPortCOM3 and by default /dev/ttyS2, as the ttyS numbers
    // start at 0; COM003 gives the same, since both are built from the parsed number.
    return Deployment::Value(QStringLiteral("SerialPortCOM%1").arg(number),
                             QStringLiteral("/dev/ttyS%1").arg(number - 1));
}

bool SerialPort::Read(int waitMs, int maxBytes, QByteArray &bytes)
{
    Q_UNUSED(waitMs);
    Q_UNUSED(maxBytes);
    bytes.clear();
    return IsOpen();
}

QString SerialPort::ErrorText() const
{
    return {};
}

QByteArray SerialPort::LowBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF));
    return bytes;
}
