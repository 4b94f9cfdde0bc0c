#include "Port.h"

#include <QMutex>
#include <QSet>
#include <QString>

#include "Logs.h"
#include "MessageHelpers.h"
#include "app/Text.h"

void PortBosKullanildi(const char *name)
{
    const QString port = QString::fromLatin1(name);
    qCritical("port used before it was filled: %s", name);
    WriteDebugLog(QStringLiteral("Port used before it was filled : ") + port);
    static QMutex mutex;
    static QSet<QString> told;
    {
        QMutexLocker lock(&mutex);
        if (told.contains(port))
            return;
        told.insert(port);
    }
    ShowWarningMessage(Tr("Bu işlem bu kurulumda bağlanmamış: ") + port);
}
