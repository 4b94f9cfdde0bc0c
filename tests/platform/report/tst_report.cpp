/*
 * Prints small XML report layouts to PDF and checks what reaches the paper: page count and size,
 * the text in reading order, and barcodes. Each test builds a ReportData of named pipelines,
 * writes bands that refer to those names, and hands both to PrintPdf with a temporary directory.
 * The tests assert an empty error first, and those that index page sizes assert the page count
 * before doing so, since a failed print would leave nothing to index. Most expectations follow
 * from arithmetic on band heights in millimetres, so a changed height, margin or row count moves
 * the expected page breaks too. The tests share only the two helpers at the top, and their data is
 * made afresh in each.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "ReceiptFixture.h"
#include "ReportReaders.h"
#include "report/ReportBuiltIn.h"
#include "TestPaths.h"
#include "memdata/MemTable.h"

using namespace report;

namespace {

// Wraps bands in a two-pass A4 layout whose 10 mm margins leave 190 × 277 mm for them, the figure
// behind the row counts in the tests. The arguments go in as they are, so they must already be
// valid XML; page takes extra attributes for the page element.
QByteArray A4(const QString &main, const QString &bands, const QString &page = QString())
{
    // The three-argument arg() fills all markers in one pass, so a %1 that came in with the bands
    // would be left alone. Chained arg() calls would replace it.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" twoPass="true" mainPipeline="%1">
  <page width="210" height="297" marginLeft="10" marginTop="10" marginRight="10"
        marginBottom="10" %3/>
  %2
</report>)")
        .arg(main, bands, page)
        .toUtf8();
}

// Makes rows 1 to count, where row i holds "Satır i" and i × 1.5. The sum of the first n rows is
// therefore 1.5 × n(n + 1) / 2, e.g. 82.5 for ten, and multiples of 1.5 are exact in a double, so
// expected totals need no tolerance.
ReportData Rows(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows << QVariantList{QStringLiteral("Satır %1").arg(i), i * 1.5};
    ReportData data;
    // The part after the colon gives the column its type; layouts name the field as plain TUTAR. A
    // column without a suffix, like AD, is given text here.
    data.Add(MakePipeline(QStringLiteral("Satirlar"),
                          {QStringLiteral("AD"), QStringLiteral("TUTAR:float")}, rows));
    return data;
}

} // namespace

// The "pageOfPages" text in the header of page 1 already needs the final count, which is known
// only after all rows are laid out. 277 mm less the 8 mm header holds 44 rows of 6 mm, so 120 rows
// split into 44, 44 and 32.
TEST(ReportPdf, PageCountIsKnownOnTheFirstPage)
{
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, A4(QStringLiteral("Satirlar"), QStringLiteral(R"(
  <band type="pageHeader" height="8">
    <label name="baslik" caption="Satış Listesi" x="0" y="0" width="80" height="6"/>
    <system name="sayfa" kind="pageOfPages" x="150" y="0" width="40" height="6" align="right"/>
  </band>
  <band type="detail" height="6">
    <text name="ad" pipeline="Satirlar" field="AD" x="0" y="0" width="80" height="6"/>
  </band>)")),
                                    Rows(120));
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    ASSERT_EQ(pdf.sizes.size(), 3);
    EXPECT_NEAR(pdf.sizes[0].width(), 210, 0.5);
    EXPECT_NEAR(pdf.sizes[0].height(), 297, 0.5);
    // Qt writes no blank glyphs, so the reader may join "1 / 3".
    for (int page = 0; page < 3; ++page)
        EXPECT_TRUE(
            pdf.Page(page).remove(QLatin1Char(' ')).contains(QStringLiteral("%1/3").arg(page + 1)))
            << pdf.Page(page).toStdString();
    // The header is declared before the detail and stands at the top, so its caption must be the
    // first text read from the page.
    EXPECT_TRUE(pdf.Page(0).startsWith(QStringLiteral("Satış Listesi")));
    // Every row once, in order, over the three pages.
    const QString all = pdf.All() + QLatin1Char(' ');
    int at = 0;
    for (int i = 1; i <= 120; ++i) {
        // The blank after the number keeps "Satır 1" from matching inside "Satır 12", and the
        // blank appended to the whole text lets row 120 match at the very end. A missing row gives
        // -1, which is below any valid position and stops the test.
        const int next = all.indexOf(QStringLiteral("Satır %1 ").arg(i), at);
        ASSERT_GE(next, at) << "row " << i;
        at = next;
    }
    EXPECT_TRUE(pdf.Page(2).contains(QStringLiteral("Satır 120")));
}

// A page marked as roll takes its height from what was printed, and the given height is only the
// upper limit of the layout. The page footer follows the last row directly instead of standing at
// the bottom of the 4.5 m.
TEST(ReportPdf, ARollEndsWithItsContent)
{
    QTemporaryDir dir;
    const QByteArray xml = QByteArrayLiteral(R"(<report version="1" mainPipeline="Satirlar">
  <page width="72.5" height="4535.7" marginLeft="6.35" marginTop="6.381" marginRight="6.35"
        marginBottom="6.35" roll="true" printer="Default" bin="Otomatik Seç"/>
  <band type="detail" height="5">
    <text name="ad" pipeline="Satirlar" field="AD" x="0" y="0" width="40" height="5"/>
    <text name="tutar" pipeline="Satirlar" field="TUTAR" format="#,0.00" x="40" y="0"
          width="19.8" height="5" align="right"/>
  </band>
  <band type="pageFooter" height="6">
    <label name="son" caption="İYİ GÜNLER" x="0" y="0" width="59.8" height="6" align="center"/>
  </band>
</report>)");
    const PrintedPdf pdf = PrintPdf(dir, xml, Rows(12));
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    ASSERT_EQ(pdf.sizes.size(), 1);
    EXPECT_NEAR(pdf.sizes[0].width(), 72.5, 0.3);
    // 6.381 + 12 × 5 + 6 + 6.35, not 4.5 m of blank paper.
    EXPECT_NEAR(pdf.sizes[0].height(), 78.731, 0.5);
    EXPECT_TRUE(pdf.Page(0).endsWith(QStringLiteral("İYİ GÜNLER")));
    // Row 12 holds 12 × 1.5 = 18. In the format the comma marks grouping and the point the
    // decimals, while the printed number has a decimal comma.
    EXPECT_TRUE(pdf.Page(0).contains(QStringLiteral("Satır 12 18,00")));
}

// Goes the full way round: the field is printed as a barcode, and the codes are then read back
// from the finished PDF. The four barcodes cover a QR code and a Code 128 from fields, an EAN-13
// from a fixed caption, and an EAN-13 whose caption has no digits.
TEST(ReportPdf, AQrCodeDecodesToItsField)
{
    QTemporaryDir dir;
    // The value holds an ampersand, an equals sign and a comma, which must come back unchanged. It
    // travels as data and not as part of the XML, so the ampersand isn't escaped here.
    const QString qr =
        QStringLiteral("https://example.test/q?ettn=3F2504E0-4F89-11D3-9A0C&t=126,50");
    ReportData data;
    data.Add(MakePipeline(QStringLiteral("Fisler"),
                          {QStringLiteral("GIBQRCODE"), QStringLiteral("FICHENO")},
                          {{qr, QStringLiteral("A0001")}}));
    const PrintedPdf pdf = PrintPdf(dir, A4(QStringLiteral("Fisler"), QStringLiteral(R"(
  <band type="detail" height="60">
    <barcode name="qr" kind="qr" pipeline="Fisler" field="GIBQRCODE" x="10" y="5" width="40" height="40"/>
    <barcode name="no" kind="code128" pipeline="Fisler" field="FICHENO" x="80" y="5" width="60" height="15"/>
    <barcode name="ean" kind="ean13" caption="869012345678" x="80" y="30" width="60" height="15"/>
    <barcode name="bad" kind="ean13" caption="harf" x="80" y="50" width="60" height="8"/>
  </band>)")),
                                    data);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    // Reads the PDF again from its path, so the temporary directory has to be alive until this
    // call is done.
    const QStringList codes = ReadBarcodes(dir, pdf.path, 1);
    EXPECT_TRUE(codes.contains(qr)) << codes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("A0001")));
    // The caption has twelve digits. The digits in odd places add up to 33 and those in even
    // places to 26, and 33 + 3 × 26 = 111 needs a 9 to reach the next multiple of ten.
    EXPECT_TRUE(codes.contains(QStringLiteral("8690123456789"))) // check digit added
        << codes.join(QLatin1Char('|')).toStdString();
    // Four barcodes are laid out but three are read: the caption "harf" can't be an EAN-13. It
    // yields no code and doesn't make the print fail, as the empty error above shows.
    EXPECT_EQ(codes.size(), 3);
}

// Fisler → Fis_Satirlari by two pairs → SeriNo_Hareketleri, printed when empty.
TEST(ReportPdf, MasterDetailByTwoPairsNestedTwoDeep)
{
    ReportData data;
    data.Add(
        MakePipeline(QStringLiteral("Fisler"),
                     {QStringLiteral("REF"), QStringLiteral("KIND"), QStringLiteral("FICHENO")},
                     {{QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("F-1")},
                      {QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("F-2")}}));
    // The rows are out of order on purpose of the check: Elma belongs to the second master row but
    // stands first. "1 " with a trailing blank must not match the key "1", and the row of kind R
    // matches REF but not KIND. For F-1 that leaves Armut and Kiraz, in the order they have here.
    Pipeline lines = MakePipeline(
        QStringLiteral("Fis_Satirlari"),
        {QStringLiteral("FREF"), QStringLiteral("FKIND"), QStringLiteral("LREF"),
         QStringLiteral("ITEMNAME")},
        {{QStringLiteral("2"), QStringLiteral("S"), QStringLiteral("21"), QStringLiteral("Elma")},
         {QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("11"), QStringLiteral("Armut")},
         {QStringLiteral("1 "), QStringLiteral("S"), QStringLiteral("19"),
          QStringLiteral("Boşluklu")},
         {QStringLiteral("1"), QStringLiteral("R"), QStringLiteral("18"),
          QStringLiteral("İadeSatırı")},
         {QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("12"),
          QStringLiteral("Kiraz")}});
    lines.master = QStringLiteral("Fisler");
    // Each pair names the master's field first and the detail's field second. Both pairs must
    // match for a row to belong to its master.
    lines.links = {{QStringLiteral("REF"), QStringLiteral("FREF")},
                   {QStringLiteral("KIND"), QStringLiteral("FKIND")}};
    data.Add(lines);
    Pipeline serials = MakePipeline(QStringLiteral("SeriNo_Hareketleri"),
                                    {QStringLiteral("LREF"), QStringLiteral("SERINO")},
                                    {{QStringLiteral("11"), QStringLiteral("SN-A")},
                                     {QStringLiteral("11"), QStringLiteral("SN-B")},
                                     {QStringLiteral("21"), QStringLiteral("SN-C")}});
    serials.master = QStringLiteral("Fis_Satirlari");
    serials.links = {{QStringLiteral("LREF"), QStringLiteral("LREF")}};
    // Kiraz has LREF 12 and no serials. With this flag off, its sub-report still prints the detail
    // band once with an empty field, which gives the lone "SN:" in the expected text.
    serials.skipWhenEmpty = false;
    data.Add(serials);

    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, A4(QStringLiteral("Fisler"), QStringLiteral(R"(
  <band type="detail" height="10" stretch="true">
    <text name="no" pipeline="Fisler" field="FICHENO" x="0" y="0" width="40" height="5"/>
    <subreport name="satirlar" pipeline="Fis_Satirlari" x="10" y="5" width="150">
      <band type="detail" height="5">
        <text name="mal" pipeline="Fis_Satirlari" field="ITEMNAME" x="0" y="0" width="50" height="5"/>
        <subreport name="seri" pipeline="SeriNo_Hareketleri" x="10" y="5" width="100">
          <band type="detail" height="5">
            <label name="snl" caption="SN:" x="0" y="0" width="10" height="5"/>
            <text name="sn" pipeline="SeriNo_Hareketleri" field="SERINO" x="10" y="0" width="40" height="5"/>
          </band>
        </subreport>
      </band>
    </subreport>
    <label name="son" caption="Fiş sonu" x="0" y="10" width="40" height="5"/>
  </band>)")),
                                    data);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    // The whole page is compared, so a row under the wrong master or a stray Boşluklu or
    // İadeSatırı fails too. "Fiş sonu" is laid out at 10 mm, where the nested rows would run into
    // it; it comes after them because the sub-report pushes it down as it grows.
    EXPECT_EQ(pdf.Page(0).toStdString(), "F-1 Armut SN: SN-A SN: SN-B Kiraz SN: Fiş sonu "
                                         "F-2 Elma SN: SN-C Fiş sonu");
}

TEST(ReportPdf, AMemoOfThirtyThousandCharactersRunsOverPages)
{
    QStringList words;
    // The words have six characters and a number each, so a lost, repeated or swapped word shows
    // up. n words joined take 7n − 1 characters, so the loop stops at 4286 words with 30001
    // characters.
    for (int i = 1; words.join(QLatin1Char(' ')).size() < 30000; ++i)
        words << QStringLiteral("k%1").arg(i, 5, 10, QLatin1Char('0'));
    // Cuts the one character too many, which leaves the last word as "k0428". It is shorter than
    // the others but still unique, and the text doesn't end in a blank that would add an empty
    // word to the split.
    const QString memo = words.join(QLatin1Char(' ')).left(30000);
    ReportData data;
    data.Add(MakePipeline(QStringLiteral("KrediKartGunsonu"), {QStringLiteral("SLIP")}, {{memo}}));
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, A4(QStringLiteral("KrediKartGunsonu"), QStringLiteral(R"(
  <band type="detail" height="10" stretch="true">
    <memo name="slip" pipeline="KrediKartGunsonu" field="SLIP" x="0" y="0" width="60" height="10"/>
  </band>
  <band type="summary" height="6">
    <label name="bitti" caption="SON" x="0" y="0" width="20" height="6"/>
  </band>)")),
                                    data);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    EXPECT_GE(pdf.sizes.size(), 4);
    // Every word once and in order, and the summary after the last of them.
    const QStringList printed = pdf.All().split(QLatin1Char(' '));
    const QStringList expected = memo.split(QLatin1Char(' '));
    // The one extra word is the summary's "SON". Checking the count first keeps a failure short
    // before the two long lists are compared.
    ASSERT_EQ(printed.size(), expected.size() + 1);
    EXPECT_EQ(printed.mid(0, expected.size()), expected);
    EXPECT_EQ(printed.last(), QStringLiteral("SON"));
}

// An aggregate in a page header is worked out before its page's rows are printed, so it holds the
// total carried from the pages before. The same kind of sum in the summary covers all rows.
TEST(ReportPdf, InvoiceLinesPerPageWithTheCarriedTotal)
{
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, A4(QStringLiteral("Satirlar"), QStringLiteral(R"(
  <band type="pageHeader" height="6">
    <label name="nakli" caption="NAKLİYEKÜN" x="0" y="0" width="40" height="6"/>
    <aggregate name="devir" kind="sum" pipeline="Satirlar" field="TUTAR" format="#,0.00"
               x="100" y="0" width="40" height="6" align="right"/>
  </band>
  <band type="detail" height="6" recordsPerPage="10">
    <text name="ad" pipeline="Satirlar" field="AD" x="0" y="0" width="40" height="6"/>
    <text name="tutar" pipeline="Satirlar" field="TUTAR" format="#,0.00" x="100" y="0"
          width="40" height="6" align="right"/>
  </band>
  <band type="summary" height="6">
    <aggregate name="top" kind="sum" pipeline="Satirlar" field="TUTAR" format="#,0.00;-#,0.00"
               x="100" y="0" width="40" height="6" align="right"/>
    <aggregate name="adet" kind="count" pipeline="Satirlar" field="TUTAR" x="0" y="0" width="40" height="6"/>
  </band>)")),
                                    Rows(25));
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    // 45 rows of 6 mm would fit under the header, so recordsPerPage alone makes the breaks: 10, 10
    // and 5 rows.
    ASSERT_EQ(pdf.sizes.size(), 3);
    EXPECT_TRUE(pdf.Page(0).startsWith(QStringLiteral("NAKLİYEKÜN 0,00 Satır 1 1,50")));
    EXPECT_TRUE(pdf.Page(0).endsWith(QStringLiteral("Satır 10 15,00")));
    // 1.5 × (1 + … + 10) carried to page 2, 1.5 × (1 + … + 20) to page 3.
    EXPECT_TRUE(pdf.Page(1).startsWith(QStringLiteral("NAKLİYEKÜN 82,50 Satır 11 16,50")));
    EXPECT_TRUE(pdf.Page(2).startsWith(QStringLiteral("NAKLİYEKÜN 315,00 Satır 21")));
    // After row 25 come the count, 25, and the sum, 1.5 × 325 = 487.50. The count is declared
    // second but stands further left, so it is read first.
    EXPECT_TRUE(pdf.Page(2).endsWith(QStringLiteral("Satır 25 37,50 25 487,50")));
}

// The row that no longer fits must not be in the footer's sum, although the layout has to reach it
// to find that the page is full. The sum runs on from page to page: it isn't reset at a break.
TEST(ReportPdf, AFootersTotalCountsTheRowsOfItsPagesOnly)
{
    const QByteArray xml = R"(<report version="1" mainPipeline="Satirlar">
  <page width="100" height="60" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="detail" height="5">
    <text name="ad" pipeline="Satirlar" field="AD" x="0" y="0" width="40" height="5"/>
    <aggregate name="yuruyen" kind="sum" pipeline="Satirlar" field="TUTAR" format="0.00"
               x="60" y="0" width="30" height="5" align="right"/>
  </band>
  <band type="pageFooter" height="6">
    <label name="ara" caption="Ara toplam" x="0" y="0" width="40" height="6"/>
    <aggregate name="devir" kind="sum" pipeline="Satirlar" field="TUTAR" format="#,0.00"
               x="60" y="0" width="30" height="6" align="right"/>
  </band>
</report>)";
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, xml, Rows(20));
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    // 60 − 5 − 5 − 6 leaves 44 mm: eight rows of 5 mm a page.
    ASSERT_EQ(pdf.sizes.size(), 3);
    // In a detail band the sum includes the row being printed, so it reads 1.50 and then 1.50 +
    // 3.00 = 4.50.
    EXPECT_TRUE(pdf.Page(0).startsWith(QStringLiteral("Satır 1 1,50 Satır 2 4,50")));
    EXPECT_TRUE(pdf.Page(0).endsWith(QStringLiteral("Satır 8 54,00 Ara toplam 54,00")));
    // Rows 9 to 16 add 1.5 × 100 = 150 to the 54 of the first page. The footer must agree with the
    // running sum in the last row above it.
    EXPECT_TRUE(pdf.Page(1).endsWith(QStringLiteral("Satır 16 204,00 Ara toplam 204,00")));
    EXPECT_TRUE(pdf.Page(2).endsWith(QStringLiteral("Satır 20 315,00 Ara toplam 315,00")));
}

// The fill hands over a memory table or a finished query; only the fields it
// names exist, and a memory table adds RecId.
TEST(ReportPdf, PipelinesFromAMemoryTableAndAQuery)
{
    // The fields are added before Open, and each row is then written between Append and Post.
    MemTable banknot;
    banknot.AddField(QStringLiteral("BANKNOT"), FieldType::Float);
    banknot.AddField(QStringLiteral("ADET"), FieldType::Integer);
    banknot.AddField(QStringLiteral("GIZLI"), FieldType::String, 10);
    banknot.Open();
    // The list takes its element type from the first entry, so that one is spelled out as a pair
    // of double and int and the others can be plain braces.
    for (const auto &[value, count] : {std::pair{200.0, 3}, {50.0, 1}, {0.5, 12}}) {
        banknot.Append();
        banknot.FieldByName(QStringLiteral("BANKNOT")).SetValue(value);
        banknot.FieldByName(QStringLiteral("ADET")).SetValue(count);
        banknot.FieldByName(QStringLiteral("GIZLI")).SetValue(QStringLiteral("sır"));
        ASSERT_TRUE(banknot.Post());
    }
    ReportData data;
    // GIZLI is left out of the field list, so the layout's reference to it must print nothing,
    // neither the stored "sır" nor an error.
    data.Add(PipelineFromMemTable(QStringLiteral("Banknot"), banknot,
                                  {QStringLiteral("BANKNOT"), QStringLiteral("ADET")}));
    {
        // The inner block ends the life of the query and the database handle before
        // removeDatabase, because Qt requires that no open handle or query uses a connection when
        // it is removed. The report is printed after that, so the pipeline must hold the query's
        // rows itself.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rpt"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT 'Kasiyer Ali' AS CASHIERNAME, 7 AS NO")));
        data.Add(PipelineFromQuery(QStringLiteral("Toplamlar"), q));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rpt"));
    const QByteArray xml = R"(<report version="1" mainPipeline="Banknot">
  <page width="100" height="80" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="title" height="6">
    <text name="kasiyer" pipeline="Toplamlar" field="CASHIERNAME" x="0" y="0" width="40" height="6"/>
  </band>
  <band type="detail" height="6">
    <text name="no" pipeline="Banknot" field="RecId" x="0" y="0" width="10" height="6"/>
    <text name="b" pipeline="Banknot" field="BANKNOT" format="#,0.00" x="10" y="0" width="20" height="6" align="right"/>
    <text name="a" pipeline="Banknot" field="ADET" x="35" y="0" width="10" height="6"/>
    <text name="g" pipeline="Banknot" field="GIZLI" x="50" y="0" width="20" height="6"/>
  </band>
  <band type="summary" height="6">
    <aggregate name="adet" kind="sum" pipeline="Banknot" field="ADET" format="0" x="35" y="0" width="10" height="6"/>
    <aggregate name="en" kind="max" pipeline="Banknot" field="BANKNOT" format="0.00" x="50" y="0" width="20" height="6"/>
  </band>
</report>)";
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, xml, data);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    // Each detail line reads RecId, BANKNOT, ADET. The last line is the sum 3 + 1 + 12 = 16 and
    // the largest value, 200. The title takes its name from Toplamlar, which isn't the main
    // pipeline.
    EXPECT_EQ(pdf.All().toStdString(), "Kasiyer Ali 1 200,00 3 2 50,00 1 3 0,50 12 16 200,00");
}

// The receipt layout the program ships, with its five sub-reports, over the
// fill's data: everything in order on one roll page cut after its content.
TEST(ReportPdf, TheBuiltInReceiptPrintsInOrderOnOneRollPage)
{
    EXPECT_TRUE(BuiltInLayoutNames().contains(QStringLiteral("receipt")));
    const TemplateResult layout = BuiltInLayout(QStringLiteral("receipt"));
    // Must stop the test on failure, since the lines below follow the report pointer.
    ASSERT_TRUE(layout.ok()) << layout.error.toStdString();
    EXPECT_NEAR(layout.report->page.width, 72.5, 1e-9);
    EXPECT_NEAR(layout.report->page.height, 4535.7, 1e-9);
    EXPECT_NEAR(layout.report->page.marginTop, 6.381, 1e-9);
    EXPECT_EQ(layout.report->page.bin, QStringLiteral("Otomatik Seç"));
    EXPECT_EQ(layout.report->page.printer, QStringLiteral("Default"));
    EXPECT_EQ(layout.report->mainPipeline, QStringLiteral("Fisler"));
    ReportData data;
    QString error;
    ASSERT_TRUE(ReceiptData(data, error)) << error.toStdString();
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, BuiltInLayoutXml(QStringLiteral("receipt")), data);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    ASSERT_EQ(pdf.sizes.size(), 1);
    EXPECT_NEAR(pdf.sizes[0].width(), 72.5, 0.3);
    // Blanks are taken out before comparing, so the strings searched for below are written without
    // them as well.
    QString text = pdf.All();
    text.remove(QLatin1Char(' '));
    EXPECT_EQ(FirstOutOfOrder(text, ReceiptTexts()), QString()) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Başkafişin")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("İndirimlerToplamı*10,00")));
    // The paper ends a bottom margin (6.35 mm) and the rest of the summary
    // band below the last line.
    const double bottom = LastTextBottom(pdf.path, 1);
    // Together the two limits pin the cut: the space under the last line is more than the margin,
    // but by less than 4 mm.
    EXPECT_GT(pdf.sizes[0].height() - bottom, 6.35);
    EXPECT_LT(pdf.sizes[0].height() - bottom, 6.35 + 4);
    // An unknown name gives a failed result, and a name with a path in it gives empty XML.
    EXPECT_FALSE(BuiltInLayout(QStringLiteral("yok")).ok());
    EXPECT_TRUE(BuiltInLayoutXml(QStringLiteral("../receipt")).isEmpty());
}

// Covers three settings at once: a header on page 1 only, a summary that starts a new page, and a
// footer on the last page only. The page number in the footer must be that of the summary's page,
// 3.
TEST(ReportPdf, BandsOnTheFirstOrLastPageAndPageBreaks)
{
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, A4(QStringLiteral("Satirlar"), QStringLiteral(R"(
  <band type="pageHeader" height="6" printOn="first">
    <label name="ilk" caption="İLK SAYFA" x="0" y="0" width="80" height="6"/>
  </band>
  <band type="detail" height="6">
    <text name="ad" pipeline="Satirlar" field="AD" x="0" y="0" width="80" height="6"/>
  </band>
  <band type="summary" height="6" breakBefore="true">
    <aggregate name="adet" kind="count" pipeline="Satirlar" field="AD" x="0" y="0" width="20" height="6"/>
  </band>
  <band type="pageFooter" height="6" printOn="last">
    <label name="son" caption="SON SAYFA" x="0" y="0" width="80" height="6"/>
    <system name="no" kind="page" x="100" y="0" width="10" height="6"/>
  </band>)")),
                                    Rows(50));
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    // 297 − 20 − 6 mm of header hold 45 rows on page 1: a footer of the last
    // page keeps no room free on the others. The summary starts a page of its own.
    ASSERT_EQ(pdf.sizes.size(), 3);
    EXPECT_TRUE(pdf.Page(0).startsWith(QStringLiteral("İLK SAYFA Satır 1 ")));
    EXPECT_TRUE(pdf.Page(0).endsWith(QStringLiteral("Satır 45")));
    // Compared as a whole, so a header or footer that leaked onto the middle page would fail here.
    EXPECT_EQ(pdf.Page(1).toStdString(), "Satır 46 Satır 47 Satır 48 Satır 49 Satır 50");
    EXPECT_EQ(pdf.Page(2).toStdString(), "50 SON SAYFA 3");
}

// Headers and footers on every, the first or the last page: each prints on its
// pages only and keeps room free on those alone. A4 with 10 mm margins holds
// 27 rows of 10 mm.
TEST(ReportPdf, HeadersAndFootersPrintAndTakeRoomOnTheirPagesOnly)
{
    // What one printed page should hold, from top to bottom.
    struct Page
    {
        bool header;
        int first, last; // rows; 0: none
        bool footer;
    };
    const struct
    {
        const char *what;
        const char *header; // printOn, "" for no band
        const char *footer;
        int rows;
        QList<Page> pages;
    } cases[] = {
        {"header on the last page", "last", "", 30, {{false, 1, 27, false}, {true, 28, 30, false}}},
        {"header on the last page of one", "last", "", 5, {{true, 1, 5, false}}},
        // With the header the rows would need a second page, whose header
        // would leave them fitting the first: the header gets a page of its own.
        {"header on a last page of its own",
         "last",
         "",
         27,
         {{false, 1, 27, false}, {true, 0, 0, false}}},
        {"header on the first page",
         "first",
         "",
         30,
         {{true, 1, 26, false}, {false, 27, 30, false}}},
        {"header on every page", "all", "", 30, {{true, 1, 26, false}, {true, 27, 30, false}}},
        {"footer on the last page",
         "all",
         "last",
         30,
         {{true, 1, 26, false}, {true, 27, 30, true}}},
        {"footer on the last page of one", "", "last", 20, {{false, 1, 20, true}}},
        {"footer on a last page of its own",
         "",
         "last",
         27,
         {{false, 1, 27, false}, {false, 0, 0, true}}},
        {"footer on the first page",
         "",
         "first",
         30,
         {{false, 1, 26, true}, {false, 27, 30, false}}},
        {"footer on every page", "", "all", 30, {{false, 1, 26, true}, {false, 27, 30, true}}},
        {"both on the last page",
         "last",
         "last",
         30,
         {{false, 1, 27, false}, {true, 28, 30, true}}},
    };
    for (const auto &c : cases) {
        QString bands;
        // An empty string means that the band is left out of the layout altogether, which differs
        // from a band that exists but doesn't print on a page.
        if (*c.header)
            bands += QStringLiteral(R"(<band type="pageHeader" height="10" printOn="%1">
    <label name="h" caption="BAŞLIK" x="0" y="0" width="80" height="6"/></band>)")
                         .arg(QLatin1String(c.header));
        bands += QStringLiteral(R"(<band type="detail" height="10">
    <text name="ad" pipeline="Satirlar" field="AD" x="0" y="0" width="80" height="6"/></band>)");
        if (*c.footer)
            bands += QStringLiteral(R"(<band type="pageFooter" height="10" printOn="%1">
    <label name="f" caption="ALT" x="0" y="0" width="80" height="6"/></band>)")
                         .arg(QLatin1String(c.footer));
        QTemporaryDir dir;
        const PrintedPdf pdf = PrintPdf(dir, A4(QStringLiteral("Satirlar"), bands), Rows(c.rows));
        ASSERT_TRUE(pdf.error.isEmpty()) << c.what << ": " << pdf.error.toStdString();
        ASSERT_EQ(pdf.sizes.size(), c.pages.size()) << c.what;
        for (int i = 0; i < c.pages.size(); ++i) {
            const Page &page = c.pages[i];
            QStringList expected;
            if (page.header)
                expected << QStringLiteral("BAŞLIK");
            // The test for r >= 1 makes the pair 0, 0 an empty range; without it the loop would
            // expect a "Satır 0".
            for (int r = page.first; r >= 1 && r <= page.last; ++r)
                expected << QStringLiteral("Satır %1").arg(r);
            if (page.footer)
                expected << QStringLiteral("ALT");
            EXPECT_EQ(pdf.Page(i), expected.join(QLatin1Char(' '))) << c.what << ", page " << i + 1;
        }
    }
}

// The second shop starts with the same KASA, "y", that the first one ended with. The inner group
// must still close and open again there, since a change in an outer group ends the groups within
// it.
TEST(ReportPdf, GroupsNestByTheirFields)
{
    ReportData data;
    data.Add(MakePipeline(
        QStringLiteral("Satis"),
        {QStringLiteral("MAGAZA"), QStringLiteral("KASA"), QStringLiteral("TUTAR:float")},
        {{QStringLiteral("A"), QStringLiteral("x"), 1.0},
         {QStringLiteral("A"), QStringLiteral("x"), 2.0},
         {QStringLiteral("A"), QStringLiteral("y"), 4.0},
         {QStringLiteral("B"), QStringLiteral("y"), 8.0}}));
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, A4(QStringLiteral("Satis"), QStringLiteral(R"(
  <band type="groupHeader" groupField="MAGAZA" height="6">
    <text name="m" pipeline="Satis" field="MAGAZA" x="0" y="0" width="20" height="6"/>
  </band>
  <band type="groupHeader" groupField="KASA" height="6">
    <text name="k" pipeline="Satis" field="KASA" x="10" y="0" width="20" height="6"/>
  </band>
  <band type="detail" height="6">
    <text name="t" pipeline="Satis" field="TUTAR" format="0" x="20" y="0" width="20" height="6"/>
  </band>
  <band type="groupFooter" groupField="KASA" height="6">
    <aggregate name="kt" kind="sum" pipeline="Satis" field="TUTAR" format="'kasa '0" x="10" y="0" width="30" height="6"/>
  </band>
  <band type="groupFooter" groupField="MAGAZA" height="6">
    <aggregate name="mt" kind="sum" pipeline="Satis" field="TUTAR" format="'mağaza '0" x="0" y="0" width="30" height="6"/>
    <aggregate name="mn" kind="count" pipeline="Satis" field="TUTAR" x="40" y="0" width="10" height="6"/>
  </band>)")),
                                    data);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    // Each footer sums only its own group: 1 + 2 = 3 and 4 for the two tills of A, 7 over 3 rows
    // for A itself, then 8 over 1 row for B. Inner footers come before outer ones. The quoted part
    // of the format is printed as plain text.
    EXPECT_EQ(pdf.All().toStdString(),
              "A x 1 2 kasa 3 y 4 kasa 4 mağaza 7 3 B y 8 kasa 8 mağaza 8 1");
}

TEST(ReportPdf, AGrowingMemoPushesDownWhatStandsBelowIt)
{
    ReportData data;
    // The first note has three lines and outgrows its 5 mm, while the second fits, so the shift
    // must apply to the first record and not carry over to the next.
    data.Add(MakePipeline(QStringLiteral("N"), {QStringLiteral("NOT")},
                          {{QStringLiteral("bir\niki\nüç")}, {QStringLiteral("tek")}}));
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, A4(QStringLiteral("N"), QStringLiteral(R"(
  <band type="detail" height="12">
    <memo name="not" pipeline="N" field="NOT" x="0" y="0" width="30" height="5"/>
    <label name="yan" caption="YANINDA" x="40" y="0" width="30" height="5"/>
    <label name="alt" caption="ALTINDA" x="0" y="6" width="30" height="5"/>
    <label name="dip" caption="DİPTE" x="40" y="7" width="30" height="5"/>
  </band>)")),
                                    data);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    // YANINDA starts level with the memo and stays beside its first line. ALTINDA and DİPTE start
    // below the memo's 5 mm and move down, DİPTE too although it stands in another column.
    EXPECT_EQ(pdf.All().toStdString(),
              "bir YANINDA iki üç ALTINDA DİPTE tek YANINDA ALTINDA DİPTE");
}
