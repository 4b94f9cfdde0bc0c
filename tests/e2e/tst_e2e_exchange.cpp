#include <gtest/gtest.h>

#include <csignal>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include "XSession.h"

// "Ürün Değişim" on a fiscal-server till through X, with and without a
// window manager: one T-shirt size taken back for another of a different
// price is refused and nothing is written; then for one of the same price
// the fiscal device prints the sale side first, and a return and a sale
// document tied by PARENTCONTROLGUID are saved, each printed to PDF.

namespace {

const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kExchange = QStringLiteral("formItemChange");
const QString kMessage = QStringLiteral("TfmMessageBox");
const QString kReturnField = QStringLiteral("edtIadeBarkod");
const QString kSaleField = QStringLiteral("edtSatisBarkod");

const QString kSmall = QStringLiteral("8691234050019");
const QString kMedium = QStringLiteral("8691234050026");
const QString kLarge = QStringLiteral("8691234050033");

class ExchangeThroughX : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        QString error;
        XSession::Options o;
        o.windowManager = GetParam();
        ASSERT_TRUE(m_x.Start(o, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error, {QStringLiteral("--fiscal")})) << error.toStdString();
        m_record = QDir(m_x.Home()).filePath(QStringLiteral("fiscal-record.jsonl"));
        // Every print becomes a PDF in the program folder.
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
        m_x.KillTill();
        StopFiscalServer();
    }
    // The fiscal server the killed till started: found by its record file in
    // this story's program folder, ended by its id.
    void StopFiscalServer()
    {
        const QDir proc(QStringLiteral("/proc"));
        for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const int id = pid.toInt(&number);
            if (!number)
                continue;
            QFile cmdline(proc.filePath(pid + QStringLiteral("/cmdline")));
            if (!cmdline.open(QIODevice::ReadOnly))
                continue;
            const QByteArray args = cmdline.readAll();
            if (args.contains("devsim") && args.contains(m_record.toUtf8()))
                ::kill(id, SIGTERM);
        }
    }
    int Value(const QString &sql) { return m_x.StoreValue(sql).toInt(); }
    QString Text(const QString &sql) { return m_x.StoreValue(sql).toString(); }
    QList<QJsonObject> Requests() const
    {
        QList<QJsonObject> out;
        QFile f(m_record);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        }
        return out;
    }
    void OpenExchange()
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_UrunDegisim")));
        ASSERT_TRUE(m_x.WaitForFocus(kExchange, kReturnField));
    }
    // A scan on one side; the focus goes to the other.
    void ScanOn(const QString &field, const QString &barcode, const QString &next)
    {
        ASSERT_TRUE(m_x.WaitForFocus(kExchange, field));
        ASSERT_TRUE(m_x.Scan(barcode));
        ASSERT_TRUE(m_x.WaitForFocus(kExchange, next));
    }
    QStringList Pdfs() const
    {
        const QDir prints(QDir(m_x.Home()).filePath(QStringLiteral("Prints")));
        QStringList out;
        for (const QString &name : prints.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            out << prints.filePath(name);
        return out;
    }
    static QString PdfText(const QString &path)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    XSession m_x;
    QString m_record;
};

} // namespace

TEST_P(ExchangeThroughX, AnUnequalExchangeIsRefusedAndAnEqualOneIsSavedTiedAndPrinted)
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
    ASSERT_TRUE(m_x.WaitForFocus(kSales, QStringLiteral("edtEntrance")));
    const int connectRequests = int(Requests().size());

    // S for L: 249,90 against 269,90.
    ASSERT_NO_FATAL_FAILURE(OpenExchange());
    ASSERT_NO_FATAL_FAILURE(ScanOn(kReturnField, kSmall, kSaleField));
    ASSERT_NO_FATAL_FAILURE(ScanOn(kSaleField, kLarge, kReturnField));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Rows(kExchange, QStringLiteral("cxGrid1")) == 1 &&
               m.Rows(kExchange, QStringLiteral("cxGrid2")) == 1;
    }));
    m_x.Screenshot(QStringLiteral("01-unequal"));
    ASSERT_TRUE(m_x.Click(kExchange, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage));
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("İade tutarı ile satış tutarı aynı olmalıdır."));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForActive(kExchange));
    ASSERT_TRUE(m_x.Click(kExchange, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, QStringLiteral("edtEntrance")));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 0);
    EXPECT_EQ(int(Requests().size()), connectRequests) << "nothing reached the device";

    // S for M: the same price.
    ASSERT_NO_FATAL_FAILURE(OpenExchange());
    ASSERT_NO_FATAL_FAILURE(ScanOn(kReturnField, kSmall, kSaleField));
    ASSERT_NO_FATAL_FAILURE(ScanOn(kSaleField, kMedium, kReturnField));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kExchange, QStringLiteral("edtIadeToplam")) == QStringLiteral("249,90") &&
               m.Text(kExchange, QStringLiteral("edtSatisToplam")) == QStringLiteral("249,90");
    }));
    m_x.Screenshot(QStringLiteral("02-equal"));
    ASSERT_TRUE(m_x.Click(kExchange, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.WindowCount(kExchange) == 0 &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")) == 2;
    })) << "the exchange is saved and the screen closes";
    ASSERT_TRUE(m_x.WaitForFocus(kSales, QStringLiteral("edtEntrance")));

    // The device printed the sale side alone.
    const QList<QJsonObject> requests = Requests().mid(connectRequests);
    QString printed;
    for (const QJsonObject &r : requests)
        printed += r.value(QStringLiteral("text")).toString();
    EXPECT_TRUE(printed.contains(QStringLiteral("<BARKOD>") + kMedium)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(kSmall));
    EXPECT_EQ(Value(QStringLiteral("SELECT ECRPRINT FROM BV_STFICHE WHERE TYPE_ = 0")), 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT ECRPRINT FROM BV_STFICHE WHERE TYPE_ = 2")), 0);

    // Tied, paid once each, no payment moving money.
    EXPECT_EQ(
        Text(QStringLiteral("SELECT R.PARENTCONTROLGUID FROM BV_STFICHE R WHERE R.TYPE_ = 2")),
        Text(QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE WHERE TYPE_ = 0")));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STPAYMENT P JOIN BV_STFICHE F ON "
                                   "F.LOGICALREF = P.STFICHEREF WHERE P.TYPE_ = 0 AND "
                                   "P.TOTAL = 249.9 AND P.PAYMENTTYPE = "
                                   "(CASE WHEN F.TYPE_ = 2 THEN 2 ELSE 1 END)")),
              2);

    // Both documents printed: each PDF holds its item.
    QStringList pdfs;
    QElapsedTimer t;
    t.start();
    while ((pdfs = Pdfs()).size() < 2 && t.elapsed() < 20000)
        QThread::msleep(100);
    ASSERT_EQ(pdfs.size(), 2);
    QString texts;
    for (const QString &pdf : pdfs)
        texts += PdfText(pdf) + QStringLiteral("\f");
    EXPECT_TRUE(texts.contains(QStringLiteral("Erkek Tişört Beyaz S"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Erkek Tişört Beyaz M"))) << texts.toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ExchangeThroughX, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return i.param ? std::string("openbox") : std::string("bare");
                         });
