/*
 * Keeps, for each currency of the open sale, what is due, paid and left. DovizGridiniDoldur
 * rebuilds the rows, OdemeleriDovizGridineDoldur replays the stored payments, and each payment
 * goes through OdenenTutariDovizGridineEkle into its own row and then through
 * DovizGridi_OdenenVeParaUstu_Hesapla into the others. ODENEN holds what was paid in the row's own
 * currency, TMPODENEN what was paid in other currencies, converted; KALAN is TOPLAM less both, not
 * below 0. Payments add up, so replaying them over a grid that already holds them counts them
 * twice.
 */
#include "CurrencyGrid.h"

#include <cmath>

#include "CurrencyLookups.h"
#include "Logs.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SqlHelpers.h"

namespace {

double R2(double value)
{
    return RoundAmount(-2, value);
}

// Money that reached the grid as NaN or infinity counts as nothing.
double Sayi(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

int YerelTip()
{
    return Session().YerelParaBirimiTipi;
}

// The visible row of a currency, -1 when the grid has none.
int DovizSatiri(const MemTable &g, int dovizTipi)
{
    const int fTip = g.FieldIndex(QStringLiteral("CURRTYPE"));
    for (int row = 0; row < g.RecordCount(); ++row) {
        if (g.ValueAt(row, fTip).toInt() == dovizTipi)
            return row;
    }
    return -1;
}

// Reads the row under the cursor, with NaN and infinity taken as 0, so one bad value does not
// spread through the sums.
double Oku(MemTable &g, const char *alan)
{
    return Sayi(g.FieldByName(QLatin1String(alan)).AsFloat());
}

// Writes to the row under the cursor, so the table must already be in edit or append mode.
void Yaz(MemTable &g, const char *alan, double value)
{
    g.FieldByName(QLatin1String(alan)).SetValue(Sayi(value));
}

// The newest rate of each currency joins its list row; 0 when it has none.
const char *const kDovizSorgusu =
    "SELECT C.CURRTYPE, C.CURRCODE, C.CURRNAME, C.LOCALCURRTYPE, C.REPORTCURRTYPE,"
    " COALESCE(R.RATES1, 0) AS KUR"
    " FROM BV_CURRENCYLIST C XXNOLOCKXX"
    " LEFT JOIN (SELECT E.CURCODE, E.RATES1, ROW_NUMBER() OVER (PARTITION BY E.CURCODE"
    " ORDER BY E.EDATE DESC, E.LOGICALREF DESC) AS SIRA FROM BV_EXCHANGE E XXNOLOCKXX) R"
    " ON R.CURCODE = C.CURRCODE AND R.SIRA = 1";

// The rate is passed in because the local currency takes a fixed 1, not the KUR of the query.
// Every amount starts at 0, ready for payments to be added.
void SatirEkle(MemTable &g, Query &q, double kur)
{
    g.Append();
    g.FieldByName(QStringLiteral("CURRTYPE"))
        .SetValue(q.FieldByName(QStringLiteral("CURRTYPE")).AsInteger());
    g.FieldByName(QStringLiteral("CURRCODE"))
        .SetValue(q.FieldByName(QStringLiteral("CURRCODE")).AsString());
    g.FieldByName(QStringLiteral("CURRNAME"))
        .SetValue(q.FieldByName(QStringLiteral("CURRNAME")).AsString());
    Yaz(g, "CURRRATE", kur);
    for (const char *alan : {"TOPLAM", "ODENEN", "KALAN", "PARAUSTU", "TMPODENEN", "INDTOPLAMI",
                             "SATISTOPLAM", "SIPARISTOPLAM"})
        Yaz(g, alan, 0);
    g.Post();
}

} // namespace

void DovizGridiGosterimFormatlariniAyarla(MemTable &dxMemDovizGrid)
{
    const QString tutar = Session().TutarGosterimFormati;
    for (const char *alan :
         {"ODENEN", "KALAN", "TOPLAM", "SATISTOPLAM", "SIPARISTOPLAM", "PARAUSTU"})
        dxMemDovizGrid.SetDisplayFormat(QString::fromLatin1(alan), tutar);
    dxMemDovizGrid.SetDisplayFormat(QStringLiteral("CURRRATE"), QStringLiteral("#,##0.00000"));
}

void DovizGridiniDoldur(TSatisBelgesi &belge)
{
    MemTable &g = belge.dxMemDovizGrid;
    g.DisableControls();
    g.Close();
    g.Open();
    DovizGridiGosterimFormatlariniAyarla(g);

    if (Database *baglanti = belge.LokalBaglanti()) {
        Query yerel(*baglanti);
        // The WHERE is appended after the join. The rank test stays in the join's ON part, so a
        // currency without an exchange row is still listed, with KUR 0.
        const QString sql = QString::fromLatin1(kDovizSorgusu) +
                            QStringLiteral(" WHERE C.TYPE_ = 1 AND C.CURRTYPE = :CURRTYPE"
                                           " ORDER BY C.LOGICALREF");
        // Added before the other currencies, which puts the local currency in the first row;
        // First() at the end of the fill therefore lands on it.
        if (OpenQuery(sql, yerel, {{QStringLiteral("CURRTYPE"), YerelTip()}})) {
            yerel.First();
            SatirEkle(g, yerel, 1);
        }

        Query dovizler(*baglanti);
        if (OpenQuery(QString::fromLatin1(kDovizSorgusu) +
                          QStringLiteral(" WHERE C.TYPE_ = 2 ORDER BY C.LOGICALREF"),
                      dovizler)) {
            for (dovizler.First(); !dovizler.Eof(); dovizler.Next())
                SatirEkle(
                    g, dovizler,
                    Sayi(DegerSayiyaCevir(dovizler.FieldByName(QStringLiteral("KUR")).Value())));
        }
    }

    // A quick return pays back at the rate of the sale, not today's.
    if (belge.FIadeSekli == isHizliIade) {
        const MemTable &s = belge.dxMemSatis;
        const int fTip = s.FieldIndex(QStringLiteral("SELLCURRTYPE"));
        const int fKur = s.FieldIndex(QStringLiteral("SELLCURRRATE"));
        // Lines in the local currency, without a rate above 0 or without a grid row change
        // nothing. When several lines share a currency the last one wins: rates of 30 and then 31
        // leave 31.
        for (int row = 0; row < s.RecordCount(); ++row) {
            const int tip = s.ValueAt(row, fTip).toInt();
            const double kur = Sayi(s.ValueAt(row, fKur).toDouble());
            if (tip == YerelTip() || !(kur > 0) || !g.Locate(QStringLiteral("CURRTYPE"), tip))
                continue;
            g.Edit();
            Yaz(g, "CURRRATE", kur);
            g.Post();
        }
    }

    g.First();
    g.EnableControls();
}

// Does nothing unless both tables are open. The payment rows are read by index, so the payment
// table's cursor does not move while the grid's does.
void OdemeleriDovizGridineDoldur(TSatisBelgesi &belge)
{
    MemTable &o = belge.dxMemOdeme;
    MemTable &g = belge.dxMemDovizGrid;
    if (!o.Active() || !g.Active())
        return;
    const int fDoviz = o.FieldIndex(QStringLiteral("TRANSCURRTYPE"));
    const int fDovizTutar = o.FieldIndex(QStringLiteral("CURRTOTAL"));
    const int fParaUstu = o.FieldIndex(QStringLiteral("CHANGETOTAL"));
    const int fKur = o.FieldIndex(QStringLiteral("TRANSCURRRATE"));
    const int fToplam = g.FieldIndex(QStringLiteral("TOPLAM"));
    for (int row = o.RecordCount() - 1; row >= 0; --row) {
        int tip = o.ValueAt(row, fDoviz).toInt();
        // A payment stored with currency 0 was made in the local currency.
        if (tip == 0)
            tip = YerelTip();
        // Without a row the total is passed as 0; OdenenTutariDovizGridineEkle then logs the
        // payment and leaves it out.
        const int satir = DovizSatiri(g, tip);
        const double toplam = satir >= 0 ? Sayi(g.ValueAt(satir, fToplam).toDouble()) : 0.0;
        const double paraUstu = Sayi(o.ValueAt(row, fParaUstu).toDouble());
        // CURRTOTAL is net of the change, so the change is added back to get the tendered amount:
        // 80 with a change of 20 is entered as 100 tendered and 20 returned.
        OdenenTutariDovizGridineEkle(belge, tip, toplam,
                                     Sayi(o.ValueAt(row, fDovizTutar).toDouble()) + paraUstu,
                                     paraUstu, Sayi(o.ValueAt(row, fKur).toDouble()));
    }
}

// Adds to what the row already holds, so call it once per payment. `fltToplamTutar` must be the
// TOPLAM of the paid currency's row: the test for full payment uses the argument, but KALAN is
// worked out from the row.
void OdenenTutariDovizGridineEkle(TSatisBelgesi &belge, int iOdenenDovizTipi, double fltToplamTutar,
                                  double fltOdenenTutar, double fltParaUstu, double fltKur)
{
    MemTable &g = belge.dxMemDovizGrid;
    if (iOdenenDovizTipi == 0)
        iOdenenDovizTipi = YerelTip();
    // Never into another currency's row: that would count it at the wrong rate.
    if (!g.Active() || !g.Locate(QStringLiteral("CURRTYPE"), iOdenenDovizTipi)) {
        WriteDebugLog(QStringLiteral("DovizGridi: %1 para birimi satırı yok, ödeme atlandı")
                          .arg(iOdenenDovizTipi));
        return;
    }
    const double toplam = Sayi(fltToplamTutar);
    const double odenen = Sayi(fltOdenenTutar);

    g.Edit();
    const double oncekiOdenen = Oku(g, "ODENEN");
    const double tmpOdenen = Oku(g, "TMPODENEN");
    // What was still due before this payment: the paid-in-other-currencies share
    // and the earlier payments in this currency both count, so a second payment
    // or one after a foreign part gives the right change.
    double kalan = R2(toplam - tmpOdenen - oncekiOdenen);
    if (kalan <= 0)
        kalan = 0;
    const double yeniOdenen = R2(oncekiOdenen + odenen);
    Yaz(g, "ODENEN", yeniOdenen);
    // With a total of 100, 30 paid in other currencies and 20 in this one, 50 is due. A payment of
    // 60 raises ODENEN to 80 and covers it: PARAUSTU becomes 60 - 50 = 10. A further 5 finds
    // nothing due and raises PARAUSTU to 15.
    if (R2(toplam - tmpOdenen - yeniOdenen) <= 0) {
        Yaz(g, "PARAUSTU", R2(odenen - kalan + Oku(g, "PARAUSTU")));
        Yaz(g, "KALAN", 0);
    } else {
        Yaz(g, "KALAN", R2(Oku(g, "TOPLAM") - tmpOdenen - yeniOdenen));
        Yaz(g, "PARAUSTU", 0);
    }
    // Posted before the spread, which moves the cursor through the whole grid.
    g.Post();

    // Passes this payment alone, not the new ODENEN, because the other rows add it to their own
    // running TMPODENEN.
    DovizGridi_OdenenVeParaUstu_Hesapla(belge, iOdenenDovizTipi, odenen, Sayi(fltParaUstu),
                                        Sayi(fltKur));
}

// Takes the payment to the local currency first, at the payment's own rate, and from there to each
// row at that row's CURRRATE. A local payment of 300 adds 7.50 to a row with a rate of 40.
void DovizGridi_OdenenVeParaUstu_Hesapla(TSatisBelgesi &belge, int iOdenenDovizTipi,
                                         double fltOdenenTutar, double fltParaUstu, double fltKur)
{
    MemTable &g = belge.dxMemDovizGrid;
    if (!g.Active())
        return;
    const int yerel = YerelTip();
    if (iOdenenDovizTipi == 0)
        iOdenenDovizTipi = yerel;
    // A local payment skips the conversion, so `fltKur` has no effect on it.
    const bool yerelOdeme = iOdenenDovizTipi == yerel;
    const double odenenYerel =
        yerelOdeme ? Sayi(fltOdenenTutar) : DovizTutariniCevir(Sayi(fltKur), Sayi(fltOdenenTutar));
    const double paraUstuYerel =
        yerelOdeme ? Sayi(fltParaUstu) : DovizTutariniCevir(Sayi(fltKur), Sayi(fltParaUstu));

    g.DisableControls();
    for (g.First(); !g.Eof(); g.Next()) {
        const int tip = g.FieldByName(QStringLiteral("CURRTYPE")).AsInteger();
        // The paid currency's own row already has this payment in ODENEN; adding it to TMPODENEN
        // as well would count it twice.
        if (tip == iOdenenDovizTipi)
            continue;
        g.Edit();
        double tmpOdenen;
        double paraUstu;
        if (tip == yerel) {
            tmpOdenen = Oku(g, "TMPODENEN") + odenenYerel;
            // The change replaces the row's earlier PARAUSTU, while TMPODENEN accumulates. These
            // rows thus show the change of the latest payment entered.
            paraUstu = paraUstuYerel;
        } else {
            const double kur = Oku(g, "CURRRATE");
            tmpOdenen = Oku(g, "TMPODENEN") + BirimBasinaTutar(odenenYerel, kur);
            paraUstu = BirimBasinaTutar(paraUstuYerel, kur);
        }
        tmpOdenen = R2(tmpOdenen);
        // Payments in the row's own currency are subtracted too, so the result does not depend on
        // which currency was paid first.
        double kalan = R2(Oku(g, "TOPLAM") - tmpOdenen - Oku(g, "ODENEN"));
        if (kalan <= 0)
            kalan = 0;
        Yaz(g, "TMPODENEN", tmpOdenen);
        Yaz(g, "KALAN", kalan);
        Yaz(g, "PARAUSTU", R2(paraUstu));
        g.Post();
    }
    // Leaves the cursor on the first row, not on the paid currency's; a caller that needs that row
    // must locate it again.
    g.First();
    g.EnableControls();
}
