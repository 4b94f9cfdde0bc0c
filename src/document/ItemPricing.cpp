/*
 * Finds the item behind a search text and works out the unit price of a sale line. The same search
 * kind runs through the item read and the price reads: 1 is a barcode, 2 an item reference, 3 a
 * variant reference and 4 an item code. MalzemeGetir reads the item and may replace text and kind
 * when a variant is picked; SatirBirimFiyatiniBul then prices the line with that new pair. A
 * barcode read also keeps the price columns in the item record, so pricing the same barcode needs
 * no second query. BirimFiyatGetir resets the price record before a price is looked up, because
 * StandartFiyatGetir leaves it untouched when it finds no row. Two things outlive a call: the SQL
 * texts kept per thread and the codes of the last line stored.
 */
#include "ItemPricing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Connections.h"
#include "CurrencyLookups.h"
#include "EntryParsing.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "PromotionLookups.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UserRights.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/PgDirect.h"
#include "db/Query.h"

namespace {

constexpr int kVaryantSecimSiniri = 5; // a picker answering items again and again ends here

// A null argument means the local connection. The result can still be null, so it is tested before
// use.
Database *Baglanti(Database *baglanti)
{
    return baglanti ? baglanti : LocalConnection();
}

// Opens a look-up of this file on the query's own connection; a failing read
// is shown and counts as no row. A read that finds the store server gone waits
// for it as a save does and runs once more, so a scan during a drop finds its
// item; `hata` tells a read that still failed from a missing row.
bool Oku(Database *db, const QString &sql, const SqlParams &params, Query &q, bool *hata = nullptr)
{
    QString error;
    bool rows = OpenQuery(sql, q, params, false, false, &error);
    // EnsureLocalConnection is reached only after a failed read on the local connection that
    // reports itself lost. A plain SQL error, or a failure on another connection, is therefore not
    // run a second time.
    if (!error.isEmpty() && db == LocalConnection() && db->ConnectionLost() &&
        EnsureLocalConnection())
        rows = OpenQuery(sql, q, params, false, false, &error);
    if (hata)
        *hata = !error.isEmpty();
    // The caller's flag is already set here, so it can tell a failed read even where no message
    // may be shown.
    if (!error.isEmpty() && MesajGosterilebilir())
        ShowWarningMessage(HataMetni(error));
    return rows;
}

// A read row's columns by name, and the parts of the ones the item read on
// PostgreSQL brings grouped (TGrupluAlan).
struct TOkunanSatir
{
    // Left implicit on purpose of use: the price functions hand a bare Query to Sayi, Metin or
    // BarkodFiyatiniAl, and it converts to a row without parts.
    TOkunanSatir(Query &q)
        : q(q)
    {
    }
    // Only a reference, so the query must outlive the row and stay on the record being read.
    Query &q;
    // Empty unless GrupluAlanlariAc has run. The names point at the literals of the static table
    // in GrupluAlanlar, so they stay valid without a copy.
    std::vector<std::pair<const char *, QVariant>> parcalar;
};

// The item read names some fifty columns: each is looked up once.
QVariant Alan(const TOkunanSatir &s, const char *ad)
{
    // The parts first: a name the table does not have costs it a slow search.
    for (const auto &[parcaAdi, deger] : s.parcalar)
        if (parcaAdi[0] == ad[0] && qstrcmp(parcaAdi, ad) == 0)
            return deger;
    // A column the query did not select and a column that is null both come back as a null value.
    // Doldur relies on this: search kinds 2 and 4 select no VREF, and their rows then simply count
    // as having no variant.
    const int i = s.q.FieldIndex(QLatin1String(ad));
    return i < 0 ? QVariant() : s.q.FieldByIndex(i).Value();
}

QString Metin(const TOkunanSatir &s, const char *ad)
{
    const QVariant v = Alan(s, ad);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// NaN and infinity become 0, so the "greater than 0" tests on prices and rates work on ordinary
// numbers.
double Sayi(const TOkunanSatir &s, const char *ad)
{
    const double v = DegerSayiyaCevir(Alan(s, ad));
    return std::isfinite(v) ? v : 0.0;
}

// Null or unreadable values give 0, which is why references are tested with "> 0" and a row's
// presence is tested on the null key instead.
int Tamsayi(const TOkunanSatir &s, const char *ad)
{
    return Alan(s, ad).toInt();
}

// A rate the row leaves empty or at 0 would zero every conversion.
double GecerliKur(double kur)
{
    // Negative and non-finite rates also count as 1, so the result can be used as a divisor
    // without another test.
    return std::isfinite(kur) && kur > 0 ? kur : 1.0;
}

// Search kinds 2 and 3 bind their key as a number. Text such as "12a" returns false and sets ref
// to 0, and the callers then run no query with it.
bool ReferansOku(const QString &metin, int &ref)
{
    bool ok = false;
    ref = metin.trimmed().toInt(&ok);
    return ok;
}

const char *const kMalzemeKolonlari =
    "I.TYPE_ AS ITYPE, I.ITEMREF AS IREF, I.ITEMCODE, I.ITEMNAME, I.MAINUNITCODE, "
    "I.UNITDIVIDED AS IUNITDIVIDED, I.KDVDEPNR, I.TOPKDVDEPNR, I.ITEMSTATUS, "
    "I.SERINOSTATUS, I.VARIANTSTATUS, I.RYNCODE, I.PRODUCERCODE, I.GRPCODE, "
    "I.SUPPLIERCODE, I.ADDTAXRATE, ";
// BREF is null when no barcode row was joined, which Doldur uses to choose the unit and the
// factors. ILREF is later compared with IFIRSTREF.
const char *const kBarkodKolonlari =
    "B.BARCODE, B.UNITCODE AS BUNITCODE, B.UNITDIVIDED AS BUNITDIVIDED, B.CONVFACT1, "
    "B.CONVFACT2, B.LOGICALREF AS BREF, B.VARIANTREF AS BVARIANTREF, I.LOGICALREF AS ILREF, ";
const char *const kFiyatKolonlari =
    "B.SELLPRICE AS BSELLPRICE, B.CURRSELLPRICE AS BCURRSELLPRICE,"
    " B.SELLCURRCODE AS BSELLCURRCODE, B.SELLCURRRATE AS BSELLCURRRATE,"
    " I.SELLPRICE1 AS ISELLPRICE, I.CURRSELLPRICE AS ICURRSELLPRICE,"
    " I.SELLCURRCODE AS ISELLCURRCODE, I.SELLCURRRATE AS ISELLCURRRATE, ";

// The item's first rows are told by their keys' smallest values.
QString IlkSatirAlanlari(const Dialect &d)
{
    // Both subqueries refer to the outer alias I. The second one looks at the special-code rows of
    // all variants, while the row joined as S belongs to one variant or to none, so SLREF and
    // SFIRSTREF can differ for the same item.
    return d.SmallestSubquery(QStringLiteral("I2.LOGICALREF"),
                              QStringLiteral("FROM BV_ITEMS I2 XXNOLOCKXX WHERE I2.ITEMREF = "
                                             "I.ITEMREF")) +
           QStringLiteral(" AS IFIRSTREF, ") +
           d.SmallestSubquery(QStringLiteral("S2.LOGICALREF"),
                              QStringLiteral("FROM BV_ITMSPECODES S2 XXNOLOCKXX WHERE S2.ITEMREF = "
                                             "I.ITEMREF")) +
           QStringLiteral(" AS SFIRSTREF");
}

// The column list of the joined form: the query around it must supply the aliases I, B, D, W and
// S. It ends without a comma, so whatever is appended has to bring its own.
QString MalzemeAlanlari(const Dialect &d)
{
    return QLatin1String(kMalzemeKolonlari) +
           QStringLiteral("D.CODE AS DCODE, D.VAT AS DVAT, W.CODE AS WCODE, W.VAT AS WVAT, "
                          "S.CODE AS SCODE, S.CODE2 AS SCODE2, S.CODE3 AS SCODE3, "
                          "S.CODE4 AS SCODE4, S.CODE5 AS SCODE5, ") +
           QLatin1String(kBarkodKolonlari) + QStringLiteral("S.LOGICALREF AS SLREF, ") +
           IlkSatirAlanlari(d);
}

// Left joins, because an item whose department code matches no department must still be found.
// Doldur then writes -1 as its department and the VAT rate reads as 0.
const char *const kDepartmanlar = " LEFT JOIN BV_DEPARTMENT D XXNOLOCKXX ON D.CODE = I.KDVDEPNR"
                                  " LEFT JOIN BV_DEPARTMENT W XXNOLOCKXX ON W.CODE = I.TOPKDVDEPNR";

// A column of the PostgreSQL barcode read that brings a joined row's columns
// as one composite value: a row read by its own subquery costs the server far
// less to set up than a join carrying all fifty columns through every level.
struct TGrupluAlan
{
    const char *ad;
    // The names and tipler run in step with the ROW(...) of the same column in PgBarkodSorgusu,
    // and both lists must have the same length, since the parts are matched purely by position.
    std::vector<const char *> parcalar;
    QList<FieldType> tipler;
};

// The part names equal the column aliases of the joined queries, so Doldur reads either form
// without knowing which one ran. A value added to a ROW(...) must be added here at the same place,
// with its type, or the later parts shift to wrong names.
const std::vector<TGrupluAlan> &GrupluAlanlar()
{
    using F = FieldType;
    static const std::vector<TGrupluAlan> alanlar = {
        {"DROW", {"DCODE", "DVAT"}, {F::String, F::Float}},
        {"WROW", {"WCODE", "WVAT"}, {F::String, F::Float}},
        {"VROW",
         {"VREF", "VARIANTCODE", "VARIANTNAME", "VUNITCODE", "VUNITDIVIDED", "VSELLPRICE"},
         {F::Integer, F::String, F::String, F::String, F::Integer, F::Float}},
        {"SROW",
         {"SCODE", "SCODE2", "SCODE3", "SCODE4", "SCODE5", "SLREF"},
         {F::String, F::String, F::String, F::String, F::String, F::Integer}},
    };
    return alanlar;
}

// The grouped columns' parts, by the names the other engines' read gives them;
// false for a value the server should never write.
bool GrupluAlanlariAc(TOkunanSatir &s)
{
    // The table has 2 + 2 + 6 + 6 = 16 parts, so the vector does not grow while they are added.
    s.parcalar.reserve(20);
    QVariantList parcalar;
    for (const TGrupluAlan &g : GrupluAlanlar()) {
        const QVariant deger = Alan(s, g.ad);
        // No such row: every part is null.
        if (deger.isNull())
            parcalar = QVariantList(g.tipler.size());
        else if (!PgDirect::RecordParts(deger.toString(), g.tipler, parcalar))
            return false;
        // The parts are added for missing rows too, as nulls, so a test such as "VREF is null"
        // gives the same answer as after a left join that found nothing.
        for (size_t i = 0; i < g.parcalar.size(); ++i)
            s.parcalar.emplace_back(g.parcalar[i], parcalar.at(qsizetype(i)));
    }
    return true;
}

// Each subquery has LIMIT 1 because PostgreSQL raises an error when a subquery used as a value
// returns more than one row. VROW is null for a barcode without a variant as well as for one whose
// variant row is missing; BVARIANTREF tells the two apart.
QString PgBarkodSorgusu(const Dialect &d)
{
    return QStringLiteral("SELECT ") + QLatin1String(kMalzemeKolonlari) +
           QLatin1String(kBarkodKolonlari) + QLatin1String(kFiyatKolonlari) +
           QStringLiteral(
               "(SELECT ROW(D.CODE, D.VAT) FROM BV_DEPARTMENT D XXNOLOCKXX"
               " WHERE D.CODE = I.KDVDEPNR LIMIT 1) AS DROW,"
               " (SELECT ROW(W.CODE, W.VAT) FROM BV_DEPARTMENT W XXNOLOCKXX"
               " WHERE W.CODE = I.TOPKDVDEPNR LIMIT 1) AS WROW,"
               " (SELECT ROW(V.VARIANTREF, V.VARIANTCODE, V.VARIANTNAME, V.MAINUNITCODE,"
               " V.UNITDIVIDED, V.SELLPRICE1) FROM BV_VARIANT V XXNOLOCKXX"
               " WHERE V.VARIANTREF = B.VARIANTREF AND B.VARIANTREF > 0 LIMIT 1) AS VROW,"
               // The first special-code row of the item and the barcode's variant.
               " (SELECT ROW(S.CODE, S.CODE2, S.CODE3, S.CODE4, S.CODE5, S.LOGICALREF)"
               " FROM BV_ITMSPECODES S XXNOLOCKXX WHERE S.ITEMREF = I.ITEMREF AND"
               " COALESCE(S.VARIANTREF, 0) = (CASE WHEN B.VARIANTREF > 0 THEN B.VARIANTREF"
               " ELSE 0 END) ORDER BY S.LOGICALREF LIMIT 1) AS SROW, ") +
           IlkSatirAlanlari(d) + QStringLiteral(", ") +
           PromosyonluMalzemeAltSorgusu(QStringLiteral("I.ITEMREF"), d) +
           QStringLiteral(" AS PROMOREF FROM BV_BARCODE B XXNOLOCKXX"
                          " JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = B.ITEMREF"
                          " WHERE B.BARCODE = :KEY ORDER BY B.LOGICALREF");
}

// Only the barcode search has a PostgreSQL form of its own. An unknown kind gives an empty text,
// which the reader takes as not found. The ORDER BY matters because just the first row is kept:
// with duplicate barcodes or codes, the row with the lowest key wins each time.
QString MalzemeSorgusu(int aramaTipi, const Dialect &d)
{
    if (aramaTipi == 1 && d.GetBackend() == Backend::PostgreSQL)
        return PgBarkodSorgusu(d);
    const QString alanlar = MalzemeAlanlari(d);
    // Selected by kinds 1 and 3 only; a row of kind 2 or 4 never counts as a variant row.
    const QString varyantAlanlari = QStringLiteral(
        ", V.VARIANTREF AS VREF, V.VARIANTCODE, V.VARIANTNAME, V.MAINUNITCODE AS VUNITCODE, "
        "V.UNITDIVIDED AS VUNITDIVIDED");
    switch (aramaTipi) {
    case 1:
        // The test B.VARIANTREF > 0 sits in the join condition, not in WHERE, so a barcode of the
        // plain item keeps its row with null variant columns.
        return QStringLiteral("SELECT ") + alanlar + varyantAlanlari + QStringLiteral(", ") +
               QLatin1String(kFiyatKolonlari) + QStringLiteral("V.SELLPRICE1 AS VSELLPRICE, ") +
               PromosyonluMalzemeAltSorgusu(QStringLiteral("I.ITEMREF"), d) +
               QStringLiteral(" AS PROMOREF"
                              " FROM BV_BARCODE B XXNOLOCKXX"
                              " JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = B.ITEMREF"
                              " LEFT JOIN BV_VARIANT V XXNOLOCKXX ON V.VARIANTREF = B.VARIANTREF"
                              " AND B.VARIANTREF > 0") +
               QLatin1String(kDepartmanlar) +
               // The first special-code row is picked by its key, so that the
               // rows come in the barcode index's order and need no sort.
               QStringLiteral(" LEFT JOIN BV_ITMSPECODES S XXNOLOCKXX ON S.LOGICALREF = ") +
               d.SmallestSubquery(QStringLiteral("S3.LOGICALREF"),
                                  QStringLiteral("FROM BV_ITMSPECODES S3 XXNOLOCKXX"
                                                 " WHERE S3.ITEMREF = I.ITEMREF AND"
                                                 " COALESCE(S3.VARIANTREF, 0) = (CASE WHEN"
                                                 " B.VARIANTREF > 0 THEN B.VARIANTREF ELSE 0"
                                                 " END)")) +
               QStringLiteral(" WHERE B.BARCODE = :KEY ORDER BY B.LOGICALREF");
    case 2:
    case 4:
        // An item search joins only the barcodes and special codes that belong to no variant, with
        // null and 0 meaning the same. The test on B must stay in the join condition: moved to
        // WHERE, it would drop an item whose barcodes all belong to variants.
        return QStringLiteral("SELECT ") + alanlar +
               QStringLiteral(" FROM BV_ITEMS I XXNOLOCKXX"
                              " LEFT JOIN BV_BARCODE B XXNOLOCKXX ON B.ITEMREF = I.ITEMREF"
                              " AND COALESCE(B.VARIANTREF, 0) = 0") +
               QLatin1String(kDepartmanlar) +
               QStringLiteral(" LEFT JOIN BV_ITMSPECODES S XXNOLOCKXX ON S.ITEMREF = I.ITEMREF"
                              " AND COALESCE(S.VARIANTREF, 0) = 0 WHERE ") +
               (aramaTipi == 2 ? QStringLiteral("I.ITEMREF = :KEY")
                               : QStringLiteral("I.ITEMCODE = :KEY")) +
               QStringLiteral(" ORDER BY I.LOGICALREF, B.LOGICALREF, S.LOGICALREF");
    case 3:
        // The search starts from the variant and takes the barcode and special codes of exactly
        // that variant. Both may be missing, and the item's name, code and unit are then still
        // usable.
        return QStringLiteral("SELECT ") + alanlar + varyantAlanlari +
               QStringLiteral(" FROM BV_VARIANT V XXNOLOCKXX"
                              " JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = V.ITEMREF"
                              " LEFT JOIN BV_BARCODE B XXNOLOCKXX ON B.ITEMREF = V.ITEMREF"
                              " AND B.VARIANTREF = V.VARIANTREF") +
               QLatin1String(kDepartmanlar) +
               QStringLiteral(" LEFT JOIN BV_ITMSPECODES S XXNOLOCKXX ON S.ITEMREF = I.ITEMREF"
                              " AND S.VARIANTREF = V.VARIANTREF"
                              " WHERE V.VARIANTREF = :KEY"
                              " ORDER BY V.LOGICALREF, B.LOGICALREF, S.LOGICALREF");
    default:
        return QString();
    }
}

// The item read of a search kind, built once per backend and weekday (the
// promotion column names the day) instead of on every scan.
QString MalzemeOkumaMetni(const Database &db, int aramaTipi)
{
    struct Metin
    {
        int tip;
        Backend backend;
        QString gun;
        QString metin;
    };
    // One list per thread, so no lock is needed. Backend and day are part of the match, because
    // the SQL differs by dialect and the promotion condition by weekday.
    static thread_local std::vector<Metin> metinler;
    const QString gun = BugunHaftaGunuKosulu();
    for (const Metin &m : metinler)
        if (m.tip == aramaTipi && m.backend == db.GetBackend() && m.gun == gun)
            return m.metin;
    // Drops the old text of this kind, whatever its backend or day, so the list holds at most one
    // entry per kind. After midnight the first search of a kind rebuilds its text; switching
    // between two backends rebuilds it at each switch.
    std::erase_if(metinler, [&](const Metin &m) { return m.tip == aramaTipi; });
    const QString sql = MalzemeSorgusu(aramaTipi, db.GetDialect());
    // An empty text is not wrapped by FirstRows, so that the caller's isEmpty test still
    // recognises an unknown kind.
    metinler.push_back(
        {aramaTipi, db.GetBackend(), gun, sql.isEmpty() ? sql : db.GetDialect().FirstRows(sql, 1)});
    return metinler.back().metin;
}

// A factor that is missing, 0, negative or not finite counts as 1, which also keeps the division
// in Doldur away from zero.
double Katsayi(double deger)
{
    return std::isfinite(deger) && deger > 0 ? deger : 1.0;
}

void Doldur(const TOkunanSatir &q, int aramaTipi, TMalzemeBilgisi &m)
{
    // Whether a row was joined is told by its key being null, not by its other columns, which may
    // be empty in an existing row.
    const bool varyantSatiri = !Alan(q, "VREF").isNull();
    const bool barkodSatiri = !Alan(q, "BREF").isNull();
    m.iItemRef = Tamsayi(q, "IREF");
    m.iVariantRef = varyantSatiri ? Tamsayi(q, "VREF") : 0;
    m.iType = Tamsayi(q, "ITYPE");
    m.strBarcode = Metin(q, "BARCODE");
    m.strItemName = varyantSatiri ? Metin(q, "VARIANTNAME") : Metin(q, "ITEMNAME");
    m.strItemCode = varyantSatiri ? Metin(q, "VARIANTCODE") : Metin(q, "ITEMCODE");
    // The barcode's unit comes first, because the quantity and price of the line are counted in
    // it. The steps below fill in only when it is empty.
    m.strUnitCode = Metin(q, "BUNITCODE");
    // A variant found by its barcode has its own main unit; one found by its
    // reference falls back to the item's.
    if (m.strUnitCode.isEmpty() && varyantSatiri && aramaTipi == 1)
        m.strUnitCode = Metin(q, "VUNITCODE");
    if (m.strUnitCode.isEmpty())
        m.strUnitCode = Metin(q, "MAINUNITCODE");
    // Follows the row that was found, from the narrowest to the widest: barcode, then variant,
    // then item. MalzemeGetir accepts only whole quantities when this is 1.
    m.iUnitDivided = barkodSatiri    ? Tamsayi(q, "BUNITDIVIDED")
                     : varyantSatiri ? Tamsayi(q, "VUNITDIVIDED")
                                     : Tamsayi(q, "IUNITDIVIDED");
    // The text -1 marks a department code with no department row behind it. The test is on the
    // joined DCODE, since the item's own KDVDEPNR may be filled and still match nothing.
    m.strKdvDepNr = Alan(q, "DCODE").isNull() ? QStringLiteral("-1") : Metin(q, "KDVDEPNR");
    m.fltVat = Sayi(q, "DVAT");
    m.strWholeSaleKdvDepNr =
        Alan(q, "WCODE").isNull() ? QStringLiteral("-1") : Metin(q, "TOPKDVDEPNR");
    m.fltWholeSaleVat = Sayi(q, "WVAT");
    m.fltAddTaxRate = Sayi(q, "ADDTAXRATE");
    m.iItemStatus = Tamsayi(q, "ITEMSTATUS");
    m.iSeriNoStatus = Tamsayi(q, "SERINOSTATUS");
    // A variant row is already the choice; only an item row asks for one.
    m.iVariantStatus = aramaTipi == 3 || varyantSatiri ? 0 : Tamsayi(q, "VARIANTSTATUS");
    m.strRynCode = Metin(q, "RYNCODE");
    m.strSpecode = Metin(q, "SCODE");
    m.strSpecode2 = Metin(q, "SCODE2");
    m.strSpecode3 = Metin(q, "SCODE3");
    m.strSpecode4 = Metin(q, "SCODE4");
    m.strSpecode5 = Metin(q, "SCODE5");
    m.strProducerCode = Metin(q, "PRODUCERCODE");
    m.strCategoryCode = Metin(q, "GRPCODE");
    m.strSupplierCode = Metin(q, "SUPPLIERCODE");
    // The line promotions compare the codes of the item's first rows, as stored.
    const auto kayitli = [&q](const char *ad) {
        // Not trimmed, unlike Metin, because these codes are kept exactly as stored for
        // comparison.
        const QVariant v = Alan(q, ad);
        return v.isNull() ? QString() : v.toString();
    };
    const auto ayniSatir = [](const QVariant &a, const QVariant &b) {
        // Two nulls count as the same row: an item without special codes has both SLREF and
        // SFIRSTREF null. If SLREF is null and SFIRSTREF is 12, another variant has codes and this
        // one does not, so the answer is false.
        return a.isNull() ? b.isNull() : !b.isNull() && a.toLongLong() == b.toLongLong();
    };
    // True only when the item row and the special-code row read here are the item's first ones.
    // When false, SatirinMalzemeKodlariniKoy stores no line, and a later look-up reports that it
    // has no codes.
    m.KodlarKesin = !Alan(q, "ILREF").isNull() &&
                    ayniSatir(Alan(q, "ILREF"), Alan(q, "IFIRSTREF")) &&
                    ayniSatir(Alan(q, "SLREF"), Alan(q, "SFIRSTREF"));
    m.Kodlar = {kayitli("RYNCODE"),      kayitli("GRPCODE"), kayitli("PRODUCERCODE"),
                kayitli("SUPPLIERCODE"), kayitli("SCODE"),   kayitli("SCODE2"),
                kayitli("SCODE3"),       kayitli("SCODE4"),  kayitli("SCODE5")};
    m.fltKatsayi1 = barkodSatiri ? Katsayi(Sayi(q, "CONVFACT1")) : 1.0;
    m.fltKatsayi2 = barkodSatiri ? Katsayi(Sayi(q, "CONVFACT2")) : 1.0;
    // How many main units one barcode unit holds: CONVFACT1 = 1 and CONVFACT2 = 12 give 12, the
    // factor by which a main unit price is later multiplied. Without a barcode row the unit is the
    // item's own or the variant's, and the factor is 1.
    m.fltConvfact =
        barkodSatiri
            ? RoundAmount(-8, Katsayi(Sayi(q, "CONVFACT2")) / Katsayi(Sayi(q, "CONVFACT1")))
            : 1.0;
}

// Both the item read and the price read name these columns alike.
void BarkodFiyatiniAl(const TOkunanSatir &q, const QString &anahtar,
                      TMalzemeBilgisi::TBarkodFiyati &b)
{
    // The flag and the key go together: StandartFiyatGetir uses these values only if they were
    // read and the key equals its own search text exactly.
    b.okundu = true;
    b.anahtar = anahtar;
    b.sellPrice = Sayi(q, "BSELLPRICE");
    b.currSellPrice = Sayi(q, "BCURRSELLPRICE");
    b.sellCurrCode = Metin(q, "BSELLCURRCODE");
    b.sellCurrRate = Sayi(q, "BSELLCURRRATE");
    b.unitCode = Metin(q, "BUNITCODE");
    b.mainUnitCode = Metin(q, "MAINUNITCODE");
    b.itemSellPrice = Sayi(q, "ISELLPRICE");
    b.itemCurrSellPrice = Sayi(q, "ICURRSELLPRICE");
    b.itemSellCurrCode = Metin(q, "ISELLCURRCODE");
    b.itemSellCurrRate = Sayi(q, "ISELLCURRRATE");
    // Records that a variant row exists, apart from its price, because a variant priced 0 must not
    // be taken for the plain item.
    b.varyant = !Alan(q, "VREF").isNull();
    b.variantSellPrice = Sayi(q, "VSELLPRICE");
}

void FiyatBaslat(TFiyatBilgisi &fiyat)
{
    // Run before a look-up so that no currency code, rate or flag of an earlier price remains. The
    // rate starts at 1, not 0, because local prices are divided by it.
    fiyat.Fiyat = 0;
    fiyat.DovizliFiyat = 0;
    fiyat.Kur = 1;
    fiyat.DovizKodu.clear();
    fiyat.KendiFiyati = false;
    fiyat.MusteriFiyati = false;
}

bool YerelParaBirimiMi(const QString &kod)
{
    return kod.trimmed() == Session().YerelParaBirimiKodu.trimmed();
}

// A local price that replaces the list price; the currency price follows at the rate.
void YerelFiyatYaz(TFiyatBilgisi &fiyat, double yerelFiyat)
{
    fiyat.Fiyat = yerelFiyat;
    // At rate 40 a local price of 100 gives a currency price of 2.5. Rate and currency code stay
    // as the list price left them, so a list price must have been looked up first.
    fiyat.DovizliFiyat = RoundAmount(-6, yerelFiyat / GecerliKur(fiyat.Kur));
}

// The user is asked in the currency of the price, and the local price follows from the answer at
// fiyat.Kur, which must be set already. No dialog, a negative number or a non-finite one counts as
// 0. Both prices are overwritten even then, so a caller that refuses 0 must stop instead of going
// on with the old price.
double KullaniciFiyati(TSatirEklemeEkrani &ekran, const TMalzemeBilgisi &m, double onerilen,
                       TFiyatBilgisi &fiyat)
{
    double dovizli = 0;
    if (ekran.BirimFiyatGirisi)
        dovizli = ekran.BirimFiyatGirisi(m.strItemCode, m.strItemName, m.strUnitCode, onerilen);
    if (!std::isfinite(dovizli) || dovizli < 0)
        dovizli = 0;
    fiyat.DovizliFiyat = dovizli;
    fiyat.Fiyat = DovizTutariniCevir(fiyat.Kur, dovizli);
    return fiyat.Fiyat;
}

} // namespace

// False alone means that nothing was found; false with hata set means that the read failed and
// says nothing about the item. The record is written only once a usable row has been read, so a
// failure leaves its former contents.
bool MalzemeKaydiniOku(Database *baglanti, const QString &aramaDegeri, int aramaTipi,
                       TMalzemeBilgisi &malzeme, bool *hata)
{
    // Cleared first because several exits below return before Oku would set it.
    if (hata)
        *hata = false;
    Database *db = Baglanti(baglanti);
    if (!db)
        return false;
    const QString sql = MalzemeOkumaMetni(*db, aramaTipi);
    if (sql.isEmpty())
        return false;
    SqlParams params;
    if (aramaTipi == 2 || aramaTipi == 3) {
        int ref = 0;
        // A key that is no number cannot match a reference, so it ends as not found without a
        // query or a message.
        if (!ReferansOku(aramaDegeri, ref))
            return false;
        params.insert(QStringLiteral("KEY"), ref);
    } else {
        params.insert(QStringLiteral("KEY"), aramaDegeri);
    }
    Query q(*db);
    if (!Oku(db, sql, params, q, hata))
        return false;
    TOkunanSatir satir(q);
    // The grouped columns must be taken apart before VREF is read below. Otherwise each variant
    // barcode would look as if its variant row were missing and be turned away.
    if (aramaTipi == 1 && db->GetBackend() == Backend::PostgreSQL && !GrupluAlanlariAc(satir)) {
        if (hata)
            *hata = true;
        if (MesajGosterilebilir())
            ShowWarningMessage(HataMetni(QStringLiteral("Malzeme kaydı okunamadı.")));
        return false;
    }
    // A variant barcode whose variant row is missing names nothing.
    if (aramaTipi == 1 && Tamsayi(satir, "BVARIANTREF") > 0 && Alan(satir, "VREF").isNull())
        return false;
    Doldur(satir, aramaTipi, malzeme);
    // The barcode read already carries prices and promotion reference, so a scan needs one query.
    // The other kinds ask for the promotion separately, which must follow Doldur because it uses
    // the item reference filled there.
    if (aramaTipi == 1) {
        BarkodFiyatiniAl(satir, aramaDegeri, malzeme.BarkodFiyati);
        malzeme.iPromoStatus = Alan(satir, "PROMOREF").isNull() ? 0 : 1;
    } else {
        malzeme.iPromoStatus = PromosyonluMalzemeMi(malzeme.iItemRef, db) ? 1 : 0;
    }
    return true;
}

namespace {

// The promotion codes tied to one document line. A null Satir means that no line is stored.
struct TSatirKodlari
{
    QUuid Satir;
    int ItemRef = 0;
    TMalzemeKodlari Kodlar;
};

TSatirKodlari &SonSatirKodlari()
{
    // One slot for the whole process, not one per thread like the SQL texts. Storing a line
    // replaces the line before it.
    static TSatirKodlari kodlar;
    return kodlar;
}

} // namespace

void SatirinMalzemeKodlariniKoy(const QUuid &satirGuid, const TMalzemeBilgisi &malzeme)
{
    TSatirKodlari &son = SonSatirKodlari();
    // When the codes are not certain, the null id also removes the previous line, so its codes
    // cannot be taken for those of the new one.
    son.Satir = malzeme.KodlarKesin ? satirGuid : QUuid();
    son.ItemRef = malzeme.iItemRef;
    son.Kodlar = malzeme.Kodlar;
}

bool SatirinMalzemeKodlari(const QUuid &satirGuid, int &itemRef, TMalzemeKodlari &kodlar)
{
    const TSatirKodlari &son = SonSatirKodlari();
    // The null test is needed because an empty slot holds a null id too, and a null argument would
    // match it. On false the two output arguments keep their values.
    if (satirGuid.isNull() || son.Satir != satirGuid)
        return false;
    itemRef = son.ItemRef;
    kodlar = son.Kodlar;
    return true;
}

// Text and kind are changed in place when a variant is picked, and the caller must use the changed
// pair for pricing. Bulunamadi is returned without a message and without releasing the input,
// which leaves the next step to the caller; the paths that return Reddedildi release it.
TMalzemeAramaSonucu MalzemeGetir(const TMalzemeAramaEkrani &ekran, QString &strAramaDegeri,
                                 int &iAramaTipi, TMalzemeBilgisi &malzeme)
{
    const auto birak = [&ekran] {
        if (ekran.GirisiBirak)
            ekran.GirisiBirak();
    };
    // Say code "A1" has variants. Round one reads it as kind 4 and the picker answers variant 57
    // without a barcode; round two reads "57" as kind 3. Doldur sets the variant status to 0 for
    // such a row, so the loop ends there.
    for (int deneme = 0; deneme < kVaryantSecimSiniri; ++deneme) {
        // A fresh record for each round, because the barcode prices are written only by kind 1 and
        // would otherwise survive into a variant read by its reference.
        malzeme = TMalzemeBilgisi();
        bool hata = false;
        if (!MalzemeKaydiniOku(ekran.Baglanti, strAramaDegeri, iAramaTipi, malzeme, &hata)) {
            // A failed read was shown: it is no answer about the item.
            if (!hata)
                return TMalzemeAramaSonucu::Bulunamadi;
            birak();
            return TMalzemeAramaSonucu::Reddedildi;
        }
        if (malzeme.iVariantStatus != 1) {
            // Checked only once no variant choice is open, since the chosen variant or its barcode
            // can have a different setting from the item's.
            if (malzeme.iUnitDivided == 1 && !TamSayiMi(ekran.Miktar)) {
                ShowNoticeMessage(Tr("Girilen miktar tamsayı olmalıdır."));
                birak();
                return TMalzemeAramaSonucu::Reddedildi;
            }
            return TMalzemeAramaSonucu::Bulundu;
        }
        int malzemeRef = malzeme.iItemRef;
        int varyantRef = 0;
        QString barkod;
        // A missing picker, a cancelled choice and a choice without a variant all end in the
        // refusal below the loop.
        if (!ekran.VaryantGetir || !ekran.VaryantGetir(malzemeRef, varyantRef, barkod) ||
            varyantRef <= 0)
            break;
        // The barcode is preferred to the reference because its row brings the exact unit, factor
        // and price; the reference is the way for variants without one.
        if (!barkod.trimmed().isEmpty()) {
            strAramaDegeri = barkod.trimmed();
            iAramaTipi = 1;
        } else {
            strAramaDegeri = QString::number(varyantRef);
            iAramaTipi = 3;
        }
    }
    // Reached when no variant was chosen or when the rounds ran out while the reads still named an
    // item that asks for one.
    ShowNoticeMessage(Tr("Varyantı olan malzemeler satılamaz."));
    birak();
    return TMalzemeAramaSonucu::Reddedildi;
}

TMalzemeAramaSonucu MalzemeGetir(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran,
                                 QString &strAramaDegeri, int &iAramaTipi, TMalzemeBilgisi &malzeme)
{
    TMalzemeAramaEkrani arama;
    arama.Baglanti = belge.LokalBaglanti();
    arama.Miktar = belge.GirilenMiktar;
    arama.VaryantGetir = ekran.VaryantGetir;
    // Capturing the screen by reference is enough, because the search object lives only until this
    // call returns.
    arama.GirisiBirak = [&ekran] {
        ekran.GirisiTemizle();
        ekran.GiriseOdaklan();
    };
    return MalzemeGetir(arama, strAramaDegeri, iAramaTipi, malzeme);
}

// Returns the local price and fills the currency price, code and rate beside it. When no row is
// found it returns 0 and leaves fiyat alone, so the caller must have reset it. KendiFiyati tells
// whether the price already fits the unit of the line; if not, SatirBirimFiyatiniBul may multiply
// it by the unit factor.
double StandartFiyatGetir(Database *baglanti, const QString &aramaDegeri, int aramaTipi,
                          TFiyatBilgisi &fiyat, const TMalzemeBilgisi *okunan)
{
    Database *db = Baglanti(baglanti);
    if (!db)
        return 0;
    Query q(*db);
    SqlParams params;
    int ref = 0;
    if (aramaTipi == 2 || aramaTipi == 3) {
        if (!ReferansOku(aramaDegeri, ref))
            return 0;
        params.insert(QStringLiteral("KEY"), ref);
    } else {
        params.insert(QStringLiteral("KEY"), aramaDegeri);
    }
    const Dialect &d = db->GetDialect();

    switch (aramaTipi) {
    case 1: {
        // Declared outside the branches because b may point to it until the end of this case.
        TMalzemeBilgisi::TBarkodFiyati okunmus;
        const TMalzemeBilgisi::TBarkodFiyati *b = nullptr;
        // The key is compared because the record may come from another search, for example from
        // before a variant was picked. Without a match the prices are read from the database.
        if (okunan && okunan->BarkodFiyati.okundu && okunan->BarkodFiyati.anahtar == aramaDegeri) {
            b = &okunan->BarkodFiyati;
        } else {
            if (!Oku(db,
                     d.FirstRows(
                         QStringLiteral(
                             "SELECT B.SELLPRICE AS BSELLPRICE, B.CURRSELLPRICE AS BCURRSELLPRICE,"
                             " B.SELLCURRCODE AS BSELLCURRCODE, B.SELLCURRRATE AS BSELLCURRRATE,"
                             " B.UNITCODE AS BUNITCODE, I.MAINUNITCODE, I.SELLPRICE1 AS ISELLPRICE,"
                             " I.CURRSELLPRICE AS ICURRSELLPRICE, I.SELLCURRCODE AS ISELLCURRCODE,"
                             " I.SELLCURRRATE AS ISELLCURRRATE, V.VARIANTREF AS VREF,"
                             " V.SELLPRICE1 AS VSELLPRICE"
                             " FROM BV_BARCODE B XXNOLOCKXX"
                             " JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = B.ITEMREF"
                             " LEFT JOIN BV_VARIANT V XXNOLOCKXX ON V.VARIANTREF = B.VARIANTREF"
                             " AND B.VARIANTREF > 0"
                             " WHERE B.BARCODE = :KEY ORDER BY B.LOGICALREF"),
                         1),
                     params, q))
                return 0;
            BarkodFiyatiniAl(q, aramaDegeri, okunmus);
            b = &okunmus;
        }
        // Three cases follow. A barcode with its own price uses that; one without it but in the
        // main unit uses the variant's or the item's price; one in another unit can only borrow
        // the item's price, and only if CONVUSETYPE is 1.
        const double kendiFiyati = b->sellPrice;
        const bool kendiVar = kendiFiyati > 0;
        const bool anaBirim = b->unitCode == b->mainUnitCode;
        const bool katsayiKullan = Session().CONVUSETYPE == 1;
        const QString &malzemeKodu = b->itemSellCurrCode;
        const double malzemeKuru = b->itemSellCurrRate;
        if (!kendiVar && anaBirim) {
            if (b->varyant) {
                const double varyantFiyati = b->variantSellPrice;
                // A variant's price is in the item's currency. A price of 10 at rate 40 in a
                // foreign currency gives 400 local and 10 in currency; in local currency, or at a
                // rate of 1 or less, it stays 10 in both. A variant without a price gives 0 and
                // does not fall back to the item's price.
                fiyat.Fiyat =
                    varyantFiyati > 0 && malzemeKuru > 1 && !YerelParaBirimiMi(malzemeKodu)
                        ? RoundAmount(-6, varyantFiyati * malzemeKuru)
                        : std::max(varyantFiyati, 0.0);
                fiyat.DovizliFiyat = std::max(varyantFiyati, 0.0);
            } else {
                fiyat.Fiyat = b->itemSellPrice;
                fiyat.DovizliFiyat = b->itemCurrSellPrice;
            }
            fiyat.DovizKodu = malzemeKodu;
            fiyat.Kur = GecerliKur(malzemeKuru);
        } else if (!kendiVar) {
            // The item's price is per main unit and is returned without conversion: with an item
            // price of 5 and a box of 12 this gives 5, and SatirBirimFiyatiniBul makes it 60. With
            // any other CONVUSETYPE the unit has no price, and the result is 0.
            fiyat.Fiyat = katsayiKullan ? b->itemSellPrice : 0;
            fiyat.DovizliFiyat = katsayiKullan ? b->itemCurrSellPrice : 0;
            fiyat.DovizKodu = katsayiKullan ? malzemeKodu : b->sellCurrCode;
            fiyat.Kur = GecerliKur(katsayiKullan ? malzemeKuru : b->sellCurrRate);
        } else {
            fiyat.Fiyat = kendiFiyati;
            fiyat.DovizliFiyat = b->currSellPrice;
            fiyat.DovizKodu = b->sellCurrCode;
            fiyat.Kur = GecerliKur(b->sellCurrRate);
        }
        // False for another unit without its own price, even if a price was borrowed, because that
        // one still has to be multiplied by the factor. A price of 0 is no own price either.
        fiyat.KendiFiyati = !(!kendiVar && !anaBirim) && fiyat.Fiyat > 0;
        return fiyat.Fiyat;
    }
    case 2:
    case 4: {
        // Both conditions are fixed text and the key is always bound. The sort by LOGICALREF picks
        // the same item row as the item read does.
        const QString kosul =
            aramaTipi == 2 ? QStringLiteral("ITEMREF = :KEY") : QStringLiteral("ITEMCODE = :KEY");
        if (!Oku(db,
                 d.FirstRows(QStringLiteral("SELECT SELLPRICE1, CURRSELLPRICE, SELLCURRCODE,"
                                            " SELLCURRRATE FROM BV_ITEMS XXNOLOCKXX WHERE ") +
                                 kosul + QStringLiteral(" ORDER BY LOGICALREF"),
                             1),
                 params, q))
            return 0;
        fiyat.Fiyat = Sayi(q, "SELLPRICE1");
        fiyat.DovizliFiyat = Sayi(q, "CURRSELLPRICE");
        fiyat.DovizKodu = Metin(q, "SELLCURRCODE");
        fiyat.Kur = GecerliKur(Sayi(q, "SELLCURRRATE"));
        fiyat.KendiFiyati = fiyat.Fiyat > 0;
        return fiyat.Fiyat;
    }
    case 3: {
        if (!Oku(db,
                 d.FirstRows(QStringLiteral("SELECT V.SELLPRICE1, I.SELLCURRCODE, I.SELLCURRRATE"
                                            " FROM BV_VARIANT V XXNOLOCKXX"
                                            " JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = V.ITEMREF"
                                            " WHERE V.VARIANTREF = :KEY ORDER BY V.LOGICALREF"),
                             1),
                 params, q))
            return 0;
        const double varyantFiyati = Sayi(q, "SELLPRICE1");
        const double kur = Sayi(q, "SELLCURRRATE");
        const QString kod = Metin(q, "SELLCURRCODE");
        fiyat.DovizKodu = kod;
        // The variant row brings only a price; currency and rate come from its item. For a local
        // price the rate is set to 1 whatever the item row says, so that local and currency price
        // agree.
        if (kur > 1 && !YerelParaBirimiMi(kod)) {
            fiyat.DovizliFiyat = varyantFiyati;
            fiyat.Kur = kur;
            fiyat.Fiyat = RoundAmount(-6, varyantFiyati * kur);
        } else {
            fiyat.DovizliFiyat = varyantFiyati;
            fiyat.Fiyat = varyantFiyati;
            fiyat.Kur = 1;
        }
        fiyat.KendiFiyati = fiyat.Fiyat > 0;
        return fiyat.Fiyat;
    }
    default:
        return 0;
    }
}

// The price from the customer's own list, falling back to the standard price when there is no card
// number, no usable key, no list row or no price above 0. It does not reset fiyat at the start;
// BirimFiyatGetir does that.
double MusteriFiyatiGetir(Database *baglanti, const QString &aramaDegeri, int aramaTipi,
                          const QString &musteriKartNo, TFiyatBilgisi &fiyat,
                          const TMalzemeBilgisi *okunan)
{
    Database *db = Baglanti(baglanti);
    const QString kartNo = musteriKartNo.trimmed();
    // Turning away other kinds here also guarantees that the switch below always fills the SQL
    // text.
    if (!db || kartNo.isEmpty() || aramaTipi < 1 || aramaTipi > 4)
        return StandartFiyatGetir(db, aramaDegeri, aramaTipi, fiyat, okunan);

    SqlParams params{{QStringLiteral("CARDNO"), kartNo}};
    int ref = 0;
    if (aramaTipi == 2 || aramaTipi == 3) {
        if (!ReferansOku(aramaDegeri, ref))
            return StandartFiyatGetir(db, aramaDegeri, aramaTipi, fiyat, okunan);
        params.insert(QStringLiteral("KEY"), ref);
    } else {
        params.insert(QStringLiteral("KEY"), aramaDegeri);
    }

    const QString listeAlanlari =
        QStringLiteral("P.SELLPRICE AS PSELLPRICE, P.CURRSELLPRICE AS PCURRSELLPRICE,"
                       " P.SELLCURRCODE AS PSELLCURRCODE, P.SELLCURRRATE AS PSELLCURRRATE");
    // Links the card to its price list by the list number they share; a customer without a list
    // matches no row.
    const QString musteri = QStringLiteral(
        " JOIN BV_CUSTOMER C XXNOLOCKXX ON C.PRCLINENR = P.PRCLINENR AND C.CARDNO = :CARDNO");
    QString sql;
    switch (aramaTipi) {
    case 1:
        // Any variant's row of the item; the barcode's own variant first.
        sql = QStringLiteral("SELECT B.SELLPRICE, B.CURRSELLPRICE, B.SELLCURRCODE,"
                             " B.SELLCURRRATE, ") +
              listeAlanlari +
              QStringLiteral(" FROM BV_BARCODE B XXNOLOCKXX"
                             " JOIN BV_CUSTPRICES P XXNOLOCKXX ON P.ITEMREF = B.ITEMREF") +
              musteri +
              QStringLiteral(" WHERE B.BARCODE = :KEY ORDER BY B.LOGICALREF, C.LOGICALREF,"
                             " CASE WHEN P.VARIANTREF = B.VARIANTREF THEN 0 ELSE 1 END,"
                             " P.LOGICALREF");
        break;
    case 2:
        sql = QStringLiteral("SELECT ") + listeAlanlari +
              QStringLiteral(" FROM BV_CUSTPRICES P XXNOLOCKXX") + musteri +
              QStringLiteral(" WHERE P.ITEMREF = :KEY AND P.VARIANTREF = 0"
                             " ORDER BY C.LOGICALREF, P.LOGICALREF");
        break;
    case 3:
        sql = QStringLiteral("SELECT ") + listeAlanlari +
              QStringLiteral(" FROM BV_CUSTPRICES P XXNOLOCKXX") + musteri +
              QStringLiteral(" WHERE P.VARIANTREF = :KEY ORDER BY C.LOGICALREF, P.LOGICALREF");
        break;
    case 4:
        sql = QStringLiteral("SELECT ") + listeAlanlari +
              QStringLiteral(" FROM BV_CUSTPRICES P XXNOLOCKXX"
                             " JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = P.ITEMREF") +
              musteri +
              QStringLiteral(" WHERE I.ITEMCODE = :KEY AND P.VARIANTREF = 0"
                             " ORDER BY C.LOGICALREF, P.LOGICALREF");
        break;
    }
    Query q(*db);
    if (!Oku(db, db->GetDialect().FirstRows(sql, 1), params, q))
        return StandartFiyatGetir(db, aramaDegeri, aramaTipi, fiyat, okunan);

    // Set as soon as the customer's list has a row for the item, even if the barcode's own price
    // is used in the end.
    fiyat.MusteriFiyati = true;
    // The barcode's own price goes before the list price, but only for an item that the customer's
    // list contains, since the query joins the two.
    const bool barkodFiyati = aramaTipi == 1 && Sayi(q, "SELLPRICE") > 0;
    if (barkodFiyati) {
        fiyat.Fiyat = Sayi(q, "SELLPRICE");
        fiyat.DovizliFiyat = Sayi(q, "CURRSELLPRICE");
        fiyat.DovizKodu = Metin(q, "SELLCURRCODE");
        fiyat.Kur = GecerliKur(Sayi(q, "SELLCURRRATE"));
    } else {
        fiyat.Fiyat = Sayi(q, "PSELLPRICE");
        fiyat.DovizliFiyat = Sayi(q, "PCURRSELLPRICE");
        fiyat.DovizKodu = Metin(q, "PSELLCURRCODE");
        fiyat.Kur = GecerliKur(Sayi(q, "PSELLCURRRATE"));
    }
    // Written as a negated comparison so that anything not above 0 ends here. The reset removes
    // the list's currency and rate, which would stay if the standard look-up found no row; it also
    // clears MusteriFiyati, so that is set again.
    if (!(fiyat.Fiyat > 0)) {
        FiyatBaslat(fiyat);
        fiyat.MusteriFiyati = true;
        return StandartFiyatGetir(db, aramaDegeri, aramaTipi, fiyat, okunan);
    }
    // For a barcode only its own price counts as fitting its unit. A list price is taken as per
    // main unit and stays open to the unit factor.
    fiyat.KendiFiyati = aramaTipi == 1 ? barkodFiyati : true;
    return fiyat.Fiyat;
}

// Like MusteriFiyatiGetir, but the list number is given directly instead of being found through a
// customer card, and MusteriFiyati stays false. It resets fiyat itself, so it can be called on its
// own.
double FiyatTipiFiyatiGetir(Database *baglanti, const QString &aramaDegeri, int aramaTipi,
                            int fiyatTipi, TFiyatBilgisi &fiyat, const TMalzemeBilgisi *okunan)
{
    FiyatBaslat(fiyat);
    Database *db = Baglanti(baglanti);
    if (!db || aramaTipi < 1 || aramaTipi > 4)
        return StandartFiyatGetir(db, aramaDegeri, aramaTipi, fiyat, okunan);
    SqlParams params{{QStringLiteral("PTYPE"), fiyatTipi}};
    if (aramaTipi == 2 || aramaTipi == 3) {
        int ref = 0;
        if (!ReferansOku(aramaDegeri, ref))
            return StandartFiyatGetir(db, aramaDegeri, aramaTipi, fiyat, okunan);
        params.insert(QStringLiteral("KEY"), ref);
    } else {
        params.insert(QStringLiteral("KEY"), aramaDegeri);
    }
    const QString liste =
        QStringLiteral("P.SELLPRICE AS PSELLPRICE, P.CURRSELLPRICE AS PCURRSELLPRICE,"
                       " P.SELLCURRCODE AS PSELLCURRCODE, P.SELLCURRRATE AS PSELLCURRRATE");
    QString sql;
    switch (aramaTipi) {
    case 1:
        // The list's row of the barcode's own variant first, then any of the item.
        sql = QStringLiteral("SELECT B.SELLPRICE AS BSELLPRICE, B.CURRSELLPRICE AS BCURRSELLPRICE,"
                             " B.SELLCURRCODE AS BSELLCURRCODE, B.SELLCURRRATE AS BSELLCURRRATE,"
                             " B.UNITCODE AS BUNITCODE, I.MAINUNITCODE, ") +
              liste +
              QStringLiteral(" FROM BV_BARCODE B XXNOLOCKXX"
                             " JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = B.ITEMREF"
                             " JOIN BV_CUSTPRICES P XXNOLOCKXX ON P.ITEMREF = B.ITEMREF"
                             " AND P.PRCLINENR = :PTYPE"
                             " WHERE B.BARCODE = :KEY ORDER BY B.LOGICALREF,"
                             " CASE WHEN P.VARIANTREF = B.VARIANTREF THEN 0 ELSE 1 END,"
                             " P.LOGICALREF");
        break;
    case 2:
        sql = QStringLiteral("SELECT ") + liste +
              QStringLiteral(" FROM BV_CUSTPRICES P XXNOLOCKXX WHERE P.PRCLINENR = :PTYPE"
                             " AND P.ITEMREF = :KEY AND P.VARIANTREF = 0 ORDER BY P.LOGICALREF");
        break;
    case 3:
        sql = QStringLiteral("SELECT ") + liste +
              QStringLiteral(" FROM BV_CUSTPRICES P XXNOLOCKXX WHERE P.PRCLINENR = :PTYPE"
                             " AND P.VARIANTREF = :KEY ORDER BY P.LOGICALREF");
        break;
    case 4:
        sql = QStringLiteral("SELECT ") + liste +
              QStringLiteral(" FROM BV_CUSTPRICES P XXNOLOCKXX"
                             " JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = P.ITEMREF"
                             " WHERE P.PRCLINENR = :PTYPE AND I.ITEMCODE = :KEY"
                             " AND P.VARIANTREF = 0 ORDER BY P.LOGICALREF");
        break;
    }
    Query q(*db);
    if (!Oku(db, db->GetDialect().FirstRows(sql, 1), params, q) || q.IsEmpty())
        return StandartFiyatGetir(db, aramaDegeri, aramaTipi, fiyat, okunan);
    q.First();
    const auto listeden = [&] {
        fiyat.Fiyat = Sayi(q, "PSELLPRICE");
        fiyat.DovizliFiyat = Sayi(q, "PCURRSELLPRICE");
        fiyat.DovizKodu = Metin(q, "PSELLCURRCODE");
        fiyat.Kur = GecerliKur(Sayi(q, "PSELLCURRRATE"));
    };
    // Remembers that the price is not the barcode's own and that its unit is not the main one;
    // KendiFiyati then stays false and the unit factor can still be applied.
    bool baskaBirimKendisiz = false;
    if (aramaTipi == 1) {
        const bool kendiVar = Sayi(q, "BSELLPRICE") > 0;
        const bool anaBirim = Metin(q, "BUNITCODE") == Metin(q, "MAINUNITCODE");
        if (kendiVar) {
            fiyat.Fiyat = Sayi(q, "BSELLPRICE");
            fiyat.DovizliFiyat = Sayi(q, "BCURRSELLPRICE");
            fiyat.DovizKodu = Metin(q, "BSELLCURRCODE");
            fiyat.Kur = GecerliKur(Sayi(q, "BSELLCURRRATE"));
        } else if (anaBirim || Session().CONVUSETYPE == 1) {
            listeden();
            baskaBirimKendisiz = !anaBirim;
        } else {
            // A price of 0 leads to the standard price look-up just below.
            fiyat.Fiyat = 0;
            fiyat.DovizliFiyat = 0;
            fiyat.DovizKodu = Metin(q, "BSELLCURRCODE");
            fiyat.Kur = GecerliKur(Sayi(q, "BSELLCURRRATE"));
            baskaBirimKendisiz = true;
        }
    } else {
        listeden();
    }
    // Reset first, so that the list's currency and rate do not remain beside a standard price that
    // was not found.
    if (!(fiyat.Fiyat > 0)) {
        FiyatBaslat(fiyat);
        return StandartFiyatGetir(db, aramaDegeri, aramaTipi, fiyat, okunan);
    }
    fiyat.KendiFiyati = !baskaBirimKendisiz;
    return fiyat.Fiyat;
}

double BirimFiyatGetir(Database *baglanti, const QString &aramaDegeri, int aramaTipi,
                       int satisDurumu, const QString &musteriKartNo, TFiyatBilgisi &fiyat,
                       const TMalzemeBilgisi *okunan)
{
    // Done before the choice, so a sale state other than 1 or 2 returns 0 with a clean record
    // instead of an earlier line's price.
    FiyatBaslat(fiyat);
    if (satisDurumu == 1)
        return StandartFiyatGetir(baglanti, aramaDegeri, aramaTipi, fiyat, okunan);
    if (satisDurumu == 2)
        return MusteriFiyatiGetir(baglanti, aramaDegeri, aramaTipi, musteriKartNo, fiyat, okunan);
    return 0;
}

double MusteriSonSatisFiyatiGetir(Database *baglanti, const QString &musteriKartNo, int itemRef,
                                  double &dovizliFiyat, double &kur)
{
    // Set before anything can fail, so a return of 0 always comes with a currency price of 0 and a
    // rate of 1.
    dovizliFiyat = 0;
    kur = 1;
    Database *db = Baglanti(baglanti);
    if (!db)
        return 0;
    Query q(*db);
    // Takes the newest receipt of the card that is not cancelled and contains the item. Receipts
    // with equal dates are told apart by the higher key, and within a receipt the first line
    // counts. The search goes by item only, so another variant's sale can supply the price.
    if (!Oku(db,
             db->GetDialect().FirstRows(
                 QStringLiteral("SELECT L.PRICE, L.CURRSELLPRICE, L.SELLCURRRATE"
                                " FROM BV_STFICHE F XXNOLOCKXX"
                                " JOIN BV_STLINE L XXNOLOCKXX ON L.STFICHEREF = F.LOGICALREF"
                                " WHERE F.CUSTCARDNO = :CARDNO AND F.TYPE_ IN (0, 1, 4, 5)"
                                " AND F.CANCELLED = 0 AND F.DATE_ < :NOW AND L.ITEMREF = :ITEMREF"
                                " ORDER BY F.DATE_ DESC, F.LOGICALREF DESC, L.LOGICALREF"),
                 1),
             {{QStringLiteral("CARDNO"), musteriKartNo.trimmed()},
              {QStringLiteral("NOW"), Clock::CurrentNow()},
              {QStringLiteral("ITEMREF"), itemRef}},
             q))
        return 0;
    const double fiyat = Sayi(q, "PRICE");
    // Only the latest line is looked at: if its price is 0, the result is 0 and no older sale is
    // tried.
    if (!(fiyat > 0))
        return 0;
    dovizliFiyat = Sayi(q, "CURRSELLPRICE");
    kur = GecerliKur(Sayi(q, "SELLCURRRATE"));
    return fiyat;
}

// The order of the steps decides the result: list price, amount from the scale, activation price,
// removal of VAT, then last sale price or the user's entry, and the unit factor at the end.
// SessizSonu means that a required price was not entered and the line is to be dropped; Tamam can
// still come with a price of 0.
TFiyatSonucu SatirBirimFiyatiniBul(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran,
                                   const QString &aramaDegeri, int aramaTipi,
                                   const TMalzemeBilgisi &malzeme, double kdvOrani,
                                   double teraziTutari, TFiyatBilgisi &fiyat, int &aktivasyonRef)
{
    const SessionValues &s = Session();
    Database *db = belge.LokalBaglanti();
    const QString kartNo = ekran.KartNoOku().trimmed();
    aktivasyonRef = 0;

    // BirimFiyatGetir resets fiyat, so this can be run again to start over from the list price.
    // For an item weighed with an amount, the amount from the scale replaces the local price,
    // while currency and rate stay those of the list.
    const auto listeFiyati = [&] {
        BirimFiyatGetir(db, aramaDegeri, aramaTipi, belge.SatisDurumu, kartNo, fiyat, &malzeme);
        if (belge.FMalzemeTipi == mtTeraziliTutarli && teraziTutari > 0)
            YerelFiyatYaz(fiyat, teraziTutari);
    };
    // Takes VAT off whatever is in fiyat, so it may run only once per price. The second use below
    // follows a new listeFiyati for that reason.
    const auto kdvHaric = [&] {
        fiyat.Fiyat = KdvHaricBirimFiyat(belge.FBelgeTipi, kdvOrani, fiyat.Fiyat);
        fiyat.DovizliFiyat =
            KdvHaricDovizliBirimFiyat(belge.FBelgeTipi, kdvOrani, fiyat.DovizliFiyat);
    };

    listeFiyati();
    bool aktivasyonVar = false;
    // An activation price above 0 replaces both the list price and the scale amount. Its reference
    // is handed back only when the price is used, and the line then skips the check of the user's
    // right to the list price.
    if (s.SalePriceActListAcik && SatisBelgeTipiMi(belge.FBelgeTipi) &&
        ekran.AktivasyonFiyatGetir) {
        int ref = 0;
        const double aktivasyon =
            ekran.AktivasyonFiyatGetir(malzeme.iItemRef, malzeme.iVariantRef, ref);
        if (std::isfinite(aktivasyon) && aktivasyon > 0) {
            YerelFiyatYaz(fiyat, aktivasyon);
            aktivasyonRef = ref;
            aktivasyonVar = true;
        }
    }
    // Done before the last sale price and the user's entry are taken, so those two go in as they
    // are, without VAT being removed from them.
    kdvHaric();

    if (IadeBelgeTipiMi(belge.FBelgeTipi)) {
        // For returns, 2 takes the customer's last sale price, or the list price if there is none,
        // and 0 asks the user and insists on a price above 0. Any other value keeps the list price
        // found above.
        if (s.ASKUNITPRICE == 2) {
            double dovizli = 0;
            double kur = 1;
            const double son =
                MusteriSonSatisFiyatiGetir(db, kartNo, malzeme.iItemRef, dovizli, kur);
            if (son > 0) {
                fiyat.Fiyat = son;
                fiyat.DovizliFiyat = dovizli;
                fiyat.Kur = kur;
            } else {
                listeFiyati();
                kdvHaric();
            }
        } else if (s.ASKUNITPRICE == 0) {
            if (!(KullaniciFiyati(ekran, malzeme, 0, fiyat) > 0))
                return TFiyatSonucu::SessizSonu;
        }
    } else if (SatisBelgeTipiMi(belge.FBelgeTipi)) {
        // In this case and the next the user is asked with the list price as a suggestion, and an
        // answer of 0 is accepted. In the third case, where CheckUserRight says no, an answer of 0
        // ends the line.
        if (belge.FBelgeTipi == btPerakendeSatisFaturasi && belge.FEvrakTipi == evTemlik) {
            KullaniciFiyati(ekran, malzeme, fiyat.DovizliFiyat, fiyat);
        } else if (malzeme.iItemStatus == 2) {
            KullaniciFiyati(ekran, malzeme, fiyat.DovizliFiyat, fiyat);
        } else if (!aktivasyonVar && !CheckUserRight(42, true, false)) {
            if (!(KullaniciFiyati(ekran, malzeme, fiyat.DovizliFiyat, fiyat) > 0))
                return TFiyatSonucu::SessizSonu;
        }
    }

    // Turns a main unit price into the price of the barcode's unit: 5 times a factor of 12 gives
    // 60. A price marked as own already belongs to that unit, and multiplying it would count the
    // factor twice.
    if (s.CONVUSETYPE == 1 && malzeme.fltConvfact != 1 && !fiyat.KendiFiyati) {
        fiyat.Fiyat = RoundAmount(-6, fiyat.Fiyat * malzeme.fltConvfact);
        fiyat.DovizliFiyat = RoundAmount(-6, fiyat.DovizliFiyat * malzeme.fltConvfact);
    }
    // The last guard before the line is calculated: if a conversion overflowed or gave no number,
    // the line gets 0 instead of passing the value on into its totals.
    if (!std::isfinite(fiyat.Fiyat))
        fiyat.Fiyat = 0;
    if (!std::isfinite(fiyat.DovizliFiyat))
        fiyat.DovizliFiyat = 0;
    return TFiyatSonucu::Tamam;
}
