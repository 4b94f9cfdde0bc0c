#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "XSession.h"

// The sales screen's "Menü" as a cashier uses it: the real program on a demo
// store, with and without a window manager, through keys and clicks only.

namespace {

const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kMenu = QStringLiteral("formSalesMenu");
const QString kMessage = QStringLiteral("TfmMessageBox");
const QString kEntry = QStringLiteral("edtEntrance");

class SalesMenuThroughX : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        QString error;
        XSession::Options o;
        o.windowManager = GetParam();
        ASSERT_TRUE(m_x.Start(o, error)) << error.toStdString();
    }
    void TearDown() override
    {
        if (HasFailure())
            m_x.ReportFailure();
    }
    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(m_x.StoreExec(sql, error)) << sql.toStdString() << ": " << error.toStdString();
    }
    int Value(const QString &sql) { return m_x.StoreValue(sql).toInt(); }

    void MakeTill()
    {
        QString error;
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
    }
    // The demo cashier asks a supervisor for some rights; these he holds himself.
    void Grant(std::initializer_list<int> rights)
    {
        QString auth = m_x.StoreValue(QStringLiteral("SELECT AUTH FROM BV_USERS WHERE CODE = "
                                                     "'0001'"))
                           .toString();
        for (int r : rights) {
            if (auth.size() < r)
                auth = auth.leftJustified(r, QLatin1Char('0'));
            auth[r - 1] = QLatin1Char('0');
        }
        ASSERT_NO_FATAL_FAILURE(
            Exec(QStringLiteral("UPDATE BV_USERS SET AUTH = '%1' WHERE CODE = '0001'").arg(auth)));
    }
    // The demo's fiscal-server till; the device stand-in keeps its counts in a
    // state file of the program folder.
    void MakeFiscalTill()
    {
        QString error;
        ASSERT_TRUE(m_x.MakeDemoStore(error, {QStringLiteral("--fiscal")})) << error.toStdString();
        m_state = QDir(m_x.Home()).filePath(QStringLiteral("fiscal-state.json"));
        QFile f(QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg")));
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
    int DeviceCount(const char *name) const
    {
        QFile f(m_state);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        return QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String(name)).toInt();
    }

    void OpenSalesScreen()
    {
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        ASSERT_TRUE(m_x.WaitForActive(kConfig));
        ASSERT_TRUE(m_x.Click(kConfig, QStringLiteral("btnOk")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
        ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }

    void RingUp(const QStringList &barcodes)
    {
        const int before = Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE"));
        for (const QString &b : barcodes)
            ASSERT_TRUE(m_x.Scan(b));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) ==
                   before + barcodes.size();
        }));
        ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
            return m.Active() == kSales && m.Text(kSales, kEntry).isEmpty();
        }));
    }

    void OpenMenu()
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Menu")));
        ASSERT_TRUE(m_x.WaitForActive(kMenu));
        EXPECT_EQ(m_x.LastMap().Text(kMenu, QStringLiteral("lblInheritedMenuBar")),
                  QStringLiteral("MENÜ"));
    }

    void Confirm(const QString &text)
    {
        ASSERT_TRUE(m_x.WaitForActive(kMessage));
        EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")), text);
        ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    }

    XSession m_x;
    QString m_state;
};

} // namespace

TEST_P(SalesMenuThroughX, ACashierHoldsASaleAndTheNextOneByItsShortcut)
{
    ASSERT_NO_FATAL_FAILURE(MakeTill());
    // Function 26 on F5 (key number 4).
    Exec(QStringLiteral("INSERT INTO BV_SHORTKEYDEF (TYPE_, LINENR, ITEMREF, ALTITEMREF, "
                        "VARIANTREF) VALUES (3, 4, 26, 0, 0)"));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(
        RingUp({QStringLiteral("8691234010013"), QStringLiteral("8691234010020")}));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    m_x.Screenshot(QStringLiteral("01-menu"));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_BelgeBeklet")));
    ASSERT_NO_FATAL_FAILURE(Confirm(QStringLiteral("Belge beklemeye alınacaktır.")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 2")) == 1;
    }));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 0")), 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 0);
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kSales, QStringLiteral("edtToplam")) == QLatin1String("0,00");
    })) << "the screen is empty";
    m_x.Screenshot(QStringLiteral("02-held"));

    ASSERT_NO_FATAL_FAILURE(RingUp({QStringLiteral("8691234010037")}));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Key(QStringLiteral("F5")));
    ASSERT_NO_FATAL_FAILURE(Confirm(QStringLiteral("Belge beklemeye alınacaktır.")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 2")) == 2;
    }));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 0")), 3);
}

TEST_P(SalesMenuThroughX, AReceiptBecomesAWholesaleInvoiceOfAPickedCustomer)
{
    const QString type = QStringLiteral("formWholeSaleOrRetail");
    const QString picker = QStringLiteral("formCustomerList");
    ASSERT_NO_FATAL_FAILURE(MakeTill());
    ASSERT_NO_FATAL_FAILURE(Grant({128, 130}));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(RingUp({QStringLiteral("8691234010013")}));
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_FisiFaturayaAktar")));
    ASSERT_TRUE(m_x.WaitForFocus(picker, QStringLiteral("edtMusteriAdi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("Meh*")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Rows(picker, QStringLiteral("grdCustomer")) == 1;
    }));
    ASSERT_TRUE(m_x.Click(picker, QStringLiteral("lblButtons_Tamam")));
    // The picker asks whether the document stays open: paid at once.
    const QString state = QStringLiteral("formDocState");
    ASSERT_TRUE(m_x.WaitForActive(state));
    ASSERT_TRUE(m_x.Click(state, QStringLiteral("lblButtons_Kapali")));
    ASSERT_TRUE(m_x.WaitForActive(type));
    EXPECT_EQ(m_x.LastMap().Text(type, QStringLiteral("lblInheritedMenuBar")),
              QStringLiteral("Fatura Tipi"));
    m_x.Screenshot(QStringLiteral("01-invoice-type"));
    ASSERT_TRUE(m_x.Click(type, QStringLiteral("lblMenu_Kapali")));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Active() == kSales &&
               m.Text(kSales, QStringLiteral("edtCustName")) == QStringLiteral("Mehmet Öztürk");
    })) << "the menu closes with the customer on the sale";

    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")) == 1;
    }));
    EXPECT_EQ(Value(QStringLiteral("SELECT TYPE_ FROM BV_STFICHE")), 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT FICHETYPE FROM BV_STFICHE")), 2);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT CUSTCARDNO FROM BV_STFICHE")).toString(),
              QStringLiteral("900000000002"));
}

TEST_P(SalesMenuThroughX, ACashierCancelsASaleOnTheFiscalDevice)
{
    ASSERT_NO_FATAL_FAILURE(MakeFiscalTill());
    ASSERT_NO_FATAL_FAILURE(Grant({9}));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(
        RingUp({QStringLiteral("8691234010013"), QStringLiteral("8691234010020")}));
    const int cancels = DeviceCount("cancels");
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_BelgeIptali")));
    ASSERT_NO_FATAL_FAILURE(Confirm(QStringLiteral("Belge iptal edilecektir.")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 1")) == 1;
    }));
    m_x.Screenshot(QStringLiteral("01-cancelled"));
    EXPECT_EQ(DeviceCount("cancels"), cancels + 1) << "the device cancelled its receipt";
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, SalesMenuThroughX, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return std::string(i.param ? "openbox" : "bare");
                         });
