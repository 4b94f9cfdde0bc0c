/*
 * Reports a port used while empty: each use goes to the critical output and the debug log, and the
 * first one per name on the UI thread also warns the cashier.
 */
#include "Port.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QThread>

#include "Logs.h"
#include "MessageHelpers.h"
#include "app/Text.h"

void PortBosKullanildi(const char *name)
{
    const QString port = QString::fromLatin1(name);
    qCritical("port used before it was filled: %s", name);
    WriteDebugLog(QStringLiteral("Port used before it was filled : ") + port);
    // A worker cannot tell the cashier; the first use on the UI thread does.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    static QMutex mutex;
    static QSet<QString> told;
    {
        QMutexLocker lock(&mutex);
        if (told.contains(port))
            return;
        // Noted before the warning, which is shown after the lock is released, so a repeated use
        // meanwhile returns early.
        told.insert(port);
    }
    ShowWarningMessage(Tr("Bu işlem bu kurulumda bağlanmamış: ") + port);
}
