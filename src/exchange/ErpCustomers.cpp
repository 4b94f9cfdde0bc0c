/*
 * Sends the till's customers to the ERP and spreads the references it answers with. CarileriAktar
 * describes a step and hands it to AdimiCalistir: the step selects unsent customers,
 * CariIstegiHazirla turns one into two documents, and CariyiGeriYaz stores the answer in the
 * customer's row and in rows with its card number. CrmReferanslariniTamamla calls no service; it
 * copies references already stored to rows that still lack one, so a row written after its
 * customer was sent gets its reference too. TRANSFERED and LOGOCRMREF carry the state between the
 * steps.
 */
#include "ErpTransfer.h"

#include "DataModule.h"
#include "Logs.h"
#include "db/Database.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

// "CariKarti.xml": the customer with the names of its places and the till's own values.
const TErpIstekKolonlari &CariKartiKolonlari()
{
    // The place names come from the aliases in YerAdlari, and KSCODE, CASHIERCODE and DIVNR from
    // the constants in CariIstegiHazirla; a name changed here must change there as well.
    static const TErpIstekKolonlari k(
        QStringLiteral(
            "LOGICALREF, TYPE_, CARDNO, NAME_, SURNAME, TAXOFFICE, TAXNR, ADDR, GRPCODE, "
            "DISCRATE, PRCLINENR, TOWNCODE, TOWNNAME t, CITYCODE, CITYNAME t, COUNTRYCODE, "
            "COUNTRYNAME t, HOMETEL, MOBILETEL, OFFICETEL, EMAILADDR, ADDR2, TOWNCODE2, "
            "TOWNNAME2 t, CITYCODE2, CITYNAME2 t, COUNTRYCODE2, COUNTRYNAME2 t, COMPANYDEF, "
            "COMPANYTASK, JOB, EMPDATE, INCOME, FATHERNAME, BIRTHPLACE, BIRTHDATE, SERIALNO, "
            "TCNO, TOWN, CITY, CITIZEN, CREATEDDATE, MODIFIEDDATE, LOGOCLREF, LOGOCRMREF, "
            "LOGOCRMTYPE, HOMETEL2, MOBILETEL2, MOBILETEL3, MOBILETEL4, MOBILETEL5, "
            "MOBILETEL6, OFFICETEL2, TRANSFERED, CONTROLGUID, GIVEDATE, GIVEPLACE, GENDER, "
            "HOWTOFIND1-7, SPECODE, SPECODE1-5, EINVUSER, KSCODE t, CASHIERCODE t, DIVNR i"),
        {QStringLiteral("BV_CUSTOMER")});
    return k;
}

// "CariDetay.xml": the customer's references.
const TErpIstekKolonlari &CariDetayKolonlari()
{
    static const TErpIstekKolonlari k(
        QStringLiteral("LOGICALREF, TYPE_, CUSTOMERREF, NAME, SURNAME, FATHERNAME, COMPANYDEF, "
                       "COMPANYTASK, JOB, EMPDATE, HOMETEL, MOBILETEL, MOBILETEL2, OFFICETEL, "
                       "INCOME, CREATEDDATE, MODIFIEDDATE, LINENR"),
        {QStringLiteral("BV_CUSREFERENCE")});
    return k;
}

// A place's name only when the place above it is there too: a city of the
// customer's country, a town of that city.
QString YerAdlari(const QString &ek)
{
    // The suffix picks one of the customer's two addresses: with "2" the lookup reads
    // CUS.COUNTRYCODE2 and returns COUNTRYNAME2, with an empty one CUS.COUNTRYCODE and
    // COUNTRYNAME. The outer query must call the customer CUS.
    const QString ulke = QStringLiteral("CUS.COUNTRYCODE") + ek;
    const QString sehir = QStringLiteral("CUS.CITYCODE") + ek;
    const QString ilce = QStringLiteral("CUS.TOWNCODE") + ek;
    // MIN brings several rows with the same code down to the one value a subquery in a select list
    // may return. It gives NULL when none match, which COALESCE turns into an empty name.
    return QStringLiteral(
               "COALESCE((SELECT MIN(CO.NAME_) FROM BV_COUNTRY CO WHERE CO.CODE = %1), '') AS "
               "COUNTRYNAME%4, "
               "COALESCE((SELECT MIN(CI.NAME_) FROM BV_CITY CI INNER JOIN BV_COUNTRY CO ON "
               "CO.CODE = CI.COUNTRYCODE WHERE CO.CODE = %1 AND CI.CODE = %2), '') AS "
               "CITYNAME%4, "
               "COALESCE((SELECT MIN(T.NAME_) FROM BV_TOWN T INNER JOIN BV_CITY CI ON "
               "CI.COUNTRYCODE = T.COUNTRYCODE AND CI.CODE = T.CITYCODE INNER JOIN BV_COUNTRY "
               "CO ON CO.CODE = CI.COUNTRYCODE WHERE CO.CODE = %1 AND CI.CODE = %2 AND "
               "T.CODE = %3), '') AS TOWNNAME%4")
        .arg(ulke, sehir, ilce, ek);
}

// False means the statement failed; an update that matches no row still counts as done, so a
// customer without documents does not stop the write-back.
bool Calistir(Database &db, const QString &sql, const SqlParams &p, QString &hata)
{
    Query q(db);
    if (q.ExecSql(sql, p))
        return true;
    hata = q.LastError();
    return false;
}

// The references of one customer and of the rows of its card that still lack
// them: the caller's transaction holds them together.
bool CariyiGeriYaz(TErpAktarimBaglami &b, qint64 kayit, const QString &cevap, int,
                   const TErpIstegi &istek, QString &hata)
{
    // The whole answer is parsed because three of its values are stored; the single integer
    // reference passed in is not used.
    const TCariCevabi c = CariCevabiniOku(cevap);
    // Relies on CariIstegiHazirla putting the card document first. The card number is the one that
    // was sent, not read again from the store.
    MemTable &kart = *istek.Dosyalar.first().Tablo;
    kart.First();
    const QString kartNo = kart.FieldByName(QStringLiteral("CARDNO")).AsString().trimmed();
    // TRANSFERED = 1 takes the customer out of the selection in CarileriAktar.
    if (!Calistir(b.Db,
                  QStringLiteral("UPDATE BV_CUSTOMER SET LOGOCRMREF = :CRM, LOGOCLREF = :CL, "
                                 "SHIPLOC_CODE = :SHIP, TRANSFERED = 1 WHERE LOGICALREF = :R"),
                  {{QStringLiteral("CRM"), c.CrmReferansi},
                   {QStringLiteral("CL"), c.HesapReferansi},
                   {QStringLiteral("SHIP"), c.SevkiyatKodu},
                   {QStringLiteral("R"), kayit}},
                  hata))
        return false;
    // Without a card number the rows below would be every document without a customer.
    if (kartNo.isEmpty())
        return true;
    const SqlParams p{{QStringLiteral("CRM"), c.CrmReferansi}, {QStringLiteral("KART"), kartNo}};
    SqlParams ps = p;
    ps.insert(QStringLiteral("SHIP"), c.SevkiyatKodu);
    // Rows that already hold a reference are left alone. Payments are found through their
    // document's card number and not its LOGOCRMREF, so updating the documents first does not hide
    // them. The first failure ends the chain and returns false with its error.
    return Calistir(b.Db,
                    QStringLiteral("UPDATE BV_PUANLINE SET LOGOCRMREF = :CRM WHERE "
                                   "COALESCE(LOGOCRMREF, 0) = 0 AND CUSTCARDNO = :KART"),
                    p, hata) &&
           Calistir(b.Db,
                    QStringLiteral("UPDATE BV_STFICHE SET LOGOCRMREF = :CRM, SHIPLOC_CODE = :SHIP "
                                   "WHERE COALESCE(LOGOCRMREF, 0) = 0 AND CUSTCARDNO = :KART"),
                    ps, hata) &&
           Calistir(b.Db,
                    QStringLiteral("UPDATE BV_STPAYMENT SET LOGOCRMREF = :CRM WHERE "
                                   "COALESCE(LOGOCRMREF, 0) = 0 AND STFICHEREF IN (SELECT "
                                   "STF.LOGICALREF FROM BV_STFICHE STF WHERE STF.CUSTCARDNO = "
                                   ":KART)"),
                    p, hata);
}

} // namespace

// False reports a failure; a customer that is no longer in the store is a success with Atla set,
// and no documents are filled in.
bool CariIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek, QString &hata)
{
    Query q(b.Db);
    if (!q.OpenSql(QStringLiteral("SELECT CUS.*, ") + YerAdlari(QString()) + QStringLiteral(", ") +
                       YerAdlari(QStringLiteral("2")) +
                       QStringLiteral(" FROM BV_CUSTOMER CUS WHERE CUS.LOGICALREF = :R"),
                   {{QStringLiteral("R"), kayit}})) {
        hata = q.LastError();
        return false;
    }
    if (q.IsEmpty()) {
        istek.Atla = true;
        return true;
    }
    const QVariantMap sabitler{{QStringLiteral("KSCODE"), b.Ayarlar.KasaKodu},
                               {QStringLiteral("CASHIERCODE"), b.Ayarlar.KasiyerKodu},
                               {QStringLiteral("DIVNR"), b.Ayarlar.Isyeri}};
    std::shared_ptr<MemTable> kart = IstekTablosuYap(CariKartiKolonlari(), q, sabitler, hata);
    if (!kart)
        return false;
    Query r(b.Db);
    if (!r.OpenSql(QStringLiteral("SELECT * FROM BV_CUSREFERENCE WHERE CUSTOMERREF = :R "
                                  "ORDER BY LOGICALREF"),
                   {{QStringLiteral("R"), kayit}})) {
        hata = r.LastError();
        return false;
    }
    // An empty result is not checked here as it is for the card: a customer without references is
    // not skipped.
    std::shared_ptr<MemTable> detay = IstekTablosuYap(CariDetayKolonlari(), r, {}, hata);
    if (!detay)
        return false;
    // The order is fixed by its readers: Gonder passes documents 0 and 1 in this order, and
    // CariyiGeriYaz takes the first as the card.
    istek.Dosyalar = {{QStringLiteral("CariKarti.xml"), kart},
                      {QStringLiteral("CariDetay.xml"), detay}};
    return true;
}

TErpAdimSonucu CarileriAktar(TErpAktarimBaglami &b)
{
    TErpAdimi adim;
    adim.Ad = QStringLiteral("CarileriAktar");
    adim.Islem = QStringLiteral("LogoyaCariGonder");
    adim.Tablo = QStringLiteral("BV_CUSTOMER");
    adim.Secim = QStringLiteral("SELECT CUS.LOGICALREF FROM BV_CUSTOMER CUS WHERE "
                                "COALESCE(CUS.TRANSFERED, 0) = 0 ORDER BY CUS.LOGICALREF");
    adim.Hazirla = CariIstegiHazirla;
    adim.Gonder = [](ServiceSoap &s, const QStringList &d) {
        return s.LogoyaCariGonder(d.value(0), d.value(1));
    };
    adim.ReferansOku = [](const QString &cevap) { return CariCevabiniOku(cevap).CrmReferansi; };
    adim.GeriYaz = CariyiGeriYaz;
    return AdimiCalistir(b, adim);
}

// Gives the rows of five tables the reference of the customer with the same card number. A table
// that fails is logged and passed over, so the ones after it still get theirs.
TErpAdimSonucu CrmReferanslariniTamamla(TErpAktarimBaglami &b)
{
    TErpAdimSonucu s;
    s.Adim = QStringLiteral("CrmReferanslariniTamamla");
    if (boolProgramKapaniyor)
        return s;
    s.Calisti = true;
    // Only rows still without a reference take their customer's, and only once
    // the customer has one: a good reference is never overwritten.
    const QString musteri = QStringLiteral(
        "FROM BV_CUSTOMER CUS WHERE CUS.CARDNO = %1.CUSTCARDNO AND CUS.LOGOCRMREF > 0");
    for (const char *ad :
         {"BV_STFICHE", "BV_STPAYMENT", "BV_PUANLINE", "BV_PAYTRANS", "BV_INSTALLLINE"}) {
        if (boolProgramKapaniyor)
            break;
        const QString tablo = QLatin1String(ad);
        // The table's own name serves in place of an alias, so one condition fits both the read
        // and the update. EXISTS keeps out rows whose customer has no reference yet; without it
        // the update would set their LOGOCRMREF to NULL.
        const QString kosul = QStringLiteral(" WHERE COALESCE(%1.CUSTCARDNO, '') <> '' AND "
                                             "COALESCE(%1.LOGOCRMREF, 0) = 0 AND EXISTS (SELECT 1 ")
                                  .arg(tablo) +
                              musteri.arg(tablo) + QLatin1Char(')');
        // A read first: the write lock is taken only when a row waits.
        Query bak(b.Db);
        if (!bak.OpenSql(b.Db.GetDialect().FirstRows(
                QStringLiteral("SELECT %1.LOGICALREF FROM %1").arg(tablo) + kosul, 1))) {
            WriteDebugLog(
                QStringLiteral("ERP aktarımı %1 %2: %3").arg(s.Adim, tablo, bak.LastError()));
            continue;
        }
        if (bak.IsEmpty())
            continue;
        // Counts tables, while Aktarilan counts rows: two waiting documents and three waiting
        // payments give Secilen 2 and Aktarilan 5.
        ++s.Secilen;
        // MAX yields one value when several customers share a card number: references 40 and 55
        // give 55.
        QString atama = QStringLiteral("LOGOCRMREF = (SELECT MAX(CUS.LOGOCRMREF) ") +
                        musteri.arg(tablo) + QLatin1Char(')');
        // Installment lines take the account reference too; when no matching customer has one
        // above 0, COALESCE keeps the line's present value.
        if (tablo == QLatin1String("BV_INSTALLLINE"))
            atama += QStringLiteral(", LOGOCLREF = COALESCE((SELECT MAX(CUS.LOGOCLREF) ") +
                     musteri.arg(tablo) + QStringLiteral(" AND CUS.LOGOCLREF > 0), LOGOCLREF)");
        Query q(b.Db);
        if (q.ExecSql(QStringLiteral("UPDATE %1 SET ").arg(tablo) + atama + kosul))
            s.Aktarilan += q.RowsAffected();
        else
            WriteDebugLog(
                QStringLiteral("ERP aktarımı %1 %2: %3").arg(s.Adim, tablo, q.LastError()));
    }
    return s;
}
