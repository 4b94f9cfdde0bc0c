#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "SettingsFiles.h"
#include "TestFixtures.h"
#include "XSession.h"
#include "db/Query.h"

// The send till copies its sales into the head-office database: the real
// program on a demo store whose head office is a PostgreSQL database of the
// test run, sales rung up through keys and scans only, and the till killed
// between the head office's commit and the store's mark.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");

// The copy runs every 3 s instead of 30 s, so the story need not wait.
const char kScale[] = "0.1";
const int kCopyWithinMs = 40000;

class HeadOfficeCopyThroughX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG"))
            GTEST_SKIP() << "the head office is a PostgreSQL database of the test run";
        QString error;
        ASSERT_TRUE(m_x.Start(XSession::Options{}, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        m_ho = std::make_unique<TestDatabase>(QStringLiteral("psql"), QStringLiteral("ruvo_ho"));
        ASSERT_TRUE(m_ho->Ok()) << m_ho->Error().toStdString();
        qputenv("RUVO_INTERVAL_SCALE", kScale);
        m_hold = QDir(m_x.Home()).filePath(QStringLiteral("hold-after-copy"));
    }
    void TearDown() override
    {
        if (HasFailure())
            m_x.ReportFailure();
        m_x.StopTill();
        qunsetenv("RUVO_INTERVAL_SCALE");
        qunsetenv("RUVO_TEST_HOLD_AFTER_COPY");
    }

    void OpenSalesScreen()
    {
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
        ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }

    // Scans the barcodes, pays cash and saves; the new document's key.
    qint64 SellAndSave(const QStringList &barcodes)
    {
        const qint64 before = Value(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_STFICHE"));
        for (const QString &b : barcodes)
            EXPECT_TRUE(m_x.Scan(b));
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == barcodes.size();
        }));
        EXPECT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
        }));
        EXPECT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Active() == kSales && m.Text(kSales, kEntry).isEmpty() &&
                   Value(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_STFICHE")) > before;
        }));
        return Value(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_STFICHE"));
    }

    qint64 Value(const QString &sql) { return m_x.StoreValue(sql).toLongLong(); }
    qint64 Sent(qint64 ref)
    {
        return Value(
            QStringLiteral("SELECT ISSEND FROM BV_STFICHE WHERE LOGICALREF = %1").arg(ref));
    }
    QString Guid(qint64 ref)
    {
        return m_x
            .StoreValue(
                QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE WHERE LOGICALREF = %1").arg(ref))
            .toString();
    }
    qint64 HeadOffice(const QString &sql, const QString &guid)
    {
        Query q(m_ho->Db());
        EXPECT_TRUE(q.OpenSql(sql, {{QStringLiteral("G"), guid}})) << q.LastError().toStdString();
        return q.RecordCount() ? q.FieldByIndex(0).AsLargeInt() : -1;
    }
    qint64 Copies(qint64 ref)
    {
        return HeadOffice(
            QStringLiteral("SELECT COUNT(*) FROM CLNT_STFICHE WHERE CONTROLGUID = :G"), Guid(ref));
    }
    // The copy holds the document's lines and payment as the store does.
    void ExpectWholeCopy(qint64 ref)
    {
        const QString guid = Guid(ref);
        EXPECT_EQ(Copies(ref), 1) << "one copy of " << ref;
        EXPECT_EQ(
            HeadOffice(QStringLiteral("SELECT COUNT(*) FROM CLNT_STLINE L JOIN CLNT_STFICHE "
                                      "F ON F.LOGICALREF = L.STFICHEREF WHERE "
                                      "F.CONTROLGUID = :G"),
                       guid),
            Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE STFICHEREF = %1").arg(ref)));
        EXPECT_EQ(HeadOffice(QStringLiteral("SELECT COUNT(*) FROM CLNT_STPAYMENT P JOIN "
                                            "CLNT_STFICHE F ON F.LOGICALREF = P.STFICHEREF WHERE "
                                            "F.CONTROLGUID = :G"),
                             guid),
                  1);
        Query q(m_ho->Db());
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT NETTOTAL FROM CLNT_STFICHE WHERE "
                                             "CONTROLGUID = :G"),
                              {{QStringLiteral("G"), guid}}));
        EXPECT_DOUBLE_EQ(
            q.FieldByIndex(0).AsFloat(),
            m_x.StoreValue(
                   QStringLiteral("SELECT NETTOTAL FROM BV_STFICHE WHERE LOGICALREF = %1").arg(ref))
                .toDouble());
    }

    XSession m_x;
    std::unique_ptr<TestDatabase> m_ho;
    QString m_hold;
};

} // namespace

TEST_F(HeadOfficeCopyThroughX, SalesReachTheHeadOfficeOnceAlsoWhenTheTillIsKilledMidCopy)
{
    const ConnectionSettings &merkez = m_ho->Settings();
    QString error;
    ASSERT_TRUE(
        m_x.UseHeadOffice(merkez.server, merkez.database, merkez.user, merkez.password, error))
        << error.toStdString();
    // This till sends: its name with its task number is SETINFOTERMINAL.
    const QString settings = QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg"));
    const QString terminal = m_x.SetTaskNumber(QStringLiteral("3"));
    for (const char *key : {"TERMINALNAME", "SETINFOTERMINAL"})
        ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("TerminalAyarlari"),
                                          QLatin1String(key), terminal));
    // The demo's earlier sales count as sent: the story follows its own.
    ASSERT_TRUE(m_x.StoreExec(QStringLiteral("UPDATE BV_STFICHE SET ISSEND = 1"), error))
        << error.toStdString();

    // The first sale's copy is committed at the head office; the till dies
    // before it marks the document.
    qputenv("RUVO_TEST_HOLD_AFTER_COPY", QFile::encodeName(m_hold));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    const qint64 first =
        SellAndSave({QStringLiteral("8691234010013"), QStringLiteral("8691234010020")});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(
        m_x.WaitFor([&](const ControlMapView &) { return QFile::exists(m_hold); }, kCopyWithinMs))
        << "the copy reached the hold";
    {
        QFile f(m_hold);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toLongLong(), first);
    }
    EXPECT_EQ(Copies(first), 1);
    EXPECT_EQ(Sent(first), 0);
    m_x.KillTill();
    qunsetenv("RUVO_TEST_HOLD_AFTER_COPY");
    QFile::remove(m_hold);
    EXPECT_EQ(Sent(first), 0);

    // Started again, the till finds the copy and only marks it; the next sale
    // goes the whole way.
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_TRUE(
        m_x.WaitFor([&](const ControlMapView &) { return Sent(first) == 1; }, kCopyWithinMs))
        << "the copied sale is marked";
    const qint64 second = SellAndSave({QStringLiteral("8691234010013")});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(
        m_x.WaitFor([&](const ControlMapView &) { return Sent(second) == 1; }, kCopyWithinMs))
        << "the second sale is copied and marked";
    m_x.Screenshot(QStringLiteral("01-after-copies"));
    ExpectWholeCopy(first);
    ExpectWholeCopy(second);
    m_x.StopTill();
}
