/*
 * Builds the column lists of document rows and inserts them. The helpers each return a part of a
 * row (store, currency, amounts, copied fields, unit factors) as name and value pairs, which a
 * caller can join into one list and hand to BelgeSatiriEkle. That function gets the statement from
 * EklemeMetni and passes the values in the same order. Helpers that take a line table read its
 * current row and do not move it, so the caller must stand on the right row first. Store and
 * currency values come from the session at the moment of the call.
 */
#include "DocumentRows.h"

#include <QHash>
#include <QStringList>

#include "CurrencyLookups.h"
#include "DocumentCodes.h"
#include "ItemLookups.h"
#include "SalesDocument.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

} // namespace

// For table T with columns A and B the text is "INSERT INTO T (A, B) VALUES (:A, :B)". Names go
// into the SQL as they are, so they must be fixed identifiers; only the values travel separately.
QString EklemeMetni(const QString &tablo, const TKolonDegerleri &satir)
{
    // The key is the table name followed by the columns in order. The same columns in another
    // order make another entry, which keeps the text in step with the order of the values.
    QStringList anahtar{tablo};
    anahtar.reserve(satir.size() + 1);
    for (const auto &p : satir)
        anahtar << p.first;
    // One cache per thread, so no lock is needed.
    static thread_local QHash<QStringList, QString> metinler;
    if (const auto it = metinler.constFind(anahtar); it != metinler.constEnd())
        return *it;
    // Bounds the cache: when a new list arrives with 64 texts held, all are dropped and built
    // again on demand. Texts already returned stay valid, because callers hold their own QString.
    if (metinler.size() >= 64)
        metinler.clear();
    QStringList yerler;
    for (const auto &p : satir)
        yerler << QLatin1Char(':') + p.first;
    // mid(1) skips the table name at the head of the key, leaving just the columns.
    const QString sql = QStringLiteral("INSERT INTO ") + tablo + QStringLiteral(" (") +
                        anahtar.mid(1).join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        yerler.join(QStringLiteral(", ")) + QLatin1Char(')');
    metinler.insert(anahtar, sql);
    return sql;
}

// `hata` is written only on failure and keeps its old content on success, so the result is what
// tells whether the row went in. When parts are joined into `satir`, no column may appear twice,
// since the database refuses such an insert.
std::optional<qint64> BelgeSatiriEkle(Database &db, const QString &tablo,
                                      const TKolonDegerleri &satir, QString &hata)
{
    // Taken in the same pass order as the columns in EklemeMetni; sorting or skipping one here
    // would put values under the wrong columns.
    SqlValues degerler;
    degerler.reserve(satir.size());
    for (const auto &p : satir)
        degerler << p.second;
    Query q(db);
    const auto ref = q.InsertValuesReturningKey(EklemeMetni(tablo, satir), degerler);
    if (!ref)
        hata = tablo + QStringLiteral(": ") + q.LastError();
    return ref;
}

// Wider than the discount test by one type: a cancelled line (1) is also stored as a positive
// amount.
bool MutlakTutarliSatirMi(int satirTipi)
{
    return satirTipi == stIptal || IndirimKdvSatiriMi(satirTipi);
}

// The range stops at 13 because 14 is the document surcharge, which is no discount; 15 and 16 are
// therefore named one by one. The result is the same set as IndirimSatiriMi, so a new discount
// type has to be added to both.
bool IndirimKdvSatiriMi(int satirTipi)
{
    return satirTipi == stSatirIndirimi || (satirTipi >= 10 && satirTipi <= 13) ||
           satirTipi == stHediyeCekiIndirimi || satirTipi == stPromosyonSatirIndirimi;
}

bool BagliSatirRefiAlirMi(int satirTipi)
{
    return !(satirTipi == stSatis || satirTipi == stSiparis ||
             (satirTipi >= 10 && satirTipi <= 15));
}

// `yazilanTip` is the type being written, which the caller passes instead of having it read from
// the row; it alone decides whether signs are dropped. The list suits BV_STLINE only: the
// journal's BV_TMPSTLINE has no VATMATRAH2, REPVATAMNT or REPVATMATRAH.
TKolonDegerleri SatirTutarKolonlari(MemTable &t, int yazilanTip)
{
    const bool mutlak = MutlakTutarliSatirMi(yazilanTip);
    // The sign goes before the rounding: a discount TOTAL of -12.344 becomes 12.344 here and 12.34
    // after r2. For an item line (0) the value passes with its sign.
    const auto deger = [&](const char *alan) {
        const double v = t.FieldByName(Name(alan)).AsFloat();
        return mutlak ? MutlakDeger(v) : v;
    };
    const auto r2 = [](double v) { return RoundAmount(-2, v); };
    // VATMATRAH is written twice, rounded in its own column and as it stands in VATMATRAH2, while
    // the REP columns come from the separate NOROUND fields. Rounding those three would lose the
    // detail they are there to keep.
    return {
        {QStringLiteral("TOTAL"), r2(deger("TOTAL"))},
        {QStringLiteral("CURRTOTAL"), r2(deger("CURRTOTAL"))},
        {QStringLiteral("VATMATRAH"), r2(deger("VATMATRAH"))},
        {QStringLiteral("VATAMNT"), r2(deger("VATAMNT"))},
        {QStringLiteral("VATMATRAH2"), deger("VATMATRAH")},
        {QStringLiteral("REPVATAMNT"), deger("VATAMNT_NOROUND")},
        {QStringLiteral("REPVATMATRAH"), deger("VATMATRAH_NOROUND")},
        // Minus the cancelled share is still stored as a positive amount.
        {QStringLiteral("ADDTAXAMOUNT"),
         r2(MutlakDeger(t.FieldByName(QStringLiteral("ADDTAXAMOUNT")).AsFloat()))},
    };
}

int RaporParaBirimiTipi()
{
    const SessionValues &s = Session();
    return s.RDCURRTYPE == 0 ? s.YerelParaBirimiTipi : s.RDCURRTYPE;
}

// The type test matches RaporParaBirimiTipi, so a document in the local currency gets 1 without
// any rate being read.
double RaporParaBirimiKuru(Database *db)
{
    const SessionValues &s = Session();
    if (s.RDCURRTYPE == 0 || s.RDCURRTYPE == s.YerelParaBirimiTipi)
        return 1;
    // With no report currency code in the session, the rate is looked up under the local code.
    const QString kod =
        s.RaporParaBirimiKodu.isEmpty() ? s.YerelParaBirimiKodu : s.RaporParaBirimiKodu;
    return DovizKuruGetir(kod, db);
}

// Both BV_TMPSTFICHE and BV_STFICHE have all these columns, so the list fits the journal header as
// well as the final one.
TKolonDegerleri MagazaBaslikKolonlari()
{
    const SessionValues &s = Session();
    return {
        {QStringLiteral("FIRMNR"), s.FIRMNR},   {QStringLiteral("PERIODNR"), s.PERIODNR},
        {QStringLiteral("BRANCH"), s.BRANCH},   {QStringLiteral("WHOUSE"), s.WHOUSE},
        {QStringLiteral("FACTORY"), s.FACTORY}, {QStringLiteral("DEPARTMENT"), s.DEPARTMENT},
        {QStringLiteral("KSCODE"), s.KSCODE},   {QStringLiteral("CASHIERCODE"), s.CashierCode},
        {QStringLiteral("LOGOFICHEREF"), 0},
    };
}

// The type is read from the session, but the rate is the caller's. Pass the result of
// RaporParaBirimiKuru taken under the same session values, or the header would pair one currency
// with the rate of another.
TKolonDegerleri RaporDovizKolonlari(double raporKuru)
{
    return {
        {QStringLiteral("LOCALREPORTCURRTYPE"), RaporParaBirimiTipi()},
        {QStringLiteral("LOCALREPORTCURRRATE"), raporKuru},
        {QStringLiteral("GENEXCTYPE"), 1},
        {QStringLiteral("LINEEXCTYPE"), 1},
        {QStringLiteral("TRANSCURRTYPE"), 0},
        {QStringLiteral("REPORTCURRTYPE"), 0},
        {QStringLiteral("TRANSCURRRATE"), 0},
        {QStringLiteral("REPORTCURRRATE"), 0},
    };
}

// Field and column share one name, so a name added here must exist both in the line table and in
// BV_STLINE. LINETYPE, VAT and DISC1 are left out because they depend on the type being written:
// discount lines store VAT 0 and their rate in DISC1.
TKolonDegerleri SatirKopyaKolonlari(MemTable &satirlar)
{
    TKolonDegerleri kolonlar;
    for (const char *ad : {"ITEMREF", "VARIANTREF", "ITEMSERIALNO", "UNITCODE", "BARCODE",
                           "ACTIVATIONREF", "SALESMANCODE", "VATDEPCODE", "AMOUNT", "NETAMOUNT",
                           "DISCTYPE", "DISC1CODE", "TRANSCODE", "SELLCURRCODE", "ADDTAXRATE"}) {
        const QString &kolon = Name(ad);
        kolonlar.append({kolon, satirlar.FieldByName(kolon).Value()});
    }
    return kolonlar;
}

std::pair<double, double> SatirKatsayilari(TSatisBelgesi &belge, const QString &barkod,
                                           Database &db)
{
    const auto bulunan = belge.BarkodKatsayilari.constFind(barkod);
    if (bulunan != belge.BarkodKatsayilari.constEnd())
        return *bulunan;
    // Whatever the read returns is kept on the document, so a second line with the same barcode
    // does not go to the database again.
    const auto katsayilar = BarkodKatsayilariGetir(barkod, &db);
    belge.BarkodKatsayilari.insert(barkod, katsayilar);
    return katsayilar;
}

// Other lines get 0 without a lookup, so their barcode is not used and adds nothing to the cache.
// Both columns are still returned, so item lines and other lines name the same columns and can
// share one cached insert text.
TKolonDegerleri BarkodKatsayiKolonlari(TSatisBelgesi &belge, const QString &barkod,
                                       bool malzemeSatiri, Database &db)
{
    const auto katsayilar =
        malzemeSatiri ? SatirKatsayilari(belge, barkod, db) : std::pair<double, double>{0.0, 0.0};
    return {
        {QStringLiteral("CONVFACT1"), katsayilar.first},
        {QStringLiteral("CONVFACT2"), katsayilar.second},
    };
}
