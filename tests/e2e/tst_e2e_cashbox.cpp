#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "SettingsFiles.h"
#include "XSession.h"

// The till in the cash-box mode through X: the login connects the cash box
// (`devsim cashbox`, ZeroMQ) behind its wait form, and with CHECKCONN 0 the
// first item of a sale logs in again.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");

} // namespace

class CashBoxTillThroughX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_x.Start({}, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        const QString settings = QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg"));
        ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("GenelParametreler"),
                                          QStringLiteral("CASHBOXMODU"), QStringLiteral("1")));

        m_journal = QDir(m_x.Home()).filePath(QStringLiteral("cashbox.jsonl"));
        m_sim.setProgram(QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(QStringLiteral("../../bin/devsim")));
        m_sim.setArguments({QStringLiteral("cashbox"), QStringLiteral("--mode"),
                            QStringLiteral("zmq"), QStringLiteral("--journal"), m_journal,
                            QStringLiteral("--max-seconds"), QStringLiteral("300")});
        m_sim.start();
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains('\n') && clock.elapsed() < 10000 &&
               m_sim.state() != QProcess::NotRunning) {
            m_sim.waitForReadyRead(100);
            out += m_sim.readAllStandardOutput();
        }
        const QByteArray line = out.left(out.indexOf('\n')).trimmed();
        ASSERT_TRUE(line.startsWith("READY 127.0.0.1:")) << out.toStdString();
        const QString port = QString::fromLatin1(line.mid(16));

        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_x.StorePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("INSERT INTO BV_ECRDEF (TYPE_, IPNO, PORTNO, ECRPWD, TERMINALID, "
                               "INTEGRATORTYPE, DETAILLOG, CHECKCONN, EMQDELAY) "
                               "VALUES (3, '127.0.0.1', :P, '1234', 'FN-0001', 1, 1, 0, 15)"));
            q.bindValue(QStringLiteral(":P"), port);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    void TearDown() override
    {
        if (HasFailure()) {
            m_x.Screenshot(QStringLiteral("failure"));
            ADD_FAILURE() << "last control map:\n"
                          << m_x.LastMap().Dump().toStdString() << "\ntill output:\n"
                          << m_x.TillOutput().toStdString();
        }
        m_x.StopTill();
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.kill();
            m_sim.waitForFinished(5000);
        }
    }

    QStringList Operations() const
    {
        QStringList out;
        QFile f(m_journal);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line)
                           .object()
                           .value(QStringLiteral("operation"))
                           .toString();
        }
        return out;
    }

    XSession m_x;
    QProcess m_sim;
    QString m_journal;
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
    EXPECT_EQ(Operations(), (QStringList{"getInfo", "toLogin", "openShift", "createDocument"}));
    m_x.Screenshot(QStringLiteral("31-connected"));

    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 1;
    }));
    EXPECT_EQ(Operations().mid(4), QStringList{"toLogin"}) << "only the login before the sale";
    m_x.Screenshot(QStringLiteral("32-sale-logged-in"));
}
