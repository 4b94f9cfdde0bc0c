/*
 * Defines which tables, columns and conditions belong to each exchange job type, and derives the
 * matching table definitions from the same column lists. KataloguKur builds the types through T,
 * which gets its columns from MerkezSutunlari; IsTipleri keeps the result, and IsTipiBul hands out
 * pointers into it. MerkezAnaTablolari turns the lists into head-office table definitions, with
 * column types from SutunTuru, and AsamaTablolari renames those for the staging side. A column
 * added to a list therefore reaches both the copy and the definitions. The design jobs are the
 * exception, since they take their columns from TasarimSutunlari.
 */
#include "StagingCatalogue.h"

#include <QHash>
#include <QRegularExpression>

#include "StoreTables.h"

namespace {

// One head-office table, from which the plain table, its change table where there is one, and
// their staging copies are all derived.
struct Liste
{
    // Without the "CLNT_" prefix, and in the exact case that ListeBul compares.
    const char *ad;
    // Comma-separated, with numbered runs such as "SELLPRICE1-5" that SutunlariAc opens. The order
    // here becomes the column order of the SELECT, the insert and the table definitions.
    const char *sutunlar;
    bool degisiklikDa; // the head office keeps a …CHANGE table too
};

// Column lists of the head-office tables and their staging copies.
const Liste kListeler[] = {
    {"ACTITEMS",
     "TYPE_, ACTIVATIONREF, ITEMREF, VARIANTREF, PRICE, STARTDATE, ENDDATE, DESCRIPTION", true},
    {"BARCODE",
     "ITEMREF, VARIANTREF, BARCODE, UNITCODE, CREATEDDATE, MODIFIEDDATE, SELLPRICE, CONVFACT1, "
     "CONVFACT2, UNITDIVIDED, SELLCURRCODE, SELLCURRRATE, CURRSELLPRICE",
     true},
    {"ITMCASE", "MAINITEMREF, ITEMREF, AMOUNT", false},
    {"ITEMLIMITS", "TYPE_, CARDNO, ITEMREF, AMOUNT, CREATEDDATE, MODIFIEDDATE", true},
    {"ITEMS",
     "TYPE_, ITEMREF, ITEMCODE, ITEMNAME, ITEMNAME1, ITEMNAME2, RYNCODE, GRPCODE, MAINUNITCODE, "
     "SELLPRICE1-5, KDVDEPNR, TOPKDVDEPNR, RETURNSTATUS, SELLERSTATUS, DISCOUNTSTATUS, "
     "ITEMSTATUS, CREATEDDATE, MODIFIEDDATE, SERINOSTATUS, VARIANTSTATUS, PRODUCERCODE, "
     "SUPPLIERCODE, UNITDIVIDED, ITEMIMAGE1, ITEMIMAGE2, SELLCURRCODE, SELLCURRRATE, "
     "CURRSELLPRICE, MARKCODE, ADDTAXRATE",
     true},
    {"SHORTKEYDEF",
     "TYPE_, LINENR, ITEMREF, ALTITEMREF, CREATEDDATE, MODIFIEDDATE, VARIANTREF, DESCRIPTION_",
     true},
    {"VARIANT",
     "ITEMREF, VARIANTREF, VARIANTCODE, VARIANTNAME, MAINUNITCODE, SELLPRICE1-5, RETURNSTATUS, "
     "SELLERSTATUS, DISCOUNTSTATUS, CREATEDDATE, MODIFIEDDATE, UNITDIVIDED",
     true},
    {"VRNTCHARASGN", "ITEMREF, VARIANTREF, CHARCODE, CHARVAL, CREATEDDATE, MODIFIEDDATE", true},
    {"CUSREFERENCE",
     "TYPE_, LINENR, LOGOCRMREF, NAME, SURNAME, FATHERNAME, COMPANYDEF, COMPANYTASK, JOB, "
     "EMPDATE, HOMETEL, MOBILETEL, MOBILETEL2, OFFICETEL, INCOME, CREATEDDATE, MODIFIEDDATE",
     true},
    // SHIPLOC_CODE travels too, or a customers job would wipe what the ERP transfer wrote.
    {"CUSTOMER",
     "TYPE_, CARDNO, NAME_, SURNAME, TAXOFFICE, TAXNR, ADDR, GRPCODE, DISCRATE, PRCLINENR, "
     "TOWNCODE, CITYCODE, COUNTRYCODE, HOMETEL, MOBILETEL, OFFICETEL, EMAILADDR, ADDR2, "
     "TOWNCODE2, CITYCODE2, COUNTRYCODE2, COMPANYDEF, COMPANYTASK, JOB, EMPDATE, INCOME, "
     "FATHERNAME, BIRTHPLACE, BIRTHDATE, SERIALNO, TCNO, TOWN, CITY, CITIZEN, CREATEDDATE, "
     "MODIFIEDDATE, LOGOCLREF, LOGOCRMREF, LOGOCRMTYPE, HOMETEL2, MOBILETEL2-6, OFFICETEL2, "
     "CONTROLGUID, TRANSFERED, GIVEPLACE, GIVEDATE, GENDER, HOWTOFIND1-7, SPECODE, SPECODE1-5, "
     "EINVUSER, STUDENTNR, STUDENTCLASS, SHOPPINGTOTAL, SHOPPINGPERIOD, SHOPPINGDAY, CUSTIMAGE1, "
     "SALESTATUS, SHIPLOC_CODE",
     true},
    {"EINVUSERS", "TYPE_, TAXNR, CREATEDDATE, MODIFIEDDATE", false},
    {"CARDS", "TYPE_, CODE, NAME, CREATEDDATE, MODIFIEDDATE, CARDREF, VAT, CARDTYPE, CURRTYPE",
     false},
    {"CITY", "TYPE_, COUNTRYCODE, CODE, NAME_, CREATEDDATE, MODIFIEDDATE", false},
    {"COUNTRY", "TYPE_, CODE, NAME_, CREATEDDATE, MODIFIEDDATE", false},
    {"TOWN", "TYPE_, COUNTRYCODE, CITYCODE, CODE, NAME_, CREATEDDATE, MODIFIEDDATE", false},
    {"CURRENCYLIST",
     "CURRTYPE, CURRCODE, CURRNAME, LOCALCURRTYPE, REPORTCURRTYPE, SUBNAME, CURSYMBOL, TYPE_",
     false},
    {"CUSTPRICES",
     "ITEMREF, VARIANTREF, PRCLINENR, SELLPRICE, CREATEDDATE, MODIFIEDDATE, SELLCURRCODE, "
     "SELLCURRRATE, CURRSELLPRICE",
     false},
    {"DEPARTMENT", "CODE, DESCRIPTION, VAT, CREATEDDATE, MODIFIEDDATE", false},
    // The table holds both design lists; ISDEFAULT belongs to the print designs only.
    {"DESIGN",
     "TYPE_, TEMPLATE, NAME_, LINETYPE, TEXTLEN, VALUE_, OBJ_NAME, CREATEDDATE, MODIFIEDDATE, "
     "ISDEFAULT",
     false},
    {"EXCHANGE", "CURCODE, CURNAME, RATES1, EDATE, CREATEDDATE, MODIFIEDDATE", false},
    {"HEADER", "TYPE_, EXP1-6, CREATEDDATE, MODIFIEDDATE, DESCRIPTION", false},
    {"ITMSERIALS", "TYPE_, STATUS, SERIALNO, ITEMREF, DESCRIPTION_, EXPDATE, CREATEDDATE", false},
    {"ITMSPECODES",
     "ITEMREF, CODE, CREATEDDATE, MODIFIEDDATE, VARIANTREF, CODE2, CODE3, CODE4, CODE5", false},
    {"PARAMETERS",
     "DEFAULTBNACCCODE, DEFAULTBNACCREF, DEFAULTFINKSCODE, DEFAULTCLCODE, DEFAULTCLREF, "
     "DEFAULTFINKSREF, ITEMPUANCARD, ROUNDDISCCODE, PROMODISCCODE, POINTDISCCODE, BNFICHETYPE, "
     "INSSALESPOINT, SALEPRICEACTLIST, CREDITVIEWTYPE, POINTKSCODE, POINTKSREF, "
     "POINTPAYMENTTYPE, APPROVETYPE, INSCOUNT, INSBEGDAY, INSBEGMONTH, INSCASHRATE, "
     "INSMISSINGPYMTYPE, INSSRVCARDREF, INSSRVCARDCODE, INSSRVCARDDEF, INSSRVCARDVAT, "
     "INSSRVCARDUNIT, INSDUERATE, SOUNDNAME, SOUNDBINARY, SOUNDNAME2, SOUNDBINARY2, APPCUSTPRO, "
     "CUSTCHANGE, TAXNRCNT, GIFTCHQDISCCODE, POINTINFCNT, DEFAULTCOUNTRYCODE, DEFAULTCITYCODE, "
     "RDCURRTYPE, NEGLEVELCTRL, FICHELIMIT, RECEIVEDATATYPE, LOCALDATAPROVIDER, "
     "SRVDATAPROVIDER, DATACODEPAGE, TEMLIK, EARCHIVEUSER, CONVUSETYPE, EINVCUSTFICHETYPE, "
     "CASHPRICEAPP, LOCALCURRTYPE, PLUVIEWTYPE, RISKLIMITTYPE, POINTNEGRETURN, "
     "QUICKRTRNDAYLIMIT, SELLERLIST, ASKQUICKRTRN, CHECKTAXNRFROMWEBSERVICE, ISSENDERP",
     false},
    {"PAYLINES",
     "TYPE_, LOGOPAYPLANREF, LINENO_, FORMULA, CONDITION, DAY_, MONTH_, YEAR_, RNDVALUE, "
     "DISCRATE, PAYMENTTYPE, BANKACCREF, REPAYDEFREF, TRCURR",
     false},
    {"PAYPLANS",
     "TYPE_, LOGOPAYPLANREF, CODE, DEFINITION_, EARLYINTEREST, LATEINTEREST, WRKDAYS, "
     "BANKACCREF",
     false},
    {"PROMOTION",
     "TYPE_, LINETYPE, FIRSTTOTAL, LASTTOTAL, POINTRATE, AVBLPOINT, AVBLPOINTTOTAL, "
     "SHOPPINGTOTAL, DISCPRICE, DISCRATE, TAKENITEMAMOUNT, GIVEITEMAMOUNT, BEGDATE, ENDDATE, "
     "SELLPRICE, CREATEDDATE, MODIFIEDDATE, PUANCALCTYPE, RYNCODE, CUSTGRPCODE, PAYMENTTYPE, "
     "DISCTYPE, ITEMREF, GIVEITEMREF, FIRSTAMOUNT, LASTAMOUNT, DESCRIPTION_, GROUPTYPE, "
     "GROUPVALUE, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY, SUNDAY, FREEGROUPTYPE, "
     "FREEGROUPVALUE, CURRCODE, STARTDATE, STARTTIME, STOPDATE, STOPTIME, LIMITTYPE, LIMITVALUE, "
     "TRADINGGRP, PARAM1, UNITCODE",
     false},
    {"SALESDEF", "TYPE_, FLAG1, FLAG2, FLAG3, CREATEDDATE, MODIFIEDDATE", false},
    {"USERS",
     "CODE, NAME, PASSWORD, AUTHGROUP, AUTH, DISCRATELIMIT, DISCTOTALLIMIT, CREATEDDATE, "
     "MODIFIEDDATE, TYPE_, WHOUSENR, COMPULSORY",
     false},
    {"OTHERDEF", "TYPE_, FILEBINARY, MAJVERS, MINVERS, RELVERS, CREATEDDATE, MODIFIEDDATE", false},
};

// Other functions cut a prefix by this length without testing for it, so the names they are given
// must start with it. As file-level objects, these two strings are not ready for calls made while
// another file's globals are being initialised.
const QString kOnek = QStringLiteral("CLNT_");
const QString kDegisiklik = QStringLiteral("CHANGE");

// Null for an unknown name. MerkezSutunlari also relies on that to tell a change table from a
// table whose own name ends in "CHANGE".
const Liste *ListeBul(const QString &ad)
{
    for (const Liste &l : kListeler) {
        if (ad == QLatin1String(l.ad))
            return &l;
    }
    return nullptr;
}

// The print designs (`baski`) get five columns including ISDEFAULT, the others nine columns
// without it. Both go into the same BV_TMPDESIGN, and the columns a job does not list are left out
// of its insert.
QStringList TasarimSutunlari(bool baski)
{
    if (baski)
        return SutunlariAc(QStringLiteral("TYPE_, TEMPLATE, NAME_, ISDEFAULT, CREATEDDATE"));
    return SutunlariAc(QStringLiteral(
        "TYPE_, TEMPLATE, NAME_, LINETYPE, TEXTLEN, VALUE_, OBJ_NAME, CREATEDDATE, MODIFIEDDATE"));
}

// A mistyped `kaynak` is not noticed here: the column list stays empty, and the job fails at run
// time with "no columns for" and the name.
AsamaTablosu T(const QString &kaynak, const QString &kosul = {})
{
    AsamaTablosu t;
    t.kaynak = kaynak;
    t.kosul = kosul;
    t.sutunlar = MerkezSutunlari(kaynak);
    // The prefix test covers CLNT_CUSTOMER and CLNT_CUSTOMERCHANGE. CLNT_CUSREFERENCE and
    // CLNT_CUSTPRICES do not match it and are read in one go.
    t.sayfali = kaynak.startsWith(QStringLiteral("CLNT_CUSTOMER"));
    // Assumes the designs that are not for print and has the copy turn TYPE_ 18 into 22. The print
    // design jobs undo both settings.
    if (kaynak == QStringLiteral("CLNT_DESIGN")) {
        t.sutunlar = TasarimSutunlari(false);
        t.tasarim22 = true;
    }
    return t;
}

// Flags and special titles are set through k.last(), so such a line must directly follow the entry
// it belongs to.
QList<IsTipiTanimi> KataloguKur()
{
    const QString bekleyin = QStringLiteral(" alınıyor. Lütfen bekleyin...");
    const auto tip = [&](int n, const QString &konu, QList<AsamaTablosu> tablolar,
                         QStringList paketler = {}) {
        IsTipiTanimi t;
        t.tip = n;
        // "Malzeme bilgileri" becomes "Malzeme bilgileri alınıyor. Lütfen bekleyin...". An empty
        // subject leaves the title empty, with no bare ending shown.
        t.baslik = konu.isEmpty() ? QString() : konu + bekleyin;
        t.tablolar = std::move(tablolar);
        t.paketler = std::move(paketler);
        return t;
    };
    const QString malzeme = QStringLiteral("Malzeme bilgileri");
    const QString musteri = QStringLiteral("Müşteri bilgileri");
    // Types 0, 1 and 2 load the keys of TYPE_ 1 and 2 with the items. The remaining keys come
    // through types 13 and 20, or through the second entry of type 0.
    const QString anaTus = QStringLiteral("TYPE_ IN (1,2)");

    QList<IsTipiTanimi> k;
    // Package names are matched to the tables ignoring case and without the prefix. Their order,
    // not that of the tables, is the load order on the package way.
    k << tip(1, malzeme,
             {T("CLNT_ACTITEMS"), T("CLNT_BARCODE"), T("CLNT_ITMCASE"), T("CLNT_ITEMLIMITS"),
              T("CLNT_ITEMS"), T("CLNT_SHORTKEYDEF", anaTus), T("CLNT_VARIANT"),
              T("CLNT_VRNTCHARASGN")},
             {"ActItems", "Barcode", "ItemLimits", "Items", "ItmCase", "ShortKeyDef", "Variant",
              "VrntCharAsgn"});
    k.last().kurlarDa = true;
    // Reads the change tables, except that CLNT_ITMCASE is read whole: its list has no change
    // table, so T would return no columns for one. Without package names this type is copied in
    // one batch even when packages are chosen.
    k << tip(2, malzeme,
             {T("CLNT_ACTITEMSCHANGE"), T("CLNT_BARCODECHANGE"), T("CLNT_ITEMLIMITSCHANGE"),
              T("CLNT_ITMCASE"), T("CLNT_ITEMSCHANGE"), T("CLNT_SHORTKEYDEFCHANGE", anaTus),
              T("CLNT_VARIANTCHANGE"), T("CLNT_VRNTCHARASGNCHANGE")});
    k.last().kurlarDa = true;
    k << tip(3, musteri, {T("CLNT_CUSREFERENCE"), T("CLNT_CUSTOMER")},
             {"CusReference", "Customer"});
    k << tip(4, musteri, {T("CLNT_CUSREFERENCECHANGE"), T("CLNT_CUSTOMERCHANGE")});
    // Types 5, 9, 10 and 12 share BV_TMPCARDS, and each empties the whole table before loading its
    // own TYPE_ values. After type 9, for example, it holds the rows of TYPE_ 3 and nothing of an
    // earlier type 5.
    k << tip(5, QStringLiteral("Diğer fiyat bilgileri"),
             {T("CLNT_CUSTPRICES"), T("CLNT_CARDS", "TYPE_ IN (11)")});
    k << tip(6, QStringLiteral("Malzeme özelkod bilgileri"), {T("CLNT_ITMSPECODES")});
    k << tip(7, QStringLiteral("Döviz kur bilgileri"), {T("CLNT_EXCHANGE")});
    k << tip(8, QStringLiteral("Döviz bilgileri"), {T("CLNT_CURRENCYLIST")});
    k << tip(9, QStringLiteral("Plasiyer bilgileri"), {T("CLNT_CARDS", "TYPE_ = 3")});
    k << tip(10, QStringLiteral("Banka hesap bilgileri"), {T("CLNT_CARDS", "TYPE_ IN (4,6,13)")});
    k << tip(11, QStringLiteral("Ülke, Şehir ve İlçe bilgileri"),
             {T("CLNT_CITY"), T("CLNT_COUNTRY"), T("CLNT_TOWN")});
    k << tip(12, QStringLiteral("İndirim ve hareket özelkod bilgileri"),
             {T("CLNT_CARDS", "TYPE_ IN (1,2,5)")});
    // The same holds for BV_TMPSHORTKEYDEF: types 13 and 20 replace whatever an items job left
    // staged there.
    k << tip(13, QStringLiteral("Plu tuş bilgileri"), {T("CLNT_SHORTKEYDEF", "TYPE_ = 0")});
    k << tip(14, QStringLiteral("Puan bilgileri"), {T("CLNT_PROMOTION", "TYPE_ = 0")});
    k << tip(15, QStringLiteral("Promosyon bilgileri"), {T("CLNT_PROMOTION", "TYPE_ = 1")},
             {"Promotion"});
    k << tip(16, QStringLiteral("Merkezden gelen mesaj bilgileri"),
             {T("CLNT_HEADER", "TYPE_ = 3")});
    k << tip(17, QStringLiteral("Ödeme plan bilgileri"), {T("CLNT_PAYLINES"), T("CLNT_PAYPLANS")});
    k << tip(18, QStringLiteral("Serino bilgileri"), {T("CLNT_ITMSERIALS")});
    k << tip(19, QStringLiteral("Kasiyer bilgileri"), {T("CLNT_USERS", "TYPE_ = 2")});
    k << tip(20, QStringLiteral("Kısayol tuş bilgileri"), {T("CLNT_SHORTKEYDEF", "TYPE_ = 3")});
    k << tip(21, {}, {T("CLNT_OTHERDEF", "TYPE_ = 1")});
    // Deletes just the rows this job reloads, so other TYPE_ values in the table survive. A filled
    // bosaltmaSql also stops Adimlar from emptying the whole table.
    k.last().bosaltmaSql = QStringLiteral("DELETE FROM BV_TMPOTHERDEF WHERE TYPE_ = 1");
    // Shared by types 22 and 0. The head office's 7, 10 and 18 arrive in BV_TMPDESIGN as 7, 10 and
    // 22. The print designs are not included, so even the all-data job leaves them to types 50 to
    // 64.
    const AsamaTablosu tasarimlar = T("CLNT_DESIGN", "TYPE_ IN (7,10,18)");
    k << tip(22, QStringLiteral("Program bilgileri"),
             {T("CLNT_HEADER", "TYPE_ IN (0,1,2)"), T("CLNT_SALESDEF", "TYPE_ IN (0,1,2)"),
              T("CLNT_DEPARTMENT"), T("CLNT_PARAMETERS"), tasarimlar,
              T("CLNT_CARDS", "TYPE_ IN (7,9,10,12)")});
    k << tip(24, {}, {T("CLNT_EINVUSERS")}, {"EInvUsers"});
    // This title does not follow the common pattern, so the entry is made without a subject and
    // the full text is set afterwards.
    k.last().baslik = QStringLiteral("e-Fatura Mükellef Bilgileri. Lütfen bekleyin...");
    // One job type for each print design, where the type number is also the TYPE_ value: type 50
    // reads "TYPE_ = 50". The columns and the rewrite flag that T chose for CLNT_DESIGN are
    // replaced.
    for (int n = 50; n <= 64; ++n) {
        AsamaTablosu t = T("CLNT_DESIGN", QStringLiteral("TYPE_ = %1").arg(n));
        t.sutunlar = TasarimSutunlari(true);
        t.tasarim22 = false;
        k << tip(n, QStringLiteral("Dizayn bilgileri"), {t});
    }

    // All data: the package group, then the rest, after emptying every working copy once.
    IsTipiTanimi hepsi =
        tip(0, QStringLiteral("Tüm bilgiler"),
            {T("CLNT_ACTITEMS"),
             T("CLNT_BARCODE"),
             T("CLNT_ITMCASE"),
             T("CLNT_CUSREFERENCE"),
             T("CLNT_CUSTOMER"),
             T("CLNT_EINVUSERS"),
             T("CLNT_ITEMLIMITS"),
             T("CLNT_ITEMS"),
             T("CLNT_PROMOTION", "TYPE_ = 1"),
             T("CLNT_SHORTKEYDEF", anaTus),
             T("CLNT_VARIANT"),
             T("CLNT_VRNTCHARASGN"),
             T("CLNT_CARDS"),
             T("CLNT_CITY"),
             T("CLNT_COUNTRY"),
             T("CLNT_CURRENCYLIST"),
             T("CLNT_CUSTPRICES"),
             T("CLNT_DEPARTMENT"),
             tasarimlar,
             T("CLNT_EXCHANGE"),
             T("CLNT_HEADER"),
             T("CLNT_ITMSERIALS"),
             T("CLNT_ITMSPECODES"),
             T("CLNT_PARAMETERS"),
             T("CLNT_PAYLINES"),
             T("CLNT_PAYPLANS"),
             T("CLNT_PROMOTION", "TYPE_ <> 1"),
             T("CLNT_SALESDEF"),
             T("CLNT_SHORTKEYDEF", "TYPE_ NOT IN (1,2)"),
             T("CLNT_TOWN"),
             T("CLNT_USERS")},
            {"ActItems", "Barcode", "ItemLimits", "Items", "ShortKeyDef", "Variant", "VrntCharAsgn",
             "CusReference", "Customer", "EInvUsers", "Promotion", "ItmCase"});
    // Must name the target of every table in `hepsi`, since Adimlar skips the emptying per table
    // once this list is filled; a target left out would keep its old rows beside the new ones.
    // Emptying up front is needed because PROMOTION and SHORTKEYDEF are loaded in two parts.
    hepsi.onceBosaltilan = SutunlariAc(QStringLiteral(
        "BV_TMPACTITEMS, BV_TMPBARCODE, BV_TMPCUSREFERENCE, BV_TMPCUSTOMER, BV_TMPEINVUSERS, "
        "BV_TMPITEMLIMITS, BV_TMPITEMS, BV_TMPCARDS, BV_TMPCITY, BV_TMPCOUNTRY, "
        "BV_TMPCURRENCYLIST, BV_TMPCUSTPRICES, BV_TMPDEPARTMENT, BV_TMPDESIGN, BV_TMPEXCHANGE, "
        "BV_TMPHEADER, BV_TMPITMSERIALS, BV_TMPITMSPECODES, BV_TMPPARAMETERS, BV_TMPPAYLINES, "
        "BV_TMPPAYPLANS, BV_TMPPROMOTION, BV_TMPSALESDEF, BV_TMPSHORTKEYDEF, BV_TMPTOWN, "
        "BV_TMPUSERS, BV_TMPVARIANT, BV_TMPVRNTCHARASGN, BV_TMPITMCASE"));
    // Puts type 0 at the front of the list. Lookups go by `tip`, so the position makes no
    // difference to IsTipiBul.
    k.prepend(hepsi);
    return k;
}

// Types the store's working tables do not give: the columns only the head office sends.
ColumnDef SutunTuru(const QString &tablo, const QString &sutun)
{
    // The store's own definition wins, so a staged column has the same type as the working column
    // it is meant for. The table below is reached when the store has no such table or the table
    // lacks the column.
    for (const TableDef &t : CoreStoreTables()) {
        if (t.name == tablo) {
            if (const ColumnDef *c = t.Column(sutun))
                return *c;
        }
    }
    // Type codes in MakeTable's notation. A column missing here as well becomes "t250", so a new
    // head-office column that is not text needs an entry.
    static const QHash<QString, QString> kKendi = {
        {"STATUS", "s"},
        {"ISDEFAULT", "s"},
        {"FILEBINARY", "b"},
        {"SOUNDBINARY", "b"},
        {"SOUNDBINARY2", "b"},
        {"MAJVERS", "i"},
        {"MINVERS", "i"},
        {"RELVERS", "i"},
        {"TYPE_", "s"},
        {"CREATEDDATE", "d"},
        {"MODIFIEDDATE", "d"},
        {"TEMPLATE", "b"},
        {"DATACODEPAGE", "i"},
        {"RECEIVEDATATYPE", "s"},
        // The references name their customer by its CRM reference, as the customers do.
        {"LOGOCRMREF", "i"}};
    // MakeTable does the parsing: a throwaway table with one column, for example "STATUS s", is
    // built and its ColumnDef returned.
    const TableDef tek =
        MakeTable(QStringLiteral("X"), sutun + QLatin1Char(' ') + kKendi.value(sutun, "t250"));
    return tek.columns.first();
}

// `taban` is the name without prefix or "CHANGE", so CLNT_ITEMSCHANGE gets its types from BV_ITEMS
// just as CLNT_ITEMS does.
TableDef Tablo(const QString &ad, const QString &taban, const QStringList &sutunlar)
{
    TableDef t;
    t.name = ad;
    for (const QString &s : sutunlar)
        t.columns << SutunTuru(QStringLiteral("BV_") + taban, s);
    return t;
}

} // namespace

// CLNT_ITEMS becomes BV_TMPITEMS and CLNT_ITEMSCHANGE becomes BV_TMPITEMSCHANGE, so full and
// change rows are staged apart.
QString AsamaTablosu::Hedef() const
{
    return QStringLiteral("BV_TMP") + kaynak.mid(kOnek.size());
}

const QList<IsTipiTanimi> &IsTipleri()
{
    // Built on the first call and constant from then on. This keeps the pointers from IsTipiBul
    // valid, and C++ guarantees that threads arriving together build it once.
    static const QList<IsTipiTanimi> katalog = KataloguKur();
    return katalog;
}

// Null for a number without an entry, such as 23 or 49; callers must check before using the
// result.
const IsTipiTanimi *IsTipiBul(int tip)
{
    for (const IsTipiTanimi &t : IsTipleri()) {
        if (t.tip == tip)
            return &t;
    }
    return nullptr;
}

QStringList SutunlariAc(const QString &liste)
{
    // The non-digit before the first number makes that group take all of its digits, so "A10-12"
    // starts at 10 and not at 0. A name like "ITEMNAME1" has no dash and passes through unchanged.
    static const QRegularExpression aralik(QStringLiteral("^(.*\\D)(\\d+)-(\\d+)$"));
    QStringList sonuc;
    for (QString parca : liste.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        parca = parca.trimmed();
        const QRegularExpressionMatch m = aralik.match(parca);
        if (!m.hasMatch()) {
            sonuc << parca;
            continue;
        }
        // Both ends are included: "MOBILETEL2-6" gives MOBILETEL2 up to MOBILETEL6. A range whose
        // end is below its start adds nothing.
        for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
            sonuc << m.captured(1) + QString::number(i);
    }
    return sonuc;
}

// Accepts plain and change table names with the prefix; an empty list means there is no such
// table.
QStringList MerkezSutunlari(const QString &ad)
{
    QString taban = ad.mid(kOnek.size());
    // The suffix alone is not enough: "EXCHANGE" also ends in "CHANGE" but has a list of its own,
    // so it is a plain table. "ITEMSCHANGE" has none and is shortened to "ITEMS".
    const bool degisiklik = taban.endsWith(kDegisiklik) && !ListeBul(taban);
    if (degisiklik)
        taban.chop(kDegisiklik.size());
    const Liste *l = ListeBul(taban);
    // "CLNT_ITMCASECHANGE" ends here, because ITMCASE has a list but is not marked as having a
    // change table.
    if (!l || (degisiklik && !l->degisiklikDa))
        return {};
    QStringList sutunlar = SutunlariAc(QLatin1String(l->sutunlar));
    // The customers' change table has one column more than the plain one. Index 1 places it right
    // after TYPE_.
    if (degisiklik && taban == QStringLiteral("CUSTOMER"))
        sutunlar.insert(1, QStringLiteral("STATUS"));
    return sutunlar;
}

// Gives the plain tables first, then the change tables. DESIGN appears with its full list, so one
// definition holds the columns of both kinds of design job.
QList<TableDef> MerkezAnaTablolari()
{
    QList<TableDef> sonuc;
    for (const Liste &l : kListeler) {
        const QString taban = QLatin1String(l.ad);
        sonuc << Tablo(kOnek + taban, taban, MerkezSutunlari(kOnek + taban));
    }
    for (const Liste &l : kListeler) {
        const QString taban = QLatin1String(l.ad);
        if (l.degisiklikDa)
            sonuc << Tablo(kOnek + taban + kDegisiklik, taban,
                           MerkezSutunlari(kOnek + taban + kDegisiklik));
    }
    return sonuc;
}

// Renames the head-office definitions in place. The names must match AsamaTablosu::Hedef, which is
// where the copy writes, so a change to one needs the same change in the other.
QList<TableDef> AsamaTablolari()
{
    QList<TableDef> sonuc = MerkezAnaTablolari();
    for (TableDef &t : sonuc)
        t.name = QStringLiteral("BV_TMP") + t.name.mid(kOnek.size());
    return sonuc;
}
