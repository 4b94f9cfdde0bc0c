#include "DocumentPackaging.h"

#include <cstdio>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include "RoutinesCrypto.h"

namespace {

// Writes the one entry into a new archive at `path`.
bool ZipWrite(const QString &path, const QString &entryName, const QByteArray &bytes, QString &hata)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip) {
        hata = QStringLiteral("Arşiv dosyası açılamadı: %1").arg(path);
        return false;
    }
    zip_fileinfo info{};
    const QDateTime now = QDateTime::currentDateTime();
    info.tmz_date.tm_year = uInt(now.date().year());
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_mday = uInt(now.date().day());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_sec = uInt(now.time().second());
    const QByteArray name = entryName.toUtf8();
    bool ok = zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        hata = QStringLiteral("Arşiv dosyası yazılamadı: %1").arg(path);
    return ok;
}

} // namespace

bool BelgeyiZiple(const QString &belgeYolu, QByteArray &arsiv, QString &hata)
{
    arsiv.clear();
    const QFileInfo belge(belgeYolu);
    QFile girdi(belgeYolu);
    if (!belge.isFile() || !girdi.open(QIODevice::ReadOnly)) {
        hata = QStringLiteral("Belge dosyası bulunamadı: %1").arg(belgeYolu);
        return false;
    }
    const QByteArray baytlar = girdi.readAll();
    girdi.close();
    const QString hedef =
        belge.absolutePath() + QLatin1Char('/') + belge.completeBaseName() + QStringLiteral(".zip");

    // Written beside it under another name, then put in place in one step.
    QTemporaryFile gecici(belge.absolutePath() + QStringLiteral("/.arsiv-XXXXXX"));
    if (!gecici.open()) {
        hata = QStringLiteral("Arşiv dosyası açılamadı: %1").arg(hedef);
        return false;
    }
    gecici.close();
    if (!ZipWrite(gecici.fileName(), belge.fileName(), baytlar, hata))
        return false;
    QFile yazilan(gecici.fileName());
    if (!yazilan.open(QIODevice::ReadOnly)) {
        hata = QStringLiteral("Arşiv dosyası okunamadı: %1").arg(hedef);
        return false;
    }
    const QByteArray okunan = yazilan.readAll();
    yazilan.close();
    if (std::rename(QFile::encodeName(gecici.fileName()).constData(),
                    QFile::encodeName(hedef).constData()) != 0) {
        hata = QStringLiteral("Eski arşiv dosyası değiştirilemedi: %1").arg(hedef);
        return false;
    }
    gecici.setAutoRemove(false);
    arsiv = okunan;
    return true;
}

QString ArsivOzeti(const QByteArray &arsiv)
{
    QBuffer buffer;
    buffer.setData(arsiv);
    buffer.open(QIODevice::ReadOnly);
    return AkisMd5Hesapla(buffer);
}
