#pragma once
// The integration web service's stand-in (the FakeIntegrationService program)
// as a process of its own, so that its memory and its work are not the
// benchmark's; ended with the object.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A self-signed certificate for 127.0.0.1 in `folder` for a stand-in over
// TLS; false when openssl fails.
inline bool MakeCertificate(const QTemporaryDir &folder, QString &cert, QString &key)
{
    cert = folder.filePath(QStringLiteral("cert.pem"));
    key = folder.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                   "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1"});
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}

class IntegrationStandIn
{
public:
    // `script` is the JSON script; `arguments` go on the command line after it.
    explicit IntegrationStandIn(const QByteArray &script, const QStringList &arguments = {})
    {
        QFile file(m_dir.filePath(QStringLiteral("script.json")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(script);
        file.close();
        m_process.start(QDir(QCoreApplication::applicationDirPath())
                            .absoluteFilePath(QStringLiteral("../bin/FakeIntegrationService")),
                        QStringList{QStringLiteral("--script"), file.fileName()} + arguments);
        QByteArray out;
        while (out.count('\n') < 2 && m_process.waitForReadyRead(60000))
            out += m_process.readAllStandardOutput();
        m_address = QString::fromUtf8(out.split('\n').value(1).trimmed());
    }
    ~IntegrationStandIn()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    const QString &Address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_address;
};
