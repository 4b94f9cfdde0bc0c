/*
 * Drives the till through an X session and checks that, once a wait form or notice has gone, the
 * sales screen is active with its entry field focused and empty. The base fixture starts the
 * session and makes the demo store; after it, settings are written and a simulator is started, and
 * only then does OpenSalesScreen start the till. The tests bring an open sale to the point that
 * raises the window, get past it and finish in ThreeScansLand. Whether a scan landed is read from
 * the store's database, while focus and active window come from the control map.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "SettingsFiles.h"
#include "XSession.h"

// Wait forms and the notices after them, through X with and without a window
// manager: once they have gone, the sales screen has the input again and the
// cashier's scans land on the open sale, never on the main menu beneath it.

namespace {

// These names are matched as text against the control map, so a form or field renamed in the till
// shows up here as a wait that runs out, not as a compile error.
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");
const QString kMessage = QStringLiteral("TfmMessageBox");
const QString kCard = QStringLiteral("900000000002"); // Mehmet Öztürk of the demo store
// Goes both to the simulator's command line and into the till's settings, so the two sides agree
// on it.
const char kApiKey[] = "e2e-loyalty-key";

// Supplies the last part of the test name, as in Modes/WindowsThroughX.<test>/openbox. GoogleTest
// needs these to be unique within a suite and free of spaces and dashes.
std::string ModeName(const ::testing::TestParamInfo<bool> &info)
{
    return info.param ? "openbox" : "bare";
}

} // namespace

// The parameter says whether a window manager runs in the session. The derived fixtures reuse the
// session and the one simulator process, adding their own settings and device row on top.
class WindowsThroughX : public ::testing::TestWithParam<bool>
{
protected:
    // The session comes first because the store, the settings and the scenario files all depend on
    // it. A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        QString error;
        XSession::Options o;
        o.windowManager = GetParam();
        ASSERT_TRUE(m_x.Start(o, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
    }

    // The failure report is made while the till is still up, before StopTill. The simulator goes
    // last, and the state check covers a test that failed before starting one.
    void TearDown() override
    {
        if (HasFailure())
            m_x.ReportFailure();
        m_x.StopTill();
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.kill();
            m_sim.waitForFinished(5000);
        }
    }

    QString Settings() const { return QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg")); }

    // Every key goes into the same section of the settings file. The result of the write is handed
    // back so that callers can assert on it; an unnoticed failure would leave the till running
    // with other settings than the test assumes.
    bool Set(const char *key, const QString &value)
    {
        return AyarDosyasinaMetinYaz(Settings(), QStringLiteral("GenelParametreler"),
                                     QLatin1String(key), value);
    }

    // The loyalty service (`devsim loyalty`) with the demo customer's card.
    void StartLoyalty(const QByteArray &scenario = QByteArray())
    {
        QStringList args{QStringLiteral("loyalty"),
                         QStringLiteral("--api-key"),
                         QLatin1String(kApiKey),
                         QStringLiteral("--card"),
                         kCard + QStringLiteral("=120.5"),
                         QStringLiteral("--max-seconds"),
                         QStringLiteral("300"),
                         QStringLiteral("--journal"),
                         Journal()};
        // Without a scenario the option is left off the command line altogether, and the service
        // replies in its default way.
        if (!scenario.isEmpty()) {
            const QString file = QDir(m_x.Home()).filePath(QStringLiteral("loyalty.json"));
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(scenario);
            // QFile buffers what is written, so the file is closed before the simulator is started
            // and reads it.
            f.close();
            args << QStringLiteral("--scenario") << file;
        }
        QString error;
        // The port is known only once the simulator runs, which is why the address setting is
        // written after this and not with the fixture's setup. Zero or less means that it did not
        // start.
        const int port = XSession::StartDevsim(m_sim, args, error);
        ASSERT_GT(port, 0) << error.toStdString();
        ASSERT_TRUE(Set("UMICOADDRESS", QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port)));
        ASSERT_TRUE(Set("UMICOAPIKEY", QLatin1String(kApiKey)));
        ASSERT_TRUE(Set("UMICOPOSID", QStringLiteral("POS-1")));
        ASSERT_TRUE(Set("UMICOTIMEOUT", QStringLiteral("60")));
        ASSERT_TRUE(Set("LOYALTYACTIVE", QStringLiteral("1")));
        ASSERT_TRUE(Set("LOYALTYSYSTEM", QStringLiteral("2")));
    }

    QString Journal() const { return QDir(m_x.Home()).filePath(QStringLiteral("sim.jsonl")); }

    // The balance requests the loyalty service has read.
    int BalanceRequests() const
    {
        // Counts how often the text "/balances" occurs in the journal, so it relies on a request
        // being logged with its path once. A journal that cannot be opened counts as no requests.
        QFile f(Journal());
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(f.readAll().count("/balances"));
    }

    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well. Anything the till is to
    // find at its start has to be in the settings and the store before this call.
    void OpenSalesScreen()
    {
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
        ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        // Keystrokes go to whichever field has the focus, so the password waits for the focus to
        // move; typed too early, its digits would run on into the cashier code.
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        ASSERT_TRUE(m_x.WaitForActive(kMenu, 30000));
        ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }

    // Counts the lines of the open sale. A value that is not a number turns into 0, so a query
    // that yields nothing looks the same as an empty sale.
    int Lines()
    {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt();
    }

    // The barcode is placed in the SQL text itself, so it must not contain a quote; the callers
    // pass plain digits.
    int Lines(const QString &barcode)
    {
        return m_x
            .StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE WHERE BARCODE = '%1'")
                            .arg(barcode))
            .toInt();
    }

    // Polls the database and ignores the map it is given. The count has to match exactly: if a
    // scan adds two lines, the wait runs out instead of passing.
    bool WaitForLines(int count)
    {
        return m_x.WaitFor([&](const ControlMapView &) { return Lines() == count; });
    }

    // The sales screen has the keyboard, its entry field empty: ready for a scan.
    bool WaitForTheSaleToTakeInput()
    {
        // All three conditions are checked on the same map. Text left in the entry field would be
        // joined to the next barcode, and a focused field in a window that is not active would not
        // get the keys.
        return m_x.WaitFor([](const ControlMapView &m) {
            return m.Active() == kSales && m.Focus() == kEntry && m.Text(kSales, kEntry).isEmpty();
        });
    }

    // Three scans after the wait, each landing on the open sale.
    void ThreeScansLand(int linesBefore)
    {
        ASSERT_TRUE(WaitForTheSaleToTakeInput()) << "the sales screen takes the input back";
        // None of these may be scanned earlier in a test, because each must have exactly one line
        // at the end. The tests open their sales with the barcodes ending in 0013 and 0020.
        const QStringList barcodes{QStringLiteral("8691234010037"), QStringLiteral("8691234010044"),
                                   QStringLiteral("8691234010051")};
        // With one line before, the waits are for 2, 3 and 4. Each scan is confirmed before the
        // next is sent, so a lost one is reported under its own barcode.
        int expected = linesBefore;
        for (const QString &barcode : barcodes) {
            ASSERT_TRUE(m_x.Scan(barcode));
            ASSERT_TRUE(WaitForLines(++expected)) << barcode.toStdString();
            ASSERT_TRUE(WaitForTheSaleToTakeInput());
        }
        EXPECT_EQ(m_x.LastMap().Active(), kSales);
        // The total alone could not show that the lines belong to these barcodes.
        for (const QString &barcode : barcodes)
            EXPECT_EQ(Lines(barcode), 1) << barcode.toStdString();
    }

    // Picks the demo customer with the loyalty card on the open sale.
    void PickTheCustomer()
    {
        // The name pattern must leave a single row in the grid, since Tamam is clicked without
        // choosing a row first.
        const QString picker = QStringLiteral("formCustomerList");
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Cari")));
        ASSERT_TRUE(m_x.WaitForFocus(picker, QStringLiteral("edtMusteriAdi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("Meh*")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Rows(picker, QStringLiteral("grdCustomer")) == 1;
        }));
        ASSERT_TRUE(m_x.Click(picker, QStringLiteral("lblButtons_Tamam")));
        // The pick brings up a second dialog that has to be answered too. The method returns right
        // after that click, with the balance request possibly still running, so callers wait for
        // the state they need.
        const QString state = QStringLiteral("formDocState");
        ASSERT_TRUE(m_x.WaitForActive(state));
        ASSERT_TRUE(m_x.Click(state, QStringLiteral("lblButtons_Kapali")));
    }

    XSession m_x;
    QProcess m_sim;
};

// The quick case: the service has no scenario, so no delay is asked of it and nobody has to close
// the wait form.
TEST_P(WindowsThroughX, AfterTheLoyaltyBalanceTheScansLandOnTheOpenSale)
{
    ASSERT_NO_FATAL_FAILURE(StartLoyalty());
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(WaitForLines(1));
    ASSERT_NO_FATAL_FAILURE(PickTheCustomer());
    // Both are required in one map, so neither a sales screen still without the customer nor a
    // name beneath another window is enough.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Active() == kSales &&
               m.Text(kSales, QStringLiteral("edtCustName")) == QStringLiteral("Mehmet Öztürk");
    }));
    m_x.Screenshot(QStringLiteral("w1-customer-with-points"));
    EXPECT_EQ(BalanceRequests(), 1) << "the balance was asked behind its wait form";
    ASSERT_NO_FATAL_FAILURE(ThreeScansLand(1));
    // Looks through the whole window list, because a wait form left behind the sales screen would
    // not be the active window.
    EXPECT_FALSE(m_x.LastMap().Windows().contains(QStringLiteral("formUmicoGetBalance")));
}

TEST_P(WindowsThroughX, VazgecLeavesASlowLoyaltyBalanceAndTheScansLandOnTheOpenSale)
{
    // The service answers after 25 s: the cashier does not wait for it.
    ASSERT_NO_FATAL_FAILURE(StartLoyalty(
        QStringLiteral(R"({"replies": [{"path": "/api/v1/customers/%1/balances", "method": "GET",
                            "afterService": true, "delayMs": 25000}]})")
            .arg(kCard)
            .toUtf8()));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(WaitForLines(1));
    ASSERT_NO_FATAL_FAILURE(PickTheCustomer());
    const QString wait = QStringLiteral("formUmicoGetBalance");
    ASSERT_TRUE(m_x.WaitForActive(wait));
    // Vazgeç may be missing from the map or present with an empty entry; both count as not
    // offered. The wait below looks for the opposite, an entry with content.
    EXPECT_FALSE(m_x.LastMap().HasControl(wait, QStringLiteral("lblButtons_Vazgec")) &&
                 !m_x.LastMap().Control(wait, QStringLiteral("lblButtons_Vazgec")).isEmpty())
        << "no way out before the wait has lasted";
    // A scan meanwhile reaches nothing beneath the wait form.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &m) {
            return m.Active() == wait &&
                   !m.Control(wait, QStringLiteral("lblButtons_Vazgec")).isEmpty();
        },
        30000))
        << "after 10 s the form offers Vazgeç";
    m_x.Screenshot(QStringLiteral("w2-vazgec-offered"));
    // Waiting and scanning into the wait form must not have made the till ask again.
    EXPECT_EQ(BalanceRequests(), 1);
    ASSERT_TRUE(m_x.Click(wait, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(
        m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
        QStringLiteral("Puan bakiyesi beklenmeden bırakıldı. Müşterinin puanı gösterilemedi."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_NO_FATAL_FAILURE(ThreeScansLand(1));
    EXPECT_EQ(Lines(QStringLiteral("8691234010020")), 0)
        << "the scan made during the wait typed nowhere";
    // The answer that comes later changes nothing on the screen.
    m_x.Settle(16000);
    // Vazgeç was offered about 10 s into the request, so with the 16 s of settling at least 26 s
    // have passed and the answer delayed by 25 s is already out.
    EXPECT_EQ(m_x.Map().Active(), kSales);
    // One line from before the customer was picked plus three scans. The scan made during the wait
    // would make it five if its keys had been delivered late.
    EXPECT_EQ(Lines(), 4);
    EXPECT_TRUE(m_x.TillRunning());
}

// Bool() yields false and true, so each test runs once as bare and once as openbox. Instantiation
// goes by fixture class, which is why the derived fixtures below need their own.
INSTANTIATE_TEST_SUITE_P(Modes, WindowsThroughX, ::testing::Bool(), ModeName);

// The VUK 507 terminal refuses the receipt at "Kaydet": its notice goes, and
// the sale is still open for the cashier's next scans.
class VukNoticeThroughX : public WindowsThroughX
{
protected:
    void SetUp() override
    {
        WindowsThroughX::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the code below would go on with no session or store.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Set("VUK507MODU", QStringLiteral("1")));
        QString error;
        const QString scenario = QDir(m_x.Home()).filePath(QStringLiteral("vuk.json"));
        QFile f(scenario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The refusal sits in the body, under HTTP status 200. That body is JSON carried as a
        // string inside the scenario's JSON, so its quotes are escaped, and the raw literal passes
        // the backslashes to the file unchanged.
        f.write(R"({"replies": [{"path": "/CompleteSale", "status": 200,
                  "body": "{\"HasError\":true,\"Message\":\"Kart reddedildi\",\"ErrorCode\":\"E51\",\"TransactionHandle\":{\"TransactionSequence\":9}}"}]})");
        f.close();
        const int port =
            XSession::StartDevsim(m_sim,
                                  {QStringLiteral("vuk"), QStringLiteral("--scenario"), scenario,
                                   QStringLiteral("--max-seconds"), QStringLiteral("300")},
                                  error);
        ASSERT_GT(port, 0) << error.toStdString();
        // Qt registers connections by name for the whole process, and adding a name again replaces
        // the earlier connection. A fresh UUID keeps this one apart from any other.
        const QString name = QUuid::createUuid().toString();
        {
            // The connection and the query live in a block of their own because removeDatabase may
            // be called only when no object uses the connection any more.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_x.StorePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "INSERT INTO BV_ECRDEF (TYPE_, IPNO, PORTNO, TERMINALID, EMQDELAY, DETAILLOG, "
                "PRINTFICHEBARCODE, RECEIPTWIDTH, TRANSEQ) "
                "VALUES (4, '127.0.0.1', :P, 'VK0000012345', 15, 0, 0, '80mm', 1)"));
            // The port is the one value known only at run time; it is the simulator's, so the till
            // connects to this test's own process.
            q.bindValue(QStringLiteral(":P"), QString::number(port));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

TEST_P(VukNoticeThroughX, AfterAVukErrorAtKaydetTheScansLandOnTheOpenSale)
{
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
    ASSERT_TRUE(WaitForLines(2));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    // Waits for the payment to reach the store, so that Kaydet is clicked on a sale that already
    // has its cash.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage, 30000));
    const QString text = m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage"));
    // The terminal's own message from the scenario has to reach the cashier. Only containment is
    // checked, so the till may put other text around it.
    EXPECT_TRUE(text.contains(QStringLiteral("Kart reddedildi"))) << text.toStdString();
    EXPECT_FALSE(text.trimmed() == QStringLiteral("-"));
    m_x.Screenshot(QStringLiteral("w3-vuk-notice"));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    // Every further notice of the failed save says something, then the sale again.
    for (int i = 0; i < 3; ++i) {
        // Settles first, because the notice was just closed and the next one may need a moment to
        // appear. The number of further notices is not fixed: the loop ends at the first look that
        // finds another window active. If one is still up after three rounds, the wait for the
        // sales screen fails.
        m_x.Settle(700);
        const ControlMapView map = m_x.Map();
        if (map.Active() != kMessage)
            break;
        const QString more = map.Text(kMessage, QStringLiteral("lbMessage")).trimmed();
        EXPECT_FALSE(more.isEmpty() || more == QStringLiteral("-")) << more.toStdString();
        ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    }
    // The cash taken is given back so that more can be sold on the same receipt.
    ASSERT_TRUE(WaitForTheSaleToTakeInput()) << "the sales screen takes the input back";
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_OdemeleriSil")));
    // The condition also acts: each time it finds a message box it presses Tamam, whether that box
    // asks or tells. The click's result is ignored, since only the empty payment table ends the
    // wait.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        if (m.Active() == kMessage)
            m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam"));
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 0;
    }));
    // Two lines are on the sale already, so the scans have to bring it to 3, 4 and 5.
    ASSERT_NO_FATAL_FAILURE(ThreeScansLand(2));
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt(), 0)
        << "the refused receipt is not saved";
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTFICHE")).toInt(), 1)
        << "the sale is still open";
}

INSTANTIATE_TEST_SUITE_P(Modes, VukNoticeThroughX, ::testing::Bool(), ModeName);

// In the cash-box mode the sale's document gets no reply in time ("-1002"):
// its notice goes, and the sale is still open for the cashier's next scans.
class CashBoxNoticeThroughX : public WindowsThroughX
{
protected:
    void SetUp() override
    {
        WindowsThroughX::SetUp();
        if (HasFatalFailure())
            return;
        // Written before the till is started, like the device row below, which needs the port and
        // so has to follow the simulator's start.
        ASSERT_TRUE(Set("CASHBOXMODU", QStringLiteral("1")));
        // The login's deposit is answered at once, the sale's document too late.
        const QString scenario = QDir(m_x.Home()).filePath(QStringLiteral("cashbox.json"));
        QFile f(scenario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"replies": [{"operation": "createDocument", "times": 1},
                               {"operation": "createDocument", "delayMs": 40000}]})");
        f.close();
        QString error;
        const int port =
            XSession::StartDevsim(m_sim,
                                  {QStringLiteral("cashbox"), QStringLiteral("--mode"),
                                   QStringLiteral("zmq"), QStringLiteral("--scenario"), scenario,
                                   QStringLiteral("--max-seconds"), QStringLiteral("300")},
                                  error);
        ASSERT_GT(port, 0) << error.toStdString();
        const QString name = QUuid::createUuid().toString();
        {
            // Again in a block of its own, so that the connection and query are gone before
            // removeDatabase.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_x.StorePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("INSERT INTO BV_ECRDEF (TYPE_, IPNO, PORTNO, ECRPWD, TERMINALID, "
                               "INTEGRATORTYPE, DETAILLOG, CHECKCONN, EMQDELAY, ENDDELAY) "
                               "VALUES (3, '127.0.0.1', :P, '1234', 'FN-0001', 1, 1, 0, 15, 15)"));
            q.bindValue(QStringLiteral(":P"), QString::number(port));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

// The notice here comes from waiting in vain, not from a refusal: the reply to the sale's document
// is held back for 40 s.
TEST_P(CashBoxNoticeThroughX, AfterANoReplyNoticeAtKaydetTheScansLandOnTheOpenSale)
{
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(WaitForLines(1));
    // The line can be in the store before the screen is ready, so the empty, focused entry field
    // is awaited as well before the next scan.
    ASSERT_TRUE(WaitForTheSaleToTakeInput());
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
    ASSERT_TRUE(WaitForLines(2));
    ASSERT_TRUE(WaitForTheSaleToTakeInput());
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 1;
    }));
    ASSERT_TRUE(WaitForTheSaleToTakeInput());
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    // Allows 60 s because the notice appears only after the till has given up on the reply.
    ASSERT_TRUE(m_x.WaitForActive(kMessage, 60000)) << "the cash box's notice";
    m_x.Screenshot(QStringLiteral("w4-cashbox-notice"));
    // The first notice is already up, so this loop looks before it settles, and the pause after
    // each click gives the next one time to appear. At most four are closed.
    for (int i = 0; i < 4; ++i) {
        const ControlMapView map = m_x.Map();
        if (map.Active() != kMessage)
            break;
        const QString text = map.Text(kMessage, QStringLiteral("lbMessage")).trimmed();
        EXPECT_FALSE(text.isEmpty() || text == QStringLiteral("-")) << text.toStdString();
        ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
        m_x.Settle(700);
    }
    ASSERT_TRUE(WaitForTheSaleToTakeInput()) << "the sales screen takes the input back";
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_OdemeleriSil")));
    // Presses away any message box while polling, until the payment table is empty.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        if (m.Active() == kMessage)
            m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam"));
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 0;
    }));
    ASSERT_NO_FATAL_FAILURE(ThreeScansLand(2));
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, CashBoxNoticeThroughX, ::testing::Bool(), ModeName);
