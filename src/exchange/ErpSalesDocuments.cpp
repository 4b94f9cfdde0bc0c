/*
 * Prepares sales documents and their installment lines as ERP requests and describes how each kind
 * is picked, sent and marked as done. Each of the two transfers fills a step with a selection
 * query, a function that builds the request files, the service call and the write-back, then hands
 * it to AdimiCalistir. The state they share is the LOGOFICHEREF column: empty or 0 means still to
 * go, and any other value takes the record out of the selection. Installments wait until their
 * document's column is filled, so documents have to be transferred before them.
 */
#include "ErpTransfer.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "db/Database.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

// "BelgeBaslik.xml": the header.
const TErpIstekKolonlari &BaslikKolonlari()
{
    // Static, so the list is parsed on the first call and shared afterwards. CASHTYPE and
    // INSTALLCOUNT are worked out by the query in SatisBelgesiIstegiHazirla, so their kind is
    // written here. DATE_ loses its time of day.
    static const TErpIstekKolonlari k(
        QStringLiteral(
            "LOGICALREF, BRANCH, WHOUSE, FACTORY, DEPARTMENT, KSCODE, DATE_ D, CASHIERCODE, "
            "TYPE_, STOPTIME, LOGOCLREF, DOCNO, GENEXCTYPE, LINEEXCTYPE, TRANSCURRTYPE, "
            "REPORTCURRTYPE, TRANSCURRRATE, REPORTCURRRATE, CONTROLGUID, FICHENO, "
            "SALESMANCODE, LOGOCRMREF, CUSTCARDNO, LOGOPAYPLANCODE, RECEIPTNR, CASHTYPE i, "
            "OPERATIONTYPE, SHIPLOC_CODE, INSTALLCOUNT i, FICHEBARCODE, FICHEBARCODE2, "
            "EXPLANATION, FICHETYPE, TRADINGGRP, SENDEINV, ECRFICHENO, ECRZNO, "
            "ECRREGISTERCODE, PARENTCONTROLGUID"),
        {QStringLiteral("BV_STFICHE")});
    return k;
}

// "BelgeHareket.xml": the lines that go, TOTAL being the amount without VAT.
const TErpIstekKolonlari &HareketKolonlari()
{
    // The columns with a written kind are those the query computes, takes from elsewhere or
    // renames: TOTAL, for instance, is filled from VATMATRAH. The rest take their kind from
    // BV_STLINE.
    static const TErpIstekKolonlari k(
        QStringLiteral("LOGICALREF, STFICHEREF, LINETYPE i, ITEMREF, VARIANTREF, ITEMSERIALNO, "
                       "UNITCODE, VAT, NETAMOUNT, PRICE, DISC1, SERINOSTATUS i, SALESMANCODE, "
                       "BARCODE, DISC1CODE, TRANSCODE, ACTIVATIONREF, TOTAL f, VATAMNT, "
                       "SELLCURRCODE, CURRSELLPRICE, SELLCURRRATE, CURRTOTAL, SELLCURRTYPE, "
                       "RELATEDLINETYPE i, SHIPDATE, ADDTAXRATE, ADDTAXAMOUNT, SALEITEMID"),
        {QStringLiteral("BV_STLINE")});
    return k;
}

const TErpIstekKolonlari &SeriKolonlari()
{
    static const TErpIstekKolonlari k(QStringLiteral("STFICHEREF, STLINEREF, ITEMREF, SERIALNO"),
                                      {QStringLiteral("BV_SLTRANS")});
    return k;
}

const TErpIstekKolonlari &PlanKolonlari()
{
    // No table stands behind these columns, so each needs a written kind. Their order must match
    // the rows built by BelgeTaksitPlaniniHesapla, which are matched by position and not by name.
    static const TErpIstekKolonlari k(QStringLiteral("LINENR i, DATE_ d, DUEDATE d, TOTAL f"), {});
    return k;
}

// "Taksitler.xml": an installment line with its document's reference.
const TErpIstekKolonlari &TaksitKolonlari()
{
    // LOGOFICHEREF is the document's reference here, not the installment's own column of that
    // name, and ORDEREXISTS is computed by the query.
    static const TErpIstekKolonlari k(
        QStringLiteral("LOGICALREF, TYPE_, DATE_, DUEDATE, LOGOCLREF, LOGOCRMREF, BRANCH, "
                       "WHOUSE, FACTORY, DEPARTMENT, KSCODE, CASHIERCODE, CUSTCARDNO, "
                       "TRANSCURRTYPE, REPORTCURRTYPE, TRANSCURRRATE, REPORTCURRRATE, TOTAL, "
                       "CONTROLGUID, LINENR, LOGOFICHEREF i, ORDEREXISTS i"),
        {QStringLiteral("BV_INSTALLLINE")});
    return k;
}

// The lines a document sends: not cancelled (1), with a quantity.
const QString kGidenSatirlar =
    QStringLiteral("STL.NETAMOUNT > 0 AND STL.LINETYPE IN (0, 3, 2, 4, 5, 10, 11, 12, 13, 14, "
                   "15, 16)");

} // namespace

QList<QVariantList> BelgeTaksitPlaniniHesapla(const QList<TOdemeHareketi> &hareketler)
{
    struct Grup
    {
        int SatirNo = 1;
        QDateTime Tarih;
        QDateTime Vade;
        double Toplam = 0;
    };
    // Keeps the earlier of two dates and ignores invalid ones, so a movement without a date cannot
    // wipe out one already found.
    const auto enErken = [](QDateTime &hedef, const QDateTime &deger) {
        if (deger.isValid() && (!hedef.isValid() || deger < hedef))
            hedef = deger;
    };
    // 1. By cash type and line number: an installment (cash type 6) keeps its line number.
    std::map<std::tuple<bool, int, int>, Grup> gruplar;
    for (const TOdemeHareketi &h : hareketler) {
        // A null cash type is kept apart from cash type 0: both give tip 0, but tipVar is part of
        // the key.
        const bool tipVar = !h.CashType.isNull() && h.CashType.isValid();
        const int tip = tipVar ? h.CashType.toInt() : 0;
        Grup &g = gruplar[{tipVar, tip, h.LineNr}];
        // Movements of other cash types all get line number 1, so that step 2 can join them when
        // their dates agree. Installments with different line numbers stay separate even on the
        // same dates.
        g.SatirNo = tipVar && tip == 6 ? h.LineNr : 1;
        enErken(g.Tarih, h.Date);
        enErken(g.Vade, h.DueDate);
        g.Toplam += h.Total;
    }
    // 2. Groups of one date, due date and line number are one plan row.
    QList<Grup> satirlar;
    for (const auto &[anahtar, g] : gruplar) {
        // Two invalid dates compare as equal in Qt, so groups that both lack a due date can be
        // joined as well.
        auto ayni = std::find_if(satirlar.begin(), satirlar.end(), [&g](const Grup &s) {
            return s.Tarih == g.Tarih && s.Vade == g.Vade && s.SatirNo == g.SatirNo;
        });
        if (ayni == satirlar.end())
            satirlar << g;
        else
            ayni->Toplam += g.Toplam;
    }
    // 3. Numbered from 1 by due date, then by line number.
    std::stable_sort(satirlar.begin(), satirlar.end(), [](const Grup &a, const Grup &b) {
        // Rows without a due date come first. Validity is tested on both sides so that the order
        // stays consistent, as the sort requires.
        if (a.Vade != b.Vade)
            return !a.Vade.isValid() || (b.Vade.isValid() && a.Vade < b.Vade);
        return a.SatirNo < b.SatirNo;
    });
    QList<QVariantList> plan;
    for (int i = 0; i < satirlar.size(); ++i) {
        const Grup &g = satirlar[i];
        // The plan row carries its new place, not the movement's line number; an invalid date goes
        // in as null.
        plan << QVariantList{i + 1, g.Tarih.isValid() ? QVariant(g.Tarih) : QVariant(),
                             g.Vade.isValid() ? QVariant(g.Vade) : QVariant(), g.Toplam};
    }
    return plan;
}

// Reads the four parts of one document. False means a read failed and hata holds the reason. A
// document that is gone, or has nothing to send, still returns true and is told apart by Atla and
// Gonderilecek.
bool SatisBelgesiIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek,
                               QString &hata)
{
    // CASHTYPE comes from the document's first payment, the one with the lowest LOGICALREF: its
    // type 0 becomes 1, 2 stays 2, 1 becomes 4, and another type or no payment at all gives 0.
    const std::shared_ptr<MemTable> baslik = ErpIstekTablosuOku(
        b.Db, BaslikKolonlari(),
        QStringLiteral(
            "SELECT STF.*, CASE (SELECT P.TYPE_ FROM BV_STPAYMENT P WHERE P.LOGICALREF = "
            "(SELECT MIN(P2.LOGICALREF) FROM BV_STPAYMENT P2 WHERE P2.STFICHEREF = "
            "STF.LOGICALREF)) WHEN 0 THEN 1 WHEN 2 THEN 2 WHEN 1 THEN 4 ELSE 0 END AS "
            "CASHTYPE, (SELECT COUNT(*) FROM BV_INSTALLLINE I XXNOLOCKXX WHERE "
            "I.STFICHEREF = STF.LOGICALREF AND I.TYPE_ = 0) AS INSTALLCOUNT FROM "
            "BV_STFICHE STF WHERE STF.LOGICALREF = :R"),
        kayit, hata);
    if (!baslik)
        return false;
    if (baslik->IsEmpty()) {
        istek.Atla = true;
        return true;
    }
    // A line promotion discount (16) goes as a line discount (2); TOTAL is the
    // amount without VAT.
    const std::shared_ptr<MemTable> satirlar = ErpIstekTablosuOku(
        b.Db, HareketKolonlari(),
        QStringLiteral(
            "SELECT STL.LOGICALREF, STL.STFICHEREF, CASE WHEN STL.LINETYPE = 16 THEN 2 ELSE "
            "STL.LINETYPE END AS LINETYPE, STL.ITEMREF, STL.VARIANTREF, STL.ITEMSERIALNO, "
            "STL.UNITCODE, STL.VAT, STL.NETAMOUNT, STL.PRICE, STL.DISC1, (SELECT "
            "MAX(I.SERINOSTATUS) FROM BV_ITEMS I WHERE I.ITEMREF = STL.ITEMREF) AS SERINOSTATUS, "
            "STL.SALESMANCODE, STL.BARCODE, STL.DISC1CODE, STL.TRANSCODE, STL.ACTIVATIONREF, "
            "STL.VATMATRAH AS TOTAL, STL.VATAMNT, STL.SELLCURRCODE, STL.CURRSELLPRICE, "
            "STL.SELLCURRRATE, STL.CURRTOTAL, STL.SELLCURRTYPE, (SELECT R.LINETYPE FROM "
            "BV_STLINE R WHERE R.STFICHEREF = STL.STFICHEREF AND R.LOGICALREF = "
            "STL.RELATEDLINEREF) AS RELATEDLINETYPE, STL.SHIPDATE, STL.ADDTAXRATE, "
            "STL.ADDTAXAMOUNT, STL.SALEITEMID FROM BV_STLINE STL WHERE STL.STFICHEREF = :R AND ") +
            kGidenSatirlar + QStringLiteral(" ORDER BY STL.LOGICALREF"),
        kayit, hata);
    if (!satirlar)
        return false;
    // The conditions on the line are a narrower form of kGidenSatirlar, so a serial number goes
    // with a line that is itself sent. The join compares the item too, which leaves out a serial
    // number whose item differs from its line's.
    const std::shared_ptr<MemTable> seriler = ErpIstekTablosuOku(
        b.Db, SeriKolonlari(),
        QStringLiteral("SELECT SL.STFICHEREF, SL.STLINEREF, SL.ITEMREF, SL.SERIALNO FROM "
                       "BV_SLTRANS SL INNER JOIN BV_STLINE STL ON STL.LOGICALREF = SL.STLINEREF "
                       "AND STL.STFICHEREF = SL.STFICHEREF AND STL.ITEMREF = SL.ITEMREF WHERE "
                       "SL.STFICHEREF = :R AND SL.TYPE_ = 0 AND STL.LINETYPE = 0 AND "
                       "STL.NETAMOUNT > 0 ORDER BY SL.LOGICALREF"),
        kayit, hata);
    if (!seriler)
        return false;
    // Payments are read with a plain query because they are input for the plan, not rows of a
    // request file.
    Query pt(b.Db);
    if (!pt.OpenSql(QStringLiteral("SELECT CASHTYPE, LINENR, DATE_, DUEDATE, TOTAL FROM "
                                   "BV_PAYTRANS WHERE STFICHEREF = :R AND TYPE_ = 0 ORDER BY "
                                   "LOGICALREF"),
                    {{QStringLiteral("R"), kayit}})) {
        hata = pt.LastError();
        return false;
    }
    // CASHTYPE is taken as a raw value to keep null distinct from 0, which the grouping relies on.
    QList<TOdemeHareketi> hareketler;
    for (pt.First(); !pt.Eof(); pt.Next())
        hareketler << TOdemeHareketi{pt.FieldByName(QStringLiteral("CASHTYPE")).Value(),
                                     pt.FieldByName(QStringLiteral("LINENR")).AsInteger(),
                                     pt.FieldByName(QStringLiteral("DATE_")).AsDateTime(),
                                     pt.FieldByName(QStringLiteral("DUEDATE")).AsDateTime(),
                                     pt.FieldByName(QStringLiteral("TOTAL")).AsFloat()};
    // A document without payments gives a plan with columns and no rows.
    const std::shared_ptr<MemTable> plan =
        IstekTablosuYap(PlanKolonlari(), BelgeTaksitPlaniniHesapla(hareketler));

    // The service call in SatisBelgeleriniAktar takes its four texts by position, so this order
    // and that call have to change together.
    istek.Dosyalar = {{QStringLiteral("BelgeBaslik.xml"), baslik},
                      {QStringLiteral("BelgeHareket.xml"), satirlar},
                      {QStringLiteral("BelgeSeriHareket.xml"), seriler},
                      {QStringLiteral("BelgeTaksit.xml"), plan}};
    // A document whose lines are all cancelled or without quantity gets false here. Its header
    // alone is no reason to send it.
    istek.Gonderilecek = !satirlar->IsEmpty();
    return true;
}

// The inner join means an installment whose document is missing gives no row and is skipped
// through Atla. ORDEREXISTS is 1 as soon as one line of the document has LINETYPE 3, whatever its
// quantity.
bool TaksitIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek, QString &hata)
{
    const std::shared_ptr<MemTable> taksit = ErpIstekTablosuOku(
        b.Db, TaksitKolonlari(),
        QStringLiteral(
            "SELECT INST.LOGICALREF, INST.TYPE_, INST.DATE_, INST.DUEDATE, INST.LOGOCLREF, "
            "INST.LOGOCRMREF, INST.BRANCH, INST.WHOUSE, INST.FACTORY, INST.DEPARTMENT, "
            "INST.KSCODE, INST.CASHIERCODE, INST.CUSTCARDNO, INST.TRANSCURRTYPE, "
            "INST.REPORTCURRTYPE, INST.TRANSCURRRATE, INST.REPORTCURRRATE, INST.TOTAL, "
            "INST.CONTROLGUID, INST.LINENR, STF.LOGOFICHEREF, CASE WHEN EXISTS (SELECT 1 FROM "
            "BV_STLINE L WHERE L.STFICHEREF = STF.LOGICALREF AND L.LINETYPE = 3) THEN 1 ELSE 0 "
            "END AS ORDEREXISTS FROM BV_INSTALLLINE INST INNER JOIN BV_STFICHE STF ON "
            "STF.LOGICALREF = INST.STFICHEREF WHERE INST.LOGICALREF = :R"),
        kayit, hata);
    if (!taksit)
        return false;
    if (taksit->IsEmpty()) {
        istek.Atla = true;
        return true;
    }
    istek.Dosyalar = {{QStringLiteral("Taksitler.xml"), taksit}};
    return true;
}

// Null and 0 in LOGOFICHEREF both count as not sent. A document without a card number does not
// wait for a CRM reference. TYPE_ 8 is not in the list, so such documents stay where they are.
TErpAdimSonucu SatisBelgeleriniAktar(TErpAktarimBaglami &b)
{
    TErpAdimi adim;
    adim.Ad = QStringLiteral("SatisBelgeleriniAktar");
    adim.Islem = QStringLiteral("LogoyaSatisGonder");
    adim.Tablo = QStringLiteral("BV_STFICHE");
    // A customer's document waits for the customer's CRM reference; held (2)
    // and cancelled (1) documents never go.
    adim.Secim = QStringLiteral(
        "SELECT STF.LOGICALREF FROM BV_STFICHE STF WHERE COALESCE(STF.LOGOFICHEREF, 0) = 0 AND "
        "STF.CANCELLED = 0 AND STF.TYPE_ IN (0, 1, 2, 3, 4, 5, 6, 7, 9, 10) AND "
        "(COALESCE(STF.LOGOCRMREF, 0) > 0 OR COALESCE(STF.CUSTCARDNO, '') = '') ORDER BY "
        "STF.LOGICALREF");
    adim.Hazirla = SatisBelgesiIstegiHazirla;
    adim.Gonder = [](ServiceSoap &s, const QStringList &d) {
        return s.LogoyaSatisGonder(d.value(0), d.value(1), d.value(2), d.value(3));
    };
    // Storing the reference is what ends the document's turn: once it is not 0, the selection
    // passes the document over and its installments become eligible.
    adim.GeriYaz = [](TErpAktarimBaglami &b, qint64 kayit, const QString &, int referans,
                      const TErpIstegi &, QString &hata) {
        return ErpReferansiYaz(b.Db, QStringLiteral("BV_STFICHE"), kayit, referans, hata);
    };
    // No line to send: -1, so that the document is not picked again.
    adim.Isaretle = [](TErpAktarimBaglami &b, qint64 kayit, QString &hata) {
        return ErpReferansiYaz(b.Db, QStringLiteral("BV_STFICHE"), kayit, -1, hata);
    };
    return AdimiCalistir(b, adim);
}

// The type list is shorter than the one for documents: 9 and 10 are missing, so installments of
// those documents are not picked although the documents themselves go. Sorting by document first
// keeps one document's installments together.
TErpAdimSonucu TaksitleriAktar(TErpAktarimBaglami &b)
{
    TErpAdimi adim;
    adim.Ad = QStringLiteral("TaksitleriAktar");
    adim.Islem = QStringLiteral("Tarvo_TaksitGonder");
    adim.Tablo = QStringLiteral("BV_INSTALLLINE");
    // After their document has a reference, or its -1 mark.
    adim.Secim = QStringLiteral(
        "SELECT INST.LOGICALREF FROM BV_STFICHE STF INNER JOIN BV_INSTALLLINE INST ON "
        "INST.STFICHEREF = STF.LOGICALREF WHERE COALESCE(STF.LOGOFICHEREF, 0) <> 0 AND "
        "STF.CANCELLED = 0 AND STF.TYPE_ IN (0, 1, 2, 3, 4, 5, 6, 7) AND "
        "(COALESCE(STF.LOGOCRMREF, 0) > 0 OR COALESCE(STF.CUSTCARDNO, '') = '') AND "
        "COALESCE(INST.LOGOFICHEREF, 0) = 0 ORDER BY STF.LOGICALREF, INST.LOGICALREF");
    adim.Hazirla = TaksitIstegiHazirla;
    adim.Gonder = [](ServiceSoap &s, const QStringList &d) {
        return s.Tarvo_TaksitGonder(d.value(0));
    };
    // The reference goes to the installment's own row, so each installment is finished separately
    // and the document's reference stays untouched.
    adim.GeriYaz = [](TErpAktarimBaglami &b, qint64 kayit, const QString &, int referans,
                      const TErpIstegi &, QString &hata) {
        return ErpReferansiYaz(b.Db, QStringLiteral("BV_INSTALLLINE"), kayit, referans, hata);
    };
    // Isaretle is not set for this step; TaksitIstegiHazirla does not touch Gonderilecek either.
    return AdimiCalistir(b, adim);
}
