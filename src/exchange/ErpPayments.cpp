/*
 * Sends payments, cash and bank slips, points and gift cheques to the ERP, one record to a
 * request. Each sending function fills a step for AdimiCalistir: a query that selects records, a
 * prepare function that builds one document through TekDosya, and a write-back for the returned
 * reference. Payments and slips share a column layout and a service operation; points and cheques
 * share a layout and the table BV_PUANLINE. A payment waits until its sales document has a
 * reference, so the documents have to be transferred before it can go.
 */
#include "ErpTransfer.h"

#include "db/Database.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

// The payment layout of "BelgeOdeme.xml"; a slip ("BelgeTahsilat.xml") stops
// after LOGOCRMREF.
const QString kOdemeDuzeni = QStringLiteral(
    "LOGICALREF, TYPE_ i, TOTAL, LOGOCLREF i, FINKSREF, BNACCREF, DUEDATE, SERIALNO t, "
    "BNNAME t, BNBRANCHNO t, BNACCOUNTNO t, OWING t, CONTROLGUID, CURTOTAL f, BRANCH, DATE_ D, "
    "KSCODE t, TIME_ t, GENEXCTYPE, LINEEXCTYPE, TRANSCURRTYPE, REPORTCURRTYPE, "
    "TRANSCURRRATE, REPORTCURRRATE, FICHENO t, DOCNO t, STFICHE_CONTROLGUID t, CASHIERCODE, "
    "WHOUSE, FACTORY, DEPARTMENT, PAYMENTTYPE, STFICHEREF i, CUSTCARDNO t, STFICHETYPE i, "
    "LOGOINVREF i, CASHTYPE i, PAYNR i, BNFICHETYPE i, MAKBUZNO t, ORDEREXISTS i, "
    "EXPLANATION, LOGOPAYPLANCODE t, POINTPAYMENTTYPE i, OPERATIONTYPE i, INSTALLPAY i, "
    "LOGOCRMREF i");

const TErpIstekKolonlari &OdemeKolonlari()
{
    // The shared layout is extended only at its end, since the slip uses the same string without
    // these columns.
    static const TErpIstekKolonlari k(
        kOdemeDuzeni + QStringLiteral(", LOGOCLREF1 i, POSACQID, POSAUTHCODE, POSBATCHNUM, "
                                      "POSCARDTYPE, POSINSTCNT, POSTERMINALID, POSISSUERID, "
                                      "STFICHE_PARENTCONTROLGUID t"),
        {QStringLiteral("BV_STPAYMENT")});
    return k;
}

const TErpIstekKolonlari &FisKolonlari()
{
    // The names the slip shares with a payment take the payment's kinds.
    static const TErpIstekKolonlari k(kOdemeDuzeni, {QStringLiteral("BV_STPAYMENT")});
    return k;
}

// Common to points and gift cheques, which are rows of one table; HediyeCekiKolonlari adds the
// cheque's own columns after it.
const QString kPuanDuzeni =
    QStringLiteral("LOGICALREF, TYPE_, STFICHEREF, PAYMENTREF, LOGOPUANLINEREF, DATE_, BRANCH, "
                   "KSCODE, CASHIERCODE, LOGOCRMREF, CUSTCARDNO, PUAN, PUANPRICE, "
                   "UNITPUANPRICE, PAYMENTTOTAL, CONTROLGUID");

const TErpIstekKolonlari &PuanKolonlari()
{
    static const TErpIstekKolonlari k(kPuanDuzeni, {QStringLiteral("BV_PUANLINE")});
    return k;
}

const TErpIstekKolonlari &HediyeCekiKolonlari()
{
    static const TErpIstekKolonlari k(
        kPuanDuzeni + QStringLiteral(", STATUS, CHEQUENO, STARTDATE, ENDDATE, STARTTIME, "
                                     "STOPTIME, GIVETYPE, GIVEVALUE, LIMITTYPE, LIMITVALUE"),
        {QStringLiteral("BV_PUANLINE")});
    return k;
}

// Leaves the request in one of three states: false when the read failed, true with Atla when no
// row was found, true with a single document otherwise. The queries passed in name the record :R.
bool TekDosya(TErpAktarimBaglami &b, const TErpIstekKolonlari &kolonlar, const QString &sql,
              const QString &dosya, qint64 kayit, TErpIstegi &istek, QString &hata)
{
    const std::shared_ptr<MemTable> t = ErpIstekTablosuOku(b.Db, kolonlar, sql, kayit, hata);
    if (!t)
        return false;
    // No row is not an error: the record may be gone or, for a payment, the sales document its
    // query joins to.
    if (t->IsEmpty()) {
        istek.Atla = true;
        return true;
    }
    istek.Dosyalar = {{dosya, t}};
    return true;
}

// Fills what points and cheques have in common. Hazirla and Gonder are not set here, so the caller
// has to set both before it runs the step.
TErpAdimi PuanAdimi(const QString &ad, const QString &islem, const QString &secim)
{
    TErpAdimi adim;
    adim.Ad = ad;
    adim.Islem = islem;
    adim.Tablo = QStringLiteral("BV_PUANLINE");
    adim.Secim = secim;
    adim.GeriYaz = [](TErpAktarimBaglami &b, qint64 kayit, const QString &, int referans,
                      const TErpIstegi &, QString &hata) {
        // Both selections over BV_PUANLINE test LOGOPUANLINEREF; with the reference in another
        // column the row would be picked again on the next run.
        return ErpReferansiYaz(b.Db, QStringLiteral("BV_PUANLINE"), kayit, referans, hata,
                               QStringLiteral("LOGOPUANLINEREF"));
    };
    return adim;
}

} // namespace

// The left join repeats the payment for each matching BV_PAYTRANS row: three transactions with its
// GUID give three rows with the same LOGICALREF and TOTAL, so adding up TOTAL over the rows does
// not give the payment's amount. A document with FICHETYPE 3 sends TYPE_ 6 whatever the payment's
// own type is, and a missing BNFICHETYPE becomes 1.
bool OdemeIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek, QString &hata)
{
    // One "Table" for each payment transaction of the document with the
    // payment's GUID (none: one with cash type and number 0).
    return TekDosya(
        b, OdemeKolonlari(),
        QStringLiteral(
            "SELECT PYM.LOGICALREF, CASE WHEN STF.FICHETYPE = 3 THEN 6 ELSE PYM.TYPE_ END AS "
            "TYPE_, PYM.TOTAL, PYM.LOGOCLREF, PYM.FINKSREF, PYM.BNACCREF, PYM.DUEDATE, "
            "PYM.SERIALNO, PYM.BNNAME, PYM.BNBRANCHNO, PYM.BNACCOUNTNO, PYM.OWING, "
            "PYM.CONTROLGUID, PYM.CURTOTAL, PYM.BRANCH, PYM.DATE_, PYM.KSCODE, PYM.TIME_, "
            "PYM.GENEXCTYPE, PYM.LINEEXCTYPE, PYM.TRANSCURRTYPE, PYM.REPORTCURRTYPE, "
            "PYM.TRANSCURRRATE, PYM.REPORTCURRRATE, STF.FICHENO, STF.DOCNO, STF.CONTROLGUID AS "
            "STFICHE_CONTROLGUID, PYM.CASHIERCODE, PYM.WHOUSE, PYM.FACTORY, PYM.DEPARTMENT, "
            "PYM.PAYMENTTYPE, PYM.STFICHEREF, PYM.CUSTCARDNO, STF.TYPE_ AS STFICHETYPE, "
            "STF.LOGOFICHEREF AS LOGOINVREF, COALESCE(PT.CASHTYPE, 0) AS CASHTYPE, "
            "COALESCE(PT.LINENR, 0) AS PAYNR, COALESCE(PYM.BNFICHETYPE, 1) AS BNFICHETYPE, "
            "PYM.RECEIPTNR AS MAKBUZNO, CASE WHEN EXISTS (SELECT 1 FROM BV_STLINE L WHERE "
            "L.STFICHEREF = STF.LOGICALREF AND L.LINETYPE = 3) THEN 1 ELSE 0 END AS "
            "ORDEREXISTS, PYM.EXPLANATION, PYM.LOGOPAYPLANCODE, PYM.POINTPAYMENTTYPE, "
            "STF.OPERATIONTYPE, PYM.INSTALLPAY, PYM.LOGOCRMREF, 0 AS LOGOCLREF1, PYM.POSACQID, "
            "PYM.POSAUTHCODE, PYM.POSBATCHNUM, PYM.POSCARDTYPE, PYM.POSINSTCNT, "
            "PYM.POSTERMINALID, PYM.POSISSUERID, STF.PARENTCONTROLGUID AS "
            "STFICHE_PARENTCONTROLGUID FROM BV_STPAYMENT PYM INNER JOIN BV_STFICHE STF ON "
            "STF.LOGICALREF = PYM.STFICHEREF LEFT JOIN BV_PAYTRANS PT ON PT.STFICHEREF = "
            "PYM.STFICHEREF AND PT.CONTROLGUID = PYM.CONTROLGUID WHERE PYM.LOGICALREF = :R "
            "ORDER BY PT.LOGICALREF"),
        QStringLiteral("BelgeOdeme.xml"), kayit, istek, hata);
}

// A slip has no sales document, so STFICHEREF, CUSTCARDNO and LOGOINVREF go out as 0 or empty. Its
// own values fill other columns: DATE_ also gives DUEDATE, TOTAL gives CURTOTAL, SPECODE gives
// KSCODE and CONTROLGUID gives STFICHE_CONTROLGUID. The select supplies each name of the shared
// layout by alias or constant, so a column added to kOdemeDuzeni needs a value here too.
bool KasaBankaFisiIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek,
                                QString &hata)
{
    return TekDosya(
        b, FisKolonlari(),
        QStringLiteral(
            "SELECT CLF.LOGICALREF, CLF.TYPE_, CLF.TOTAL, CLF.CLIENTREF AS LOGOCLREF, "
            "CLF.FINKSREF, CLF.BNACCREF, CLF.DATE_ AS DUEDATE, '0' AS SERIALNO, '' AS BNNAME, "
            "'0' AS BNBRANCHNO, '' AS BNACCOUNTNO, '' AS OWING, CLF.CONTROLGUID, CLF.TOTAL AS "
            "CURTOTAL, CLF.BRANCH, CLF.DATE_, CLF.SPECODE AS KSCODE, CLF.TIME AS TIME_, "
            "CLF.GENEXCTYPE, CLF.LINEEXCTYPE, CLF.TRANSCURRTYPE, CLF.REPORTCURRTYPE, "
            "CLF.TRANSCURRRATE, CLF.REPORTCURRRATE, CLF.FICHENO, '' AS DOCNO, CLF.CONTROLGUID "
            "AS STFICHE_CONTROLGUID, CLF.CASHIERCODE, CLF.WHOUSE, CLF.FACTORY, CLF.DEPARTMENT, "
            "CLF.PAYMENTTYPE, 0 AS STFICHEREF, '' AS CUSTCARDNO, 0 AS STFICHETYPE, 0 AS "
            "LOGOINVREF, 0 AS CASHTYPE, 0 AS PAYNR, CASE WHEN CLF.TYPE_ = 1 THEN 1 ELSE 0 END "
            "AS BNFICHETYPE, CLF.RECEIPTNR AS MAKBUZNO, 0 AS ORDEREXISTS, CLF.EXPLANATION, '' "
            "AS LOGOPAYPLANCODE, 0 AS POINTPAYMENTTYPE, 1 AS OPERATIONTYPE, 0 AS INSTALLPAY, 0 "
            "AS LOGOCRMREF FROM BV_CLFICHE CLF WHERE CLF.LOGICALREF = :R"),
        QStringLiteral("BelgeTahsilat.xml"), kayit, istek, hata);
}

bool PuanIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek, QString &hata)
{
    return TekDosya(b, PuanKolonlari(),
                    QStringLiteral("SELECT * FROM BV_PUANLINE WHERE LOGICALREF = :R"),
                    QStringLiteral("PuanBilgisi.xml"), kayit, istek, hata);
}

// Reads the same row as PuanIstegiHazirla; the longer layout and the document name are what make
// it a cheque.
bool HediyeCekiIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek, QString &hata)
{
    return TekDosya(b, HediyeCekiKolonlari(),
                    QStringLiteral("SELECT * FROM BV_PUANLINE WHERE LOGICALREF = :R"),
                    QStringLiteral("HediyeCekBilgisi.xml"), kayit, istek, hata);
}

// The selection also holds back a payment that names a customer card but has no CRM reference:
// with CUSTCARDNO empty it can go at once, with CUSTCARDNO 'K1' and LOGOCRMREF 0 it waits until
// CariyiGeriYaz or CrmReferanslariniTamamla supplies one. Payments of cancelled documents, and
// those whose SENDERP is not 1, are left out.
TErpAdimSonucu OdemeleriAktar(TErpAktarimBaglami &b)
{
    TErpAdimi adim;
    adim.Ad = QStringLiteral("OdemeleriAktar");
    adim.Islem = QStringLiteral("LogoyaOdemeGonder");
    adim.Tablo = QStringLiteral("BV_STPAYMENT");
    // After their document has a reference of the ERP (a document marked -1
    // never sends its payments); a refused payment (below 0) goes again.
    adim.Secim = QStringLiteral(
        "SELECT PYM.LOGICALREF FROM BV_STPAYMENT PYM INNER JOIN BV_STFICHE STF ON "
        "STF.LOGICALREF = PYM.STFICHEREF WHERE COALESCE(STF.LOGOFICHEREF, 0) > 0 AND "
        "COALESCE(PYM.LOGOFICHEREF, 0) <= 0 AND PYM.SENDERP = 1 AND COALESCE(STF.CANCELLED, 0) "
        "= 0 AND (COALESCE(PYM.LOGOCRMREF, 0) > 0 OR COALESCE(PYM.CUSTCARDNO, '') = '') ORDER "
        "BY PYM.LOGICALREF");
    adim.Hazirla = OdemeIstegiHazirla;
    adim.Gonder = [](ServiceSoap &s, const QStringList &d) {
        return s.LogoyaOdemeGonder(d.value(0));
    };
    adim.GeriYaz = [](TErpAktarimBaglami &b, qint64 kayit, const QString &, int referans,
                      const TErpIstegi &, QString &hata) {
        return ErpReferansiYaz(b.Db, QStringLiteral("BV_STPAYMENT"), kayit, referans, hata);
    };
    return AdimiCalistir(b, adim);
}

// Rows of TYPE_ 0 and 1 go here and those of TYPE_ 2 in HediyeCekleriniAktar, so the two
// selections never pick the same row.
TErpAdimSonucu PuanlariAktar(TErpAktarimBaglami &b)
{
    // Earned and spent points, once their customer has a CRM reference.
    TErpAdimi adim = PuanAdimi(QStringLiteral("PuanlariAktar"), QStringLiteral("LogoyaPuanGonder"),
                               QStringLiteral("SELECT PL.LOGICALREF FROM BV_PUANLINE PL WHERE "
                                              "COALESCE(PL.LOGOPUANLINEREF, 0) = 0 AND PL.TYPE_ "
                                              "IN (0, 1) AND PL.LOGOCRMREF > 0 ORDER BY "
                                              "PL.LOGICALREF"));
    adim.Hazirla = PuanIstegiHazirla;
    // The document is the second argument here, not the first as it is for a payment.
    adim.Gonder = [](ServiceSoap &s, const QStringList &d) {
        return s.LogoyaPuanGonder(0, d.value(0));
    };
    return AdimiCalistir(b, adim);
}

// Unlike points, a cheque is picked without regard to its LOGOCRMREF, so it can go before its
// customer has a reference.
TErpAdimSonucu HediyeCekleriniAktar(TErpAktarimBaglami &b)
{
    TErpAdimi adim =
        PuanAdimi(QStringLiteral("HediyeCekleriniAktar"), QStringLiteral("LogoyaHediyeCekiGonder"),
                  QStringLiteral("SELECT PL.LOGICALREF FROM BV_PUANLINE PL WHERE "
                                 "COALESCE(PL.LOGOPUANLINEREF, 0) = 0 AND PL.TYPE_ IN (2) ORDER BY "
                                 "PL.LOGICALREF"));
    adim.Hazirla = HediyeCekiIstegiHazirla;
    adim.Gonder = [](ServiceSoap &s, const QStringList &d) {
        return s.LogoyaHediyeCekiGonder(0, d.value(0));
    };
    return AdimiCalistir(b, adim);
}

// Uses the payments' service operation with another table. TErpDenemeleri looks an attempt up by
// operation, table and record, so payment 15 and slip 15 are kept apart only by Tablo.
TErpAdimSonucu KasaBankaFisleriniAktar(TErpAktarimBaglami &b)
{
    TErpAdimi adim;
    adim.Ad = QStringLiteral("KasaBankaFisleriniAktar");
    adim.Islem = QStringLiteral("LogoyaOdemeGonder");
    adim.Tablo = QStringLiteral("BV_CLFICHE");
    // A slip whose reference is below 0 is not picked again, while a payment would be.
    adim.Secim = QStringLiteral("SELECT CLF.LOGICALREF FROM BV_CLFICHE CLF WHERE "
                                "COALESCE(CLF.LOGOFICHEREF, 0) = 0 ORDER BY CLF.LOGICALREF");
    adim.Hazirla = KasaBankaFisiIstegiHazirla;
    adim.Gonder = [](ServiceSoap &s, const QStringList &d) {
        return s.LogoyaOdemeGonder(d.value(0));
    };
    adim.GeriYaz = [](TErpAktarimBaglami &b, qint64 kayit, const QString &, int referans,
                      const TErpIstegi &, QString &hata) {
        return ErpReferansiYaz(b.Db, QStringLiteral("BV_CLFICHE"), kayit, referans, hata);
    };
    return AdimiCalistir(b, adim);
}
