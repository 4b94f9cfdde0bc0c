/*
 * Builds the POS record of a sales document from a header, its lines and its payments, and sends
 * it in two passes. PosKayitlariniAktar runs the step of PosAdimi for documents with DOCSTATE 1,
 * then for those with DOCSTATE 0 whose ERP reference is above 0; ikinciGecis changes how the
 * header and the payments are built. PosKaydiIstegiHazirla calls the builders in a fixed order,
 * because the header yields the net total and document type the others need. PosPaylariniDagit
 * spreads document discounts and surcharges over the lines. POSMASTERREF takes the returned
 * reference, and both selections require it to be unset or 0.
 */
#include "ErpTransfer.h"

#include <QHash>

#include "RoutinesNumbers.h"
#include "db/Database.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

// "BelgeBaslik_POS.xml".
const TErpIstekKolonlari &PosBaslikKolonlari()
{
    // DOCSTATE and DOCBUTTOMDISPROP are not in the header's query; BaslikHazirla passes them in as
    // constants.
    static const TErpIstekKolonlari k(
        QStringLiteral(
            "LOGICALREF, TYPE_, USERNR i, DIVREF i, KSCODE, DOCDATE D, DOCTIME t, CASHIERCODE, "
            "DOCTYPE i, DOCSTATE t, DOCNO, FICHESTARTTIME t, FICHESTOPTIME t, LINECOUNT i, "
            "TOTAL f, TAXTOTAL f, DOCBUTTOMDISPROP f, DOCBUTTOMDISTOTAL f, LINEDISTOTAL f, "
            "PROMOTIONDIS f, FLOATSCORE f, CUSTOMERCARDNUM t, TRANSFERED i, DOCSEQNO i, "
            "TOTALEARNSCORE f, CONTROLGUID, RDCURRTYPE i, RDCURRRATE f, RDNETTOTAL f, PTYPE, "
            "ECRFICHENO, ECRZNO, ECRREGISTERCODE, PARENTCONTROLGUID, RECEIPTNR, FICHENO, "
            "FICHETYPE"),
        {QStringLiteral("BV_STFICHE")});
    return k;
}

// "BelgeHareket_POS.xml".
const TErpIstekKolonlari &PosSatirKolonlari()
{
    // Rows are built by position: this is the order of the value lists in SatirlariHazirla, which
    // fills LINEDISTOTAL, LINEDISPROP and LOCALLINETOTAL later through their indexes 11, 12 and
    // 18. A column inserted before them shifts those indexes.
    static const TErpIstekKolonlari k(
        QStringLiteral("LOGICALREF, STFICHEREF i, STOCKCODE i, ACTIVITYTYPE i, SELLERCODE t, "
                       "DEPARTMENTCODE t, TAXPROP f, SCORE f, UNITPRICE f, LINETOTAL f, "
                       "LINETAXTOTAL f, LINEDISTOTAL f, LINEDISPROP f, BARCODE t, "
                       "POINTAMOUNT f, NETAMOUNT f, CURRTYPE i, CURRRATE f, LOCALLINETOTAL f"),
        {});
    return k;
}

// "BelgeOdeme_POS.xml".
const TErpIstekKolonlari &PosOdemeKolonlari()
{
    // The value lists in OdemeleriHazirla and ToplamOdemeSatiri follow this order by position, so
    // both have to change with it.
    static const TErpIstekKolonlari k(
        QStringLiteral("STFICHEREF i, PAYMENTTYPE i, PAYMENTTOTAL f, CARDTYPE t, CURRTYPE i, "
                       "CURRRATE f, POSACQID t, POSAUTHCODE t, POSBATCHNUM t, POSCARDTYPE t, "
                       "POSINSTCNT i, POSTERMINALID t, POSISSUERID t"),
        {});
    return k;
}

// Expects the outer query to name the document STF. A document without lines of the given types
// yields 0, not NULL.
const QString kBelgeToplami = QStringLiteral(
    "(SELECT COALESCE(SUM(L.TOTAL), 0) FROM BV_STLINE L WHERE L.STFICHEREF = STF.LOGICALREF AND "
    "L.LINETYPE IN (%1))");

// False means either no such payment or a failed read, and only hata tells the two apart, so a
// caller has to clear hata before the call and look at it afterwards.
bool OdemeTipiVarMi(Database &db, qint64 belge, int tip, QString *hata)
{
    Query q(db);
    if (!q.OpenSql(db.GetDialect().FirstRows(QStringLiteral("SELECT 1 FROM BV_STPAYMENT WHERE "
                                                            "STFICHEREF = :R AND TYPE_ = :T"),
                                             1),
                   {{QStringLiteral("R"), belge}, {QStringLiteral("T"), tip}})) {
        if (hata)
            *hata = q.LastError();
        return false;
    }
    return !q.IsEmpty();
}

// The payment code of the POS record for a payment type of the till.
int PosOdemeTipi(int tip, int puanOdemeTipi)
{
    // The mapping cannot be turned back, since several till types end as 0: type 0, type 3, any
    // type not listed, and type 4 unless its point payment type is 1, when it becomes 7.
    switch (tip) {
    case 1:
        return 1;
    case 2:
        return 4;
    case 4:
        return puanOdemeTipi == 1 ? 7 : 0;
    case 5:
        return 6;
    case 6:
        return 2;
    case 10:
        return 21;
    default: // 0 cash, 3 and any other
        return 0;
    }
}

// A payment row of an installment total or of the second pass.
QVariantList ToplamOdemeSatiri(qint64 belge, int tip, double toplam)
{
    // Values stand in the order of PosOdemeKolonlari. CARDTYPE carries the word NULL as text, as
    // it does for the payments in OdemeleriHazirla whose type is not 1.
    return {belge,     tip,       toplam,    QStringLiteral("NULL"),
            0,         0.0,       QString(), QString(),
            QString(), QString(), 0,         QString(),
            QString()};
}

QString SunucuSaati(Database &db, QString &hata)
{
    // Each expression gives the same eight characters, such as 14:05:09, so DOCTIME has one form
    // whatever the backend. The last one serves any backend that is neither SQLite nor PostgreSQL.
    const QString ifade = db.GetBackend() == Backend::SQLite
                              ? QStringLiteral("strftime('%H:%M:%S', 'now', 'localtime')")
                              : (db.GetBackend() == Backend::PostgreSQL
                                     ? QStringLiteral("to_char(LOCALTIMESTAMP, 'HH24:MI:SS')")
                                     : QStringLiteral("CONVERT(varchar(8), GETDATE(), 108)"));
    Query q(db);
    if (!q.OpenSql(QStringLiteral("SELECT ") + ifade + QStringLiteral(" AS NOWTIME")) ||
        q.IsEmpty()) {
        hata = q.LastError();
        return QString();
    }
    q.First();
    return q.FieldByIndex(0).AsString();
}

// Fills baslik and netToplam. For a document that is gone it returns true with baslik still null,
// which PosKaydiIstegiHazirla turns into a skip; false is kept for failures.
bool BaslikHazirla(TErpAktarimBaglami &b, qint64 kayit, bool ikinciGecis,
                   std::shared_ptr<MemTable> &baslik, double &netToplam, QString &hata)
{
    Query q(b.Db);
    // Two totals travel under other names: TOTAL is the document's NETTOTAL, the amount sent,
    // while HEADERTOTAL is its own TOTAL and serves only as the base of the discount rate.
    if (!q.OpenSql(
            QStringLiteral(
                "SELECT STF.LOGICALREF, STF.TYPE_, 1 AS USERNR, STF.BRANCH AS DIVREF, STF.KSCODE, "
                "STF.DATE_ AS DOCDATE, STF.STOPTIME AS DOCTIME, STF.CASHIERCODE, CASE WHEN "
                "STF.TYPE_ IN (0, 1, 4, 5) THEN 1 WHEN STF.TYPE_ IN (2, 3, 6, 7) THEN 2 ELSE 0 "
                "END AS DOCTYPE, STF.DOCNO, STF.STARTTIME AS FICHESTARTTIME, STF.STOPTIME AS "
                "FICHESTOPTIME, 0 AS LINECOUNT, STF.NETTOTAL AS TOTAL, COALESCE(STF.VATAMNT, 0) "
                "AS TAXTOTAL, STF.TOTAL AS HEADERTOTAL, ") +
                kBelgeToplami.arg(QStringLiteral("10, 11, 12")) +
                QStringLiteral(" AS DOCBUTTOMDISTOTAL, STF.TOTALDISCOUNTS AS LINEDISTOTAL, ") +
                kBelgeToplami.arg(QStringLiteral("11")) + QStringLiteral(" AS PROMOTIONDIS, ") +
                kBelgeToplami.arg(QStringLiteral("12")) +
                QStringLiteral(
                    " AS FLOATSCORE, STF.CUSTCARDNO AS CUSTOMERCARDNUM, 1 AS TRANSFERED, "
                    "STF.FICHENO AS DOCSEQNO, STF.POINTAMOUNT AS TOTALEARNSCORE, "
                    "STF.CONTROLGUID, STF.LOCALREPORTCURRTYPE AS RDCURRTYPE, "
                    "STF.LOCALREPORTCURRRATE AS RDCURRRATE, STF.REPORTNETTOTAL AS RDNETTOTAL, "
                    "STF.PTYPE, STF.ECRFICHENO, STF.ECRZNO, STF.ECRREGISTERCODE, "
                    "STF.PARENTCONTROLGUID, STF.RECEIPTNR, STF.FICHENO, STF.FICHETYPE FROM "
                    "BV_STFICHE STF WHERE STF.LOGICALREF = :R"),
            {{QStringLiteral("R"), kayit}})) {
        hata = q.LastError();
        return false;
    }
    if (q.IsEmpty())
        return true;
    q.First();
    netToplam = q.FieldByName(QStringLiteral("TOTAL")).AsFloat();
    // The document discount over the header's own TOTAL; nothing over a zero base.
    const double indirim = q.FieldByName(QStringLiteral("DOCBUTTOMDISTOTAL")).AsFloat();
    const double toplam = q.FieldByName(QStringLiteral("HEADERTOTAL")).AsFloat();
    // A discount of 15 on a total of 200 gives 7.5.
    const double oran = indirim == 0 || toplam == 0 ? 0 : indirim / toplam * 100;
    bool acikHesap = false;
    if (!ikinciGecis) {
        // A text left over from an earlier call would read as a failure of this one.
        hata.clear();
        acikHesap = AcikHesapOdemesiVarMi(b.Db, kayit, &hata);
        if (!hata.isEmpty())
            return false;
    }
    // The state is A in the second pass or when the document has an open account payment, and K
    // otherwise.
    const QVariantMap sabitler{{QStringLiteral("DOCSTATE"), ikinciGecis || acikHesap
                                                                ? QStringLiteral("A")
                                                                : QStringLiteral("K")},
                               {QStringLiteral("DOCBUTTOMDISPROP"), oran}};
    baslik = IstekTablosuYap(PosBaslikKolonlari(), q, sabitler, hata);
    if (!baslik)
        return false;
    // The query gave DOCTIME the document's STOPTIME; the second pass overwrites it with the
    // database's present time. An empty time is treated as a failure, so no record goes out with a
    // blank one.
    if (ikinciGecis) {
        const QString saat = SunucuSaati(b.Db, hata);
        if (saat.isEmpty())
            return false;
        IstekKolonunuDegistir(*baslik, QStringLiteral("DOCTIME"), saat);
    }
    return true;
}

// The sale, cancel and order lines with their own discounts and surcharges,
// then the document's shares: computed here over the lines as read, so that
// no line's result feeds another's.
std::shared_ptr<MemTable> SatirlariHazirla(TErpAktarimBaglami &b, qint64 kayit, int belgeTipi,
                                           double netToplam, QString &hata)
{
    // One result is walked twice: the first walk adds up discounts and surcharges, the second
    // builds the rows. The sums have to be complete first, as a discount line may come after the
    // line it belongs to.
    Query q(b.Db);
    if (!q.OpenSql(QStringLiteral("SELECT LOGICALREF, STFICHEREF, LINETYPE, ITEMREF, "
                                  "SALESMANCODE, VATDEPCODE, VAT, AMOUNT, PRICE, TOTAL, VATAMNT, "
                                  "BARCODE, POINTAMOUNT, NETAMOUNT, SELLCURRTYPE, SELLCURRRATE, "
                                  "RELATEDLINEREF, DISC1 FROM BV_STLINE WHERE STFICHEREF = :R "
                                  "ORDER BY LOGICALREF"),
                   {{QStringLiteral("R"), kayit}})) {
        hata = q.LastError();
        return nullptr;
    }
    struct Ilgili
    {
        double IndirimToplami = 0, IndirimOrani = 0, ArtirimToplami = 0, ArtirimOrani = 0;
    };
    // Keyed by the LOGICALREF of the line that a discount or surcharge line names in
    // RELATEDLINEREF.
    QHash<qint64, Ilgili> ilgili;
    double belgeIndirimi = 0, belgeArtirimi = 0;
    const auto f = [&q](const char *ad) { return q.FieldByName(QLatin1String(ad)); };
    for (q.First(); !q.Eof(); q.Next()) {
        const int tip = f("LINETYPE").AsInteger();
        const double toplam = f("TOTAL").AsFloat();
        const qint64 bagli = f("RELATEDLINEREF").AsLargeInt();
        // Rates are added up like the amounts, so discounts of 10 and 5 percent on one line count
        // as 15 percent, not as the 14.5 they would make one after the other.
        if (tip == 2 || tip == 16) {
            ilgili[bagli].IndirimToplami += toplam;
            ilgili[bagli].IndirimOrani += f("DISC1").AsFloat();
        } else if (tip == 4) {
            ilgili[bagli].ArtirimToplami += toplam;
            ilgili[bagli].ArtirimOrani += f("DISC1").AsFloat();
        } else if (tip == 10 || tip == 11 || tip == 12 || tip == 13 || tip == 15) {
            // These amounts belong to the document as a whole; PosPaylariniDagit shares them out
            // over the lines.
            belgeIndirimi += toplam;
        } else if (tip == 14) {
            belgeArtirimi += toplam;
        }
    }
    // The same four types get DOCTYPE 2 in the header's query, so a change to one list belongs in
    // the other too.
    const bool iade = belgeTipi == 2 || belgeTipi == 3 || belgeTipi == 6 || belgeTipi == 7;
    QList<QVariantList> satirlar;
    QList<TPosSatiri> paylar;
    for (q.First(); !q.Eof(); q.Next()) {
        const int tip = f("LINETYPE").AsInteger();
        if (tip != 0 && tip != 1 && tip != 3)
            continue;
        // For a line that nothing points to, value() returns an Ilgili of zeros, and the line
        // stays without a discount or surcharge of its own.
        const Ilgili i = ilgili.value(f("LOGICALREF").AsLargeInt());
        TPosSatiri p;
        // A line of type 1 is activity 1 even in a return; types 0 and 3 become 2 in a return and
        // 0 otherwise.
        p.AktiviteTipi = tip == 1 ? 1 : (iade ? 2 : 0);
        p.Miktar = f("NETAMOUNT").AsFloat();
        p.BirimFiyat = f("PRICE").AsFloat();
        const double toplam = f("TOTAL").AsFloat();
        if (i.IndirimToplami != 0) {
            // Amount and rate come from different figures. Price 10, net quantity 4 and a summed
            // rate of 15 give a discount of 6; the rate is the summed discount over the line's
            // TOTAL, so 6 over 40 gives 15. A TOTAL of 0 gives rate 0 instead of a division by
            // zero.
            p.SatirIndirimi = p.BirimFiyat * p.Miktar * i.IndirimOrani / 100;
            p.SatirIndirimOrani = toplam == 0 ? 0 : i.IndirimToplami / toplam * 100;
        }
        if (i.ArtirimToplami != 0)
            p.SatirArtirimi = p.BirimFiyat * p.Miktar * i.ArtirimOrani / 100;
        // Both lists grow together, so one index names the same line in each when the shares are
        // copied back.
        paylar << p;
        // The plain 0.0 entries hold places for the discount, its rate and the surcharge, which
        // are final only after the sharing. A NULL VATAMNT is sent as 0.
        satirlar << QVariantList{f("LOGICALREF").Value(),
                                 f("STFICHEREF").Value(),
                                 f("ITEMREF").Value(),
                                 p.AktiviteTipi,
                                 f("SALESMANCODE").Value(),
                                 f("VATDEPCODE").Value(),
                                 f("VAT").Value(),
                                 f("AMOUNT").Value(),
                                 f("PRICE").Value(),
                                 f("TOTAL").Value(),
                                 f("VATAMNT").IsNull() ? QVariant(0.0) : f("VATAMNT").Value(),
                                 0.0,
                                 0.0,
                                 f("BARCODE").Value(),
                                 f("POINTAMOUNT").Value(),
                                 f("NETAMOUNT").Value(),
                                 f("SELLCURRTYPE").Value(),
                                 f("SELLCURRRATE").Value(),
                                 0.0};
    }
    PosPaylariniDagit(paylar, netToplam, belgeIndirimi, belgeArtirimi);
    for (int r = 0; r < satirlar.size(); ++r) {
        satirlar[r][11] = paylar[r].SatirIndirimi;
        satirlar[r][12] = paylar[r].SatirIndirimOrani;
        satirlar[r][18] = paylar[r].SatirArtirimi;
    }
    return IstekTablosuYap(PosSatirKolonlari(), satirlar);
}

std::shared_ptr<MemTable> OdemeleriHazirla(TErpAktarimBaglami &b, qint64 kayit, bool ikinciGecis,
                                           double netToplam, QString &hata)
{
    QList<QVariantList> satirlar;
    if (ikinciGecis) {
        // The second pass does not read the payments: a single row of type 0 carries the whole net
        // total.
        satirlar << ToplamOdemeSatiri(kayit, 0, netToplam);
        return IstekTablosuYap(PosOdemeKolonlari(), satirlar);
    }
    Query q(b.Db);
    if (!q.OpenSql(QStringLiteral("SELECT TYPE_, POINTPAYMENTTYPE, TOTAL, TRANSCURRTYPE, "
                                  "TRANSCURRRATE, POSACQID, POSAUTHCODE, POSBATCHNUM, "
                                  "POSCARDTYPE, POSINSTCNT, POSTERMINALID, POSISSUERID FROM "
                                  "BV_STPAYMENT WHERE STFICHEREF = :R AND PAYMENTTYPE IN (1, 2) "
                                  "AND TYPE_ IN (0, 1, 2, 3, 4, 5, 6, 10) ORDER BY LOGICALREF"),
                   {{QStringLiteral("R"), kayit}})) {
        hata = q.LastError();
        return nullptr;
    }
    const auto f = [&q](const char *ad) { return q.FieldByName(QLatin1String(ad)); };
    for (q.First(); !q.Eof(); q.Next()) {
        const int tip = f("TYPE_").AsInteger();
        satirlar << QVariantList{kayit,
                                 PosOdemeTipi(tip, f("POINTPAYMENTTYPE").AsInteger()),
                                 f("TOTAL").Value(),
                                 tip == 1 ? QStringLiteral("1") : QStringLiteral("NULL"),
                                 f("TRANSCURRTYPE").Value(),
                                 f("TRANSCURRRATE").Value(),
                                 f("POSACQID").Value(),
                                 f("POSAUTHCODE").Value(),
                                 f("POSBATCHNUM").Value(),
                                 f("POSCARDTYPE").Value(),
                                 f("POSINSTCNT").Value(),
                                 f("POSTERMINALID").Value(),
                                 f("POSISSUERID").Value()};
    }
    // The installment transactions, then the installment lines: one row each, in total.
    Query t(b.Db);
    // One row with four values, read by index below: count and sum of the transactions with
    // CASHTYPE 6, then count and sum of the installment lines.
    if (!t.OpenSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM BV_PAYTRANS WHERE STFICHEREF = "
                                  ":R AND CASHTYPE = 6) AS PTCOUNT, (SELECT COALESCE(SUM(TOTAL), "
                                  "0) FROM BV_PAYTRANS WHERE STFICHEREF = :R AND CASHTYPE = 6) AS "
                                  "PTTOTAL, (SELECT COUNT(*) FROM BV_INSTALLLINE WHERE STFICHEREF "
                                  "= :R) AS INSTCOUNT, (SELECT COALESCE(SUM(TOTAL), 0) FROM "
                                  "BV_INSTALLLINE WHERE STFICHEREF = :R) AS INSTTOTAL"),
                   {{QStringLiteral("R"), kayit}}) ||
        t.IsEmpty()) {
        hata = t.LastError();
        return nullptr;
    }
    t.First();
    // The count decides and not the sum, so installments adding up to 0 still give a row. Three
    // transactions of 50 become one row of type 5 with 150; a document that has installment lines
    // as well gets a second such row.
    if (t.FieldByIndex(0).AsInteger() > 0)
        satirlar << ToplamOdemeSatiri(kayit, 5, t.FieldByIndex(1).AsFloat());
    if (t.FieldByIndex(2).AsInteger() > 0)
        satirlar << ToplamOdemeSatiri(kayit, 5, t.FieldByIndex(3).AsFloat());
    return IstekTablosuYap(PosOdemeKolonlari(), satirlar);
}

// The passes share name, operation and table; they differ in the selection and in the flag given
// to the builder. A document whose POSMASTERREF was filled in the first pass is not picked by the
// second.
TErpAdimi PosAdimi(bool ikinciGecis)
{
    TErpAdimi adim;
    adim.Ad = QStringLiteral("PosKayitlariniAktar");
    adim.Islem = QStringLiteral("MarketeSatisGonder");
    adim.Tablo = QStringLiteral("BV_STFICHE");
    // The first pass takes the documents marked -1 too; the second only those
    // the ERP has.
    adim.Secim =
        QStringLiteral("SELECT STF.LOGICALREF FROM BV_STFICHE STF WHERE COALESCE(STF.LOGOFICHEREF, "
                       "0) %1 AND COALESCE(STF.POSMASTERREF, 0) = 0 AND STF.CANCELLED = 0 AND "
                       "STF.TYPE_ IN (0, 1, 2, 3, 4, 5, 6, 7) AND STF.DOCSTATE = %2 ORDER BY "
                       "STF.LOGICALREF")
            .arg(ikinciGecis ? QStringLiteral("> 0") : QStringLiteral("<> 0"),
                 ikinciGecis ? QStringLiteral("0") : QStringLiteral("1"));
    // The flag is captured by value because the lambda is returned inside the step; a reference to
    // the parameter would dangle once this function ends.
    adim.Hazirla = [ikinciGecis](TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek,
                                 QString &hata) {
        return PosKaydiIstegiHazirla(b, kayit, ikinciGecis, istek, hata);
    };
    adim.Gonder = [](ServiceSoap &s, const QStringList &d) {
        return s.MarketeSatisGonder(d.value(0), d.value(1), d.value(2));
    };
    adim.GeriYaz = [](TErpAktarimBaglami &b, qint64 kayit, const QString &, int referans,
                      const TErpIstegi &, QString &hata) {
        // The column is named because LOGOFICHEREF in the same row holds a different reference,
        // which the selection tests.
        return ErpReferansiYaz(b.Db, QStringLiteral("BV_STFICHE"), kayit, referans, hata,
                               QStringLiteral("POSMASTERREF"));
    };
    return adim;
}

} // namespace

bool SiparisliAcikHesapOdemesiVarMi(Database &db, qint64 belge, QString *hata)
{
    // Type 11 is not among the payment types OdemeleriHazirla reads; in the first pass one such
    // payment keeps the whole document out.
    return OdemeTipiVarMi(db, belge, 11, hata);
}

bool AcikHesapOdemesiVarMi(Database &db, qint64 belge, QString *hata)
{
    // A payment of type 10 sets the header's DOCSTATE to A in the first pass and goes out with
    // payment code 21.
    return OdemeTipiVarMi(db, belge, 10, hata);
}

// Changes the lines in place. Each result depends on the line's own values and the two document
// rates, so the order of the lines does not matter. The surcharge share is worked out from price
// and quantity without the discount.
void PosPaylariniDagit(QList<TPosSatiri> &satirlar, double netToplam, double belgeIndirimi,
                       double belgeArtirimi)
{
    // The net total has the discount taken off and the surcharge added, so each base undoes its
    // own part: net 180 with a discount of 20 gives base 200 and pd 10, net 110 with a surcharge
    // of 10 gives base 100 and ps 10.
    const double indirimTabani = netToplam + belgeIndirimi;
    const double artirimTabani = netToplam - belgeArtirimi;
    // Without a discount, or over a zero base, the rate is 0. A negative rate has no effect
    // either, since the loop applies only rates above 0.
    const double pd =
        belgeIndirimi == 0 || indirimTabani == 0 ? 0 : belgeIndirimi / indirimTabani * 100;
    const double ps =
        belgeArtirimi == 0 || artirimTabani == 0 ? 0 : belgeArtirimi / artirimTabani * 100;
    for (TPosSatiri &s : satirlar) {
        // Cancel lines and lines without a quantity or a price take no share.
        if (s.Miktar <= 0 || s.BirimFiyat <= 0 || s.AktiviteTipi == 1)
            continue;
        const double t = s.Miktar * s.BirimFiyat;
        if (pd > 0) {
            // Two pieces at 50 with a discount of 10 of their own and pd 10: t is 100, n is 90 *
            // 10 / 100 = 9, and both rate and discount become 19. The rate is set before the
            // discount grows; the other way round n would count twice and the rate would be 28.
            const double n = (t > 0 ? t - s.SatirIndirimi : t) * pd / 100;
            s.SatirIndirimOrani = (s.SatirIndirimi + n) / t * 100;
            s.SatirIndirimi += n;
        }
        if (ps > 0) {
            // The share is taken on top of the line's own surcharge: t 100, surcharge 5 and ps 10
            // give n 10.5, together 15.5 before rounding.
            const double n = (t > 0 ? t + s.SatirArtirimi : t) * ps / 100;
            s.SatirArtirimi = RoundAmount(-6, s.SatirArtirimi + n);
        }
    }
}

// Calls the builders one after another and stops at the first failure. Dosyalar is assigned only
// when header, lines and payments are all there, so a request is never left with some of them.
bool PosKaydiIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, bool ikinciGecis, TErpIstegi &istek,
                           QString &hata)
{
    // A document with an order on open account never becomes a POS record.
    if (!ikinciGecis) {
        // Cleared because hata is the only sign that tells a failed read from a document without
        // such a payment.
        hata.clear();
        const bool siparisli = SiparisliAcikHesapOdemesiVarMi(b.Db, kayit, &hata);
        if (!hata.isEmpty())
            return false;
        if (siparisli) {
            istek.Atla = true;
            return true;
        }
    }
    std::shared_ptr<MemTable> baslik;
    double netToplam = 0;
    if (!BaslikHazirla(b, kayit, ikinciGecis, baslik, netToplam, hata))
        return false;
    if (!baslik || baslik->IsEmpty()) {
        istek.Atla = true;
        return true;
    }
    baslik->First();
    // The type decides whether the lines count as returns, so the header has to be built before
    // them.
    const int belgeTipi = baslik->FieldByName(QStringLiteral("TYPE_")).AsInteger();
    const std::shared_ptr<MemTable> satirlar =
        SatirlariHazirla(b, kayit, belgeTipi, netToplam, hata);
    if (!satirlar)
        return false;
    const std::shared_ptr<MemTable> odemeler =
        OdemeleriHazirla(b, kayit, ikinciGecis, netToplam, hata);
    if (!odemeler)
        return false;
    // Gonder passes the documents by position, so header, lines and payments have to stay in this
    // order.
    istek.Dosyalar = {{QStringLiteral("BelgeBaslik_POS.xml"), baslik},
                      {QStringLiteral("BelgeHareket_POS.xml"), satirlar},
                      {QStringLiteral("BelgeOdeme_POS.xml"), odemeler}};
    return true;
}

// Runs both passes and reports them to the caller as one step, under the name and run state of the
// first.
TErpAdimSonucu PosKayitlariniAktar(TErpAktarimBaglami &b)
{
    TErpAdimSonucu ilk = AdimiCalistir(b, PosAdimi(false));
    // A service that did not answer the probe, or an error, leaves the open
    // documents for the next run even when it is back meanwhile.
    if (ilk.ServisYok || ilk.Hata || !ilk.Calisti)
        return ilk;
    const TErpAdimSonucu ikinci = AdimiCalistir(b, PosAdimi(true));
    // Counts are added, so 5 and 3 selected documents give 8. The service state and the error are
    // taken from the second pass, as the first had neither when this point is reached.
    ilk.Secilen += ikinci.Secilen;
    ilk.Gonderilen += ikinci.Gonderilen;
    ilk.Aktarilan += ikinci.Aktarilan;
    ilk.Reddedilen += ikinci.Reddedilen;
    ilk.ServisYok = ikinci.ServisYok;
    ilk.Hata = ikinci.Hata;
    ilk.HataMetni = ikinci.HataMetni;
    return ilk;
}
