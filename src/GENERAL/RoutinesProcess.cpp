#include "RoutinesProcess.h"

#include <csignal>

#include <sys/types.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>

namespace {

struct RunningProcess
{
    qint64 pid = 0;
    QString path; // the executable's full path
};

// The processes of the current user with their executables.
QList<RunningProcess> UserProcesses()
{
    QList<RunningProcess> out;
    const uid_t me = getuid();
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        const QString dir = QStringLiteral("/proc/") + entry;
        const QFileInfo info(dir);
        if (info.ownerId() != me)
            continue;
        // A process that cannot be read (ended meanwhile, another user's) is skipped.
        const QString exe = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
        if (exe.isEmpty())
            continue;
        out.append({pid, exe});
    }
    return out;
}

QString WithoutExe(const QString &name)
{
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

bool SameProgram(const QString &path, const QString &wanted)
{
    if (wanted.isEmpty())
        return false;
    const QString name = QFileInfo(path).fileName();
    if (path.compare(wanted, Qt::CaseInsensitive) == 0 ||
        name.compare(wanted, Qt::CaseInsensitive) == 0)
        return true;
    // Windows names carry ".exe"; the programs here do not.
    return WithoutExe(name).compare(WithoutExe(wanted), Qt::CaseInsensitive) == 0 &&
           !WithoutExe(wanted).isEmpty();
}

} // namespace

bool ProgramCalistirBekle(const QString &programPath, const QString &parameters, int hidden,
                          QString *error)
{
    Q_UNUSED(hidden);
    QProcess process;
    process.setProgram(programPath);
    process.setArguments(QProcess::splitCommand(parameters));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) {
        if (error)
            *error = process.errorString();
        return false;
    }
    process.waitForFinished(-1);
    if (error)
        error->clear();
    return true;
}

bool YoneticiOlarakCalistir(QWidget *owner, const QString &file, const QString &parameters)
{
    Q_UNUSED(owner);
    return QProcess::startDetached(file, QProcess::splitCommand(parameters));
}

bool ProgramiSonlandir(const QString &programName)
{
    const qint64 self = QCoreApplication::applicationPid();
    bool result = false;
    for (const RunningProcess &p : UserProcesses()) {
        if (p.pid == self || !SameProgram(p.path, programName))
            continue;
        result = ::kill(pid_t(p.pid), SIGKILL) == 0;
    }
    return result;
}

int ProgramCalisiyorMu(const QString &executableName)
{
    for (const RunningProcess &p : UserProcesses()) {
        if (SameProgram(p.path, executableName))
            return -1;
    }
    return 0;
}
