#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include "../platform/report/ReportReaders.h"
#include "TestPaths.h"

// A private print server of scripts/cups-test.sh, this program's own for as
// long as it runs: the tests count the jobs of its queue, so a server shared
// with test programs running beside this one would mix their jobs.
class PrintServer : public ::testing::Environment
{
public:
    static PrintServer &Get()
    {
        static PrintServer *server = [] {
            auto *s = new PrintServer;
            ::testing::AddGlobalTestEnvironment(s);
            return s;
        }();
        return *server;
    }

    // Empty when the server runs; else why the printer tests skip or fail.
    QString Start()
    {
        if (m_started)
            return m_problem;
        m_started = true;
        if (QStandardPaths::findExecutable(QStringLiteral("cupsd"),
                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                .isEmpty()) {
            m_absent = true;
            return m_problem = QStringLiteral("cupsd is not installed (Debian package cups)");
        }
        // The shell keeps the server until its input closes.
        m_shell.setWorkingDirectory(TestSourcePath(QString()));
        m_shell.start(
            QStringLiteral("bash"),
            {QStringLiteral("-c"),
             QStringLiteral("source scripts/cups-test.sh || exit 1; printf '%s\\n%s\\n%s\\n' "
                            "\"$CUPS_SERVER\" \"$RUVO_TEST_CUPS_QUEUE\" "
                            "\"$RUVO_TEST_CUPS_OUT\"; read -r _")});
        QStringList lines;
        QElapsedTimer timer;
        timer.start();
        while (lines.size() < 3 && timer.elapsed() < 30000 &&
               m_shell.state() != QProcess::NotRunning) {
            if (m_shell.canReadLine())
                lines << QString::fromUtf8(m_shell.readLine()).trimmed();
            else
                m_shell.waitForReadyRead(200);
        }
        if (lines.size() < 3 || lines[0].isEmpty())
            return m_problem = QStringLiteral("the private cupsd did not start: ") +
                               QString::fromUtf8(m_shell.readAllStandardError());
        // Before the first question to CUPS: the client keeps the server it found.
        qputenv("CUPS_SERVER", lines[0].toUtf8());
        m_queue = lines[1];
        m_out = lines[2];
        return m_problem;
    }

    void TearDown() override
    {
        if (m_shell.state() != QProcess::NotRunning) {
            m_shell.closeWriteChannel();
            m_shell.waitForFinished(10000);
        }
    }

    bool Absent() const { return m_absent; }
    QString Queue() const { return m_queue; }
    QString Out() const { return m_out; }

    // Jobs the queue took, finished or not.
    int JobCount() const
    {
        const QString jobs =
            RunReader(QStringLiteral("lpstat"),
                      {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), m_queue});
        return int(jobs.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }

    // The PDF of job `number` once the queue wrote it, with its copies and
    // options; empty after 15 s.
    QString WaitForJob(int number, QString *copies = nullptr, QString *options = nullptr) const
    {
        QString pdf = QDir(m_out).filePath(QStringLiteral("job-%1.pdf").arg(number));
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(pdf) && timer.elapsed() < 15000)
            QThread::msleep(50);
        if (!QFile::exists(pdf))
            return QString();
        QFile f(QDir(m_out).filePath(QStringLiteral("job-%1.options").arg(number)));
        if (f.open(QIODevice::ReadOnly)) {
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            if (copies)
                *copies = lines.value(0);
            if (options)
                *options = lines.value(1);
        }
        return pdf;
    }

private:
    QProcess m_shell;
    bool m_started = false;
    bool m_absent = false;
    QString m_problem, m_queue, m_out;
};
