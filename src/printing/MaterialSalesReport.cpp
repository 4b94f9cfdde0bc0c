/*
 * Builds the item-based sales report: a row for each item or variant and barcode, with sold,
 * cancelled and returned amounts, discounts and surcharges over a period. Hazirla fills
 * dxMemDocSummary first, BakiyeleriYaz then writes stock balances into those rows, and Rapor
 * copies them into a pipeline. The rows come by one of two routes with the same rules, the single
 * statement of RaporSorgusu or the in-memory sums of SatirlarlaHazirla; BaytSirali picks the
 * route. Both deliver their columns in the order of kSutunlar, so a changed rule or column has to
 * be changed in both.
 */
#include "MaterialSalesReport.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <QHash>

#include "DateUtils.h"
#include "FormRows.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "ReportSums.h"
#include "SqlHelpers.h"
#include "Connections.h"
#include "MessageHelpers.h"
#include "app/FormatSettings.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "report/ReportBuiltIn.h"
#include "soap/DataSetReader.h"

using report::Pipeline;

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The report's fields: name, kind, text length, designer alias.
const formrows::Alan kAlanlar[] = {
    {"MALZEMEKODU", 's', 25, "Malzeme Kodu"},
    {"MALZEMEACIKLAMASI", 's', 50, "Malzeme Açıklaması"},
    {"BARKOD", 's', 20, "Barkod"},
    {"MARKAKODU", 's', 50, "Marka Kodu"},
    {"BRUTSATISTUTAR", 'f', 0, "Brüt Satış Tutar"},
    {"SATIRIPTALTUTAR", 'f', 0, "Satır İptal Tutar"},
    {"BRUTSATISMIKTARI", 'f', 0, "Brüt Satış Miktarı"},
    {"SATIRIPTALMIKTARI", 'f', 0, "Satır İptal Miktarı"},
    {"NETSATISMIKTARI", 'f', 0, "Net Satış Miktarı"},
    {"IADETUTARI", 'f', 0, "İade Tutar"},
    {"IADEMIKTARI", 'f', 0, "İade Miktarı"},
    {"INDIRIMTUTAR", 'f', 0, "İndirim Tutar"},
    {"KASIYER_INDIRIMTUTAR", 'f', 0, "Kasiyer İndirim Tutar"},
    {"PROMOSYON_INDIRIMTUTAR", 'f', 0, "Promosyon İndirim Tutar"},
    {"MASRAFTUTAR", 'f', 0, "Masraf Tutar"},
    {"NETSATISTUTAR", 'f', 0, "Net Satış Tutar"},
    {"REPORTDATE", 's', 25, "Rapor Tarihi"},
    {"SHAMSIREPORTDATE", 's', 25, "Shamsi Rapor Tarihi"},
    {"LOCALCURRRATE", 'f', 0, "Yerel Döviz Kuru"},
    {"LOCALCURRCODE", 's', 10, "Yerel Döviz Kodu"},
    {"REPORTCURRRATE", 'f', 0, "Raporlama Döviz Kuru"},
    {"REPORTCURRCODE", 's', 10, "Raporlama Döviz Kodu"},
    {"BAKIYE", 'f', 0, "Bakiye"},
};

// The line set of the period with each line's own discounts and surcharges
// and its document's shares spread onto it, all from the values as stored
// (no line's result feeds another), grouped by item or variant and barcode.
QString RaporSorgusu(const QString &kosul, const std::function<QString(const QString &)> &R,
                     const Dialect &dialect)
{
    // Line discounts of one kind: 0 when the related lines' totals are 0,
    // else quantity x price x their percentages.
    const auto satirIndirimi = [](const char *toplam, const char *oran) {
        // The total serves as a switch only; the amount comes from the summed percentages, which
        // add up and do not compound. Price 10, net amount 3 and related discounts of 5 and 10
        // percent give 30 * 15 / 100 = 4.50. A line without related lines has no REL row, and
        // COALESCE turns that into 0.
        return S("CASE WHEN COALESCE(REL.") + QString::fromLatin1(toplam) +
               S(", 0) = 0 THEN 0 ELSE (STL.PRICE * STL.NETAMOUNT) * REL.") +
               QString::fromLatin1(oran) + S(" / 100 END");
    };
    // A document's share of one kind: its lines' total against the net total
    // with them; 0 where no document of the store has such lines.
    const auto belgeOrani = [](const char *genel, const char *toplam) {
        // With a net total of 90 and discount lines of 10 the share is 10 / (90 + 10) * 100 = 10
        // percent. NULLIF turns a zero divisor into NULL and the outer COALESCE turns that into 0,
        // as it does for a document without lines of this kind.
        return S("CASE WHEN COALESCE(G.") + QString::fromLatin1(genel) +
               S(", 0) = 0 THEN 0 ELSE COALESCE(DS.") + QString::fromLatin1(toplam) +
               S(" / NULLIF(D.NETTOTAL + DS.") + QString::fromLatin1(toplam) +
               S(", 0) * 100, 0) END");
    };
    // The fetched value plus the document share on the line's remaining amount.
    const auto yay = [](const char *deger, const char *oran) {
        const QString d = QString::fromLatin1(deger), o = QString::fromLatin1(oran);
        // The share applies to what the line's own discount leaves: 30 with an own discount of
        // 4.50 and a share of 10 percent gives 4.50 + 25.50 * 10 / 100 = 7.05. Lines of activity 1
        // or NULL, and lines without a positive amount and price, keep just their own value.
        return S("L.") + d + S(" + CASE WHEN L.") + o +
               S(" > 0 AND L.NETAMOUNT > 0 AND L.UNITPRICE > 0 AND L.ACTIVITYTYPE IN (0, 2) "
                 "THEN (L.NETAMOUNT * L.UNITPRICE - L.") +
               d + S(") * L.") + o + S(" / 100 ELSE 0 END");
    };
    const auto toplam = [](const QString &kosul, const QString &deger) {
        // ELSE 0 makes a group without a matching line sum to 0 instead of NULL, so the
        // subtractions built on these sums still give a number.
        return S("SUM(CASE WHEN ") + kosul + S(" THEN ") + deger + S(" ELSE 0 END)");
    };
    // Each line is rounded before the sum, so two lines worth 0.333 count as 0.33 + 0.33 = 0.66
    // and not as 0.67. The in-memory route rounds at the same point. The quantity here is AMOUNT,
    // while the discounts work on NETAMOUNT.
    const QString tutar = dialect.Round(S("SCORE * UNITPRICE"), 2);
    const QString satis = S("DOCTYPE IN (0, 1, 4)");
    const QString pozitif = S("COALESCE(NETAMOUNT, 0) > 0");
    const auto yuvarla = [&dialect](const char *f) {
        // COALESCE comes before the rounding, so a line whose discount could not be computed
        // counts as 0.
        return dialect.Round(S("COALESCE(") + QString::fromLatin1(f) + S(", 0)"), 2);
    };
    const auto ilkSatir = [](const char *table, const char *key, const char *ref) {
        // Takes the row with the lowest LOGICALREF for a reference. Without this, an item stored
        // in several rows would join several times and multiply the sums of LK.
        return S("(SELECT MIN(X.LOGICALREF) FROM ") + QString::fromLatin1(table) +
               S(" X XXNOLOCKXX WHERE X.") + QString::fromLatin1(key) + S(" = LK.") +
               QString::fromLatin1(ref) + S(")");
    };
    // D picks the uncancelled documents of the period, and `kosul` narrows them there, so
    // everything except G follows the filter. REL sums the lines tied to one line, DS and DP turn
    // document-wide lines into percentages, L computes each line's own amounts and L2 adds the
    // shares. LK sums by item, variant, barcode and document kind, and M adds codes and names. The
    // last SELECT groups by those texts and the item, which merges the document kinds of an item
    // into one row, and converts the money sums through `R` after summing.
    return S("WITH D AS (SELECT STF.LOGICALREF, STF.TYPE_, STF.NETTOTAL FROM BV_STFICHE STF "
             "XXNOLOCKXX WHERE STF.CANCELLED = 0 AND STF.DATE_ BETWEEN :BASLANGIC AND :BITIS") +
           kosul +
           S("), REL AS (SELECT R.STFICHEREF, R.RELATEDLINEREF, "
             "SUM(CASE WHEN R.LINETYPE IN (2, 16) THEN R.TOTAL ELSE 0 END) AS DT, "
             "SUM(CASE WHEN R.LINETYPE IN (2, 16) THEN R.DISC1 ELSE 0 END) AS DD, "
             "SUM(CASE WHEN R.LINETYPE = 2 AND R.DISC1CODE <> :PROMO THEN R.TOTAL ELSE 0 END) "
             "AS CT, "
             "SUM(CASE WHEN R.LINETYPE = 2 AND R.DISC1CODE <> :PROMO THEN R.DISC1 ELSE 0 END) "
             "AS CD, "
             "SUM(CASE WHEN R.LINETYPE IN (2, 16) AND R.DISC1CODE <> '' AND R.DISC1CODE = "
             ":PROMO THEN R.TOTAL ELSE 0 END) AS PT, "
             "SUM(CASE WHEN R.LINETYPE IN (2, 16) AND R.DISC1CODE <> '' AND R.DISC1CODE = "
             ":PROMO THEN R.DISC1 ELSE 0 END) AS PD, "
             "SUM(CASE WHEN R.LINETYPE = 4 THEN R.TOTAL ELSE 0 END) AS ET, "
             "SUM(CASE WHEN R.LINETYPE = 4 THEN R.DISC1 ELSE 0 END) AS ED "
             "FROM BV_STLINE R XXNOLOCKXX INNER JOIN D ON D.LOGICALREF = R.STFICHEREF "
             "WHERE R.LINETYPE IN (2, 4, 16) GROUP BY R.STFICHEREF, R.RELATEDLINEREF), "
             // Once for the whole table, as the shares ask.
             "G AS (SELECT SUM(CASE WHEN LINETYPE IN (10, 11, 12, 13, 15) THEN TOTAL ELSE 0 END) "
             "AS GA, SUM(CASE WHEN LINETYPE IN (10, 12, 13, 15) THEN TOTAL ELSE 0 END) AS GC, "
             "SUM(CASE WHEN LINETYPE = 11 THEN TOTAL ELSE 0 END) AS GP, "
             "SUM(CASE WHEN LINETYPE = 14 THEN TOTAL ELSE 0 END) AS GE FROM BV_STLINE XXNOLOCKXX "
             "WHERE LINETYPE IN (10, 11, 12, 13, 14, 15)), "
             "DS AS (SELECT X.STFICHEREF, "
             "SUM(CASE WHEN X.LINETYPE IN (10, 11, 12, 13, 15) THEN X.TOTAL END) AS SA, "
             "SUM(CASE WHEN X.LINETYPE IN (10, 12, 13, 15) THEN X.TOTAL END) AS SC, "
             "SUM(CASE WHEN X.LINETYPE = 11 THEN X.TOTAL END) AS SP, "
             "SUM(CASE WHEN X.LINETYPE = 14 THEN X.TOTAL END) AS SE "
             "FROM BV_STLINE X XXNOLOCKXX INNER JOIN D ON D.LOGICALREF = X.STFICHEREF "
             "WHERE X.LINETYPE IN (10, 11, 12, 13, 14, 15) GROUP BY X.STFICHEREF), "
             "DP AS (SELECT DS.STFICHEREF, ") +
           belgeOrani("GA", "SA") + S(" AS PA, ") + belgeOrani("GC", "SC") + S(" AS PC, ") +
           belgeOrani("GP", "SP") + S(" AS PP, ") + belgeOrani("GE", "SE") +
           S(" AS PE FROM DS INNER JOIN D ON D.LOGICALREF = DS.STFICHEREF CROSS JOIN G), "
             "L AS (SELECT STL.LOGICALREF, STL.STFICHEREF, STL.ITEMREF AS ITEMID, STL.BARCODE, "
             "STL.VARIANTREF AS VARIANTID, "
             "CASE WHEN D.TYPE_ IN (0, 4, 5, 8, 9, 10) THEN 0 WHEN D.TYPE_ = 1 THEN 1 "
             "WHEN D.TYPE_ IN (2, 3, 6, 7) THEN 2 ELSE NULL END AS DOCTYPE, "
             "CASE WHEN D.TYPE_ IN (0, 1, 3, 6, 7) AND STL.LINETYPE IN (0, 3) THEN 0 "
             "WHEN STL.LINETYPE = 1 THEN 1 WHEN D.TYPE_ IN (2) AND STL.LINETYPE IN (0, 3) "
             "THEN 2 ELSE NULL END AS ACTIVITYTYPE, "
             "STL.AMOUNT AS SCORE, STL.PRICE AS UNITPRICE, STL.TOTAL AS LINETOTAL, "
             "STL.NETAMOUNT, ") +
           satirIndirimi("DT", "DD") + S(" AS LD, ") + satirIndirimi("CT", "CD") + S(" AS CLD, ") +
           satirIndirimi("PT", "PD") + S(" AS PLD, ") + satirIndirimi("ET", "ED") +
           S(" AS ELD, COALESCE(DP.PA, 0) AS PA, COALESCE(DP.PC, 0) AS PC, COALESCE(DP.PP, 0) "
             "AS PP, COALESCE(DP.PE, 0) AS PE FROM BV_STLINE STL XXNOLOCKXX "
             "INNER JOIN D ON D.LOGICALREF = STL.STFICHEREF "
             "LEFT JOIN REL ON REL.STFICHEREF = STL.STFICHEREF AND REL.RELATEDLINEREF = "
             "STL.LOGICALREF LEFT JOIN DP ON DP.STFICHEREF = STL.STFICHEREF "
             "WHERE STL.LINETYPE IN (0, 1, 3)), "
             "L2 AS (SELECT L.ITEMID, L.BARCODE, L.VARIANTID, L.DOCTYPE, L.ACTIVITYTYPE, L.SCORE, "
             "L.UNITPRICE, L.NETAMOUNT, ") +
           yay("LD", "PA") + S(" AS LINEDISTOTAL, ") + yay("CLD", "PC") +
           S(" AS CASHIER_LINEDISTOTAL, ") + yay("PLD", "PP") + S(" AS PROMOTION_LINEDISTOTAL, ") +
           yay("ELD", "PE") +
           S(" AS LINEEXTOTAL FROM L), "
             "LK AS (SELECT ITEMID, BARCODE, VARIANTID, DOCTYPE, ") +
           toplam(S("ACTIVITYTYPE = 0"), tutar) + S(" AS SATILANURUNTUTAR, ") +
           toplam(S("ACTIVITYTYPE = 1 AND ") + satis, tutar) + S(" AS IPTALTUTAR, ") +
           toplam(S("ACTIVITYTYPE = 0"), S("SCORE")) + S(" AS SATILANURUNADETI, ") +
           toplam(S("ACTIVITYTYPE = 1 AND ") + satis, S("SCORE")) +
           S(" AS IPTALEDILENURUNADETI, ") + toplam(S("DOCTYPE = 2 AND ACTIVITYTYPE = 2"), tutar) +
           S(" - ") + toplam(S("ACTIVITYTYPE = 1 AND DOCTYPE IN (2)"), tutar) + S(" - ") +
           toplam(S("DOCTYPE IN (2)"), S("COALESCE(LINEDISTOTAL, 0)")) + S(" + ") +
           toplam(S("DOCTYPE IN (2)"), S("COALESCE(LINEEXTOTAL, 0)")) + S(" AS IADETOPLAMI, ") +
           toplam(S("DOCTYPE = 2 AND ACTIVITYTYPE = 2"), S("SCORE")) + S(" - ") +
           toplam(S("ACTIVITYTYPE = 1 AND DOCTYPE IN (2)"), S("SCORE")) + S(" AS IADEMIKTARI, ") +
           toplam(satis + S(" AND (") + pozitif + S(" OR ACTIVITYTYPE = 3)"),
                  yuvarla("LINEDISTOTAL")) +
           S(" AS SATIRINDIRIMTUTARI, ") +
           toplam(satis + S(" AND ") + pozitif, yuvarla("CASHIER_LINEDISTOTAL")) +
           S(" AS KASIYER_SATIRINDIRIMTUTARI, ") +
           toplam(satis + S(" AND ") + pozitif, yuvarla("PROMOTION_LINEDISTOTAL")) +
           S(" AS PROMOSYON_SATIRINDIRIMTUTARI, ") + toplam(satis, yuvarla("LINEDISTOTAL")) +
           S(" AS SATIRINDTUTARFORMUL, ") +
           toplam(satis + S(" AND (") + pozitif + S(" OR ACTIVITYTYPE = 3)"),
                  yuvarla("LINEEXTOTAL")) +
           S(" AS SATIRMASRAFTUTARI, ") + toplam(satis, yuvarla("LINEEXTOTAL")) +
           S(" AS SATIRMASTUTARFORMUL FROM L2 GROUP BY ITEMID, BARCODE, VARIANTID, DOCTYPE), "
             "M AS (SELECT LK.*, "
             "CASE WHEN COALESCE(LK.VARIANTID, 0) > 0 THEN V.VARIANTCODE ELSE I.ITEMCODE END "
             "AS MALZEME_KODU, "
             "CASE WHEN COALESCE(LK.VARIANTID, 0) > 0 THEN V.VARIANTNAME ELSE I.ITEMNAME END "
             "AS MALZEME_ACIKLAMA, I.MARKCODE AS MARKA_KODU FROM LK "
             "LEFT JOIN BV_ITEMS I XXNOLOCKXX ON I.LOGICALREF = ") +
           ilkSatir("BV_ITEMS", "ITEMREF", "ITEMID") +
           S(" LEFT JOIN BV_VARIANT V XXNOLOCKXX ON V.LOGICALREF = ") +
           ilkSatir("BV_VARIANT", "VARIANTREF", "VARIANTID") +
           S(") SELECT TRIM(MALZEME_KODU) AS MALZEMEKODU, TRIM(MALZEME_ACIKLAMA) AS "
             "MALZEMEACIKLAMASI, TRIM(BARCODE) AS BARKOD, TRIM(MARKA_KODU) AS MARKAKODU, "
             "ITEMID, ") +
           R(S("SUM(SATILANURUNTUTAR)")) + S(" AS BRUTSATISTUTAR, ") + R(S("SUM(IPTALTUTAR)")) +
           S(" AS SATIRIPTALTUTAR, SUM(SATILANURUNADETI) AS BRUTSATISMIKTARI, "
             "SUM(IPTALEDILENURUNADETI) AS SATIRIPTALMIKTARI, "
             "SUM(SATILANURUNADETI) - SUM(IPTALEDILENURUNADETI) AS NETSATISMIKTARI, ") +
           R(S("SUM(IADETOPLAMI)")) + S(" AS IADETUTARI, SUM(IADEMIKTARI) AS IADEMIKTARI, ") +
           R(S("SUM(SATIRINDIRIMTUTARI)")) + S(" AS INDIRIMTUTAR, ") +
           R(S("SUM(KASIYER_SATIRINDIRIMTUTARI)")) + S(" AS KASIYER_INDIRIMTUTAR, ") +
           R(S("SUM(PROMOSYON_SATIRINDIRIMTUTARI)")) + S(" AS PROMOSYON_INDIRIMTUTAR, ") +
           R(S("SUM(SATIRMASRAFTUTARI)")) + S(" AS MASRAFTUTAR, ") +
           R(S("SUM(SATILANURUNTUTAR - SATIRINDTUTARFORMUL - IPTALTUTAR + SATIRMASTUTARFORMUL)")) +
           S(" AS NETSATISTUTAR FROM M GROUP BY MALZEME_KODU, MALZEME_ACIKLAMA, MARKA_KODU, "
             "BARCODE, ITEMID ORDER BY CASE WHEN MALZEME_KODU IS NULL THEN 0 ELSE 1 END, "
             "MALZEME_KODU, BARCODE, ITEMID");
}

// The report's rows in the query's column order.
const char *const kSutunlar[] = {"MALZEMEKODU",
                                 "MALZEMEACIKLAMASI",
                                 "BARKOD",
                                 "MARKAKODU",
                                 "ITEMID",
                                 "BRUTSATISTUTAR",
                                 "SATIRIPTALTUTAR",
                                 "BRUTSATISMIKTARI",
                                 "SATIRIPTALMIKTARI",
                                 "NETSATISMIKTARI",
                                 "IADETUTARI",
                                 "IADEMIKTARI",
                                 "INDIRIMTUTAR",
                                 "KASIYER_INDIRIMTUTAR",
                                 "PROMOSYON_INDIRIMTUTAR",
                                 "MASRAFTUTAR",
                                 "NETSATISTUTAR"};

// Where the engine orders texts by their bytes (SQLite, PostgreSQL in a C
// collation), the rows are made and ordered here; elsewhere the query does it.
bool BaytSirali(Database &db)
{
    // Decides which of the two routes Hazirla takes. SQLite compares texts by bytes by default, so
    // it needs no question to the database.
    if (db.GetBackend() == Backend::SQLite)
        return true;
    if (db.GetBackend() != Backend::PostgreSQL)
        return false;
    Query q(db);
    // A failed read, or anything other than one row, counts as not byte-ordered. The report then
    // takes the SQL route, where the engine does the ordering itself whatever its collation is.
    if (!q.OpenSql(
            S("SELECT datcollate AS C FROM pg_database WHERE datname = current_database()")) ||
        q.RecordCount() != 1)
        return false;
    const QString c = q.FieldByName(S("C")).AsString();
    // The locale-free names count, the UTF-8 ones in either letter case; a language collation such
    // as en_US.UTF-8 gives false.
    return c == QLatin1String("C") || c == QLatin1String("POSIX") ||
           c.compare(QLatin1String("C.UTF-8"), Qt::CaseInsensitive) == 0 ||
           c.compare(QLatin1String("C.utf8"), Qt::CaseInsensitive) == 0;
}

// SQL's TRIM: spaces only.
QString Kirp(const QString &t)
{
    // QString::trimmed would also remove tabs and line breaks and so differ from the TRIM of the
    // query. For a text of spaces alone the first loop stops at b, the second does not run and the
    // result is empty.
    qsizetype a = 0, b = t.size();
    while (a < b && t.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && t.at(b - 1) == QLatin1Char(' '))
        --b;
    return t.mid(a, b - a);
}

using namespace raporsatirlari;

// The grouping key of the first summing step, equal to the GROUP BY of LK in the query: item,
// variant, barcode and document kind.
struct Anahtar
{
    qint64 item = 0, variant = 0;
    // `barkod` is an index into the list of barcode texts, not the barcode itself, so keys compare
    // as numbers.
    int barkod = -1, belgeTuru = -1; // -1: NULL
    // False for a NULL reference. The number is 0 then, and the flag keeps NULL and a stored 0 in
    // separate groups, as GROUP BY does.
    bool itemVar = false, variantVar = false;
    bool operator==(const Anahtar &o) const
    {
        return item == o.item && variant == o.variant && barkod == o.barkod &&
               belgeTuru == o.belgeTuru && itemVar == o.itemVar && variantVar == o.variantVar;
    }
};
// Has to cover no field that operator== leaves out, since equal keys must have equal hashes. It
// stands in the namespace of Anahtar because QHash finds it through the argument's type.
size_t qHash(const Anahtar &k, size_t seed = 0)
{
    return qHashMulti(seed, k.item, k.variant, k.barkod, k.belgeTuru, k.itemVar, k.variantVar);
}

// The sums of one item or variant, barcode and document kind.
struct Kalem
{
    Anahtar anahtar;
    // These are the columns of LK before any subtraction. Sales and cancellations, and the parts
    // of the returns, stay apart here and are combined only when the report rows are made.
    SatirToplami satilanTutar, iptalTutar, satilanAdet, iptalAdet, iadeSatis, iadeIptal,
        iadeIndirim, iadeMasraf, iadeAdet, iadeIptalAdet, satirIndirim, kasiyerIndirim,
        promosyonIndirim, indirimFormul, satirMasraf, masrafFormul;
};

// An item line as read: its sums wait for the shares of its document.
struct KalemSatiri
{
    qint64 ref, belge;
    // An index into `kalemler` and not a pointer, because that vector still grows while the lines
    // are read and may move its elements.
    int kalem;
    int aktivite; // -1: NULL
    double miktar, fiyat, net;
    // Keep NULL apart from 0: a NULL price leaves the line without an amount, while a price of 0
    // gives an amount of 0.
    bool miktarVar, fiyatVar, netVar;
};

// The lines related to one line (discounts and surcharges), summed.
struct Ilgili
{
    // Counterparts of the REL columns of the same names: the members ending in t collect totals
    // and those ending in d collect percentages.
    SatirToplami dt, dd, ct, cd, pt, pd, et, ed;
};

// A document's discount and surcharge lines, summed by kind.
struct BelgeToplami
{
    SatirToplami sa, sc, sp, se;
    // NETTOTAL of the document. The join repeats it on each line, so writing it again with every
    // line changes nothing.
    Sayi net;
};

// The item-based rows made from one read of the period's lines; false (the
// message shown) after a database error.
bool SatirlarlaHazirla(Database &db, const QString &kosul, const SqlParams &params, double kur,
                       QList<QVariantList> &sonuc)
{
    const Dialect &dialect = db.GetDialect();
    // The shares ask for the whole table's sums once.
    Sayi ga, gc, gp, ge;
    // Carries no period and no filter, like G in the query. The sums are not part of any amount;
    // `pay` just tests whether they are 0. A store without such lines yields NULL sums, which
    // count as 0 there.
    bool ok = Oku(db,
                  S("SELECT SUM(CASE WHEN LINETYPE IN (10, 11, 12, 13, 15) THEN TOTAL ELSE 0 END) "
                    "AS GA, SUM(CASE WHEN LINETYPE IN (10, 12, 13, 15) THEN TOTAL ELSE 0 END) AS "
                    "GC, SUM(CASE WHEN LINETYPE = 11 THEN TOTAL ELSE 0 END) AS GP, "
                    "SUM(CASE WHEN LINETYPE = 14 THEN TOTAL ELSE 0 END) AS GE FROM BV_STLINE "
                    "XXNOLOCKXX WHERE LINETYPE IN (10, 11, 12, 13, 14, 15)"),
                  {}, [&](const DirectRow &r) {
                      ga = SayiOku(r, 0), gc = SayiOku(r, 1), gp = SayiOku(r, 2),
                      ge = SayiOku(r, 3);
                  });
    // The divisor as the engine reads its text.
    const QString bolenMetni = SayiyiSqlMetnineCevir(true, kur);
    // Stays empty when the rate has the text NULL. The money columns are then empty in every row,
    // while the quantities, which are not divided, still appear.
    Sayi bolen;
    if (ok && bolenMetni != QLatin1String("NULL"))
        ok = Oku(db, S("SELECT ") + bolenMetni + S(" AS K"), {},
                 [&](const DirectRow &r) { bolen = SayiOku(r, 0); });

    // Gives each distinct barcode text a number, the first one 0, the next one 1;
    // `barkodMetinleri` leads back from the number to the text.
    QHash<QString, int> barkodlar;
    QStringList barkodMetinleri;
    QHash<Anahtar, int> kalemSirasi;
    std::vector<Kalem> kalemler;
    std::vector<KalemSatiri> satirlar;
    // Keyed by document and related line together, the same pair on which the query joins REL.
    QHash<QPair<qint64, qint64>, Ilgili> ilgililer;
    QHash<qint64, BelgeToplami> belgeler;
    const Sayi sifir = 0.0;
    // One pass collects everything, and the statement has no ORDER BY, so a discount may arrive
    // before or after the line it belongs to. That is why this pass only sorts lines into
    // containers and the amounts are computed after it. KOD is decided by the engine, so its own
    // comparison rules apply to the codes: a code other than PROMO gives 1, a filled code equal to
    // it gives 2, and NULL gives 0.
    ok = ok &&
         Oku(db,
             S("SELECT STL.LOGICALREF, STL.STFICHEREF, STL.LINETYPE, STL.ITEMREF, STL.BARCODE, "
               "STL.VARIANTREF, STF.TYPE_, STF.NETTOTAL, STL.AMOUNT, STL.PRICE, STL.NETAMOUNT, "
               "STL.TOTAL, STL.DISC1, CASE WHEN STL.DISC1CODE <> :PROMO THEN 1 WHEN "
               "STL.DISC1CODE <> '' AND STL.DISC1CODE = :PROMO THEN 2 ELSE 0 END AS KOD, "
               "STL.RELATEDLINEREF FROM BV_STLINE STL XXNOLOCKXX INNER JOIN BV_STFICHE STF "
               "XXNOLOCKXX ON STF.LOGICALREF = STL.STFICHEREF WHERE STF.CANCELLED = 0 AND "
               "STF.DATE_ BETWEEN :BASLANGIC AND :BITIS") +
                 kosul + S(" AND STL.LINETYPE IN (0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16)"),
             params, [&](const DirectRow &r) {
                 const qint64 belge = r.Integer(1);
                 const int tur = int(r.Integer(2));
                 // Kinds 0, 1 and 3 are the item lines that L takes; they are the ones that open
                 // groups. The other kinds only change amounts of these lines.
                 if (tur == 0 || tur == 1 || tur == 3) {
                     Anahtar k;
                     k.itemVar = !r.IsNull(3);
                     k.item = k.itemVar ? r.Integer(3) : 0;
                     if (!r.IsNull(4)) {
                         const QString b = r.Text(4);
                         auto it = barkodlar.constFind(b);
                         if (it == barkodlar.constEnd()) {
                             it = barkodlar.insert(b, int(barkodMetinleri.size()));
                             barkodMetinleri << b;
                         }
                         k.barkod = *it;
                     }
                     k.variantVar = !r.IsNull(5);
                     k.variant = k.variantVar ? r.Integer(5) : 0;
                     const bool turVar = !r.IsNull(6);
                     const int t = turVar ? int(r.Integer(6)) : -1;
                     // The DOCTYPE of the query: types 0, 4, 5, 8, 9 and 10 become kind 0, type 1
                     // stays 1, types 2, 3, 6 and 7 become kind 2. A NULL or other type gives -1,
                     // which is neither a sale nor a return further down.
                     k.belgeTuru = !turVar ? -1
                                   : (t == 0 || t == 4 || t == 5 || t == 8 || t == 9 || t == 10) ? 0
                                   : t == 1                                                      ? 1
                                   : (t == 2 || t == 3 || t == 6 || t == 7)                      ? 2
                                                                            : -1;
                     const bool kalemSatiri = tur == 0 || tur == 3;
                     // The ACTIVITYTYPE of the query. A line of kind 1 gets 1 in a document of any
                     // type and feeds the cancelled sums. An item line gets 2 in a document of
                     // type 2 and 0 in types 0, 1, 3, 6 and 7; for instance type 2 with line kind
                     // 3 gives 2. What remains is -1 and enters no quantity or gross amount.
                     const int aktivite =
                         turVar && (t == 0 || t == 1 || t == 3 || t == 6 || t == 7) && kalemSatiri
                             ? 0
                         : tur == 1                        ? 1
                         : turVar && t == 2 && kalemSatiri ? 2
                                                           : -1;
                     auto it = kalemSirasi.constFind(k);
                     if (it == kalemSirasi.constEnd()) {
                         // The size before the push is the index the new element will get, so the
                         // insert into the map has to come first.
                         it = kalemSirasi.insert(k, int(kalemler.size()));
                         kalemler.push_back(Kalem{
                             k, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
                     }
                     // NULL numbers are stored as 0 together with a false flag; the second pass
                     // turns them back into missing values.
                     satirlar.push_back(
                         {r.Integer(0), belge, *it, aktivite, r.IsNull(8) ? 0 : r.Number(8),
                          r.IsNull(9) ? 0 : r.Number(9), r.IsNull(10) ? 0 : r.Number(10),
                          !r.IsNull(8), !r.IsNull(9), !r.IsNull(10)});
                 } else if (tur == 2 || tur == 4 || tur == 16) {
                     // A NULL reference matches no line in the query's join, so such a discount or
                     // surcharge is dropped here as well.
                     if (r.IsNull(14))
                         return;
                     Ilgili &i = ilgililer[{belge, r.Integer(14)}];
                     const Sayi toplam = SayiOku(r, 11), oran = SayiOku(r, 12);
                     const int kod = int(r.Integer(13));
                     // Kinds 2 and 16 count as discounts and kind 4 as a surcharge. The cashier
                     // sums take kind 2 alone, while the promotion sums take both, so a line of
                     // kind 16 with KOD 1 raises the overall discount but neither of the two
                     // parts. The parts therefore need not add up to the whole.
                     const bool indirim = tur == 2 || tur == 16;
                     // A line that does not belong to a sum still adds 0, as the ELSE 0 of the
                     // query does, so that the sum is 0 and not NULL.
                     i.dt.Ekle(indirim ? toplam : sifir);
                     i.dd.Ekle(indirim ? oran : sifir);
                     i.ct.Ekle(tur == 2 && kod == 1 ? toplam : sifir);
                     i.cd.Ekle(tur == 2 && kod == 1 ? oran : sifir);
                     i.pt.Ekle(indirim && kod == 2 ? toplam : sifir);
                     i.pd.Ekle(indirim && kod == 2 ? oran : sifir);
                     i.et.Ekle(tur == 4 ? toplam : sifir);
                     i.ed.Ekle(tur == 4 ? oran : sifir);
                 } else {
                     // The kinds left here are 10 to 15, which belong to the document as a whole
                     // and reach the item lines as percentages.
                     BelgeToplami &b = belgeler[belge];
                     b.net = SayiOku(r, 7);
                     const Sayi toplam = SayiOku(r, 11);
                     // Kind 14 is the surcharge and goes to `se` alone. The others go to `sa` and
                     // to one of its two parts: kind 11 to `sp`, kind 12 for example to `sc`.
                     if (tur != 14)
                         b.sa.Ekle(toplam);
                     if (tur != 11 && tur != 14)
                         b.sc.Ekle(toplam);
                     if (tur == 11)
                         b.sp.Ekle(toplam);
                     if (tur == 14)
                         b.se.Ekle(toplam);
                 }
             });
    // `sonuc` is first written at the very end, so an error in any of the reads leaves the
    // caller's list as it was.
    if (!ok)
        return false;

    // A document's share of one kind: its lines' total against the net total
    // with them; 0 where no document of the store has such lines.
    const auto pay = [](Sayi genel, Sayi toplam, Sayi net) -> double {
        // Missing values and a zero divisor give 0, in place of the COALESCE and NULLIF of the
        // query. A net total of 180 with discounts of 20 gives 20 / 200 * 100 = 10.
        if (genel.value_or(0) == 0 || !toplam || !net)
            return 0;
        const double payda = *net + *toplam;
        return payda == 0 ? 0 : *toplam / payda * 100;
    };
    struct Paylar
    {
        double pa = 0, pc = 0, pp = 0, pe = 0;
    };
    // Computed once for each document that has document-wide lines, before the lines are walked,
    // because all lines of a document use the same percentages.
    QHash<qint64, Paylar> paylar;
    paylar.reserve(belgeler.size());
    for (auto it = belgeler.cbegin(); it != belgeler.cend(); ++it)
        paylar.insert(it.key(),
                      {pay(ga, it->sa.Deger(), it->net), pay(gc, it->sc.Deger(), it->net),
                       pay(gp, it->sp.Deger(), it->net), pay(ge, it->se.Deger(), it->net)});
    // Goes through the dialect, so that both routes round by the rule of the engine in use. A
    // missing value stays missing.
    const auto yuvarla = [&dialect](Sayi x) -> Sayi {
        return x ? Sayi(dialect.RoundValue(*x, 2)) : std::nullopt;
    };
    // The second pass: all discounts and shares are complete now, so each line can be computed by
    // itself and added to its group. The result does not depend on which line of a document comes
    // first.
    for (const KalemSatiri &l : satirlar) {
        const Sayi miktar = l.miktarVar ? Sayi(l.miktar) : std::nullopt;
        const Sayi fiyat = l.fiyatVar ? Sayi(l.fiyat) : std::nullopt;
        const Sayi net = l.netVar ? Sayi(l.net) : std::nullopt;
        // A related line names its target by RELATEDLINEREF, so the target looks it up with its
        // own reference and document.
        const auto rel = ilgililer.constFind({l.belge, l.ref});
        const bool relVar = rel != ilgililer.constEnd();
        // A line discount of one kind: 0 when the related lines' totals are 0.
        const auto satirIndirimi = [&](const SatirToplami Ilgili::*toplam,
                                       const SatirToplami Ilgili::*oran) -> Sayi {
            // `relVar` has to be tested first, because `rel` must not be dereferenced when nothing
            // was found.
            if (!relVar || ((*rel).*toplam).Deger().value_or(0) == 0)
                return 0.0;
            const Sayi o = ((*rel).*oran).Deger();
            // One missing factor makes the discount missing, as NULL does in SQL arithmetic; it
            // becomes 0 only where it is added to a sum.
            if (!fiyat || !net || !o)
                return std::nullopt;
            return *fiyat * *net * *o / 100;
        };
        // A document without document-wide lines is not in the hash, and value() then returns
        // shares of 0.
        const Paylar p = paylar.value(l.belge);
        // The conditions of `yay` in the query. A cancelled line, activity 1, takes no part of the
        // document's discount, and a missing amount or price counts as not positive.
        const bool yayilir =
            net && *net > 0 && fiyat && *fiyat > 0 && (l.aktivite == 0 || l.aktivite == 2);
        // The fetched value plus the document share on the line's remaining amount.
        const auto yay = [&](Sayi deger, double oran) -> Sayi {
            if (!deger)
                return std::nullopt;
            // With price 10, net amount 3, an own discount of 4.50 and a share of 10 percent the
            // result is 4.50 + (30 - 4.50) * 10 / 100 = 7.05. Without a share the own discount
            // passes unchanged.
            return *deger + (oran > 0 && yayilir ? (*net * *fiyat - *deger) * oran / 100 : 0.0);
        };
        // Each of the four amounts pairs its own related sums with its own share, and none uses
        // the result of another. Mixing the pairs would still compile, since the members have the
        // same types.
        const Sayi indirim = yay(satirIndirimi(&Ilgili::dt, &Ilgili::dd), p.pa);
        const Sayi kasiyer = yay(satirIndirimi(&Ilgili::ct, &Ilgili::cd), p.pc);
        const Sayi promosyon = yay(satirIndirimi(&Ilgili::pt, &Ilgili::pd), p.pp);
        const Sayi masraf = yay(satirIndirimi(&Ilgili::et, &Ilgili::ed), p.pe);

        // `kalemler` has its final size since the read ended, so the stored index is valid and the
        // reference stays valid through the loop.
        Kalem &k = kalemler[size_t(l.kalem)];
        const int bt = k.anahtar.belgeTuru;
        const bool satis = bt == 0 || bt == 1;
        const bool iade = bt == 2;
        const bool pozitif = net.value_or(0) > 0;
        // Uses the line's quantity and not its net amount, and rounds before summing, as `tutar`
        // does in the query.
        const Sayi tutar = miktar && fiyat ? yuvarla(*miktar * *fiyat) : std::nullopt;
        // The CASE with ELSE 0 of the query: a line outside the condition adds 0, so a group with
        // lines has 0 rather than NULL for what it lacks.
        const auto eger = [&sifir](bool kosul, Sayi x) { return kosul ? x : sifir; };
        k.satilanTutar.Ekle(eger(l.aktivite == 0, tutar));
        k.iptalTutar.Ekle(eger(l.aktivite == 1 && satis, tutar));
        k.satilanAdet.Ekle(eger(l.aktivite == 0, miktar));
        k.iptalAdet.Ekle(eger(l.aktivite == 1 && satis, miktar));
        k.iadeSatis.Ekle(eger(iade && l.aktivite == 2, tutar));
        k.iadeIptal.Ekle(eger(l.aktivite == 1 && iade, tutar));
        // The discounts and surcharges of returns go in unrounded and are rounded with the
        // finished column, whereas those of sales are rounded line by line below. The query makes
        // the same difference, so moving the rounding would make the two routes disagree by small
        // amounts.
        k.iadeIndirim.Ekle(eger(iade, indirim.value_or(0)));
        k.iadeMasraf.Ekle(eger(iade, masraf.value_or(0)));
        k.iadeAdet.Ekle(eger(iade && l.aktivite == 2, miktar));
        k.iadeIptalAdet.Ekle(eger(l.aktivite == 1 && iade, miktar));
        const Sayi rIndirim = yuvarla(indirim.value_or(0));
        const Sayi rMasraf = yuvarla(masraf.value_or(0));
        k.satirIndirim.Ekle(eger(satis && (pozitif || l.aktivite == 3), rIndirim));
        k.kasiyerIndirim.Ekle(eger(satis && pozitif, yuvarla(kasiyer.value_or(0))));
        k.promosyonIndirim.Ekle(eger(satis && pozitif, yuvarla(promosyon.value_or(0))));
        // Takes every sales line, while `satirIndirim` above leaves out lines without a positive
        // net amount. The first goes into net sales and the second into the discount column, so
        // the two can differ for the same item; the surcharge pair below works alike.
        k.indirimFormul.Ekle(eger(satis, rIndirim));
        k.satirMasraf.Ekle(eger(satis && (pozitif || l.aktivite == 3), rMasraf));
        k.masrafFormul.Ekle(eger(satis, rMasraf));
    }
    satirlar = {};

    // The first item and variant rows of each reference.
    struct Tanim
    {
        // Null variants stand for NULL columns, so that a missing name and an empty one stay
        // distinguishable in the grouping.
        QVariant kod, ad, marka;
    };
    QHash<qint64, Tanim> malzemeler, varyantlar;
    // Reads the first row of every item reference in the table, without regard to the period, and
    // looks the sold ones up later. The lowest LOGICALREF wins, the choice `ilkSatir` makes in the
    // query.
    ok = Oku(db,
             S("SELECT I.ITEMREF, I.ITEMCODE, I.ITEMNAME, I.MARKCODE FROM BV_ITEMS I XXNOLOCKXX "
               "WHERE I.LOGICALREF IN (SELECT MIN(X.LOGICALREF) FROM BV_ITEMS X XXNOLOCKXX "
               "GROUP BY X.ITEMREF)"),
             {},
             [&](const DirectRow &r) {
                 if (r.IsNull(0))
                     return;
                 const auto text = [&r](int c) {
                     return r.IsNull(c) ? QVariant() : QVariant(r.Text(c));
                 };
                 malzemeler.insert(r.Integer(0), {text(1), text(2), text(3)});
             }) &&
         Oku(db,
             S("SELECT V.VARIANTREF, V.VARIANTCODE, V.VARIANTNAME FROM BV_VARIANT V XXNOLOCKXX "
               "WHERE V.LOGICALREF IN (SELECT MIN(X.LOGICALREF) FROM BV_VARIANT X XXNOLOCKXX "
               "GROUP BY X.VARIANTREF)"),
             {}, [&](const DirectRow &r) {
                 if (r.IsNull(0))
                     return;
                 const auto text = [&r](int c) {
                     return r.IsNull(c) ? QVariant() : QVariant(r.Text(c));
                 };
                 // The brand stays empty here because a report row takes its brand from the item,
                 // also when its code and name come from a variant.
                 varyantlar.insert(r.Integer(0), {text(1), text(2), {}});
             });
    if (!ok)
        return false;

    // Per item or variant text and barcode.
    struct Satir
    {
        QVariant kod, ad, marka, barkod, item;
        // UTF-8 bytes prepared once for the sort. Comparing the QString values would order UTF-16
        // units, which differs from byte order for characters beyond the first 65536.
        QByteArray kodBayt, barkodBayt;
        SatirToplami satilanTutar, iptalTutar, satilanAdet, iptalAdet, iade, iadeAdet, indirim,
            kasiyer, promosyon, masraf, net;
    };
    const auto anahtarMetni = [](const QVariant &v) {
        // A value gets the prefix v and NULL becomes a single zero character, so an empty text,
        // written as v alone, cannot be taken for NULL.
        return v.isNull() ? QString(QChar(0)) : QStringLiteral("v") + v.toString();
    };
    QHash<QString, int> satirSirasi;
    std::vector<Satir> satirlar2;
    // The second summing step, equal to the last GROUP BY of the query. An item both sold and
    // returned has one Kalem of kind 0 and another of kind 2; they share code, name, brand,
    // barcode and item, and so end in one row.
    for (const Kalem &k : kalemler) {
        const Tanim malzeme = k.anahtar.itemVar ? malzemeler.value(k.anahtar.item) : Tanim{};
        // A variant reference that is NULL or not above 0 means the item itself. For a real
        // variant the code and name come from the variant alone: if its reference is not found
        // they stay empty, without falling back to the item's.
        const bool varyantli = k.anahtar.variantVar && k.anahtar.variant > 0;
        const Tanim varyant = varyantli ? varyantlar.value(k.anahtar.variant) : Tanim{};
        const QVariant kod = varyantli ? varyant.kod : malzeme.kod;
        const QVariant ad = varyantli ? varyant.ad : malzeme.ad;
        const QVariant barkod =
            k.anahtar.barkod >= 0 ? QVariant(barkodMetinleri.at(k.anahtar.barkod)) : QVariant();
        const QVariant item = k.anahtar.itemVar ? QVariant(k.anahtar.item) : QVariant();
        // Joins the five grouping values with a control character between them, so that
        // neighbouring texts do not run together: AB and C differ from A and BC. The variant
        // reference is not part of the key, so variants with equal texts are merged.
        const QString anahtar = anahtarMetni(kod) + QChar(1) + anahtarMetni(ad) + QChar(1) +
                                anahtarMetni(malzeme.marka) + QChar(1) + anahtarMetni(barkod) +
                                QChar(1) + anahtarMetni(item);
        auto it = satirSirasi.constFind(anahtar);
        if (it == satirSirasi.constEnd()) {
            it = satirSirasi.insert(anahtar, int(satirlar2.size()));
            Satir s;
            s.kod = kod, s.ad = ad, s.marka = malzeme.marka, s.barkod = barkod, s.item = item;
            s.kodBayt = kod.toString().toUtf8();
            s.barkodBayt = barkod.toString().toUtf8();
            satirlar2.push_back(std::move(s));
        }
        // Taken after the push, because growing the vector would invalidate an earlier reference.
        Satir &s = satirlar2[size_t(*it)];
        s.satilanTutar.Ekle(k.satilanTutar.Deger());
        s.iptalTutar.Ekle(k.iptalTutar.Deger());
        s.satilanAdet.Ekle(k.satilanAdet.Deger());
        s.iptalAdet.Ekle(k.iptalAdet.Deger());
        // Returned goods less cancelled returns, less the discounts on them, plus their
        // surcharges: 100 - 20 - 8 + 3 = 75.
        s.iade.Ekle(
            Arti(Eksi(Eksi(k.iadeSatis.Deger(), k.iadeIptal.Deger()), k.iadeIndirim.Deger()),
                 k.iadeMasraf.Deger()));
        s.iadeAdet.Ekle(Eksi(k.iadeAdet.Deger(), k.iadeIptalAdet.Deger()));
        s.indirim.Ekle(k.satirIndirim.Deger());
        s.kasiyer.Ekle(k.kasiyerIndirim.Deger());
        s.promosyon.Ekle(k.promosyonIndirim.Deger());
        s.masraf.Ekle(k.satirMasraf.Deger());
        // Gross sales less discounts, less cancelled lines, plus surcharges: 200 - 15 - 30 + 5 =
        // 160. Returns are not subtracted; they have their own column.
        s.net.Ekle(
            Arti(Eksi(Eksi(k.satilanTutar.Deger(), k.indirimFormul.Deger()), k.iptalTutar.Deger()),
                 k.masrafFormul.Deger()));
    }
    // The engine's order: no code first, then code, barcode and item; NULLs
    // of the barcode and the item first on SQLite, last on PostgreSQL.
    const bool bosOnce = db.GetBackend() == Backend::SQLite;
    // The sort moves these indexes while the rows stay where they are.
    std::vector<int> sira(satirlar2.size());
    for (size_t i = 0; i < sira.size(); ++i)
        sira[i] = int(i);
    // Negative when the first one goes first and 0 when both or neither are NULL. With `bosOnce`
    // true a NULL against a value gives -1, with false it gives 1.
    const auto bosSirasi = [bosOnce](bool aBos, bool bBos) {
        return aBos == bBos ? 0 : ((aBos == bosOnce) ? -1 : 1);
    };
    std::stable_sort(sira.begin(), sira.end(), [&](int a, int b) {
        const Satir &x = satirlar2[size_t(a)], &y = satirlar2[size_t(b)];
        // Rows without a code lead on both engines, because the query orders them by an explicit
        // CASE and not by the engine's rule for NULLs.
        if (x.kod.isNull() != y.kod.isNull())
            return x.kod.isNull();
        // The code is known to be NULL on both sides or on neither at this point, so testing one
        // side is enough.
        if (const int c = x.kodBayt.compare(y.kodBayt); !x.kod.isNull() && c != 0)
            return c < 0;
        if (const int n = bosSirasi(x.barkod.isNull(), y.barkod.isNull()); n != 0)
            return n < 0;
        if (const int c = x.barkodBayt.compare(y.barkodBayt); !x.barkod.isNull() && c != 0)
            return c < 0;
        if (const int n = bosSirasi(x.item.isNull(), y.item.isNull()); n != 0)
            return n < 0;
        // Rows that are still equal, differing for example in name or brand alone, keep the order
        // in which they were first met, thanks to the stable sort.
        return x.item.toLongLong() < y.item.toLongLong();
    });
    // Converts a finished sum to the reporting currency and rounds once more: 100 at a rate of 3
    // gives 33.33. Dividing line by line would add up rounding differences.
    const auto R = [&](Sayi x) -> QVariant {
        if (!x || !bolen)
            return QVariant();
        return dialect.RoundValue(*x / *bolen, 2);
    };
    // Spaces are cut for display only, after grouping on the stored texts, as in the query. The
    // codes A1 and A1 with a trailing space therefore make two rows that look alike.
    const auto metin = [](const QVariant &v) {
        return v.isNull() ? QVariant() : QVariant(Kirp(v.toString()));
    };
    sonuc.clear();
    sonuc.reserve(qsizetype(sira.size()));
    for (int i : sira) {
        const Satir &s = satirlar2[size_t(i)];
        // The values are positional and have to follow kSutunlar exactly, because Hazirla finds
        // them by index. Quantities go out without division by the rate, and the net quantity is
        // sold less cancelled, for example 10 - 2 = 8.
        sonuc << QVariantList{metin(s.kod),
                              metin(s.ad),
                              metin(s.barkod),
                              metin(s.marka),
                              s.item,
                              R(s.satilanTutar.Deger()),
                              R(s.iptalTutar.Deger()),
                              Degeri(s.satilanAdet.Deger()),
                              Degeri(s.iptalAdet.Deger()),
                              Degeri(Eksi(s.satilanAdet.Deger(), s.iptalAdet.Deger())),
                              R(s.iade.Deger()),
                              Degeri(s.iadeAdet.Deger()),
                              R(s.indirim.Deger()),
                              R(s.kasiyer.Deger()),
                              R(s.promosyon.Deger()),
                              R(s.masraf.Deger()),
                              R(s.net.Deger())};
    }
    return true;
}

} // namespace

TFormMaterialSalesReport::TFormMaterialSalesReport()
{
    dxMemDocSummary.setObjectName(S("dxMemDocSummary"));
    QList<FieldDef> fields;
    // The table's first columns are built in the order of kAlanlar, and ITEMID comes after them.
    // Rapor copies by position and relies on this, so a further helper column belongs behind
    // ITEMID and a further report field into kAlanlar.
    for (const formrows::Alan &a : kAlanlar)
        fields << FieldDef{QString::fromLatin1(a.name), formrows::KindOf(a.kind), a.length};
    fields << FieldDef{S("ITEMID"), FieldType::Integer};
    dxMemDocSummary.SetFields(fields);
    dxMemBakiye.setObjectName(S("dxMemBakiye"));
    // BakiyeleriYaz appends its rows by position, in this order of fields.
    dxMemBakiye.SetFields({{S("AMBARNO"), FieldType::Integer},
                           {S("AMBARACIKLAMASI"), FieldType::String, 100},
                           {S("TOTAL"), FieldType::Float},
                           {S("REEL_TOTAL"), FieldType::Float},
                           {S("STOCKREF"), FieldType::Integer}});
}

bool TFormMaterialSalesReport::Hazirla(Database &db, const TMalzemeRaporuFiltresi &f,
                                       const TSatisRaporuOrtami &ortam,
                                       const QString &promosyonIndirimKodu)
{
    QString kasaDovizi;
    double kasaKuru = 1;
    // The till's currency and rate are merely shown in their columns; the amounts are divided by
    // the rate of the filter, `f.Kur`.
    KasaDovizi(db, ortam, kasaDovizi, kasaKuru);

    // Both routes bind the same three names. BETWEEN includes both ends of the period, so a
    // document dated exactly at `f.Bitis` counts.
    SqlParams params{
        {S("BASLANGIC"), f.Baslangic}, {S("BITIS"), f.Bitis}, {S("PROMO"), promosyonIndirimKodu}};
    // Appended behind an existing WHERE clause, hence the leading AND, and written for the alias
    // STF, which both statements use for the document. The codes themselves travel as parameters;
    // a blank code adds no condition and so means every cashier or till.
    QString kosul;
    if (!f.KasiyerKodu.trimmed().isEmpty()) {
        kosul += S(" AND STF.CASHIERCODE = :KASIYER");
        params.insert(S("KASIYER"), f.KasiyerKodu.trimmed());
    }
    if (!f.KasaKodu.trimmed().isEmpty()) {
        kosul += S(" AND STF.KSCODE = :KASA");
        params.insert(S("KASA"), f.KasaKodu.trimmed());
    }
    const Dialect &dialect = db.GetDialect();
    // Wraps a summed expression of the query in the division by the rate and the rounding to two
    // digits; `R` in SatirlarlaHazirla does the same for finished numbers.
    const auto R = [&](const QString &x) { return SqlYuvarlamaIfadesi(x, true, f.Kur, dialect); };

    // The report's rows in the columns of kSutunlar.
    QList<QVariantList> kaynak;
    dxMemDocSummary.Close();
    dxMemDocSummary.Open();
    // Cleared before the first step that can return false, so a failed run does not leave the item
    // list of an earlier one.
    m_malzemeListesi.clear();
    if (!EnsureLocalConnection()) {
        ShowWarningMessage(HataMetni(BaglantiBeklemesiBirakildiMetni()));
        return false;
    }
    // From here both branches have one task, filling `kaynak` in the order of kSutunlar; what
    // follows does not know which one ran.
    if (BaytSirali(db)) {
        if (!SatirlarlaHazirla(db, kosul, params, f.Kur, kaynak))
            return false;
    } else {
        Query q(db);
        QString error;
        OpenQuery(RaporSorgusu(kosul, R, dialect), q, params, false, true, &error);
        if (!error.isEmpty())
            return false;
        // Columns are looked up by name, so the order inside the SELECT does not matter on this
        // route. A name that is not found gives -1 and leaves its values empty.
        QList<int> sutunlar;
        for (const char *c : kSutunlar)
            sutunlar << q.FieldIndex(QLatin1String(c));
        for (int r = 0; r < q.RecordCount(); ++r) {
            QVariantList row;
            for (int c : sutunlar)
                row << (c >= 0 ? q.ValueAt(r, c) : QVariant());
            kaynak << row;
        }
    }

    const QString tarih = FormatSettings::DateTimeToStr(f.Baslangic) + S(" - ") +
                          FormatSettings::DateTimeToStr(f.Bitis);
    const QString shamsi = ShamsiTariheCevir(f.Baslangic) + S(" - ") + ShamsiTariheCevir(f.Bitis);
    QList<int> columns;
    // Maps each field of the table to its place in kSutunlar: MALZEMEKODU gives 0 and ITEMID gives
    // 4, though it is the table's last field. Fields that no query delivers, such as REPORTDATE or
    // BAKIYE, get -1.
    for (const FieldDef &def : dxMemDocSummary.Fields()) {
        int c = -1;
        for (int i = 0; i < int(std::size(kSutunlar)); ++i)
            if (def.name == QLatin1String(kSutunlar[i]))
                c = i;
        columns << c;
    }
    const int kod = dxMemDocSummary.FieldIndex(S("MALZEMEKODU"));
    const int ad = dxMemDocSummary.FieldIndex(S("MALZEMEACIKLAMASI"));
    const int item = dxMemDocSummary.FieldIndex(S("ITEMID"));
    QStringList items;
    QList<QVariantList> rows;
    rows.reserve(kaynak.size());
    for (int r = 0; r < kaynak.size(); ++r) {
        QVariantList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c) {
            const FieldDef &def = dxMemDocSummary.Fields().at(c);
            // Fields without a source column start empty and are filled by name below. Dates,
            // rates and currency codes repeat on every row, and BAKIYE starts at 0 until
            // BakiyeleriYaz sets it. Folding touches the code and the name alone and leaves NULL
            // as it is.
            QVariant v = columns.at(c) >= 0 ? kaynak.at(r).at(columns.at(c)) : QVariant();
            if (def.name == QLatin1String("REPORTDATE"))
                v = tarih;
            else if (def.name == QLatin1String("SHAMSIREPORTDATE"))
                v = shamsi;
            else if (def.name == QLatin1String("LOCALCURRRATE"))
                v = kasaKuru;
            else if (def.name == QLatin1String("LOCALCURRCODE"))
                v = kasaDovizi;
            else if (def.name == QLatin1String("REPORTCURRRATE"))
                v = f.Kur;
            else if (def.name == QLatin1String("REPORTCURRCODE"))
                v = f.RaporlamaDovizKodu;
            else if (def.name == QLatin1String("BAKIYE"))
                v = 0.0;
            else if (ortam.Katla && (c == kod || c == ad) && !v.isNull())
                v = TurkceKarakterleriDonustur(v.toString());
            row << formrows::AsType(v, def.type);
        }
        // Read before the row is moved away on the next step. The list follows the rows and keeps
        // repeats: an item sold under two barcodes stands in it twice.
        items << row.at(item).toString();
        rows << std::move(row);
    }
    dxMemDocSummary.DisableControls();
    dxMemDocSummary.AppendRows(std::move(rows));
    dxMemDocSummary.EnableControls();
    m_malzemeListesi = items.join(QLatin1Char(','));
    return true;
}

// Returns the number of balance rows in the answer, also counting those whose item is not in the
// report. Needs the rows of Hazirla, since it only updates existing ones.
int TFormMaterialSalesReport::BakiyeleriYaz(const QByteArray &yanit)
{
    dxMemBakiye.Close();
    dxMemBakiye.Open();
    // Read as texts: the numbers may come with either decimal separator.
    MemTable okunan;
    const QStringList columns{S("AMBARNO"), S("AMBARACIKLAMASI"), S("TOTAL"), S("REEL_TOTAL"),
                              S("STOCKREF")};
    DataSetReader::ReadAnswer(yanit, okunan, QString(), columns);
    QList<QVariantList> rows;
    for (int r = 0; r < okunan.RecordCount(); ++r) {
        // A column the answer does not carry gives an empty value, which becomes 0 in the
        // whole-number fields.
        const auto text = [&](const QString &name) {
            const int c = okunan.FieldIndex(name);
            return c >= 0 ? okunan.ValueAt(r, c) : QVariant();
        };
        // In the order of the fields set in the constructor. Whole numbers are trimmed first, and
        // a text that is no number becomes 0.
        rows << QVariantList{text(columns[0]).toString().trimmed().toInt(), text(columns[1]),
                             VaryantiSayiyaCevir(text(columns[2])),
                             VaryantiSayiyaCevir(text(columns[3])),
                             text(columns[4]).toString().trimmed().toInt()};
    }
    dxMemBakiye.AppendRows(std::move(rows));

    // Collects the record ids for each item, because an item has one row for each variant text and
    // barcode. Only the first of them receives the balance and the others keep 0, so a total over
    // the column counts the stock once.
    QHash<qint64, QList<int>> byItem;
    const int item = dxMemDocSummary.FieldIndex(S("ITEMID"));
    for (int r = 0; r < dxMemDocSummary.RecordCount(); ++r)
        byItem[dxMemDocSummary.ValueAt(r, item).toLongLong()] << dxMemDocSummary.RecIdAt(r);
    const int bakiye = dxMemDocSummary.FieldIndex(S("BAKIYE"));
    const int stock = dxMemBakiye.FieldIndex(S("STOCKREF"));
    const int reel = dxMemBakiye.FieldIndex(S("REEL_TOTAL"));
    for (int r = 0; r < dxMemBakiye.RecordCount(); ++r) {
        const auto it = byItem.constFind(dxMemBakiye.ValueAt(r, stock).toLongLong());
        // Balances of items outside the report are passed over; GotoRecId makes the found row
        // current for the edit that follows.
        if (it == byItem.constEnd() || it->isEmpty() || !dxMemDocSummary.GotoRecId(it->first()))
            continue;
        dxMemDocSummary.Edit();
        // The balance shown is REEL_TOTAL; TOTAL stays in dxMemBakiye and does not reach the
        // report rows.
        dxMemDocSummary.SetFloat(bakiye, dxMemBakiye.NumberAt(r, reel));
        dxMemDocSummary.Post();
    }
    return dxMemBakiye.RecordCount();
}

TRaporTasarimi TFormMaterialSalesReport::Rapor(Database &db, bool katla) const
{
    TRaporTasarimi r;
    r.FormAdi = S("TFormMaterialSalesReport");
    // If the built-in layout cannot be made, `Yerlesik` keeps its default and the report data is
    // still supplied.
    const report::TemplateResult builtIn = report::BuiltInLayout(QStringLiteral("materialsales"));
    if (builtIn.report)
        r.Yerlesik = *builtIn.report;
    r.Veri.Add(FisBasligiBilgileri(db, katla));
    Pipeline p;
    p.name = S("Malzeme_Bazli_Rapor");
    for (const formrows::Alan &a : kAlanlar)
        p.fields << report::PipelineField{QString::fromLatin1(a.name), QString::fromUtf8(a.alias),
                                          formrows::KindOf(a.kind), a.length, false};
    // The count of kAlanlar, one less than the table has, which keeps ITEMID out of the pipeline.
    const int n = p.fields.size();
    p.rows.reserve(dxMemDocSummary.RecordCount());
    for (int row = 0; row < dxMemDocSummary.RecordCount(); ++row) {
        QVariantList values;
        values.reserve(n);
        // Copies by position, which fits because the constructor created these columns from the
        // same array in the same order.
        for (int c = 0; c < n; ++c)
            values << dxMemDocSummary.ValueAt(row, c);
        p.rows << std::move(values);
    }
    r.Veri.Add(std::move(p));
    return r;
}
