#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "net/HttpExchange.h"

// The FakeIntegrationService program started for one test on 127.0.0.1 with a
// script file and a request log, and ended by its process id.
class FakeServiceProcess
{
public:
    // `script` is the JSON script; `arguments` go on the command line after it.
    explicit FakeServiceProcess(const QByteArray &script, const QStringList &arguments = {},
                                quint16 port = 0)
        : FakeServiceProcess(QStringLiteral("--script"), script, arguments, port)
    {
    }
    ~FakeServiceProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

protected:
    // The program with its JSON file given by `option`.
    FakeServiceProcess(const QString &option, const QByteArray &json, const QStringList &arguments,
                       quint16 port)
    {
        QFile file(m_dir.filePath(QStringLiteral("script.json")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(json);
        file.close();
        m_process.setProgram(
            QDir(QCoreApplication::applicationDirPath())
                .absoluteFilePath(QStringLiteral("../../bin/FakeIntegrationService")));
        m_process.setArguments(QStringList{QStringLiteral("--port"), QString::number(port), option,
                                           file.fileName(), QStringLiteral("--log"), LogPath()} +
                               arguments);
        m_process.start();
        QElapsedTimer clock;
        clock.start();
        QByteArray out;
        // "port N" and the address, one line each.
        while (out.count('\n') < 2 && clock.elapsed() < 20000 &&
               m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            out += m_process.readAllStandardOutput();
        }
        const QList<QByteArray> lines = out.split('\n');
        if (lines.size() >= 2 && lines[0].startsWith("port ")) {
            m_port = lines[0].mid(5).trimmed().toInt();
            m_address = QString::fromUtf8(lines[1].trimmed());
        }
    }

public:
    bool Ok() const { return m_port > 0; }
    int Port() const { return m_port; }
    const QString &Address() const { return m_address; }
    QString Errors() { return QString::fromUtf8(m_process.readAllStandardError()); }
    QString LogPath() const { return m_dir.filePath(QStringLiteral("requests.jsonl")); }

    // Replaces the script from here on; false when the stand-in refused it.
    bool ReplaceScript(const QByteArray &script) const
    {
        HttpExchange exchange;
        exchange.SetUrl(QStringLiteral("http://127.0.0.1:%1/__script").arg(m_port));
        exchange.SetHeader("Content-Type", "application/json");
        exchange.SetBody(script);
        const HttpReply reply = exchange.Execute();
        return reply.answered && reply.status == 200;
    }

    // The requests logged so far, in order.
    QList<QJsonObject> Requests() const
    {
        QList<QJsonObject> lines;
        QFile file(LogPath());
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                lines.append(QJsonDocument::fromJson(line).object());
        }
        return lines;
    }
    QList<QJsonObject> RequestsFor(const QString &operation) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &r : Requests()) {
            if (r.value(QStringLiteral("operation")).toString() == operation)
                out.append(r);
        }
        return out;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_address;
};

// The same program as an e-document integrator's stand-in
// (`--integrator NAME --scenario FILE`), over TLS with the certificate given.
class FakeIntegratorProcess : public FakeServiceProcess
{
public:
    FakeIntegratorProcess(const QString &integrator, const QByteArray &scenario,
                          const QString &certificate, const QString &key)
        : FakeServiceProcess(QStringLiteral("--scenario"), scenario,
                             QStringList{QStringLiteral("--integrator"), integrator,
                                         QStringLiteral("--tls-cert"), certificate,
                                         QStringLiteral("--tls-key"), key},
                             quint16(0))
    {
    }
};
