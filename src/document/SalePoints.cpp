/*
 * Works out the points a receipt earns, gives back or spends and writes them on the caller's
 * connection. The earning path takes the money paid, subtracts the lines whose items earn nothing,
 * applies a rule on the total and then the item rules, limits a return, and stores the result on
 * the header, as a points row and as a display row. The spending path copies the current row of
 * dxMemPuanHarca into the same points table. No transaction is begun or ended here, so after a
 * false return the caller must roll back.
 */
#include "SalePoints.h"

#include <QUuid>

#include "LoyaltyPoints.h"
#include "OperatingChecks.h"
#include "PromotionLookups.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Query.h"

namespace {

// Stores the text if the caller gave a place for it and returns false, so a failing step can
// report and leave in one statement.
bool Hata(QString *hata, const QString &metin)
{
    if (hata)
        *hata = metin;
    return false;
}

bool SatisTipi(quint8 tip)
{
    return tip == 0 || tip == 1 || tip == 4 || tip == 5;
}
bool IadeTipi(quint8 tip)
{
    return tip == 2 || tip == 3 || tip == 6 || tip == 7;
}

// A number as the screen shows it, thousands separators dropped; empty is 0.
double EkranSayisi(const QString &metin)
{
    QString temiz = metin.trimmed();
    // With a full stop as separator "1.250" becomes "1250" before the conversion. Text that cannot
    // be converted counts as 0, which in the limit on returns below means that nothing is taken
    // back.
    temiz.remove(FormatSettings::Current().thousandSeparator);
    return FormatSettings::StrToFloatDef(temiz, 0);
}

// One BV_PUANLINE row, filled by the earning and the spending path alike so that both share one
// INSERT. A null Guid gets a fresh value when the row is written.
struct TPuanSatiri
{
    int Tip = 0;
    int OdemeRef = 0;
    int LogoPuanSatirRef = 0;
    QDateTime Tarih;
    int Sube = 0;
    QString KsKodu, KasiyerKodu, KartNo;
    int LogoCrmRef = 0;
    double Puan = 0, PuanTutari = 0, BirimPuanTutari = 0, OdemeToplami = 0;
    QUuid Guid;
};

bool PuanSatiriEkle(Database &db, int stFicheRef, const TPuanSatiri &s, QString *hata)
{
    // The start and end dates repeat the row's own date, not the clock, so a spent row that brings
    // its date along keeps a single date throughout.
    const QDateTime simdi = s.Tarih;
    QString neden;
    if (!db.Exec(
            QStringLiteral(
                "INSERT INTO BV_PUANLINE (TYPE_, STFICHEREF, PAYMENTREF, LOGOPUANLINEREF, "
                "DATE_, BRANCH, KSCODE, CASHIERCODE, LOGOCRMREF, CUSTCARDNO, PUAN, PUANPRICE, "
                "UNITPUANPRICE, PAYMENTTOTAL, CONTROLGUID, STATUS, CHEQUENO, STARTDATE, ENDDATE, "
                "STARTTIME, STOPTIME, GIVETYPE, GIVEVALUE, LIMITTYPE, LIMITVALUE) VALUES "
                "(:TIP, :FIS, :ODEME, :LOGOREF, :TARIH, :SUBE, :KS, :KASIYER, :CRM, :KART, "
                ":PUAN, :TUTAR, :BIRIM, :ODEMETOPLAM, :GUID, 0, '', :BASLA, :BITIS, "
                "'00:00:00', '00:00:00', 0, '', 0, 0)"),
            {{QStringLiteral("TIP"), s.Tip},
             {QStringLiteral("FIS"), stFicheRef},
             {QStringLiteral("ODEME"), s.OdemeRef},
             {QStringLiteral("LOGOREF"), s.LogoPuanSatirRef},
             {QStringLiteral("TARIH"), s.Tarih},
             {QStringLiteral("SUBE"), s.Sube},
             {QStringLiteral("KS"), s.KsKodu},
             {QStringLiteral("KASIYER"), s.KasiyerKodu},
             {QStringLiteral("CRM"), s.LogoCrmRef},
             {QStringLiteral("KART"), s.KartNo},
             {QStringLiteral("PUAN"), s.Puan},
             {QStringLiteral("TUTAR"), s.PuanTutari},
             {QStringLiteral("BIRIM"), s.BirimPuanTutari},
             {QStringLiteral("ODEMETOPLAM"), s.OdemeToplami},
             {QStringLiteral("GUID"), s.Guid.isNull() ? QUuid::createUuid() : s.Guid},
             {QStringLiteral("BASLA"), simdi},
             {QStringLiteral("BITIS"), simdi}},
            &neden))
        return Hata(hata, neden);
    return true;
}

void GosterimSatiriEkle(TSatisBelgesi &belge, const QString &metin, double puan)
{
    MemTable &satis = belge.dxMemSatis;
    auto onceki = satis.BeforePost; // a display row is not part of the receipt's journal
    satis.BeforePost = nullptr;
    satis.Append();
    satis.FieldByName(QStringLiteral("LINETYPE")).SetValue(98);
    satis.FieldByName(QStringLiteral("ITEMNAME")).SetValue(metin);
    satis.FieldByName(QStringLiteral("TOTAL")).SetValue(puan);
    satis.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(puan);
    satis.Post();
    // Put back after Post; otherwise the real lines added later would miss the journal.
    satis.BeforePost = onceki;
}

// The band rule's points on the money total; `bant` tells whether a rule gave them.
bool TutarBandiPuanlariniHesapla(Database &db, double paraToplami, const QString &grup,
                                 bool kartVar, const QDateTime &zaman, double &puan,
                                 TPuanKurali &kural, bool &bant, QString *hata)
{
    Query kurallar(db);
    if (!BelgePuanKurallariniOku(db, paraToplami, zaman, kurallar))
        return Hata(hata, kurallar.LastError());
    // No matching rule is not an error: puan, kural and bant then stay as the caller set them. A
    // total of 200 at a rate of 0.05 gives 10 points.
    if (!kurallar.IsEmpty() && MusteriGrubuPuanKuraliSec(kurallar, grup, kartVar, kural)) {
        puan = paraToplami * kural.Oran;
        bant = true;
    }
    return true;
}

// The item rules' points over the lines, with the value of the rules taken.
bool MalzemePuanlariniTopla(TSatisBelgesi &belge, Database &db, const QString &grup, bool kartVar,
                            const QDateTime &zaman, double &puan, double &tutar, TPuanKurali &kural,
                            QString *hata)
{
    // Points and value are added to what the rule on the total gave, and kural ends up as the last
    // rule taken. A line of 50 at rate 0.1 and point value 0.2 adds 5 points and 1.00 of value.
    return MalzemePuanKurallariniGez(
        belge, db, grup, kartVar, zaman,
        [&](const TSatirPuanKurali &satir) {
            if (satir.Secildi) {
                kural = satir.Kural;
                puan += satir.Tutar * kural.Oran;
                tutar += satir.Tutar * kural.Oran * kural.PuanDegeri;
                return true;
            }
            // No rate in effect at a line that has rules: the walk ends here. A line
            // whose rules hold none for the customer earns nothing by itself.
            return kural.Oran > 0;
        },
        hata);
}

} // namespace

bool PuanHaricSatirlarToplami(TSatisBelgesi &belge, Database &db, double &toplam, QString *hata)
{
    Q_UNUSED(hata);
    toplam = 0;
    // The walk runs on a copy, so the current row of the screen's table does not move.
    MemTable satirlar;
    satirlar.CopyFrom(belge.dxMemSatis);
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        const int tip = satirlar.FieldByName(QStringLiteral("LINETYPE")).AsInteger();
        if (tip != 0 && tip != 3)
            continue;
        // Each line is rounded to the cent before it is added: a base of 10.004 and VAT of 1.804
        // count as 11.81.
        if (PuanHaricMalzemeMi(satirlar.FieldByName(QStringLiteral("ITEMREF")).AsInteger(), &db))
            toplam +=
                RoundAmount(-2, satirlar.FieldByName(QStringLiteral("VATMATRAH")).AsFloat() +
                                    satirlar.FieldByName(QStringLiteral("VATAMNT")).AsFloat());
    }
    return true;
}

bool KazanilanPuanlariYaz(TSatisBelgesi &belge, const TPuanYazmaBaglami &baglam, double &puan,
                          double &tutar, QString *hata)
{
    puan = 0;
    tutar = 0;
    if (!baglam.Baglanti)
        return Hata(hata, QStringLiteral("no connection"));
    Database &db = *baglam.Baglanti;

    double haric = 0;
    if (!PuanHaricSatirlarToplami(belge, db, haric, hata))
        return false;
    // Of 100 paid with 30 of excluded lines, 70 can earn. When nothing is left the call succeeds
    // with both results at 0.
    const double paraToplami = baglam.ParaToplami - haric;
    if (!(paraToplami > 0))
        return true;

    const QString grup = PuanIcinMusteriGrubu(baglam.MusteriKartNo, db);
    const bool kartVar = !baglam.MusteriKartNo.trimmed().isEmpty();
    // An unset receipt date falls back on the clock, so the rule lookups get a valid moment.
    const QDateTime zaman = baglam.Tarih.isValid() ? baglam.Tarih : Clock::CurrentNow();
    TPuanKurali kural;
    bool bant = false;
    double hamPuan = 0;
    if (!TutarBandiPuanlariniHesapla(db, paraToplami, grup, kartVar, zaman, hamPuan, kural, bant,
                                     hata))
        return false;
    double hamTutar = hamPuan * kural.PuanDegeri;
    if (!MalzemePuanlariniTopla(belge, db, grup, kartVar, zaman, hamPuan, hamTutar, kural, hata))
        return false;

    const bool iade = IadeTipi(belge.FBelgeTipi);
    // Without PointNegReturnAcik a return takes back no more than the screen shows: with 30 points
    // shown, a return worth 50 takes 30. Points and value are limited separately.
    const bool sinirli = iade && !Session().PointNegReturnAcik;
    double p = RoundAmount(0, hamPuan);
    if (sinirli)
        p = qMin(p, EkranSayisi(baglam.EkrandakiPuan));
    // The raw value only tells whether there is something to value. The amount stored is computed
    // again from the rounded points: 12.4 raw points at 0.25 each become 12 points and 3.00.
    double t = hamTutar;
    if (t > 0) {
        t = RoundAmount(-2, p * kural.PuanDegeri);
        if (sinirli)
            t = qMin(t, EkranSayisi(baglam.EkrandakiPuanTutari));
    }
    // Points without a value are not stored: header, points row and display row are all skipped,
    // and the call still succeeds.
    if (!(t > 0))
        return true;

    QString neden;
    if (!db.Exec(QStringLiteral("UPDATE BV_STFICHE SET POINTAMOUNT = :PUAN, POINTTOTAL = :TUTAR "
                                "WHERE LOGICALREF = :REF"),
                 {{QStringLiteral("PUAN"), p},
                  {QStringLiteral("TUTAR"), t},
                  {QStringLiteral("REF"), baglam.STFicheRef}},
                 &neden))
        return Hata(hata, neden);
    if (bant && !PuanOdemesiniSatirlaraDagit(baglam.STFicheRef, p, &db, &neden))
        return Hata(hata, neden);

    // Other document types keep the header amounts but get neither a points row nor a display row,
    // and report 0.
    if (!SatisTipi(belge.FBelgeTipi) && !iade)
        return true;
    TPuanSatiri satir;
    // The stored amounts carry no sign for a return; the direction is in Tip, and only the two
    // results handed back are made negative.
    satir.Tip = iade ? 1 : 0;
    satir.OdemeRef = baglam.SonOdemeRef;
    satir.Tarih = baglam.Tarih;
    satir.Sube = baglam.Sube;
    satir.KsKodu = baglam.KsKodu;
    satir.KasiyerKodu = baglam.KasiyerKodu;
    satir.LogoCrmRef = baglam.LogoCrmRef;
    satir.KartNo = baglam.MusteriKartNo.trimmed();
    satir.Puan = p;
    satir.PuanTutari = t;
    satir.BirimPuanTutari = kural.PuanDegeri;
    satir.OdemeToplami = paraToplami;
    if (!PuanSatiriEkle(db, baglam.STFicheRef, satir, hata))
        return false;
    // Added only after the writes have succeeded. A rollback does not reach memory, so if the
    // posting fails later the caller has to remove this row itself.
    GosterimSatiriEkle(belge, iade ? Tr("İade Alınan Puan") : Tr("Kazanılan Puan"), p);
    puan = iade ? -p : p;
    tutar = iade ? -t : t;
    return true;
}

bool HarcananPuanlariYaz(TSatisBelgesi &belge, const TPuanYazmaBaglami &baglam, double &puan,
                         double &tutar, QString *hata)
{
    puan = 0;
    tutar = 0;
    MemTable &harca = belge.dxMemPuanHarca;
    if (!baglam.Baglanti)
        return Hata(hata, QStringLiteral("no connection"));
    if (!harca.Active() || harca.IsEmpty())
        return true;
    // Moves only when the table stands on no row; otherwise the row the caller left current is the
    // one that is spent.
    if (harca.RecNo() == 0)
        harca.First();
    TPuanSatiri satir;
    satir.Tip = 1;
    satir.OdemeRef = baglam.SonOdemeRef;
    satir.LogoPuanSatirRef = harca.FieldByName(QStringLiteral("LOGOPUANLINEREF")).AsInteger();
    satir.Tarih = harca.FieldByName(QStringLiteral("DATE_")).AsDateTime();
    satir.Sube = harca.FieldByName(QStringLiteral("BRANCH")).AsInteger();
    satir.KsKodu = harca.FieldByName(QStringLiteral("KSCODE")).AsString();
    satir.KasiyerKodu = harca.FieldByName(QStringLiteral("CASHIERCODE")).AsString();
    satir.Guid = harca.FieldByName(QStringLiteral("CONTROLGUID")).AsGuid();
    satir.LogoCrmRef = baglam.LogoCrmRef;
    satir.KartNo = baglam.MusteriKartNo.trimmed();
    satir.Puan = harca.FieldByName(QStringLiteral("PUAN")).AsFloat();
    satir.PuanTutari = harca.FieldByName(QStringLiteral("PUANPRICE")).AsFloat();
    satir.BirimPuanTutari = harca.FieldByName(QStringLiteral("UNITPUANPRICE")).AsFloat();
    satir.OdemeToplami = harca.FieldByName(QStringLiteral("PAYMENTTOTAL")).AsFloat();
    if (!satir.Tarih.isValid())
        satir.Tarih = baglam.Tarih;
    if (!PuanSatiriEkle(*baglam.Baglanti, baglam.STFicheRef, satir, hata))
        return false;
    // The results are negative whatever sign the source row has: 40 and -40 both come back as -40.
    // The stored row keeps the source's sign.
    puan = -qAbs(satir.Puan);
    tutar = -qAbs(satir.PuanTutari);
    return true;
}
