/*
 * Starts the fiscal server program when none answers, remembers its process id and executable
 * path, and ends that same process later. CalistigindanEminOl first trusts the remembered process,
 * then probes the socket through FiscalServerLink, and only then starts the program. The id and
 * path are shared under one mutex and are used as a pair, because an id alone may be reused by the
 * system.
 */
#include "FiscalServerProcess.h"

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QThread>

#include "FiscalServerLink.h"
#include "Logs.h"
#include "app/Deployment.h"
#include "app/ProgramFolder.h"

namespace {

QMutex g_mutex;
qint64 g_pid = 0;
QString g_exe; // what /proc/<pid>/exe named right after the start

// Gives an empty string when the link cannot be read, for example once the process is gone.
QString ExeOf(qint64 pid)
{
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

// The id still names the program this till started, running as this user.
bool BizimSurecMi(qint64 pid, const QString &exe)
{
    if (pid <= 0 || exe.isEmpty())
        return false;
    struct stat st
    {
    };
    const QByteArray proc = QStringLiteral("/proc/%1").arg(pid).toLocal8Bit();
    // The owner of the /proc entry stands for the user of the process; a failed stat means that
    // the process no longer exists.
    if (::stat(proc.constData(), &st) != 0 || st.st_uid != getuid())
        return false;
    return ExeOf(pid) == exe;
}

} // namespace

namespace FiscalServerProcess {

QString ProgramYolu()
{
    const QString configured =
        Deployment::Value(QStringLiteral("FiscalServerProgram"), QStringLiteral("EftPos/Zeltrix"))
            .trimmed();
    if (configured.isEmpty())
        return {};
    if (QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::cleanPath(ProgramFolder::File(configured));
}

QStringList ProgramArgumanlari(const QString &serverName)
{
    QStringList args = QProcess::splitCommand(
        Deployment::Value(QStringLiteral("FiscalServerArguments"), QString()));
    // Appended after the configured arguments, so the server gets the same socket path the till
    // connects to.
    args << QStringLiteral("--socket") << serverName;
    return args;
}

Baslatma CalistigindanEminOl(QString *error)
{
    {
        // The lock is released before the socket probe, which can wait for seconds and would
        // otherwise hold up the other callers.
        QMutexLocker lock(&g_mutex);
        if (BizimSurecMi(g_pid, g_exe))
            return Baslatma::ZatenCalisiyor;
    }
    const QString serverName = FiscalServerLink::ServerName();
    // A server found this way is not recorded, so BaslatilaniDurdur has no id for it.
    if (FiscalServerLink::IsListening(serverName))
        return Baslatma::ZatenCalisiyor;
    const QString program = ProgramYolu();
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable()) {
        if (error)
            *error = program + QStringLiteral(" is not an executable file");
        return Baslatma::Bulunamadi;
    }
    QString why;
    // IsListening has already tried the folder but drops the reason; this call obtains it for the
    // caller.
    if (!FiscalServerLink::PrepareServerFolder(serverName, &why)) {
        if (error)
            *error = why;
        return Baslatma::Bulunamadi;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(ProgramArgumanlari(serverName));
    process.setWorkingDirectory(info.absolutePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    qint64 pid = 0;
    // Success means the process was launched, not that its socket already takes connections.
    if (!process.startDetached(&pid)) {
        if (error)
            *error = process.errorString();
        return Baslatma::Bulunamadi;
    }
    QMutexLocker lock(&g_mutex);
    g_pid = pid;
    g_exe = ExeOf(pid);
    return Baslatma::Baslatildi;
}

qint64 BaslatilanSurecNo()
{
    QMutexLocker lock(&g_mutex);
    return g_pid;
}

void BaslatilaniDurdur()
{
    QMutexLocker lock(&g_mutex);
    const qint64 pid = g_pid;
    const QString exe = g_exe;
    // Cleared before the signal, so a second call finds nothing to stop.
    g_pid = 0;
    g_exe.clear();
    if (!BizimSurecMi(pid, exe))
        return;
    ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer t;
    t.start();
    // A detached process cannot be waited for through QProcess, so its identity is polled every 20
    // ms for up to 2 seconds.
    while (BizimSurecMi(pid, exe) && t.elapsed() < 2000)
        QThread::msleep(20);
    // Checked again so that SIGKILL cannot hit another program that has taken over the id.
    if (BizimSurecMi(pid, exe)) {
        WriteDebugLog(QStringLiteral("the fiscal server did not end on request; it is killed"));
        ::kill(pid_t(pid), SIGKILL);
    }
}

} // namespace FiscalServerProcess
