#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QProcess>

#include "XSession.h"

// Payment approval through X: the main menu's "Onay Bekleyen Belgeler" opens
// the list, the supervisor touches "Onayla" on the waiting sale, types the
// receipt number and confirms; the store then holds the approval and the
// sale's collection receipt is printed.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kApprove = QStringLiteral("formPaymentApprove");
const QString kReceipt = QStringLiteral("formReceiptNr");
const QString kMessage = QStringLiteral("TfmMessageBox");

} // namespace

class ApprovalThroughX : public ::testing::Test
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

    // The texts of the jobs the demo printed into its PDF folder.
    QStringList PdfTexts() const
    {
        const QDir folder(QDir(m_x.Home()).filePath(QStringLiteral("Prints")));
        QStringList texts;
        for (const QString &f : folder.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), folder.filePath(f), QStringLiteral("-")});
            p.waitForFinished(60000);
            texts << QString::fromUtf8(p.readAllStandardOutput());
        }
        return texts;
    }

    XSession m_x;
};

TEST_F(ApprovalThroughX, ASupervisorApprovesAWaitingSaleFromTheMainMenu)
{
    Exec(QStringLiteral("UPDATE BV_PARAMETERS SET APPROVETYPE = 1"));
    Exec(QStringLiteral("INSERT INTO BV_STFICHE (CUSTCARDNO, CASHIERCODE, NETTOTAL, CANCELLED, "
                        "APPROVETYPE) VALUES ('', '0001', 45, 2, 1)"));
    Exec(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL, RECEIPTNR) "
                        "SELECT MAX(LOGICALREF), 0, 45, '' FROM BV_STFICHE"));

    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
    ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_OnayBekleyenBelgeler")));
    ASSERT_TRUE(m_x.WaitForActive(kApprove));
    ASSERT_TRUE(m_x.WaitForPlaced(kApprove));
    m_x.Screenshot(QStringLiteral("31-waiting"));

    // "Onayla" of the first row, wherever the grid has put that column.
    const QRect row = m_x.LastMap().GridRow(kApprove, QStringLiteral("grdBelgeler"), 0);
    ASSERT_FALSE(row.isEmpty());
    int column = -1;
    const QJsonArray headers = m_x.LastMap()
                                   .Window(kApprove)
                                   .value(QStringLiteral("controls"))
                                   .toObject()
                                   .value(QStringLiteral("grdBelgeler"))
                                   .toObject()
                                   .value(QStringLiteral("sections"))
                                   .toArray();
    for (const QJsonValue &h : headers) {
        if (h.toObject().value(QStringLiteral("text")).toString() == QStringLiteral("Onayla"))
            column = h.toObject().value(QStringLiteral("x")).toInt() +
                     h.toObject().value(QStringLiteral("w")).toInt() / 2;
    }
    ASSERT_GE(column, 0) << m_x.LastMap().Dump().toStdString();
    ASSERT_TRUE(m_x.ClickAt(QPoint(row.x() + column, row.center().y())));
    ASSERT_TRUE(m_x.WaitForFocus(kReceipt, QStringLiteral("edtKasaIslemNo")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("M55")));
    ASSERT_TRUE(m_x.Click(kReceipt, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Belge onaylanacaktır."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT APPROVETYPE FROM BV_STFICHE")).toInt() == 2;
    }));
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT RECEIPTNR FROM BV_STPAYMENT")).toString(),
              QStringLiteral("M55"));
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT CANCELLED FROM BV_STFICHE")).toInt(), 2);
    // The approved sale's collection receipt is printed.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return !PdfTexts().isEmpty(); }));
    EXPECT_TRUE(PdfTexts().first().contains(QStringLiteral("Nakit")))
        << PdfTexts().first().toStdString();
    EXPECT_TRUE(PdfTexts().first().contains(QStringLiteral("45,00")))
        << PdfTexts().first().toStdString();
    ASSERT_TRUE(m_x.WaitForActive(kApprove));
    ASSERT_TRUE(m_x.Click(kApprove, QStringLiteral("lblButtons_Kapat")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu));
}
