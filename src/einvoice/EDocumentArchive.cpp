#include "EDocumentArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "DocumentPackaging.h"
#include "ZipArchive.h"

namespace {

QByteArray Oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The earlier archive, when it holds the file's bytes under the file's name.
bool OncekiArsiv(const QString &dosya, const QString &zip, QByteArray &arsiv)
{
    if (!QFileInfo::exists(zip))
        return false;
    QTemporaryDir gecici;
    if (!gecici.isValid())
        return false;
    const QString hedef = gecici.filePath(QStringLiteral("entry"));
    bool bulundu = false;
    QString hata;
    if (!ZipGirdisiniCikar(zip, QFileInfo(dosya).fileName(), hedef, bulundu, hata) || !bulundu)
        return false;
    const QByteArray icerik = Oku(hedef);
    if (icerik.isEmpty() || icerik != Oku(dosya))
        return false;
    arsiv = Oku(zip);
    return !arsiv.isEmpty();
}

} // namespace

bool BelgeArsiviHazirla(const TGonderimGirdisi &girdi, TBelgeArsivi &arsiv, QString &hata)
{
    const QFileInfo dosya(girdi.DosyaYolu);
    arsiv = TBelgeArsivi();
    arsiv.Ad = dosya.completeBaseName() + QStringLiteral(".zip");
    const QString zip = dosya.absolutePath() + QLatin1Char('/') + arsiv.Ad;
    if (!girdi.Tekrar || !OncekiArsiv(girdi.DosyaYolu, zip, arsiv.Baytlar)) {
        if (!BelgeyiZiple(girdi.DosyaYolu, arsiv.Baytlar, hata))
            return false;
    }
    arsiv.Ozet = ArsivOzeti(arsiv.Baytlar);
    return true;
}
