/*
 * Keeps one process-wide base folder, stored absolute and with a trailing slash, and builds file
 * paths by appending to it. A mutex guards the folder; Path fills in the executable's folder when
 * nothing was set before.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

namespace {
QMutex g_mutex;
QString g_folder;

QString WithSlash(QString folder)
{
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    // cleanPath drops a trailing slash except for the root "/", which must not get a second one.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

void ProgramFolder::Initialise(const QStringList &arguments)
{
    QString folder;
    const int i = arguments.indexOf(QStringLiteral("--home"));
    if (i >= 0 && i + 1 < arguments.size())
        folder = arguments.at(i + 1);
    // Runs after the two-word form, so "--home=DIR" wins over "--home DIR", and the last of
    // several wins.
    for (const QString &a : arguments) {
        if (a.startsWith(QLatin1String("--home=")))
            folder = a.mid(7);
    }
    if (folder.isEmpty())
        folder = qEnvironmentVariable("BREVONRUVO_HOME");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    Set(folder);
}

void ProgramFolder::Set(const QString &folder)
{
    QMutexLocker lock(&g_mutex);
    g_folder = WithSlash(folder);
}

QString ProgramFolder::Path()
{
    QMutexLocker lock(&g_mutex);
    if (g_folder.isEmpty())
        g_folder = WithSlash(QCoreApplication::applicationDirPath());
    return g_folder;
}

QString ProgramFolder::File(const QString &relative)
{
    QString r = relative;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (r.startsWith(QLatin1Char('/')))
        r.remove(0, 1);
    return Path() + r;
}
