/*
 * Describes the tables of the store database as data and brings an existing store up to that
 * description. The core's definitions are a fixed list; other libraries hand in theirs, which sit
 * in one shared list behind a mutex, and readers get both joined. The completion step passes the
 * joined list to CatchUpSchema and then sets up the unique keys one at a time. Libraries must hand
 * in their tables before that step runs, or it does not see them. Failures that the database
 * reports on the way go to the debug log and are not passed to the caller.
 */
#include "StoreTables.h"

#include <QMutex>

#include "Logs.h"
#include "db/Database.h"
#include "db/Query.h"

// Builds the whole list anew on each call and touches no shared state, so it needs no lock. The
// order of the entries is also the order in which MagazaSemasiniTamamla sets up the unique keys;
// tables from other libraries come after these.
QList<TableDef> CoreStoreTables()
{
    // Each entry gives a table's name, its column text and, where it has some, its indexes. The
    // column texts are plain strings to the C++ compiler, so a slip in a name or a type letter
    // shows only at run time. An index is plain unless `true` follows its columns:
    // BV_DEVICEATTEMPT has three indexes and only the one on GUID is unique. BV_PROMOTION and
    // BV_TMPPROMOTION have the same columns, because rules are copied from one to the other, so a
    // column added to one belongs in both.
    return {
        MakeTable("BV_ITEMS",
                  "TYPE_ s, ITEMREF i, ITEMCODE t50, ITEMNAME t200, ITEMNAME1 t200, "
                  "ITEMNAME2 t200, RYNCODE t50, GRPCODE t50, MAINUNITCODE t50, SELLPRICE1-5 f, "
                  "KDVDEPNR t50, TOPKDVDEPNR t50, RETURNSTATUS s, SELLERSTATUS s, "
                  "DISCOUNTSTATUS s, ITEMSTATUS s, CREATEDDATE d, MODIFIEDDATE d, "
                  "SERINOSTATUS s, VARIANTSTATUS s, PRODUCERCODE t50, SUPPLIERCODE t50, "
                  "UNITDIVIDED s, ITEMIMAGE1 b, ITEMIMAGE2 b, SELLCURRCODE t50, "
                  "SELLCURRRATE f, CURRSELLPRICE f, MARKCODE t50, ADDTAXRATE f",
                  {IndexDef{{"ITEMREF"}}, IndexDef{{"ITEMCODE"}}}),
        MakeTable("BV_BARCODE",
                  "ITEMREF i, VARIANTREF i, BARCODE t50, UNITCODE t50, CREATEDDATE d, "
                  "MODIFIEDDATE d, SELLPRICE f, CONVFACT1 f, CONVFACT2 f, UNITDIVIDED s, "
                  "SELLCURRCODE t50, SELLCURRRATE f, CURRSELLPRICE f",
                  // A barcode's rows in key order: its first one is read without a sort.
                  {IndexDef{{"BARCODE", "LOGICALREF"}}, IndexDef{{"ITEMREF", "VARIANTREF"}}}),
        MakeTable("BV_VARIANT",
                  "ITEMREF i, VARIANTREF i, VARIANTCODE t50, VARIANTNAME t200, "
                  "MAINUNITCODE t50, SELLPRICE1-5 f, RETURNSTATUS s, SELLERSTATUS s, "
                  "DISCOUNTSTATUS s, CREATEDDATE d, MODIFIEDDATE d, UNITDIVIDED s",
                  {IndexDef{{"VARIANTREF"}}, IndexDef{{"ITEMREF"}}}),
        MakeTable("BV_VRNTCHARASGN",
                  "ITEMREF i, VARIANTREF i, CHARCODE t50, CHARVAL t200, CREATEDDATE d, "
                  "MODIFIEDDATE d",
                  {IndexDef{{"VARIANTREF"}}}),
        MakeTable("BV_ITMCASE", "MAINITEMREF i, ITEMREF i, AMOUNT f", {IndexDef{{"MAINITEMREF"}}}),
        MakeTable("BV_ITMSPECODES",
                  "ITEMREF i, CODE t50, CREATEDDATE d, MODIFIEDDATE d, VARIANTREF i, "
                  "CODE2 t50, CODE3 t50, CODE4 t50, CODE5 t50",
                  {IndexDef{{"ITEMREF", "VARIANTREF"}}}),
        MakeTable("BV_ITMSERIALS",
                  "TYPE_ s, STATUS s, SERIALNO t150, ITEMREF i, DESCRIPTION_ t250, "
                  "EXPDATE d, CREATEDDATE d",
                  {IndexDef{{"ITEMREF", "SERIALNO"}}}),
        MakeTable("BV_ITEMLIMITS",
                  "TYPE_ s, CARDNO t50, ITEMREF i, AMOUNT f, CREATEDDATE d, MODIFIEDDATE d",
                  {IndexDef{{"CARDNO"}}}),
        MakeTable("BV_ACTITEMS",
                  "TYPE_ s, ACTIVATIONREF i, ITEMREF i, VARIANTREF i, PRICE f, STARTDATE d, "
                  "ENDDATE d, DESCRIPTION t250",
                  {IndexDef{{"ITEMREF", "VARIANTREF"}}}),
        MakeTable("BV_CUSTPRICES",
                  "ITEMREF i, VARIANTREF i, PRCLINENR i, SELLPRICE f, CREATEDDATE d, "
                  "MODIFIEDDATE d, SELLCURRCODE t50, SELLCURRRATE f, CURRSELLPRICE f",
                  {IndexDef{{"PRCLINENR", "ITEMREF"}}}),
        // The receive job copies the head office's two date stamps as well.
        MakeTable("BV_DEPARTMENT",
                  "CODE t50, DESCRIPTION t250, VAT f, CREATEDDATE d, MODIFIEDDATE d",
                  {IndexDef{{"CODE"}}}),
        // SHIPLOC_CODE is filled by the ERP customer transfer, not by the receive job.
        MakeTable("BV_CUSTOMER",
                  "TYPE_ s, CARDNO t50, NAME_ t200, SURNAME t200, TAXOFFICE t200, TAXNR t50, "
                  "ADDR t250, GRPCODE t50, DISCRATE f, PRCLINENR i, TOWNCODE t50, "
                  "CITYCODE t50, COUNTRYCODE t50, HOMETEL t50, MOBILETEL t50, OFFICETEL t50, "
                  "EMAILADDR t200, ADDR2 t250, TOWNCODE2 t50, CITYCODE2 t50, "
                  "COUNTRYCODE2 t50, COMPANYDEF t200, COMPANYTASK t200, JOB t200, "
                  "EMPDATE d, INCOME f, FATHERNAME t200, BIRTHPLACE t200, BIRTHDATE d, "
                  "SERIALNO t50, TCNO t50, TOWN t200, CITY t200, CITIZEN t50, "
                  "CREATEDDATE d, MODIFIEDDATE d, LOGOCLREF i, LOGOCRMREF i, LOGOCRMTYPE s, "
                  "HOMETEL2 t50, MOBILETEL2 t50, MOBILETEL3 t50, MOBILETEL4 t50, "
                  "MOBILETEL5 t50, MOBILETEL6 t50, OFFICETEL2 t50, CONTROLGUID g, "
                  "TRANSFERED s, GIVEPLACE t200, GIVEDATE d, GENDER s, HOWTOFIND1-7 s, "
                  "SPECODE t50, SPECODE1-5 t50, EINVUSER s, STUDENTNR t50, "
                  "STUDENTCLASS t50, SHOPPINGTOTAL f, SHOPPINGPERIOD s, SHOPPINGDAY i, "
                  "CUSTIMAGE1 b, SALESTATUS s, SHIPLOC_CODE t50",
                  // The customer picker searches these; the card look-up finds by LOGOCLREF.
                  {IndexDef{{"CARDNO"}}, IndexDef{{"LOGOCRMREF"}}, IndexDef{{"LOGOCLREF"}},
                   IndexDef{{"TAXNR"}}, IndexDef{{"NAME_"}}, IndexDef{{"SURNAME"}},
                   IndexDef{{"MOBILETEL"}}, IndexDef{{"MOBILETEL3"}}, IndexDef{{"MOBILETEL4"}},
                   IndexDef{{"FATHERNAME"}}}),
        MakeTable("BV_CUSREFERENCE",
                  "TYPE_ s, LINENR i, CUSTOMERREF i, NAME t200, SURNAME t200, "
                  "FATHERNAME t200, COMPANYDEF t200, COMPANYTASK t200, JOB t200, EMPDATE d, "
                  "HOMETEL t50, MOBILETEL t50, MOBILETEL2 t50, OFFICETEL t50, INCOME f, "
                  "CREATEDDATE d, MODIFIEDDATE d",
                  {IndexDef{{"CUSTOMERREF"}}}),
        MakeTable("BV_COUNTRY", "TYPE_ s, CODE t50, NAME_ t200, CREATEDDATE d, MODIFIEDDATE d"),
        MakeTable("BV_CITY", "TYPE_ s, COUNTRYCODE t50, CODE t50, NAME_ t200, CREATEDDATE d, "
                             "MODIFIEDDATE d"),
        MakeTable("BV_TOWN", "TYPE_ s, COUNTRYCODE t50, CITYCODE t50, CODE t50, NAME_ t200, "
                             "CREATEDDATE d, MODIFIEDDATE d"),
        MakeTable("BV_CURRENCYLIST",
                  "CURRTYPE i, CURRCODE t50, CURRNAME t200, LOCALCURRTYPE i, "
                  "REPORTCURRTYPE i, SUBNAME t200, CURSYMBOL t20, TYPE_ s",
                  {IndexDef{{"CURRTYPE"}}, IndexDef{{"CURRCODE"}}}),
        MakeTable("BV_EXCHANGE",
                  "CURCODE t50, CURNAME t200, RATES1 f, EDATE d, CREATEDDATE d, "
                  "MODIFIEDDATE d",
                  {IndexDef{{"CURCODE", "EDATE"}}}),
        MakeTable("BV_CARDS",
                  "TYPE_ s, CODE t50, NAME t200, CREATEDDATE d, MODIFIEDDATE d, CARDREF i, "
                  "VAT f, CARDTYPE i, CURRTYPE i, DESCR t250",
                  {IndexDef{{"TYPE_", "CODE"}}, IndexDef{{"CARDREF"}}}),
        // STARTDATE to STOPTIME bound the gift cheques that a rule gives, not the rule.
        MakeTable("BV_PROMOTION",
                  "TYPE_ s, LINETYPE s, FIRSTTOTAL f, LASTTOTAL f, POINTRATE f, AVBLPOINT f, "
                  "AVBLPOINTTOTAL f, SHOPPINGTOTAL f, DISCPRICE f, DISCRATE f, "
                  "TAKENITEMAMOUNT f, GIVEITEMAMOUNT f, BEGDATE d, ENDDATE d, SELLPRICE f, "
                  "CREATEDDATE d, MODIFIEDDATE d, PUANCALCTYPE s, RYNCODE t50, "
                  "CUSTGRPCODE t50, PAYMENTTYPE s, DISCTYPE s, ITEMREF i, GIVEITEMREF i, "
                  "FIRSTAMOUNT f, LASTAMOUNT f, DESCRIPTION_ t250, GROUPTYPE s, "
                  "GROUPVALUE t50, MONDAY s, TUESDAY s, WEDNESDAY s, THURSDAY s, FRIDAY s, "
                  "SATURDAY s, SUNDAY s, FREEGROUPTYPE s, FREEGROUPVALUE t50, CURRCODE t50, "
                  "STARTDATE d, STARTTIME d, STOPDATE d, STOPTIME d, LIMITTYPE s, "
                  "LIMITVALUE f, TRADINGGRP t50, PARAM1 t250, UNITCODE t50",
                  {IndexDef{{"TYPE_", "LINETYPE"}}, IndexDef{{"ITEMREF"}},
                   IndexDef{{"TYPE_", "LINETYPE", "ITEMREF"}},
                   IndexDef{{"TYPE_", "LINETYPE", "RYNCODE"}},
                   IndexDef{{"TYPE_", "LINETYPE", "GROUPTYPE", "GROUPVALUE"}}}),
        // The head office's rules as the receive job stages them; a promotion
        // package copies them into BV_PROMOTION.
        MakeTable("BV_TMPPROMOTION",
                  "TYPE_ s, LINETYPE s, FIRSTTOTAL f, LASTTOTAL f, POINTRATE f, AVBLPOINT f, "
                  "AVBLPOINTTOTAL f, SHOPPINGTOTAL f, DISCPRICE f, DISCRATE f, "
                  "TAKENITEMAMOUNT f, GIVEITEMAMOUNT f, BEGDATE d, ENDDATE d, SELLPRICE f, "
                  "CREATEDDATE d, MODIFIEDDATE d, PUANCALCTYPE s, RYNCODE t50, "
                  "CUSTGRPCODE t50, PAYMENTTYPE s, DISCTYPE s, ITEMREF i, GIVEITEMREF i, "
                  "FIRSTAMOUNT f, LASTAMOUNT f, DESCRIPTION_ t250, GROUPTYPE s, "
                  "GROUPVALUE t50, MONDAY s, TUESDAY s, WEDNESDAY s, THURSDAY s, FRIDAY s, "
                  "SATURDAY s, SUNDAY s, FREEGROUPTYPE s, FREEGROUPVALUE t50, CURRCODE t50, "
                  "STARTDATE d, STARTTIME d, STOPDATE d, STOPTIME d, LIMITTYPE s, "
                  "LIMITVALUE f, TRADINGGRP t50, PARAM1 t250, UNITCODE t50",
                  {IndexDef{{"TYPE_"}}}),
        MakeTable("BV_PAYPLANS",
                  "TYPE_ s, LOGOPAYPLANREF i, CODE t50, DEFINITION_ t250, EARLYINTEREST f, "
                  "LATEINTEREST f, WRKDAYS i, BANKACCREF i",
                  {IndexDef{{"LOGOPAYPLANREF"}}}),
        MakeTable("BV_PAYLINES",
                  "TYPE_ s, LOGOPAYPLANREF i, LINENO_ i, FORMULA t250, CONDITION t250, "
                  "DAY_ i, MONTH_ i, YEAR_ i, RNDVALUE f, DISCRATE f, PAYMENTTYPE s, "
                  "BANKACCREF i, REPAYDEFREF i, TRCURR i",
                  {IndexDef{{"LOGOPAYPLANREF"}}}),
        // Weighed-barcode definitions: FLAG1 the prefix text, FLAG2 and FLAG3 digit counts.
        MakeTable("BV_SALESDEF",
                  "TYPE_ s, FLAG1 t20, FLAG2 i, FLAG3 i, CREATEDDATE d, MODIFIEDDATE d"),
        MakeTable("BV_SHORTKEYDEF",
                  "TYPE_ s, LINENR i, ITEMREF i, ALTITEMREF i, CREATEDDATE d, "
                  "MODIFIEDDATE d, VARIANTREF i, DESCRIPTION_ m",
                  {IndexDef{{"TYPE_", "LINENR"}}}),
        MakeTable("BV_HEADER",
                  "TYPE_ s, EXP1-6 t250, CREATEDDATE d, MODIFIEDDATE d, DESCRIPTION m"),
        MakeTable("BV_USERS",
                  "CODE t50, NAME t200, PASSWORD t100, AUTHGROUP t50, AUTH t500, "
                  "DISCRATELIMIT f, DISCTOTALLIMIT f, CREATEDDATE d, MODIFIEDDATE d, "
                  "TYPE_ s, WHOUSENR i, COMPULSORY t500",
                  {IndexDef{{"CODE"}}}),
        MakeTable("BV_DESIGN",
                  "TYPE_ s, TEMPLATE b, NAME_ t200, LINETYPE s, TEXTLEN i, VALUE_ m, "
                  "OBJ_NAME t200, CREATEDDATE d, MODIFIEDDATE d",
                  {IndexDef{{"TYPE_"}}}),
        MakeTable("BV_EINVUSERS", "TYPE_ s, TAXNR t50, CREATEDDATE d, MODIFIEDDATE d",
                  {IndexDef{{"TAXNR"}}}),
        // Header and footer lines of the card slips, read whole by their designs.
        MakeTable("BV_FICHEHEADER", "LINE1-8 t50"),
        MakeTable("BV_FICHEEND", "LINE1-8 t50"),
        // One row: the general parameters and the shared document counters.
        MakeTable("BV_PARAMETERS",
                  "DEFAULTBNACCREF i, DEFAULTBNACCCODE t50, DEFAULTFINKSREF i, "
                  "DEFAULTFINKSCODE t50, DEFAULTCLREF i, DEFAULTCLCODE t50, CLOSEWAIT s, "
                  "DEFAULTDELIVERYCHECK s, ITEMPUANCARD i, ROUNDDISCCODE t50, "
                  "PROMODISCCODE t50, POINTDISCCODE t50, GIFTCHQDISCCODE t50, "
                  "BNFICHETYPE s, INSSALESPOINT s, SALEPRICEACTLIST s, CREDITVIEWTYPE s, "
                  "POINTPAYMENTTYPE s, APPROVETYPE s, POINTKSREF i, POINTKSCODE t50, "
                  "INSCOUNT i, INSBEGDAY i, INSBEGMONTH i, INSMISSINGPYMTYPE s, "
                  "INSCASHRATE f, INSSRVCARDREF i, INSSRVCARDCODE t50, INSSRVCARDDEF t200, "
                  "INSSRVCARDUNIT t50, INSSRVCARDVAT f, INSDUERATE f, SOUNDNAME t250, "
                  "SOUNDNAME2 t250, APPCUSTPRO s, CUSTCHANGE s, TAXNRCNT s, POINTINFCNT s, "
                  "INVPRICETYPE s, DOCPRINTROW s, DOCPRINTROWSORT s, "
                  "DEFAULTCOUNTRYCODE t50, DEFAULTCITYCODE t50, DEFTOWNCODE t50, "
                  "RDCURRTYPE i, SALERDCURRTYPE i, NEGLEVELCTRL s, FREEPRICELIST s, "
                  "PRINTTRSUPPORT s, DOCTRANSCLOSE s, CLOSEWINDOW s, RECEIVEDATATYPE s, "
                  "LOCALDATAPROVIDER s, SRVDATAPROVIDER s, FICHELIMIT f, DATACODEPAGE i, "
                  "EARCHIVEUSER s, TEMLIK s, CONVUSETYPE s, EINVCUSTFICHETYPE s, "
                  "CASHPRICEAPP s, LOCALCURRTYPE i, ASKDOCTYPE s, PLUVIEWTYPE s, "
                  "RISKLIMITTYPE s, POINTNEGRETURN s, SCALETYPE s, SCALECOMPORT i, "
                  "BAUDRATE i, DEFAULTCRMTYPE s, ENTRYCHARCASE s, CUSTOMERSCR s, "
                  "QUICKRTRNDAYLIMIT i, SELLERLIST s, ASKQUICKRTRN s, DEFPRCLINENR i, "
                  "LISTALLBARCODES s, ISSENDERP s, WTRANSFERSTATUS s, DEBUGLOG s, "
                  "CHECKTAXNRFROMWEBSERVICE s, FOOTERBARCODETYPE s, FOOTERBARCODEVALUE s, "
                  "FOOTERDESCRIPTION s, MAILSERVER t250, MAILUSERNAME t100, "
                  "MAILUSERPWD t100, MAILPORTNO t10, MAILSSL s, PAYMENTDOCNR i, "
                  "PBLASTTOKEN m, DOCSEQ i, DOCSEQ2 i, LASTFICHESERIES t50, "
                  "LASTFICHENR t50, LASTINVSERIES t50, LASTINVNR t50, "
                  "LASTWHOLEINVSERIES t50, LASTWHOLEINVNR t50, LASTRETURNSERIES t50, "
                  "LASTRETURNNR t50, LASTEINVSERIES t50, LASTEINVNR t50, "
                  "LASTEARCHIVESERIES t50, LASTEARCHIVENR t50, LASTDISPSERIES t50, "
                  "LASTDISPNR t50, DAILYFICHEDAY i, DAILYFICHENO i"),
        MakeTable("BV_SQLPARAMS", "TYPE_ s, SQLSRVNAME t200, SQLDBNAME t200, SQLUSERNAME t100, "
                                  "SQLUSERPWD t100"),
        // USERPWD holds the enciphered Base64 text, longer than the password itself.
        MakeTable("BV_EINVPARAMS",
                  "WEBSITE t250, MERSISNO t50, TAXNR t50, TAXOFFICE t200, DEFINITION_ t250, "
                  "CUSTTYPE s, NAME_ t200, SURNAME t200, ADDRESS t250, POSTCODE t20, "
                  "TELNO t50, EMAIL t200, TRADEREGISNO t50, EARCHIVECOUNTRY t100, "
                  "EARCHIVECITY t100, EARCHIVETOWN t100, EARCHIVEXSLT t250, "
                  "EINVOICEXSLT t250, SENDERLABELCODE t250, EARCHIVEUSER s, "
                  "EINVOICEUSER s, SENDMODE s, USERNAME t100, USERPWD t250, "
                  "INTEGRATORTYPE s"),
        // One customer card-number counter per register: the increment inserts when missing.
        MakeTable("BV_SEQNO", "TYPE_ s, KSCODE t50, LASTNR i",
                  {IndexDef{{"TYPE_", "KSCODE"}, true}}),
        MakeTable("BV_EINVUSERSPK", "TAXNR t50, POSTLABELCODE t250, CREATEDDATE d",
                  {IndexDef{{"TAXNR"}}}),
        MakeTable("BV_VERSION", "MAJDBVERS i, MINDBVERS i, RELDBVERS i, FLAG s"),
        MakeTable("LK_CLNT_APPLICATION_PROPERTY",
                  "USER_NAME t100, FORM_NAME t200, COMPONENT_NAME t200, PROPERTY t200, VALUE m",
                  {IndexDef{{"USER_NAME", "FORM_NAME", "COMPONENT_NAME", "PROPERTY"}}}),
        MakeTable("LK_CLNT_OBJECTS_LIST",
                  "NAME t200, FORMID i, OBJECT_TYPE i, FORMTYPE i, CAPTION t250",
                  {IndexDef{{"NAME"}}}),
        // One row per device kind: TYPE_ 2 bank terminal, 3 cash box, 4 the VUK terminals.
        MakeTable("BV_ECRDEF",
                  "TYPE_ s, POSTYPE s, CURRCODE t50, TERMINALID t50, MERCHANTID t250, "
                  "IPNO t250, PORTNO t20, BANKACCCODE t50, EMQDELAY i, ECRPWD t100, "
                  "DETAILLOG s, INTEGRATORTYPE s, CHECKCONN s, ENDDELAY i, ITEMCOUNT i, "
                  "ECRLOGIN t100, PRINTFICHEBARCODE s, RECEIPTWIDTH t20, TRANSEQ i, "
                  "MAILSEND t500, EMQZREPCONTROL s",
                  {IndexDef{{"TYPE_"}}}),
        // The end-of-day closures: TYPE_ 0 the till's Z report, 1 the bank terminal's
        // end of day, 2 the cash-box shift; a cash-box Z gives its rows 0 and 2 one
        // CONTROLGUID. Rows are never updated.
        MakeTable("BV_CLOSURE",
                  "TYPE_ s, DATE_ d, ZNO i, BRANCHCODE i, KSCODE i, CASHIERCODE i, "
                  "DISCTOTAL f, DOCCANCELTOTAL f, ITMCANCELTOTAL f, TOTALCANCELAMNT f, "
                  "GIFTCARDTOTAL f, INVCOUNT i, INVCANCELCNT i, INVTOTAL f, INVVATTOTAL f, "
                  "INVSPCTOTAL f, INVSPCVATTOTAL f, INVCANCELTOTAL f, INVNETTOTAL f, "
                  "DISPCNT i, DISPCANCELCNT i, DISPTOTAL f, DISPVATTOTAL f, DISPSPCTOTAL f, "
                  "DISPSPCVATTOTAL f, DISPCANCELTOTAL f, DISPNETTOTAL f, RTRNCNT i, "
                  "RTRNCANCELCNT i, RTRNTOTAL f, RTRNVATTOTAL f, RTRNSPCTOTAL f, "
                  "RTRNSPCVATTOTAL f, RTRNCANCELTOTAL f, RTRNNETTOTAL f, FICHECNT i, "
                  "FICHECANCELCNT i, FICHETOTAL f, FICHEVATTOTAL f, FICHESPCTOTAL f, "
                  "FICHESPCVATTOTAL f, FICHECANCELTOTAL f, FICHENETTOTAL f, DOCSUMMARY f, "
                  "SALESCNT i, CASHAMNT f, CARDAMNT f, CUSTOMERQUITY f, POINTPYMNTAMNT f, "
                  "CASHIN f, CASHOUT f, SUMVATAMNT f, SUMSPCVATAMNT f, SALESSUMMARY f, "
                  "RETURNSUMMARY f, ECRREGISTERCODE t50, LASTECRUID t200, EMQNO t50, "
                  "NKAREGNO t50, ISSEND s, RECEIVEDMSG m, EMQACTIVATIONDATE d, "
                  "FIRSTDOCNUMBER i, LASTDOCNUMBER i, DOCCOUNTTOSEND i, RTRNCASHAMNT f, "
                  "RTRNCARDAMNT f, RTRNPOINTPYMNTAMNT f, CONTROLGUID g",
                  {IndexDef{{"TYPE_", "ZNO"}}, IndexDef{{"CONTROLGUID"}}}),
        // One row: the till's Z counter, the cash box's and the bank terminal's.
        MakeTable("BV_GENPARAMS", "ZNO i, ECRZNO i, PBZNO i, CREATEDDATE d"),
        // Requests to a device that may move money, written before they go out.
        MakeTable("BV_DEVICEATTEMPT",
                  "GUID t50, DOCGUID t50, KSCODE t50, DEVICE t30, OPERATION t30, "
                  "REQUESTNO t100, AMOUNT f, STATE s, ANSWER m, CREATEDDATE d, CLOSEDDATE d",
                  {IndexDef{{"GUID"}, true}, IndexDef{{"DOCGUID", "DEVICE", "STATE"}},
                   IndexDef{{"KSCODE", "STATE"}}}),
        // Records on their way to the ERP whose reference is not written back yet:
        // the GUID they went out with, so that a repeat carries the same one.
        MakeTable("BV_ERPATTEMPT",
                  "OPERATION t50, STEP t50, TABLENAME t30, RECORDREF i, CONTROLGUID g, "
                  "KSCODE t50, ATTEMPTS i, FIRSTDATE d, LASTDATE d",
                  {IndexDef{{"OPERATION", "TABLENAME", "RECORDREF"}, true}}),
        MakeTable("BV_PAYMENTKEY", "TYPE_ s, CODE t50, KEYNO i", {IndexDef{{"TYPE_", "CODE"}}}),
        // Installment collections that wait for payment approval (APPROVETYPE 1, then 2).
        // CLAIMKSCODE and CLAIMDATE: the till sending it to the ERP, and since when.
        MakeTable("BV_APPAYTRANS",
                  "INSTALLREF i, FICHEREF i, FICHETYPE s, INSTALLTYPE s, INSDATE d, "
                  "PAYMENTTYPE s, PAYMENTDATE d, TOTAL f, TRANSCURRTYPE i, TRANSCURRRATE f, "
                  "ACCCODE t200, REPAYPLANCODE t50, KSCODE t50, CASHIERCODE t50, "
                  "RECEIPTNR t50, CLIENTDEF t200, APPROVETYPE s, LOGOCLREF i, DOCNO t50, "
                  "FICHENO t50, CLAIMKSCODE t50, CLAIMDATE d",
                  {IndexDef{{"APPROVETYPE"}}}),
        // The gift cheques whose state a document changed at the head office, so
        // that its save after a restart knows them as its own.
        MakeTable("BV_GIFTCHEQUEDOC",
                  "CHEQUENO t50, DOCGUID t50, KSCODE t50, STATUS s, PREVSTATUS s, CREATEDDATE d",
                  {IndexDef{{"CHEQUENO", "DOCGUID"}, true}}),
        MakeTable("BV_INSTALLLINE",
                  "TYPE_ s, FIRMNR i, PERIODNR i, DATE_ d, DUEDATE d, STFICHEREF i, "
                  "LOGOFICHEREF i, LOGOCLREF i, LOGOCRMREF i, BRANCH i, WHOUSE i, FACTORY i, "
                  "DEPARTMENT i, KSCODE t50, CASHIERCODE t50, CUSTCARDNO t50, "
                  "TRANSCURRTYPE i, REPORTCURRTYPE i, TRANSCURRRATE f, REPORTCURRRATE f, "
                  "TOTAL f, CONTROLGUID g, LINENR i",
                  {IndexDef{{"STFICHEREF"}}}),
        // The guarantors (TYPE_ 1) of an installment sale.
        MakeTable("BV_STFICHERELATION",
                  "STFICHEREF i, TYPE_ s, NAME_ t200, SURNAME t200, FATHERNAME t200, "
                  "HOMETEL t50, MOBILETEL t50, MOBILETEL2 t50, OFFICETEL t50",
                  {IndexDef{{"STFICHEREF"}}}),
    };
}

namespace {
// Guards the list in EklenenTablolar(). A QMutex is not recursive, so a thread that holds it must
// not call MagazaTablolariniEkle or MagazaTablolari; it would wait for itself forever.
QMutex g_tablolarKilidi;
// Gives the one shared list itself, not a copy, so a caller must hold g_tablolarKilidi for as long
// as it uses the reference. The list is built on the first call, whichever function makes it.
QList<TableDef> &EklenenTablolar()
{
    static QList<TableDef> tablolar;
    return tablolar;
}
} // namespace

// Keeps the tables in the order they arrive and ignores a name that is already there, so a second
// call with the same tables changes nothing. After {A, B} and then {B, C} the list is A, B, C, and
// B keeps its first definition even when the second one has other columns. Names are compared
// case-sensitively and only with tables added this way, not with those of CoreStoreTables, so a
// library has to bring names that the core does not use.
void MagazaTablolariniEkle(const QList<TableDef> &tables)
{
    // Held over the whole loop, so that looking for a name and appending the table are one step;
    // otherwise two threads could both miss the same name and both add it.
    QMutexLocker lock(&g_tablolarKilidi);
    for (const TableDef &t : tables) {
        bool var = false;
        for (const TableDef &e : EklenenTablolar())
            var = var || e.name == t.name;
        if (!var)
            EklenenTablolar().append(t);
    }
}

// Joins a fresh core list with the tables added so far and returns the result as a list of its
// own, which the caller can go through without the lock. A table added later does not appear in a
// list already handed out.
QList<TableDef> MagazaTablolari()
{
    QMutexLocker lock(&g_tablolarKilidi);
    return CoreStoreTables() + EklenenTablolar();
}

namespace {

// False has two meanings: with `hata` still empty the index is not there, with text in it the
// question could not be answered. The caller must pass `hata` in empty and test it before taking
// false as missing, since nothing here clears it.
bool IndeksVar(Database &db, const QString &ad, QString &hata)
{
    QString sql;
    // Each database keeps its index names in a catalogue of its own. A backend added to the enum
    // needs a case here, or `sql` stays empty and an empty statement goes to OpenSql.
    switch (db.GetBackend()) {
    case Backend::SQLite:
        sql = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND "
                             "UPPER(name) = :AD");
        break;
    case Backend::PostgreSQL:
        // PostgreSQL folds unquoted names to lower case, so a direct comparison with an upper-case
        // name would miss the index. The schema filter keeps an index of the same name in another
        // schema from counting.
        sql = QStringLiteral("SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND "
                             "UPPER(indexname) = :AD");
        break;
    case Backend::SqlServer:
        sql = QStringLiteral("SELECT 1 FROM sys.indexes WHERE UPPER(name) = :AD");
        break;
    }
    Query q(db);
    // The name is put in upper case here as the catalogue's is in the statement, so the case in
    // which the index was created does not matter: "ix_a" and "IX_A" are found alike.
    if (!q.OpenSql(sql, {{QStringLiteral("AD"), ad.toUpper()}})) {
        hata = q.LastError();
        return false;
    }
    return !q.IsEmpty();
}

// A unique key that an older store lacks. Rows that already break it (a
// receipt posted twice before the key existed) are named in the log and the
// key waits for them to be cleaned up; the start goes on either way.
void TekilAnahtariKur(Database &db, const TableDef &tablo, const IndexDef &indeks)
{
    // This name serves the look-up and the log, while IndexDdl builds the statement from the same
    // two definitions. Both must lead to the same name, or a key made at one start would not be
    // recognised at the next.
    const QString ad = IndexName(tablo, indeks);
    QString hata;
    // A key already in place and a catalogue that cannot be read both end the work here, but only
    // the second is logged. In that case it is unknown whether the key exists, so building it is
    // not tried. For a key that is in place, this one query is the whole cost of the call.
    if (IndeksVar(db, ad, hata) || !hata.isEmpty()) {
        if (!hata.isEmpty())
            WriteDebugLog(QStringLiteral("Mağaza veritabanı anahtarı okunamadı: ") + ad +
                          QStringLiteral(": ") + hata);
        return;
    }
    const QString kolonlar = indeks.columns.join(QStringLiteral(", "));
    Query cift(db);
    // Looks for key values held by more than one row, because the database refuses a unique index
    // over them. For a key on TYPE_ and KSCODE the statement groups by both, so two rows clash
    // only when both columns agree. A key with a `where` condition covers only the rows that meet
    // it, so the same condition limits the search: repeats outside it do not stand in the way. The
    // names joined into the text come from the table definitions, not from input.
    if (!cift.OpenSql(
            QStringLiteral("SELECT ") + kolonlar + QStringLiteral(", COUNT(*) AS ADET FROM ") +
            tablo.name +
            (indeks.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + indeks.where) +
            QStringLiteral(" GROUP BY ") + kolonlar + QStringLiteral(" HAVING COUNT(*) > 1"))) {
        WriteDebugLog(QStringLiteral("Mağaza veritabanı anahtarı kurulamadı: ") + ad +
                      QStringLiteral(": ") + cift.LastError());
        return;
    }
    // A single repeated value is enough to hold the key back. No row is deleted or merged here, as
    // the key alone does not tell which one is right. The index stays absent, so each later call
    // searches again and logs again until the rows are cleaned up.
    if (!cift.IsEmpty()) {
        QStringList degerler;
        // At most 20 values are named, which bounds the log line; the total beside them comes from
        // RecordCount, not from this list. With 35 repeated values the line gives the number 35
        // and 20 examples.
        for (cift.First(); !cift.Eof() && degerler.size() < 20; cift.Next()) {
            QStringList d;
            for (const QString &k : indeks.columns)
                d << cift.FieldByName(k).AsString();
            // The parts of a composite key are joined with a slash and followed by the number of
            // rows: TYPE_ 1 with KSCODE "KS1" in two rows gives "1/KS1 (2)".
            degerler << d.join(QLatin1Char('/')) + QStringLiteral(" (") +
                            cift.FieldByName(QStringLiteral("ADET")).AsString() + QLatin1Char(')');
        }
        WriteDebugLog(
            QStringLiteral("Mağaza veritabanı anahtarı kurulamadı: ") + ad + QStringLiteral(": ") +
            tablo.name + QStringLiteral(" tablosunda ") + QString::number(cift.RecordCount()) +
            QStringLiteral(" değer birden çok satırda: ") + degerler.join(QStringLiteral(", ")));
        return;
    }
    // `hata` is still empty here, since any text in it ended the function above. The statement can
    // fail even when the search found nothing, for instance when another connection writes a
    // repeated value in between; that is logged and the function ends normally.
    if (!db.Exec(IndexDdl(tablo, indeks), {}, &hata)) {
        WriteDebugLog(QStringLiteral("Mağaza veritabanı anahtarı kurulamadı: ") + ad +
                      QStringLiteral(": ") + hata);
        return;
    }
    // The same wording as MagazaSemasiniTamamla uses for what CatchUpSchema added, so one search
    // of the log finds both kinds of addition.
    WriteDebugLog(QStringLiteral("Mağaza veritabanına eklendi: ") + ad);
}

} // namespace

// Works in two stages: CatchUpSchema first, then the unique keys, because a key can be built only
// when its table and columns are there. There is no return value, so the caller cannot tell from
// the call whether everything worked; only the log shows it. On a store that already has its keys
// the second stage changes nothing.
void MagazaSemasiniTamamla(Database &db)
{
    QStringList eklenen;
    QString hata;
    // Taken once, so both stages work on the same tables even if a library adds one in the
    // meantime, and the list's lock is not held during the database work.
    const QList<TableDef> tablolar = MagazaTablolari();
    const bool tamam = CatchUpSchema(db, tablolar, eklenen, hata);
    // Comes before the test of `tamam`, so that what CatchUpSchema put into `eklenen` is logged
    // even when it failed further on.
    if (!eklenen.isEmpty())
        WriteDebugLog(QStringLiteral("Mağaza veritabanına eklendi: ") +
                      eklenen.join(QStringLiteral(", ")));
    // After a failure the key stage is skipped, since a table or column that a key names may not
    // be there.
    if (!tamam) {
        WriteDebugLog(QStringLiteral("Mağaza veritabanı tamamlanamadı: ") + hata);
        return;
    }
    // Read after CatchUpSchema, so that tables created a moment ago are in the list and have their
    // keys looked at too.
    const QStringList mevcut = db.Tables();
    for (const TableDef &t : tablolar) {
        // Only the definition's name is put in upper case, so this relies on Tables() giving
        // upper-case names; a name in another case would count as absent and its keys would be
        // passed over. The test is needed because the search for repeated values reads the table
        // itself.
        if (!mevcut.contains(t.name.toUpper()))
            continue;
        for (const IndexDef &i : t.indexes) {
            // Plain indexes are passed over: a missing one costs speed, whereas a missing unique
            // key lets in rows that must be single, such as two counters for one register in
            // BV_SEQNO. Among the core tables BV_SEQNO, BV_DEVICEATTEMPT, BV_ERPATTEMPT and
            // BV_GIFTCHEQUEDOC have such a key.
            if (i.unique)
                TekilAnahtariKur(db, t, i);
        }
    }
}
