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

// The till with a PashaBank Ashburn terminal through X: a card of the
// terminal's bank account on the mixed-payment screen is taken on the terminal
// (`devsim ashburn`) behind the bank payment wait form, and the saved payment
// carries the terminal's slip detail.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");

} // namespace

class BankTerminalThroughX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_x.Start({}, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        m_journal = QDir(m_x.Home()).filePath(QStringLiteral("ashburn.jsonl"));
        m_port = XSession::StartDevsim(m_sim,
                                       {QStringLiteral("ashburn"), QStringLiteral("--journal"),
                                        m_journal, QStringLiteral("--max-seconds"),
                                        QStringLiteral("300")},
                                       error);
        ASSERT_GT(m_port, 0) << error.toStdString();
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_x.StorePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "INSERT INTO BV_ECRDEF (TYPE_, POSTYPE, IPNO, PORTNO, TERMINALID, MERCHANTID, "
                "CURRCODE, BANKACCCODE, EMQDELAY) "
                "VALUES (2, 2, '127.0.0.1', :P, 'ASH01', 'LIC-1', '949', 'BONUS', 15)"));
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

    // What the terminal does next (`devsim ashburn`'s POST /__ashburn).
    bool Terminal(const QByteArray &settings)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1/__ashburn").arg(m_port)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = manager.post(request, settings);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status == 204;
    }

    QStringList Commands() const
    {
        QStringList out;
        QFile f(m_journal);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QJsonObject r = QJsonDocument::fromJson(line).object();
            const QJsonObject body =
                QJsonDocument::fromJson(r.value(QStringLiteral("body")).toString().toUtf8())
                    .object();
            const QString command = body.value(QStringLiteral("header"))
                                        .toObject()
                                        .value(QStringLiteral("command"))
                                        .toString();
            if (!command.isEmpty())
                out << command;
        }
        return out;
    }

    XSession m_x;
    QProcess m_sim;
    QString m_journal;
    int m_port = 0;
};

TEST_F(BankTerminalThroughX, ACardOfTheTerminalsAccountIsTakenOnTheTerminal)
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
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 1;
    }));
    // The card comes two seconds after the unlock, so the wait form can be seen.
    ASSERT_TRUE(Terminal(R"({"cardPolls": 5})"));
    const QString screen = QStringLiteral("formPartialPaying");
    const QString amount = QStringLiteral("formMakePayment");
    const QString wait = QStringLiteral("formPOSDevicePrint");
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_EvraklaOdeme")));
    ASSERT_TRUE(m_x.WaitForActive(screen));
    ASSERT_TRUE(m_x.Click(screen, QStringLiteral("lblButtons_Credit1")));
    ASSERT_TRUE(m_x.WaitForFocus(amount, QStringLiteral("currEdtTutar")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == wait &&
               m.Text(wait, QStringLiteral("lblCaptionAlt")) == QStringLiteral("Kartı Daxil Edin");
    }));
    EXPECT_EQ(m_x.LastMap().Text(wait, QStringLiteral("LabelCaption")),
              QStringLiteral("Ödeme alınıyor. Lütfen bekleyin..."));
    m_x.Screenshot(QStringLiteral("43-bank-wait"));
    ASSERT_TRUE(m_x.WaitForActive(kSales, 30000));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    }));
    EXPECT_EQ(Commands(), (QStringList{"UNLOCKDEVICE", "AUTHORIZE", "CLOSEDOC", "REMOVECARD",
                                       "LOCKDEVICE"}));
    const auto payment = [&](const char *column) {
        return m_x.StoreValue(
            QStringLiteral("SELECT %1 FROM BV_STPAYMENT WHERE TYPE_ = 1").arg(QLatin1String(column)));
    };
    EXPECT_EQ(payment("KEYNO").toInt(), 4);
    EXPECT_TRUE(payment("SLIPDTL").toString().startsWith(QStringLiteral("RefNo=000123;")))
        << payment("SLIPDTL").toString().toStdString();
    EXPECT_EQ(payment("POSAUTHCODE").toString(), QStringLiteral("A1B2"));
}
