/*
 * Runs a throwaway PostgreSQL server with its data, log and socket in one temporary directory and
 * its port on loopback. Both constructors call Prepare, fill the data directory with initdb or
 * pg_basebackup and then Start the server; a failure on the way shows only in Ready(), so ask that
 * first. The tools of the cluster go through Run, which changes to the user postgres when the test
 * runs as root. m_up follows the starts and stops and tells the destructor whether a server is
 * left to end.
 */
#pragma once

#include <unistd.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

// A PostgreSQL cluster of the test's own, so that it can be stopped and started
// without touching the server the other tests share.
class PrivateCluster
{
public:
    // A streaming standby of `primary`, copied from it by pg_basebackup -R.
    struct StandbyOf
    {
        // Used only while the constructor runs, for its port: the primary must be up then and may
        // be stopped later. No password is handed over, so it should be a cluster made without
        // one.
        const PrivateCluster &primary;
    };

    // With a password the user "postgres" must give it (scram-sha-256);
    // without one every local user is let in.
    explicit PrivateCluster(const QString &password = QString())
    {
        if (!Prepare())
            return;
        // "-A" stays last, because its value is the first thing the branch below appends. The
        // cluster does not outlive the test, so --no-sync saves the flushing to disk.
        QStringList init{QStringLiteral("-D"),        Data(),
                         QStringLiteral("-U"),        QStringLiteral("postgres"),
                         QStringLiteral("-E"),        QStringLiteral("UTF8"),
                         QStringLiteral("--no-sync"), QStringLiteral("-A")};
        if (password.isEmpty()) {
            init << QStringLiteral("trust");
        } else {
            QFile pw(m_dir.filePath(QStringLiteral("pwfile")));
            if (!pw.open(QIODevice::WriteOnly) || pw.write(password.toUtf8() + '\n') < 0)
                return;
            // Closed before initdb starts, so that the other process finds the whole password in
            // the file.
            pw.close();
            // Under root the file belongs to root while initdb runs as postgres, which can read it
            // only through the permission for others.
            pw.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadOther);
            init << QStringLiteral("scram-sha-256") << QStringLiteral("--pwfile") << pw.fileName();
        }
        m_ready = Run(QStringLiteral("initdb"), init) && Start();
    }
    explicit PrivateCluster(StandbyOf standby)
    {
        if (!Prepare())
            return;
        m_ready =
            Run(QStringLiteral("pg_basebackup"),
                {QStringLiteral("-D"), Data(), QStringLiteral("-R"), QStringLiteral("-X"),
                 QStringLiteral("stream"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                 QStringLiteral("-p"), QString::number(standby.primary.m_port),
                 QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("--no-sync")}) &&
            Start();
    }
    ~PrivateCluster()
    {
        // Runs before m_dir is destroyed, so the server is gone when its directory is removed.
        // After a successful Stop m_up is false and nothing is left to do here.
        if (m_ready && m_up)
            Run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), Data(), QStringLiteral("-m"),
                                           QStringLiteral("immediate"), QStringLiteral("stop")});
    }
    bool Ready() const { return m_ready; }
    int Port() const { return m_port; }
    QString Server() const { return QStringLiteral("psql:127.0.0.1:%1").arg(m_port); }
    bool Start()
    {
        // -w waits until the server takes connections, so true means a client can connect. The
        // port is the one Prepare chose, which keeps Server() valid after a stop and a new start.
        // -k puts the socket into the temporary directory and -F turns fsync off.
        return m_up =
                   Run(QStringLiteral("pg_ctl"),
                       {QStringLiteral("-D"), Data(), QStringLiteral("-l"),
                        m_dir.filePath(QStringLiteral("log")), QStringLiteral("-w"),
                        QStringLiteral("-o"),
                        QStringLiteral("-h 127.0.0.1 -p %1 -k %2 -F").arg(m_port).arg(m_dir.path()),
                        QStringLiteral("start")});
    }
    bool Stop()
    {
        // fast: the server ends every session (the clients' next statement
        // finds its connection closed), as a restart of the service does.
        m_up = !Run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), Data(), QStringLiteral("-m"), QStringLiteral("fast"),
                     QStringLiteral("-w"), QStringLiteral("stop")});
        // If the stop failed, m_up stays true and the destructor tries once more.
        return !m_up;
    }
    // As a crash or a power cut: no checkpoint, no goodbye to the sessions.
    bool StopImmediately()
    {
        m_up = !Run(QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), Data(), QStringLiteral("-m"),
                     QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
        return !m_up;
    }
    // A standby becomes a primary that takes writes.
    bool Promote()
    {
        return Run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), Data(), QStringLiteral("-w"), QStringLiteral("promote")});
    }

private:
    bool Prepare()
    {
        QStringList bins = QDir(QStringLiteral("/usr/lib/postgresql"))
                               .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // Sorted as numbers, because by name "9" would come after "16" and be taken as the newest.
        // A name that is not a whole number counts as 0 and goes to the front.
        std::sort(bins.begin(), bins.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        if (bins.isEmpty() || !m_dir.isValid())
            return false;
        m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(bins.last());
        m_asRoot = geteuid() == 0;
        // PostgreSQL refuses to run as root, so the tools run as postgres, and that user must own
        // the directory to create the cluster in it.
        if (m_asRoot && QProcess::execute(QStringLiteral("chown"),
                                          {QStringLiteral("postgres"), m_dir.path()}) != 0)
            return false;
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return false;
        // Listening on port 0 makes the system pick a free port. The probe is closed again so that
        // the server can bind that number.
        m_port = probe.serverPort();
        probe.close();
        return true;
    }

    QString Data() const { return m_dir.filePath(QStringLiteral("data")); }
    bool Run(const QString &tool, const QStringList &args) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (m_asRoot)
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                QStringLiteral("--"), m_bin + tool} +
                        args);
        else
            p.start(m_bin + tool, args);
        // A tool that could not start, ran longer than two minutes, crashed or returned an error
        // code counts as failed; its error output has already gone to that of the test.
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    bool m_asRoot = false;
    int m_port = 0;
    bool m_ready = false;
    bool m_up = false;
};
