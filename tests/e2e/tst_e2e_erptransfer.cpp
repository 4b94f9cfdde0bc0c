#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>

#include "HeadOfficeService.h"
#include "SettingsFiles.h"
#include "TestFixtures.h"
#include "XSession.h"

// The send till transfers to the ERP: the real program on a demo store whose
// integration service is the ERP emulator, a customer made on the customer
// card and a sale to it rung up through keys, clicks and scans only; a lost
// answer sent again under its GUID; and the exit that waits for a customer
// transfer in progress.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");
const QString kPicker = QStringLiteral("formCustomerList");
const QString kCard = QStringLiteral("formCustomer");

// The transfer runs every 3 s instead of 30 s.
const char kScale[] = "0.1";
const int kWithinMs = 60000;

class ErpTransferThroughX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_x.Start(XSession::Options{}, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        ASSERT_TRUE(m_erp.Start()) << "port 8089 of the demo's integration service is taken";
        m_erp.On([&] {
            m_loaded = m_erp.Service().LoadScript(R"({"mode": "erp", "firstReference": 5000})",
                                                  &error, true);
        });
        ASSERT_TRUE(m_loaded) << error.toStdString();
        qputenv("RUVO_INTERVAL_SCALE", kScale);
        // This till sends: its name with its task number is SETINFOTERMINAL.
        const QString settings = QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg"));
        const QString terminal = m_x.SetTaskNumber(QStringLiteral("2"));
        for (const char *key : {"TERMINALNAME", "SETINFOTERMINAL"})
            ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("TerminalAyarlari"),
                                              QLatin1String(key), terminal));
        // What the demo holds is in the ERP already: the story follows its own records.
        for (const char *sql : {"UPDATE BV_CUSTOMER SET TRANSFERED = 1",
                                "UPDATE BV_STFICHE SET LOGOFICHEREF = 1, POSMASTERREF = 1",
                                "UPDATE BV_STPAYMENT SET LOGOFICHEREF = 1",
                                "UPDATE BV_INSTALLLINE SET LOGOFICHEREF = 1",
                                "UPDATE BV_PUANLINE SET LOGOPUANLINEREF = 1",
                                "UPDATE BV_CLFICHE SET LOGOFICHEREF = 1"})
            ASSERT_TRUE(m_x.StoreExec(QLatin1String(sql), error)) << error.toStdString();
    }
    void TearDown() override
    {
        if (HasFailure())
            m_x.ReportFailure();
        m_x.StopTill();
        qunsetenv("RUVO_INTERVAL_SCALE");
    }

    void Login()
    {
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
        ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }

    // A new customer through "Cari" and "Yeni Cari", put on the receipt.
    void NewCustomer(const QString &name)
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Cari")));
        ASSERT_TRUE(m_x.WaitForFocus(kPicker, QStringLiteral("edtMusteriAdi")));
        ASSERT_TRUE(m_x.Click(kPicker, QStringLiteral("lblButtons_YeniCari")));
        ASSERT_TRUE(m_x.WaitForActive(kCard));
        ASSERT_TRUE(m_x.Click(kCard, QStringLiteral("edtNAME_")));
        ASSERT_TRUE(m_x.WaitForFocus(kCard, QStringLiteral("edtNAME_")));
        ASSERT_TRUE(m_x.Type(name));
        ASSERT_TRUE(m_x.Click(kCard, QStringLiteral("edtSURNAME")));
        ASSERT_TRUE(m_x.WaitForFocus(kCard, QStringLiteral("edtSURNAME")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("Sahin & <Ogul>")));
        if (m_x.LastMap()
                .ControlObject(kCard, QStringLiteral("edtCARDNO"))
                .value(QStringLiteral("enabled"))
                .toBool(true)) {
            ASSERT_TRUE(m_x.Click(kCard, QStringLiteral("edtCARDNO")));
            ASSERT_TRUE(m_x.WaitForFocus(kCard, QStringLiteral("edtCARDNO")));
            ASSERT_TRUE(m_x.Type(QStringLiteral("900000000777")));
        }
        m_x.Screenshot(QStringLiteral("01-new-customer"));
        ASSERT_TRUE(m_x.Click(kCard, QStringLiteral("lblButtons_Kaydet")));
        ASSERT_TRUE(m_x.WaitForActive(kPicker));
        ASSERT_TRUE(m_x.Click(kPicker, QStringLiteral("lblButtons_Tamam")));
        const QString state = QStringLiteral("formDocState");
        ASSERT_TRUE(m_x.WaitForActive(state));
        ASSERT_TRUE(m_x.Click(state, QStringLiteral("lblButtons_Kapali")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Active() == kSales && m.Text(kSales, kEntry).isEmpty() &&
                   m.Text(kSales, QStringLiteral("edtCustName")).startsWith(name);
        })) << m_x.LastMap().Text(kSales, QStringLiteral("edtCustName")).toStdString()
            << " / "
            << m_x.StoreValue(QStringLiteral("SELECT NAME_ FROM BV_CUSTOMER WHERE LOGICALREF = "
                                             "(SELECT MAX(LOGICALREF) FROM BV_CUSTOMER)"))
                   .toString()
                   .toStdString();
    }

    // Scans the barcode, pays cash and saves; the new document's key.
    qint64 SellAndSave(const QString &barcode)
    {
        const qint64 before = Value(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_STFICHE"));
        EXPECT_TRUE(m_x.Scan(barcode));
        EXPECT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 1;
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
    qint64 Of(const char *sql, qint64 ref) { return Value(QString::fromLatin1(sql).arg(ref)); }
    // The emulator's bookings of an operation, and how often they came again.
    QList<FakeIntegrationService::Booking> Bookings(const QString &operation)
    {
        QList<FakeIntegrationService::Booking> all;
        m_erp.On([&] { all = m_erp.Service().Bookings(); });
        QList<FakeIntegrationService::Booking> out;
        for (const auto &b : std::as_const(all)) {
            if (b.operation == operation)
                out << b;
        }
        return out;
    }
    int Received(const QString &operation)
    {
        int n = 0;
        m_erp.On([&] {
            for (const FakeSoapRequest &r : m_erp.Service().Requests())
                n += r.operation == operation ? 1 : 0;
        });
        return n;
    }

    XSession m_x;
    HeadOfficeService m_erp;
    bool m_loaded = false;
};

} // namespace

TEST_F(ErpTransferThroughX, ACustomerAndItsSaleAreBookedOnceAndTheExitWaitsForTheCustomers)
{
    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_NO_FATAL_FAILURE(Login());
    ASSERT_NO_FATAL_FAILURE(NewCustomer(QStringLiteral("Senay")));
    const qint64 customer = Value(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_CUSTOMER"));
    const qint64 sale = SellAndSave(QStringLiteral("8691234010013"));
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(m_x.StoreValue(QStringLiteral("SELECT CUSTCARDNO FROM BV_STFICHE WHERE "
                                               "LOGICALREF = %1")
                                    .arg(sale))
                     .toString()
                     .isEmpty());

    // The customer, then its document, its payment and its POS record.
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return Of("SELECT COALESCE(POSMASTERREF, 0) FROM BV_STFICHE WHERE LOGICALREF = %1",
                      sale) > 0;
        },
        kWithinMs))
        << "the sale's POS record reached the ERP";
    EXPECT_GT(Of("SELECT LOGOCRMREF FROM BV_CUSTOMER WHERE LOGICALREF = %1", customer), 0);
    EXPECT_EQ(Of("SELECT TRANSFERED FROM BV_CUSTOMER WHERE LOGICALREF = %1", customer), 1);
    EXPECT_GT(Of("SELECT LOGOFICHEREF FROM BV_STFICHE WHERE LOGICALREF = %1", sale), 0);
    EXPECT_GT(Of("SELECT LOGOCRMREF FROM BV_STFICHE WHERE LOGICALREF = %1", sale), 0);
    EXPECT_GT(Of("SELECT MIN(LOGOFICHEREF) FROM BV_STPAYMENT WHERE STFICHEREF = %1", sale), 0);
    EXPECT_EQ(Bookings(QStringLiteral("LogoyaCariGonder")).size(), 1);
    EXPECT_EQ(Bookings(QStringLiteral("LogoyaSatisGonder")).size(), 1);
    EXPECT_EQ(Bookings(QStringLiteral("LogoyaOdemeGonder")).size(), 1);
    EXPECT_EQ(Bookings(QStringLiteral("MarketeSatisGonder")).size(), 1);
    m_x.Screenshot(QStringLiteral("02-transferred"));

    // The ERP books the next sale and the answer is lost: the next run sends
    // it again under the same GUID, and it is booked once.
    m_erp.On([&] {
        m_loaded = m_erp.Service().LoadScript(
            R"({"mode": "erp", "operations": {"LogoyaSatisGonder":
                [{"fault": "booked-reply-lost"}, {"erp": true}]}})",
            &error);
    });
    ASSERT_TRUE(m_loaded) << error.toStdString();
    const qint64 second = SellAndSave(QStringLiteral("8691234010020"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return Of("SELECT COALESCE(LOGOFICHEREF, 0) FROM BV_STFICHE WHERE LOGICALREF = %1",
                      second) > 0;
        },
        kWithinMs))
        << "the second sale reached the ERP";
    EXPECT_EQ(Received(QStringLiteral("LogoyaSatisGonder")), 3);
    const QList<FakeIntegrationService::Booking> documents =
        Bookings(QStringLiteral("LogoyaSatisGonder"));
    ASSERT_EQ(documents.size(), 2) << "one booking a sale";
    EXPECT_EQ(documents[1].repeats, 1);
    EXPECT_EQ(documents[1].reference,
              Of("SELECT LOGOFICHEREF FROM BV_STFICHE WHERE LOGICALREF = %1", second));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_ERPATTEMPT WHERE TABLENAME = "
                                   "'BV_STFICHE' AND OPERATION = 'LogoyaSatisGonder'")),
              0);

    // A customer on its way to a slow ERP: the login's exit waits for it.
    m_erp.On([&] {
        m_loaded = m_erp.Service().LoadScript(
            R"({"mode": "erp", "operations": {"LogoyaCariGonder": [{"erp": true, "delay": 6000}]}})",
            &error);
    });
    ASSERT_TRUE(m_loaded) << error.toStdString();
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kMain));
    ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kLogin));
    const int before = Received(QStringLiteral("LogoyaCariGonder"));
    ASSERT_TRUE(m_x.StoreExec(QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, CARDNO, NAME_, "
                                             "TRANSFERED) VALUES (1, '900000000888', 'Yavaş', 0)"),
                              error))
        << error.toStdString();
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            return Received(QStringLiteral("LogoyaCariGonder")) > before;
        },
        kWithinMs))
        << "the slow customer is on its way";
    ASSERT_TRUE(m_x.Click(kLogin, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        for (const QJsonValue &w : m.Root().value(QStringLiteral("windows")).toArray()) {
            const QJsonObject o = w.toObject();
            if (o.value(QStringLiteral("class")).toString() == QLatin1String("TformWaitPanel"))
                return m.Text(o.value(QStringLiteral("name")).toString(),
                              QStringLiteral("LabelCaption")) ==
                       QStringLiteral("Merkeze veriler aktarılıyor. Lütfen bekleyin...");
        }
        return false;
    })) << "the exit shows the wait";
    m_x.Screenshot(QStringLiteral("03-exit-waits"));
    for (int i = 0; i < 600 && m_x.TillRunning(); ++i)
        QThread::msleep(50);
    EXPECT_FALSE(m_x.TillRunning()) << "the till ends once the customer is through";
    EXPECT_GT(Value(QStringLiteral("SELECT LOGOCRMREF FROM BV_CUSTOMER WHERE CARDNO = "
                                   "'900000000888'")),
              0);
}
