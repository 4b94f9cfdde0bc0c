/*
 * Drives the till through an X display against a simulated cash box and checks the outcome in
 * three places: the till's SQLite store, the simulator's journal of requests and its registry of
 * documents. The base fixture prepares the store, starts the simulator and stores its port, but
 * leaves the start of the till to the tests, which may first add rows, settings and a print
 * design. Its helpers log in, ring up a sale and read a printed report. Derived fixtures change
 * the scripted answers or drop the window manager through virtual methods that SetUp calls. The
 * till works at its own pace, so steps wait for a form, a focus or a stored value before the next
 * input.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "SettingsFiles.h"
#include "XSession.h"
#include "app/IniFile.h"

// The till in the cash-box mode through X: the login connects the cash box
// (`devsim cashbox`, ZeroMQ) behind its wait form, with CHECKCONN 0 the
// first item of a sale logs in again, and "Kaydet" registers the sale on the
// cash box behind its wait form before it is posted with the cash box's numbers.

namespace {

// These must match the names the running till gives its forms and controls; a wait on a wrong name
// can only time out.
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");

} // namespace

// gtest builds a new fixture object for each test, so every test gets its own session and its own
// simulator, and the counts expected below start from a fresh setup.
class CashBoxTillThroughX : public ::testing::Test
{
protected:
    // The session has to start first, because the home folder and the store path used below come
    // from it. The till is not started here: tests still write to its store and its settings
    // files, and those changes must be in place before it reads them.
    void SetUp() override
    {
        QString error;
        XSession::Options options;
        // The object is fully constructed when SetUp runs, so this virtual call reaches the
        // override of a derived fixture. From a constructor it would get the base version.
        options.windowManager = WithWindowManager();
        // A fatal failure here returns from SetUp; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(m_x.Start(options, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        const QString settings = QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg"));
        ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("GenelParametreler"),
                                          QStringLiteral("CASHBOXMODU"), QStringLiteral("1")));

        // The journal is what Requests reads, the registry what Registered reads. They are kept
        // apart because a sale whose answer is lost is still in the registry, and the journal
        // tells how often it was sent.
        m_journal = QDir(m_x.Home()).filePath(QStringLiteral("cashbox.jsonl"));
        m_registry = QDir(m_x.Home()).filePath(QStringLiteral("registered.jsonl"));
        const QString scenario = QDir(m_x.Home()).filePath(QStringLiteral("cashbox.json"));
        {
            // The block ends the life of the file object, which flushes and closes the scenario
            // before the simulator is started with its path.
            QFile f(scenario);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Scenario());
        }
        // The result is the port the simulator listens on; zero or less counts as a failed start.
        // The 300 seconds have to cover a whole test, in which a single wait may already take 40.
        const int simPort = XSession::StartDevsim(
            m_sim,
            {QStringLiteral("cashbox"), QStringLiteral("--mode"), QStringLiteral("zmq"),
             QStringLiteral("--journal"), m_journal, QStringLiteral("--scenario"), scenario,
             QStringLiteral("--registry"), m_registry, QStringLiteral("--max-seconds"),
             QStringLiteral("300")},
            error);
        ASSERT_GT(simPort, 0) << error.toStdString();
        const QString port = QString::number(simPort);

        // Qt keeps connections in a process-wide list by name, and adding one under a name in use
        // replaces the other. A new UUID for each connection avoids that.
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_x.StorePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // This row leads the till to the simulator on the local host. RaporlarIcinGiris finds
            // it again by TYPE_ 3, and the sale test expects its TERMINALID, FN-0001, as the
            // ECRREGISTERCODE of the posted sale.
            q.prepare(
                QStringLiteral("INSERT INTO BV_ECRDEF (TYPE_, IPNO, PORTNO, ECRPWD, TERMINALID, "
                               "INTEGRATORTYPE, DETAILLOG, CHECKCONN, EMQDELAY, ENDDELAY) "
                               "VALUES (3, '127.0.0.1', :P, '1234', 'FN-0001', 1, 1, 0, 15, 15)"));
            q.bindValue(QStringLiteral(":P"), port);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            db.close();
        }
        // The connection and its query must be gone before the name is removed, or Qt warns that
        // the connection is still in use. The block above exists for that.
        QSqlDatabase::removeDatabase(name);
    }
    void TearDown() override
    {
        // The report is taken while the till may still be up, so this has to come before StopTill.
        if (HasFailure())
            m_x.ReportFailure();
        m_x.StopTill();
        // TearDown also runs after a SetUp that failed before the simulator was started, hence the
        // check of its state. The wait after the kill lets the process end before its QProcess
        // object is destroyed.
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.kill();
            m_sim.waitForFinished(5000);
        }
    }

    // The cash box's fiscal reports, one design of `type` and the print sink;
    // then the supervisor, who may take them, logs in.
    void RaporlarIcinGiris(int type, const QByteArray &design)
    {
        // All changes to files and store come before StartTill further down. The method includes
        // the start and the login, so a report test calls it in place of LogIn.
        const QString settings = QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg"));
        ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("GenelParametreler"),
                                          QStringLiteral("CASHBOXMALIRAPORMODU"),
                                          QStringLiteral("1")));
        IniFile deployment;
        const QString path = QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg"));
        // The file is loaded before the one value is set, since Save writes back to the same path.
        deployment.Load(path);
        deployment.SetValue(QStringLiteral("Deployment"), QStringLiteral("PrintPdfFolder"),
                            Prints());
        ASSERT_TRUE(deployment.Save(path, true));
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_x.StorePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // This changes the row that SetUp inserted, which is why it relies on the same TYPE_
            // value.
            ASSERT_TRUE(
                q.exec(QStringLiteral("UPDATE BV_ECRDEF SET MERCHANTID = 'M-1' WHERE TYPE_ = 3")));
            // The type decides which report uses the design: the tests pass 28 for the Z report
            // and its copy, 29 for the control tape and 30 for the monthly report.
            q.prepare(QStringLiteral(
                "INSERT INTO BV_DESIGN (TYPE_, NAME_, TEMPLATE) VALUES (:TYPE, 'D', :T)"));
            q.bindValue(QStringLiteral(":TYPE"), type);
            q.bindValue(QStringLiteral(":T"), design);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        // The client configuration form comes up on the first start in a new home folder. This
        // method waits for it without a condition, so it has to be the first start of the test.
        ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
        ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        // Focus moving on to the password field shows that the code was taken. Typing the password
        // before that could put its characters into the wrong field.
        ASSERT_TRUE(m_x.Type(QStringLiteral("9999")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("999999")));
        ASSERT_TRUE(m_x.WaitForActive(kMenu, 30000));
    }
    // RaporlarIcinGiris writes this folder into the deployment settings and BasilanMetin looks for
    // the PDF in it, so both must take the path from here.
    QString Prints() const { return QDir(m_x.Home()).filePath(QStringLiteral("Prints")); }
    // The text of the one print, once it is there.
    void BasilanMetin(QString &printed)
    {
        // The ASSERT macros return without a value and so need a void function, which is why the
        // text comes back through the parameter. Callers wrap the call in ASSERT_NO_FATAL_FAILURE
        // to stop when it fails.
        const QString prints = Prints();
        // A folder that does not exist yet lists as empty, so the wait may begin before the till
        // has created it.
        ASSERT_TRUE(m_x.WaitFor(
            [&](const ControlMapView &) {
                return !QDir(prints).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty();
            },
            30000))
            << "printed";
        // The list is read again after the wait and must hold exactly one file, because with two
        // it would be unclear which print first() returns.
        const QStringList pdfs = QDir(prints).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        ASSERT_EQ(pdfs.size(), 1);
        QProcess text;
        // The lone dash sends the text to standard output and -layout keeps a label and its value
        // on one line. If pdftotext cannot be started, waitForFinished returns false and the
        // assertion below fails.
        text.start(
            QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QDir(prints).filePath(pdfs.first()), QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000));
        // Runs of spaces and line breaks become one space and the ends are trimmed. A label and a
        // value printed far apart, such as "KASA" and "01", can then be searched as "KASA 01".
        printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    }
    virtual bool WithWindowManager() const { return true; }
    // The login's deposit is answered at once, every later document after a
    // moment, so that its wait form can be seen.
    virtual QByteArray Scenario() const
    {
        // The order of the rules matters. The first is used up by one createDocument, the deposit
        // of the login, so the sale falls to the second and waits 1500 ms for its answer.
        return R"({"replies": [{"operation": "createDocument", "times": 1},
                               {"operation": "createDocument", "delayMs": 1500}]})";
    }
    // The documents the cash box registered.
    QList<QJsonObject> Registered() const
    {
        QList<QJsonObject> out;
        QFile f(m_registry);
        // Until the simulator has written the file there is nothing to open, and the empty list
        // lets a polling caller read that as zero documents.
        if (!f.open(QIODevice::ReadOnly))
            return out;
        // The newline at the end of the file leaves an empty last piece after the split, which
        // must not count as a document.
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        }
        return out;
    }
    // Two items on the sales screen, paid in cash.
    void RingUpAndPay()
    {
        // Needs the main menu, so it follows LogIn. It leaves the sale open: two rows in
        // BV_TMPSTLINE, one in BV_TMPSTPAYMENT and nothing in BV_STFICHE until the caller clicks
        // lblPayment_Kaydet.
        ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
        ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
        // The row appears once the till has accepted the item, which for the first item of a sale
        // includes a login at the cash box. The count is therefore polled, not read once.
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 1;
        }));
        // Scan names no target control, so the entry field must have the focus again before the
        // next barcode is sent.
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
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
    // The stored sale carries the numbers of the one document the cash box has.
    void ExpectOneDocumentBooked()
    {
        // Called once the sale is posted. It compares both sides: the registry holds one document,
        // the store one sale, and the identifier and number of the two agree, even when the answer
        // that carried them was lost.
        const QList<QJsonObject> reg = Registered();
        ASSERT_EQ(reg.size(), 1) << "one document at the cash box";
        EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt(), 1);
        EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRUID FROM BV_STFICHE")).toString(),
                  reg[0].value(QStringLiteral("id")).toString());
        EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRFICHENO FROM BV_STFICHE")).toInt(),
                  reg[0].value(QStringLiteral("number")).toInt());
        EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRPRINT FROM BV_STFICHE")).toInt(), 1);
        // No attempt on the cash box may be left at STATE 0 after the sale is booked.
        EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_DEVICEATTEMPT WHERE "
                                                "DEVICE = 'CASHBOX' AND STATE = 0"))
                      .toInt(),
                  0);
        // The operation name cannot separate the sale from the deposit of the login, as both are
        // createDocument. The quoted word in the raw request does: one deposit and one sale in the
        // journal give a count of 1.
        int documents = 0;
        for (const QJsonObject &r : Requests()) {
            if (r.value(QStringLiteral("raw")).toString().contains(QStringLiteral("\"sale\"")))
                ++documents;
        }
        EXPECT_EQ(documents, 1) << "the sale document went out once";
    }

    QList<QJsonObject> Requests() const
    {
        // The list keeps the order of the journal, so a caller can note its size, act, and take
        // what was added with mid(). As in Registered, a file that is not there yet gives an empty
        // list.
        QList<QJsonObject> out;
        QFile f(m_journal);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        }
        return out;
    }
    QStringList Operations() const
    {
        QStringList out;
        // A request without an operation gives an empty string, so positions here match those in
        // Requests.
        for (const QJsonObject &r : Requests())
            out << r.value(QStringLiteral("operation")).toString();
        return out;
    }
    // From the start of the program to the main menu, as cashier 0001.
    void LogIn(bool firstStart = true)
    {
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        // A second start in the same home folder goes straight to the login. Waiting for the
        // configuration form would then time out, so callers pass false after a restart.
        if (firstStart) {
            ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
            ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
        }
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        // The menu opens after the till has connected to the cash box, opened the shift and made
        // the deposit, which is why this wait gets 30 seconds.
        ASSERT_TRUE(m_x.WaitForActive(kMenu, 30000));
    }

    XSession m_x;
    QProcess m_sim;
    // Both paths lie in the home folder of the session and are empty until SetUp fills them.
    QString m_journal;
    QString m_registry;
};

// The cash box registers the sale but its answer never comes.
class CashBoxReplyLostThroughX : public CashBoxTillThroughX
{
protected:
    QByteArray Scenario() const override
    {
        // The first rule again serves the deposit, so the drop hits the sale. It works once: a
        // sale sent a second time would not be dropped and would show up in the counts of
        // ExpectOneDocumentBooked.
        return R"({"replies": [{"operation": "createDocument", "times": 1},
                               {"operation": "createDocument", "times": 1, "action": "drop"}]})";
    }
    // "Kaydet", the answer is lost, the cashier is told; "Kaydet" again books it.
    void SaveLoseTheAnswerAndSaveAgain();
};

// The same without a window manager.
class CashBoxReplyLostBareX : public CashBoxReplyLostThroughX
{
protected:
    // On a bare X server no window manager hands the focus on when a window closes, so the waits
    // for the entry field test whether the till itself takes the focus back after its wait form
    // and message box.
    bool WithWindowManager() const override { return false; }
};

TEST_F(CashBoxTillThroughX, TheLoginConnectsAndEachSaleLogsInAgain)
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
    // The whole list is compared, so a missing, repeated or additional request fails here. It can
    // be read without a wait because the menu opens after these four are done.
    EXPECT_EQ(Operations(), (QStringList{"getInfo", "toLogin", "openShift", "createDocument"}));
    m_x.Screenshot(QStringLiteral("31-connected"));

    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 1;
    }));
    // The first four entries belong to the login at the start of the program. Scanning the item
    // may add one toLogin and nothing else, as no document is due before the sale is saved.
    EXPECT_EQ(Operations().mid(4), QStringList{"toLogin"}) << "only the login before the sale";
    m_x.Screenshot(QStringLiteral("32-sale-logged-in"));
}

TEST_F(CashBoxTillThroughX, TheZOfTheCashBoxPrintsTheTillsReportAndRecordsBothClosures)
{
    // The design takes its values from three pipelines and puts a fixed label before each, so that
    // the search in the printed text can tie a number to its field.
    ASSERT_NO_FATAL_FAILURE(
        RaporlarIcinGiris(28, QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="EMQ_Bilgileri">
  <page width="80" height="120" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2"/>
  <band type="detail" height="40">
    <label name="lZ" caption="ZRAPORNO" x="0" y="0" width="30" height="5"/>
    <text name="tZ" pipeline="Token_ZRaporBilgileri" field="ZNO" x="32" y="0" width="30" height="5"/>
    <label name="lS" caption="SATIS" x="0" y="6" width="30" height="5"/>
    <text name="tS" pipeline="Belgeler" field="SALESSUMMARY" x="32" y="6" width="30" height="5"/>
    <label name="lC" caption="NAKIT" x="0" y="12" width="30" height="5"/>
    <text name="tC" pipeline="Odemeler" field="CASH_" x="32" y="12" width="30" height="5"/>
  </band>
</report>)")));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_MaliRaporlar")));
    const QString reports = QStringLiteral("formCashRegisterReportsMenu");
    ASSERT_TRUE(m_x.WaitForActive(reports));
    ASSERT_TRUE(m_x.Click(reports, QStringLiteral("lblMenu_ZRaporu")));
    QString printed;
    // The print comes at the end of the report, so once it is there the journal and the store are
    // read without further waits.
    ASSERT_NO_FATAL_FAILURE(BasilanMetin(printed));
    m_x.Screenshot(QStringLiteral("35-cashbox-z"));
    EXPECT_TRUE(Operations().contains(QStringLiteral("closeShift")));
    // The number is read from the closure row and not fixed in the test: if the row holds 7, the
    // print must contain "ZRAPORNO 7".
    const int zNo =
        m_x.StoreValue(QStringLiteral("SELECT ZNO FROM BV_CLOSURE WHERE TYPE_ = 2")).toInt();
    EXPECT_TRUE(printed.contains(QStringLiteral("ZRAPORNO %1").arg(zNo))) << printed.toStdString();
    // Nothing was sold in this test, and the deposit of the login must not count as a sale. The
    // search ends at the zero, so decimals printed after it make no difference.
    EXPECT_TRUE(printed.contains(QStringLiteral("SATIS 0"))) << printed.toStdString();

    // One GUID for the cash box's closure and the till's own.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_CLOSURE")).toInt(), 2);
    // Parsing both texts compares the GUIDs themselves, so a difference in letter case or braces
    // between the two rows does not matter.
    EXPECT_EQ(
        QUuid::fromString(
            m_x.StoreValue(QStringLiteral("SELECT CONTROLGUID FROM BV_CLOSURE WHERE TYPE_ = 0"))
                .toString()),
        QUuid::fromString(
            m_x.StoreValue(QStringLiteral("SELECT CONTROLGUID FROM BV_CLOSURE WHERE TYPE_ = 2"))
                .toString()));
}

TEST_F(CashBoxTillThroughX, TheControlTapeOfTheCashBoxPrints)
{
    // KSCODE comes from the header pipeline of the till and shift_number from ControlTapeHeader,
    // so the two checks on the print cover both sources.
    ASSERT_NO_FATAL_FAILURE(
        RaporlarIcinGiris(29, QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="Fis_Basligi_Bilgileri">
  <page width="80" height="120" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2"/>
  <band type="detail" height="20">
    <label name="lK" caption="KASA" x="0" y="0" width="20" height="5"/>
    <text name="tK" pipeline="Fis_Basligi_Bilgileri" field="KSCODE" x="22" y="0" width="20" height="5"/>
    <label name="lS" caption="VARDIYA" x="0" y="6" width="20" height="5"/>
    <text name="tS" pipeline="ControlTapeHeader" field="shift_number" x="22" y="6" width="20" height="5"/>
  </band>
</report>)")));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_MaliRaporlar")));
    const QString reports = QStringLiteral("formCashRegisterReportsMenu");
    ASSERT_TRUE(m_x.WaitForActive(reports));
    ASSERT_TRUE(m_x.Click(reports, QStringLiteral("lblMenu_KontrolBandi")));
    QString printed;
    ASSERT_NO_FATAL_FAILURE(BasilanMetin(printed));
    m_x.Screenshot(QStringLiteral("36-cashbox-control-tape"));
    EXPECT_TRUE(Operations().contains(QStringLiteral("getControlTape")));
    EXPECT_TRUE(printed.contains(QStringLiteral("KASA 01"))) << printed.toStdString();
    // The shift number itself is left open. The label is the last one in the design and
    // BasilanMetin trims the end of the text, so the space after it is present when a value
    // follows.
    EXPECT_TRUE(printed.contains(QStringLiteral("VARDIYA "))) << printed.toStdString();
    // Unlike the Z report, the control tape closes nothing and must leave no closure row.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_CLOSURE")).toInt(), 0);
}

TEST_F(CashBoxTillThroughX, TheMonthlyZReportPrintsOneRowPerDay)
{
    // Two days of this month, the filter's default range.
    const QDate today = QDate::currentDate();
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_x.StorePath());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // NETTOTAL and VATMATRAH share the placeholder :N, so one bound value fills both, which
        // fits the VAT amount of 0.
        q.prepare(QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, CANCELLED, ZNO, DATE_, NETTOTAL, "
                                 "VATMATRAH, VATAMNT) VALUES (0, 0, :Z, :D, :N, :N, 0)"));
        // Days 1 and 2 exist in every month. Each gets its own Z number and an easily told total,
        // so that a swapped or merged row shows in the print.
        for (const auto &[day, net] : {std::pair{1, 111.0}, std::pair{2, 222.0}}) {
            q.bindValue(QStringLiteral(":Z"), day);
            q.bindValue(QStringLiteral(":D"),
                        QDateTime(QDate(today.year(), today.month(), day), QTime(10, 0))
                            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            q.bindValue(QStringLiteral(":N"), net);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The main pipeline here is Belgeler, so the detail band is printed once for each of its
    // records.
    ASSERT_NO_FATAL_FAILURE(
        RaporlarIcinGiris(30, QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="Belgeler">
  <page width="80" height="120" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2"/>
  <band type="detail" height="6">
    <label name="lG" caption="GUNZ" x="0" y="0" width="12" height="5"/>
    <text name="tZ" pipeline="Belgeler" field="ZNO" x="14" y="0" width="10" height="5"/>
    <text name="tN" pipeline="Belgeler" field="SALENETTOTAL" x="26" y="0" width="30" height="5"/>
  </band>
</report>)")));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_MaliRaporlar")));
    const QString reports = QStringLiteral("formCashRegisterReportsMenu");
    ASSERT_TRUE(m_x.WaitForActive(reports));
    ASSERT_TRUE(m_x.Click(reports, QStringLiteral("lblMenu_AylikZRaporu")));
    const QString filter = QStringLiteral("formMonthlyZReportFilter");
    ASSERT_TRUE(m_x.WaitForActive(filter));
    ASSERT_TRUE(m_x.Click(filter, QStringLiteral("lblButtons_Tamam")));
    QString printed;
    ASSERT_NO_FATAL_FAILURE(BasilanMetin(printed));
    m_x.Screenshot(QStringLiteral("37-cashbox-monthly"));
    // Each row prints the label once, so two labels mean two rows. If both days were added up,
    // there would be one label followed by 333.
    EXPECT_EQ(printed.count(QStringLiteral("GUNZ")), 2) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("GUNZ 1 111"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("GUNZ 2 222"))) << printed.toStdString();
}

TEST_F(CashBoxTillThroughX, TheCopyOfARecordedZPrintsTheCopyTextAndWritesNothing)
{
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_x.StorePath());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The Z number of the till is put at 5, ahead of the recorded Z 3 that the test asks for.
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE BV_GENPARAMS SET ZNO = 5")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, CANCELLED, ZNO, "
                                          "NETTOTAL) VALUES (0, 0, 3, 40)")));
        // The payment takes its reference from the highest LOGICALREF, which is the sale inserted
        // just before, so these two statements must stay in this order.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL) "
                                          "SELECT MAX(LOGICALREF), 0, 40 FROM BV_STFICHE")));
        // This one closure row marks Z 3 as recorded and is the starting point for the count at
        // the end of the test.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO BV_CLOSURE (TYPE_, ZNO) VALUES (0, 3)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    ASSERT_NO_FATAL_FAILURE(
        RaporlarIcinGiris(28, QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="EMQ_Bilgileri">
  <page width="120" height="60" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2"/>
  <band type="detail" height="12">
    <text name="tK" pipeline="EMQ_Bilgileri" field="KOPYAACIKLAMA" x="0" y="0" width="110" height="5"/>
    <label name="lN" caption="NET" x="0" y="6" width="12" height="5"/>
    <text name="tN" pipeline="Belgeler" field="INVSNETTOTAL" x="14" y="6" width="30" height="5"/>
  </band>
</report>)")));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_MaliRaporlar")));
    const QString reports = QStringLiteral("formCashRegisterReportsMenu");
    ASSERT_TRUE(m_x.WaitForActive(reports));
    ASSERT_TRUE(m_x.Click(reports, QStringLiteral("lblMenu_ZYenidenYazdir")));
    const QString copy = QStringLiteral("formLastZReportPrint");
    // The form has to be ready with the focus in the number field, because Type goes to whatever
    // has the focus.
    ASSERT_TRUE(m_x.WaitForFocus(copy, QStringLiteral("edtZNo")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("3")));
    ASSERT_TRUE(m_x.Click(copy, QStringLiteral("lblButtons_Tamam")));
    QString printed;
    ASSERT_NO_FATAL_FAILURE(BasilanMetin(printed));
    m_x.Screenshot(QStringLiteral("38-cashbox-z-copy"));
    EXPECT_TRUE(printed.contains(QStringLiteral("Z Rapor Kopyasıdır. Mali Kayıt Dışıdır.")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("NET 40"))) << printed.toStdString();
    // The row inserted above is still the only one: reprinting Z 3 records no new closure, and by
    // the next check it does not close the shift at the cash box either.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_CLOSURE")).toInt(), 1);
    EXPECT_FALSE(Operations().contains(QStringLiteral("closeShift")));
}

TEST_F(CashBoxTillThroughX, ASaleIsRegisteredOnTheCashBoxBeforeItIsPosted)
{
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    // The first item logs in behind its wait form; the next is scanned after it.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 1;
    }));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 2;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 1;
    }));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    // The number of requests before the save, so that mid(before) further down holds just those
    // the save has caused, however many came earlier.
    const int before = int(Operations().size());
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));

    const QString form = QStringLiteral("formECRPrintCashBox");
    // The 1500 ms delay in Scenario keeps this form up long enough to be found. With an immediate
    // answer it could be gone before the wait looks.
    ASSERT_TRUE(m_x.WaitForActive(form, 10000)) << "the send wait form";
    EXPECT_EQ(m_x.LastMap().Text(form, QStringLiteral("LabelCaption")),
              QStringLiteral("Belge Token'e gönderiliyor. Lütfen bekleyin..."));
    m_x.Screenshot(QStringLiteral("33-sending"));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    })) << "the sale is posted after the cash box took it";
    m_x.Screenshot(QStringLiteral("34-saved"));

    // The document's own login, then the document with both items.
    const QList<QJsonObject> requests = Requests().mid(before);
    // Guards the two index accesses below. Further requests after the document are allowed.
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests[0].value(QStringLiteral("operation")).toString(), QStringLiteral("toLogin"));
    // The journal keeps the message as text in "raw", so it is parsed a second time here. Text
    // that does not parse gives an empty object, and the check of doc_type then fails.
    const QJsonObject document =
        QJsonDocument::fromJson(requests[1].value(QStringLiteral("raw")).toString().toUtf8())
            .object()
            .value(QStringLiteral("parameters"))
            .toObject();
    EXPECT_EQ(document.value(QStringLiteral("doc_type")).toString(), QStringLiteral("sale"));
    const QJsonObject data = document.value(QStringLiteral("data")).toObject();
    EXPECT_EQ(data.value(QStringLiteral("items")).toArray().size(), 2);
    EXPECT_GT(data.value(QStringLiteral("cashSum")).toDouble(), 0);

    // A missing or empty value reads as 0, and the sale is then expected to carry 1. With 4 in
    // BV_GENPARAMS it has to carry 4.
    const int zNo = m_x.StoreValue(QStringLiteral("SELECT MAX(ECRZNO) FROM BV_GENPARAMS")).toInt();
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRPRINT FROM BV_STFICHE")).toInt(), 1);
    // The deposit of the login was the first createDocument of this run and the sale is the
    // second, hence DOC-2 here and 2 as the number below.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRUID FROM BV_STFICHE")).toString(),
              QStringLiteral("DOC-2"));
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRFICHENO FROM BV_STFICHE")).toInt(), 2);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRZNO FROM BV_STFICHE")).toInt(),
              zNo > 0 ? zNo : 1);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRREGISTERCODE FROM BV_STFICHE")).toString(),
              QStringLiteral("FN-0001"));
    // Posting has to empty the open sale, or its lines would turn up in the next one.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt(), 0);
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry)) << "the screen waits for the next sale";
}

// The common body of the tests with and without a window manager. It contains the login and the
// sale, so it needs a till that has not been started yet in this test.
void CashBoxReplyLostThroughX::SaveLoseTheAnswerAndSaveAgain()
{
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(RingUpAndPay());
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    // The wait looks at the registry and not at the till: from here on the cash box has the sale
    // while the till still waits for the answer. The deposit is not expected in the registry, so
    // the count is 1.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return Registered().size() == 1; }))
        << "the cash box has the sale";

    // Its answer is lost: the cashier is told so, not that there is no connection.
    const QString message = QStringLiteral("TfmMessageBox");
    // The message appears once the till has given up waiting for the answer, so the limit must be
    // longer than the till's own.
    ASSERT_TRUE(m_x.WaitForActive(message, 40000));
    const QString text = m_x.LastMap().Text(message, QStringLiteral("lbMessage"));
    EXPECT_TRUE(text.contains(QStringLiteral("belgenin cevabı alınamadı"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("bağlantı kurulamadı"))) << text.toStdString();
    m_x.Screenshot(QStringLiteral("35-answer-lost"));
    // While the outcome is unknown, nothing may be posted: the cash box holds one document and the
    // store no sale.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt(), 0);
    ASSERT_TRUE(m_x.Click(message, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry)) << "the input goes back to the screen";

    // "Kaydet" again: the control tape shows the document, which is booked.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
        },
        40000));
    m_x.Screenshot(QStringLiteral("36-booked"));
    // The request for the control tape shows that the till asked the cash box what it holds. The
    // call below then checks that the sale was sent a single time and booked with the numbers from
    // there.
    EXPECT_TRUE(Operations().contains(QStringLiteral("getControlTape")));
    ASSERT_NO_FATAL_FAILURE(ExpectOneDocumentBooked());
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry)) << "the screen waits for the next sale";
}

TEST_F(CashBoxReplyLostThroughX, TheNextSaveBooksTheDocumentTheCashBoxAlreadyHas)
{
    ASSERT_NO_FATAL_FAILURE(SaveLoseTheAnswerAndSaveAgain());
}

// The steps are those of the test above; the difference lies in the fixture, which starts the
// session without a window manager.
TEST_F(CashBoxReplyLostBareX, TheNextSaveBooksTheDocumentTheCashBoxAlreadyHas)
{
    ASSERT_NO_FATAL_FAILURE(SaveLoseTheAnswerAndSaveAgain());
}

TEST_F(CashBoxReplyLostThroughX, ATillKilledWhileTheDocumentIsOutBooksItAfterTheRestart)
{
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(RingUpAndPay());
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    // The till may be killed only after the cash box has the document. Killed earlier, it might
    // not have sent it, and the test would end up checking an ordinary save.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return Registered().size() == 1; }));
    m_x.KillTill();

    // The simulator keeps running through the restart, so its registry still holds the document.
    // What the till knows about the attempt has to come from its store.
    ASSERT_NO_FATAL_FAILURE(LogIn(false));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry, 30000));
    // Both lines must have survived the kill; without them there would be no sale to match with
    // the registered document.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt(), 2)
        << "the open sale is back";
    m_x.Screenshot(QStringLiteral("37-restarted"));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
        },
        40000));
    ASSERT_NO_FATAL_FAILURE(ExpectOneDocumentBooked());
}
