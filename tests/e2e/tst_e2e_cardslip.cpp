/*
 * Plays one card sale at the till's own screens and then reads back what was printed and what was
 * stored. A Story value picks the variation; SetUp turns it into a display session, a demo store,
 * a simulated terminal and, where needed, a print server, and the test body follows the same
 * flags. Progress is tracked by polling control maps and store queries, so each step waits for the
 * effect of the one before. The printed PDF is turned into text and searched, and the database is
 * checked last. The session, simulator process and port live in the fixture, and TearDown releases
 * them even when SetUp stopped early.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "PrivatePrintServer.h"
#include "SettingsFiles.h"
#include "XSession.h"
#include "app/IniFile.h"

// The card slip of a bank card payment through X: the Ashburn terminal of
// `devsim` approves the card, the till offers the store's two card slip
// designs, the cashier touches the second and prints it. On a till that asks
// for the printer (ASKPRINTER 0) the printer dialog comes first and Enter
// prints on the system's default printer, a private CUPS queue. The demo
// store as it comes, with its one design, prints the slip at once.

namespace {

const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kChooser = QStringLiteral("formUserReportsList");
// The design the demo store ships and one the store added later, listed first.
const QString kShipped = QStringLiteral("Kredi Kartı Slipi");
const QString kAdded = QStringLiteral("Mağaza Slipi");

// One run of the test. The flags are read both in SetUp and in the test body, so a new flag
// usually needs handling in both places.
struct Story
{
    // Becomes the last part of the test's name, so it must be unique among the stories and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char *name;
    bool askPrinter;
    bool bare;                // no window manager
    bool shippedOnly = false; // the demo store's one design, as it comes
};

// GoogleTest finds this through the namespace of Story, so the two must stay together. Without it
// a failing parameter would be printed as raw bytes.
void PrintTo(const Story &s, std::ostream *out)
{
    *out << s.name;
}

// Looks in the raw JSON because the match is on the window's class, not its name. A map with no
// "windows" array gives an empty loop and so false.
bool HasWindowOfClass(const ControlMapView &m, const QString &cls)
{
    for (const QJsonValue &w : m.Root().value(QStringLiteral("windows")).toArray()) {
        if (w.toObject().value(QStringLiteral("class")).toString() == cls)
            return true;
    }
    return false;
}

// The final "-" sends the text to standard output. simplified() turns each run of spaces and line
// breaks into one space, so a phrase can be searched for whatever gaps -layout puts in. On a
// failed start or a timeout the marker text comes back, and the searches for slip contents then
// fail with a readable cause.
QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return QStringLiteral("<pdftotext did not run>");
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

class CardSlipThroughX : public ::testing::TestWithParam<Story>
{
protected:
    // A failed ASSERT or a skip in here keeps the test body from running, but TearDown still runs.
    void SetUp() override
    {
        const Story &s = GetParam();
        QString error;
        if (s.askPrinter) {
            const QString problem = PrintServer::Get().Start();
            // Asked before the assertion below, so that a machine without a print server skips the
            // story instead of failing it.
            if (PrintServer::Get().Absent())
                GTEST_SKIP() << problem.toStdString();
            ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        }
        XSession::Options options;
        options.windowManager = !s.bare;
        ASSERT_TRUE(m_x.Start(options, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        const QString journal = QDir(m_x.Home()).filePath(QStringLiteral("terminal.jsonl"));
        // The simulator reports the port it listens on, and the store's terminal row needs that
        // number, so it has to start before the inserts below. Zero or less means it did not
        // start, with the reason in error.
        m_port =
            XSession::StartDevsim(m_sim,
                                  {QStringLiteral("ashburn"), QStringLiteral("--journal"), journal,
                                   QStringLiteral("--max-seconds"), QStringLiteral("300")},
                                  error);
        ASSERT_GT(m_port, 0) << error.toStdString();
        if (s.askPrinter) {
            // The jobs go to the system's printer, not into the PDF folder.
            IniFile deployment;
            const QString path = QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg"));
            deployment.Load(path);
            deployment.SetValue(QStringLiteral("Deployment"), QStringLiteral("PrintPdfFolder"),
                                QString());
            ASSERT_TRUE(deployment.Save(path, true));
            ASSERT_TRUE(
                AyarDosyasinaMetinYaz(QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg")),
                                      QStringLiteral("GenelParametreler"),
                                      QStringLiteral("ASKPRINTER"), QStringLiteral("0")));
        }
        // Qt keeps connections in a registry by name; a fresh UUID keeps this one apart from any
        // other in the process.
        const QString name = QUuid::createUuid().toString();
        {
            // The inner block ends the life of q and db before removeDatabase is called. Qt warns
            // that the connection is still in use if either object outlives it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_x.StorePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "INSERT INTO BV_ECRDEF (TYPE_, POSTYPE, IPNO, PORTNO, TERMINALID, MERCHANTID, "
                "CURRCODE, BANKACCCODE, EMQDELAY) "
                "VALUES (2, 2, '127.0.0.1', :P, 'ASH01', 'LIC-1', '949', 'BONUS', 15)"));
            q.bindValue(QStringLiteral(":P"), QString::number(m_port));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            // BONUS is also the BANKACCCODE of the terminal row above; change the two together.
            ASSERT_TRUE(q.exec(QStringLiteral(
                "INSERT INTO BV_PAYMENTKEY (TYPE_, CODE, KEYNO) VALUES (1, 'BONUS', 4)")))
                << q.lastError().text().toStdString();
            q.prepare(QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, NAME_, TEMPLATE) "
                                     "VALUES (15, :N, :T)"));
            q.bindValue(QStringLiteral(":N"), kAdded);
            q.bindValue(QStringLiteral(":T"), QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="KrediKartSlip">
  <page width="72.5" height="120" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="detail" height="12">
    <label name="lblBaslik" caption="MAĞAZA SLİP TASARIMI" x="0" y="0" width="60" height="5"/>
    <text name="onay" pipeline="KrediKartSlip" field="AUTHCODE" x="0" y="6" width="60" height="5"/>
  </band>
</report>)"));
            // The statement is prepared in every story but run only when a second design is
            // wanted, so the shippedOnly store keeps its single one.
            if (!s.shippedOnly) {
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    void TearDown() override
    {
        // Reported before StopTill, while the till is still up.
        if (HasFailure())
            m_x.ReportFailure();
        m_x.StopTill();
        // The process was never started if SetUp failed or skipped early. Waiting after the kill
        // lets it end before the QProcess is destroyed.
        if (m_sim.state() != QProcess::NotRunning) {
            m_sim.kill();
            m_sim.waitForFinished(5000);
        }
    }

    // Full paths, sorted by name as QDir does by default. A folder that does not exist yet gives
    // an empty list, so this can be polled before the first print.
    QStringList PdfFolderJobs() const
    {
        QDir folder(QDir(m_x.Home()).filePath(QStringLiteral("Prints")));
        QStringList out;
        for (const QString &f : folder.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            out << folder.filePath(f);
        return out;
    }

    // The terminal approved: the chooser lists both designs, newest first,
    // and nothing is chosen yet; the second is touched and printed.
    void ChooseTheShippedDesign()
    {
        const Story &s = GetParam();
        ASSERT_TRUE(m_x.WaitFor(
            [&](const ControlMapView &m) {
                return m.Active() == kChooser && m.Modal() == kChooser;
            },
            30000));
        const ControlMapView list = m_x.LastMap();
        EXPECT_EQ(list.Rows(kChooser, QStringLiteral("lvRaporlar")), 2);
        // toBool(true) makes a missing button or property count as enabled, so this check fails
        // rather than passing on a control that is not there.
        EXPECT_FALSE(list.ControlObject(kChooser, QStringLiteral("lblButtons_Tamam"))
                         .value(QStringLiteral("enabled"))
                         .toBool(true));
        if (!s.askPrinter && !s.bare)
            m_x.Screenshot(QStringLiteral("45-card-slip-chooser"));
        // Rows count from 0: the added design is row 0 and the shipped one row 1.
        ASSERT_TRUE(m_x.ClickItem(kChooser, QStringLiteral("lvRaporlar"), 1));
        // Confirms that the touch reached the right row before OK is pressed. The label must start
        // with "[Kredi Kartı Slipi] ," and end with " ,Kredi Kartı Slipi"; on a timeout the text
        // last seen is printed.
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            const QString info = m.Text(kChooser, QStringLiteral("lblRaporBilgisi"));
            return info.startsWith(QLatin1Char('[') + kShipped + QStringLiteral("] ,")) &&
                   info.endsWith(QStringLiteral(" ,") + kShipped);
        })) << m_x.LastMap().Text(kChooser, QStringLiteral("lblRaporBilgisi")).toStdString();
        ASSERT_TRUE(m_x.Click(kChooser, QStringLiteral("lblButtons_Tamam")));
    }

    XSession m_x;
    QProcess m_sim;
    int m_port = 0;
};

TEST_P(CardSlipThroughX, ACardPaymentPrintsItsSlipFromTheStoresDesigns)
{
    const Story &s = GetParam();
    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(QStringLiteral("formClientConfig")));
    ASSERT_TRUE(m_x.Click(QStringLiteral("formClientConfig"), QStringLiteral("btnOk")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu, 30000));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, QStringLiteral("edtEntrance")));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    // Polls the store rather than the screen, so payment starts only once the scanned line has
    // been written.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt() == 1;
    }));
    // Later checks are relative to this count, so jobs already in the queue do no harm: with 1
    // before, the slip is job 2.
    const int jobsBefore = s.askPrinter ? PrintServer::Get().JobCount() : 0;

    const QString screen = QStringLiteral("formPartialPaying");
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_EvraklaOdeme")));
    ASSERT_TRUE(m_x.WaitForActive(screen));
    ASSERT_TRUE(m_x.Click(screen, QStringLiteral("lblButtons_Credit1")));
    ASSERT_TRUE(
        m_x.WaitForFocus(QStringLiteral("formMakePayment"), QStringLiteral("currEdtTutar")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));

    if (s.shippedOnly) {
        // One design prints at once: there is nothing to choose.
        bool listed = false;
        ASSERT_TRUE(m_x.WaitFor(
            [&](const ControlMapView &m) {
                // Latches: a chooser seen in any polled map stays recorded even if it has closed
                // by the time the PDF appears.
                listed = listed || m.Windows().contains(kChooser);
                return !PdfFolderJobs().isEmpty();
            },
            30000))
            << "no slip in Prints";
        EXPECT_FALSE(listed);
    } else {
        // An ASSERT inside the helper returns only from the helper; this wrapper ends the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(ChooseTheShippedDesign());
    }

    QString pdf;
    if (s.askPrinter) {
        const QString dialog = QStringLiteral("dlgPrinter");
        // The system's printer dialog, not a till screen: the till's layout
        // checks are not asked of it.
        ASSERT_TRUE(
            m_x.WaitFor([&](const ControlMapView &m) { return m.Active() == dialog; }, 30000))
            << "the printer dialog comes first";
        // Nothing may reach the queue until the dialog is confirmed.
        EXPECT_EQ(PrintServer::Get().JobCount(), jobsBefore);
        // No "please wait" while the till waits for the cashier.
        EXPECT_FALSE(HasWindowOfClass(m_x.LastMap(), QStringLiteral("TformWaitPanel")));
        if (!s.bare)
            m_x.Screenshot(QStringLiteral("46-card-slip-printer-dialog"));
        ASSERT_TRUE(m_x.WaitForPlaced(dialog));
        m_x.Settle(500);
        ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
        pdf = PrintServer::Get().WaitForJob(jobsBefore + 1);
        ASSERT_FALSE(pdf.isEmpty()) << "no job reached the printer";
        // Shows that the emptied PrintPdfFolder setting held and the slip went to the printer
        // alone.
        EXPECT_TRUE(PdfFolderJobs().isEmpty());
    } else {
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return !PdfFolderJobs().isEmpty(); }))
            << "no slip in Prints";
        pdf = PdfFolderJobs().first();
        EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QStringLiteral("Rapor15_")));
    }
    const QString text = PdfText(pdf);
    // Adds the slip's text to every failure reported from here to the end of the test.
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.contains(QStringLiteral("KREDI KARTI SLIPI")));
    EXPECT_FALSE(text.contains(QStringLiteral("MAGAZA SLIP TASARIMI")));
    EXPECT_TRUE(text.contains(QStringLiteral("A1B2")));
    EXPECT_TRUE(text.contains(QStringLiteral("000123")));

    // The chooser closed with its print; the payment is booked and the sale saved.
    ASSERT_TRUE(m_x.WaitForActive(kSales, 30000));
    EXPECT_FALSE(m_x.LastMap().Windows().contains(kChooser));
    // The payment row must exist before the sale is saved by the next click.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 1;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    }));
    // The same reference is searched for on the slip above, which ties the paper to the stored
    // payment. The semicolon makes the match exact: "RefNo=0001234;" would not pass.
    EXPECT_TRUE(m_x.StoreValue(QStringLiteral("SELECT SLIPDTL FROM BV_STPAYMENT WHERE TYPE_ = 1"))
                    .toString()
                    .startsWith(QStringLiteral("RefNo=000123;")));
}

// Stories with three values leave shippedOnly at false. The lambda replaces the default numbering,
// so a run ends in "/PdfFolder_bare" rather than "/1".
INSTANTIATE_TEST_SUITE_P(
    Stories, CardSlipThroughX,
    ::testing::Values(Story{"PdfFolder", false, false}, Story{"PdfFolder_bare", false, true},
                      Story{"PrinterDialog", true, false}, Story{"PrinterDialog_bare", true, true},
                      Story{"ShippedDesign", false, false, true}),
    [](const ::testing::TestParamInfo<Story> &i) { return std::string(i.param.name); });
