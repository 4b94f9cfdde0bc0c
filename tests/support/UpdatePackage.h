#pragma once

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

// Program update packages as the head office sends them: zip archives written
// with minizip (symbolic links and any entry name included), signed with the
// openssl command line.

struct ZipEntry
{
    QString name;
    QByteArray data;
    bool link = false;
};

inline QByteArray ZipArchive(const QList<ZipEntry> &entries)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("p.zip")));
    zipFile zf = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    EXPECT_TRUE(zf);
    for (const ZipEntry &e : entries) {
        zip_fileinfo zi{};
        zi.external_fa = uLong(e.link ? (S_IFLNK | 0777) : (S_IFREG | 0755)) << 16;
        const QByteArray name = e.name.toUtf8();
        // Made by Unix (3), names in UTF-8 (bit 11).
        EXPECT_EQ(zipOpenNewFileInZip4_64(
                      zf, name.constData(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0,
                      -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20, 1 << 11, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zf, e.data.constData(), unsigned(e.data.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
    QFile f(QFile::decodeName(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

inline bool Openssl(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    const bool ok = p.waitForFinished(60000) && p.exitCode() == 0;
    EXPECT_TRUE(ok) << p.readAll().toStdString();
    return ok;
}

// A P-256 key pair: the private key at `privatePem`, the public one at `publicPem`.
inline bool SigningKeys(const QString &privatePem, const QString &publicPem)
{
    return Openssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("EC"),
                    QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"),
                    QStringLiteral("-out"), privatePem}) &&
           (publicPem.isEmpty() ||
            Openssl({QStringLiteral("pkey"), QStringLiteral("-in"), privatePem,
                     QStringLiteral("-pubout"), QStringLiteral("-out"), publicPem}));
}

// `openssl dgst -sha256 -sign` over `data`.
inline QByteArray Sign(const QByteArray &data, const QString &privatePem)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("data")));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    const QString sig = dir.filePath(QStringLiteral("sig"));
    Openssl({QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-sign"), privatePem,
             QStringLiteral("-out"), sig, f.fileName()});
    QFile s(sig);
    EXPECT_TRUE(s.open(QIODevice::ReadOnly));
    return s.readAll();
}

// The files with the sha256sum list of them ("package.sha256") and its
// signature ("package.sig").
inline QList<ZipEntry> SignedPackage(const QList<ZipEntry> &files, const QString &privatePem)
{
    QByteArray list;
    for (const ZipEntry &e : files)
        list += QCryptographicHash::hash(e.data, QCryptographicHash::Sha256).toHex() + "  " +
                e.name.toUtf8() + "\n";
    return files + QList<ZipEntry>{{QStringLiteral("package.sha256"), list},
                                   {QStringLiteral("package.sig"), Sign(list, privatePem)}};
}
