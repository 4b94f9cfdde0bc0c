/*
 * Checks sales and reports from three sides: what the screen shows, what the store holds and what
 * the simulated terminal received. SetUp builds the session, the store and the simulator in that
 * order and writes the simulator's port into the store, so the till has to start after it. Tests
 * act through the GUI, steer the simulator by HTTP where needed, and then compare the store with
 * the simulator's journal and counters. The two recovery tests share the helpers for login,
 * ring-up and the final check.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QEventLoop>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "SettingsFiles.h"
#include "XSession.h"

// The till in the VUK 507 mode through X: "Kaydet" hands the receipt to the
// terminal service (`devsim vuk`) behind its wait form, and the saved receipt
// carries what the terminal gave back. A sale whose answer is lost after the
// terminal made it, or whose till is killed while it is out, is booked on the
// next "Kaydet" from the terminal's result: one sale at the terminal.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");

} // namespace

class VukTillThroughX : public ::testing::Test
{
protected:
    // SetUp asks for the options through this virtual call, so a derived fixture can change the
    // session without repeating the set-up. It works because gtest calls SetUp after the whole
    // object is constructed; from a constructor the override would not be reached.
    virtual XSession::Options SessionOptions() const { return {}; }
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_x.Start(SessionOptions(), error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        const QString settings = QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg"));
        ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("GenelParametreler"),
                                          QStringLiteral("VUK507MODU"), QStringLiteral("1")));

        m_journal = QDir(m_x.Home()).filePath(QStringLiteral("vuk.jsonl"));
        // StartDevsim returns the simulator's port, and a value of 0 or less counts as a failed
        // start. The journal is placed in the session's home and is read back by Paths().
        const int simPort =
            XSession::StartDevsim(m_sim,
                                  {QStringLiteral("vuk"), QStringLiteral("--journal"), m_journal,
                                   QStringLiteral("--max-seconds"), QStringLiteral("300")},
                                  error);
        ASSERT_GT(simPort, 0) << error.toStdString();
        const QString port = QString::number(simPort);
        m_port = port.toInt();

        // The connection gets a name of its own so that it cannot replace another one in this
        // process. The inner block ends before removeDatabase because Qt requires the QSqlDatabase
        // and QSqlQuery objects to be gone by then.
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_x.StorePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // PORTNO leads the till to the simulator just started. TERMINALID is compared with
            // ECRREGISTERCODE of the saved sale in the cash sale test, so the two literals have to
            // change together.
            q.prepare(QStringLiteral(
                "INSERT INTO BV_ECRDEF (TYPE_, IPNO, PORTNO, TERMINALID, EMQDELAY, DETAILLOG, "
                "PRINTFICHEBARCODE, RECEIPTWIDTH, TRANSEQ) "
                "VALUES (4, '127.0.0.1', :P, 'VK0000012345', 15, 0, 0, '80mm', 1)"));
            q.bindValue(QStringLiteral(":P"), port);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    void TearDown() override
    {
        // The failure report comes first, before anything is stopped. The till is stopped before
        // the simulator, so it does not lose its terminal while it is still at work.
        if (HasFailure())
            m_x.ReportFailure();
        m_x.StopTill();
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.kill();
            m_sim.waitForFinished(5000);
        }
    }

    // What the terminal does next (`devsim vuk`'s POST /__vuk).
    bool Terminal(const QByteArray &settings)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/__vuk").arg(m_port)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = manager.post(request, settings);
        // post() only starts the request; the loop carries it through and returns on finished,
        // which is also emitted on a network error. Connecting after post() misses nothing,
        // because the signal comes from the event loop.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Without an HTTP answer the attribute is empty and the status reads as 0, so the
        // comparison with 204 fails.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status == 204;
    }

    // POST to the stand-in; the status of the answer and its JSON body.
    int Post(const char *path, const QByteArray &body, QJsonObject *answer = nullptr)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(path))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = manager.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The body is read before the reply is released. A body that is not a JSON object leaves
        // an empty object in answer.
        if (answer)
            *answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return status;
    }
    // Asks the simulator for its counters again on each call, so it can be used inside a wait. A
    // failed request or an unknown name gives -1, which cannot pass for a real count of 0.
    int Count(const char *name)
    {
        QJsonObject counts;
        Post("/__counts", "{}", &counts);
        return counts.value(QLatin1String(name)).toInt(-1);
    }
    // firstStart is true for a till that has not run in this session yet, when the client
    // configuration form has to be confirmed; after a restart the login form is expected straight
    // away. The helper ends with the menu click and does not wait for the sales screen, so the
    // caller has to wait for its entry field.
    void LogInToTheSalesScreen(bool firstStart)
    {
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        if (firstStart) {
            ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
            ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
        }
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        ASSERT_TRUE(m_x.WaitForActive(kMenu, 30000));
        ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
    }
    // Leaves an unsaved sale of two lines with one cash payment, ready for Kaydet. Progress is
    // measured in the store's temporary tables, so the payment click is not sent until both lines
    // are written. The closing wait confirms that the focus is back in the entry field.
    void RingUpAndPay()
    {
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
        ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
        ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 2;
        }));
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() ==
                   1;
        }));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }
    // The stored sale carries the one sale the terminal made.
    void ExpectOneSaleStored()
    {
        // The simulator starts afresh with each test, so its first sale has fixed ids such as
        // UID-1 and S000001. A till that made the sale again would raise salesCompleted to 2.
        EXPECT_EQ(Count("salesCompleted"), 1) << "one sale at the terminal";
        EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt(), 1);
        const auto fiche = [&](const char *column) {
            return m_x.StoreValue(
                QStringLiteral("SELECT %1 FROM BV_STFICHE").arg(QLatin1String(column)));
        };
        EXPECT_EQ(fiche("ECRPRINT").toInt(), 1);
        EXPECT_EQ(fiche("ECRFICHENO").toInt(), 1);
        EXPECT_EQ(fiche("ECRUID").toString(), QStringLiteral("UID-1"));
        EXPECT_EQ(fiche("EXTID").toString(), QStringLiteral("S000001"));
        // Booking the sale must also leave no attempt in STATE 0; a sale stored with its attempt
        // still there fails here.
        EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_DEVICEATTEMPT WHERE "
                                                "STATE = 0"))
                      .toInt(),
                  0);
    }

    // Reads the journal as one JSON object per line and returns the request paths in file order.
    // The control requests /__vuk and /__counts are left out, as the tests send those themselves.
    // /__scenario is not filtered; the test that posts it counts one path instead of comparing the
    // whole list. A journal that cannot be opened gives an empty list.
    QStringList Paths() const
    {
        QStringList out;
        QFile f(m_journal);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.trimmed().isEmpty() && !line.contains("\"/__vuk\"") &&
                !line.contains("\"/__counts\""))
                out << QJsonDocument::fromJson(line)
                           .object()
                           .value(QStringLiteral("path"))
                           .toString();
        }
        return out;
    }

    XSession m_x;
    QProcess m_sim;
    QString m_journal;
    int m_port = 0;
};

TEST_F(VukTillThroughX, ACashSaleIsSavedWithWhatTheTerminalGaveBack)
{
    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
    ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu, 30000));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));

    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 2;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 1;
    }));
    // The order number is read now because the temporary sale is gone once the save succeeds, as
    // the last check of this test shows.
    const QString order =
        m_x.StoreValue(QStringLiteral("SELECT CONTROLGUID FROM BV_TMPSTFICHE")).toString();
    // The terminal takes its time, so the wait form can be seen.
    ASSERT_TRUE(Terminal(R"({"delayMs": {"/CompleteSale": 2500}})"));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    const QString wait = QStringLiteral("formECRPrintVuk507");
    ASSERT_TRUE(m_x.WaitForActive(wait));
    EXPECT_EQ(m_x.LastMap().Text(wait, QStringLiteral("LabelCaption")),
              QStringLiteral("VUK507'a gönderiliyor. Lütfen bekleyin..."));
    m_x.Screenshot(QStringLiteral("41-vuk-wait"));
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
        },
        30000));
    m_x.Screenshot(QStringLiteral("41-vuk-saved"));

    // The till first asks for the result of this order and then sends the sale; the same question
    // settles a lost answer in the recovery tests. The extra parentheses keep the comma in the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(Paths(), (QStringList{"/GetSaleResult", "/CompleteSale"}));
    const auto fiche = [&](const char *column) {
        return m_x.StoreValue(
            QStringLiteral("SELECT %1 FROM BV_STFICHE").arg(QLatin1String(column)));
    };
    EXPECT_EQ(fiche("ECRPRINT").toInt(), 1);
    EXPECT_EQ(fiche("ECRZNO").toInt(), 1);
    EXPECT_EQ(fiche("ECRFICHENO").toInt(), 1);
    EXPECT_EQ(fiche("ECRUID").toString(), QStringLiteral("UID-1"));
    EXPECT_EQ(fiche("EXTID").toString(), QStringLiteral("S000001"));
    EXPECT_EQ(fiche("RECEIPTNR").toString(), QStringLiteral("GIB2026000000001"));
    EXPECT_EQ(fiche("ECRREGISTERCODE").toString(), QStringLiteral("VK0000012345"));
    // Both sides are parsed to QUuid, so a difference in case or braces between the two columns
    // does not matter.
    EXPECT_EQ(QUuid::fromString(fiche("CONTROLGUID").toString()), QUuid::fromString(order))
        << "the order number at the terminal";
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 0 "
                                            "AND LENGTH(RESERVEDTEXT) = 36"))
                  .toInt(),
              2);
    EXPECT_FALSE(
        m_x.StoreValue(QStringLiteral("SELECT BNACCOUNTNO FROM BV_STPAYMENT")).toString().isEmpty())
        << "the cash payment's id at the terminal";
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTFICHE")).toInt(), 0);
}

TEST_F(VukTillThroughX, TheSupervisorTakesAnXReportOfTheTerminalFromTheReportsMenu)
{
    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
    ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("9999999999")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu, 30000));

    const QString zNo = QStringLiteral("SELECT ZNO FROM BV_GENPARAMS");
    const QVariant zBefore = m_x.StoreValue(zNo);
    // The VUK mode opens the reports menu of the terminal.
    const QString reports = QStringLiteral("formCashRegisterReportsMenu");
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_MaliRaporlar")));
    ASSERT_TRUE(m_x.WaitForActive(reports));
    m_x.Screenshot(QStringLiteral("42-vuk-reports"));
    ASSERT_TRUE(m_x.Click(reports, QStringLiteral("lblMenu_XRaporu")));
    const QString message = QStringLiteral("TfmMessageBox");
    ASSERT_TRUE(m_x.WaitForActive(message)) << "the terminal's X report text";
    EXPECT_TRUE(m_x.LastMap()
                    .Text(message, QStringLiteral("lbMessage"))
                    .contains(QStringLiteral("X RAPORU")));
    m_x.Screenshot(QStringLiteral("43-vuk-x-report"));
    ASSERT_TRUE(m_x.Click(message, QStringLiteral("lblButtons_Tamam")));
    // The menu stays for the next report; the X report changes no counter.
    ASSERT_TRUE(m_x.WaitForActive(reports));
    // One request in total: the report neither asks for a sale result nor is sent twice.
    EXPECT_EQ(Paths(), QStringList{"/CreateReport"});
    EXPECT_EQ(m_x.StoreValue(zNo), zBefore);
    ASSERT_TRUE(m_x.Click(reports, QStringLiteral("lblMenu_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu));
}

TEST_F(VukTillThroughX, TheZOfTheTerminalIsRecordedByTheTillWithoutAPrint)
{
    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
    ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("9999999999")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu, 30000));

    const int zBefore = m_x.StoreValue(QStringLiteral("SELECT ZNO FROM BV_GENPARAMS")).toInt();
    const QString reports = QStringLiteral("formCashRegisterReportsMenu");
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_MaliRaporlar")));
    ASSERT_TRUE(m_x.WaitForActive(reports));
    ASSERT_TRUE(m_x.Click(reports, QStringLiteral("lblMenu_ZRaporu")));
    const QString message = QStringLiteral("TfmMessageBox");
    ASSERT_TRUE(m_x.WaitForActive(message)) << "the terminal's Z report text";
    m_x.Screenshot(QStringLiteral("45-vuk-z-report"));
    ASSERT_TRUE(m_x.Click(message, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(reports));
    EXPECT_EQ(Paths(), QStringList{"/CreateReport"});
    // The counter moves on; the Z just closed is recorded as the till's own
    // closure, and nothing waits for a printer.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_CLOSURE WHERE TYPE_ = 0"))
                   .toInt() == 1;
    }));
    // These checks query the store once, so they rely on the wait above for the closure row. With
    // a ZNO of 5 before the report, the closure must hold 5 and the counter must read 6.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ZNO FROM BV_GENPARAMS")).toInt(), zBefore + 1);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ZNO FROM BV_CLOSURE WHERE TYPE_ = 0")).toInt(),
              zBefore);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT CASHIERCODE FROM BV_CLOSURE WHERE TYPE_ = 0"))
                  .toInt(),
              9999);
    EXPECT_EQ(m_x.LastMap().WindowCount(QStringLiteral("formUserReportsList")), 0);
    ASSERT_TRUE(m_x.Click(reports, QStringLiteral("lblMenu_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu));
}

// The settling stories run with openbox and on the bare X server.
class VukSettleThroughX : public VukTillThroughX, public ::testing::WithParamInterface<bool>
{
protected:
    // WithParamInterface is added as a second base because VukTillThroughX already derives from
    // Test; TestWithParam would bring in another Test. The parameter is set before SetUp runs, so
    // GetParam() is valid here.
    XSession::Options SessionOptions() const override
    {
        XSession::Options o;
        o.windowManager = GetParam();
        return o;
    }
};

TEST_P(VukSettleThroughX, ASaleWhoseAnswerIsLostIsBookedFromTheTerminalOnTheNextSave)
{
    ASSERT_NO_FATAL_FAILURE(LogInToTheSalesScreen(true));
    ASSERT_NO_FATAL_FAILURE(RingUpAndPay());
    // The terminal makes the sale; its answer never reaches the till.
    ASSERT_EQ(Post("/__scenario", R"({"replies": [{"path": "/CompleteSale", "times": 1,
                                    "afterService": true, "action": "drop"}]})"),
              204);
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    const QString message = QStringLiteral("TfmMessageBox");
    ASSERT_TRUE(m_x.WaitForActive(message, 30000)) << "the cashier is told";
    const QString text = m_x.LastMap().Text(message, QStringLiteral("lbMessage"));
    EXPECT_TRUE(text.contains(QStringLiteral("Satış terminalde yapılmış olabilir")))
        << text.toStdString();
    m_x.Screenshot(QStringLiteral("44-vuk-answer-lost"));
    ASSERT_TRUE(m_x.Click(message, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    EXPECT_EQ(Count("salesCompleted"), 1);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt(), 0);

    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
        },
        30000));
    m_x.Screenshot(QStringLiteral("45-vuk-settled"));
    // Two presses of Kaydet, yet one CompleteSale in the journal: the second press took the result
    // of the first from the terminal.
    EXPECT_EQ(Paths().count(QStringLiteral("/CompleteSale")), 1);
    EXPECT_EQ(Count("completeSaleRequests"), 1);
    ExpectOneSaleStored();
}

TEST_P(VukSettleThroughX, ATillKilledWhileTheSaleIsOutBooksItAfterTheRestart)
{
    ASSERT_NO_FATAL_FAILURE(LogInToTheSalesScreen(true));
    ASSERT_NO_FATAL_FAILURE(RingUpAndPay());
    // The terminal makes the sale at once and answers a minute later.
    ASSERT_TRUE(Terminal(R"({"delayMs": {"/CompleteSale": 60000}})"));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    // The kill must fall between the sale being made and its answer. Polling the counter finds the
    // first moment, and the 60 second delay holds the second back.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return Count("salesCompleted") == 1; }));
    m_x.KillTill();

    // The same simulator and store stay in use across the restart, so the counters still include
    // the sale made before the kill.
    ASSERT_NO_FATAL_FAILURE(LogInToTheSalesScreen(false));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry, 30000)) << "the sale is back on the screen";
    // The payment taken before the kill must still be in the store, since it is not entered again
    // before Kaydet.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
        },
        30000));
    m_x.Screenshot(QStringLiteral("46-vuk-after-restart"));
    EXPECT_EQ(Count("completeSaleRequests"), 1);
    ExpectOneSaleStored();
}

// The two TEST_P tests run once per value, four runs in total. The TEST_F tests belong to the base
// fixture and are not repeated.
INSTANTIATE_TEST_SUITE_P(WindowManagers, VukSettleThroughX, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return std::string(i.param ? "openbox" : "bare");
                         });
