#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "XSession.h"

// An alteration from the sale to the hand-over, and a receipt at another
// price type, through X with and without a window manager: an item with a
// surcharge ticked in "Tadilat", its slip printed from the type-16 design
// (the PDF's barcode read back by zbarimg), the sale saved with its TYPE_ 9
// slip; the item handed back on "Tadilat Fişi Teslim Et" as a TYPE_ 10
// document; then a sale re-priced by "Diğer Fiyatlar" and saved with the
// list's prices and PTYPE.

namespace {

const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kMenu = QStringLiteral("formSalesMenu");
const QString kSurcharge = QStringLiteral("formSurcharge");
const QString kRenovation = QStringLiteral("formRenovation");
const QString kDelivery = QStringLiteral("formRenovationAccept");
const QString kOtherPrices = QStringLiteral("formOtherPrices");
const QString kChooser = QStringLiteral("formUserReportsList");
const QString kMessage = QStringLiteral("TfmMessageBox");
const QString kEntry = QStringLiteral("edtEntrance");

const QString kCheese = QStringLiteral("8691234010044"); // Beyaz Peynir 500 g, 179,90
const QString kBread = QStringLiteral("8691234010013");  // Ekmek 350 g, 15,00; list 2: 13,50

QString Read(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class AlterationThroughX : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        QString error;
        XSession::Options o;
        o.windowManager = GetParam();
        ASSERT_TRUE(m_x.Start(o, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        const QString deployment = QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg"));
        QFile f(deployment);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        if (!text.contains(QStringLiteral("PrintPdfFolder=Prints"))) {
            text.replace(QStringLiteral("PrintPdfFolder=\n"), QString());
            text += QStringLiteral("\nPrintPdfFolder=Prints\n");
        }
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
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
    QString Text(const QString &sql) { return m_x.StoreValue(sql).toString(); }
    void OpenMenu()
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Menu")));
        ASSERT_TRUE(m_x.WaitForActive(kMenu));
    }
    void ScanOne(const QString &barcode, int linesAfter)
    {
        ASSERT_TRUE(m_x.Scan(barcode));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Active() == kSales && m.Text(kSales, kEntry).isEmpty() &&
                   Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == linesAfter;
        }));
    }
    void PayCashAndSave(int salesAfter)
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
        }));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Active() == kSales &&
                   Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE TYPE_ = 0")) ==
                       salesAfter;
        }));
    }
    // The PDFs of the "Prints" folder whose text holds `part`.
    QStringList PdfsHolding(const QString &part) const
    {
        const QDir prints(QDir(m_x.Home()).filePath(QStringLiteral("Prints")));
        QStringList out;
        for (const QString &name : prints.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
            const QString path = prints.filePath(name);
            if (Read(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).contains(part))
                out << path;
        }
        return out;
    }

    XSession m_x;
};

} // namespace

TEST_P(AlterationThroughX, AnAlteredItemIsSlippedDeliveredAndAReceiptRepriced)
{
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral("UPDATE BV_PARAMETERS SET CASHPRICEAPP = 0")));
    const QString invoiceBefore = Text(QStringLiteral("SELECT LASTINVNR FROM BV_PARAMETERS"));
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

    // The cheese with an assembly surcharge of 25 (the codes after the empty
    // row: HEDIYEPAKET, MONTAJ, ...).
    ASSERT_NO_FATAL_FAILURE(ScanOne(kCheese, 1));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Masraf")));
    ASSERT_TRUE(m_x.WaitForFocus(kSurcharge, kEntry));
    ASSERT_TRUE(m_x.Type(QStringLiteral("25")));
    ASSERT_TRUE(m_x.Click(kSurcharge, QStringLiteral("lkpEdtMasrafKodu")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Down Down Return")));
    ASSERT_TRUE(m_x.Click(kSurcharge, QStringLiteral("lblMenu_MlzTutarMasraf")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == 2;
    }));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));

    // "Tadilat Fişi Gir": the item and its surcharge; the item ticked.
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_Tadilat")));
    ASSERT_TRUE(m_x.WaitForActive(kRenovation));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Rows(kRenovation, QStringLiteral("cxGrid1")) == 2;
    }));
    ASSERT_TRUE(m_x.ClickRow(kRenovation, QStringLiteral("cxGrid1"), 0));
    m_x.Screenshot(QStringLiteral("01-ticked"));
    ASSERT_TRUE(m_x.Click(kRenovation, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Tadilat fişi yazdırılacaktır."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    // The type-16 design chosen and printed.
    ASSERT_TRUE(m_x.WaitForActive(kChooser));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return !m.Items(kChooser, QStringLiteral("lvRaporlar")).isEmpty();
    }));
    ASSERT_TRUE(
        m_x.ClickItem(kChooser, QStringLiteral("lvRaporlar"), QStringLiteral("Tadilat Fişi")));
    ASSERT_TRUE(m_x.Click(kChooser, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    QStringList slips;
    QElapsedTimer t;
    t.start();
    while ((slips = PdfsHolding(QStringLiteral("M0004"))).isEmpty() && t.elapsed() < 20000)
        QThread::msleep(200);
    ASSERT_EQ(slips.size(), 1) << "the slip's PDF";
    const QString slipText =
        Read(QStringLiteral("pdftotext"), {slips.first(), QStringLiteral("-")});
    EXPECT_TRUE(slipText.contains(QStringLiteral("montaj"))) << slipText.toStdString();
    QTemporaryDir pages;
    Read(QStringLiteral("pdftoppm"),
         {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), slips.first(),
          pages.filePath(QStringLiteral("page"))});
    const QStringList images = QDir(pages.path()).entryList({QStringLiteral("*.png")});
    ASSERT_FALSE(images.isEmpty());
    const QString printedBarcode =
        Read(QStringLiteral("zbarimg"),
             {QStringLiteral("--quiet"), QStringLiteral("--raw"), pages.filePath(images.first())})
            .trimmed();
    EXPECT_EQ(printedBarcode.size(), 16) << printedBarcode.toStdString();

    // The sale and its alteration slip with that barcode.
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave(1));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE TYPE_ = 9")) == 1;
    }));
    EXPECT_EQ(Text(QStringLiteral("SELECT FICHEBARCODE FROM BV_STFICHE WHERE TYPE_ = 9")),
              printedBarcode);

    // "Tadilat Fişi Teslim Et": the cheese handed back.
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_TadilatTeslim")));
    ASSERT_TRUE(m_x.WaitForFocus(kDelivery, QStringLiteral("edtBarkod")));
    ASSERT_TRUE(m_x.Scan(kCheese));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Rows(kDelivery, QStringLiteral("cxGrid1")) == 1 &&
               m.Text(kDelivery, QStringLiteral("edtBarkod")).isEmpty();
    }));
    m_x.Screenshot(QStringLiteral("02-delivery"));
    ASSERT_TRUE(m_x.Click(kDelivery, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Tadilat fişi teslim edilecektir."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.WindowCount(kDelivery) == 0 &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE TYPE_ = 10")) == 1;
    }));
    EXPECT_FALSE(
        Text(QStringLiteral("SELECT RECEIPTNR FROM BV_STFICHE WHERE TYPE_ = 10")).isEmpty());
    EXPECT_NE(Text(QStringLiteral("SELECT LASTINVNR FROM BV_PARAMETERS")), invoiceBefore)
        << "the retail invoice number moved on";
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE L JOIN BV_STFICHE F ON "
                                   "F.LOGICALREF = L.STFICHEREF WHERE F.TYPE_ = 10 AND "
                                   "L.ITEMREF = 1004 AND L.DELIVERYTYPE = 1")),
              1);

    // A new sale at "Toptan Fiyatı".
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_NO_FATAL_FAILURE(ScanOne(kBread, 1));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblCalc_DigerFiyatlar")));
    ASSERT_TRUE(m_x.WaitForActive(kOtherPrices));
    // "Normal Satış", "Perakende Fiyatı", "Toptan Fiyatı", ...
    ASSERT_TRUE(m_x.Click(kOtherPrices, QStringLiteral("cmbFiyatTipi")));
    m_x.Settle(300);
    ASSERT_TRUE(m_x.Key(QStringLiteral("Down Down Return")));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kOtherPrices, QStringLiteral("edtTutar")) == QStringLiteral("13,50");
    }));
    m_x.Screenshot(QStringLiteral("03-other-prices"));
    ASSERT_TRUE(m_x.Click(kOtherPrices, QStringLiteral("lblButtons_Uygula")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Seçili fiyat tipi uygulanacaktır."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave(2));
    const int sale =
        Value(QStringLiteral("SELECT MAX(LOGICALREF) FROM BV_STFICHE WHERE TYPE_ = 0"));
    EXPECT_EQ(Value(QStringLiteral("SELECT PTYPE FROM BV_STFICHE WHERE LOGICALREF = %1").arg(sale)),
              2);
    EXPECT_EQ(Text(QStringLiteral("SELECT PRICE FROM BV_STLINE WHERE STFICHEREF = %1 AND "
                                  "LINETYPE = 0")
                       .arg(sale))
                  .toDouble(),
              13.5);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, AlterationThroughX, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return i.param ? std::string("openbox") : std::string("bare");
                         });
