/*
 * Runs the mail simulator as a child process and lets a test read back what it received. The
 * constructor blocks until the READY line gives the port; the test then sends to Port(), and
 * Mails() reads the journal whose entries name the files Message() loads.
 */
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// `devsim smtp` for one test, ended by its process id.
class DevsimSmtp
{
public:
    explicit DevsimSmtp(const QStringList &extra)
    {
        m_process.setProgram(QStringLiteral(RUVO_DEVSIM));
        m_process.setArguments(QStringList{QStringLiteral("smtp"), QStringLiteral("--out"),
                                           m_dir.path(), QStringLiteral("--journal"), JournalPath(),
                                           QStringLiteral("--max-seconds"), QStringLiteral("120")} +
                               extra);
        m_process.start();
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains('\n') && clock.elapsed() < 10000 &&
               m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            out += m_process.readAllStandardOutput();
        }
        const QByteArray line = out.left(out.indexOf('\n')).trimmed();
        if (line.startsWith("READY 127.0.0.1:"))
            m_port = line.mid(16).toInt();
    }
    ~DevsimSmtp()
    {
        if (m_process.state() != QProcess::NotRunning) {
            // Ended here, before the members are destroyed, because m_dir removes the folder the
            // process writes to.
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool Ok() const { return m_port > 0; }
    int Port() const { return m_port; }
    QList<QJsonObject> Mails() const
    {
        QList<QJsonObject> lines;
        QFile file(JournalPath());
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        // The journal is read anew at each call. The piece after the last line break is blank and
        // gives no entry.
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                lines.append(QJsonDocument::fromJson(line).object());
        }
        return lines;
    }
    static QByteArray Message(const QJsonObject &mail)
    {
        QFile f(mail.value(QStringLiteral("file")).toString());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString JournalPath() const { return m_dir.filePath(QStringLiteral("mails.jsonl")); }
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
