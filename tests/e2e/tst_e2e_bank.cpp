#include <gtest/gtest.h>

#include <QDir>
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

#include "XSession.h"
#include "app/IniFile.h"

// The till with a bank card terminal through X: a card of the terminal's bank
// account on the mixed-payment screen is taken on the terminal behind the bank
// payment wait form, and the saved payment carries the terminal's details.
// Each terminal kind once: Ashburn and NBA on their `devsim` services, the
// DualConnector on its simulator, which a setting names.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");

struct Terminal
{
    const char *name;
    int posType;
    const char *devsim;   // null: the DualConnector simulator
    QByteArray slow;      // settings that keep the wait form up for a while
    const char *caption;  // the wait form's lower line, when the terminal writes one
    QStringList steps;    // what the terminal was asked, in order
    const char *serialNo; // the card number stored with the payment
    const char *authCode;
    const char *refNo;
    bool bare = false; // no window manager
};

const Terminal kTerminals[] = {
    {"Ashburn",
     2,
     "ashburn",
     R"({"cardPolls": 5})",
     "Kartı Daxil Edin",
     {"UNLOCKDEVICE", "AUTHORIZE", "CLOSEDOC", "REMOVECARD", "LOCKDEVICE"},
     "",
     "A1B2",
     "000123",
     false},
    {"Nba",
     3,
     "nba",
     R"({"polls": 5})",
     nullptr,
     {"/transaction/start", "/transaction/status×6"},
     "416973******5678",
     "AP1234",
     "634912000321",
     false},
    {"DualConnector",
     1,
     nullptr,
     R"({"delayMs": 2000})",
     nullptr,
     {"init", "exchange 1", "release"},
     "**** **** **** **** 1111",
     "A1B2C3",
     "634912000123",
     false},
};

void PrintTo(const Terminal &t, std::ostream *out)
{
    *out << t.name;
}

} // namespace

class BankTerminalThroughX : public ::testing::TestWithParam<Terminal>
{
protected:
    void SetUp() override
    {
        const Terminal &t = GetParam();
        QString error;
        XSession::Options options;
        options.windowManager = !t.bare;
        ASSERT_TRUE(m_x.Start(options, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        m_journal = QDir(m_x.Home()).filePath(QStringLiteral("terminal.jsonl"));
        IniFile deployment;
        const QString path = QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg"));
        deployment.Load(path);
        if (t.devsim) {
            QStringList args{QLatin1String(t.devsim), QStringLiteral("--journal"), m_journal,
                             QStringLiteral("--max-seconds"), QStringLiteral("300")};
            if (t.posType == 3)
                args << QStringLiteral("--api-key") << kApiKey;
            m_port = XSession::StartDevsim(m_sim, args, error);
            ASSERT_GT(m_port, 0) << error.toStdString();
            deployment.SetValue(QStringLiteral("Deployment"), QStringLiteral("NbaApiKey"), kApiKey);
        } else {
            QJsonObject scenario = QJsonDocument::fromJson(t.slow).object();
            scenario.insert(QStringLiteral("journal"), m_journal);
            QFile file(QDir(m_x.Home()).filePath(QStringLiteral("dualconnector.json")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(scenario).toJson());
            deployment.SetValue(QStringLiteral("Deployment"),
                                QStringLiteral("DualConnectorSimulator"),
                                QStringLiteral("dualconnector.json"));
        }
        ASSERT_TRUE(deployment.Save(path, true));
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_x.StorePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "INSERT INTO BV_ECRDEF (TYPE_, POSTYPE, IPNO, PORTNO, TERMINALID, MERCHANTID, "
                "CURRCODE, BANKACCCODE, EMQDELAY) "
                "VALUES (2, :T, '127.0.0.1', :P, 'ASH01', 'LIC-1', '949', 'BONUS', 15)"));
            q.bindValue(QStringLiteral(":T"), t.posType);
            q.bindValue(QStringLiteral(":P"), QString::number(m_port));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            ASSERT_TRUE(q.exec(QStringLiteral(
                "INSERT INTO BV_PAYMENTKEY (TYPE_, CODE, KEYNO) VALUES (1, 'BONUS', 4)")))
                << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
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

    // What the terminal does next (the service's settings path).
    bool Slow()
    {
        const Terminal &t = GetParam();
        if (!t.devsim)
            return true;
        return Control(QStringLiteral("/__") + QLatin1String(t.devsim), t.slow) == 204;
    }
    // A request to the service's control paths; a GET without a body.
    int Control(const QString &path, const QByteArray &body, QByteArray *answer = nullptr)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = body.isNull() ? manager.get(request) : manager.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (answer)
            *answer = reply->readAll();
        reply->deleteLater();
        return status;
    }
    // What the terminal charged, as its service counts it.
    int Charges()
    {
        QByteArray answer;
        Control(QStringLiteral("/__") + QLatin1String(GetParam().devsim), QByteArray(), &answer);
        return QJsonDocument::fromJson(answer).object().value(QStringLiteral("charges")).toInt(-1);
    }

    // The journal as steps: Ashburn's commands, NBA's paths (repeats counted),
    // the simulator's calls with the operation code of an exchange.
    QStringList Steps() const
    {
        QList<QPair<QString, int>> runs;
        const auto add = [&runs](const QString &step) {
            if (!runs.isEmpty() && runs.last().first == step)
                ++runs.last().second;
            else
                runs.append({step, 1});
        };
        QFile f(m_journal);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : f.readAll().split('\n')) {
                const QJsonObject r = QJsonDocument::fromJson(line).object();
                if (r.contains(QStringLiteral("call"))) {
                    const QJsonValue code =
                        r.value(QStringLiteral("request")).toObject().value(QStringLiteral("14"));
                    add(r.value(QStringLiteral("call")).toString() +
                        (code.isUndefined() ? QString()
                                            : QLatin1Char(' ') + QString::number(code.toInt())));
                    continue;
                }
                const QString path = r.value(QStringLiteral("path")).toString();
                if (path.startsWith(QLatin1String("/transaction/"))) {
                    add(path);
                    continue;
                }
                const QString command =
                    QJsonDocument::fromJson(r.value(QStringLiteral("body")).toString().toUtf8())
                        .object()
                        .value(QStringLiteral("header"))
                        .toObject()
                        .value(QStringLiteral("command"))
                        .toString();
                if (!command.isEmpty())
                    add(command);
            }
        }
        QStringList out;
        for (const auto &[step, count] : runs)
            out << (count > 1 ? step + QStringLiteral("×") + QString::number(count) : step);
        return out;
    }

    static inline const QString kApiKey = QStringLiteral("6f1c2a4e-0b7d-4c1e-9a51-3d2f8e7b9c10");
    XSession m_x;
    QProcess m_sim;
    QString m_journal;
    int m_port = 0;
};

TEST_P(BankTerminalThroughX, ACardOfTheTerminalsAccountIsTakenOnTheTerminal)
{
    const Terminal &t = GetParam();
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
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 1;
    }));
    // The terminal answers after about two seconds, so the wait form can be seen.
    ASSERT_TRUE(Slow());
    const QString screen = QStringLiteral("formPartialPaying");
    const QString amount = QStringLiteral("formMakePayment");
    const QString wait = QStringLiteral("formPOSDevicePrint");
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_EvraklaOdeme")));
    ASSERT_TRUE(m_x.WaitForActive(screen));
    ASSERT_TRUE(m_x.Click(screen, QStringLiteral("lblButtons_Credit1")));
    ASSERT_TRUE(m_x.WaitForFocus(amount, QStringLiteral("currEdtTutar")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == wait && (!t.caption || m.Text(wait, QStringLiteral("lblCaptionAlt")) ==
                                                        QString::fromUtf8(t.caption));
    }));
    EXPECT_EQ(m_x.LastMap().Text(wait, QStringLiteral("LabelCaption")),
              QStringLiteral("Ödeme alınıyor. Lütfen bekleyin..."));
    if (t.posType == 2)
        m_x.Screenshot(QStringLiteral("43-bank-wait"));
    ASSERT_TRUE(m_x.WaitForActive(kSales, 30000));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    }));
    EXPECT_EQ(Steps(), t.steps);
    const auto payment = [&](const char *column) {
        return m_x.StoreValue(QStringLiteral("SELECT %1 FROM BV_STPAYMENT WHERE TYPE_ = 1")
                                  .arg(QLatin1String(column)));
    };
    EXPECT_EQ(payment("KEYNO").toInt(), 4);
    EXPECT_TRUE(payment("SLIPDTL").toString().startsWith(
        QStringLiteral("RefNo=%1;").arg(QLatin1String(t.refNo))))
        << payment("SLIPDTL").toString().toStdString();
    EXPECT_EQ(payment("POSAUTHCODE").toString(), QLatin1String(t.authCode));
    EXPECT_EQ(payment("SERIALNO").toString(), QString::fromUtf8(t.serialNo));
}

TEST_P(BankTerminalThroughX, TheAshburnEndOfDayPrintsTheTerminalsTextAndIsRecorded)
{
    if (QLatin1String(GetParam().name) != QLatin1String("Ashburn"))
        GTEST_SKIP() << "the end-of-day slip of the Ashburn stand-in";
    IniFile deployment;
    const QString path = QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg"));
    deployment.Load(path);
    const QString prints = QDir(m_x.Home()).filePath(QStringLiteral("Prints"));
    deployment.SetValue(QStringLiteral("Deployment"), QStringLiteral("PrintPdfFolder"), prints);
    ASSERT_TRUE(deployment.Save(path, true));
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_x.StorePath());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "INSERT INTO BV_DESIGN (TYPE_, NAME_, TEMPLATE) VALUES (16, 'Gün sonu', :T)"));
        q.bindValue(QStringLiteral(":T"), QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="KrediKartGunsonu">
  <page width="72.5" height="200" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2"/>
  <band type="detail" height="12">
    <label name="lK" caption="KASA" x="0" y="0" width="20" height="5"/>
    <text name="tK" pipeline="KrediKartGunsonu" field="KSCODE" x="22" y="0" width="20" height="5"/>
    <memo name="tM" pipeline="KrediKartGunsonu" field="GELENMESAJ" x="0" y="6" width="68" height="5" stretch="true"/>
  </band>
</report>)"));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);

    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
    ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("9999")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("999999")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu, 30000));
    const QString eft = QStringLiteral("formEftPosOperationsMenu");
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_EftPosIslemleri")));
    ASSERT_TRUE(m_x.WaitForActive(eft));
    ASSERT_TRUE(m_x.Click(eft, QStringLiteral("lblMenu_BankaGunsonu")));
    // The alteration slip shares the design type, so the chooser offers both.
    const QString chooser = QStringLiteral("formUserReportsList");
    ASSERT_TRUE(m_x.WaitForActive(chooser));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return !m.Items(chooser, QStringLiteral("lvRaporlar")).isEmpty();
    }));
    ASSERT_TRUE(m_x.ClickItem(chooser, QStringLiteral("lvRaporlar"), QStringLiteral("Gün sonu")));
    ASSERT_TRUE(m_x.Click(chooser, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return !QDir(prints).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty();
        },
        30000))
        << "the end-of-day slip printed";
    m_x.Screenshot(QStringLiteral("55-ashburn-end-of-day"));
    const QStringList pdfs = QDir(prints).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    QProcess text;
    text.start(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QDir(prints).filePath(pdfs.first()), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("End of Day"), Qt::CaseInsensitive))
        << printed.toStdString();
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_CLOSURE WHERE TYPE_ = 1"))
                   .toInt() == 1;
    }));
    const QString stored =
        m_x.StoreValue(QStringLiteral("SELECT RECEIVEDMSG FROM BV_CLOSURE WHERE TYPE_ = 1"))
            .toString();
    EXPECT_TRUE(stored.contains(QStringLiteral("End of Day"), Qt::CaseInsensitive))
        << stored.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Terminals, BankTerminalThroughX, ::testing::ValuesIn(kTerminals),
                         [](const ::testing::TestParamInfo<Terminal> &i) {
                             return std::string(i.param.name);
                         });

// The terminal charged the card and its answer never reached the till. The
// cashier takes the card payment again: the till first asks the terminal about
// the charge it sent, books that one, and the saved sale carries its numbers.
class LostBankAnswerThroughX : public BankTerminalThroughX
{
protected:
    // Starts the till and opens the sales screen; the task number is asked at
    // the first start only.
    void OpenSales(bool firstStart)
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
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }
    // The card payment of the whole sale, as the cashier takes it.
    void PayByCard()
    {
        const QString screen = QStringLiteral("formPartialPaying");
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_EvraklaOdeme")));
        ASSERT_TRUE(m_x.WaitForActive(screen));
        ASSERT_TRUE(m_x.Click(screen, QStringLiteral("lblButtons_Credit1")));
        ASSERT_TRUE(
            m_x.WaitForFocus(QStringLiteral("formMakePayment"), QStringLiteral("currEdtTutar")));
        ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    }
    // The saved sale has one card payment, with the numbers of the charge.
    void ExpectSavedWithTheCharge()
    {
        const Terminal &t = GetParam();
        ASSERT_TRUE(m_x.WaitForActive(kSales, 60000));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() ==
                   1;
        }));
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
        }));
        EXPECT_EQ(Charges(), 1);
        const QString request = QLatin1String(t.posType == 2 ? "AUTHORIZE" : "/transaction/start");
        const QStringList steps = Steps();
        EXPECT_EQ(steps.filter(request), QStringList{request})
            << steps.join(QLatin1Char(' ')).toStdString();
        const auto payment = [&](const char *column) {
            return m_x.StoreValue(QStringLiteral("SELECT %1 FROM BV_STPAYMENT WHERE TYPE_ = 1")
                                      .arg(QLatin1String(column)));
        };
        EXPECT_EQ(
            m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STPAYMENT WHERE TYPE_ = 1"))
                .toInt(),
            1);
        EXPECT_EQ(payment("POSAUTHCODE").toString(), QLatin1String(t.authCode));
        EXPECT_TRUE(payment("SLIPDTL").toString().startsWith(
            QStringLiteral("RefNo=%1;").arg(QLatin1String(t.refNo))))
            << payment("SLIPDTL").toString().toStdString();
        EXPECT_EQ(
            m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_DEVICEATTEMPT WHERE STATE = 0"))
                .toInt(),
            0);
    }
};

TEST_P(LostBankAnswerThroughX, AChargeWhoseAnswerWasLostIsBookedOnceAtTheNextTry)
{
    const Terminal &t = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenSales(true));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 1;
    }));
    // Ashburn: the charge is made, its reply lost. NBA: the transaction is
    // approved, and every answer about it within the till's wait is lost.
    if (t.posType == 2)
        ASSERT_EQ(Control(QStringLiteral("/__ashburn"),
                          R"({"afterWork": {"AUTHORIZE": {"action": "drop"}}})"),
                  204);
    else
        ASSERT_EQ(Control(QStringLiteral("/__scenario"),
                          R"({"replies": [{"path": "/transaction/status", "afterService": true,
                                           "action": "drop", "times": 38}]})"),
                  204);

    const QString screen = QStringLiteral("formPartialPaying");
    const QString message = QStringLiteral("TfmMessageBox");
    ASSERT_NO_FATAL_FAILURE(PayByCard());
    ASSERT_TRUE(m_x.WaitForActive(message, 60000)) << "the lost answer is told";
    EXPECT_TRUE(m_x.LastMap()
                    .Text(message, QStringLiteral("lbMessage"))
                    .contains(QStringLiteral("Kart işleminin sonucu alınamadı.")))
        << m_x.LastMap().Text(message, QStringLiteral("lbMessage")).toStdString();
    m_x.Screenshot(QStringLiteral("44-bank-answer-lost"));
    ASSERT_TRUE(m_x.Click(message, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(screen));
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt(), 0);
    EXPECT_EQ(Charges(), 1);

    // The cashier takes the card again: the terminal is asked first.
    ASSERT_TRUE(m_x.Click(screen, QStringLiteral("lblButtons_Credit1")));
    ASSERT_TRUE(
        m_x.WaitForFocus(QStringLiteral("formMakePayment"), QStringLiteral("currEdtTutar")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    ASSERT_NO_FATAL_FAILURE(ExpectSavedWithTheCharge());
}

// The till dies while the terminal works on the charge; after the restart the
// sale comes back from the journal, and its card payment settles that charge.
TEST_P(LostBankAnswerThroughX, ATillKilledWhileTheChargeIsOutFindsItAfterTheRestart)
{
    const Terminal &t = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenSales(true));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 1;
    }));
    // The terminal does the work and holds its answer.
    if (t.posType == 2)
        ASSERT_EQ(Control(QStringLiteral("/__ashburn"),
                          R"({"afterWork": {"AUTHORIZE": {"delayMs": 120000}}})"),
                  204);
    else
        ASSERT_TRUE(Control(QStringLiteral("/__nba"), R"({"polls": 0})") == 204 &&
                    Control(QStringLiteral("/__scenario"),
                            R"({"replies": [{"path": "/transaction/status", "afterService": true,
                                             "delayMs": 120000, "times": 1}]})") == 204);
    ASSERT_NO_FATAL_FAILURE(PayByCard());
    const QString out = QLatin1String(t.posType == 2 ? "AUTHORIZE" : "/transaction/status");
    ASSERT_TRUE(
        m_x.WaitFor([&](const ControlMapView &) { return !Steps().filter(out).isEmpty(); }, 30000))
        << "the request is out";
    m_x.KillTill();
    EXPECT_EQ(
        m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_DEVICEATTEMPT WHERE STATE = 0"))
            .toInt(),
        1);

    ASSERT_NO_FATAL_FAILURE(OpenSales(false));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 1;
    }));
    ASSERT_NO_FATAL_FAILURE(PayByCard());
    ASSERT_NO_FATAL_FAILURE(ExpectSavedWithTheCharge());
}

// The two terminals the till can ask, on a desktop with openbox and on a bare display.
static Terminal Bare(Terminal t)
{
    t.bare = true;
    return t;
}

INSTANTIATE_TEST_SUITE_P(Terminals, LostBankAnswerThroughX,
                         ::testing::Values(kTerminals[0], kTerminals[1], Bare(kTerminals[0]),
                                           Bare(kTerminals[1])),
                         [](const ::testing::TestParamInfo<Terminal> &i) {
                             return std::string(i.param.name) + (i.param.bare ? "_bare" : "");
                         });
