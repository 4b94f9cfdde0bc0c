/*
 * Finds the machine's name and the last IPv4 address it resolves to; a name set for tests stands
 * in for the real one in both lookups, guarded by a mutex.
 */
#include "HostInfo.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QMutex>
#include <QSysInfo>

namespace {

QMutex g_nameLock;
QString g_testName;

} // namespace

void HostInfo::SetComputerNameForTesting(const QString &name)
{
    QMutexLocker lock(&g_nameLock);
    g_testName = name;
}

QString HostInfo::ComputerName()
{
    {
        QMutexLocker lock(&g_nameLock);
        if (!g_testName.isEmpty())
            return g_testName;
    }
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
    // There is no break on a match, so a later address overwrites an earlier one: IPv4 A, IPv6 B,
    // IPv4 C gives C.
    for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            last = a.toString();
    }
    return last;
}
