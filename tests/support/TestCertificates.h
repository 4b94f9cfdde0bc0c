/*
 * Builds a small certificate set in a temporary folder by running openssl step by step from the
 * constructor. The files live as long as the object, so it must outlast whatever uses the paths.
 * Check Ok() before using them.
 */
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private CA and a server certificate it signed for 127.0.0.1, made by the
// openssl program for one test, and a second CA that signed nothing the
// server shows.
class TestCertificates
{
public:
    TestCertificates()
    {
        const QString ca = File("ca");
        // The chain stops at the first failure, and its order matters: the last step reads the CA
        // pair, the request and the extension file. The -nodes option leaves the keys unencrypted,
        // so no passphrase is asked for.
        m_ok =
            Run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca + ".key", "-out",
                 ca + ".pem", "-days", "2", "-subj", "/CN=Ruvo Test CA"}) &&
            Run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", File("other") + ".key",
                 "-out", OtherCa(), "-days", "2", "-subj", "/CN=Ruvo Other CA"}) &&
            Run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", ServerKey(), "-out",
                 File("server") + ".csr", "-subj", "/CN=127.0.0.1"}) &&
            WriteExtensions() &&
            Run({"x509", "-req", "-in", File("server") + ".csr", "-CA", Ca(), "-CAkey", ca + ".key",
                 "-CAcreateserial", "-out", ServerCertificate(), "-days", "2", "-extfile",
                 File("server") + ".ext"});
    }

    bool Ok() const { return m_ok; }
    const QString &Error() const { return m_error; }
    QString Ca() const { return File("ca") + ".pem"; }
    QString OtherCa() const { return File("other") + ".pem"; }
    QString ServerCertificate() const { return File("server") + ".pem"; }
    QString ServerKey() const { return File("server") + ".key"; }

private:
    QString File(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // The address goes in as a subject alternative name, which TLS clients match against the host.
    // The file is closed on return, before openssl reads it.
    bool WriteExtensions()
    {
        QFile ext(File("server") + ".ext");
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        return true;
    }

    bool Run(const QStringList &arguments)
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), arguments);
        // This also catches an openssl that could not start; its error output is then empty.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            m_error = QString::fromUtf8(openssl.readAllStandardError());
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_error;
};
