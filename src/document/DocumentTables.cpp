/*
 * Describes the store database tables of sales documents as data: columns, type codes and indexes,
 * with nothing executed against a database here. The BV_TMP tables journal the open receipt, and
 * most tables after them hold the finished documents in nearly the same shape. Detail rows point
 * to their header through STFICHEREF, which is why the detail tables of both groups are indexed on
 * it. The column names are a contract with the code that builds inserts from lists of names: a
 * column renamed here but not there makes those inserts fail.
 */
#include "DocumentTables.h"

// Builds a new list on every call and keeps no state. A value that is journalled and must outlive
// the open receipt needs a column in both tables of its pair. The pairs are close but not equal:
// BV_TMPSTLINE ties a line to its parent by line number (LINENR, RELATEDLNNR), whereas BV_STLINE
// uses the parent's row key in RELATEDLINEREF and has no line number. BV_STLINE alone has the
// unrounded VAT columns, and BV_STPAYMENT has a ZNO that BV_TMPSTPAYMENT lacks.
QList<TableDef> SalesStoreTables()
{
    // Two indexes of BV_STFICHE cover only part of its rows. With one GUID, a held row (CANCELLED
    // 2) and a completed one (0) can stand together, but a second row with 0 or 1 is refused; rows
    // without a GUID are not checked. This index has its own name beside the plain CONTROLGUID
    // index, which also covers held rows. The unsent index holds a row only while ISSEND is 0: a
    // null ISSEND stays out of it, and a query must carry the same ISSEND = 0 condition to profit
    // from it.
    return {
        // Journal of the open receipt: one header per register (KSCODE, OPERATIONTYPE 1),
        // every other journal row tied to it by STFICHEREF. HOWRITEBACK 1: the quick
        // return is already written back at the head office, a retry must not repeat it.
        MakeTable("BV_TMPSTFICHE",
                  "FIRMNR i, PERIODNR i, LOGOFICHEREF i, BRANCH i, WHOUSE i, FACTORY i, "
                  "DEPARTMENT i, KSCODE t50, DATE_ d, FICHENO i, CASHIERCODE t50, TYPE_ s, "
                  "FICHETYPE s, PTYPE i, DOCSTATE s, STARTTIME t8, STOPTIME t8, "
                  "CUSTCARDNO t50, TOTALDISCOUNTS f, VATAMNT f, TOTALSURCHARGE f, TOTAL f, "
                  "VATMATRAH f, NETTOTAL f, REPORTNETTOTAL f, ADDTAXAMOUNT f, "
                  "CREATEDDATE d, CANCELLED s, EXPLANATION t250, TRADINGGRP t50, "
                  "LOGOCRMREF i, LOGOCLREF i, SHIPLOC_CODE t50, LOCALREPORTCURRTYPE i, "
                  "LOCALREPORTCURRRATE f, GENEXCTYPE s, LINEEXCTYPE s, TRANSCURRTYPE i, "
                  "REPORTCURRTYPE i, TRANSCURRRATE f, REPORTCURRRATE f, CONTROLGUID g, "
                  "PARENTCONTROLGUID g, FICHEBARCODE t50, FICHEBARCODE2 t50, "
                  "SALESMANCODE t50, DOCNO t50, RELATIONREF i, APPROVETYPE s, "
                  "OPERATIONTYPE s, POINTAMOUNT f, POINTTOTAL f, ERRTYPE s, EXTID t50, "
                  "RECEIPTNR t50, HOWRITEBACK s",
                  {IndexDef{{"KSCODE", "OPERATIONTYPE"}}}),
        MakeTable("BV_TMPSTLINE",
                  "STFICHEREF i, LINENR i, RELATEDLNNR i, LINETYPE s, VAT f, DISC1 f, "
                  "DELIVERYTYPE s, ITEMREF i, VARIANTREF i, ACTIVATIONREF i, "
                  "ITEMSERIALNO t250, UNITCODE t50, BARCODE t50, SALESMANCODE t50, "
                  "VATDEPCODE t50, DISC1CODE t50, TRANSCODE t50, SELLCURRCODE t50, "
                  "SELLCURRTYPE i, DISCTYPE s, CURRSELLPRICE f, SELLCURRRATE f, AMOUNT f, "
                  "NETAMOUNT f, ADDTAXRATE f, PRICE f, SHIPDATE d, RESERVEDTEXT t250, "
                  "CONVFACT1 f, CONVFACT2 f, TOTAL f, CURRTOTAL f, VATMATRAH f, VATAMNT f, "
                  "ADDTAXAMOUNT f, POINTAMOUNT f, CLNT_STLINEREF l",
                  {IndexDef{{"STFICHEREF", "LINENR"}}}),
        MakeTable("BV_TMPSLTRANS",
                  "TYPE_ s, STFICHEREF i, STLINEREF i, ITEMREF i, SERIALREF i, "
                  "SERIALNO t150",
                  {IndexDef{{"STFICHEREF"}}}),
        MakeTable("BV_TMPSTPAYMENT",
                  "STFICHEREF i, TYPE_ s, TOTAL f, RECEIPTNR t50, CHANGETOTAL f, SENDERP s, "
                  "EXPLANATION t250, LOGOPAYPLANCODE t50, POINTPAYMENTTYPE s, BNACCREF i, "
                  "DUEDATE d, SERIALNO t50, BNNAME t200, BNBRANCHNO t50, BNACCOUNTNO t50, "
                  "OWING t200, FINKSREF i, GENEXCTYPE s, LINEEXCTYPE s, TRANSCURRTYPE i, "
                  "REPORTCURRTYPE i, TRANSCURRRATE f, REPORTCURRRATE f, "
                  "FROMPARTIALPAYMENT s, CURTOTAL f, LOGOCLREF i, LOGOFICHEREF i, "
                  "LOGOCRMREF i, CUSTCARDNO t50, DATE_ d, BRANCH i, WHOUSE i, FACTORY i, "
                  "DEPARTMENT i, KSCODE t50, CASHIERCODE t50, TIME_ t8, PAYMENTTYPE s, "
                  "BNFICHETYPE s, INSTALLPAY s, INSTRETURN s, CONTROLGUID g, "
                  "POSACQID t50, POSAUTHCODE t50, POSBATCHNUM t50, POSCARDTYPE t50, "
                  "POSINSTCNT i, POSTERMINALID t50, POSISSUERID t50, SLIPDTL m, KEYNO i, "
                  "PBZNO i",
                  {IndexDef{{"STFICHEREF"}}}),
        MakeTable("BV_TMPPAYTRANS",
                  "TYPE_ s, FIRMNR i, PERIODNR i, LINENR i, CASHTYPE s, DATE_ d, DUEDATE d, "
                  "STFICHEREF i, LOGOFICHEREF i, LOGOCLREF i, LOGOCRMREF i, BRANCH i, "
                  "WHOUSE i, FACTORY i, DEPARTMENT i, KSCODE t50, CASHIERCODE t50, "
                  "CUSTCARDNO t50, TRANSCURRTYPE i, REPORTCURRTYPE i, TRANSCURRRATE f, "
                  "REPORTCURRRATE f, TOTAL f, PAID f, CONTROLGUID g",
                  {IndexDef{{"STFICHEREF"}}}),
        // FICHENO is the store's running number of the day, taken without a lock: not unique.
        MakeTable("BV_STFICHE",
                  "FIRMNR i, PERIODNR i, LOGOFICHEREF i, BRANCH i, WHOUSE i, FACTORY i, "
                  "DEPARTMENT i, KSCODE t50, DATE_ d, FICHENO i, CASHIERCODE t50, TYPE_ s, "
                  "FICHETYPE s, PTYPE i, DOCSTATE s, STARTTIME t8, STOPTIME t8, "
                  "CUSTCARDNO t50, TOTALDISCOUNTS f, TOTALSURCHARGE f, VATAMNT f, "
                  "ADDTAXAMOUNT f, TOTAL f, VATMATRAH f, REPVATAMNT f, REPVATMATRAH f, "
                  "NETTOTAL f, REPORTNETTOTAL f, CREATEDDATE d, CANCELLED s, "
                  "EXPLANATION t250, TRADINGGRP t50, LOGOCRMREF i, LOGOCLREF i, "
                  "SHIPLOC_CODE t50, CONTROLGUID g, LOCALREPORTCURRTYPE i, "
                  "LOCALREPORTCURRRATE f, GENEXCTYPE s, LINEEXCTYPE s, TRANSCURRTYPE i, "
                  "REPORTCURRTYPE i, TRANSCURRRATE f, REPORTCURRRATE f, "
                  "PARENTCONTROLGUID g, FICHEBARCODE t50, FICHEBARCODE2 t50, "
                  "SALESMANCODE t50, RELATIONREF i, RECEIPTNR t50, DOCNO t50, "
                  "LOGOPAYPLANCODE t50, POSMASTERREF i, APPROVETYPE s, OPERATIONTYPE s, "
                  "POINTAMOUNT f, POINTTOTAL f, ISCOPY s, TRANSFERED s, ECRPRINT s, "
                  "ISSEND s, ECRFICHENO i, ECRZNO i, ECRUID t100, ECRREGISTERCODE t50, "
                  "SENDEINV s, EINVERRDESC m, ZNO i, EXTID t50, MODIFIEDDATE d, "
                  "DESTBRANCH i, DESTWHOUSE i",
                  {IndexDef{{"DATE_"}}, IndexDef{{"CONTROLGUID"}}, IndexDef{{"PARENTCONTROLGUID"}},
                   IndexDef{{"FICHEBARCODE"}},
                   // The reprint screens' last template number, newest first.
                   IndexDef{{"DOCNO"}},
                   // One posted document per GUID. A held document keeps its GUID
                   // while its recall brings it back into the journal, so it is left out.
                   IndexDef{{"CONTROLGUID"},
                            true,
                            QStringLiteral("CONTROLGUID IS NOT NULL AND CANCELLED <> 2"),
                            QStringLiteral("UX_BV_STFICHE_CONTROLGUID")},
                   // The documents not yet copied to the head office, which its copy reads
                   // oldest first every half minute: a few rows, however large the table.
                   IndexDef{{"ISSEND"},
                            false,
                            QStringLiteral("ISSEND = 0"),
                            QStringLiteral("IX_BV_STFICHE_UNSENT")}}),
        MakeTable("BV_STLINE",
                  "STFICHEREF i, LINETYPE s, VAT f, DISC1 f, ADDTAXRATE f, DELIVERYTYPE s, "
                  "ITEMREF i, ITEMSERIALNO t250, UNITCODE t50, BARCODE t50, "
                  "ACTIVATIONREF i, VARIANTREF i, SALESMANCODE t50, VATDEPCODE t50, "
                  "SHIPDATE d, AMOUNT f, NETAMOUNT f, PRICE f, DISCTYPE s, DISC1CODE t50, "
                  "TRANSCODE t50, SELLCURRCODE t50, SELLCURRTYPE i, CURRSELLPRICE f, "
                  "SELLCURRRATE f, CONVFACT1 f, CONVFACT2 f, TOTAL f, CURRTOTAL f, "
                  "VATMATRAH f, VATAMNT f, VATMATRAH2 f, REPVATAMNT f, REPVATMATRAH f, "
                  "ADDTAXAMOUNT f, RELATEDLINEREF i, POINTAMOUNT f, SALEITEMID l, "
                  "RESERVEDTEXT t250",
                  {IndexDef{{"STFICHEREF"}}}),
        // SLIPDTL and KEYNO come from the bank terminal with the payment row; ZNO stays empty.
        MakeTable("BV_STPAYMENT",
                  "STFICHEREF i, TYPE_ s, TOTAL f, RECEIPTNR t50, BNACCREF i, DUEDATE d, "
                  "SERIALNO t50, BNNAME t200, CHANGETOTAL f, SENDERP s, EXPLANATION t250, "
                  "LOGOPAYPLANCODE t50, POINTPAYMENTTYPE s, BNBRANCHNO t50, "
                  "BNACCOUNTNO t50, OWING t200, FINKSREF i, GENEXCTYPE s, LINEEXCTYPE s, "
                  "TRANSCURRTYPE i, REPORTCURRTYPE i, TRANSCURRRATE f, REPORTCURRRATE f, "
                  "FROMPARTIALPAYMENT s, POSACQID t50, POSAUTHCODE t50, POSBATCHNUM t50, "
                  "POSCARDTYPE t50, POSINSTCNT i, POSTERMINALID t50, POSISSUERID t50, "
                  "CURTOTAL f, LOGOCLREF i, LOGOFICHEREF i, LOGOCRMREF i, CUSTCARDNO t50, "
                  "DATE_ d, BRANCH i, WHOUSE i, FACTORY i, DEPARTMENT i, KSCODE t50, "
                  "CASHIERCODE t50, TIME_ t8, PAYMENTTYPE s, BNFICHETYPE s, INSTALLPAY s, "
                  "INSTRETURN s, CONTROLGUID g, SLIPDTL m, KEYNO i, ZNO i, PBZNO i",
                  {IndexDef{{"STFICHEREF"}}, IndexDef{{"DATE_", "CASHIERCODE"}}}),
        MakeTable("BV_PAYTRANS",
                  "TYPE_ s, FIRMNR i, PERIODNR i, LINENR i, CASHTYPE s, DATE_ d, DUEDATE d, "
                  "STFICHEREF i, LOGOFICHEREF i, LOGOCLREF i, LOGOCRMREF i, BRANCH i, "
                  "WHOUSE i, FACTORY i, DEPARTMENT i, KSCODE t50, CASHIERCODE t50, "
                  "CUSTCARDNO t50, TRANSCURRTYPE i, REPORTCURRTYPE i, TRANSCURRRATE f, "
                  "REPORTCURRRATE f, TOTAL f, PAID f, CONTROLGUID g",
                  {IndexDef{{"STFICHEREF"}}}),
        MakeTable("BV_SLTRANS",
                  "TYPE_ s, STFICHEREF i, STLINEREF i, ITEMREF i, SERIALREF i, "
                  "SERIALNO t150",
                  {IndexDef{{"STFICHEREF"}}}),
        // Points rows and gift cheques; STARTTIME and STOPTIME are "hh:nn:ss" texts.
        MakeTable("BV_PUANLINE",
                  "TYPE_ s, STFICHEREF i, PAYMENTREF i, LOGOPUANLINEREF i, DATE_ d, "
                  "BRANCH i, KSCODE t50, CASHIERCODE t50, LOGOCRMREF i, CUSTCARDNO t50, "
                  "PUAN f, PUANPRICE f, UNITPUANPRICE f, PAYMENTTOTAL f, CONTROLGUID g, "
                  "STATUS s, CHEQUENO t50, STARTDATE d, ENDDATE d, STARTTIME t8, "
                  "STOPTIME t8, GIVETYPE s, GIVEVALUE t50, LIMITTYPE s, LIMITVALUE f",
                  {IndexDef{{"STFICHEREF"}}, IndexDef{{"CHEQUENO"}}}),
        // Cash and card slips made at the till against an ERP account; TIME is
        // "hh:nn:ss" beside the date-only DATE_. LOGOFICHEREF 0 or empty: not in
        // the ERP yet.
        MakeTable("BV_CLFICHE",
                  "TYPE_ s, FIRMNR i, PERIODNR i, DATE_ d, TIME t8, SPECODE t50, "
                  "CYPHCODE t50, FINKSREF i, CLIENTREF i, BNACCREF i, BRANCH i, WHOUSE i, "
                  "FACTORY i, DEPARTMENT i, KSCODE t50, CASHIERCODE t50, RECEIPTNR t50, "
                  "GENEXCTYPE s, LINEEXCTYPE s, TRANSCURRTYPE i, REPORTCURRTYPE i, "
                  "TRANSCURRRATE f, REPORTCURRRATE f, TOTAL f, CONTROLGUID g, "
                  "PAYMENTTYPE s, EXPLANATION t250, LOGOFICHEREF i, FICHENO t50",
                  {IndexDef{{"DATE_", "CASHIERCODE"}}, IndexDef{{"RECEIPTNR"}}}),
    };
}
