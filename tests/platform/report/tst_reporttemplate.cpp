/*
 * Feeds templates, records and layout limits through the report engine and checks error texts,
 * parsed components, and the text and fonts read back from finished PDFs. ReadTemplate turns XML
 * into a report, LayOut joins it with the ReportData pipelines into pages, and a device writes
 * them; PrintPdf covers that path in one call. Expected PDF text is compared in reading order, so
 * a lost, repeated or misplaced band shows up as a different string. The last test drives the
 * ruvo-report program itself and also checks its exit codes, page size and a scannable code.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "ReportReaders.h"

using namespace report;

namespace {

// Builds a well-formed template with the given number of sub-reports inside one another, so that
// depth is the one thing that can make it fail. Nested(10) must be accepted and Nested(10000)
// refused with an error.
QByteArray Nested(int depth)
{
    QByteArray xml = "<report version=\"1\"><band type=\"detail\" height=\"5\">";
    for (int i = 0; i < depth; ++i)
        xml += "<subreport pipeline=\"P\"><band type=\"detail\" height=\"5\">";
    for (int i = 0; i < depth; ++i)
        xml += "</band></subreport>";
    return xml + "</band></report>";
}

// Wraps a component in the smallest template that can hold it, so an error in a case comes from
// the component and not from its surroundings.
QByteArray InBand(const char *inner)
{
    return QByteArray("<report version=\"1\"><band type=\"detail\" height=\"5\">") + inner +
           "</band></report>";
}

} // namespace

// Bad input of many kinds has to end in an error text with the common opening, without a crash or
// endless work. The table covers broken XML, unknown names, document type declarations, foreign
// binary data, values out of range and excessive size or depth.
TEST(ReportTemplate, DamagedTemplatesGiveTheirTextAndNoCrash)
{
    // The four bytes after the magic decide which error comes. With 7fffffff the data is refused
    // as too big although "xxxx" is no zlib stream, while the "damaged zlib" case with 00000010
    // gets as far as the body and is reported as damaged.
    QByteArray bomb = QByteArray(kCompressedMagic) + QByteArray::fromHex("7fffffff") + "xxxx";
    // The template is well-formed and its 9 MiB lie in a comment, so size is the sole reason to
    // refuse it.
    QByteArray huge =
        "<report version=\"1\"><!--" + QByteArray(9 * 1024 * 1024, 'a') + "--></report>";
    // The detail is a fragment that must occur somewhere in the error, which ties a case to its
    // cause and not merely to the fact of failing. Binary inputs give their length explicitly,
    // because a plain literal would end at the first zero byte.
    const struct
    {
        const char *what;
        QByteArray data;
        const char *detail;
    } cases[] = {
        {"malformed", "<report version=\"1\"><band type=\"detail\"></report>", ""},
        {"empty", "", ""},
        {"other root", "<Report version=\"1\"/>", "kök öğe"},
        {"unknown element", "<report version=\"1\"><bogus/></report>", "bilinmeyen öğe <bogus>"},
        {"unknown attribute", "<report version=\"1\" colour=\"red\"/>",
         "bilinmeyen nitelik \"colour\""},
        {"unknown component attribute",
         InBand("<label name=\"a\" x=\"0\" y=\"0\" width=\"5\" height=\"5\" onclick=\"x\"/>"),
         "bilinmeyen nitelik \"onclick\""},
        {"future version", "<report version=\"2\"/>", "desteklenmeyen sürüm"},
        {"internal entity",
         "<?xml version=\"1.0\"?><!DOCTYPE report [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><report version=\"1\">&b;</report>",
         "DTD"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE report SYSTEM \"http://example.test/r.dtd\">"
         "<report version=\"1\"/>",
         "DTD"},
        {"undeclared entity",
         InBand("<label name=\"a\" caption=\"&x;\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>"),
         ""},
        {"over the size limit", huge, "çok büyük"},
        {"ReportBuilder stream", QByteArray("TPF0\x0bTppReport\x09ppReport1\x00\x01", 27),
         "tanınmıyor"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10), "tanınmıyor"},
        {"zlib bomb", bomb, "çok büyük"},
        {"damaged zlib",
         QByteArray(kCompressedMagic) + QByteArray::fromHex("00000010") + "garbage!", "bozuk"},
        {"zero page width", "<report version=\"1\"><page width=\"0\" height=\"297\"/></report>",
         "width"},
        {"negative margin", "<report version=\"1\"><page marginLeft=\"-5\"/></report>",
         "marginLeft"},
        {"margins wider than the page",
         "<report version=\"1\"><page width=\"50\" marginLeft=\"30\" marginRight=\"30\"/></report>",
         "kenar"},
        {"not a number", "<report version=\"1\"><page width=\"abc\"/></report>", "width"},
        {"zero sized label", InBand("<label name=\"z\" x=\"0\" y=\"0\" width=\"0\" height=\"5\"/>"),
         "boyu sıfır"},
        {"negative height", InBand("<text name=\"n\" x=\"0\" y=\"0\" width=\"5\" height=\"-1\"/>"),
         "height"},
        {"unknown barcode type",
         InBand("<barcode name=\"b\" kind=\"pdf417\" x=\"0\" y=\"0\" width=\"9\" height=\"9\"/>"),
         "barkod türü \"pdf417\""},
        {"unknown band", "<report version=\"1\"><band type=\"column\"/></report>", "bant türü"},
        {"page header in a sub-report",
         InBand("<subreport pipeline=\"P\"><band type=\"pageHeader\"/></subreport>"),
         "alt raporda"},
        {"group without a field", "<report version=\"1\"><band type=\"groupHeader\"/></report>",
         "groupField"},
        {"damaged image",
         InBand("<image name=\"i\" data=\"AAAA\" x=\"0\" y=\"0\" width=\"9\" height=\"9\"/>"),
         "resim"},
        {"10,000 nested bands", Nested(10000), "çok derin"},
        {"content after the root", "<report version=\"1\"/><report version=\"1\"/>", ""},
    };
    // The checks are EXPECTs labelled with the case's name, so one wrong case does not hide the
    // results of the rest.
    for (const auto &c : cases) {
        const TemplateResult r = ReadTemplate(c.data);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("Rapor şablonu okunamadı: "))) << c.what;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.detail)))
            << c.what << ": " << r.error.toStdString();
    }
}

// Compression must be invisible to the caller: the same ReadTemplate call takes plain and packed
// bytes. The caption holds a non-ASCII letter to show that the UTF-8 text survives the round trip.
TEST(ReportTemplate, ACompressedTemplateReadsAsItsText)
{
    const QByteArray xml =
        InBand("<label name=\"a\" caption=\"Ç\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>");
    const TemplateResult plain = ReadTemplate(xml);
    const TemplateResult packed = ReadTemplate(CompressTemplate(xml));
    // Both results are asserted first, since the lines below dereference the report.
    ASSERT_TRUE(plain.ok()) << plain.error.toStdString();
    ASSERT_TRUE(packed.ok()) << packed.error.toStdString();
    ASSERT_EQ(packed.report->bands.size(), 1u);
    EXPECT_EQ(packed.report->bands[0].components[0].caption, QStringLiteral("Ç"));
    // Twelve levels of sub-reports are fine.
    EXPECT_TRUE(ReadTemplate(Nested(10)).ok());
}

// StaticLabels has to reach labels inside nested sub-reports, and what is changed through it has
// to appear in print. The template puts labels in the title, in the detail band and two
// sub-reports deep.
TEST(ReportTemplate, LabelsAtEveryLevelAreNamedAndSet)
{
    const QByteArray xml = R"(<report version="1" mainPipeline="A">
  <page width="100" height="100" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="title" height="6">
    <label name="ppLabelVersion" caption="Program Adı:" x="0" y="0" width="80" height="6"/>
  </band>
  <band type="detail" height="6">
    <label name="bir" caption="Bir" x="0" y="0" width="20" height="6"/>
    <subreport name="s1" pipeline="B" x="0" y="6" width="80">
      <band type="detail" height="6">
        <label name="iki" caption="İki" x="0" y="0" width="20" height="6"/>
        <subreport name="s2" pipeline="C" x="0" y="6" width="80">
          <band type="title" height="6">
            <label name="uc" caption="Üç" x="0" y="0" width="20" height="6"/>
          </band>
        </subreport>
      </band>
    </subreport>
  </band>
</report>)";
    TemplateResult t = ReadTemplate(xml);
    ASSERT_TRUE(t.ok()) << t.error.toStdString();
    // The joined names also fix the order: labels come in document order, with a sub-report's
    // labels at the place where it stands.
    QStringList names;
    for (const Component *c : t.report->StaticLabels())
        names << c->name + QLatin1Char('=') + c->caption;
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("ppLabelVersion=Program Adı:,bir=Bir,iki=İki,uc=Üç"));
    // The pointers lead into the report itself, so these assignments change what LayOut prints
    // later. toUpper follows no language's rules, so "Bir" becomes "BIR" with a dotless I.
    for (Component *c : t.report->StaticLabels())
        c->caption = c->caption.toUpper();
    // This has to follow the loop above, which would otherwise turn the new caption into "PROGRAM
    // ADI:FIS01.XML". The result tells whether a label of that name was found.
    EXPECT_TRUE(t.report->SetLabelCaption(QStringLiteral("ppLabelVersion"),
                                          QStringLiteral("Program Adı:FIS01.xml")));
    EXPECT_FALSE(t.report->SetLabelCaption(QStringLiteral("yok"), QStringLiteral("x")));

    // One record per pipeline makes each detail band print once, so the four captions appear once
    // apiece in the PDF.
    ReportData data;
    data.Add(MakePipeline(QStringLiteral("A"), {QStringLiteral("K")}, {{1}}));
    data.Add(MakePipeline(QStringLiteral("B"), {QStringLiteral("K")}, {{1}}));
    data.Add(MakePipeline(QStringLiteral("C"), {QStringLiteral("K")}, {{1}}));
    const LayoutDocument doc = LayOut(*t.report, data);
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(PdfDevice(dir.filePath(QStringLiteral("l.pdf"))).Write(doc, error));
    EXPECT_EQ(ReadPdf(dir.filePath(QStringLiteral("l.pdf"))).All().toStdString(),
              "Program Adı:FIS01.xml BIR İKI ÜÇ");
}

// Checks numbers and dates as they appear on paper, with a point for thousands and a comma for
// decimals. A single record supplies the values, and each case puts one field with its format on a
// line of its own.
TEST(ReportPdf, DisplayFormatsWithTheSessionSeparators)
{
    ReportData data;
    // The part after the colon gives the field's type, which lets the formats below treat values
    // as numbers or dates.
    data.Add(MakePipeline(
        QStringLiteral("V"),
        {QStringLiteral("BIG:float"), QStringLiteral("NEG:float"), QStringLiteral("HALF:float"),
         QStringLiteral("ZERO:float"), QStringLiteral("WHEN:date")},
        {{1234567.891, -1234.565, 2.5, 0.0, QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15))}}));
    // Semicolons separate the formats for positive, negative and zero values, so 0 under
    // "#,0.00;-#,0.00;Sıfır" prints as the word. The comma and point in a format are placeholders,
    // not the printed characters. In date formats mm is the month and nn the minute.
    const struct
    {
        const char *field;
        const char *format;
        const char *shown;
    } cases[] = {
        {"BIG", "#,0.00;-#,0.00", "1.234.567,89"},
        {"NEG", "#,0.00;-#,0.00", "-1.234,57"}, // half away from zero
        {"HALF", "$#,0.00;-$#,0.00", "$2,50"},
        {"NEG", "*#,0.00;*-#,0.00", "*-1.234,57"},
        {"HALF", "0.000", "2,500"},
        {"ZERO", "#,0.00;-#,0.00;Sıfır", "Sıfır"},
        {"HALF", "", "2,5"},
        {"WHEN", "dd.mm.yyyy", "05.03.2026"},
        {"WHEN", "hh:nn:ss", "14:30:15"},
        {"WHEN", "yyyy-mm-dd hh:nn", "2026-03-05 14:30"},
    };
    QString components;
    int i = 0;
    for (const auto &c : cases) {
        // The field and the format are filled in by one arg call with two values, so a percent
        // sign in either would not be taken for a marker. The later call then fills the remaining
        // %4 with the line's position.
        components +=
            QStringLiteral(
                R"(<text name="f%1" pipeline="V" field="%2" format="%3" x="0" y="%4" width="80" height="6"/>)")
                .arg(i)
                .arg(QLatin1String(c.field), QString::fromUtf8(c.format))
                .arg(i * 6);
        ++i;
    }
    // Ten cases at 6 mm make the band 60 mm high, which fits the 110 mm between the margins, so
    // page 0 holds all the lines. The components go in last, after the height, so no later arg
    // call can touch their text.
    const QByteArray xml = QStringLiteral(R"(<report version="1" mainPipeline="V">
  <page width="100" height="120" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="detail" height="%1">%2</band></report>)")
                               .arg(i * 6)
                               .arg(components)
                               .toUtf8();
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, xml, data);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    QStringList lines = pdf.pages.value(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The reader indents lines to reflect their place on the page. Trimming removes that, and
    // lines that held nothing but blanks are then dropped.
    for (QString &l : lines)
        l = l.trimmed();
    lines.removeAll(QString());
    // The line count must match before the loop, which pairs line k with case k.
    ASSERT_EQ(lines.size(), i);
    for (int k = 0; k < i; ++k)
        EXPECT_EQ(lines[k].toStdString(), cases[k].shown) << cases[k].format;
}

// Gaps in the data are ordinary input: an unknown pipeline or an unknown field prints nothing, and
// the report goes on. The test also fixes what a band shows from a pipeline that does not drive
// it, and how empty sub-reports behave.
TEST(ReportPdf, MissingDataPrintsEmptyAndOtherPipelinesTheirFirstRecord)
{
    ReportData data;
    // The title refers to this pipeline while G drives the report, so it shows the first record,
    // Ayşe, and Fatma must not appear.
    data.Add(MakePipeline(QStringLiteral("Musteri_Bilgileri"), {QStringLiteral("NAME")},
                          {{QStringLiteral("Ayşe")}, {QStringLiteral("Fatma")}}));
    // Without records and with the flag left as it is, the sub-report on this pipeline prints
    // nothing, so the word "Taksit" is missing from the expected text.
    data.Add(MakePipeline(QStringLiteral("Taksit_Bilgileri"), {QStringLiteral("TUTAR")}, {}));
    Pipeline empty = MakePipeline(QStringLiteral("Bos"), {QStringLiteral("X")}, {});
    // With the flag off, a sub-report without records still prints its detail band once with empty
    // fields, which gives "Boş: son".
    empty.skipWhenEmpty = false;
    data.Add(empty);
    // GRUP changes after the second record, so the header and footer print twice. The count starts
    // afresh for each group: 2 for X and 1 for Y.
    data.Add(MakePipeline(QStringLiteral("G"), {QStringLiteral("GRUP"), QStringLiteral("AD")},
                          {{QStringLiteral("X"), QStringLiteral("a")},
                           {QStringLiteral("X"), QStringLiteral("b")},
                           {QStringLiteral("Y"), QStringLiteral("c")}}));
    const QByteArray xml = R"(<report version="1" mainPipeline="G">
  <page width="150" height="200" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="title" height="6">
    <label name="a" caption="A:" x="0" y="0" width="8" height="6"/>
    <text name="t1" pipeline="Yok" field="X" x="10" y="0" width="20" height="6"/>
    <label name="b" caption="B:" x="30" y="0" width="8" height="6"/>
    <text name="t2" pipeline="Musteri_Bilgileri" field="YOK" x="40" y="0" width="20" height="6"/>
    <label name="c" caption="C:" x="60" y="0" width="8" height="6"/>
    <text name="t3" pipeline="Musteri_Bilgileri" field="NAME" x="70" y="0" width="20" height="6"/>
  </band>
  <band type="groupHeader" groupField="GRUP" height="6">
    <label name="g" caption="Grup" x="0" y="0" width="15" height="6"/>
    <text name="gk" pipeline="G" field="GRUP" x="15" y="0" width="15" height="6"/>
  </band>
  <band type="detail" height="6">
    <text name="ad" pipeline="G" field="AD" x="5" y="0" width="20" height="6"/>
  </band>
  <band type="groupFooter" groupField="GRUP" height="6">
    <aggregate name="n" kind="count" pipeline="G" field="AD" x="5" y="0" width="20" height="6"/>
  </band>
  <band type="summary" height="12" stretch="true">
    <subreport name="taksit" pipeline="Taksit_Bilgileri" x="0" y="0" width="100">
      <band type="detail" height="6"><label name="tk" caption="Taksit" x="0" y="0" width="20" height="6"/></band>
    </subreport>
    <subreport name="bos" pipeline="Bos" x="0" y="6" width="100">
      <band type="detail" height="6">
        <label name="bk" caption="Boş:" x="0" y="0" width="20" height="6"/>
        <text name="bx" pipeline="Bos" field="X" x="20" y="0" width="20" height="6"/>
        <label name="bs" caption="son" x="40" y="0" width="20" height="6"/>
      </band>
    </subreport>
  </band>
</report>)";
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, xml, data);
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    EXPECT_EQ(pdf.All().toStdString(), "A: B: C: Ayşe Grup X a b 2 Grup Y c 1 Boş: son");
}

// Text in several scripts has to reach the PDF as text that can be read back, including a label
// whose font does not exist.
TEST(ReportPdf, RightToLeftLabelsAndAnyScript)
{
    const QByteArray xml = R"(<report version="1">
  <page width="100" height="60" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="title" height="30">
    <label name="ar" caption="مرحبا بكم" rtl="true" x="0" y="0" width="90" height="8" font="Arial" size="12"/>
    <label name="tr" caption="Çağrı Şükrü İĞÖ €" x="0" y="10" width="90" height="8" font="Arial"/>
    <label name="el" caption="Ελληνικά Кириллица" x="0" y="20" width="90" height="8" font="NoSuchFont"/>
  </band>
</report>)";
    QTemporaryDir dir;
    const PrintedPdf pdf = PrintPdf(dir, xml, ReportData());
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    // The reader gives shaped Arabic letters inside embedding marks.
    QString text = pdf.All().normalized(QString::NormalizationForm_KC);
    // The normalisation above turns Arabic presentation forms back into plain letters. This
    // removes the invisible direction marks U+202A to U+202E, which would otherwise break up the
    // comparison.
    text.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
    EXPECT_TRUE(text.contains(QStringLiteral("Çağrı Şükrü İĞÖ €"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ελληνικά Кириллица"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("مرحبا"))) << text.toStdString();
    // "Arial" prints with its metric twin, embedded.
    const QString fonts = RunReader(QStringLiteral("pdffonts"), {pdf.path});
    EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans"))) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains(QStringLiteral("Arial"))) << fonts.toStdString();
    // The right-to-left label ends at the right margin.
    const QString first = pdf.pages.value(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
    // The reader shows horizontal position as leading spaces, so more than 20 of them mean that
    // the text starts well away from the left margin. A blank line gives -1 and fails as well.
    EXPECT_GT(first.indexOf(QRegularExpression(QStringLiteral("\\S"))), 20) << first.toStdString();
}

// The band breaks the page after every record, so 100 records need exactly 100 pages. A limit of
// 100 still lets them through, which makes it inclusive.
TEST(ReportLayout, ThePageLimitStopsARunawayReport)
{
    const TemplateResult t = ReadTemplate(R"(<report version="1" mainPipeline="P">
  <page width="100" height="60" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="detail" height="5" breakAfter="true">
    <text name="x" pipeline="P" field="X" x="0" y="0" width="20" height="5"/>
  </band>
</report>)");
    ASSERT_TRUE(t.ok());
    QList<QVariantList> rows;
    for (int i = 0; i < 100; ++i)
        rows << QVariantList{i};
    ReportData data;
    data.Add(MakePipeline(QStringLiteral("P"), {QStringLiteral("X")}, rows));
    LayoutOptions options;
    options.maxPages = 100;
    EXPECT_EQ(LayOut(*t.report, data, options).pages.size(), 100);
    options.maxPages = 50;
    // Going over the limit gives an error instead of a report cut off at page 50, so a caller
    // can't mistake a partial report for a finished one.
    const LayoutDocument over = LayOut(*t.report, data, options);
    EXPECT_FALSE(over.ok());
    EXPECT_TRUE(over.error.contains(QStringLiteral("sayfa sınırı"))) << over.error.toStdString();
}

// The tool as design authors and the demo's seeding use it.
TEST(RuvoReportTool, ValidatesAndRendersFromJson)
{
    const QString tool =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../../../bin/ruvo-report");
    QTemporaryDir dir;
    // EXPECT is used because an ASSERT returns without a value and would not compile in a lambda
    // that returns the file's name. The QFile closes on return, so the content is on disk before
    // the tool starts.
    auto write = [&](const QString &name, const QByteArray &content) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    const QString bad = write(QStringLiteral("bad.xml"), "<report version=\"1\"><x/></report>");
    // The template combines a roll page, a stretching band, a QR code and a linked sub-report. The
    // code is 20 mm high in a 6 mm band, so the band has to grow.
    const QString good =
        write(QStringLiteral("t.xml"), R"(<report version="1" mainPipeline="Fisler">
  <page width="80" height="100" marginLeft="4" marginTop="4" marginRight="4" marginBottom="4" roll="true"/>
  <band type="detail" height="6" stretch="true">
    <text name="no" pipeline="Fisler" field="FICHENO" x="0" y="0" width="30" height="6"/>
    <barcode name="qr" kind="qr" pipeline="Fisler" field="FICHENO" x="50" y="0" width="20" height="20"/>
    <subreport name="s" pipeline="Fis_Satirlari" x="0" y="6" width="70">
      <band type="detail" height="6">
        <text name="m" pipeline="Fis_Satirlari" field="ITEMNAME" x="5" y="0" width="40" height="6"/>
        <text name="t" pipeline="Fis_Satirlari" field="TOTAL" format="#,0.00" x="45" y="0" width="20" height="6" align="right"/>
      </band>
    </subreport>
  </band>
</report>)");
    // Rows may be arrays in field order or objects keyed by field name, and a float may arrive as
    // a string. The link joins LOGICALREF to STFICHEREF, so the row with 8 belongs to no record
    // and "Başka" stays out of the output.
    const QString json = write(QStringLiteral("d.json"), R"({"pipelines":[
  {"name":"Fisler","fields":["LOGICALREF","FICHENO"],"rows":[[7,"F-7"]]},
  {"name":"Fis_Satirlari","master":"Fisler","links":[["LOGICALREF","STFICHEREF"]],
   "fields":["STFICHEREF","ITEMNAME",{"name":"TOTAL","type":"float"}],
   "rows":[[7,"Çay",12.5],[8,"Başka",1],{"STFICHEREF":7,"ITEMNAME":"Şeker","TOTAL":"1234.5"}]}]})");
    // One QProcess serves all the runs below, so a run has to finish before the next start.
    QProcess p;
    p.start(tool, {QStringLiteral("validate"), QStringLiteral("--template"), bad});
    ASSERT_TRUE(p.waitForFinished(30000));
    // An invalid template gives exit code 1 and the reader's own error text on standard error,
    // which scripts can rely on.
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError())
                    .contains(QStringLiteral("Rapor şablonu okunamadı: bilinmeyen öğe <x>")));
    p.start(tool, {QStringLiteral("validate"), QStringLiteral("--template"), good});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    // The extension of the output name selects the format, with the same command line for PDF,
    // JSON and image.
    for (const char *out : {"x.pdf", "x.json", "x.png"}) {
        p.start(tool, {QStringLiteral("render"), QStringLiteral("--template"), good,
                       QStringLiteral("--data"), json, QStringLiteral("--out"),
                       dir.filePath(QLatin1String(out))});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << out << p.readAllStandardError().toStdString();
    }
    EXPECT_EQ(ReadPdf(dir.filePath(QStringLiteral("x.pdf"))).All().toStdString(),
              "F-7 Çay 12,50 Şeker 1.234,50");
    QFile dump(dir.filePath(QStringLiteral("x.json")));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QJsonArray pages =
        QJsonDocument::fromJson(dump.readAll()).object().value(QStringLiteral("pages")).toArray();
    ASSERT_EQ(pages.size(), 1);
    // On a roll the page ends with its content: two margins of 4 plus a band of 20 make 28, not
    // the declared 100. The two sub-report lines reach down to 6 + 2 × 6 = 18, so the code sets
    // the band's height.
    EXPECT_NEAR(pages[0].toObject().value(QStringLiteral("height")).toDouble(), 4 + 20 + 4,
                0.01); // the stretching band holds the QR
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("x.png"))).width(), 472); // 80 mm at 150 dpi
    // Scanning the image shows that the code stays readable at this resolution and holds the
    // record's own number.
    EXPECT_EQ(RunReader(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"),
                                                    dir.filePath(QStringLiteral("x.png"))})
                  .trimmed(),
              QStringLiteral("F-7"));
}
