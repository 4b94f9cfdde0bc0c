/*
 * Builds the print data of the gift card, gift cheque, till cash and surcharge slips and hands it
 * to the design chooser. A builder reads the database or the session, turns codes into texts,
 * folds Turkish letters when told to, and loads the rows into a declared pipeline beside a small
 * built-in layout. The print functions take the fold flag from the session, call their builder and
 * move the finished report into the chooser with a design type. Codes must become texts before the
 * folding, because the inserted texts hold Turkish letters too.
 */
#include "SlipForms.h"

#include <QDateTime>
#include <QHash>

#include "Connections.h"
#include "DateUtils.h"
#include "DesignChooser.h"
#include "FormRows.h"
#include "Logs.h"
#include "PrintRequests.h"
#include "PrintingPorts.h"
#include "RoutinesText.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Query.h"

using report::Pipeline;
using report::PipelineField;

namespace {

using namespace formrows;

// The variant may hold a date-time, a date or text, so its own type decides the way. Text is cut
// to 23 characters, the length of an ISO stamp with milliseconds: a stamp with seven decimals of a
// second loses the last four and can then be parsed. Null or unreadable input gives an invalid
// date.
QDate Tarih(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return QDateTime::fromString(v.toString().left(23), Qt::ISODateWithMs).date();
}

// An invalid date gives empty text, so a missing DATE_ leaves the solar date blank.
QString Shamsi(const QVariant &v)
{
    const QDate d = Tarih(v);
    return d.isValid() ? ShamsiTariheCevir(d) : QString();
}

// The array index is the TYPE_ value, so the order is fixed: 2 gives the retail return invoice, 8
// the sales order. Anything outside 0 to 8 gives empty text, and the bound has to grow with the
// array.
QString BelgeTipiAdi(int type)
{
    static const char *const names[] = {"Perakende Satış Faturası",
                                        "Toptan Satış Faturası",
                                        "Perakende Satış İade Faturası",
                                        "Toptan Satış İade Faturası",
                                        "Perakende Satış İrsaliyesi",
                                        "Toptan Satış İrsaliyesi",
                                        "Perakende Satış İade İrsaliyesi",
                                        "Toptan Satış İade İrsaliyesi",
                                        "Toptan Satış Siparişi"};
    return type >= 0 && type <= 8 ? Tr(names[type]) : QString();
}

const char *const kGiftCardForm = "TformGiftCardDesign";
const char *const kGiftChequeForm = "TformGiftChequeDesign";

// Both gift card slips share this declaration, though HediyeKartiRaporu reads just four of the
// fields. A field renamed here must also be renamed in the SELECT aliases, the fold list and the
// built-in layout, as they are tied together by name alone.
Pipeline HediyeKartiTanimi()
{
    return Declare(
        "Fisler",
        {{"LOGICALREF", 'i', 0},      {"LOGOCRMREF", 'i', 0},     {"FIRMNR", 'i', 0},
         {"PERIODNR", 'i', 0},        {"BRANCH", 'i', 0},         {"WHOUSE", 'i', 0},
         {"FACTORY", 'i', 0},         {"DEPARTMENT", 'i', 0},     {"KSCODE", 's', 50},
         {"DATE_", 'd', 0},           {"SHAMSIDATE", 's', 20},    {"TYPE_", 's', 50},
         {"DOCSTATE", 's', 20},       {"STARTTIME", 's', 8},      {"STOPTIME", 's', 8},
         {"CUSTCARDNO", 's', 50},     {"TOTALDISCOUNTS", 'f', 0}, {"TOTALSURCHARGE", 'f', 0},
         {"VATAMNT", 'f', 0},         {"VATMATRAH", 'f', 0},      {"NETTOTAL", 'f', 0},
         {"POINTEARN", 'f', 0},       {"POINTEARNTOTAL", 'f', 0}, {"POINTSPEND", 'f', 0},
         {"POINTSPENDTOTAL", 'f', 0}, {"DOCNO", 's', 50},         {"FICHENO", 's', 50},
         {"SALESMANCODE", 's', 50},   {"SUBTOTAL", 'f', 0},       {"CASHIERCODE", 's', 50},
         {"CASHIERNAME", 's', 100},   {"FICHEBARCODE", 's', 50},  {"INSTALLMENTCNT", 'i', 0},
         {"PAYPLANCODE", 's', 50},    {"PAYPLANDEF", 's', 100},   {"DIVNAME", 's', 100}});
}

TRaporTasarimi HediyeKartiFormu()
{
    TRaporTasarimi r;
    r.FormAdi = QString::fromLatin1(kGiftCardForm);
    Pipeline p = HediyeKartiTanimi();
    r.Yerlesik = Yerlesik(Tr("Hediye Kartı"), p.name,
                          {QStringLiteral("CUSTCARDNO"), QStringLiteral("NETTOTAL")});
    // The layout above still needs p.name, so the pipeline is moved away last.
    r.Veri.Add(std::move(p));
    return r;
}

// Has to run after TYPE_, DOCSTATE and DIVNAME hold their final texts. The rows of
// HediyeKartiRaporu carry just two of the listed fields, CASHIERCODE and CUSTCARDNO.
void HediyeKartiKatla(QList<Satir> &rows)
{
    Fold(rows,
         {"CASHIERCODE", "TYPE_", "DOCSTATE", "CUSTCARDNO", "DOCNO", "FICHENO", "SALESMANCODE",
          "CASHIERNAME", "FICHEBARCODE", "PAYPLANCODE", "PAYPLANDEF", "DIVNAME"});
}

Pipeline HediyeCekiTanimi()
{
    return Declare(
        "Cek", {{"LOGICALREF", 'i', 0},       {"BRANCH", 'i', 0},        {"KSCODE", 's', 50},
                {"CASHIERCODE", 's', 50},     {"CUSTCARDNO", 's', 50},   {"PUANPRICE", 'f', 0},
                {"CHEQUENO", 's', 50},        {"STARTDATE", 'd', 0},     {"ENDDATE", 'd', 0},
                {"STARTTIME", 's', 8},        {"STOPTIME", 's', 8},      {"GIVETYPE", 'i', 0},
                {"GIVETYPESTR", 's', 50},     {"GIVEVALUE", 's', 50},    {"LIMITTYPE", 'i', 0},
                {"LIMITVALUE", 'f', 0},       {"CUSTNAME", 's', 100},    {"CUSTSURNAME", 's', 100},
                {"SHAMSISTARTDATE", 's', 20}, {"SHAMSIENDDATE", 's', 20}});
}

} // namespace

// An unlisted value gives empty text, so GIVETYPESTR stays blank while the number itself still
// reaches the report in GIVETYPE.
QString HediyeCekiVerisTipiAdi(int giveType)
{
    switch (giveType) {
    case 0:
        return Tr("Yok");
    case 1:
        return Tr("Reyon");
    case 11:
        return Tr("Grubun Malzemeleri");
    default:
        return QString();
    }
}

// The left joins keep a receipt that has no points: it gives one row with the points fields null.
// Points rows multiply the receipt row instead, so two rows of TYPE_ 0 and one of TYPE_ 1 give two
// rows, each with the receipt's full amounts.
TRaporTasarimi HediyeKartiSatisFisiRaporu(Database &db, int iSTFicheRef, bool fold)
{
    TRaporTasarimi r = HediyeKartiFormu();
    QList<Satir> rows;
    // The cashier and pay plan names come from subqueries on MIN(LOGICALREF). A code stored twice
    // thus takes the name of the lowest reference and adds no row, as a join would.
    Oku(db,
        QStringLiteral(
            "SELECT STF.LOGICALREF, STF.LOGOCRMREF, STF.FIRMNR, STF.PERIODNR, STF.BRANCH, "
            "STF.WHOUSE, STF.FACTORY, STF.DEPARTMENT, STF.KSCODE, STF.DATE_, STF.TYPE_, "
            "STF.DOCSTATE, STF.STARTTIME, STF.STOPTIME, STF.CUSTCARDNO, STF.TOTALDISCOUNTS, "
            "STF.TOTALSURCHARGE, STF.VATAMNT, STF.VATMATRAH, STF.NETTOTAL, STF.DOCNO, "
            "STF.FICHENO, STF.SALESMANCODE, STF.FICHEBARCODE, STF.CASHIERCODE, "
            "STF.LOGOPAYPLANCODE AS PAYPLANCODE, "
            "PLK.PUAN AS POINTEARN, PLK.PUANPRICE AS POINTEARNTOTAL, "
            "PLH.PUAN AS POINTSPEND, PLH.PUANPRICE AS POINTSPENDTOTAL, "
            "(SELECT CSH.NAME FROM BV_USERS CSH XXNOLOCKXX WHERE CSH.LOGICALREF = "
            "(SELECT MIN(U.LOGICALREF) FROM BV_USERS U XXNOLOCKXX "
            "WHERE U.TYPE_ = 2 AND U.CODE = STF.CASHIERCODE)) AS CASHIERNAME, "
            "(SELECT COUNT(PT.LOGICALREF) FROM BV_PAYTRANS PT XXNOLOCKXX "
            "WHERE PT.STFICHEREF = STF.LOGICALREF) AS INSTALLMENTCNT, "
            "(SELECT PP.DEFINITION_ FROM BV_PAYPLANS PP XXNOLOCKXX WHERE PP.LOGICALREF = "
            "(SELECT MIN(P2.LOGICALREF) FROM BV_PAYPLANS P2 XXNOLOCKXX "
            "WHERE P2.TYPE_ = 1 AND P2.CODE = STF.LOGOPAYPLANCODE)) AS PAYPLANDEF "
            "FROM BV_STFICHE STF XXNOLOCKXX "
            "LEFT JOIN BV_PUANLINE PLK XXNOLOCKXX ON PLK.STFICHEREF = STF.LOGICALREF "
            "AND PLK.TYPE_ = 0 "
            "LEFT JOIN BV_PUANLINE PLH XXNOLOCKXX ON PLH.STFICHEREF = STF.LOGICALREF "
            "AND PLH.TYPE_ = 1 "
            "WHERE STF.LOGICALREF = :REF ORDER BY PLK.LOGICALREF, PLH.LOGICALREF"),
        {{QStringLiteral("REF"), iSTFicheRef}}, rows);
    const QString divName = Session().DIVNAME;
    // TYPE_ and DOCSTATE are overwritten under their own keys, number by text, so each is read
    // before its insert. The loop may run once only: a second pass would read the text as 0.
    for (Satir &row : rows) {
        row.insert(QStringLiteral("SHAMSIDATE"), Shamsi(row.value(QStringLiteral("DATE_"))));
        row.insert(QStringLiteral("TYPE_"),
                   BelgeTipiAdi(row.value(QStringLiteral("TYPE_")).toInt()));
        const int state = row.value(QStringLiteral("DOCSTATE")).toInt();
        row.insert(QStringLiteral("DOCSTATE"), state == 0   ? QVariant(Tr("Açık"))
                                               : state == 1 ? QVariant(Tr("Kapalı"))
                                                            : QVariant());
        // The subtotal is worked back from the net amount: 90 net with 10 of discounts gives 100.
        // A null amount counts as 0.
        row.insert(QStringLiteral("SUBTOTAL"),
                   row.value(QStringLiteral("NETTOTAL")).toDouble() +
                       row.value(QStringLiteral("TOTALDISCOUNTS")).toDouble());
        row.insert(QStringLiteral("DIVNAME"), divName);
    }
    if (fold)
        HediyeKartiKatla(rows);
    // The declared pipeline is copied, filled and added back under its name. The pointer needs no
    // test here, because HediyeKartiFormu has just added Fisler.
    Pipeline p = *r.Veri.Find(QStringLiteral("Fisler"));
    Fill(p, rows);
    r.Veri.Add(std::move(p));
    return r;
}

// Prints a single points row without its receipt: PUANPRICE is read under the name NETTOTAL, so
// the field the built-in layout shows as the total holds the amount of that row.
TRaporTasarimi HediyeKartiRaporu(Database &db, int iPuanLineRef, bool fold)
{
    TRaporTasarimi r = HediyeKartiFormu();
    QList<Satir> rows;
    Oku(db,
        QStringLiteral("SELECT PUANPRICE AS NETTOTAL, KSCODE, CASHIERCODE, CUSTCARDNO "
                       "FROM BV_PUANLINE XXNOLOCKXX WHERE LOGICALREF = :REF"),
        {{QStringLiteral("REF"), iPuanLineRef}}, rows);
    if (fold)
        HediyeKartiKatla(rows);
    Pipeline p = *r.Veri.Find(QStringLiteral("Fisler"));
    Fill(p, rows);
    r.Veri.Add(std::move(p));
    return r;
}

// With tekTek false the list holds exactly one report, even when no cheque was found, and
// HediyeCekleriniYazdir relies on that when it calls first(). With tekTek true three cheques give
// three reports, and no cheque gives an empty list.
QList<TRaporTasarimi> HediyeCekiRaporlari(Database &db, int iSTFicheRef, bool fold, bool tekTek)
{
    const SqlParams ref{{QStringLiteral("REF"), iSTFicheRef}};
    QList<Satir> ilk;
    // The order by LOGICALREF makes the first row the receipt's first cheque. Without a row both
    // solar dates stay empty.
    Oku(db,
        QStringLiteral("SELECT STARTDATE, ENDDATE FROM BV_PUANLINE XXNOLOCKXX "
                       "WHERE TYPE_ = 2 AND STFICHEREF = :REF ORDER BY LOGICALREF"),
        ref, ilk);
    const QString shamsiStart =
        ilk.isEmpty() ? QString() : Shamsi(ilk.first().value(QStringLiteral("STARTDATE")));
    const QString shamsiEnd =
        ilk.isEmpty() ? QString() : Shamsi(ilk.first().value(QStringLiteral("ENDDATE")));

    QList<Satir> rows;
    Oku(db,
        QStringLiteral("SELECT PL.LOGICALREF, PL.BRANCH, PL.KSCODE, PL.CASHIERCODE, "
                       "PL.CUSTCARDNO, PL.PUANPRICE, PL.CHEQUENO, PL.STARTDATE, PL.ENDDATE, "
                       "PL.STARTTIME, PL.STOPTIME, PL.GIVETYPE, PL.GIVEVALUE, PL.LIMITTYPE, "
                       "PL.LIMITVALUE FROM BV_PUANLINE PL XXNOLOCKXX "
                       "INNER JOIN BV_STFICHE STF XXNOLOCKXX ON STF.LOGICALREF = PL.STFICHEREF "
                       "WHERE PL.TYPE_ = 2 AND PL.STFICHEREF = :REF ORDER BY PL.LOGICALREF"),
        ref, rows);
    // Names are kept per card number, so ten cheques on one card cost one lookup. A card without a
    // customer is stored as a pair of nulls and is not looked up again either; with several
    // customers on a card the lowest LOGICALREF wins.
    QHash<QString, QPair<QVariant, QVariant>> musteriler;
    for (Satir &row : rows) {
        const QString card = row.value(QStringLiteral("CUSTCARDNO")).toString();
        if (!musteriler.contains(card)) {
            QList<Satir> c;
            Oku(db,
                QStringLiteral("SELECT NAME_, SURNAME FROM BV_CUSTOMER XXNOLOCKXX "
                               "WHERE CARDNO = :CARD ORDER BY LOGICALREF"),
                {{QStringLiteral("CARD"), card}}, c);
            musteriler.insert(card, c.isEmpty()
                                        ? QPair<QVariant, QVariant>()
                                        : qMakePair(c.first().value(QStringLiteral("NAME_")),
                                                    c.first().value(QStringLiteral("SURNAME"))));
        }
        row.insert(QStringLiteral("CUSTNAME"), musteriler.value(card).first);
        row.insert(QStringLiteral("CUSTSURNAME"), musteriler.value(card).second);
        row.insert(QStringLiteral("GIVETYPESTR"),
                   HediyeCekiVerisTipiAdi(row.value(QStringLiteral("GIVETYPE")).toInt()));
        row.insert(QStringLiteral("SHAMSISTARTDATE"), shamsiStart);
        row.insert(QStringLiteral("SHAMSIENDDATE"), shamsiEnd);
    }
    // Comes after the loop, because CUSTNAME and CUSTSURNAME enter the rows there.
    if (fold)
        Fold(rows, {"KSCODE", "CASHIERCODE", "CUSTCARDNO", "CUSTNAME", "CUSTSURNAME"});

    // Makes a whole report from the rows it is given, so the joined report and the one-per-cheque
    // reports share form name, pipeline and layout.
    const auto form = [](const QList<Satir> &satirlar) {
        TRaporTasarimi r;
        r.FormAdi = QString::fromLatin1(kGiftChequeForm);
        Pipeline p = HediyeCekiTanimi();
        r.Yerlesik = Yerlesik(Tr("Hediye Çeki"), p.name,
                              {QStringLiteral("CHEQUENO"), QStringLiteral("PUANPRICE"),
                               QStringLiteral("CUSTNAME"), QStringLiteral("CUSTSURNAME")});
        Fill(p, satirlar);
        r.Veri.Add(std::move(p));
        return r;
    };
    QList<TRaporTasarimi> out;
    if (!tekTek) {
        out << form(rows);
        return out;
    }
    for (const Satir &row : rows)
        out << form({row});
    return out;
}

// Needs no database: till and cashier come from the session and the slip is one row. A kind other
// than 12 or 13 still gives a slip, with an empty FICHETYPE.
TRaporTasarimi KasaGirisCikisRaporu(int kind, const QString &explanation, double amount, bool fold)
{
    TRaporTasarimi r;
    r.FormAdi = QStringLiteral("TformKasaGirisCikisFis");
    Pipeline p = Declare("Kasa_Giris_Cikis_Fisleri", {{"RecId", 'i', 0},
                                                      {"KSCODE", 's', 5},
                                                      {"CASHIERCODE", 's', 5},
                                                      {"FICHETYPE", 's', 30},
                                                      {"TOTAL", 'f', 0},
                                                      {"EXPLANATION", 's', 100}});
    r.Yerlesik = Yerlesik(
        Tr("Kasa Fişi"), p.name,
        {QStringLiteral("FICHETYPE"), QStringLiteral("TOTAL"), QStringLiteral("EXPLANATION")});
    const SessionValues &s = Session();
    QString type = kind == 12   ? Tr("Kasa Nakit Giriş")
                   : kind == 13 ? Tr("Kasa Nakit Çıkış")
                                : QString();
    // The in-memory table's text lengths.
    QString ks = s.KSCODE.left(5);
    QString text = explanation.left(100);
    if (fold) {
        ks = TurkceKarakterleriDonustur(ks);
        type = TurkceKarakterleriDonustur(type);
        text = TurkceKarakterleriDonustur(text);
    }
    // Values are placed by position here, not by name, so they must follow the order of the
    // declared fields.
    p.rows << QVariantList{1, ks, s.CashierCode.left(5), type.left(30), amount, text};
    r.Veri.Add(std::move(p));
    return r;
}

// A line whose item is not found gets empty ITEMCODE and ITEMNAME through COALESCE, while a
// surcharge code without a card of TYPE_ 5 leaves SURCH_CODE and SURCH_NAME null. The line is
// printed in both cases, since these lookups are subqueries and not joins.
TRaporTasarimi MasrafRaporu(Database &db, int iSTFicheRef, bool fold)
{
    TRaporTasarimi r;
    r.FormAdi = QStringLiteral("TformSurchargeDesign");
    Pipeline p = Declare("Masraf", {{"ITEMCODE", 's', 50},
                                    {"ITEMNAME", 's', 200},
                                    {"SURCH_CODE", 's', 50},
                                    {"SURCH_NAME", 's', 200},
                                    {"SHAMSIDATE", 's', 20},
                                    {"DATE_", 'd', 0},
                                    {"DOCNO", 's', 50},
                                    {"FICHENO", 's', 50},
                                    {"TOTAL", 'f', 0}});
    r.Yerlesik = Yerlesik(
        Tr("Masraf"), p.name,
        {QStringLiteral("SURCH_NAME"), QStringLiteral("ITEMNAME"), QStringLiteral("TOTAL")});
    QList<Satir> rows;
    Oku(db,
        QStringLiteral("SELECT COALESCE((SELECT MIN(I.ITEMCODE) FROM BV_ITEMS I XXNOLOCKXX "
                       "WHERE I.ITEMREF = L.ITEMREF), '') AS ITEMCODE, "
                       "COALESCE((SELECT MIN(I.ITEMNAME) FROM BV_ITEMS I XXNOLOCKXX "
                       "WHERE I.ITEMREF = L.ITEMREF), '') AS ITEMNAME, "
                       "(SELECT MIN(C.CODE) FROM BV_CARDS C XXNOLOCKXX "
                       "WHERE C.TYPE_ = 5 AND C.CODE = L.DISC1CODE) AS SURCH_CODE, "
                       "(SELECT MIN(C.NAME) FROM BV_CARDS C XXNOLOCKXX "
                       "WHERE C.TYPE_ = 5 AND C.CODE = L.DISC1CODE) AS SURCH_NAME, "
                       "STF.DATE_, STF.DOCNO, STF.FICHENO, L.TOTAL "
                       "FROM BV_STLINE L XXNOLOCKXX "
                       "INNER JOIN BV_STFICHE STF XXNOLOCKXX ON STF.LOGICALREF = L.STFICHEREF "
                       "WHERE L.STFICHEREF = :REF AND L.LINETYPE IN (4, 14) ORDER BY L.LOGICALREF"),
        {{QStringLiteral("REF"), iSTFicheRef}}, rows);
    for (Satir &row : rows)
        row.insert(QStringLiteral("SHAMSIDATE"), Shamsi(row.value(QStringLiteral("DATE_"))));
    if (fold)
        Fold(rows, {"ITEMCODE", "ITEMNAME", "SURCH_CODE", "SURCH_NAME", "DOCNO", "FICHENO"});
    Fill(p, rows);
    r.Veri.Add(std::move(p));
    return r;
}

namespace slips {

// False means that there is no local connection or no design of type 11. The rows are not tested,
// so a receipt that is not stored opens the chooser with an empty pipeline.
bool HediyeKartiSatisFisiYazdir(int iSTFicheRef)
{
    Database *db = LocalConnection();
    if (!db)
        return false;
    TRaporTasarimi rapor =
        HediyeKartiSatisFisiRaporu(*db, iSTFicheRef, Session().PrintTrSupportAcik);
    if (!TasarimVar(11))
        return false;
    TDizaynSecimAyarlari a;
    a.xReportType = 11;
    // The form name is copied before the report is moved into the chooser; after the move rapor
    // must not be read.
    a.xOwnerForm = rapor.FormAdi;
    DizaynSecici()(std::move(rapor), a);
    return true;
}

// Uses the same design type and form name as the sale slip, so a design for this slip has to cope
// with the fields it leaves unfilled.
bool HediyeKartiYazdir(int iPuanLineRef)
{
    Database *db = LocalConnection();
    if (!db)
        return false;
    TRaporTasarimi rapor = HediyeKartiRaporu(*db, iPuanLineRef, Session().PrintTrSupportAcik);
    if (!TasarimVar(11))
        return false;
    TDizaynSecimAyarlari a;
    a.xReportType = 11;
    a.xOwnerForm = rapor.FormAdi;
    DizaynSecici()(std::move(rapor), a);
    return true;
}

} // namespace slips

void HediyeCekleriniYazdir(int iSTFicheRef)
{
    Database *db = LocalConnection();
    if (!db)
        return;
    QList<TRaporTasarimi> raporlar =
        HediyeCekiRaporlari(*db, iSTFicheRef, Session().PrintTrSupportAcik, false);
    // No list to choose from for a receipt that issued no cheque.
    const Pipeline *cekler = raporlar.first().Veri.Find(QStringLiteral("Cek"));
    // The pointer is tested before its rows are read. The design lookup stands last and is skipped
    // for a receipt without cheques.
    if (!cekler || cekler->rows.isEmpty() || !TasarimVar(12))
        return;
    TDizaynSecimAyarlari a;
    a.xReportType = 12;
    a.xOwnerForm = raporlar.first().FormAdi;
    a.iSTFicheRef = iSTFicheRef;
    DizaynSecici()(std::move(raporlar.first()), a);
}

bool KasaGirisCikisFisiYazdir(int kind, const QString &explanation, double amount)
{
    // The markers y1 to y10 show in the debug log how far a print got: y2 follows the building of
    // the data, and y8 without y9 means that the chooser did not return normally.
    WriteDebugLog(QStringLiteral("y1"));
    TRaporTasarimi rapor =
        KasaGirisCikisRaporu(kind, explanation, amount, Session().PrintTrSupportAcik);
    WriteDebugLog(QStringLiteral("y2"));
    WriteDebugLog(QStringLiteral("y3"));
    TDizaynSecimAyarlari a;
    a.xReportType = 8;
    a.xOwnerForm = rapor.FormAdi;
    a.boolDirectPrint = true;
    WriteDebugLog(QStringLiteral("y4"));
    WriteDebugLog(QStringLiteral("y5"));
    WriteDebugLog(QStringLiteral("y6"));
    WriteDebugLog(QStringLiteral("y7"));
    WriteDebugLog(QStringLiteral("y8"));
    DizaynSecici()(std::move(rapor), a);
    WriteDebugLog(QStringLiteral("y9"));
    WriteDebugLog(QStringLiteral("y10"));
    return true;
}

// The data is built before the checks, because the number of surcharge lines is known only from
// the filled pipeline. False covers no connection, no lines and no design alike, so the caller
// cannot tell them apart.
bool MasrafFisiYazdir(int iSTFicheRef)
{
    Database *db = LocalConnection();
    if (!db)
        return false;
    TRaporTasarimi rapor = MasrafRaporu(*db, iSTFicheRef, Session().PrintTrSupportAcik);
    const Pipeline *p = rapor.Veri.Find(QStringLiteral("Masraf"));
    if (!p || p->rows.isEmpty() || !TasarimVar(13))
        return false;
    TDizaynSecimAyarlari a;
    a.xReportType = 13;
    a.xOwnerForm = rapor.FormAdi;
    a.boolHepsiniGoster = true;
    a.MenuBasligi = Tr("Masraf");
    DizaynSecici()(std::move(rapor), a);
    return true;
}
