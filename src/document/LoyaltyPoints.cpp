/*
 * Works out the loyalty points a sale earns: it opens the points rules valid at a given moment,
 * takes the one row that fits the customer's group and multiplies its rate with a VAT-inclusive
 * amount. The document and the item readers share one column list and one opener, and leave the
 * rows in a query owned by the caller, who also reads the error text from it. The receipt total
 * walks a copy of the lines through a callback and rounds once at the end. A true result with 0
 * points means that nothing was earned, false that a read failed.
 */
#include "LoyaltyPoints.h"

#include "LookupQuery.h"
#include "PromotionLookups.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "SqlHelpers.h"
#include "app/Clock.h"
#include "db/Query.h"

namespace {

// The text ends in an open AND, so a reader must append at least one more condition. One `:ZAMAN`
// value serves both ends of the validity period, and both ends count as valid.
const QString kKuralSutunlari =
    QStringLiteral("SELECT POINTRATE, AVBLPOINTTOTAL, CUSTGRPCODE FROM BV_PROMOTION XXNOLOCKXX "
                   "WHERE TYPE_ = 0 AND BEGDATE <= :ZAMAN AND ENDDATE >= :ZAMAN AND ");

// The macros in the text are filled in for the connection's engine before the values are bound. An
// empty text after that counts as a failure and `sonuc` is then not opened.
bool KurallariAc(Database &db, const QString &sql, const SqlParams &params, Query &sonuc)
{
    QString hata;
    const QString metin = ExpandSqlPlaceholders(sql, &hata, &db.GetDialect());
    return !metin.isEmpty() && sonuc.OpenSql(metin, params);
}

// Returns false whatever happens, so a caller can store the reason and leave in one statement; a
// null `hata` drops the text.
bool Hata(QString *hata, const QString &metin)
{
    if (hata)
        *hata = metin;
    return false;
}

} // namespace

// The first row whose group matches ends the search, even with a rate of 0: with rows of 0 and
// then 0.05 for the same group the customer gets nothing. The ORDER BY of the two readers
// therefore decides which rule wins.
bool MusteriGrubuPuanKuraliSec(Query &kurallar, const QString &grupKodu, bool kartVar,
                               TPuanKurali &kural)
{
    // Emptied before the first exit, so that a customer without group and card, or one without a
    // matching row, does not keep the rule of an earlier call.
    kural = {};
    if (grupKodu.isEmpty() && !kartVar)
        return false;
    for (kurallar.First(); !kurallar.Eof(); kurallar.Next()) {
        const QString grup =
            kurallar.FieldByName(QStringLiteral("CUSTGRPCODE")).AsString().trimmed();
        if (grup != grupKodu)
            continue;
        kural.Oran = kurallar.FieldByName(QStringLiteral("POINTRATE")).AsFloat();
        kural.PuanDegeri = kurallar.FieldByName(QStringLiteral("AVBLPOINTTOTAL")).AsFloat();
        return kural.Oran > 0;
    }
    return false;
}

bool BelgePuanKurallariniOku(Database &db, double tutar, const QDateTime &zaman, Query &sonuc)
{
    // The weekday condition is joined without blanks on either side, so it has to bring its own
    // before and after it; otherwise it would run into AND and ORDER BY.
    return KurallariAc(
        db,
        kKuralSutunlari + QStringLiteral("LINETYPE = 0 AND FIRSTTOTAL <= :TUTAR AND") +
            HaftaGunuKosulu(zaman.date()) + QStringLiteral("ORDER BY LASTTOTAL DESC, LOGICALREF"),
        {{QStringLiteral("ZAMAN"), zaman}, {QStringLiteral("TUTAR"), tutar}}, sonuc);
}

bool MalzemePuanKurallariniOku(Database &db, int malzemeRef, double tutar, const QDateTime &zaman,
                               Query &sonuc)
{
    return KurallariAc(db,
                       kKuralSutunlari +
                           QStringLiteral("LINETYPE = 5 AND ITEMREF = :ITEMREF AND "
                                          "FIRSTTOTAL <= :TUTAR AND") +
                           HaftaGunuKosulu(zaman.date()) +
                           QStringLiteral("ORDER BY BEGDATE DESC, LOGICALREF"),
                       {{QStringLiteral("ZAMAN"), zaman},
                        {QStringLiteral("ITEMREF"), malzemeRef},
                        {QStringLiteral("TUTAR"), tutar}},
                       sonuc);
}

// Written as !(x > 0) so that zero, a negative value and a not-a-number result all end in 0. A
// line with a VAT base of 100 and VAT of 20 gives 120.
double PuanTutariSatiri(MemTable &satirlar)
{
    const int tip = satirlar.FieldByName(QStringLiteral("LINETYPE")).AsInteger();
    const double miktar = satirlar.FieldByName(QStringLiteral("NETAMOUNT")).AsFloat();
    const double matrah = satirlar.FieldByName(QStringLiteral("VATMATRAH")).AsFloat();
    if ((tip != 0 && tip != 3) || !(miktar > 0) || !(matrah > 0))
        return 0;
    return matrah + satirlar.FieldByName(QStringLiteral("VATAMNT")).AsFloat();
}

bool MalzemePuanKurallariniGez(TSatisBelgesi &belge, Database &db, const QString &grupKodu,
                               bool kartVar, const QDateTime &zaman,
                               const std::function<bool(const TSatirPuanKurali &)> &islem,
                               QString *hata)
{
    // Moving through `dxMemSatis` itself would change its current line, which `SatirPuaniHesapla`
    // and other readers of the current row depend on.
    MemTable satirlar;
    satirlar.CopyFrom(belge.dxMemSatis);
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        TSatirPuanKurali satir;
        satir.Tutar = PuanTutariSatiri(satirlar);
        if (!(satir.Tutar > 0))
            continue;
        satir.MalzemeRef = satirlar.FieldByName(QStringLiteral("ITEMREF")).AsInteger();
        Query kurallar(db);
        // A failed read ends the walk with false although `islem` may already have received
        // earlier lines, so a caller must not use what it has summed up until then.
        if (!MalzemePuanKurallariniOku(db, satir.MalzemeRef, satir.Tutar, zaman, kurallar))
            return Hata(hata, kurallar.LastError());
        if (kurallar.IsEmpty() || PuanHaricMalzemeMi(satir.MalzemeRef, &db))
            continue;
        // A line whose rules fit no group of the customer is handed on too, with `Secildi` false;
        // the callback has to test the flag before it uses `Kural`.
        satir.Secildi = MusteriGrubuPuanKuraliSec(kurallar, grupKodu, kartVar, satir.Kural);
        if (!islem(satir))
            break;
    }
    return true;
}

QString PuanIcinMusteriGrubu(const QString &kartNo, Database &db)
{
    return IlkDegeriGetir(&db,
                          QStringLiteral("SELECT GRPCODE FROM BV_CUSTOMER XXNOLOCKXX "
                                         "WHERE CARDNO = :CARDNO"),
                          {{QStringLiteral("CARDNO"), kartNo.trimmed()}}, false)
        .toString()
        .trimmed();
}

// `puan` is 0 on each exit that finds nothing to earn. An amount of 120 with a rate of 0.1 gives
// 12 points.
bool SatirPuaniHesapla(TSatisBelgesi &belge, const QString &kartNo, Database &db, double &puan,
                       QString *hata)
{
    puan = 0;
    const double tutar = PuanTutariSatiri(belge.dxMemSatis);
    if (!(tutar > 0))
        return true;
    Query kurallar(db);
    const int malzeme = belge.dxMemSatis.FieldByName(QStringLiteral("ITEMREF")).AsInteger();
    if (!MalzemePuanKurallariniOku(db, malzeme, tutar, Clock::CurrentNow(), kurallar))
        return Hata(hata, kurallar.LastError());
    if (kurallar.IsEmpty())
        return true;
    TPuanKurali kural;
    if (MusteriGrubuPuanKuraliSec(kurallar, PuanIcinMusteriGrubu(kartNo, db),
                                  !kartNo.trimmed().isEmpty(), kural))
        puan = RoundAmount(0, tutar * kural.Oran);
    return true;
}

bool BelgePuaniHesapla(TSatisBelgesi &belge, const QString &kartNo, Database &db, double &puan,
                       QString *hata)
{
    puan = 0;
    // No totals row means no receipt to value yet, which is a success with 0 points.
    if (!belge.dxMemTotals.Active() || belge.dxMemTotals.IsEmpty())
        return true;
    belge.dxMemTotals.First();
    const double netToplam = belge.dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).AsFloat();
    // Points come only with a card: no rule could be chosen, so nothing is read.
    if (!(netToplam > 0) || kartNo.trimmed().isEmpty())
        return true;
    // One moment is used for the document rule and the item rules, so a rule that begins or ends
    // during the calculation cannot count for one part and not for the other.
    const QDateTime simdi = Clock::CurrentNow();
    const QString grup = PuanIcinMusteriGrubu(kartNo, db);
    const bool kartVar = !kartNo.trimmed().isEmpty();

    double toplam = 0;
    Query kurallar(db);
    if (!BelgePuanKurallariniOku(db, netToplam, simdi, kurallar))
        return Hata(hata, kurallar.LastError());
    TPuanKurali kural;
    // Without a matching document rule the item rules are still added, as both kinds earn points
    // independently.
    if (MusteriGrubuPuanKuraliSec(kurallar, grup, kartVar, kural))
        toplam += netToplam * kural.Oran;

    const bool gezildi = MalzemePuanKurallariniGez(
        belge, db, grup, kartVar, simdi,
        [&toplam](const TSatirPuanKurali &satir) {
            if (satir.Secildi)
                toplam += satir.Tutar * satir.Kural.Oran;
            return true;
        },
        hata);
    if (!gezildi)
        return false;
    // The sum is rounded once: 10.4 from the document and 10.4 from a line make 20.8 and so 21
    // points, where rounding each part would give 20.
    puan = RoundAmount(0, toplam);
    return true;
}
