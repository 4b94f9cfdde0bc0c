#include "HandTerminalOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "RoutinesFiles.h"

namespace {

constexpr int kAlanSayisi = 15;

double Sayi(const QString &metin)
{
    bool ok = false;
    const double deger = metin.trimmed().toDouble(&ok);
    return ok && qIsFinite(deger) ? deger : 0;
}

} // namespace

QString MobilSiparisDosyaYolu(const QString &klasor, const QString &dosyaAdi)
{
    if (dosyaAdi.isEmpty() || dosyaAdi.contains(QLatin1Char('/')) ||
        dosyaAdi.contains(QLatin1Char('\\')) || dosyaAdi.contains(QChar(0)))
        return QString();
    const QString ad = dosyaAdi.trimmed();
    if (ad.isEmpty() || ad == QLatin1String(".") || ad == QLatin1String(".."))
        return QString();
    QString yol = klasor;
    if (!yol.isEmpty() && !yol.endsWith(QLatin1Char('/')))
        yol += QLatin1Char('/');
    return yol + dosyaAdi;
}

bool MobilSiparisDosyasiniOku(const QString &yol, QList<TMobilSiparisSatiri> &satirlar)
{
    satirlar.clear();
    TStringListEx dosya;
    if (!dosya.LoadFromFileEx(yol))
        return false;
    for (const QString &metin : std::as_const(dosya)) {
        const QStringList alan = metin.split(QLatin1Char(';'));
        if (alan.size() < kAlanSayisi)
            return false;
        TMobilSiparisSatiri satir;
        satir.CariRef = alan[0].trimmed();
        satir.MalzemeRef = alan[1].trimmed();
        satir.Barkod = alan[2].trimmed();
        satir.Miktar = Sayi(alan[3]);
        satir.BirimFiyat = Sayi(alan[4]);
        for (int i = 0; i < 6; ++i)
            satir.SatirIndirimleri[i] = Sayi(alan[7 + i]);
        satir.BelgeIndirimi = Sayi(alan[13]);
        satir.DovizKodu = alan[14].trimmed();
        satirlar.append(satir);
    }
    return true;
}

bool MobilSiparisDosyasiniTasi(const QString &yol, const QString &logKlasoru)
{
    const QFileInfo kaynak(yol);
    if (!kaynak.exists() || !QDir().mkpath(logKlasoru))
        return false;
    const QDir hedefKlasor(logKlasoru);
    QString hedef = hedefKlasor.filePath(kaynak.fileName());
    for (int n = 1; QFileInfo::exists(hedef); ++n) {
        const QString uzanti = kaynak.suffix();
        const QString ad = kaynak.completeBaseName() + QStringLiteral(" (%1)").arg(n);
        hedef = hedefKlasor.filePath(uzanti.isEmpty() ? ad : ad + QLatin1Char('.') + uzanti);
    }
    return QFile::rename(yol, hedef);
}
