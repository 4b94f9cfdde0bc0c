/*
 * Runs a simulated HTTP device as a child process and lets a test read back the requests it
 * received. The constructor writes the scenario, starts the program and waits for its READY line,
 * which supplies the port that Ok(), Port() and Url() work from. Scenario and journal share one
 * temporary folder, and Journal() parses its file afresh on each call.
 */
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// `devsim http` (or another HTTP device such as `devsim loyalty`) started for one test on 127.0.0.1
// and ended by its process id.
class DevsimHttp
{
public:
    // A failed start is not reported here: the port just stays 0, so a test checks Ok() before it
    // uses Url().
    explicit DevsimHttp(const QByteArray &scenario, const QStringList &extra = {},
                        const char *device = "http")
    {
        QFile file(m_dir.filePath(QStringLiteral("scenario.json")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(scenario);
        file.close();
        m_process.setProgram(QStringLiteral(RUVO_DEVSIM));
        m_process.setArguments(
            QStringList{QLatin1String(device), QStringLiteral("--port"), QStringLiteral("0"),
                        QStringLiteral("--scenario"), file.fileName(), QStringLiteral("--journal"),
                        JournalPath(), QStringLiteral("--max-seconds"), QStringLiteral("120")} +
            extra);
        m_process.start();
        QElapsedTimer clock;
        clock.start();
        QByteArray out;
        // Output can arrive in pieces, so it is gathered until a whole line is there, for about 10
        // seconds at most. A program that exits early ends the wait at once.
        while (!out.contains('\n') && clock.elapsed() < 10000 &&
               m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            out += m_process.readAllStandardOutput();
        }
        const QByteArray line = out.left(out.indexOf('\n')).trimmed();
        if (line.startsWith("READY 127.0.0.1:"))
            m_port = line.mid(16).toInt();
    }
    ~DevsimHttp()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool Ok() const { return m_port > 0; }
    int Port() const { return m_port; }
    // `path` follows the port directly and so brings its own leading slash. It is filled in last,
    // which leaves percent sequences in it untouched.
    QString Url(const char *path, const char *scheme = "http") const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(QLatin1String(scheme))
            .arg(m_port)
            .arg(QLatin1String(path));
    }
    // Reading drains the channel: a second call returns only what was written since the first.
    QString Errors() { return QString::fromUtf8(m_process.readAllStandardError()); }
    QString Folder() const { return m_dir.path(); }

    // The requests recorded so far, in order.
    QList<QJsonObject> Journal() const
    {
        QList<QJsonObject> lines;
        QFile file(JournalPath());
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                lines.append(QJsonDocument::fromJson(line).object());
        }
        return lines;
    }
    // Headers are stored as [name, value] pairs; the first match wins, whatever its case, and a
    // missing header gives a null string.
    static QString Header(const QJsonObject &request, const char *name)
    {
        for (const QJsonValue &h : request.value(QStringLiteral("headers")).toArray()) {
            if (h.toArray().at(0).toString().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return h.toArray().at(1).toString();
        }
        return QString();
    }

private:
    QString JournalPath() const { return m_dir.filePath(QStringLiteral("journal.jsonl")); }

    // Declared before m_process so that it is destroyed after it, and the folder outlives the
    // program using it.
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
