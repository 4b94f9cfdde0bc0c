// The report engine: a 10,000-row A4 report to PDF (at most 5 s and 200 MB
// peak), a 100-line receipt on a roll (50 ms) and parsing a 1 MB template
// (100 ms).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>

#include "BenchStore.h"
#include "report/ReportBuiltIn.h"
#include "report/ReportData.h"
#include "report/ReportDevice.h"
#include "report/ReportLayout.h"
#include "report/ReportTemplate.h"

namespace {

using namespace report;

// Resets the peak resident size, so each run reports its own.
void ResetPeak()
{
    // On Linux, writing 5 to this file sets VmHWM back to the current resident size. It cannot go
    // below what the process holds at that moment. Where the file does not exist the open fails
    // and nothing happens.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Reads the process's peak resident size from its status file. The kernel gives it in kB, so a
// line "VmHWM: 204800 kB" loses its label, is cut at the blank and gives 204800 / 1024 = 200. The
// result is 0 when the file cannot be opened or has no such line.
double PeakMegabytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Builds a pipeline of count made-up sale lines, used by both the A4 report and the plain receipt.
// The values in a row must follow the order of the field list. FICHEREF is 1 in every row, so the
// lines can be linked to a single receipt.
Pipeline Lines(const QString &name, int count)
{
    Pipeline p;
    p.name = name;
    for (const char *f : {"FICHEREF", "ITEMNAME", "QUANTITY", "PRICE", "TOTAL"}) {
        PipelineField field;
        field.name = QLatin1String(f);
        field.type = field.name == QLatin1String("ITEMNAME") ? FieldType::String : FieldType::Float;
        p.fields << field;
    }
    // Quantity and price repeat with periods of 7 and 13, so neighbouring rows differ: row 8 has
    // quantity 2, price 20.5 and total 41.
    for (int i = 0; i < count; ++i)
        p.rows << QVariantList{1, QStringLiteral("Ürün adı %1 — çok satan").arg(i), 1 + i % 7,
                               12.5 + i % 13, (1 + i % 7) * (12.5 + i % 13)};
    return p;
}

// The pipeline name Satirlar must match the one given to Lines in the benchmark. The four columns
// are 90, 30, 30 and 40 wide and fill the 190 that the margins leave of 210. The page label needs
// the total number of pages, which is known only once everything has been laid out, and the report
// asks for two passes.
const char kA4[] = R"(<report version="1" mainPipeline="Satirlar" twoPass="true">
  <page width="210" height="297" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10"/>
  <band type="pageHeader" height="12">
    <label name="baslik" caption="Malzeme Bazlı Satış Raporu" x="0" y="0" width="120" height="6" bold="true"/>
    <system name="sayfa" kind="pageOfPages" x="150" y="0" width="40" height="6" align="right"/>
    <line name="cizgi" x="0" y="10" width="190" height="0"/>
  </band>
  <band type="detail" height="5">
    <text name="ad" pipeline="Satirlar" field="ITEMNAME" x="0" y="0" width="90" height="5"/>
    <text name="miktar" pipeline="Satirlar" field="QUANTITY" format="#,0.000" x="90" y="0" width="30" height="5" align="right"/>
    <text name="fiyat" pipeline="Satirlar" field="PRICE" format="#,0.00" x="120" y="0" width="30" height="5" align="right"/>
    <text name="tutar" pipeline="Satirlar" field="TOTAL" format="#,0.00;-#,0.00" x="150" y="0" width="40" height="5" align="right"/>
  </band>
  <band type="pageFooter" height="6">
    <aggregate name="devir" kind="sum" pipeline="Satirlar" field="TOTAL" format="#,0.00" x="150" y="0" width="40" height="6" align="right"/>
  </band>
  <band type="summary" height="6">
    <aggregate name="top" kind="sum" pipeline="Satirlar" field="TOTAL" format="#,0.00" x="150" y="0" width="40" height="6" align="right"/>
  </band>
</report>)";

// The widths are fitted to the roll: 72.5 less two margins of 6.35 leaves 59.8, which is the width
// of the subreport and the sum of its columns, 40 and 19.8. A hundred lines of height 4 need 400,
// far more than the band's 20, so the band is marked as stretching.
const char kRoll[] = R"(<report version="1" mainPipeline="Fisler" twoPass="true">
  <page width="72.5" height="4535.7" marginLeft="6.35" marginTop="6.381" marginRight="6.35" marginBottom="6.35" roll="true"/>
  <band type="detail" height="20" stretch="true">
    <label name="tarih" caption="TARİH :" x="0" y="0" width="20" height="4"/>
    <subreport name="satirlar" pipeline="Fis_Satirlari" x="0" y="5" width="59.8">
      <band type="detail" height="4">
        <text name="mal" pipeline="Fis_Satirlari" field="ITEMNAME" x="0" y="0" width="40" height="4" size="8"/>
        <text name="tutar" pipeline="Fis_Satirlari" field="TOTAL" format="#,0.00" x="40" y="0" width="19.8" height="4" size="8" align="right"/>
      </band>
      <band type="summary" height="5">
        <label name="top" caption="TOPLAM" x="0" y="0" width="20" height="5" bold="true"/>
        <aggregate name="toplam" kind="sum" pipeline="Fis_Satirlari" field="TOTAL" format="#,0.00" x="30" y="0" width="29.8" height="5" align="right"/>
      </band>
    </subreport>
    <barcode name="qr" kind="qr" caption="https://example.test/q?ettn=3F2504E0-4F89-11D3" x="15" y="10" width="30" height="30"/>
  </band>
</report>)";

// Times the layout and the PDF writing together. Parsing the template and building the 10,000 rows
// come before the loop and are not in the time.
void BM_TenThousandRowsToPdf(benchmark::State &state)
{
    const TemplateResult t = ReadTemplate(kA4);
    if (!t.ok()) {
        state.SkipWithError(t.error.toUtf8().constData());
        return;
    }
    // The rows live through all runs, so they are part of the resident size that each peak starts
    // from.
    ReportData data;
    data.Add(Lines(QStringLiteral("Satirlar"), 10000));
    QTemporaryDir dir;
    double seconds = 0, peak = 0;
    int pages = 0;
    for (auto _ : state) {
        ResetPeak();
        const auto start = std::chrono::steady_clock::now();
        const LayoutDocument doc = LayOut(*t.report, data);
        QString error;
        if (!PdfDevice(dir.filePath(QStringLiteral("r.pdf"))).Write(doc, error))
            state.SkipWithError(error.toUtf8().constData());
        // Overwritten in each run, so the goals below judge the last run and not a mean or a worst
        // case.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Read after the clock has stopped but while the document is still in memory. The mark
        // covers the whole process, not the layout alone.
        peak = PeakMegabytes();
        pages = int(doc.pages.size());
    }
    Goal(state, "seconds", seconds, 5);
    Goal(state, "peak_mb", peak, 200);
    state.counters["pages"] = pages;
}
// Two runs are enough for a report of this size, and the second is the one whose figures are kept.
BENCHMARK(BM_TenThousandRowsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// A one-row main pipeline prints the detail band once, and the 100 lines come in through the
// subreport that is linked to it.
void BM_HundredLineReceipt(benchmark::State &state)
{
    const TemplateResult t = ReadTemplate(kRoll);
    if (!t.ok()) {
        state.SkipWithError(t.error.toUtf8().constData());
        return;
    }
    ReportData data;
    Pipeline header;
    header.name = QStringLiteral("Fisler");
    header.fields << PipelineField{QStringLiteral("LOGICALREF"), {}, FieldType::Integer, 0, false};
    header.rows << QVariantList{1};
    data.Add(header);
    Pipeline lines = Lines(QStringLiteral("Fis_Satirlari"), 100);
    lines.master = QStringLiteral("Fisler");
    // Pairs the master's LOGICALREF with the lines' FICHEREF. Both are 1 here, so all 100 lines
    // belong to the one receipt; a different value on either side would leave them without a
    // match.
    lines.links = {{QStringLiteral("LOGICALREF"), QStringLiteral("FICHEREF")}};
    data.Add(lines);
    QTemporaryDir dir;
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const LayoutDocument doc = LayOut(*t.report, data);
        QString error;
        if (!PdfDevice(dir.filePath(QStringLiteral("f.pdf"))).Write(doc, error))
            state.SkipWithError(error.toUtf8().constData());
        // Milliseconds of the latest run, which is what the goal of 50 is checked against.
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
    }
    Goal(state, "ms", ms, 50);
}
BENCHMARK(BM_HundredLineReceipt)->Unit(benchmark::kMillisecond);

// Makes a pipeline with typed fields and no rows. Callers append rows whose values stand in the
// same order as the pairs passed in.
Pipeline Fields(const QString &name, const QList<QPair<QString, FieldType>> &fields)
{
    Pipeline p;
    p.name = name;
    for (const auto &[field, type] : fields)
        p.fields << PipelineField{field, field, type, 0, false};
    return p;
}

// The receipt layout the program ships, over a receipt of 100 lines with its
// discounts, VAT groups and payments, laid out and written as a PDF.
void BM_HundredLineBuiltInReceipt(benchmark::State &state)
{
    const TemplateResult t = BuiltInLayout(QStringLiteral("receipt"));
    if (!t.ok()) {
        state.SkipWithError(t.error.toUtf8().constData());
        return;
    }
    const auto text = FieldType::String;
    const auto number = FieldType::Float;
    const QString ref = QStringLiteral("STFICHEREF");
    ReportData data;
    // The heading and the closing text have no master, unlike the pipelines made with linked
    // below.
    Pipeline header =
        Fields(QStringLiteral("Fis_Basligi_Bilgileri"), {{QStringLiteral("EXP1"), text},
                                                         {QStringLiteral("EXP2"), text},
                                                         {QStringLiteral("EXP3"), text}});
    header.rows << QVariantList{QStringLiteral("BREVON MARKET"), QStringLiteral("Atatürk Cad. 12"),
                                QStringLiteral("Kadıköy / İSTANBUL")};
    data.Add(header);
    Pipeline receipt =
        Fields(QStringLiteral("Fisler"), {{QStringLiteral("LOGICALREF"), number},
                                          {QStringLiteral("FICHENO"), text},
                                          {QStringLiteral("DATE_"), FieldType::DateTime},
                                          {QStringLiteral("SUBTOTAL"), number},
                                          {QStringLiteral("VATAMNT"), number},
                                          {QStringLiteral("NETTOTAL"), number},
                                          {QStringLiteral("CASHIERCODE"), text},
                                          {QStringLiteral("CASHIERNAME"), text},
                                          {QStringLiteral("TOTALDISCOUNTS"), number}});
    // The figures agree with the rows added further down: 1500.5 less the discount of 10 is
    // 1490.5, which the payments 1000 and 490.5 make up, and the VAT amounts 60.1 and 90.1 add to
    // 150.2. Change them together.
    receipt.rows << QVariantList{1,
                                 QStringLiteral("MAG0000000041"),
                                 QDateTime(QDate(2026, 3, 5), QTime(14, 7)),
                                 1500.5,
                                 150.2,
                                 1490.5,
                                 QStringLiteral("K01"),
                                 QStringLiteral("Ayşe Yılmaz"),
                                 10};
    data.Add(receipt);
    // Makes a pipeline that hangs on the receipt. It puts STFICHEREF in front of the given fields
    // and links it to LOGICALREF, so each row added to such a pipeline has to begin with 1, the
    // receipt's reference.
    auto linked = [&](const QString &name, const QList<QPair<QString, FieldType>> &fields) {
        Pipeline p = Fields(name, QList<QPair<QString, FieldType>>{{ref, number}} + fields);
        p.master = QStringLiteral("Fisler");
        p.links = {{QStringLiteral("LOGICALREF"), ref}};
        return p;
    };
    Pipeline lines = linked(QStringLiteral("Fis_Satirlari"), {{QStringLiteral("VAT"), number},
                                                              {QStringLiteral("ITEMNAME"), text},
                                                              {QStringLiteral("TOTAL"), number}});
    // Even rows get VAT 20 and odd rows 10, the two rates that the VAT pipeline lists.
    for (int i = 0; i < 100; ++i)
        lines.rows << QVariantList{1, i % 2 ? 10 : 20,
                                   QStringLiteral("Ürün adı %1 — çok satan").arg(i), 12.5 + i % 13};
    data.Add(lines);
    Pipeline discounts =
        linked(QStringLiteral("Belge_Alti_Indirimleri"),
               {{QStringLiteral("DISCTYPE_"), text}, {QStringLiteral("TOTAL"), number}});
    // The discount is negative as a row of its own, while TOTALDISCOUNTS in the receipt holds the
    // same 10 as a positive amount.
    discounts.rows << QVariantList{1, QStringLiteral("Belge Altı İndirim"), -10};
    data.Add(discounts);
    Pipeline vat = linked(QStringLiteral("KDV_Toplam_Bilgileri"),
                          {{QStringLiteral("VAT"), number},
                           {QStringLiteral("SUMVATAMNT"), number},
                           {QStringLiteral("SUMVATAMNTVATMATRAH"), number}});
    vat.rows << QVariantList{1, 10, 60.1, 661.1} << QVariantList{1, 20, 90.1, 540.6};
    data.Add(vat);
    Pipeline payments = linked(QStringLiteral("Odemeler"), {{QStringLiteral("TYPE_"), text},
                                                            {QStringLiteral("TOTAL"), number}});
    payments.rows << QVariantList{1, QStringLiteral("Nakit"), 1000}
                  << QVariantList{1, QStringLiteral("Banka Kredi Kartı"), 490.5};
    data.Add(payments);
    Pipeline end =
        Fields(QStringLiteral("Fis_Sonu_Bilgileri"), {{QStringLiteral("DESCRIPTION"), text}});
    end.rows << QVariantList{QStringLiteral("Bizi tercih ettiğiniz için teşekkürler")};
    data.Add(end);
    QTemporaryDir dir;
    double ms = 0;
    int pages = 0;
    // Each run lays the document out anew and writes to the same file name, so the folder does not
    // fill up however many runs the library chooses.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const LayoutDocument doc = LayOut(*t.report, data);
        QString error;
        if (!PdfDevice(dir.filePath(QStringLiteral("fis.pdf"))).Write(doc, error))
            state.SkipWithError(error.toUtf8().constData());
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
        pages = int(doc.pages.size());
    }
    Goal(state, "ms", ms, 50);
    // The page count is reported beside the time, so a change in the layout's length can be told
    // from a change in speed.
    state.counters["pages"] = pages;
}
BENCHMARK(BM_HundredLineBuiltInReceipt)->Unit(benchmark::kMillisecond);

// The template text is built once before the loop, and only ReadTemplate is timed.
void BM_ParseOneMegabyteTemplate(benchmark::State &state)
{
    QByteArray xml =
        "<report version=\"1\" mainPipeline=\"P\"><page width=\"210\" height=\"297\"/>";
    // Whole bands are added until the text reaches 1,048,576 bytes, so it ends slightly above that
    // size. The band number goes into the element names, which keeps them unique: t0_0 to t0_19,
    // then t1_0 and on.
    for (int b = 0; xml.size() < 1024 * 1024; ++b) {
        xml += "<band type=\"detail\" height=\"6\" stretch=\"true\">";
        // Twenty elements of width 9 stand side by side from x = 0 to 171, so the last ends at
        // 180, within the page width of 210.
        for (int c = 0; c < 20; ++c)
            xml += QStringLiteral(
                       "<text name=\"t%1_%2\" pipeline=\"Fis_Satirlari\" field=\"ITEMNAME\" "
                       "format=\"#,0.00;-#,0.00\" x=\"%3\" y=\"0\" width=\"9\" height=\"5\" "
                       "font=\"Arial\" size=\"8\" align=\"right\"/>")
                       .arg(b)
                       .arg(c)
                       .arg(c * 9)
                       .toUtf8();
        xml += "</band>";
    }
    // Closes the root element; without it the text would not be well-formed XML and the parse
    // would end in an error.
    xml += "</report>";
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const TemplateResult t = ReadTemplate(xml);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
        // Checked after the clock has stopped, so handling an error is not counted as parsing
        // time.
        if (!t.ok())
            state.SkipWithError(t.error.toUtf8().constData());
        // Keeps the compiler from dropping a result that is otherwise hardly used.
        benchmark::DoNotOptimize(t);
    }
    Goal(state, "ms", ms, 100);
    // The exact size of the text, since the loop above passes the megabyte by up to one band and
    // the closing tag.
    state.counters["bytes"] = double(xml.size());
}
BENCHMARK(BM_ParseOneMegabyteTemplate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Lets the benchmarks run without a display. It must come before the application object, which
    // loads the platform plugin when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's fonts need a QGuiApplication, so it is created before any benchmark lays out text and
    // lives until the last one has finished.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
