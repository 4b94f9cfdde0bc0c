/*
 * Checks settings and documents before sales and other steps, asks the centre through two
 * installed calls, and spreads a points payment over receipt lines. The checks read the session
 * values or the local store and answer with a bool. What a missing connection means differs:
 * GonderilmemisBelgeVarMi then answers true, while SistemTarihiGuncelMi and BeklemedeBelgeVarMi
 * answer false. The web service probe and the balance query are installed through the two setters
 * at the end and shared under one mutex. PuanOdemesiniSatirlaraDagit is the one function here that
 * writes to the database.
 */
#include "OperatingChecks.h"

#include <QMutex>

#include "Connections.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

QMutex g_servicesMutex;
Port<bool(int)> g_probe("WebServisProbu", false);
Port<double(int, int, bool &)> g_balanceQuery("MerkezBakiyeSorgusu", 0.0);

// Counts blanks as content, unlike Blank below: a terminal name of one space passes Bos, but a
// central server name of one space fails.
bool Bos(const QString &text)
{
    return text.isEmpty();
}

bool Blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The notice of a failed check; the check's answer is false.
bool Uyar(const char *text)
{
    ShowNoticeMessage(Tr(text));
    return false;
}

// Text that is not a number converts to 0, so "COM3" counts as missing just like an empty value;
// "3" is accepted.
bool ComPortYok(const SessionValues &s)
{
    return s.CASHREGISTERCOMPORT.trimmed().toInt() == 0;
}

// Each device check shows its first finding and stops there.
bool KasiyerKontrolleri(const SessionValues &s)
{
    if (Blank(s.CASHREGISTERCASHIERNO))
        return Uyar("Mali yazarkasa kasiyer kodu girilmelidir.");
    if (Blank(s.CASHREGISTERCASHIERPWD))
        return Uyar("Mali yazarkasa kasiyer şifresi girilmelidir.");
    return true;
}

bool IpKontrolleri(const SessionValues &s)
{
    if (Blank(s.CASHREGISTERIP))
        return Uyar("Mali yazarkasa IP adresi girilmelidir.");
    if (IpAdresiGecersizMi(s.CASHREGISTERIP.trimmed()))
        return Uyar("Mali yazarkasa IP adresi geçersiz.");
    return true;
}

bool PortKontrolu(const SessionValues &s)
{
    if (s.CASHREGISTERPORT <= 0)
        return Uyar("Mali yazarkasa port numarası girilmelidir.");
    return true;
}

// Picks the checks by CASHREGISTERTYPE; at most one notice appears, since each branch stops at its
// first finding. Nothing is returned, so a finding here informs the user but does not block. A
// type without a case is not checked.
void CihazAyarlariniKontrolEt(const SessionValues &s)
{
    switch (s.CASHREGISTERTYPE) {
    case 2:
        PortKontrolu(s);
        break;
    case 3:
        if (IpKontrolleri(s))
            PortKontrolu(s);
        break;
    case 4:
        if (s.CASHREGISTERCONTYPE == 1 && ComPortYok(s))
            Uyar("Mali yazarkasa comport girilmelidir.");
        else
            KasiyerKontrolleri(s);
        break;
    case 5:
    case 8:
        if (Blank(s.CASHREGISTERADMINPWD))
            Uyar("Mali yazarkasa yönetici şifresi girilmelidir.");
        else
            KasiyerKontrolleri(s);
        break;
    case 6:
        if (ComPortYok(s))
            Uyar("Mali yazarkasa comport girilmelidir.");
        else if (Blank(s.CASHREGISTERREGNO))
            Uyar("Mali yazarkasa sicil no girilmelidir.");
        break;
    case 7:
        // Connection type 1 needs the COM port and type 2 the IP address; the cashier is checked
        // for every connection type once that part is complete.
        if (s.CASHREGISTERCONTYPE == 1 && ComPortYok(s)) {
            Uyar("Mali yazarkasa comport girilmelidir.");
            break;
        }
        if (s.CASHREGISTERCONTYPE == 2 && !IpKontrolleri(s))
            break;
        KasiyerKontrolleri(s);
        break;
    case 9:
        if (!KasiyerKontrolleri(s))
            break;
        if (s.CASHREGISTERCONTYPE == 2 && !(IpKontrolleri(s) && PortKontrolu(s)))
            break;
        if (Blank(s.CASHREGISTERREGNO))
            Uyar("Mali yazarkasa sicil no girilmelidir.");
        break;
    default:
        break;
    }
}

// The first gap ends the run, so the user sees one notice at a time. Numbers where 0 is accepted,
// such as BRANCH or WHOUSE, fail only below 0, while FIRMNR, PERIODNR and the DEFAULT references
// must be above 0.
bool ParametreleriKontrolEt(const SessionValues &s)
{
    if (s.FIRMNR <= 0)
        return Uyar("Logo parametrelerinden firma tanımı yapılmalıdır.");
    if (s.PERIODNR <= 0)
        return Uyar("Logo parametrelerinden dönem tanımı yapılmalıdır.");
    if (s.BRANCH < 0)
        return Uyar("Logo parametrelerinden işyeri tanımı yapılmalıdır.");
    if (s.FACTORY < 0)
        return Uyar("Logo parametrelerinden fabrika tanımı yapılmalıdır.");
    if (s.DEPARTMENT < 0)
        return Uyar("Logo parametrelerinden bölüm tanımı yapılmalıdır.");
    if (s.WHOUSE < 0)
        return Uyar("Logo parametrelerinden ambar tanımı yapılmalıdır.");
    if (s.DEFAULTBNACCREF <= 0)
        return Uyar("Logo parametrelerinden banka hesap tanımı yapılmalıdır.");
    if (s.DEFAULTFINKSREF <= 0)
        return Uyar("Logo parametrelerinden finans kasa tanımı yapılmalıdır.");
    if (s.DEFAULTCLREF <= 0)
        return Uyar("Logo parametrelerinden perakende satış cari tanımı yapılmalıdır.");
    if (s.MSGCONTPERIOD < 0)
        return Uyar("Genel parametrelerden mesaj kontrol süresi tanımı yapılmalıdır.");
    if (Bos(s.KSCODE) || Bos(s.TERMINALNAME))
        return Uyar("Terminal tanımları yapılmalıdır.");
    if (Bos(s.WEBSERVICEADDR))
        return Uyar("Genel parametrelerden webservis adres tanımı yapılmalıdır.");
    const SqlSunucuParametreleri &erp = s.ErpSql;
    if (Bos(erp.SQLSRVNAME) || Bos(erp.SQLDBNAME) || Bos(erp.SQLUSERNAME) || Bos(erp.SQLUSERPWD))
        return Uyar("SQL Server Parametrelerinden LOGO sunucu ayarları yapılmalıdır.");
    const SqlSunucuParametreleri &merkez = s.MerkezSql;
    if (Blank(merkez.SQLSRVNAME) || Blank(merkez.SQLDBNAME) || Blank(merkez.SQLUSERNAME) ||
        Blank(merkez.SQLUSERPWD))
        return Uyar("SQL Server Parametrelerinden şube ofis sunucu ayarları yapılmalıdır.");
    return true;
}

// Runs a look-up on the session's store connection; the database's own message
// is shown on a failure. `failed` tells a failure from an empty result.
bool SatirVarMi(const QString &sql, const SqlParams &params, bool &failed)
{
    // Set before the connection is tried, so a missing connection counts as a failure and not as
    // an empty result.
    failed = true;
    Database *db = LocalConnection();
    if (!db)
        return false;
    Query query(*db);
    QString error;
    const bool rows = OpenQuery(sql, query, params, true, true, &error);
    failed = !error.isEmpty();
    return rows;
}

// Not yet at the ERP: no reference, or a reference of 0 (NULL reads as 0).
const char *const kBekleyenBelgeSorgulari[] = {
    // receipts and alteration slips
    "SELECT F.LOGICALREF FROM BV_STFICHE F XXNOLOCKXX "
    "WHERE COALESCE(F.LOGOFICHEREF, 0) = 0 AND F.CANCELLED = 0 "
    "AND (F.TYPE_ BETWEEN 0 AND 7 OR F.TYPE_ IN (9, 10)) "
    "AND (F.LOGOCRMREF > 0 OR COALESCE(F.CUSTCARDNO, '') = '')",
    // payments of transferred receipts
    "SELECT P.LOGICALREF FROM BV_STPAYMENT P XXNOLOCKXX "
    "INNER JOIN BV_STFICHE F XXNOLOCKXX ON F.LOGICALREF = P.STFICHEREF "
    "WHERE P.SENDERP = 1 AND COALESCE(P.LOGOFICHEREF, 0) <= 0 "
    "AND F.LOGOFICHEREF > 0 AND F.CANCELLED = 0 "
    "AND (P.LOGOCRMREF > 0 OR COALESCE(P.CUSTCARDNO, '') = '')",
    // customers
    "SELECT LOGICALREF FROM BV_CUSTOMER XXNOLOCKXX WHERE COALESCE(TRANSFERED, 0) = 0",
    // points of known customers
    "SELECT LOGICALREF FROM BV_PUANLINE XXNOLOCKXX "
    "WHERE COALESCE(LOGOPUANLINEREF, 0) = 0 AND TYPE_ IN (0, 1) AND LOGOCRMREF > 0",
    // gift cheques
    "SELECT LOGICALREF FROM BV_PUANLINE XXNOLOCKXX "
    "WHERE COALESCE(LOGOPUANLINEREF, 0) = 0 AND TYPE_ = 2",
    // POS records of closed documents
    "SELECT LOGICALREF FROM BV_STFICHE XXNOLOCKXX "
    "WHERE LOGOFICHEREF > 0 AND COALESCE(POSMASTERREF, 0) = 0 AND CANCELLED = 0 "
    "AND TYPE_ BETWEEN 0 AND 7 AND DOCSTATE = 1",
    // installment lines of transferred documents
    "SELECT I.LOGICALREF FROM BV_INSTALLLINE I XXNOLOCKXX "
    "INNER JOIN BV_STFICHE F XXNOLOCKXX ON F.LOGICALREF = I.STFICHEREF "
    "WHERE COALESCE(I.LOGOFICHEREF, 0) = 0 AND F.LOGOFICHEREF > 0 AND F.CANCELLED = 0 "
    "AND F.TYPE_ BETWEEN 0 AND 7 AND (F.LOGOCRMREF > 0 OR COALESCE(F.CUSTCARDNO, '') = '')",
};

} // namespace

bool CheckParametersForSales()
{
    const SessionValues &s = Session();
    const bool result = ParametreleriKontrolEt(s);
    // The device checks run even when a parameter is missing, so two notices can follow each
    // other; only the parameters decide the answer.
    if (s.MaliSunucuModu)
        CihazAyarlariniKontrolEt(s);
    return result;
}

bool GonderilmemisBelgeVarMi()
{
    Database *db = LocalConnection();
    // Without a connection nothing proves that all documents were sent, so the answer is the
    // cautious one.
    if (!db)
        return true;
    for (const char *sql : kBekleyenBelgeSorgulari) {
        bool failed = false;
        // A failed query counts as pending too. The loop ends at the first hit, and each query is
        // limited to one row because only existence matters.
        if (SatirVarMi(db->GetDialect().FirstRows(QString::fromLatin1(sql), 1), {}, failed) ||
            failed)
            return true;
    }
    return false;
}

bool SistemTarihiGuncelMi()
{
    Database *db = LocalConnection();
    if (!db)
        return false;
    Query query(*db);
    QString error;
    const QString sql = db->GetDialect().FirstRows(
        QStringLiteral("SELECT DATE_ FROM BV_STFICHE XXNOLOCKXX ORDER BY LOGICALREF DESC"), 1);
    // OpenQuery is false both for no rows and for a failure; the error text tells them apart.
    if (!OpenQuery(sql, query, {}, true, true, &error))
        return error.isEmpty(); // no receipt yet: the date is current
    const QDateTime newest = query.FieldByName(QStringLiteral("DATE_")).AsDateTime();
    // Dates alone are compared, so a receipt stamped later today still passes; only one from a
    // coming day shows that the clock is behind.
    if (newest.isValid() && newest.date() > Clock::CurrentNow().date()) {
        ShowNoticeMessage(Tr("Sistem tarihi güncel değil."));
        return false;
    }
    return true;
}

bool EftPosaGonderilmisBelgeMi()
{
    const SessionValues &s = Session();
    if (!s.MaliSunucuModu || s.CASHREGISTERTYPE == 0)
        return false;
    if (!MaliFisAcik.load() && !IngenicoFisYarimKaldi.load())
        return false;
    ShowNoticeMessage(Tr("EFT Pos cihazına gönderilmiş belgede değişiklik yapılamaz."));
    return true;
}

bool BeklemedeBelgeVarMi(const QString &cashierCode, int kind)
{
    // Kinds 0 and 1 are stored as OPERATIONTYPE 1 and 2, hence the kind + 1 below; other kinds
    // answer false without a query.
    if (kind != 0 && kind != 1)
        return false;
    Database *db = LocalConnection();
    if (!db)
        return false;
    bool failed = false;
    const QString sql = db->GetDialect().FirstRows(
        QStringLiteral("SELECT LOGICALREF FROM BV_STFICHE XXNOLOCKXX "
                       "WHERE CANCELLED = 2 AND CASHIERCODE = :CASHIERCODE "
                       "AND OPERATIONTYPE = :OPERATIONTYPE"),
        1);
    return SatirVarMi(
        sql,
        {{QStringLiteral("CASHIERCODE"), cashierCode}, {QStringLiteral("OPERATIONTYPE"), kind + 1}},
        failed);
}

bool WebServisErisimKontrol()
{
    Port<bool(int)> probe("WebServisProbu", false);
    {
        QMutexLocker lock(&g_servicesMutex);
        probe = g_probe;
    }
    if (!probe)
        return false;
    try {
        return probe(10000);
    } catch (...) {
        return false;
    }
}

// balance is written only when the centre answered; on every false result the caller's value
// stays. A showMessage of 1 asks for the notice when the centre is unreachable, and an exception
// ends the look-up without one.
bool MalzemeMerkezBakiyesiGetir(int itemRef, int variantRef, int showMessage, double &balance)
{
    Port<double(int, int, bool &)> query("MerkezBakiyeSorgusu", 0.0);
    {
        QMutexLocker lock(&g_servicesMutex);
        query = g_balanceQuery;
    }
    // Starts as true so that a query that is not installed, or one that does not report back,
    // counts as unreachable.
    bool unreachable = true;
    double value = 0;
    try {
        if (query)
            value = query(itemRef, variantRef, unreachable);
    } catch (...) {
        return false;
    }
    if (unreachable) {
        // An unread balance is never passed on as a real one.
        if (showMessage == 1)
            ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
        return false;
    }
    balance = value;
    return true;
}

// Shares the points not yet on any line among the lines without points, in proportion to VATMATRAH
// plus VATAMNT. With 10 points, 4 of them already on one line, and two open lines of 100 and 200,
// remaining is 6, the rate is 6 / 300 * 100 = 2, and the lines get 2 and 4.
bool PuanOdemesiniSatirlaraDagit(int receiptRef, double points, Database *connection,
                                 QString *error)
{
    if (error)
        error->clear();
    if (!(points > 0))
        return true;
    Database *db = connection ? connection : LocalConnection();
    if (!db) {
        if (error)
            *error = Tr("Bağlantı Başarısız");
        return false;
    }
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };

    // The item lines: sale and order lines with a positive net amount.
    Query lines(*db);
    const QString select = QStringLiteral(
        "SELECT LOGICALREF, POINTAMOUNT, COALESCE(VATMATRAH, 0) + COALESCE(VATAMNT, 0) AS BASE_ "
        "FROM BV_STLINE WHERE STFICHEREF = :REF AND LINETYPE IN (0, 3) AND NETAMOUNT > 0 "
        "ORDER BY LOGICALREF");
    QString message;
    OpenQuery(select, lines, {{QStringLiteral("REF"), receiptRef}}, false, false, &message);
    if (!message.isEmpty())
        return fail(message);

    struct Receiver
    {
        int ref;
        double base;
        double share = 0;
    };
    QList<Receiver> receivers;
    double attached = 0; // points already on lines
    double sum = 0;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const MemField pointField = lines.FieldByName(QStringLiteral("POINTAMOUNT"));
        const double linePoints = pointField.IsNull() ? 0 : pointField.AsFloat();
        // A line that already has points keeps them and is not a receiver, so a repeated run does
        // not load it twice.
        if (!pointField.IsNull() && linePoints > 0) {
            attached += linePoints;
            continue;
        }
        const double base = lines.FieldByName(QStringLiteral("BASE_")).AsFloat();
        receivers.append({lines.FieldByName(QStringLiteral("LOGICALREF")).AsInteger(), base});
        sum += base;
    }
    const double remaining = points - attached;
    // A sum of 0 would divide by zero below, and a remaining of 0 or less means the lines already
    // carry the whole payment.
    if (receivers.isEmpty() || !(sum > 0) || !(remaining > 0))
        return true;

    const double rate = remaining / sum * 100;
    double spread = 0;
    for (Receiver &r : receivers) {
        r.share = RoundAmount(0, r.base * rate / 100);
        spread += r.share;
    }
    // Rounding each share can leave a small rest. Three equal lines sharing 10, if rounded to two
    // decimals, get 3.33 each, which makes 9.99, and the missing 0.01 brings the first one to
    // 3.34. The rest may also be negative.
    const double difference = RoundAmount(0, remaining - spread);
    for (Receiver &r : receivers) {
        if (r.share > 0) {
            r.share += difference;
            break;
        }
    }

    // Begins a transaction only when none is open; otherwise commit and rollback stay with the
    // caller, who must undo the earlier updates after a failure.
    const bool own = !db->InTransaction();
    if (own && !db->BeginTransaction())
        return fail(db->LastError());
    for (const Receiver &r : receivers) {
        if (!ExecuteSql(QStringLiteral("UPDATE BV_STLINE SET POINTAMOUNT = :POINTAMOUNT "
                                       "WHERE LOGICALREF = :REF"),
                        {{QStringLiteral("POINTAMOUNT"), r.share}, {QStringLiteral("REF"), r.ref}},
                        db, false, false, &message)) {
            if (own)
                db->Rollback();
            return fail(message);
        }
    }
    if (own && !db->Commit()) {
        // The text is read before the rollback, which could replace LastError.
        message = db->LastError();
        db->Rollback();
        return fail(message);
    }
    return true;
}

void WebServisProbunuKur(WebServisProbu probe)
{
    // Taken so that WebServisErisimKontrol does not copy g_probe while it is being replaced.
    QMutexLocker lock(&g_servicesMutex);
    g_probe.Fill(std::move(probe));
}

void MerkezBakiyeSorgusunuKur(MerkezBakiyeSorgusu query)
{
    QMutexLocker lock(&g_servicesMutex);
    g_balanceQuery.Fill(std::move(query));
}
