/*
 * Checks that laid-out reports written as .xlsx and .xls give back the expected rows and cells
 * when separate command-line readers open the files. A test gets its LayoutDocument from a
 * template through Laid or builds it by hand through Text and OnePage, then hands it to Write,
 * which picks the device for the format. ReadSheets runs the matching reader, and ParseCsv turns
 * its output into lists of cells to compare. Looping over kBoth lets one expectation serve both
 * writers. Number separators come from a shared setting, so a test that changes them must restore
 * them before it can return.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unzip.h>

#include "ReportReaders.h"
#include "app/FormatSettings.h"
#include "report/ReportXls.h"
#include "report/ReportXlsx.h"

using namespace report;

namespace {

using Sheet = QList<QStringList>;

enum class Kind { Xlsx, Xls };

// What a test needs to know about a format to run the same checks on both: which device and reader
// to use, the file extension, and the column limit that the too-wide case has to exceed.
struct Spreadsheet
{
    Kind kind;
    const char *suffix;
    int columns; // the most cells a row holds
};

// The column limits also appear in the error text that AFailedWriteLeavesNoFile expects, so they
// must agree with the limits the devices enforce.
const Spreadsheet kBoth[] = {{Kind::Xlsx, ".xlsx", 16384}, {Kind::Xls, ".xls", 256}};

// The kind alone picks the device; the path's extension plays no part. One test relies on this by
// writing to a file that has no extension.
std::unique_ptr<ReportDevice> Device(Kind kind, const QString &path)
{
    if (kind == Kind::Xlsx)
        return std::make_unique<XlsxDevice>(path);
    return std::make_unique<XlsDevice>(path);
}

// RFC 4180 records; a reader's padding of short rows with empty cells is dropped.
Sheet ParseCsv(const QString &text)
{
    Sheet rows;
    QStringList row;
    QString cell;
    // The any flag tells a row with a deliberately empty cell from a line with nothing on it. A
    // quote or comma sets it, so a line holding just two quotes has one empty cell before
    // trimming, while a blank line has none.
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote. The second is skipped
            // here, or the next turn would take it as the end of the cell: "a""b" reads as a"b.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                // Commas and line breaks inside quotes land here as cell text, which keeps a
                // two-line text in a single cell.
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = any = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
            any = true;
        } else if (c == QLatin1Char('\n')) {
            if (any || !cell.isEmpty())
                row << cell;
            // Trailing empty cells go, but leading and inner ones stay, since they carry the
            // column position: ",g,," becomes an empty cell followed by "g". A blank line still
            // adds an empty row, so row counts stay true to the file.
            while (!row.isEmpty() && row.last().isEmpty())
                row.removeLast();
            rows << row;
            row.clear();
            cell.clear();
            any = false;
        } else if (c != QLatin1Char('\r')) {
            cell += c;
            any = true;
        }
    }
    // Output that stops without a line break still yields its last row. After a final line break
    // nothing is pending, so no extra row appears.
    if (any || !cell.isEmpty()) {
        row << cell;
        rows << row;
    }
    return rows;
}

// Every sheet of the file as its reader shows it: xlsx2csv for Office Open
// XML, catdoc's xls2csv for Excel 97-2003.
QList<Sheet> ReadSheets(Kind kind, const QString &path)
{
    QList<Sheet> sheets;
    if (kind == Kind::Xlsx) {
        // The float option makes the reader show stored numbers rather than their cell formatting,
        // so 1234.5 is compared as "1234.5" whatever number format the cell has. The -a option
        // asks for all sheets.
        const QString text = RunReader(QStringLiteral("xlsx2csv"),
                                       {QStringLiteral("--ignore-formats"), QStringLiteral("float"),
                                        QStringLiteral("-a"), path});
        // Each sheet opens with a line of its own number and name.
        static const QRegularExpression opening(QStringLiteral("(^|\n)-------- \\d+ - [^\n]*\n"));
        QStringList parts = text.split(opening);
        // What stands before the first sheet's opening line belongs to no sheet. The split gives
        // at least one part even when the output is empty, so there is something to remove.
        parts.removeFirst();
        for (const QString &part : parts)
            sheets << ParseCsv(part);
        return sheets;
    }
    const QString text =
        RunReader(QStringLiteral("xls2csv"), {QStringLiteral("-d"), QStringLiteral("utf-8"), path});
    // A form feed ends a sheet in this reader's output, so "A\fB\f" splits into A, B and a blank
    // rest, which is dropped. An empty sheet gives "\f", two blank parts, of which one remains and
    // parses to no rows.
    QStringList parts = text.split(QLatin1Char('\f'));
    if (!parts.isEmpty() && parts.last().trimmed().isEmpty())
        parts.removeLast();
    for (const QString &part : parts)
        sheets << ParseCsv(part);
    return sheets;
}

Sheet ReadFirstSheet(Kind kind, const QString &path)
{
    // A file for which the reader shows no sheet at all gives an empty Sheet here rather than an
    // out-of-range access, so it compares equal to a sheet without rows.
    return ReadSheets(kind, path).value(0);
}

// Position and size are in millimetres, like the page. The defaults suit tests where just the line
// matters; line detection depends on y and height, so tests about lines pass the height
// themselves.
LayoutItem Text(double x, double y, const QString &text, double height = 5, double width = 30)
{
    LayoutItem item;
    item.rect = QRectF(x, y, width, height);
    item.text = text;
    return item;
}

LayoutDocument OnePage(const QList<LayoutItem> &items)
{
    LayoutDocument doc;
    doc.pages << LayoutPage{210, 297, items};
    return doc;
}

// The page leaves 277 mm of height between its margins, which decides how many bands fit on it.
// The two passes let a page header print the total number of pages.
QByteArray A4(const QString &bands)
{
    return QStringLiteral(R"(<report version="1" twoPass="true" mainPipeline="Satirlar">
  <page width="210" height="297" marginLeft="10" marginTop="10" marginRight="10"
        marginBottom="10"/>
  %1
</report>)")
        .arg(bands)
        .toUtf8();
}

// A template that can't be read comes back as a document carrying the reader's error, so callers
// check one result for both steps. The return must come before t.report is dereferenced.
LayoutDocument Laid(const QByteArray &xml, const ReportData &data)
{
    const TemplateResult t = ReadTemplate(xml);
    if (!t.ok()) {
        LayoutDocument doc;
        doc.error = t.error;
        return doc;
    }
    return LayOut(*t.report, data);
}

// An empty result means success. A device that fails without giving a reason therefore gets a text
// of its own here, or its failure would pass as a successful write.
QString Write(Kind kind, const QString &path, const LayoutDocument &doc)
{
    QString error;
    if (!Device(kind, path)->Write(doc, error))
        return error.isEmpty() ? QStringLiteral("failed without a text") : error;
    return QString();
}

} // namespace

// Covers the whole path from template to cells. Fields are declared in an order that differs from
// their x positions, so the expected order name, code, amount can come just from sorting by
// position.
TEST(ReportSpreadsheet, PrintedLinesBecomeRowsInPageOrder)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 100; ++i)
        rows << QVariantList{QStringLiteral("Satır %1").arg(i), QStringLiteral("K%1").arg(i),
                             i * 1000.5};
    ReportData data;
    data.Add(MakePipeline(
        QStringLiteral("Satirlar"),
        {QStringLiteral("AD"), QStringLiteral("KOD"), QStringLiteral("TUTAR:float")}, rows));
    // Components out of x order, and on a line at slightly different heights.
    const QByteArray xml = A4(QStringLiteral(R"(
  <band type="pageHeader" height="8">
    <system name="sayfa" kind="pageOfPages" x="150" y="0" width="40" height="6" align="right"/>
    <label name="baslik" caption="Satış Listesi" x="0" y="1" width="80" height="6"/>
  </band>
  <band type="detail" height="6">
    <text name="tutar" pipeline="Satirlar" field="TUTAR" format="#,0.00" x="150" y="0.5"
          width="40" height="5" align="right"/>
    <text name="ad" pipeline="Satirlar" field="AD" x="0" y="0" width="60" height="5"/>
    <text name="kod" pipeline="Satirlar" field="KOD" x="70" y="1" width="30" height="4"/>
  </band>)"));
    const LayoutDocument doc = Laid(xml, data);
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    // With 277 mm to fill, the 8 mm header leaves room for 44 detail bands of 6 mm. The 100
    // records therefore take pages of 44, 44 and 12.
    ASSERT_EQ(doc.pages.size(), 3);
    for (const Spreadsheet &format : kBoth) {
        SCOPED_TRACE(format.suffix);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r") + QLatin1String(format.suffix));
        ASSERT_EQ(Write(format.kind, path, doc), QString());
        const QList<Sheet> sheets = ReadSheets(format.kind, path);
        ASSERT_EQ(sheets.size(), 1);
        const Sheet &sheet = sheets[0];
        ASSERT_EQ(sheet.size(), 103); // a header line on each page and every row
        // Both counters run across the page breaks, so a lost, repeated or swapped line fails at
        // the row where it happens, and the header must read 1/3, 2/3 and 3/3 in turn.
        int row = 1, headers = 0;
        for (const QStringList &line : sheet) {
            if (line.value(0) == QStringLiteral("Satış Listesi")) {
                ++headers;
                // Spaces are removed so that the check does not depend on how the page number is
                // spaced around its slash.
                EXPECT_EQ(line.value(1).remove(QLatin1Char(' ')),
                          QStringLiteral("%1/3").arg(headers));
                continue;
            }
            ASSERT_EQ(line, (QStringList{QStringLiteral("Satır %1").arg(row),
                                         QStringLiteral("K%1").arg(row),
                                         QString::number(row * 1000.5, 'g', 10)}))
                << "row " << row;
            ++row;
        }
        EXPECT_EQ(headers, 3);
        EXPECT_EQ(sheet[0].value(0), QStringLiteral("Satış Listesi"));
    }
}

// A printed text becomes a numeric cell when it reads as a number under the session's separators;
// otherwise it must arrive character for character. Leading zeros, dates and misplaced separators
// are the cases where a wrong guess would change what the user sees.
TEST(ReportSpreadsheet, DisplayedNumbersAreNumbersOtherTextsStayTexts)
{
    struct Case
    {
        const char *printed;
        const char *read; // as both readers show the cell
    };
    // The same text can be a number in one session and a text in another: "12.34" stays text where
    // the point groups thousands, since two digits are no full group, but is a number where the
    // point is the decimal separator.
    struct Session
    {
        QChar decimal, thousands;
        QList<Case> cases;
    };
    const Session sessions[] = {
        {QLatin1Char(','),
         QLatin1Char('.'),
         {
             {"1.234,50", "1234.5"},
             {"-7,25", "-7.25"},
             {"1.234.567", "1234567"},
             {"18,00", "18"},
             {"0,05", "0.05"},
             {"*-10,00", "-10"}, // the receipt's "*#,0.00"
             {"$1.234,50", "1234.5"},
             {"-$3,00", "-3"},
             // Not numbers of the session: they print as they are.
             {"00012", "00012"},
             {"05.03.2026", "05.03.2026"},
             {"14:30", "14:30"},
             {"%18", "%18"},
             {"1.23,4", "1.23,4"},
             {"12.34", "12.34"},
             {"Satır 3", "Satır 3"},
             {"1234567890123456", "1234567890123456"}, // beyond a double's digits
             {"-", "-"},
             {"3,", "3,"},
             {"**3,00", "**3,00"},
         }},
        {QLatin1Char('.'),
         QLatin1Char(','),
         {
             {"1,234.50", "1234.5"},
             {"12.34", "12.34"},
             {"1.234,50", "1.234,50"},
         }},
    };
    for (const Spreadsheet &format : kBoth) {
        for (const Session &session : sessions) {
            SCOPED_TRACE(std::string(format.suffix) + " " + session.decimal.toLatin1());
            QList<LayoutItem> items;
            Sheet expected;
            for (const Case &c : session.cases) {
                // Texts lie 10 mm apart and are 5 mm high, so no two share a line and row i of the
                // sheet belongs to case i.
                items << Text(0, items.size() * 10, QString::fromUtf8(c.printed));
                expected << QStringList{QString::fromUtf8(c.read)};
            }
            // The separators have to be in place before Write runs, because the device judges the
            // printed texts by them.
            FormatSettings::Current().decimalSeparator = session.decimal;
            FormatSettings::Current().thousandSeparator = session.thousands;
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("n") + QLatin1String(format.suffix));
            const QString error = Write(format.kind, path, OnePage(items));
            // The reset comes before the assertion below. A failed ASSERT returns from the test at
            // once and would otherwise leave these separators to the tests that follow.
            FormatSettings::Reset();
            ASSERT_EQ(error, QString());
            const Sheet read = ReadFirstSheet(format.kind, path);
            // The loop below indexes both lists by the same i, so a difference in length has to
            // stop the test first.
            ASSERT_EQ(read.size(), expected.size());
            for (int i = 0; i < read.size(); ++i)
                EXPECT_EQ(read[i], expected[i]) << session.cases[i].printed;
        }
    }
}

// Texts must survive XML escaping in one format and binary records in the other. The 9000
// characters lie outside Latin-1 and take two bytes apiece in UTF-16, 18,000 bytes in all, so the
// .xls writer has to continue the string over several records.
TEST(ReportSpreadsheet, TextsArriveIntact)
{
    const QStringList texts{
        QStringLiteral("İĞÜŞÖÇ ığüşöç"), QStringLiteral("Kemal \"Usta\", Ltd."),
        QStringLiteral("مرحبا"),         QStringLiteral("iki\nsatır"),
        QString(9000, QChar(0x015F)), // past one record of the old format
    };
    QList<LayoutItem> items;
    for (int i = 0; i < texts.size(); ++i)
        items << Text(0, i * 10, texts[i]);
    for (const Spreadsheet &format : kBoth) {
        SCOPED_TRACE(format.suffix);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t") + QLatin1String(format.suffix));
        ASSERT_EQ(Write(format.kind, path, OnePage(items)), QString());
        Sheet expected;
        for (const QString &t : texts)
            expected << QStringList{t};
        EXPECT_EQ(ReadFirstSheet(format.kind, path), expected);
    }
}

// Having nothing to print is not an error: the write succeeds and leaves a readable file without
// rows. The cases reach that state through a detail band without data, a document without pages,
// and a page whose texts are blank.
TEST(ReportSpreadsheet, AnEmptyReportIsAnEmptySheet)
{
    const LayoutDocument cases[] = {
        Laid(A4(QStringLiteral(R"(<band type="detail" height="6">
    <text name="ad" pipeline="Satirlar" field="AD" x="0" y="0" width="60" height="5"/>
  </band>)")),
             ReportData()),
        LayoutDocument(),
        // Blank texts print nothing, so they make no line.
        OnePage({Text(0, 0, QString()), Text(50, 0, QStringLiteral("  "))}),
    };
    for (const Spreadsheet &format : kBoth) {
        for (const LayoutDocument &doc : cases) {
            SCOPED_TRACE(format.suffix);
            ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("e") + QLatin1String(format.suffix));
            ASSERT_EQ(Write(format.kind, path, doc), QString());
            ASSERT_TRUE(QFileInfo::exists(path));
            EXPECT_EQ(ReadFirstSheet(format.kind, path), Sheet());
        }
    }
}

// Shows where one line ends and the next begins. "a" spans 1 to 5 and lies wholly within "b" at 0
// to 5, so they share a row; "c" at 4 to 9 overlaps "b" by just 1 of 5 and starts a new one. "d"
// differs from "c" by rounding noise, and "h" with no height still joins "i". Within a row, x
// decides the order.
TEST(ReportSpreadsheet, LinesAreTextsWhoseHeightsOverlapMostly)
{
    const LayoutDocument doc = OnePage({
        Text(100, 0, QStringLiteral("b"), 5),
        Text(0, 1, QStringLiteral("a"), 4),
        // Taller than its band: it reaches into the line above, but is not on it.
        Text(0, 4, QStringLiteral("c"), 5),
        Text(50, 4.0000001, QStringLiteral("d"), 5),
        Text(20, 8.99, QStringLiteral("e"), 5),
        Text(0, 30, QString()), // prints nothing, but keeps its place
        Text(40, 30, QStringLiteral("g")),
        Text(10, 40, QStringLiteral("h"), 0),
        Text(60, 40, QStringLiteral("i"), 5),
    });
    for (const Spreadsheet &format : kBoth) {
        SCOPED_TRACE(format.suffix);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("l") + QLatin1String(format.suffix));
        ASSERT_EQ(Write(format.kind, path, doc), QString());
        EXPECT_EQ(ReadFirstSheet(format.kind, path),
                  (Sheet{{QStringLiteral("a"), QStringLiteral("b")},
                         {QStringLiteral("c"), QStringLiteral("d")},
                         {QStringLiteral("e")},
                         {QString(), QStringLiteral("g")},
                         {QStringLiteral("h"), QStringLiteral("i")}}));
    }
}

// A failed write must report its cause, leave no partial file behind and keep an existing file as
// it was. Failures come from the path, from a document that already carries an error, and from a
// row with too many cells.
TEST(ReportSpreadsheet, AFailedWriteLeavesNoFile)
{
    QTemporaryDir dir;
    // This ordinary file has two uses: as a path component where a directory is needed, so
    // "dosya/r" can't be created, and below as an earlier export whose content must survive.
    QFile plain(dir.filePath(QStringLiteral("dosya")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("eski");
    plain.close();
    LayoutDocument broken = OnePage({Text(0, 0, QStringLiteral("a"))});
    broken.error = QStringLiteral("Rapor şablonu okunamadı: bozuk");
    struct Case
    {
        QString path;
        LayoutDocument doc;
        QString error;
    };
    for (const Spreadsheet &format : kBoth) {
        SCOPED_TRACE(format.suffix);
        const QString suffix = QLatin1String(format.suffix);
        QList<LayoutItem> wide;
        // The loop runs up to and including the limit, which gives one text too many: 257 for .xls
        // and 16,385 for .xlsx. They share y and height, so they form a single row.
        for (int i = 0; i <= format.columns; ++i)
            wide << Text(i, 0, QStringLiteral("x"), 5, 1);
        const Case cases[] = {
            {dir.filePath(QStringLiteral("dosya/r") + suffix), OnePage({}),
             QStringLiteral("Excel dosyası yazılamadı: ") +
                 dir.filePath(QStringLiteral("dosya/r")) + suffix},
            {dir.filePath(QStringLiteral("yok/r") + suffix), OnePage({}),
             QStringLiteral("Excel dosyası yazılamadı: ") + dir.filePath(QStringLiteral("yok/r")) +
                 suffix},
            {dir.filePath(QStringLiteral("r") + suffix), broken, broken.error},
            {dir.filePath(QStringLiteral("r") + suffix), OnePage(wide),
             QStringLiteral("Excel dosyası yazılamadı: ") + dir.filePath(QStringLiteral("r")) +
                 suffix +
                 QStringLiteral(" (bir satırda %1 hücreden çok metin var)").arg(format.columns)},
        };
        for (const Case &c : cases) {
            QString error;
            EXPECT_FALSE(Device(format.kind, c.path)->Write(c.doc, error));
            // Just the beginning is compared, which leaves a device free to append the system's
            // own reason after the path.
            EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
            EXPECT_FALSE(QFileInfo::exists(c.path));
        }
        // Hidden files are listed too, so a temporary file left under a dotted name would also
        // fail the check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("dosya")});
        // An earlier export under the name survives a failed one.
        const QString earlier = dir.filePath(QStringLiteral("dosya"));
        QString error;
        EXPECT_FALSE(Device(format.kind, earlier)->Write(OnePage(wide), error));
        QFile kept(earlier);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("eski"));
    }
}

// The spreadsheet reader alone would not show which container the file uses, so the file command
// identifies it from its bytes. Either of its two names for the container is accepted.
TEST(ReportSpreadsheet, AnExcel97FileIsACompoundDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.xls"));
    ASSERT_EQ(Write(Kind::Xls, path, OnePage({Text(0, 0, QStringLiteral("a"))})), QString());
    const QString type = RunReader(QStringLiteral("file"), {QStringLiteral("-b"), path});
    EXPECT_TRUE(type.contains(QStringLiteral("Composite Document File V2")) ||
                type.contains(QStringLiteral("CDFV2")))
        << type.toStdString();
    EXPECT_TRUE(type.contains(QStringLiteral("Excel"))) << type.toStdString();
}

// Past 65,536 rows a sheet of the old format is full, and past some 7 MB its
// compound document needs more allocation table than its header lists.
TEST(ReportSpreadsheet, ALongReportGoesOnToMoreExcel97Sheets)
{
    // 70,000 lines exceed one sheet by 4,464, which must turn up on a second sheet.
    constexpr int kLines = 70000;
    // catdoc reads only the first 65,536 different texts of a workbook.
    auto name = [](int n) { return QStringLiteral("Malzeme %1").arg(n % 1000); };
    LayoutDocument doc;
    // Seventy pages hold 1000 lines apiece. At 0.25 mm a line they fill 250 of the page's 297 mm,
    // and neighbouring lines touch without overlapping.
    for (int p = 0; p < kLines / 1000; ++p) {
        LayoutPage page{210, 297, {}};
        for (int i = 0; i < 1000; ++i) {
            const int n = p * 1000 + i + 1;
            page.items << Text(0, i * 0.25, name(n), 0.25);
            for (int c = 1; c <= 5; ++c)
                page.items << Text(c * 30, i * 0.25, QStringLiteral("%1,%2").arg(n).arg(c), 0.25);
        }
        doc.pages << page;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uzun.xls"));
    ASSERT_EQ(Write(Kind::Xls, path, doc), QString());
    // A compound file's header lists 109 allocation sectors, each covering 128 sectors of 512
    // bytes, together 7,143,424 bytes. A smaller file would pass the remaining checks without
    // needing the further allocation table.
    EXPECT_GT(QFileInfo(path).size(), 109 * 128 * 512);
    const QList<Sheet> sheets = ReadSheets(Kind::Xls, path);
    ASSERT_EQ(sheets.size(), 2);
    ASSERT_EQ(sheets[0].size(), 65536);
    ASSERT_EQ(sheets[1].size(), kLines - 65536);
    for (int n : {1, 65536, 65537, kLines}) {
        const QStringList &line = n <= 65536 ? sheets[0][n - 1] : sheets[1][n - 65537];
        QStringList expected{name(n)};
        // Cells were printed with a decimal comma, as in "65537,3", and read back with a point
        // because they were stored as numbers. The last digit runs from 1 to 5, so no trailing
        // zero is lost.
        for (int c = 1; c <= 5; ++c)
            expected << QStringLiteral("%1.%2").arg(n).arg(c);
        EXPECT_EQ(line, expected) << n;
    }
}

// The spreadsheet library zips with minizip; the postbox reader's minizip in
// the same program must be that one and read what the library wrote.
TEST(ReportSpreadsheet, MinizipReadsTheWorkbookInTheSameProgram)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.xlsx"));
    const QString name = QStringLiteral("Çay, uzun bir malzeme adı"); // 25 characters
    ASSERT_EQ(
        Write(Kind::Xlsx, path, OnePage({Text(0, 0, name), Text(60, 0, QStringLiteral("1"))})),
        QString());
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    ASSERT_NE(zip, nullptr);
    // Returns an entry's unpacked bytes, or nothing when the entry is missing or can't be opened,
    // which then fails the content checks below. The loop stops at 0 for the end of the entry and
    // at a negative error code alike.
    auto read = [zip](const char *entry) {
        QByteArray all;
        if (unzLocateFile(zip, entry, 1) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
            return all;
        char chunk[4096];
        for (int n; (n = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0;)
            all.append(chunk, n);
        unzCloseCurrentFile(zip);
        return all;
    };
    const QByteArray strings = read("xl/sharedStrings.xml");
    const QByteArray sheet = read("xl/worksheets/sheet1.xml");
    unzClose(zip);
    EXPECT_TRUE(strings.contains(name.toUtf8())) << strings.toStdString();
    // The name's column is as wide as the name; the other keeps a usual width.
    EXPECT_TRUE(sheet.contains(R"(<col min="1" max="1" width="26.)")) << sheet.toStdString();
    // The patterns stop at the decimal point, so the fraction may vary. The 25-character name
    // needs a width of 26 and a bit, while the one-character text keeps 9 and a bit instead of
    // shrinking to fit.
    EXPECT_TRUE(sheet.contains(R"(<col min="2" max="2" width="9.)")) << sheet.toStdString();
}

// Runs the command-line tool as a separate process, so its JSON reading, choice of device and exit
// code are covered together with the writers.
TEST(RuvoReportTool, RendersSpreadsheetsByTheirExtension)
{
    const QString tool =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../../../bin/ruvo-report");
    QTemporaryDir dir;
    QFile t(dir.filePath(QStringLiteral("t.xml")));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(A4(QStringLiteral(R"(<band type="detail" height="6">
    <text name="ad" pipeline="Satirlar" field="AD" x="0" y="0" width="60" height="5"/>
    <text name="tutar" pipeline="Satirlar" field="TUTAR" format="#,0.00" x="70" y="0" width="40" height="5"/>
  </band>)")));
    t.close();
    QFile d(dir.filePath(QStringLiteral("d.json")));
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(R"({"pipelines":[{"name":"Satirlar","fields":["AD",{"name":"TUTAR","type":"float"}],
  "rows":[["Şeker",1234.5],["Çay",-2]]}]})");
    d.close();
    for (const Spreadsheet &format : kBoth) {
        SCOPED_TRACE(format.suffix);
        // The extension is upper case, as in X.XLSX, so the tool has to recognise it regardless of
        // case.
        const QString out =
            dir.filePath(QStringLiteral("X") + QString::fromLatin1(format.suffix).toUpper());
        QProcess p;
        p.start(tool, {QStringLiteral("render"), QStringLiteral("--template"), t.fileName(),
                       QStringLiteral("--data"), d.fileName(), QStringLiteral("--out"), out});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // The amount passes through its printed form "1.234,50" and still arrives as the number
        // 1234.5, which shows that the tool sets up separators the device understands.
        EXPECT_EQ(ReadFirstSheet(format.kind, out),
                  (Sheet{{QStringLiteral("Şeker"), QStringLiteral("1234.5")},
                         {QStringLiteral("Çay"), QStringLiteral("-2")}}));
    }
}
