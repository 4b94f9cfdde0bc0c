/*
 * Drives the till program through an X session, saves sales and compares the text of the printed
 * PDFs with the store database, the screens and the debug log. The fixture prepares the print
 * server, the session and the demo store but leaves the till stopped, so a test can still change
 * designs, parameters or Deployment.cfg. Control then runs from OpenSalesScreen through RingUp to
 * PayCashAndSave, after which Jobs waits for the PDFs. The print server is shared through
 * PrintServer::Get(), so jobs are counted from a baseline taken in SetUp. Both settings of the
 * window manager run the same tests.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include "PrivatePrintServer.h"
#include "XSession.h"

// What a saved sale prints as a cashier sees it: the real program on a demo
// store, printing to a print server of the test's own, with and without a
// window manager. Every job is read back from the PDF the queue kept.

namespace {

// These names are matched as plain text against the control map the till reports. The entry box
// has the same name on the sales screen and on the surcharge box, so kEntry is passed together
// with a form name.
const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMain = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kChooser = QStringLiteral("formUserReportsList");
const QString kSurcharge = QStringLiteral("formSurcharge");
const QString kEntry = QStringLiteral("edtEntrance");
const QString kList = QStringLiteral("lvRaporlar");

// The prices feed the expected texts below: 15,00 + 42,50 + 89,90 gives the 147,40 of the first
// test, and the milk alone gives 42,50. A price change in the demo store has to be followed there.
const QString kBread = QStringLiteral("8691234010013");   // Ekmek 350 g, 15,00
const QString kMilk = QStringLiteral("8691234010020");    // Tam Yağlı Süt 1 L, 42,50
const QString kYoghurt = QStringLiteral("8691234010037"); // Süzme Yoğurt 1 kg, 89,90

// Makes an SQL text literal by doubling the single quotes inside, so that "a'b" becomes 'a''b'.
// The double quotes of a design's XML pass through unchanged.
QString Quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// A one-band design (its captions plain ASCII: the demo folds the Turkish
// letters of a design's labels): a fixed caption, then the named fields of `pipeline`,
// each after "NAME:" on one line per row.
QString Design(const QString &pipeline, const QString &caption, const QStringList &fields)
{
    QString parts = QStringLiteral("    <label name=\"lblCaption\" caption=\"%1\" x=\"0\" y=\"0\" "
                                   "width=\"60\" height=\"5\"/>\n")
                        .arg(caption);
    // The first field starts 2 units to the right of the caption, which is 60 wide.
    int x = 62;
    for (const QString &f : fields) {
        // %1 is the field name in four places, so the chained arg() calls fill it everywhere at
        // once. For the first field the label stands at 62 and the value at 97, one unit after the
        // label's 34. Later calls would also replace a percent sign and digit brought in by an
        // earlier value, so field names must not hold one.
        parts += QStringLiteral("    <label name=\"l%1\" caption=\"%1:\" x=\"%2\" y=\"0\" "
                                "width=\"34\" height=\"5\"/>\n"
                                "    <text name=\"t%1\" pipeline=\"%3\" field=\"%1\" x=\"%4\" "
                                "y=\"0\" width=\"44\" height=\"5\"/>\n")
                     .arg(f)
                     .arg(x)
                     .arg(pipeline)
                     .arg(x + 35);
        // 82 is the label of 34, a gap of 1, the value of 44 and a gap of 3; the second field
        // therefore starts at 144.
        x += 82;
    }
    // The page grows with the fields, so that a row stays on one line: one field gives a width of
    // 148, three give 312. The 4 added are the left and right margins. The parts go in last, so no
    // later arg() call can touch a percent sign in the caption.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<report version=\"1\" mainPipeline=\"%1\">\n"
                          "  <page width=\"%2\" height=\"100\" marginLeft=\"2\" marginTop=\"2\" "
                          "marginRight=\"2\" marginBottom=\"2\" printer=\"Default\"/>\n"
                          "  <band type=\"detail\" height=\"6\">\n%3  </band>\n</report>")
        .arg(pipeline)
        .arg(x + 4)
        .arg(parts);
}

// The parameter is handed to the session as its windowManager option. The helpers are void
// wherever they use ASSERT macros, because such a macro returns from the function it stands in.
class ReceiptsThroughX : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        PrintServer &server = PrintServer::Get();
        // Start answers with a problem text, empty on success. A machine without a print server
        // skips the test, and any other problem fails it. Both macros leave SetUp, and GoogleTest
        // then omits the test body but still calls TearDown.
        if (const QString problem = server.Start(); !problem.isEmpty()) {
            if (server.Absent())
                GTEST_SKIP() << problem.toStdString();
            FAIL() << problem.toStdString();
        }
        QString error;
        XSession::Options o;
        o.windowManager = GetParam();
        ASSERT_TRUE(m_x.Start(o, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
        // A fatal failure inside a helper ends only that helper. This wrapper is what stops the
        // caller as well, which is why the helper calls in the tests carry it too. The call must
        // follow MakeDemoStore, whose Deployment.cfg it edits.
        ASSERT_NO_FATAL_FAILURE(PrintToTheQueue());
        // Taken while the till is not yet running, so a job numbered above this count belongs to
        // this test.
        m_jobs = server.JobCount();
    }
    void TearDown() override
    {
        // This also runs after a SetUp that failed, so ReportFailure can be reached before the
        // session has started.
        if (HasFailure())
            m_x.ReportFailure();
    }

    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(m_x.StoreExec(sql, error)) << sql.toStdString() << ": " << error.toStdString();
    }
    // toInt gives 0 for anything that is not a number, so a 0 from here does not tell a count of
    // zero from a query that gave no value.
    int Value(const QString &sql) { return m_x.StoreValue(sql).toInt(); }

    // The demo prints into a folder; this till has the default printer only.
    void PrintToTheQueue()
    {
        // Edits one line of the settings file in place; "PrintPdfFolder=Prints" becomes
        // "PrintPdfFolder=" and the rest stays. It has to run while the till is stopped, before
        // the StartTill that should see the change. The last test calls it a second time to take
        // its own folder away again.
        QFile f(QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        // (?m) lets ^ and $ match at line ends, and the dot does not cross a line break, so the
        // match covers just this setting. If the key were absent, the replacement would change
        // nothing, and the assertion below stops the test instead.
        static const QRegularExpression folder(QStringLiteral("(?m)^PrintPdfFolder=.*$"));
        ASSERT_TRUE(text.contains(folder)) << text.toStdString();
        text.replace(folder, QStringLiteral("PrintPdfFolder="));
        // Truncate matters because the new text is shorter than the old one; leftover bytes would
        // otherwise stay at the end. The file is closed, and its buffer written, when f goes out
        // of scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    void AddDesign(int type, const QString &name, const QString &xml)
    {
        // The type decides when a design is used: the tests pass 0 for receipts, 12 for gift
        // cheques and 13 for surcharge slips. Name and XML go into one two-argument arg() call,
        // which fills both places in a single pass and so leaves percent signs inside them alone.
        ASSERT_NO_FATAL_FAILURE(
            Exec(QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, NAME_, TEMPLATE, CREATEDDATE, "
                                "MODIFIEDDATE) VALUES (%1, %2, %3, '2026-01-01 08:00:00', "
                                "'2026-01-01 08:00:00')")
                     .arg(type)
                     .arg(Quoted(name), Quoted(xml))));
    }

    void OpenSalesScreen()
    {
        // Written for the first start of a store, where the configuration form comes before the
        // login. A later start goes straight to the login, so the last test repeats the remaining
        // steps itself. Each field must hold the focus before its text is typed, or the keys would
        // land in the control that had it before.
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

    // Scans in one burst, as fast as a scanner types.
    void RingUp(const QStringList &barcodes)
    {
        // The count is taken relative to the lines already there. Each scan has to add one line of
        // its own for the wait to end: from an empty journal, three barcodes wait for 3.
        const int before = Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE"));
        for (const QString &b : barcodes)
            ASSERT_TRUE(m_x.Scan(b));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) ==
                   before + barcodes.size();
        }));
        // The rows can be in the store before the screen has finished with them. The next click or
        // scan waits until the entry box is empty and has the keys again.
        ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
            return m.Active() == kSales && m.Focus() == kEntry && m.Text(kSales, kEntry).isEmpty();
        }));
    }

    // "Nakit", then "Kaydet"; the time of the click on "Kaydet" in `saved`.
    void PayCashAndSave(QElapsedTimer *saved = nullptr)
    {
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
        // This is an absolute count, not one relative to earlier payments, so the helper fits a
        // sale that has no payment yet.
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")) == 1;
        }));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
        // The clock starts once Click has returned, so the time spent on delivering the click is
        // not part of the measured time.
        if (saved)
            saved->start();
    }

    // A surcharge through the sales screen's "Masraf" box: the amount typed,
    // the code picked by its place in the list, then the key of its kind.
    void Surcharge(const QString &amount, int codeRow, const QString &kind)
    {
        const int before = Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE"));
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Masraf")));
        ASSERT_TRUE(m_x.WaitForFocus(kSurcharge, kEntry));
        ASSERT_TRUE(m_x.Type(amount));
        ASSERT_TRUE(m_x.Click(kSurcharge, QStringLiteral("lkpEdtMasrafKodu")));
        // Builds the key presses for the list: a codeRow of 3 gives "Down Down Down Return", and 0
        // gives only "Return". The row number therefore depends on the order of the codes in the
        // demo store, with the empty row at 0.
        QStringList keys(codeRow, QStringLiteral("Down"));
        keys << QStringLiteral("Return");
        ASSERT_TRUE(m_x.Key(keys.join(QLatin1Char(' '))));
        ASSERT_TRUE(m_x.Click(kSurcharge, kind));
        // Both conditions are needed: the box must be closed and the surcharge must stand as one
        // more journal line. Without the second, the next step could start before the line is
        // stored.
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Active() == kSales &&
                   Value(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")) == before + 1;
        })) << kind.toStdString();
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    }

    // The texts of the queue's jobs since the story began, once `count` were
    // written (empty after 15 s without the last one).
    QStringList Jobs(int count)
    {
        // The texts come in queue order, which the tests do not rely on; they find a slip by its
        // caption through Containing. One missing job empties the whole result, so callers check
        // the size before they use the texts.
        QStringList texts;
        for (int i = 1; i <= count; ++i) {
            const QString pdf = PrintServer::Get().WaitForJob(m_jobs + i);
            if (pdf.isEmpty())
                return {};
            // -layout keeps texts printed side by side on one line, which the row checks of the
            // surcharge test need. The final "-" sends the text to standard output.
            texts << RunReader(QStringLiteral("pdftotext"),
                               {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        }
        return texts;
    }
    int NewJobs() const { return PrintServer::Get().JobCount() - m_jobs; }

    QString DebugLog() const
    {
        // The file name carries the current day as day, month and two-digit year without
        // separators, worked out anew at each call. A file that cannot be opened gives an empty
        // text, in which every search for a log line fails.
        QFile f(QDir(m_x.Home())
                    .filePath(QStringLiteral("Log/DebugLog") +
                              QDate::currentDate().toString(QStringLiteral("ddMMyy")) +
                              QStringLiteral(".txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    XSession m_x;
    int m_jobs = 0;
};

QStringList Containing(const QStringList &texts, const QString &part)
{
    // A text is taken once however often the part occurs in it, so the size of the result counts
    // jobs and not occurrences.
    QStringList out;
    for (const QString &t : texts)
        if (t.contains(part))
            out << t;
    return out;
}

} // namespace

TEST_P(ReceiptsThroughX, ASavedSaleComesOutOfThePrinterAfterItIsCommitted)
{
    // The order of saving and printing is read from the debug log at the end, so the log has to be
    // switched on before the till starts.
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral("UPDATE BV_PARAMETERS SET DEBUGLOG = 1")));
    // With exactly one receipt design the print needs no choice; the next test shows the chooser
    // that two designs bring.
    ASSERT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_DESIGN WHERE TYPE_ = 0")), 1)
        << "the demo's one receipt design";
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(RingUp({kBread, kMilk, kYoghurt}));
    QElapsedTimer saved;
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave(&saved));

    // The job is awaited directly and not through Jobs, so that the elapsed time below does not
    // include the run of pdftotext.
    const QString pdf = PrintServer::Get().WaitForJob(m_jobs + 1);
    ASSERT_FALSE(pdf.isEmpty()) << "no receipt reached the queue";
    EXPECT_LE(saved.elapsed(), 10000) << "the receipt came late";
    const QString text = RunReader(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    SCOPED_TRACE(text.toStdString());
    for (const char *part :
         {"Ekmek 350 g", "Tam Yağlı Süt 1 L", "Süzme Yoğurt 1 kg", "TOPLAM", "147,40"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 1);
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry)) << "the screen waits for the next customer";
    m_x.Screenshot(QStringLiteral("01-printed"));

    const QString log = DebugLog();
    const qsizetype committed = log.indexOf(QStringLiteral("LokalSatisSonlandir Finally Begin"));
    const qsizetype found = log.indexOf(QStringLiteral("TFisYazdirThread FisYazdir design found"));
    // indexOf gives -1 for a missing line, and -1 would count as "before" in the comparison below.
    // Both positions are therefore checked first. The later check for the print's own line needs
    // no such step, as -1 is never greater than a found position.
    ASSERT_GE(committed, 0) << log.toStdString();
    ASSERT_GE(found, 0) << log.toStdString();
    EXPECT_LT(committed, found) << "the print ran before the save was committed";
    EXPECT_GT(log.indexOf(QStringLiteral("TFisYazdirThread DirektYazdir begin")), found);
    EXPECT_EQ(NewJobs(), 1);
}

TEST_P(ReceiptsThroughX, WithTwoDesignsTheCashierPicksTheOneThatPrints)
{
    // The demo's design has to go, since the test expects a list of exactly the two designs added
    // here.
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral("DELETE FROM BV_DESIGN WHERE TYPE_ = 0")));
    ASSERT_NO_FATAL_FAILURE(
        AddDesign(0, QStringLiteral("Kısa Fiş"),
                  Design(QStringLiteral("Fisler"), QStringLiteral("KISA FIS"), {"NETTOTAL"})));
    ASSERT_NO_FATAL_FAILURE(
        AddDesign(0, QStringLiteral("Uzun Fiş"),
                  Design(QStringLiteral("Fisler"), QStringLiteral("UZUN FIS"), {"NETTOTAL"})));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(RingUp({kMilk}));
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave());

    ASSERT_TRUE(m_x.WaitForActive(kChooser)) << "the chooser after the save";
    EXPECT_EQ(m_x.LastMap().Modal(), kChooser) << "the chooser is on top";
    // The form can be active before its list is filled, so the row count is awaited separately.
    ASSERT_TRUE(
        m_x.WaitFor([](const ControlMapView &m) { return m.Items(kChooser, kList).size() == 2; }));
    const QStringList listed = m_x.LastMap().Items(kChooser, kList);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 1)
        << "the sale is saved before it is printed";
    m_x.Screenshot(QStringLiteral("01-chooser"));
    EXPECT_EQ(NewJobs(), 0) << "nothing prints before the choice";
    // Picking the second row shows that the choice decides, as a print that simply took the first
    // design would carry the other caption. The name is read from the list, so the test does not
    // depend on the order in which the two are shown.
    const QString second = listed.value(1);
    ASSERT_TRUE(m_x.ClickItem(kChooser, kList, second));
    // If the map gives no "enabled" value for the button, the default passed to toBool counts it
    // as enabled.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.ControlObject(kChooser, QStringLiteral("lblButtons_Tamam"))
            .value(QStringLiteral("enabled"))
            .toBool(true);
    })) << "the choice enables Tamam";
    ASSERT_TRUE(m_x.Click(kChooser, QStringLiteral("lblButtons_Tamam")));

    const QStringList texts = Jobs(1);
    ASSERT_EQ(texts.size(), 1);
    // Design names are Turkish while the printed captions are ASCII, so the name picked is
    // translated into the caption expected on paper.
    const QString chosen = second == QStringLiteral("Kısa Fiş") ? QStringLiteral("KISA FIS")
                                                                : QStringLiteral("UZUN FIS");
    const QString other = chosen == QStringLiteral("KISA FIS") ? QStringLiteral("UZUN FIS")
                                                               : QStringLiteral("KISA FIS");
    EXPECT_TRUE(texts.first().contains(chosen)) << texts.first().toStdString();
    EXPECT_FALSE(texts.first().contains(other)) << texts.first().toStdString();
    // The design prints NETTOTAL as it comes, so either decimal sign is accepted, and "42,5" also
    // matches "42,50".
    EXPECT_TRUE(texts.first().contains(QStringLiteral("42,5")) ||
                texts.first().contains(QStringLiteral("42.5")))
        << texts.first().toStdString();
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry)) << "the chooser gives the keys back";
    // The pause gives an unwanted second print time to arrive; without it, the count of 1 could be
    // read too early to mean anything.
    m_x.Settle(1000);
    EXPECT_EQ(NewJobs(), 1) << "one print of the chosen design";
}

TEST_P(ReceiptsThroughX, ASurchargedSalePrintsItsSurchargeSlipFromTheOnlyDesign)
{
    // The demo's receipt design stays in place beside this one, so the sale yields two jobs, a
    // slip and a receipt.
    ASSERT_NO_FATAL_FAILURE(
        AddDesign(13, QStringLiteral("Masraf Fişi"),
                  Design(QStringLiteral("Masraf"), QStringLiteral("MASRAF SATIRI"),
                         {"SURCH_CODE", "ITEMNAME", "TOTAL"})));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(RingUp({kYoghurt}));
    // The codes after the empty row: HEDIYEPAKET, MONTAJ, POSET, TESLIMAT.
    ASSERT_NO_FATAL_FAILURE(
        Surcharge(QStringLiteral("25"), 4, QStringLiteral("lblMenu_MlzTutarMasraf")));
    ASSERT_NO_FATAL_FAILURE(
        Surcharge(QStringLiteral("10"), 3, QStringLiteral("lblMenu_BelgeTutarMasraf")));
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave());

    // Unlike the receipt in the first test, the surcharge slip asks even though its type has a
    // single design.
    ASSERT_TRUE(m_x.WaitForActive(kChooser)) << "the surcharge slip's chooser";
    EXPECT_EQ(m_x.LastMap().Text(kChooser, QStringLiteral("lblInheritedMenuBar")),
              QStringLiteral("Masraf"));
    ASSERT_TRUE(
        m_x.WaitFor([](const ControlMapView &m) { return !m.Items(kChooser, kList).isEmpty(); }));
    EXPECT_EQ(m_x.LastMap().Items(kChooser, kList), QStringList{QStringLiteral("Masraf Fişi")});
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE IN (4, 14)")), 2);
    m_x.Screenshot(QStringLiteral("01-surcharge-chooser"));
    ASSERT_TRUE(m_x.ClickItem(kChooser, kList, QStringLiteral("Masraf Fişi")));
    ASSERT_TRUE(m_x.Click(kChooser, QStringLiteral("lblButtons_Tamam")));

    // The slip and the receipt, which waited for the chooser.
    const QStringList texts = Jobs(2);
    ASSERT_EQ(texts.size(), 2);
    const QStringList slips = Containing(texts, QStringLiteral("MASRAF SATIRI"));
    ASSERT_EQ(slips.size(), 1) << texts.join(QStringLiteral("\n----\n")).toStdString();
    EXPECT_EQ(Containing(texts, QStringLiteral("TOPLAM")).size(), 1) << "the receipt";
    // The band is printed once for each surcharge and repeats its caption each time, so the lines
    // holding the caption are the rows of the report: two here.
    const QStringList rows =
        slips.first().split(QLatin1Char('\n')).filter(QStringLiteral("MASRAF SATIRI"));
    SCOPED_TRACE(slips.first().toStdString());
    ASSERT_EQ(rows.size(), 2);
    // The rows are told apart by code: TESLIMAT is row 4 of the code list, entered with 25 on the
    // item, and POSET is row 3, entered with 10 on the document.
    const QStringList line = rows.filter(QStringLiteral("TESLIMAT"));
    const QStringList document = rows.filter(QStringLiteral("POSET"));
    ASSERT_EQ(line.size(), 1);
    ASSERT_EQ(document.size(), 1);
    EXPECT_TRUE(line.first().contains(QStringLiteral("Süzme Yoğurt 1 kg")));
    EXPECT_TRUE(line.first().contains(QStringLiteral("25")));
    // The document surcharge belongs to no item: nothing between its labels.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("ITEMNAME:\\s+TOTAL:\\s+10"))
                    .match(document.first())
                    .hasMatch())
        << document.first().toStdString();
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    m_x.Settle(1000);
    EXPECT_EQ(NewJobs(), 2);
}

TEST_P(ReceiptsThroughX, ASaleEarningThreeGiftChequesPrintsEachWithItsOwnNumber)
{
    // Three cheques of 20 for any receipt of the day, for every customer.
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral(
        "INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, DISCTYPE, CUSTGRPCODE, PAYMENTTYPE, "
        "FIRSTTOTAL, LASTTOTAL, SHOPPINGTOTAL, GIVEITEMAMOUNT, DISCPRICE, TAKENITEMAMOUNT, "
        "PUANCALCTYPE, BEGDATE, ENDDATE, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY, "
        "SUNDAY, DESCRIPTION_) VALUES (1, 114, 1, '', 0, 0, 100000, 0, 3, 20, 30, 1, "
        "'2024-01-01 00:00:00', '2099-12-31 23:59:59', 1, 1, 1, 1, 1, 1, 1, 'Üç hediye çeki')")));
    ASSERT_NO_FATAL_FAILURE(AddDesign(
        12, QStringLiteral("Hediye Çeki"),
        Design(QStringLiteral("Cek"), QStringLiteral("HEDIYE CEKI"), {"CHEQUENO", "PUANPRICE"})));
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(RingUp({kBread, kYoghurt}));
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave());

    // Three cheques and the receipt.
    const QStringList texts = Jobs(4);
    ASSERT_EQ(texts.size(), 4) << "jobs so far: " << NewJobs();
    const QStringList cheques = Containing(texts, QStringLiteral("HEDIYE CEKI"));
    ASSERT_EQ(cheques.size(), 3) << texts.join(QStringLiteral("\n----\n")).toStdString();
    EXPECT_EQ(Containing(texts, QStringLiteral("TOPLAM")).size(), 1) << "the receipt";
    const int ref = Value(QStringLiteral("SELECT LOGICALREF FROM BV_STFICHE"));
    QStringList stored;
    // StoreValue gives one value at a time, so the numbers are fetched by offset 0, 1 and 2. The
    // fixed ORDER BY keeps the offsets from returning the same row twice.
    for (int i = 0; i < 3; ++i)
        stored << m_x.StoreValue(QStringLiteral("SELECT CHEQUENO FROM BV_PUANLINE WHERE TYPE_ = 2 "
                                                "AND STFICHEREF = %1 ORDER BY LOGICALREF "
                                                "LIMIT 1 OFFSET %2")
                                     .arg(ref)
                                     .arg(i))
                      .toString();
    ASSERT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_PUANLINE WHERE TYPE_ = 2")), 3);
    // Each stored number on exactly one slip, and each slip with one number.
    for (const QString &no : stored) {
        // The length check also rules out an empty number, which contains() would find in every
        // slip.
        ASSERT_EQ(no.size(), 16) << no.toStdString();
        EXPECT_EQ(Containing(cheques, no).size(), 1) << no.toStdString();
    }
    // The loop above would still accept one slip with two numbers beside a slip with none.
    // Counting from the side of the slips excludes that.
    for (const QString &slip : cheques) {
        int numbers = 0;
        for (const QString &no : stored)
            numbers += slip.contains(no) ? 1 : 0;
        EXPECT_EQ(numbers, 1) << slip.toStdString();
        EXPECT_TRUE(slip.contains(QStringLiteral("20"))) << slip.toStdString();
    }
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    m_x.Screenshot(QStringLiteral("01-cheques-printed"));
    m_x.Settle(1000);
    EXPECT_EQ(NewJobs(), 4);
}

// The demo's own setting: the receipt lands in its "Prints" folder and the
// cashier goes on; a till with neither that folder nor any printer saves
// without a word over the sales screen.
TEST_P(ReceiptsThroughX, ThePrintAfterASaveNeverStopsTheCashier)
{
    // The second half waits for a log line to learn that a print was skipped, which needs the
    // debug log.
    ASSERT_NO_FATAL_FAILURE(Exec(QStringLiteral("UPDATE BV_PARAMETERS SET DEBUGLOG = 1")));
    const QString deployment = QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg"));
    const QDir prints(QDir(m_x.Home()).filePath(QStringLiteral("Prints")));
    {
        // The block closes the file before the till starts and reads it.
        QFile f(deployment);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Undoes what SetUp did through PrintToTheQueue, turning an empty "PrintPdfFolder=" into
        // "PrintPdfFolder=Prints". The replacement does nothing if the line has another form, so
        // the result is checked before it is written.
        const QString text = QString::fromUtf8(f.readAll())
                                 .replace(QStringLiteral("PrintPdfFolder=\n"),
                                          QStringLiteral("PrintPdfFolder=Prints\n"));
        f.close();
        ASSERT_TRUE(text.contains(QStringLiteral("PrintPdfFolder=Prints")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen());
    ASSERT_NO_FATAL_FAILURE(RingUp({kMilk, kYoghurt}));
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave());
    // Reads the directory anew at each call, so the same lambda serves the polling here and the
    // final check that no second PDF appeared.
    const auto pdfs = [&] { return prints.entryList({QStringLiteral("*.pdf")}, QDir::Files); };
    QElapsedTimer t;
    t.start();
    while (pdfs().isEmpty() && t.elapsed() < 10000)
        QThread::msleep(50);
    ASSERT_EQ(pdfs().size(), 1) << "the receipt in the demo's folder";
    const QString text = RunReader(QStringLiteral("pdftotext"),
                                   {prints.filePath(pdfs().first()), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Süzme Yoğurt 1 kg"))) << text.toStdString();
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    EXPECT_EQ(m_x.LastMap().WindowCount(QStringLiteral("TfmMessageBox")), 0);
    EXPECT_EQ(NewJobs(), 0) << "nothing went to the printer";
    // The first till has to end before its settings are changed and a second one is started on the
    // same store.
    m_x.StopTill();

    // No folder, and a print server that is not there.
    PrintToTheQueue();
    // The till inherits the environment at the moment it starts, so the variable is changed just
    // for that call. It is put back before the result is asserted; otherwise a failed start would
    // leave the changed value to the rest of the test process.
    const QByteArray server = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", "127.0.0.1:9");
    QString error;
    const bool started = m_x.StartTill(error);
    qputenv("CUPS_SERVER", server);
    ASSERT_TRUE(started) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(kLogin));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("0001")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("123456")));
    ASSERT_TRUE(m_x.WaitForActive(kMain, 30000));
    ASSERT_TRUE(m_x.Click(kMain, QStringLiteral("lblMenu_SatisIslemleri")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_NO_FATAL_FAILURE(RingUp({kMilk}));
    ASSERT_NO_FATAL_FAILURE(PayCashAndSave());
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return DebugLog().contains(QStringLiteral("FisYazdir no printer; not printed"));
    })) << "the skipped print is logged";
    // The pause lets a message box appear if there is going to be one, so that the count of 0
    // below says something.
    m_x.Settle(1500);
    EXPECT_EQ(m_x.LastMap().Active(), kSales) << m_x.LastMap().Dump().toStdString();
    EXPECT_EQ(m_x.LastMap().WindowCount(QStringLiteral("TfmMessageBox")), 0);
    // One sale from each start of the till: the second is saved although it could not be printed.
    // The single PDF left in the folder is that of the first.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")), 2);
    EXPECT_EQ(pdfs().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ReceiptsThroughX, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &i) {
                             // The text becomes the end of the test name, as in
                             // WindowManager/ReceiptsThroughX.ThePrintAfterASaveNeverStopsTheCashier/bare.
                             // GoogleTest needs it to be different for each parameter.
                             return std::string(i.param ? "openbox" : "bare");
                         });
