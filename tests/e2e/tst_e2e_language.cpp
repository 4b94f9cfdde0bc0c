#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "XSession.h"

// The language box of the login screen on the demo store's language files:
// Persian lays out the on-screen keyboard with its two extra keys, Russian
// turns the login, the main menu and the sales screen into Russian, and a
// sale rung up and paid through the Russian screens is saved. Every screen
// passes the layout audit in Russian, its longer words included. A damaged
// line of the Russian file costs that line and leaves its reason in the log.

namespace {

const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kEntry = QStringLiteral("edtEntrance");

class LanguageThroughX : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_x.Start(XSession::Options{}, error)) << error.toStdString();
    }
    void TearDown() override
    {
        if (HasFailure())
            m_x.ReportFailure();
    }
    int Value(const QString &sql) { return m_x.StoreValue(sql).toInt(); }

    // The login's language box, moved by the keys of its open list.
    void ChooseLanguage(int from, int to)
    {
        ASSERT_TRUE(m_x.Click(kLogin, QStringLiteral("cmbDiller")));
        m_x.Settle(300);
        for (int i = from; i < to; ++i)
            ASSERT_TRUE(m_x.Key(QStringLiteral("Down")));
        ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    }

    XSession m_x;
};

} // namespace

TEST_F(LanguageThroughX, PersianKeysThenARussianSale)
{
    QString error;
    ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
    int brokenLine = 0;
    {
        QFile russian(QDir(m_x.Home()).filePath(QStringLiteral("Resource/BrevonRuvo.RUS.lng")));
        ASSERT_TRUE(russian.open(QIODevice::ReadWrite | QIODevice::Append));
        russian.seek(0);
        brokenLine = int(russian.readAll().count('\n')) + 1;
        russian.write("[Strings]\nstrayed text without a translation\n");
        ++brokenLine;
    }
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(kConfig));
    ASSERT_TRUE(m_x.Click(kConfig, QStringLiteral("btnOk")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    EXPECT_FALSE(m_x.Map().HasControl(kLogin, QStringLiteral("lblNormal_49")));

    // Persian: the keys follow, and the two Persian letters appear.
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(0, 3));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kLogin, QStringLiteral("lblNormal_11")) == QStringLiteral("ض") &&
               m.HasControl(kLogin, QStringLiteral("lblNormal_49"));
    }));
    EXPECT_EQ(m_x.LastMap().Text(kLogin, QStringLiteral("lblNormal_49")), QStringLiteral("پ"));
    EXPECT_EQ(m_x.LastMap().Text(kLogin, QStringLiteral("lblNormal_50")), QStringLiteral("ژ"));

    // Russian: the login's own captions and its keyboard; the Persian keys go.
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage(3, 5));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kLogin, QStringLiteral("lblKasiyerKodu")) == QStringLiteral("Код кассира") &&
               m.Text(kLogin, QStringLiteral("lblNormal_11")) == QStringLiteral("Й") &&
               !m.HasControl(kLogin, QStringLiteral("lblNormal_49"));
    }));
    EXPECT_EQ(m_x.LastMap().Text(kLogin, QStringLiteral("lblButtons_Tamam")), QStringLiteral("ОК"));
    {
        const QDir logs(QDir(m_x.Home()).filePath(QStringLiteral("Log")));
        QString log;
        for (const QString &name : logs.entryList({QStringLiteral("AppLog*.txt")}, QDir::Files)) {
            QFile f(logs.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                log += QString::fromUtf8(f.readAll());
        }
        EXPECT_TRUE(
            log.contains(QStringLiteral("Dil dosyasındaki satır atlandı: ")) &&
            log.contains(
                QStringLiteral("BrevonRuvo.RUS.lng, satır %1 (satırda \"=\" yok)").arg(brokenLine)))
            << log.toStdString();
    }

    ASSERT_TRUE(m_x.Click(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
    ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kMain, QStringLiteral("lblMenu_SatisIslemleri")) ==
               QStringLiteral("Операции продаж");
    }));

    ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    const ControlMapView sales = m_x.LastMap();
    EXPECT_EQ(sales.Text(kSales, QStringLiteral("lblPayment_Nakit")), QStringLiteral("Наличные"));
    EXPECT_EQ(sales.Text(kSales, QStringLiteral("lblOperation_UrunIptal")),
              QStringLiteral("Отмена товара"));

    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 1 &&
               m.Active() == kSales && m.Text(kSales, kEntry).isEmpty();
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 0")) == 1;
    }));
}
