/*
 * Runs print jobs through a CUPS queue and reads back the PDF that queue wrote, so what is checked
 * is the output of the whole print path and not the engine's own drawing. The steps that print
 * share one pattern: take the server's job count, print, wait for job number count + 1, then read
 * its pages with the poppler tools. Prints expected to fail or be cancelled compare the count
 * instead, which must stay as it was. The count therefore has to be taken before each print.
 * Printing goes first through the device class with a built-in receipt, then through a table of
 * options, and last through the command line tool in a process of its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "../ReceiptFixture.h"
#include "../ReportReaders.h"
#include "PrivatePrintServer.h"
#include "TestPaths.h"
#include "report/ReportBuiltIn.h"
#include "report/printer/ReportPrinter.h"

using namespace report;

namespace {

// Each test prints through the server; without cupsd they skip.
class PrinterQueue : public ::testing::Test
{
protected:
    // Both GTEST_SKIP and FAIL return from here, and gtest then leaves out the test body, so the
    // bodies can rely on a started server. An absent server skips the test; any other start
    // problem fails it.
    void SetUp() override
    {
        if (const QString problem = server.Start(); !problem.isEmpty()) {
            if (server.Absent())
                GTEST_SKIP() << problem.toStdString();
            FAIL() << problem.toStdString();
        }
    }

    // A reference, so the fixture does not own the server and its end does not destroy it.
    PrintServer &server = PrintServer::Get();
};

// EXPECT is used because the ASSERT macros return void and would not compile in a function with a
// result. The early return keeps a failed template from being dereferenced and hands its error on
// as a document without pages.
LayoutDocument Receipt()
{
    ReportData data;
    QString error;
    EXPECT_TRUE(ReceiptData(data, error)) << error.toStdString();
    const TemplateResult t = BuiltInLayout(QStringLiteral("receipt"));
    EXPECT_TRUE(t.ok()) << t.error.toStdString();
    if (!t.ok())
        return LayoutDocument{{}, t.error};
    return LayOut(*t.report, data);
}

// Sizes are in mm. The text box keeps 10 mm free at the left, top and right: a 72.5 mm wide page
// gets a box 52.5 mm wide.
LayoutPage TextPage(double width, double height, const QString &text)
{
    LayoutPage page;
    page.width = width;
    page.height = height;
    LayoutItem item;
    item.rect = QRectF(10, 10, width - 20, 8);
    item.text = text;
    page.items << item;
    return page;
}

} // namespace

// The receipt through the system's default queue: the PDF the queue wrote
// reads as the receipt, on a roll page cut after its content.
TEST_F(PrinterQueue, TheBuiltInReceiptPrintsOnTheDefaultQueue)
{
    // Read here as well as in Receipt() because the device takes its printer settings from the
    // template's page, which the laid out document does not hand back.
    const TemplateResult t = BuiltInLayout(QStringLiteral("receipt"));
    ASSERT_TRUE(t.ok());
    const int jobs = server.JobCount();
    PrinterDevice printer(t.report->page, PrintOptions{});
    QString error;
    // Fatal, since waiting below for a job that was not sent would be pointless.
    ASSERT_EQ(printer.Print(Receipt(), error), PrintResult::Printed) << error.toStdString();
    EXPECT_EQ(printer.PrinterName(), server.Queue());
    const QString pdf = server.WaitForJob(jobs + 1);
    ASSERT_FALSE(pdf.isEmpty()) << "the queue wrote no PDF";
    const PrintedPdf printed = ReadPdf(pdf);
    ASSERT_EQ(printed.sizes.size(), 1);
    // 72.5 mm is about 205.5 pt; rounding to whole points shifts a size by up to 0.18 mm, which
    // the tolerance covers.
    EXPECT_NEAR(printed.sizes[0].width(), 72.5, 0.3);
    EXPECT_LT(printed.sizes[0].height(), 150);
    QString text = printed.All();
    // All() has already turned line breaks and runs of blanks into single spaces, so removing
    // spaces leaves one unbroken string to search.
    text.remove(QLatin1Char(' '));
    EXPECT_EQ(FirstOutOfOrder(text, ReceiptTexts()), QString()) << text.toStdString();
}

// What reaches the queue for a printer name, copies, bin and the question
// before printing; a print that does not happen sends no job.
TEST_F(PrinterQueue, QueueCopiesBinAndTheQuestionBeforePrinting)
{
    // Two pages of different size in one document, to show that each page keeps its own size
    // within a single job.
    LayoutDocument document;
    document.pages << TextPage(210, 297, QStringLiteral("Birinci sayfa A4"))
                   << TextPage(72.5, 120, QStringLiteral("Rulo sayfa"));
    const QString queue = server.Queue();
    QString asked;
    const struct
    {
        // The rows below are filled by position, so a new member must go in the same place in each
        // row.
        const char *what;
        QString name;
        int copies;
        QString bin;
        std::function<bool(QPrinter &)> ask;
        PrintResult result;
        QString error;      // in the error text
        QString copiesSent; // "" when Qt repeats the pages itself
        QString option;     // among the job's options; "!" + one that must not be
    } cases[] = {
        {"the default",
         QStringLiteral("Default"),
         1,
         QString(),
         {},
         PrintResult::Printed,
         {},
         QStringLiteral("1"),
         QStringLiteral("!InputSlot")},
        {"by name",
         queue,
         1,
         QStringLiteral("Otomatik Seç"),
         {},
         PrintResult::Printed,
         {},
         QStringLiteral("1"),
         QStringLiteral("!InputSlot")},
        {"a name not installed",
         QStringLiteral("Kasa Yazıcısı 9"),
         1,
         QString(),
         {},
         PrintResult::Failed,
         QStringLiteral("Kasa Yazıcısı 9"),
         {},
         {}},
        {"copies and a bin",
         QString(),
         3,
         QStringLiteral("Tray2"),
         {},
         PrintResult::Printed,
         {},
         QStringLiteral("3"),
         QStringLiteral("InputSlot=Tray2")},
        {"cancelled at the question",
         queue,
         1,
         QString(),
         [](QPrinter &) { return false; },
         PrintResult::Cancelled,
         {},
         {},
         {}},
        {"the question changes the copies",
         QString(),
         1,
         QString(),
         [&asked](QPrinter &p) {
             // Written by the last row alone, which gives no printer name; the check after the
             // loop thus shows that the default queue was already chosen when the question was
             // asked.
             asked = p.printerName();
             p.setCopyCount(2);
             return true;
         },
         PrintResult::Printed,
         {},
         QStringLiteral("2"),
         {}},
    };
    for (const auto &c : cases) {
        const int jobs = server.JobCount();
        PrintOptions options;
        options.copies = c.copies;
        options.bin = c.bin;
        options.askPrinter = c.ask;
        PrinterDevice printer(c.name, options);
        QString error;
        EXPECT_EQ(printer.Print(document, error), c.result) << c.what;
        EXPECT_EQ(printer.Cancelled(), c.result == PrintResult::Cancelled) << c.what;
        if (c.result != PrintResult::Printed) {
            EXPECT_EQ(server.JobCount(), jobs) << c.what << ": nothing reaches the queue";
            EXPECT_TRUE(error.contains(c.error)) << c.what << ": " << error.toStdString();
            if (c.result == PrintResult::Cancelled) {
                EXPECT_TRUE(error.isEmpty()) << c.what;
                // Write() counts a cancelled print as success, so a caller has to ask Cancelled()
                // to tell it from a printed one. The same options bring the same refusal again.
                EXPECT_TRUE(PrinterDevice(c.name, options).Write(document, error)) << c.what;
            }
            continue;
        }
        QString copies, jobOptions;
        const QString pdf = server.WaitForJob(jobs + 1, &copies, &jobOptions);
        ASSERT_FALSE(pdf.isEmpty()) << c.what << ": the queue wrote no PDF";
        const PrintedPdf printed = ReadPdf(pdf);
        // Qt either asks the queue for the copies or repeats the pages.
        const int copiesWanted = c.copiesSent.toInt();
        const int pagesSent = int(printed.sizes.size());
        // The product holds either way. For three copies of the two pages, 2 pages with a copy
        // count of 3 and 6 pages with a count of 1 both give 6.
        EXPECT_EQ(pagesSent * copies.toInt(), 2 * copiesWanted) << c.what;
        // Fatal, because the checks below index the first two page sizes.
        ASSERT_GE(pagesSent, 2) << c.what;
        EXPECT_NEAR(printed.sizes[0].width(), 210, 0.5) << c.what;
        EXPECT_NEAR(printed.sizes[0].height(), 297, 0.5) << c.what;
        EXPECT_NEAR(printed.sizes[1].width(), 72.5, 0.3) << c.what;
        EXPECT_NEAR(printed.sizes[1].height(), 120, 0.3) << c.what;
        EXPECT_EQ(printed.Page(0), QStringLiteral("Birinci sayfa A4")) << c.what;
        EXPECT_EQ(printed.Page(1), QStringLiteral("Rulo sayfa")) << c.what;
        // The mark is cut off before the search: "!InputSlot" demands that "InputSlot" does not
        // occur. The row with the bin "Otomatik Seç" expects this too, so that name must not reach
        // the queue as a tray.
        if (c.option.startsWith(QLatin1Char('!')))
            EXPECT_FALSE(jobOptions.contains(c.option.mid(1)))
                << c.what << ": " << jobOptions.toStdString();
        else
            EXPECT_TRUE(jobOptions.contains(c.option))
                << c.what << ": " << jobOptions.toStdString();
    }
    EXPECT_EQ(asked, queue);
    // A layout that failed prints nothing and keeps its text.
    const int jobs = server.JobCount();
    QString error;
    EXPECT_EQ(PrinterDevice().Print(
                  LayoutDocument{{}, QStringLiteral("Rapor şablonu okunamadı: x")}, error),
              PrintResult::Failed);
    EXPECT_EQ(error, QStringLiteral("Rapor şablonu okunamadı: x"));
    EXPECT_EQ(server.JobCount(), jobs);
}

// The tool prints to a queue by name or to the default one, and names the
// queue it does not find.
TEST_F(PrinterQueue, TheToolPrintsToAQueue)
{
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("receipt.xml"));
    {
        // The block closes the file, which flushes it to disk before the tool opens it.
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BuiltInLayoutXml(QStringLiteral("receipt")));
    }
    // Relative to the directory of the test binary, so moving either binary in the build tree
    // breaks this path.
    const QString tool =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../../../../bin/ruvo-report");
    const QString json =
        TestSourcePath(QStringLiteral("tests/platform/report/fixtures/receipt.json"));
    // Both names must end at the same queue; the count is taken anew for each, as the first run
    // has already added a job.
    for (const QString &name : {QStringLiteral("Default"), server.Queue()}) {
        const int jobs = server.JobCount();
        QProcess p;
        p.start(tool, {QStringLiteral("render"), QStringLiteral("--template"), xml,
                       QStringLiteral("--data"), json, QStringLiteral("--printer"), name});
        // Also false when the tool could not be started; the exit code means nothing until the
        // process has finished.
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QString pdf = server.WaitForJob(jobs + 1);
        ASSERT_FALSE(pdf.isEmpty()) << name.toStdString();
        QString text = ReadPdf(pdf).All();
        text.remove(QLatin1Char(' '));
        EXPECT_EQ(FirstOutOfOrder(text, ReceiptTexts()), QString()) << name.toStdString();
    }
    const int jobs = server.JobCount();
    QProcess p;
    p.start(tool,
            {QStringLiteral("render"), QStringLiteral("--template"), xml, QStringLiteral("--data"),
             json, QStringLiteral("--printer"), QStringLiteral("Yok Böyle Yazıcı")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("Yok Böyle Yazıcı")));
    // The refused name must not fall back to the default queue, which would show up as one more
    // job.
    EXPECT_EQ(server.JobCount(), jobs);
}
