/*
 * Picks the promotions a closed receipt has earned and takes the subtotal ones off again. A run
 * reads the receipt's totals, works out up to three rival document discounts from the customer's
 * rate, a shopping band and a points band, and applies the one worth the most in percent. It then
 * reads the totals again and gives line discounts for items bought in sets. The discounts
 * themselves are written by the calls in DocumentDiscounts.h; this code decides rate, amount and
 * line. Subtotal promotions carry the mark 120 in DISCTYPE, which is how the removal finds its
 * rows later.
 */
#include "DocumentPromotions.h"

#include <cmath>

#include <QHash>
#include <QVector>

#include "DocumentChange.h"
#include "DocumentDiscounts.h"
#include "ItemLookups.h"
#include "LoyaltyPoints.h"
#include "MessageHelpers.h"
#include "PromotionLookups.h"
#include "ReceiptJournal.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/Clock.h"
#include "db/Database.h"
#include "db/Query.h"

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// One item or order line as the document promotions sum it.
struct TSatir
{
    int RecId = 0;
    int LINETYPE = 0;
    int ITEMREF = 0;
    int iPromoStatus = 0;
    // Used as a quantity: the subtotal promotion adds it up per item and compares it with the set
    // size. Rows at zero or below stay in the list, so they lower that sum, but they add nothing
    // to the flagged and undiscounted totals.
    double NETAMOUNT = 0;
    double TOTALDISCOUNTS = 0;
    double Tutar = 0; // VATMATRAH + VATAMNT
    QString RYNCODE;
    QString CATEGORYCODE;
};

// A snapshot of the receipt. It does not follow later changes, so it has to be read again once a
// discount has been applied.
struct TToplamlar
{
    double NetToplam = 0;
    double Isaretli = 0;   // flagged total, rounded
    double Indirimsiz = 0; // undiscounted total
    // Set by a line discount row with a positive NETAMOUNT or by any document discount row,
    // whether the cashier or a promotion gave it.
    bool IndirimVar = false;
    QVector<TSatir> Kalemler;
};

// Walks the rows by index and leaves the current row of dxMemSatis where it is. NetToplam comes
// from the totals table and stays 0 when that table is closed or empty.
TToplamlar ToplamlariOku(TSatisBelgesi &belge)
{
    TToplamlar s;
    MemTable &tt = belge.dxMemTotals;
    if (tt.Active() && !tt.IsEmpty()) {
        tt.First();
        s.NetToplam = tt.FieldByName(S("NETTOTAL")).AsFloat();
    }
    MemTable &t = belge.dxMemSatis;
    const int fTip = t.FieldIndex(S("LINETYPE"));
    const int fNet = t.FieldIndex(S("NETAMOUNT"));
    const int fDisc = t.FieldIndex(S("TOTALDISCOUNTS"));
    const int fMatrah = t.FieldIndex(S("VATMATRAH"));
    const int fKdv = t.FieldIndex(S("VATAMNT"));
    const int fPromo = t.FieldIndex(S("iPromoStatus"));
    const int fItem = t.FieldIndex(S("ITEMREF"));
    const int fRyn = t.FieldIndex(S("RYNCODE"));
    const int fKat = t.FieldIndex(S("CATEGORYCODE"));
    double isaretli = 0;
    for (int row = 0; row < t.RecordCount(); ++row) {
        const int tip = t.ValueAt(row, fTip).toInt();
        const double net = t.ValueAt(row, fNet).toDouble();
        if (((tip == stSatirIndirimi || tip == stPromosyonSatirIndirimi) && net > 0) ||
            tip == stBelgeIndirimi || tip == stPromosyonBelgeIndirimi)
            s.IndirimVar = true;
        if (tip != stSatis && tip != stSiparis)
            continue;
        TSatir k;
        k.RecId = t.RecIdAt(row);
        k.LINETYPE = tip;
        k.ITEMREF = t.ValueAt(row, fItem).toInt();
        k.iPromoStatus = t.ValueAt(row, fPromo).toInt();
        k.NETAMOUNT = net;
        k.TOTALDISCOUNTS = t.ValueAt(row, fDisc).toDouble();
        k.Tutar = t.ValueAt(row, fMatrah).toDouble() + t.ValueAt(row, fKdv).toDouble();
        k.RYNCODE = t.ValueAt(row, fRyn).toString();
        k.CATEGORYCODE = t.ValueAt(row, fKat).toString();
        if (k.NETAMOUNT > 0 && k.iPromoStatus == 1)
            isaretli += k.Tutar;
        // One line can count in both totals: flagged and undiscounted are separate tests.
        if (k.NETAMOUNT > 0 && k.TOTALDISCOUNTS <= 0)
            s.Indirimsiz += k.Tutar;
        s.Kalemler.append(k);
    }
    s.Isaretli = RoundAmount(-2, isaretli);
    return s;
}

// A promotion row with the columns every reader here takes.
struct TBelgeKurali
{
    int LOGICALREF = 0;
    int DISCTYPE = 0;
    // Its meaning depends on the kind of row: in the bands 1 selects the net total as base, in the
    // subtotal promotions 1 gives a discount per completed set instead of a single unit.
    int PUANCALCTYPE = 0;
    int ITEMREF = 0;
    double DISCRATE = 0;
    double DISCPRICE = 0;
    double SELLPRICE = 0;
    double TAKENITEMAMOUNT = 0;
    double SHOPPINGTOTAL = 0;
    QString CUSTGRPCODE;
};

// Loads the rows valid now and on this weekday. `kosul` and `siralama` go into the SQL text as
// they are, so values belong in `params`. LOGICALREF closes the ordering to keep ties in a fixed
// order. False means the query failed; finding no row is a success with an empty list.
bool KurallariOku(Database &db, const QString &kosul, const QString &siralama,
                  const SqlParams &params, QVector<TBelgeKurali> &kurallar)
{
    kurallar.clear();
    const QString sql =
        S("SELECT LOGICALREF, DISCTYPE, PUANCALCTYPE, ITEMREF, DISCRATE, DISCPRICE, SELLPRICE, "
          "TAKENITEMAMOUNT, SHOPPINGTOTAL, CUSTGRPCODE FROM BV_PROMOTION XXNOLOCKXX "
          "WHERE TYPE_ = 1 AND BEGDATE <= XXNOWXX AND ENDDATE >= XXNOWXX AND") +
        HaftaGunuKosulu(Clock::CurrentNow().date()) + S("AND ") + kosul + S(" ORDER BY ") +
        siralama + S(", LOGICALREF");
    QString hata;
    const QString metin = ExpandSqlPlaceholders(sql, &hata, &db.GetDialect());
    Query q(db);
    if (metin.isEmpty() || !q.OpenSql(metin, params))
        return false;
    for (q.First(); !q.Eof(); q.Next()) {
        const auto f = [&q](const char *alan) { return q.FieldByName(S(alan)); };
        TBelgeKurali k;
        k.LOGICALREF = f("LOGICALREF").AsInteger();
        k.DISCTYPE = f("DISCTYPE").AsInteger();
        k.PUANCALCTYPE = f("PUANCALCTYPE").AsInteger();
        k.ITEMREF = f("ITEMREF").AsInteger();
        k.DISCRATE = f("DISCRATE").AsFloat();
        k.DISCPRICE = f("DISCPRICE").AsFloat();
        k.SELLPRICE = f("SELLPRICE").AsFloat();
        k.TAKENITEMAMOUNT = f("TAKENITEMAMOUNT").AsFloat();
        k.SHOPPINGTOTAL = f("SHOPPINGTOTAL").AsFloat();
        k.CUSTGRPCODE = f("CUSTGRPCODE").AsString().trimmed();
        kurallar.append(k);
    }
    return true;
}

// The customer tests of one row: a group row of the card's group, a row
// without a group for a card without one, or a row for every receipt.
bool GrupTesti(const TBelgeKurali &k, int test, const QString &grup, bool kartVar)
{
    switch (test) {
    case 1:
        return !grup.isEmpty() && k.CUSTGRPCODE == grup && k.DISCTYPE == 0;
    case 2:
        return grup.isEmpty() && kartVar && k.CUSTGRPCODE.isEmpty() && k.DISCTYPE == 0;
    default:
        return k.DISCTYPE == 1;
    }
}

// The customer test outranks the row order: a row for the card's group with threshold 100 beats a
// row for every receipt with threshold 500. Within one test the first row wins, so the caller's
// ORDER BY decides. A null `uygun` accepts every row. The result points into `kurallar` and is
// valid only while that vector is unchanged.
const TBelgeKurali *KuralSec(const QVector<TBelgeKurali> &kurallar, const QString &grup,
                             bool kartVar, const std::function<bool(const TBelgeKurali &)> &uygun)
{
    for (int test = 1; test <= 3; ++test) {
        if (test == 1 && grup.isEmpty())
            continue;
        if (test == 2 && (!grup.isEmpty() || !kartVar))
            continue;
        for (const TBelgeKurali &k : kurallar) {
            if (GrupTesti(k, test, grup, kartVar) && (!uygun || uygun(k)))
                return &k;
        }
    }
    return nullptr;
}

// A candidate's worth in percent and how it is applied.
struct TAday
{
    // Serves only to compare candidates; what gets applied is Indirim, a rate or an amount
    // depending on Tur.
    double Deger = 0;
    TIndirimTipleri Tur = itYok;
    double Indirim = 0;
};

bool Sonlu(double v)
{
    return std::isfinite(v);
}

// The rate or amount of a band row on `taban`; no value on a zero base.
TAday BantAdayi(const TBelgeKurali &k, double isaretli, double taban)
{
    // A rate can go out as a percentage only when nothing is flagged. Otherwise it becomes an
    // amount on the base without the flagged lines: 10 percent on 150 gives 15. A fixed DISCPRICE
    // of 20 on a base of 80 competes as 25 percent, and one larger than the base gives nothing.
    // DISCRATE wins when a row has both.
    TAday a;
    if (k.DISCRATE > 0) {
        if (isaretli == 0) {
            a = {k.DISCRATE, itPromosyonYuzdeInd, k.DISCRATE};
        } else if (taban > 0) {
            const double tutar = taban * k.DISCRATE / 100;
            a = {tutar / taban * 100, itPromosyonTutarInd, tutar};
        }
    } else if (k.DISCPRICE > 0 && taban > 0 && k.DISCPRICE <= taban) {
        a = {k.DISCPRICE / taban * 100, itPromosyonTutarInd, k.DISCPRICE};
    }
    if (!Sonlu(a.Deger) || !Sonlu(a.Indirim))
        return {};
    return a;
}

// Serves one run for one receipt: card number and customer group are looked up once in the
// constructor, and the receipt and database are held by reference, so both must outlive the
// object.
class TBelgePromosyonu
{
public:
    TBelgePromosyonu(TSatisBelgesi &belge, Database &db)
        : m_belge(belge)
        , m_db(db)
    {
        m_kartNo = belge.MusteriKartNo ? belge.MusteriKartNo().trimmed() : QString();
        m_kartVar = !m_kartNo.isEmpty();
        m_grup = m_kartVar ? PuanIcinMusteriGrubu(m_kartNo, db) : QString();
    }

    bool Calistir(int odemeTipi)
    {
        // Rows with PAYMENTTYPE 0 fit every payment. Any `odemeTipi` other than 0, 1 or -1 leaves
        // the filter empty, so rows of all payment types compete.
        QString filtre;
        if (odemeTipi == 0)
            filtre = S(" AND PAYMENTTYPE IN (0,1) ");
        else if (odemeTipi == 1)
            filtre = S(" AND PAYMENTTYPE IN (0,2) ");
        else if (odemeTipi == -1)
            filtre = S(" AND PAYMENTTYPE IN (0) ");

        const TToplamlar s = ToplamlariOku(m_belge);
        // It starts with worth 0 and the comparisons are strict, so a candidate needs a positive
        // worth and a tie stays with the earlier one: customer rate, then shopping band, then
        // points band. A failed read leaves before any discount is given and skips the subtotal
        // promotions too.
        TAday enIyi;
        TAday aday;
        if (!MusteriAdayi(s, aday))
            return false;
        if (aday.Deger > enIyi.Deger)
            enIyi = aday;
        if (!AlisverisBandiAdayi(s, filtre, aday))
            return false;
        if (aday.Deger > enIyi.Deger)
            enIyi = aday;
        if (!PuanBandiAdayi(s, aday))
            return false;
        if (aday.Deger > enIyi.Deger)
            enIyi = aday;
        if (enIyi.Tur != itYok)
            BelgeyeIndirimUygula(m_belge, enIyi.Indirim, Session().PROMODISCCODE, enIyi.Tur,
                                 QString(), 0, 1);
        return AraToplamPromosyonu();
    }

private:
    // False means a failed query only; a receipt without a card, a card without a row or a rate of
    // zero leaves an empty candidate and returns true.
    bool MusteriAdayi(const TToplamlar &s, TAday &a)
    {
        a = {};
        if (!m_kartVar || (Session().AppCustProAcik && s.IndirimVar))
            return true;
        Query q(m_db);
        const QString sql = ExpandSqlPlaceholders(
            S("SELECT DISCRATE FROM BV_CUSTOMER XXNOLOCKXX WHERE CARDNO = :C ORDER BY LOGICALREF"),
            nullptr, &m_db.GetDialect());
        if (!q.OpenSql(sql, {{S("C"), m_kartNo}}))
            return false;
        if (q.IsEmpty())
            return true;
        const double oran = q.FieldByName(S("DISCRATE")).AsFloat();
        if (!(oran > 0))
            return true;
        double yasakli = 0;
        // Remembers the answer per item, so an item on several lines is looked up once. The
        // separator character keeps the key parts apart: item 1 with code 23 must not match item
        // 12 with code 3.
        QHash<QString, bool> yasaklar;
        for (const TSatir &k : s.Kalemler) {
            const QString anahtar =
                QString::number(k.ITEMREF) + QChar(1) + k.RYNCODE + QChar(1) + k.CATEGORYCODE;
            auto it = yasaklar.find(anahtar);
            if (it == yasaklar.end())
                it = yasaklar.insert(
                    anahtar, IndirimYasakliMalzemeMi(k.ITEMREF, k.RYNCODE, k.CATEGORYCODE, &m_db));
            if (it.value())
                yasakli += k.Tutar;
        }
        if (yasakli == 0) {
            a = {oran, itPromosyonYuzdeInd, oran};
            return true;
        }
        // With barred items the rate turns into an amount on the rest: a net total of 200 with 50
        // barred leaves 150, and 10 percent gives 15. The candidate still competes with its full
        // rate of 10.
        const double taban = s.NetToplam - yasakli;
        if (taban > 0)
            a = {oran, itPromosyonTutarInd, taban * oran / 100};
        return true;
    }

    bool AlisverisBandiAdayi(const TToplamlar &s, const QString &filtre, TAday &a)
    {
        a = {};
        const double netTaban = s.NetToplam - s.Isaretli;
        const double indirimsizTaban = s.Indirimsiz - s.Isaretli;
        QVector<TBelgeKurali> kurallar;
        // Each row is measured against its own base, and the base passed to BantAdayi below must
        // follow the same PUANCALCTYPE split. Thresholds run downwards, so with 50, 100 and 200 on
        // a base of 150 the row with 100 comes first.
        if (!KurallariOku(m_db,
                          S("LINETYPE = 1") + filtre +
                              S(" AND ((PUANCALCTYPE = 1 AND SHOPPINGTOTAL <= :NETBASE) OR "
                                "(COALESCE(PUANCALCTYPE, 0) <> 1 AND SHOPPINGTOTAL <= :UNDBASE))"),
                          S("COALESCE(SHOPPINGTOTAL, 0) DESC"),
                          {{S("NETBASE"), netTaban}, {S("UNDBASE"), indirimsizTaban}}, kurallar))
            return false;
        const TBelgeKurali *k = KuralSec(kurallar, m_grup, m_kartVar, nullptr);
        if (k)
            a = BantAdayi(*k, s.Isaretli, k->PUANCALCTYPE == 1 ? netTaban : indirimsizTaban);
        return true;
    }

    bool PuanBandiAdayi(const TToplamlar &s, TAday &a)
    {
        a = {};
        // The receipt's points cost a query per line: only when some band can use them.
        QVector<TBelgeKurali> kurallar;
        if (!KurallariOku(m_db, S("LINETYPE = 7"), S("COALESCE(SHOPPINGTOTAL, 0) DESC"), {},
                          kurallar))
            return false;
        if (kurallar.isEmpty())
            return true;
        double puan = 0;
        if (!BelgePuaniHesapla(m_belge, m_kartNo, m_db, puan))
            return false;
        // The band is chosen by the points of this receipt plus those the customer already has.
        const double puanToplami = puan + m_belge.fltMevcutMusteriPuani;
        if (!KurallariOku(m_db, S("LINETYPE = 7 AND :PT BETWEEN FIRSTTOTAL AND LASTTOTAL"),
                          S("COALESCE(SHOPPINGTOTAL, 0) DESC"), {{S("PT"), puanToplami}}, kurallar))
            return false;
        const bool indirimVar = s.IndirimVar;
        const TBelgeKurali *k =
            KuralSec(kurallar, m_grup, m_kartVar, [indirimVar](const TBelgeKurali &r) {
                // Rows that work on the net total are passed over on a receipt that already has a
                // discount; the search then goes on to the next row.
                return r.PUANCALCTYPE != 1 || !indirimVar;
            });
        if (k) {
            // Like the shopping band: the net total or the undiscounted total, less the flagged.
            const double taban = (k->PUANCALCTYPE == 1 ? s.NetToplam : s.Indirimsiz) - s.Isaretli;
            a = BantAdayi(*k, s.Isaretli, taban);
        }
        return true;
    }

    // The unit price of a line: its price over the barcode's second unit factor.
    double BirimFiyat(MemTable &t)
    {
        double fiyat = t.FieldByName(S("PRICE")).AsFloat();
        const QString barkod = t.FieldByName(S("BARCODE")).AsString();
        double katsayi = 0;
        // The receipt's own table of factors is asked first; the database is queried only for a
        // barcode it does not hold.
        const auto it = m_belge.BarkodKatsayilari.constFind(barkod);
        if (it != m_belge.BarkodKatsayilari.constEnd())
            katsayi = it->second;
        else
            katsayi = BarkodKatsayi2Getir(barkod, &m_db);
        // A price of 24 with factor 12 gives 2 per unit. Factors of 1 or less, including 0, leave
        // the price alone.
        if (katsayi > 1)
            fiyat /= katsayi;
        return fiyat;
    }

    // Turns the price difference for `adet` units into a rate on the whole line: unit price 10,
    // promotion price 7, 2 units and a line total of 40 give 6 / 40, or 15 percent. It moves the
    // current row to the line because SatirIndirimUygula works on the selected one.
    bool IndirimVer(int recId, const TBelgeKurali &k, double adet)
    {
        MemTable &t = m_belge.dxMemSatis;
        if (!t.GotoRecId(recId))
            return false;
        const double toplam = t.FieldByName(S("TOTAL")).AsFloat();
        if (!(toplam > 0))
            return false;
        const double oran = (BirimFiyat(t) - k.SELLPRICE) * adet / toplam * 100;
        // A promotion price above the line's price is no discount.
        if (!Sonlu(oran) || !(oran > 0))
            return false;
        SatirIndirimUygula(m_belge, oran, toplam, Session().PROMODISCCODE, itMlzYuzdeInd, 120);
        return true;
    }

    bool AraToplamPromosyonu()
    {
        // Read afresh, since the document discount may have changed the totals by now. The base
        // then stays the same for all rows of the loop below.
        const TToplamlar s = ToplamlariOku(m_belge);
        const double netTaban = s.NetToplam - s.Isaretli;
        QVector<TBelgeKurali> kurallar;
        if (!KurallariOku(m_db, S("LINETYPE = 120 AND SHOPPINGTOTAL <= :NETBASE"),
                          S("COALESCE(TAKENITEMAMOUNT, 0) DESC"), {{S("NETBASE"), netTaban}},
                          kurallar))
            return false;
        if (kurallar.isEmpty())
            return true;
        QHash<int, double> miktarlar;
        QHash<int, QVector<int>> satirlar; // the lines that can take it, in order
        for (const TSatir &k : s.Kalemler) {
            if (k.iPromoStatus != 0)
                continue;
            miktarlar[k.ITEMREF] += k.NETAMOUNT;
            if (k.NETAMOUNT > 0)
                satirlar[k.ITEMREF].append(k.RecId);
        }
        // Unlike the bands, where one row wins, every row that passes its tests is applied here.
        for (const TBelgeKurali &k : kurallar) {
            if (!GrupTesti(k, 1, m_grup, m_kartVar) && !GrupTesti(k, 2, m_grup, m_kartVar) &&
                !GrupTesti(k, 3, m_grup, m_kartVar))
                continue;
            // A zero threshold or set size would divide by zero: the row gives nothing.
            if (!(k.SHOPPINGTOTAL > 0) || !(k.TAKENITEMAMOUNT > 0))
                continue;
            const double q = miktarlar.value(k.ITEMREF);
            if (!(q > 0) || q < k.TAKENITEMAMOUNT)
                continue;
            const QVector<int> kalemler = satirlar.value(k.ITEMREF);
            if (k.PUANCALCTYPE != 1) {
                if (!kalemler.isEmpty())
                    IndirimVer(kalemler.first(), k, 1);
                continue;
            }
            // The units to discount are the smaller of two counts: a base of 250 over a threshold
            // of 100 gives 2, and 7 pieces in sets of 3 give 2, so 2 units get the promotion
            // price.
            const double bantlar = std::floor(netTaban / k.SHOPPINGTOTAL);
            const double setler = std::floor(q / k.TAKENITEMAMOUNT);
            double kalan = std::min(bantlar, setler);
            // Spreads the units over the item's lines in receipt order: 2 units on lines of 1 and
            // 5 pieces take 1 from each. Only whole pieces count, so a line of 0.5 takes none and
            // leaves the remainder for the next.
            for (const int recId : kalemler) {
                if (kalan < 1)
                    break;
                MemTable &t = m_belge.dxMemSatis;
                if (!t.GotoRecId(recId))
                    continue;
                const double miktar = t.FieldByName(S("NETAMOUNT")).AsFloat();
                double adet = 0;
                if (miktar <= kalan) {
                    adet = std::trunc(miktar);
                    kalan -= adet;
                } else {
                    adet = kalan;
                    kalan = 0;
                }
                if (adet > 0)
                    IndirimVer(recId, k, adet);
            }
        }
        return true;
    }

    TSatisBelgesi &m_belge;
    Database &m_db;
    QString m_kartNo;
    bool m_kartVar = false;
    QString m_grup;
};

} // namespace

// Does nothing on return documents or unless the document state is bdKapali. The selected line is
// remembered by its record id, because giving line discounts moves the current row.
void BelgeyePromosyonUygula(TSatisBelgesi &belge, int odemeTipi)
{
    if (IadeBelgeTipiMi(belge.FBelgeTipi) || belge.FBelgeDurumu != bdKapali)
        return;
    Database *db = belge.LokalBaglanti();
    if (!db || !belge.dxMemSatis.Active())
        return;
    const int recId = belge.dxMemSatis.RecId();
    // A failure ends the run silently; what was given before it stays.
    TBelgePromosyonu(belge, *db).Calistir(odemeTipi);
    if (recId > 0)
        belge.dxMemSatis.GotoRecId(recId);
}

namespace {

// The first row of that type marked as a subtotal promotion; 0 when none.
int AraToplamSatiriBul(MemTable &t, int satirTipi)
{
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fDisc = t.FieldIndex(QStringLiteral("DISCTYPE"));
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (t.ValueAt(row, fTip).toInt() == satirTipi && t.ValueAt(row, fDisc).toInt() == 120)
            return t.RecIdAt(row);
    }
    return 0;
}

} // namespace

// Deletes the marked discount rows first, then recalculates the marked item and order lines
// without them. Every failure returns before Tamamla, which is reached only after all rows and the
// grand total are done.
void AraToplamPromosyonlariniKaldir(TSatisBelgesi &belge)
{
    MemTable &t = belge.dxMemSatis;
    if (!t.Active() || t.IsEditing() ||
        (!AraToplamSatiriBul(t, stSatirIndirimi) && !AraToplamSatiriBul(t, stSatis) &&
         !AraToplamSatiriBul(t, stSiparis)))
        return;
    TBelgeDegisikligi degisiklik(belge);
    if (!degisiklik.Basladi())
        return;
    Database *db = belge.LokalBaglanti();
    // Searches from the top after each deletion instead of keeping row numbers, which shift when a
    // row goes.
    while (const int recId = AraToplamSatiriBul(t, stSatirIndirimi)) {
        t.GotoRecId(recId);
        // The stored row goes before the one in memory, so a failed delete leaves the memory row
        // in place.
        if (db && !GeciciSatiriSil(recId, db))
            return;
        t.Delete();
    }
    // The lines keep the receipt's document discount: only the promotion goes.
    const TArrExtended belgeOranlari = belge.BelgeIskontolariniBul(0);
    for (const int tip : {int(stSatis), int(stSiparis)}) {
        while (const int recId = AraToplamSatiriBul(t, tip)) {
            t.GotoRecId(recId);
            QString hata;
            if (!belge.SatiriYenidenHesapla(itBelgeYuzdeInd,
                                            belge.MalzemeninSatirIskontolariniBul(recId, 0),
                                            &belgeOranlari, -2, &hata)) {
                if (!hata.isEmpty())
                    ShowWarningMessage(HataMetni(hata));
                return;
            }
            t.FieldByName(QStringLiteral("DISC1CODE")).SetValue(QString());
            // Clearing the mark is also what ends the loop: with 120 left in place the search
            // would return this same row again.
            t.FieldByName(QStringLiteral("DISCTYPE")).SetValue(0);
            if (!t.Post())
                return;
        }
    }
    belge.GenelToplamHesapla();
    belge.Hesapla.Clear();
    degisiklik.Tamamla();
}
