/*
 * Checks the conditions that are asked before a sale, a change or a posting goes ahead, and the
 * spreading of a points payment over receipt lines. The first fixture needs no database: its tests
 * set the shared session, global flags or an installed query and call the check. The second runs
 * on a store that SetUp makes the local connection, because most of the functions tested there
 * find their database that way. Most tests walk a table of cases: bring the state to a known
 * start, change one thing, call the function, then compare its answer and often the whole list of
 * messages. The comparison is exact, so one message too many fails as well.
 */
#include <functional>

#include <gtest/gtest.h>

#include "Connections.h"
#include "OperatingChecks.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "db/Query.h"

namespace {

// Every value a sale needs, set.
SessionValues CompleteSession()
{
    // Built by value, so a test can change its copy freely before or after putting it into the
    // session.
    SessionValues s;
    s.FIRMNR = 1;
    s.PERIODNR = 1;
    s.BRANCH = 0;
    s.FACTORY = 0;
    s.DEPARTMENT = 0;
    s.WHOUSE = 0;
    s.DEFAULTBNACCREF = 5;
    s.DEFAULTFINKSREF = 6;
    s.DEFAULTCLREF = 7;
    // Zero counts as given here; the table below uses -1000 as the missing value.
    s.MSGCONTPERIOD = 0;
    s.KSCODE = QStringLiteral("01");
    s.TERMINALNAME = QStringLiteral("TILL1");
    s.WEBSERVICEADDR = QStringLiteral("http://127.0.0.1:1/Service.asmx");
    s.ErpSql = {"erp", "LOGO", "sa", "pwd"};
    s.MerkezSql = {"ho", "HEAD", "sa", "pwd"};
    return s;
}

// Has no SetUp: each test fills what it needs of the session itself.
class SaleParameters : public ::testing::Test
{
protected:
    // Empties only the session. Tests that set global flags or install a query must put those back
    // themselves.
    void TearDown() override { Session() = SessionValues{}; }
    ScriptedMessages m_messages;
};

} // namespace

// Firm, bank account and cash account are refused at 0; branch, factory, department and warehouse
// are refused at -1, since 0 is a given value there. Exactly one message may appear per case, so
// the check has to stop at its first finding.
TEST_F(SaleParameters, ShowOnlyTheFirstMissingOne)
{
    struct Case
    {
        // Breaks one value of a session that is otherwise complete.
        std::function<void(SessionValues &)> change;
        const char *message;
    } cases[] = {
        {[](SessionValues &s) { s.FIRMNR = 0; },
         "Logo parametrelerinden firma tanımı yapılmalıdır."},
        {[](SessionValues &s) { s.PERIODNR = -1; },
         "Logo parametrelerinden dönem tanımı yapılmalıdır."},
        {[](SessionValues &s) { s.BRANCH = -1; },
         "Logo parametrelerinden işyeri tanımı yapılmalıdır."},
        {[](SessionValues &s) { s.FACTORY = -1; },
         "Logo parametrelerinden fabrika tanımı yapılmalıdır."},
        {[](SessionValues &s) { s.DEPARTMENT = -1; },
         "Logo parametrelerinden bölüm tanımı yapılmalıdır."},
        {[](SessionValues &s) { s.WHOUSE = -1; },
         "Logo parametrelerinden ambar tanımı yapılmalıdır."},
        {[](SessionValues &s) { s.DEFAULTBNACCREF = 0; },
         "Logo parametrelerinden banka hesap tanımı yapılmalıdır."},
        {[](SessionValues &s) { s.DEFAULTFINKSREF = 0; },
         "Logo parametrelerinden finans kasa tanımı yapılmalıdır."},
        {[](SessionValues &s) { s.DEFAULTCLREF = -1; },
         "Logo parametrelerinden perakende satış cari tanımı yapılmalıdır."},
        {[](SessionValues &s) { s.MSGCONTPERIOD = -1000; },
         "Genel parametrelerden mesaj kontrol süresi tanımı yapılmalıdır."},
        {[](SessionValues &s) { s.KSCODE.clear(); }, "Terminal tanımları yapılmalıdır."},
        {[](SessionValues &s) { s.TERMINALNAME.clear(); }, "Terminal tanımları yapılmalıdır."},
        {[](SessionValues &s) { s.WEBSERVICEADDR.clear(); },
         "Genel parametrelerden webservis adres tanımı yapılmalıdır."},
        {[](SessionValues &s) { s.ErpSql.SQLUSERPWD.clear(); },
         "SQL Server Parametrelerinden LOGO sunucu ayarları yapılmalıdır."},
        {[](SessionValues &s) { s.MerkezSql.SQLDBNAME = QStringLiteral("  "); },
         "SQL Server Parametrelerinden şube ofis sunucu ayarları yapılmalıdır."},
        // The firm message hides every later one.
        {[](SessionValues &s) {
             s.FIRMNR = 0;
             s.WEBSERVICEADDR.clear();
         },
         "Logo parametrelerinden firma tanımı yapılmalıdır."},
    };
    for (const Case &c : cases) {
        // A fresh session for every case; a value broken by an earlier case would otherwise hide
        // the later messages.
        Session() = CompleteSession();
        c.change(Session());
        m_messages.Clear();
        EXPECT_FALSE(CheckParametersForSales()) << c.message;
        EXPECT_EQ(m_messages.Texts(), QStringList{QString::fromUtf8(c.message)});
    }
    Session() = CompleteSession();
    m_messages.Clear();
    EXPECT_TRUE(CheckParametersForSales());
    // A complete session gives no message of any kind. Fiscal-server mode is off here, so no
    // device notice can appear either.
    EXPECT_TRUE(m_messages.All().isEmpty());
    // Blank ERP values other than empty count as given; the head office's are trimmed.
    Session().ErpSql.SQLSRVNAME = QStringLiteral(" ");
    EXPECT_TRUE(CheckParametersForSales());
}

// A wrong device setting gives a notice, yet the answer stays true. Kind 2 is tested on its port,
// kind 3 on address and port. For kinds 4, 6, 7 and 9 the tested connection value follows
// CASHREGISTERCONTYPE: the COM port with 1, address or port with 2.
TEST_F(SaleParameters, DeviceSettingsWarnButNeverDecide)
{
    struct Case
    {
        // Goes into CASHREGISTERTYPE.
        int kind;
        std::function<void(SessionValues &)> change;
        const char *message; // nullptr: no notice
    } cases[] = {
        {2, [](SessionValues &s) { s.CASHREGISTERPORT = 0; },
         "Mali yazarkasa port numarası girilmelidir."},
        {2, [](SessionValues &) {}, nullptr},
        {3, [](SessionValues &s) { s.CASHREGISTERIP.clear(); },
         "Mali yazarkasa IP adresi girilmelidir."},
        {3, [](SessionValues &s) { s.CASHREGISTERIP = QStringLiteral("10.0.1"); },
         "Mali yazarkasa IP adresi geçersiz."},
        {3, [](SessionValues &s) { s.CASHREGISTERPORT = 0; },
         "Mali yazarkasa port numarası girilmelidir."},
        {4,
         [](SessionValues &s) {
             // The text "0" stands for a COM port that was not chosen.
             s.CASHREGISTERCONTYPE = 1;
             s.CASHREGISTERCOMPORT = QStringLiteral("0");
         },
         "Mali yazarkasa comport girilmelidir."},
        {4, [](SessionValues &s) { s.CASHREGISTERCASHIERNO.clear(); },
         "Mali yazarkasa kasiyer kodu girilmelidir."},
        {5, [](SessionValues &s) { s.CASHREGISTERADMINPWD.clear(); },
         "Mali yazarkasa yönetici şifresi girilmelidir."},
        {8, [](SessionValues &s) { s.CASHREGISTERCASHIERPWD.clear(); },
         "Mali yazarkasa kasiyer şifresi girilmelidir."},
        {6, [](SessionValues &s) { s.CASHREGISTERCOMPORT = QStringLiteral("0"); },
         "Mali yazarkasa comport girilmelidir."},
        {6, [](SessionValues &s) { s.CASHREGISTERREGNO.clear(); },
         "Mali yazarkasa sicil no girilmelidir."},
        {7,
         [](SessionValues &s) {
             // With connection type 2 the address is checked although a COM port is also given.
             // 300 is above 255, the highest value of an address part, so it counts as invalid and
             // not as missing.
             s.CASHREGISTERCONTYPE = 2;
             s.CASHREGISTERIP = QStringLiteral("300.1.1.1");
         },
         "Mali yazarkasa IP adresi geçersiz."},
        {7,
         [](SessionValues &s) {
             s.CASHREGISTERCONTYPE = 2;
             s.CASHREGISTERCASHIERNO.clear();
         },
         "Mali yazarkasa kasiyer kodu girilmelidir."},
        {9,
         [](SessionValues &s) {
             s.CASHREGISTERCONTYPE = 2;
             s.CASHREGISTERPORT = 0;
         },
         "Mali yazarkasa port numarası girilmelidir."},
        {9, [](SessionValues &s) { s.CASHREGISTERREGNO.clear(); },
         "Mali yazarkasa sicil no girilmelidir."},
        {9, [](SessionValues &) {}, nullptr},
    };
    for (const Case &c : cases) {
        // Every device setting is filled in before the case changes one, so a notice can only come
        // from that change. The change runs last and may therefore also replace the connection
        // type set here.
        SessionValues s = CompleteSession();
        s.MaliSunucuModu = true;
        s.CASHREGISTERTYPE = c.kind;
        s.CASHREGISTERCONTYPE = 1;
        s.CASHREGISTERCOMPORT = QStringLiteral("3");
        s.CASHREGISTERIP = QStringLiteral("192.168.1.20");
        s.CASHREGISTERPORT = 5000;
        s.CASHREGISTERCASHIERNO = QStringLiteral("1");
        s.CASHREGISTERCASHIERPWD = QStringLiteral("1234");
        s.CASHREGISTERADMINPWD = QStringLiteral("9999");
        s.CASHREGISTERREGNO = QStringLiteral("AB123");
        c.change(s);
        Session() = s;
        m_messages.Clear();
        const QString label = QStringLiteral("kind %1").arg(c.kind);
        EXPECT_TRUE(CheckParametersForSales()) << label.toStdString();
        EXPECT_EQ(m_messages.Texts(),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{})
            << label.toStdString();
    }
    // A missing parameter and a device finding: both shown, the answer stays false.
    Session() = CompleteSession();
    // The port is left at its default, which counts as missing. The firm message comes first and
    // the device notice second, so a refused parameter does not keep the device from being looked
    // at.
    Session().FIRMNR = 0;
    Session().MaliSunucuModu = true;
    Session().CASHREGISTERTYPE = 2;
    m_messages.Clear();
    EXPECT_FALSE(CheckParametersForSales());
    EXPECT_EQ(m_messages.Texts(), (QStringList{"Logo parametrelerinden firma tanımı yapılmalıdır.",
                                               "Mali yazarkasa port numarası girilmelidir."}));
    // Outside fiscal-server mode the device is not looked at.
    Session().MaliSunucuModu = false;
    m_messages.Clear();
    // The answer does not matter here. The firm is still missing, so its message is the one that
    // remains, and the port notice is gone.
    CheckParametersForSales();
    EXPECT_EQ(m_messages.Texts().size(), 1);
}

// The document is locked when fiscal-server mode is on, a device kind is chosen and one of the two
// flags is set. With both flags set, mode off or kind 0 still leaves it open.
TEST_F(SaleParameters, HalfFinishedReceiptLocksTheDocument)
{
    struct Case
    {
        bool mode;
        int kind;
        bool open;
        bool ingenico;
        bool locked;
    } cases[] = {
        {true, 7, true, false, true},  {true, 1, false, true, true}, {true, 7, false, false, false},
        {false, 7, true, true, false}, {true, 0, true, true, false},
    };
    for (const Case &c : cases) {
        Session().MaliSunucuModu = c.mode;
        Session().CASHREGISTERTYPE = c.kind;
        // Both flags are globals outside the session, so each case writes both.
        MaliFisAcik = c.open;
        IngenicoFisYarimKaldi = c.ingenico;
        m_messages.Clear();
        EXPECT_EQ(EftPosaGonderilmisBelgeMi(), c.locked);
        EXPECT_EQ(m_messages.Texts(),
                  c.locked
                      ? QStringList{"EFT Pos cihazına gönderilmiş belgede değişiklik yapılamaz."}
                      : QStringList{});
    }
    // TearDown does not touch these flags; left set, they would lock documents in later tests.
    MaliFisAcik = false;
    IngenicoFisYarimKaldi = false;
}

// Every failure must return false, so that a caller never takes an invented number for stock.
TEST_F(SaleParameters, HeadOfficeBalanceIsNeverMadeUp)
{
    // A value no successful query below returns, which shows whether a failed call wrote to the
    // output.
    double balance = -1;
    // Nothing installed: the missing query is named once, and the head office
    // counts as unreachable.
    EXPECT_FALSE(MalzemeMerkezBakiyesiGetir(10, 0, 0, balance));
    EXPECT_EQ(m_messages.Texts(),
              QStringList{"Bu işlem bu kurulumda bağlanmamış: MerkezBakiyeSorgusu"});
    // The third argument decides whether an unreachable head office is reported: 0 stays silent, 1
    // shows the message. The messages are not cleared in between, so the list holds those of both
    // calls.
    EXPECT_FALSE(MalzemeMerkezBakiyesiGetir(10, 0, 1, balance));
    EXPECT_EQ(m_messages.Texts(), QStringList({"Bu işlem bu kurulumda bağlanmamış: "
                                               "MerkezBakiyeSorgusu",
                                               "Merkeze bağlantı kurulamadı."}));
    // Neither failed call may touch the caller's balance.
    EXPECT_EQ(balance, -1);

    // Item 4 with variant 2 gives 4 * 10 + 2 = 42. Item 99 would give 990, but it reports the head
    // office as unreachable, and that flag outweighs the returned number.
    MerkezBakiyeSorgusunuKur([](int item, int variant, bool &unreachable) {
        unreachable = item == 99;
        return item * 10.0 + variant;
    });
    EXPECT_TRUE(MalzemeMerkezBakiyesiGetir(4, 2, 1, balance));
    EXPECT_EQ(balance, 42);
    EXPECT_FALSE(MalzemeMerkezBakiyesiGetir(99, 0, 0, balance));
    // An exception from the query must end as false and not reach the caller.
    MerkezBakiyeSorgusunuKur([](int, int, bool &) -> double { throw std::runtime_error("x"); });
    EXPECT_FALSE(MalzemeMerkezBakiyesiGetir(4, 2, 0, balance));
    // The installed query lives outside the fixture and would otherwise serve later tests too.
    MerkezBakiyeSorgusunuKur(nullptr);
}

namespace {

// The helpers are public because the case tables call them through a StoreChecks reference, which
// protected access from a derived test class would not allow.
class StoreChecks : public EngineTest
{
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        // Most checks take no database argument, so the store has to be installed as the local
        // connection before any of them is called.
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
    }
    void TearDown() override
    {
        // The pointer is taken back before the base class is torn down, so it cannot outlive the
        // store.
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        EngineTest::TearDown();
    }
    // For statements without a result. A failed one ends only this helper, but the test is marked
    // as failed with the SQL and the database's error.
    void Run(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, {}, &error))
            << error.toStdString() << " " << sql.toStdString();
    }
    // Both texts are pasted into the statement as they are, so strings need their SQL quotes and
    // the two lists must match in order and number. Columns not named get what the table gives
    // them. Returns the new key, or 0 after recording a failure.
    int Receipt(const QString &columns, const QString &values)
    {
        Query q(Store());
        const auto key = q.InsertReturningKey(
            QStringLiteral("INSERT INTO BV_STFICHE (%1) VALUES (%2)").arg(columns, values));
        EXPECT_TRUE(key.has_value()) << q.LastError().toStdString();
        return key ? int(*key) : 0;
    }
    // Returns -999 for NULL, so a line that was never written can be told from one that received 0
    // points.
    double LinePoints(int line)
    {
        Query q(Store());
        EXPECT_TRUE(
            q.OpenSql(QStringLiteral("SELECT POINTAMOUNT FROM BV_STLINE WHERE LOGICALREF = :R"),
                      {{"R", line}}));
        return q.FieldByName("POINTAMOUNT").IsNull() ? -999
                                                     : q.FieldByName("POINTAMOUNT").AsFloat();
    }
    // The points are passed as SQL text and not bound, so a test can write NULL as well as a
    // number. Returns the key of the line, or 0 after recording a failure.
    int Line(int receipt, int lineType, double net, double base, double vat, const char *points)
    {
        Query q(Store());
        const auto key = q.InsertReturningKey(
            QStringLiteral("INSERT INTO BV_STLINE (STFICHEREF, LINETYPE, NETAMOUNT, VATMATRAH, "
                           "VATAMNT, POINTAMOUNT) VALUES (:F, :T, :N, :B, :V, %1)")
                .arg(QString::fromLatin1(points)),
            {{"F", receipt}, {"T", lineType}, {"N", net}, {"B", base}, {"V", vat}});
        EXPECT_TRUE(key.has_value()) << q.LastError().toStdString();
        return key ? int(*key) : 0;
    }
    ScriptedMessages m_messages;
};

} // namespace

// Neighbouring cases often differ in one value, which shows the condition that decides. A record
// that must not count is as important here as one that must.
TEST_P(StoreChecks, EachKindOfWaitingRecordCounts)
{
    Store();
    struct Case
    {
        const char *name;
        // Gets the fixture so that it can use Receipt and Run.
        std::function<void(StoreChecks &)> arrange;
        bool waits;
    };
    const QList<Case> cases = {
        {"empty store", [](StoreChecks &) {}, false},
        {"receipt without reference",
         [](StoreChecks &t) {
             t.Receipt("TYPE_, CANCELLED, LOGOCRMREF, CUSTCARDNO", "0, 0, 0, ''");
         },
         true},
        {"alteration slip", [](StoreChecks &t) { t.Receipt("TYPE_, CANCELLED", "9, 0"); }, true},
        {"stock slip", [](StoreChecks &t) { t.Receipt("TYPE_, CANCELLED", "11, 0"); }, false},
        {"cancelled", [](StoreChecks &t) { t.Receipt("TYPE_, CANCELLED", "0, 1"); }, false},
        {"card without CRM reference",
         [](StoreChecks &t) {
             // Same row as the receipt without reference except for the card number, and that
             // alone turns the answer to no.
             t.Receipt("TYPE_, CANCELLED, LOGOCRMREF, CUSTCARDNO", "0, 0, 0, 'K1'");
         },
         false},
        {"payment of a transferred receipt",
         [](StoreChecks &t) {
             // The receipt carries a LOGOFICHEREF and a POSMASTERREF, so it does not wait itself.
             // Only the payment, with SENDERP 1 and LOGOFICHEREF -1, can make the answer true.
             const int r = t.Receipt("TYPE_, CANCELLED, LOGOFICHEREF, POSMASTERREF", "0, 0, 5, 9");
             t.Run(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, SENDERP, LOGOFICHEREF) "
                                  "VALUES (%1, 1, -1)")
                       .arg(r));
         },
         true},
        {"payment not for the ERP",
         [](StoreChecks &t) {
             // The same receipt with SENDERP 0 on the payment gives false, which also proves that
             // the receipt alone does not count.
             const int r = t.Receipt("TYPE_, CANCELLED, LOGOFICHEREF, POSMASTERREF", "0, 0, 5, 9");
             t.Run(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, SENDERP) VALUES (%1, 0)")
                       .arg(r));
         },
         false},
        {"customer",
         [](StoreChecks &t) { t.Run("INSERT INTO BV_CUSTOMER (CARDNO) VALUES ('K1')"); }, true},
        {"transferred customer",
         [](StoreChecks &t) {
             t.Run("INSERT INTO BV_CUSTOMER (CARDNO, TRANSFERED) VALUES ('K1', 1)");
         },
         false},
        {"points",
         [](StoreChecks &t) { t.Run("INSERT INTO BV_PUANLINE (TYPE_, LOGOCRMREF) VALUES (1, 4)"); },
         true},
        {"points without CRM",
         [](StoreChecks &t) { t.Run("INSERT INTO BV_PUANLINE (TYPE_, LOGOCRMREF) VALUES (0, 0)"); },
         false},
        {"gift cheque", [](StoreChecks &t) { t.Run("INSERT INTO BV_PUANLINE (TYPE_) VALUES (2)"); },
         true},
        {"POS record",
         [](StoreChecks &t) {
             // The next case has the same row with DOCSTATE 0 and must not count, so the state
             // decides.
             t.Receipt("TYPE_, CANCELLED, LOGOFICHEREF, DOCSTATE", "1, 0, 5, 1");
         },
         true},
        {"open document without POS record",
         [](StoreChecks &t) {
             t.Receipt("TYPE_, CANCELLED, LOGOFICHEREF, DOCSTATE", "1, 0, 5, 0");
         },
         false},
        {"installment line",
         [](StoreChecks &t) {
             // The receipt is already transferred here as well; the waiting part is the
             // installment line, whose LOGOFICHEREF is 0.
             const int r = t.Receipt("TYPE_, CANCELLED, LOGOFICHEREF, POSMASTERREF, DOCSTATE",
                                     "0, 0, 5, 9, 0");
             t.Run(QStringLiteral(
                       "INSERT INTO BV_INSTALLLINE (STFICHEREF, LOGOFICHEREF) VALUES (%1, 0)")
                       .arg(r));
         },
         true},
    };
    for (const Case &c : cases) {
        // All tables the cases write to are emptied first. A single waiting row left over would
        // make every later answer true.
        for (const char *table :
             {"BV_STFICHE", "BV_STPAYMENT", "BV_CUSTOMER", "BV_PUANLINE", "BV_INSTALLLINE"})
            Run(QStringLiteral("DELETE FROM ") + table);
        c.arrange(*this);
        EXPECT_EQ(GonderilmemisBelgeVarMi(), c.waits) << c.name;
    }
    // Asking is silent in every case; telling the user is left to the caller.
    EXPECT_TRUE(m_messages.All().isEmpty());
}

// When the database cannot answer, each check must give its blocking result: records are waiting,
// and the system date is not up to date. The opposite would let work go on without knowledge.
TEST_P(StoreChecks, FailedLookUpsNeverPassAsClear)
{
    Empty();
    SetLocalConnection(&Empty()); // no tables at all
    EXPECT_TRUE(GonderilmemisBelgeVarMi());
    EXPECT_FALSE(SistemTarihiGuncelMi());
    EXPECT_FALSE(m_messages.All().isEmpty()); // the database's own message
    EXPECT_TRUE(m_messages.All().first().text.startsWith("Hata"));
}

// The newest receipt is the one with the highest reference, not the latest date. A receipt three
// days ahead therefore stops mattering once a later row carries today's date.
TEST_P(StoreChecks, SystemDateAgainstTheNewestReceipt)
{
    Store();
    EXPECT_TRUE(SistemTarihiGuncelMi()); // a new store
    // Taken from the fixture's clock, so that the receipts and the check share the same day.
    const QDateTime today = m_clock.Now();
    Receipt("DATE_", QStringLiteral("'%1'").arg(today.addDays(3).toString("yyyy-MM-dd HH:mm:ss")));
    // Digits are not format letters in Qt, so the time lands in the text as written. A receipt of
    // today at 23:59 must pass, and one a second into tomorrow must not: the day decides, not the
    // time.
    Receipt("DATE_", QStringLiteral("'%1'").arg(today.toString("yyyy-MM-dd 23:59:00")));
    EXPECT_TRUE(SistemTarihiGuncelMi()); // the newest by reference is today's
    Receipt("DATE_", QStringLiteral("'%1'").arg(today.addDays(1).toString("yyyy-MM-dd 00:00:01")));
    // Clears what came before, so the list below holds the message of the next call alone.
    m_messages.Clear();
    EXPECT_FALSE(SistemTarihiGuncelMi());
    EXPECT_EQ(m_messages.Texts(), QStringList{"Sistem tarihi güncel değil."});
}

// CANCELLED 2 marks a held document. In these rows kind 0 finds OPERATIONTYPE 1 and kind 1 finds
// OPERATIONTYPE 2, and only for the cashier asked about.
TEST_P(StoreChecks, HeldDocumentsByKind)
{
    Store();
    Receipt("CANCELLED, CASHIERCODE, OPERATIONTYPE", "2, '0001', 2");
    Receipt("CANCELLED, CASHIERCODE, OPERATIONTYPE", "0, '0002', 1");
    EXPECT_FALSE(BeklemedeBelgeVarMi("0001", 0));
    EXPECT_TRUE(BeklemedeBelgeVarMi("0001", 1));
    EXPECT_FALSE(BeklemedeBelgeVarMi("0001", 2));
    EXPECT_FALSE(BeklemedeBelgeVarMi("0002", 0)); // not held
    Receipt("CANCELLED, CASHIERCODE, OPERATIONTYPE", "2, '0002', 1");
    EXPECT_TRUE(BeklemedeBelgeVarMi("0002", 0));
    EXPECT_FALSE(BeklemedeBelgeVarMi("0002", 1));
    // The code must be treated as a plain value. Pasted into the statement, its OR would match the
    // held row and give true.
    EXPECT_FALSE(BeklemedeBelgeVarMi("0001' OR '1'='1", 1));
}

// A share follows VATMATRAH plus VATAMNT, cut to whole points. Line types 0 and 3 receive points
// and type 2 does not. A line may hold NULL or 0 beforehand; one that already has points keeps
// them.
TEST_P(StoreChecks, PointsSpreadOverTheReceivingLines)
{
    Store();
    // 100 over 150 and 50 gives 75 and 25.
    int r = Receipt("TYPE_", "0");
    // Base 125 and VAT 25 make 150 of the total 200, so the line gets 100 * 150 / 200 = 75.
    int a = Line(r, 0, 150, 125, 25, "NULL");
    int b = Line(r, 3, 50, 40, 10, "0");
    int skipped = Line(r, 2, 10, 10, 0, "NULL"); // not an item line
    ASSERT_TRUE(PuanOdemesiniSatirlaraDagit(r, 100));
    EXPECT_EQ(LinePoints(a), 75);
    EXPECT_EQ(LinePoints(b), 25);
    EXPECT_EQ(LinePoints(skipped), -999);

    // Three equal lines: 33 each, the first takes the 1 left over.
    r = Receipt("TYPE_", "0");
    a = Line(r, 0, 100, 100, 0, "NULL");
    b = Line(r, 0, 100, 100, 0, "NULL");
    int c = Line(r, 0, 100, 100, 0, "NULL");
    ASSERT_TRUE(PuanOdemesiniSatirlaraDagit(r, 100));
    EXPECT_EQ(LinePoints(a), 34);
    EXPECT_EQ(LinePoints(b), 33);
    EXPECT_EQ(LinePoints(c), 33);

    // Points already on a line are taken off first.
    r = Receipt("TYPE_", "0");
    // 100 less the 30 already placed leaves 70, which all goes to the other line; the first one is
    // not topped up.
    a = Line(r, 0, 100, 100, 0, "30");
    b = Line(r, 0, 100, 100, 0, "NULL");
    ASSERT_TRUE(PuanOdemesiniSatirlaraDagit(r, 100));
    EXPECT_EQ(LinePoints(a), 30);
    EXPECT_EQ(LinePoints(b), 70);

    // Nothing to spread: no points, or no base to spread over.
    r = Receipt("TYPE_", "0");
    // The net amount is 100 but base and VAT are 0, so there is nothing to divide by. That counts
    // as success, and the line stays NULL.
    a = Line(r, 0, 100, 0, 0, "NULL");
    EXPECT_TRUE(PuanOdemesiniSatirlaraDagit(r, 50));
    EXPECT_EQ(LinePoints(a), -999);
    r = Receipt("TYPE_", "0");
    a = Line(r, 0, 100, 100, 0, "NULL");
    EXPECT_TRUE(PuanOdemesiniSatirlaraDagit(r, 0));
    // Zero and negative payments succeed as well and write nothing.
    EXPECT_TRUE(PuanOdemesiniSatirlaraDagit(r, -5));
    EXPECT_EQ(LinePoints(a), -999);
}

// With a database passed in, the function works inside the caller's transaction and must neither
// commit nor end it, so that points and posting stand or fall together.
TEST_P(StoreChecks, PointsSpreadBelongsToThePostingsTransaction)
{
    Store();
    const int r = Receipt("TYPE_", "0");
    const int a = Line(r, 0, 100, 100, 0, "NULL");
    {
        Transaction posting(Store());
        ASSERT_TRUE(PuanOdemesiniSatirlaraDagit(r, 10, &Store()));
        // Still open after the call, so the decision stays with the posting.
        EXPECT_TRUE(Store().InTransaction());
        // the posting fails later and rolls back
    }
    // Leaving the block without a commit rolled the points back, so the line is NULL again.
    EXPECT_EQ(LinePoints(a), -999);

    // A database error fails the posting.
    SetLocalConnection(&Empty());
    QString error;
    // Without a database argument the local connection is used, here one without tables. The
    // caller gets false and an error text, so it can stop the posting.
    EXPECT_FALSE(PuanOdemesiniSatirlaraDagit(r, 10, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}

RUVO_ENGINE_TEST_SUITE(StoreChecks);
