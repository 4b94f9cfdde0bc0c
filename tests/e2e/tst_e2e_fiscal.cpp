#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QThread>

#include "XSession.h"

// The till in the fiscal-server mode through X: after the login it starts
// the fiscal server program (the stand-in, named by the deployment
// settings), connects the device, and the cashier takes an X report from the
// reports menu; at exit the server it started is gone. A sale saved with
// "Kaydet" is printed on the device first and posted with its numbers; a
// receipt whose reply was lost, or whose till was killed while it was out,
// is settled on the next "Kaydet" without a second receipt.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kReports = QStringLiteral("formCashRegisterReportsMenu");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");
const QString kPrint = QStringLiteral("formECRPrint");

QList<QJsonObject> Requests(const QString &record)
{
    QList<QJsonObject> out;
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            out << QJsonDocument::fromJson(line).object();
    }
    return out;
}

QList<int> Codes(const QString &record)
{
    QList<int> out;
    for (const QJsonObject &r : Requests(record))
        out << r.value(QStringLiteral("code")).toInt();
    return out;
}

bool Answers(const QString &socket)
{
    QLocalSocket s;
    s.connectToServer(socket);
    return s.waitForConnected(1000);
}

} // namespace

class FiscalTillThroughX : public ::testing::Test
{
protected:
    virtual XSession::Options SessionOptions() const { return {}; }
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_x.Start(SessionOptions(), error)) << error.toStdString();
        // The demo's own fiscal-server till: the device stand-in is its server
        // program, with the record and scenario files in the program folder.
        ASSERT_TRUE(m_x.MakeDemoStore(error, {QStringLiteral("--fiscal")})) << error.toStdString();
        m_record = QDir(m_x.Home()).filePath(QStringLiteral("fiscal-record.jsonl"));
        m_scenario = QDir(m_x.Home()).filePath(QStringLiteral("fiscal-scenario.json"));
        m_state = QDir(m_x.Home()).filePath(QStringLiteral("fiscal-state.json"));
        // The stand-in also writes what the device did (receipts closed).
        const QString deployment = QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg"));
        QFile f(deployment);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        const qsizetype at = text.indexOf(QStringLiteral("FiscalServerArguments="));
        ASSERT_GE(at, 0);
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        text.insert(end < 0 ? text.size() : end, QStringLiteral(" --state \"%1\"").arg(m_state));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    QJsonObject State() const
    {
        QFile f(m_state);
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                           : QJsonObject();
    }
    QVariant Fiche(const char *column)
    {
        return m_x.StoreValue(
            QStringLiteral("SELECT %1 FROM BV_STFICHE").arg(QLatin1String(column)));
    }
    // The stored sale carries the numbers of the one receipt the device closed.
    void ExpectOneReceiptStored()
    {
        const QJsonObject state = State();
        EXPECT_EQ(state.value(QStringLiteral("receiptsClosed")).toInt(), 1) << "one receipt";
        EXPECT_EQ(state.value(QStringLiteral("linesOnOpenReceipt")).toInt(), 0);
        EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt(), 1);
        EXPECT_EQ(Fiche("ECRPRINT").toInt(), 1);
        EXPECT_EQ(Fiche("ECRFICHENO").toInt(),
                  state.value(QStringLiteral("lastReceiptNo")).toInt());
        EXPECT_EQ(Fiche("ECRZNO").toInt(), state.value(QStringLiteral("zNo")).toInt());
        EXPECT_EQ(Fiche("ECRUID").toString(),
                  state.value(QStringLiteral("lastFisGuid")).toString());
        EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_DEVICEATTEMPT WHERE "
                                                "STATE = 0"))
                      .toInt(),
                  0);
    }
    void TearDown() override
    {
        if (HasFailure())
            m_x.ReportFailure();
    }

    // The till's server socket: in its private runtime folder.
    QString Socket() const
    {
        const QDir folder(QDir(m_x.Home()).filePath(QStringLiteral("../run/BrevonRuvo")));
        const QStringList names = folder.entryList({QStringLiteral("BV_ECRSUNUCU*")}, QDir::System);
        return names.isEmpty() ? QString() : folder.filePath(names.first());
    }

    void SetScenario(const QByteArray &json)
    {
        QFile f(m_scenario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    }

    // From the start of the program to the sales screen, as cashier 0001.
    void OpenSalesScreen(bool firstStart)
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
    // Two items rung up and paid in cash, then "Kaydet".
    void RingUpPayAndSave()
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
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    }

    XSession m_x;
    QString m_record;
    QString m_scenario;
    QString m_state;
};

TEST_F(FiscalTillThroughX, TheCashierLogsInAndTakesAnXReport)
{
    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
    ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("9999999999"))); // the supervisor

    // The server is started, then after its start-up pause the device is connected.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return !Socket().isEmpty(); }));
    if (m_x.WaitForActive(QStringLiteral("formECRConnect"), 8000)) {
        EXPECT_EQ(
            m_x.LastMap().Text(QStringLiteral("formECRConnect"), QStringLiteral("LabelCaption")),
            QStringLiteral("Mali yazarkasaya bağlanılıyor. Lütfen bekleyin..."));
        m_x.Screenshot(QStringLiteral("01-connecting"));
    }
    ASSERT_TRUE(m_x.WaitForActive(kMenu));
    EXPECT_EQ(Codes(m_record), QList<int>{1}) << "the connect";
    m_x.Screenshot(QStringLiteral("02-main-menu"));

    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_MaliRaporlar")));
    ASSERT_TRUE(m_x.WaitForActive(kReports));
    m_x.Screenshot(QStringLiteral("03-reports-menu"));
    ASSERT_TRUE(m_x.Click(kReports, QStringLiteral("lblMenu_XRaporu")));
    // The menu closes after the report; the main menu takes the input again.
    ASSERT_TRUE(m_x.WaitForActive(kMenu));
    EXPECT_EQ(m_x.LastMap().WindowCount(kReports), 0);
    EXPECT_EQ(Codes(m_record), (QList<int>{1, 2, 7})) << "printer check, then the X report";

    // The device log has the traffic, and never the login key.
    const QList<QJsonObject> requests = Requests(m_record);
    ASSERT_FALSE(requests.isEmpty());
    const QString key = requests.first()
                            .value(QStringLiteral("param"))
                            .toObject()
                            .value(QStringLiteral("LOGINKEY"))
                            .toString();
    EXPECT_FALSE(key.isEmpty());
    QString log;
    const QDir logs(QDir(m_x.Home()).filePath(QStringLiteral("Log")));
    for (const QString &name : logs.entryList({QStringLiteral("EcrLog*.txt")})) {
        QFile f(logs.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            log += QString::fromUtf8(f.readAll());
    }
    EXPECT_EQ(log.count(QStringLiteral("Gönderilen : ")), 3);
    EXPECT_EQ(log.count(QStringLiteral("Gelen : ")), 3);
    EXPECT_FALSE(log.contains(key));

    // At exit the till stops the server it started.
    const QString socket = Socket();
    ASSERT_TRUE(Answers(socket));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kLogin));
    ASSERT_TRUE(m_x.Click(kLogin, QStringLiteral("lblButtons_Vazgec")));
    // A loaded machine may take a while to stop the server and end.
    for (int i = 0; i < 600 && m_x.TillRunning(); ++i)
        QThread::msleep(50);
    EXPECT_FALSE(m_x.TillRunning());
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = !Answers(socket);
        if (!gone)
            QThread::msleep(50);
    }
    EXPECT_TRUE(gone) << "the fiscal server still answers after the till ended";
}

TEST_F(FiscalTillThroughX, ASaleIsPrintedOnTheDeviceBeforeItIsPosted)
{
    // The printer check takes a moment, so that the wait form can be seen.
    ASSERT_NO_FATAL_FAILURE(SetScenario(R"({"rules": [{"code": 2, "delayMs": 1500}]})"));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_NO_FATAL_FAILURE(RingUpPayAndSave());

    ASSERT_TRUE(m_x.WaitForActive(kPrint, 10000)) << "the receipt wait form";
    EXPECT_EQ(m_x.LastMap().Text(kPrint, QStringLiteral("LabelCaption")),
              QStringLiteral("Mali fiş yazdırılıyor. Lütfen bekleyin..."));
    m_x.Screenshot(QStringLiteral("11-printing"));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    })) << "the sale is posted after the print";
    m_x.Screenshot(QStringLiteral("12-saved"));

    EXPECT_EQ(Codes(m_record), (QList<int>{1, 2, 8, 9}));
    const QList<QJsonObject> requests = Requests(m_record);
    const QString lines = requests.value(2).value(QStringLiteral("text")).toString();
    EXPECT_EQ(lines.count(QStringLiteral("<SATIR>")), 2) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("<BARKOD>8691234010013</BARKOD>")));
    const QString payments = requests.value(3).value(QStringLiteral("text")).toString();
    EXPECT_EQ(payments.count(QStringLiteral("<ODEME>")), 1);

    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRPRINT FROM BV_STFICHE")).toInt(), 1);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRZNO FROM BV_STFICHE")).toInt(), 1);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRFICHENO FROM BV_STFICHE")).toInt(), 1);
    EXPECT_FALSE(
        m_x.StoreValue(QStringLiteral("SELECT ECRUID FROM BV_STFICHE")).toString().isEmpty());
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT ECRREGISTERCODE FROM BV_STFICHE")).toString(),
              QStringLiteral("BR00000001"));
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt(), 0);
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry)) << "the screen waits for the next sale";
}

TEST_F(FiscalTillThroughX, AReceiptInterruptedOnTheDeviceIsNeverPrintedTwice)
{
    // The device takes the lines, then the till dies while the payments are
    // on their way.
    ASSERT_NO_FATAL_FAILURE(SetScenario(R"({"rules": [{"code": 9, "delayMs": 60000}]})"));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_NO_FATAL_FAILURE(RingUpPayAndSave());
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return Codes(m_record).contains(9); }));
    m_x.Screenshot(QStringLiteral("21-printing"));
    m_x.KillTill();
    const int before = int(Codes(m_record).size());
    ASSERT_NO_FATAL_FAILURE(SetScenario(R"({"rules": []})"));

    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(false));
    const QString message = QStringLiteral("TfmMessageBox");
    ASSERT_TRUE(m_x.WaitForActive(message)) << "the question of the interrupted receipt";
    EXPECT_EQ(m_x.LastMap().Text(message, QStringLiteral("lbMessage")),
              QStringLiteral("Fiş mali yazıcıdan yazdırıldı mı ?"));
    m_x.Screenshot(QStringLiteral("22-question"));
    ASSERT_TRUE(m_x.Click(message, QStringLiteral("lblButtons_Tamam"))); // "Evet"
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    })) << "the sale is posted without the device";
    m_x.Settle(500);
    // After the restart the device only saw the connect.
    EXPECT_EQ(Codes(m_record).mid(before), QList<int>{1});
    EXPECT_EQ(
        m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 0")).toInt(),
        2);
}

// The settling stories run with openbox and on the bare X server.
class FiscalSettleThroughX : public FiscalTillThroughX, public ::testing::WithParamInterface<bool>
{
protected:
    XSession::Options SessionOptions() const override
    {
        XSession::Options o;
        o.windowManager = GetParam();
        return o;
    }
};

TEST_P(FiscalSettleThroughX, AReceiptWhoseReplyIsLostIsSettledOnTheNextSaveWithoutASecondOne)
{
    // The device closes the receipt, and its reply never reaches the till.
    ASSERT_NO_FATAL_FAILURE(SetScenario(
        R"({"rules": [{"code": 9, "nth": 1, "afterService": true, "action": "drop"}]})"));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_NO_FATAL_FAILURE(RingUpPayAndSave());
    const QString message = QStringLiteral("TfmMessageBox");
    ASSERT_TRUE(m_x.WaitForActive(message, 20000)) << "the cashier is told";
    const QString text = m_x.LastMap().Text(message, QStringLiteral("lbMessage"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Yazarkasanın cevabı alınamadı")))
        << text.toStdString();
    m_x.Screenshot(QStringLiteral("31-reply-lost"));
    ASSERT_TRUE(m_x.Click(message, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry)) << "the sale stays on the screen";
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt(), 0);
    EXPECT_EQ(State().value(QStringLiteral("receiptsClosed")).toInt(), 1);

    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    })) << "the second save books the receipt the device closed";
    m_x.Screenshot(QStringLiteral("32-settled"));
    // Connect, check, lines, payments; then only the check of the second save.
    EXPECT_EQ(Codes(m_record), (QList<int>{1, 2, 8, 9, 2}));
    ExpectOneReceiptStored();
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
}

TEST_P(FiscalSettleThroughX, ATillKilledWhileThePaymentsAreOutSettlesThemAfterTheRestart)
{
    // The device closes the receipt at once; its reply takes a minute.
    ASSERT_NO_FATAL_FAILURE(SetScenario(R"({"rules": [{"code": 9, "delayMs": 60000}]})"));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_NO_FATAL_FAILURE(RingUpPayAndSave());
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return Codes(m_record).contains(9); }));
    m_x.KillTill();
    ASSERT_NO_FATAL_FAILURE(SetScenario(R"({"rules": []})"));
    EXPECT_EQ(State().value(QStringLiteral("receiptsClosed")).toInt(), 1);

    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(false));
    const QString message = QStringLiteral("TfmMessageBox");
    ASSERT_TRUE(m_x.WaitForActive(message)) << "the question of the interrupted receipt";
    EXPECT_EQ(m_x.LastMap().Text(message, QStringLiteral("lbMessage")),
              QStringLiteral("Fiş mali yazıcıdan yazdırıldı mı ?"));
    // The cashier is not sure; the device is asked instead.
    ASSERT_TRUE(m_x.Click(message, QStringLiteral("lblButtons_Vazgec"))); // "Hayır"
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    })) << "the sale is posted with the receipt the device closed";
    m_x.Screenshot(QStringLiteral("33-after-restart"));
    const QList<int> codes = Codes(m_record);
    EXPECT_EQ(codes.count(9), 1) << "the payments went once";
    EXPECT_EQ(codes.count(8), 1) << "the lines went once";
    ExpectOneReceiptStored();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, FiscalSettleThroughX, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return std::string(i.param ? "openbox" : "bare");
                         });
