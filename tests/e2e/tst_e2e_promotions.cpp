/*
 * Runs two scans in which the row the cashier picks from a list changes the price, then checks the
 * result on the screen and in the store's database. Each test first writes its own settings and
 * rows into a fresh demo store and only then starts the till, so they are in place before the
 * program runs. From there the order is fixed: log in, scan, choose, pay in cash, save. Between
 * steps the fixture waits on the control map or on a row count, and the saved receipt is read back
 * with SQL.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "SettingsFiles.h"
#include "XSession.h"

// The promotion and activation lists through X: a scan opens the list over the
// sales screen, the cashier takes the first row with Enter, and the receipt is
// saved with what was chosen.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");
const QString kPromotions = QStringLiteral("formPromotionList");
const QString kActivations = QStringLiteral("formActivationList");

const QString kCoffee = QStringLiteral("8691234010037"); // 89,90
const QString kSecond = QStringLiteral("8691234010020");

} // namespace

// After SetUp the demo store exists but no till is running. A test changes the store in that gap,
// before it calls OpenSalesScreen.
class PromotionListsThroughX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_x.Start({}, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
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

    // Gives an empty string when no row matches, because an invalid QVariant converts to one. The
    // tests check for that before they put the result into their INSERT statements.
    QString ItemOf(const QString &barcode)
    {
        return m_x
            .StoreValue(
                QStringLiteral("SELECT ITEMREF FROM BV_BARCODE WHERE BARCODE = '%1'").arg(barcode))
            .toString();
    }

    // Waits for the focus before typing, so that the code and the password each land in their own
    // box. A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    void OpenSalesScreen()
    {
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
        ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
        ASSERT_TRUE(m_x.WaitForActive(kMenu));
        ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }

    // Waits for the receipt table to hold exactly one row, so it fits one sale per test on a store
    // that has no receipts yet.
    void PayCashAndSave()
    {
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
        }));
    }

    XSession m_x;
};

TEST_F(PromotionListsThroughX, AScanOffersThePromotionListAndTheChosenDiscountIsSaved)
{
    const QString settings = QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg"));
    ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("GenelParametreler"),
                                      QStringLiteral("PROMOTIONSTYLE"), QStringLiteral("1")));
    const QString item = ItemOf(kCoffee);
    ASSERT_FALSE(item.isEmpty());
    // The wide date range and the seven weekday flags keep the promotion valid on whatever day the
    // test runs. One scanned piece lies within the amounts 1 to 100.
    Exec(QStringLiteral(
             "INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, DISCTYPE, ITEMREF, FIRSTAMOUNT, "
             "LASTAMOUNT, DISCRATE, DISCPRICE, CUSTGRPCODE, BEGDATE, ENDDATE, MONDAY, TUESDAY, "
             "WEDNESDAY, THURSDAY, FRIDAY, SATURDAY, SUNDAY, DESCRIPTION_) VALUES (1, 2, 1, %1, "
             "1, 100, 10, 0, '', '2024-01-01 00:00:00', '2099-12-31 23:59:59', 1, 1, 1, 1, 1, 1, "
             "1, 'Kahve haftası')")
             .arg(item));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());

    ASSERT_TRUE(m_x.Scan(kCoffee));
    ASSERT_TRUE(m_x.WaitForActive(kPromotions)) << "the list of the item's promotions";
    EXPECT_TRUE(
        m_x.LastMap().HasControl(kPromotions, QStringLiteral("lblButtons_PromosyonuUygula")));
    m_x.Screenshot(QStringLiteral("01-promotion-list"));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    // 10 % of 89.90 is 8.99, which leaves 80.91. The screen writes it with a comma, while the
    // database gives a number.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Active() == kSales && m.Text(kSales, QStringLiteral("edtToplam")) == "80,91";
    })) << "10 % off 89,90";

    ASSERT_NO_FATAL_FAILURE(PayCashAndSave());
    EXPECT_DOUBLE_EQ(m_x.StoreValue(QStringLiteral("SELECT NETTOTAL FROM BV_STFICHE")).toDouble(),
                     80.91);
    // The discount is saved as a line of its own, with LINETYPE 2 and the amount taken off as its
    // total.
    EXPECT_DOUBLE_EQ(
        m_x.StoreValue(QStringLiteral("SELECT TOTAL FROM BV_STLINE WHERE LINETYPE = 2")).toDouble(),
        8.99);
}

TEST_F(PromotionListsThroughX, AScanOffersTheActivationPricesAndTheChosenOneIsCharged)
{
    const QString item = ItemOf(kSecond);
    ASSERT_FALSE(item.isEmpty());
    Exec(QStringLiteral("UPDATE BV_PARAMETERS SET SALEPRICEACTLIST = 1"));
    Exec(QStringLiteral("INSERT INTO BV_ACTITEMS (TYPE_, ACTIVATIONREF, ITEMREF, VARIANTREF, "
                        "PRICE, STARTDATE, ENDDATE, DESCRIPTION) VALUES (1, 7, %1, 0, 20, "
                        "'2024-01-01 00:00:00', '2099-12-31 23:59:59', 'Açılış fiyatı')")
             .arg(item));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());

    ASSERT_TRUE(m_x.Scan(kSecond));
    ASSERT_TRUE(m_x.WaitForActive(kActivations)) << "the activation prices of the item";
    m_x.Screenshot(QStringLiteral("01-activation-list"));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    // The activation price of 20 takes the place of the item's own price, so the total is 20,00
    // for one piece.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Active() == kSales && m.Text(kSales, QStringLiteral("edtToplam")) == "20,00";
    }));

    ASSERT_NO_FATAL_FAILURE(PayCashAndSave());
    EXPECT_DOUBLE_EQ(m_x.StoreValue(QStringLiteral("SELECT NETTOTAL FROM BV_STFICHE")).toDouble(),
                     20.0);
    // Unlike the promotion, the activation price adds no discount line: the item's line is the
    // only one.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE")).toInt(), 1);
}
