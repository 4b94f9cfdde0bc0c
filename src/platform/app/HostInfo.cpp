#include "HostInfo.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QSysInfo>

QString HostInfo::ComputerName()
{
    QString name = QSysInfo::machineHostName();
    if (name.size() > 255)
        name.truncate(255);
    return name;
}

QString HostInfo::LastIPv4Address()
{
    const QString name = ComputerName().left(64);
    if (name.isEmpty())
        return QString();
    const QHostInfo info = QHostInfo::fromName(name);
    if (info.error() != QHostInfo::NoError)
        return QString();
    QString last;
    for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            last = a.toString();
    }
    return last;
}
