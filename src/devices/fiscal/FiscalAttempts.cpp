#include "FiscalAttempts.h"

#include "ECRUtility.h"
#include "FiscalEnvelope.h"
#include "FiscalReceipt.h"
#include "app/Text.h"

namespace {

bool Bitti(const TCihazDenemesi &d)
{
    return d.Durum == TDenemeDurumu::Tamamlandi || d.Durum == TDenemeDurumu::KasiyerOnayladi;
}

const char *const kOnEk = "ONCEKI";
const QString kAyrac = QStringLiteral("--");

void Yaz(QString &out, const QString &onEk, const TMaliFisNumaralari &n)
{
    const auto satir = [&](const char *ad, const QString &deger) {
        if (!deger.isEmpty())
            out += onEk + QLatin1String(ad) + QLatin1Char('=') + deger + QLatin1Char('\n');
    };
    satir("ZNO", n.Zno);
    satir("FISNO", n.FisNo);
    satir("EJNO", n.EjNo);
    satir("FISGUID", n.FisGuid);
    satir("KASASICILNO", n.KasaSicilNo);
    satir("ODEMEID", n.OdemeIdleri);
    satir("URUNID", n.MalzemeIdleri);
}

TMaliFisNumaralari Oku(const QString &kayit, const QString &onEk)
{
    TMaliFisNumaralari n;
    for (const QString &satir : kayit.split(QLatin1Char('\n'))) {
        if (satir == kAyrac)
            break;
        const qsizetype esit = satir.indexOf(QLatin1Char('='));
        if (esit < 0 || !satir.startsWith(onEk))
            continue;
        const QString ad = satir.mid(onEk.size(), esit - onEk.size());
        const QString deger = satir.mid(esit + 1);
        if (ad == QLatin1String("ZNO"))
            n.Zno = deger;
        else if (ad == QLatin1String("FISNO"))
            n.FisNo = deger;
        else if (ad == QLatin1String("EJNO"))
            n.EjNo = deger;
        else if (ad == QLatin1String("FISGUID"))
            n.FisGuid = deger;
        else if (ad == QLatin1String("KASASICILNO"))
            n.KasaSicilNo = deger;
        else if (ad == QLatin1String("ODEMEID"))
            n.OdemeIdleri = deger;
        else if (ad == QLatin1String("URUNID"))
            n.MalzemeIdleri = deger;
    }
    return n;
}

} // namespace

TMaliFisKaydi MaliFisKaydi(const QString &belgeGuid, Database *db)
{
    TMaliFisKaydi k;
    const QList<TCihazDenemesi> l = BelgeDenemeleri(belgeGuid, kMaliCihaz, db);
    if (l.isEmpty())
        return k;
    // One receipt per document: once its payments closed it, it is done.
    for (auto it = l.crbegin(); it != l.crend(); ++it) {
        if (it->Islem == kMaliOdemeIslemi && Bitti(*it)) {
            k.Durum = TMaliFisDurumu::Kapandi;
            k.Deneme = *it;
            return k;
        }
    }
    const TCihazDenemesi &son = l.last();
    k.Deneme = son;
    if (son.Islem == kMaliSatirIslemi) {
        if (son.Durum == TDenemeDurumu::Acik)
            k.Durum = TMaliFisDurumu::SatirlarAcik;
        else if (Bitti(son))
            k.Durum = TMaliFisDurumu::FisAcik;
    } else if (son.Islem == kMaliOdemeIslemi && son.Durum == TDenemeDurumu::Acik) {
        k.Durum = TMaliFisDurumu::OdemeAcik;
    }
    return k;
}

bool TMaliFisNumaralari::Okunur() const
{
    bool z = false, f = false;
    MaliCevapSayisi(Zno, &z);
    MaliCevapSayisi(FisNo, &f);
    return z && f;
}

TMaliFisNumaralari CevaptakiNumaralar(const TECRUtility &u)
{
    TMaliFisNumaralari n;
    n.Zno = u.pbl_strZno;
    n.FisNo = u.pbl_strFisNo;
    n.EjNo = u.pbl_strEjNo;
    n.FisGuid = u.pbl_strFisGuid;
    n.KasaSicilNo = u.pbl_strKasaSicilNo;
    n.OdemeIdleri = u.pbl_strBasariliOdemelerinIDsi;
    n.MalzemeIdleri = u.pbl_strBasariliMalzemelerinIDSi;
    return n;
}

QString KayitCevabi(const TMaliFisNumaralari &onceki, const TMaliFisNumaralari &cevap,
                    const QString &maskeliCevap)
{
    QString out;
    Yaz(out, QLatin1String(kOnEk), onceki);
    Yaz(out, QString(), cevap);
    out += kAyrac + QLatin1Char('\n') + maskeliCevap;
    return out;
}

TMaliFisNumaralari KayittakiOnceki(const QString &kayitCevabi)
{
    return Oku(kayitCevabi, QLatin1String(kOnEk));
}

TMaliFisNumaralari KayittakiNumaralar(const QString &kayitCevabi)
{
    TMaliFisNumaralari n;
    // Lines without the prefix are the reply's own.
    for (const QString &satir : kayitCevabi.split(QLatin1Char('\n'))) {
        if (satir == kAyrac)
            break;
        if (satir.startsWith(QLatin1String(kOnEk)))
            continue;
        const TMaliFisNumaralari tek = Oku(satir, QString());
        const auto al = [](QString &hedef, const QString &deger) {
            if (!deger.isEmpty())
                hedef = deger;
        };
        al(n.Zno, tek.Zno);
        al(n.FisNo, tek.FisNo);
        al(n.EjNo, tek.EjNo);
        al(n.FisGuid, tek.FisGuid);
        al(n.KasaSicilNo, tek.KasaSicilNo);
        al(n.OdemeIdleri, tek.OdemeIdleri);
        al(n.MalzemeIdleri, tek.MalzemeIdleri);
    }
    return n;
}

QString KayittakiCevap(const QString &kayitCevabi)
{
    const QString ayrac = kAyrac + QLatin1Char('\n');
    const qsizetype at = kayitCevabi.indexOf(ayrac);
    return at < 0 ? QString() : kayitCevabi.mid(at + ayrac.size());
}

TGonderimSonucu MaliCevapSonucu(const TECRUtility &u, bool numaraGerekli, bool satirlar,
                                QString &hata)
{
    const QString tekrar =
        satirlar ? Tr("Tekrar kaydettiğinizde yazarkasadaki açık fiş önce iptal edilir.")
                 : Tr("Tekrar kaydettiğinizde fiş ikinci kez yazdırılmaz; önce yazarkasadaki son "
                      "fişe bakılır.");
    switch (u.pbl_SonIletim) {
    case FiscalServerLink::Result::NotRunning:
        // The request never reached a server.
        return TGonderimSonucu::Reddedildi;
    case FiscalServerLink::Result::NoReply:
    case FiscalServerLink::Result::BadFrame:
        hata = Tr("Yazarkasanın cevabı alınamadı; fiş yazdırılmış olabilir. Belge kaydedilmedi. ") +
               tekrar;
        return TGonderimSonucu::Belirsiz;
    case FiscalServerLink::Result::Reply:
        break;
    }
    const QString durum = u.pbl_strIslemDurumu.trimmed();
    if (u.pbl_strDonusDegeri.trimmed().isEmpty() || durum.isEmpty()) {
        hata = Tr("Yazarkasanın cevabı okunamadı; fiş yazdırılmış olabilir. Belge kaydedilmedi. ") +
               tekrar;
        return TGonderimSonucu::Belirsiz;
    }
    if (durum != QLatin1String("0"))
        return TGonderimSonucu::Reddedildi;
    if (numaraGerekli && !CevaptakiNumaralar(u).Okunur()) {
        hata = Tr("Yazarkasa fişi yazdırdı ancak fiş numarasını ve Z numarasını bildirmedi. Belge "
                  "kaydedilmedi. ") +
               tekrar;
        return TGonderimSonucu::Belirsiz;
    }
    return TGonderimSonucu::Tamam;
}

TDenemeSonucu OdemeSonucunuBul(const TCihazDenemesi &deneme, const TMaliFisNumaralari &simdi)
{
    const TMaliFisNumaralari once = KayittakiOnceki(deneme.Cevap);
    if (!once.Okunur() || !simdi.Okunur())
        return TDenemeSonucu::Sorulamaz;
    const int z0 = MaliCevapSayisi(once.Zno), f0 = MaliCevapSayisi(once.FisNo);
    const int z1 = MaliCevapSayisi(simdi.Zno), f1 = MaliCevapSayisi(simdi.FisNo);
    if (z1 == z0 && f1 == f0)
        return TDenemeSonucu::Islenmedi;
    if (z1 == z0 && f1 == f0 + 1)
        return TDenemeSonucu::Islendi;
    return TDenemeSonucu::Sorulamaz;
}

QString MaliFisKontrolMetni()
{
    return Tr("Mali fişin sonucu yazarkasadan alınamadı. Yazarkasada son fişi kontrol ediniz: fiş "
              "ödemeleriyle kapanıp fiş numarası yazıldıysa fiş yazdırılmıştır.");
}

QString OdemeIstegiIdleri(const QString &istek)
{
    QStringList ids;
    const QString ac = QStringLiteral("<ODEME>");
    qsizetype from = 0;
    while ((from = istek.indexOf(ac, from)) >= 0) {
        from += ac.size();
        const qsizetype son = istek.indexOf(QStringLiteral("</ODEME>"), from);
        ids << XmlEtiketDegeriOku(QStringLiteral("ID"), istek.mid(from, son < 0 ? -1 : son - from));
    }
    return ids.join(QLatin1Char('@'));
}
