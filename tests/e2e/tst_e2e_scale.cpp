/*
 * Follows one weight from a simulated scale to the form, the temporary sale line and the bytes of
 * an exported file. The fixture owns the X session, the serial pair and the scale process, and the
 * test joins them through values written to the store and the config files. That preparation comes
 * before StartTill, and the scale has to report ready first. From then on the test acts through
 * the GUI and waits on screen text, store rows or the folder between steps.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "SerialPair.h"
#include "SettingsFiles.h"
#include "XSession.h"
#include "app/IniFile.h"

// A weighed item whose barcode carries no weight, weighed on an online scale
// (the scale stand-in on a socat pty pair) through "Ağırlık Girişi", sold and
// saved; with the automatic receipt file on, its file reaches the
// hand-terminal folder in code page 857. The real program on a demo store,
// with and without a window manager, through keys and clicks only.

namespace {

const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kScale = QStringLiteral("formOnlineScale");
const QString kEntry = QStringLiteral("edtEntrance");

class ScaleThroughX : public ::testing::TestWithParam<bool>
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
        // TearDown also runs when SetUp failed or the test stopped before StartScale, so the state
        // is checked first. Terminate gets three seconds to work before the process is killed.
        if (m_scale.state() != QProcess::NotRunning) {
            m_scale.terminate();
            if (!m_scale.waitForFinished(3000)) {
                m_scale.kill();
                m_scale.waitForFinished(3000);
            }
        }
    }
    // ASSERT_TRUE returns from this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(m_x.StoreExec(sql, error)) << sql.toStdString() << ": " << error.toStdString();
    }
    int Value(const QString &sql) { return m_x.StoreValue(sql).toInt(); }

    // The scale answers each "$" with the next weight of `weights`.
    void StartScale(const QStringList &weights)
    {
        ASSERT_TRUE(m_pair.Ready());
        QStringList args{QStringLiteral("scale"), QStringLiteral("--device"),
                         m_pair.PeerEnd(),        QStringLiteral("--type"),
                         QStringLiteral("1"),     QStringLiteral("--max-seconds"),
                         QStringLiteral("300")};
        for (const QString &w : weights)
            args << QStringLiteral("--reply") << w;
        m_scale.setProgram(QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(QStringLiteral("../../bin/devsim")));
        m_scale.setArguments(args);
        m_scale.start();
        // Waiting for the READY line keeps the till from opening its end of the pair before the
        // simulator has started.
        ASSERT_TRUE(m_scale.waitForReadyRead(10000));
        ASSERT_TRUE(m_scale.readLine().startsWith("READY"));
    }

    XSession m_x;
    SerialPair m_pair{false};
    QProcess m_scale;
};

} // namespace

TEST_P(ScaleThroughX, AWeighedItemIsWeighedSoldAndItsReceiptFileReachesTheHandTerminal)
{
    QString error;
    ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
    ASSERT_NO_FATAL_FAILURE(StartScale({QStringLiteral("1.250"), QStringLiteral("1.300")}));
    // SCALECOMPORT = 4 goes with the SerialPortCOM4 key written to Deployment.cfg below, whose
    // value is the till's end of the pair. Change the number in one place only and the till no
    // longer finds the simulated scale.
    ASSERT_NO_FATAL_FAILURE(
        Exec(QStringLiteral("UPDATE BV_PARAMETERS SET SCALETYPE = 1, SCALECOMPORT = 4, "
                            "BAUDRATE = 0, TEMLIK = 1")));
    // The item's Ç and Ş stored as the code page 1254 characters of their code
    // page 857 bytes, as an old head office sends them.
    ASSERT_NO_FATAL_FAILURE(Exec(QString::fromUtf8(
        "UPDATE BV_ITEMS SET ITEMNAME = '\u20ACilek \u009Eurubu' WHERE ITEMCODE = 'T0002'")));
    const QString terminal = QDir(m_x.Home()).filePath(QStringLiteral("elterminal"));
    ASSERT_TRUE(QDir().mkpath(terminal));
    ASSERT_TRUE(AyarDosyasinaMetinYaz(QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg")),
                                      QStringLiteral("GenelParametreler"),
                                      QStringLiteral("ELTERMINALDIR"), terminal));
    {
        IniFile deployment;
        const QString path = QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg"));
        deployment.Load(path);
        deployment.SetValue(QStringLiteral("Deployment"), QStringLiteral("SerialPortCOM4"),
                            m_pair.TillEnd());
        ASSERT_TRUE(deployment.Save(path, true));
    }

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

    // The weight is read once the form shows, and again on the button.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("2700002")));
    ASSERT_TRUE(m_x.WaitForActive(kScale));
    // The simulator sends 1.250 with a point and the form shows it with a comma. With no tare
    // entered yet, gross and net are equal.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kScale, QStringLiteral("currEdtAgirlik")) == QStringLiteral("1,250") &&
               m.Text(kScale, QStringLiteral("currEdtNetAgirlik")) == QStringLiteral("1,250");
    }));
    m_x.Screenshot(QStringLiteral("01-first-reading"));
    ASSERT_TRUE(m_x.Click(kScale, QStringLiteral("lblButtons_TerazidenBilgiOku")));
    // The second reply differs from the first, so text left over from the first reading cannot
    // satisfy this wait.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Active() == kScale &&
               m.Text(kScale, QStringLiteral("currEdtAgirlik")) == QStringLiteral("1,300");
    }));
    ASSERT_TRUE(m_x.Click(kScale, QStringLiteral("currEdtDara")));
    ASSERT_TRUE(m_x.WaitForFocus(kScale, QStringLiteral("currEdtDara")));
    // Selecting the field's content first makes the typed tare replace it instead of being added
    // to it. Net is then 1.300 - 0.050 = 1.250.
    ASSERT_TRUE(m_x.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("0,050")));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kScale, QStringLiteral("currEdtNetAgirlik")) == QStringLiteral("1,250");
    }));
    m_x.Screenshot(QStringLiteral("02-tare"));
    ASSERT_TRUE(m_x.Click(kScale, QStringLiteral("lblButtons_Tamam")));
    // A line stored with the gross weight would hold 1.3 and leave the count at 0. 1.25 has an
    // exact binary form, so testing for equality in SQL works.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE WHERE AMOUNT = 1.25")) == 1;
    })) << "the line holds the net weight";

    // Cash and save: the receipt file follows the committed sale.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == kSales &&
               Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE CANCELLED = 0")) == 1;
    }));
    const int ref = Value(QStringLiteral("SELECT LOGICALREF FROM BV_STFICHE"));
    QStringList files;
    // The file may appear after the sale row does, so the folder is polled. The list is captured
    // by reference: it feeds the failure text, and its size of exactly 1 makes files.first() valid
    // below.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        files = QDir(terminal).entryList({QStringLiteral("OTOFIS*")}, QDir::Files);
        return files.size() == 1;
    })) << files.join(' ').toStdString();
    // The underscore and the dot enclose the whole number: for ref 7 the name needs "_7.", which
    // "_17." does not contain.
    EXPECT_TRUE(files.first().contains(QStringLiteral("_%1.").arg(ref)))
        << files.first().toStdString();
    QFile file(QDir(terminal).filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("INFO;"));
    // The hex starts and ends with 3b, the semicolon, so the entire name field is matched: 80,
    // "ilek", a space, 9e, "urubu". The comparison is on raw bytes because decoding the file could
    // hide a wrong code page.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("3b80696c656b209e75727562753b")))
        << "Ç and Ş as the code page's 0x80 and 0x9E: " << bytes.toHex().constData();
    // The net weight 1.25 is written with two integer digits, three decimals and a point, unlike
    // the comma on the form.
    EXPECT_TRUE(bytes.contains(";01.250;")) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith("NAKIT;;;\r\n"));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ScaleThroughX, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             return i.param ? std::string("openbox") : std::string("bare");
                         });
