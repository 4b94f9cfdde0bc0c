// The fiscal server link: building a request, one request and reply through
// the stand-in on a local socket, and the device log's append on a long day.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include "FiscalEnvelope.h"
#include "FiscalReceipt.h"
#include "FiscalServerLink.h"
#include "Logs.h"
#include "Session.h"
#include "app/Clock.h"
#include "memdata/MemTable.h"

namespace {

// Times four parts of the fiscal server link: building an envelope, a full exchange with a
// simulated server, an append to the device log, and the requests of a long receipt. Device
// supplies the fixed session values from which OturumZarfDegerleri fills the envelopes, so their
// inputs don't change between runs. The round trip starts devsim as a child process and needs its
// READY line before the first send. The log benchmark works through the global session instead,
// which has to be published before anything is written.
SessionValues Device()
{
    SessionValues s;
    s.CASHREGISTERTYPE = 2;
    s.CASHREGISTERXZPASSWORD = QStringLiteral("7777");
    s.CASHREGISTERCASHIERPWD = QStringLiteral("4321");
    s.CASHREGISTERADMINPWD = QStringLiteral("adm1n");
    s.CASHREGISTERREGNO = QStringLiteral("AB123");
    s.CASHREGISTERIP = QStringLiteral("192.168.1.20");
    s.FiscalServerLoginKey = QStringLiteral("LK-0042");
    return s;
}

void EnvelopeBuild(benchmark::State &state)
{
    const SessionValues s = Device();
    for (auto _ : state)
        benchmark::DoNotOptimize(GovdesizMaliIstek(OturumZarfDegerleri(s, 7)));
}

void EnvelopeAndRoundTrip(benchmark::State &state)
{
    QTemporaryDir dir;
    // The socket lies in the temporary folder, so runs side by side don't meet on one path. devsim
    // and Send must be given the same path.
    const QString socket = dir.filePath(QStringLiteral("sock/BV_ECRSUNUCU"));
    QProcess sim;
    sim.start(QDir(QCoreApplication::applicationDirPath())
                  .absoluteFilePath(QStringLiteral("../bin/devsim")),
              {QStringLiteral("fiscal"), QStringLiteral("--socket"), socket});
    QByteArray out;
    // Collects output until a whole line has arrived, since READY may come in pieces. The 10
    // seconds limit each wait, not the sum of them; a timeout or an early exit of the process ends
    // the loop, and the check below then decides.
    while (!out.contains('\n') && sim.waitForReadyRead(10000))
        out += sim.readAllStandardOutput();
    if (!out.startsWith("READY")) {
        state.SkipWithError("devsim fiscal did not start");
        // An early return needs no kill here: the QProcess destructor ends a child that is still
        // running, and it runs before the folder is removed because sim was declared after dir.
        return;
    }
    const SessionValues s = Device();
    for (auto _ : state) {
        const FiscalServerLink::Exchange x =
            FiscalServerLink::Send(socket, GovdesizMaliIstek(OturumZarfDegerleri(s, 7)), 5000);
        if (x.result != FiscalServerLink::Result::Reply) {
            state.SkipWithError("no reply");
            // Leaves only the loop, so the simulator is still stopped below.
            break;
        }
        // Reading one tag from the reply is part of the measured time, as a caller has to do it to
        // learn the outcome.
        benchmark::DoNotOptimize(XmlEtiketDegeriOku(QStringLiteral("ISLEMDURUMU"), x.reply));
    }
    sim.kill();
    sim.waitForFinished();
}

// One more line in a day's device log that already holds `range(0)` lines.
void DeviceLogAppend(benchmark::State &state)
{
    QTemporaryDir dir;
    // The folder carries its own trailing slash, and both the file name below and the published
    // session take it from here.
    Session().LogFolder = dir.path() + QLatin1Char('/');
    Session().FiscalServerLoginKey = QStringLiteral("LK-0042");
    PublishSession();
    const QString line = QStringLiteral("Gönderilen : <NewDataSet><PARAM> <ISLEMTIPI>7</ISLEMTIPI> "
                                        "<LOGINKEY>LK-0042</LOGINKEY> </PARAM></NewDataSet> ");
    // The name comes from the same helper and clock date as the day's log, so that the prefilled
    // file is the one the append meets. Another name would leave the append with an empty file
    // whatever range(0) says.
    QFile file(GunlukLogDosyasiAdi(Session().LogFolder, QStringLiteral("EcrLog"),
                                   Clock::CurrentNow().date()));
    file.open(QIODevice::WriteOnly);
    // Each line is written as UTF-8 with its own CR LF, in the shape of a dated log entry. The
    // appends in the loop come on top, so range(0) is the length at the start.
    for (int i = 0; i < state.range(0); ++i)
        file.write(
            (QStringLiteral("01.01.2026 10:00:00 - ") + line + QStringLiteral("\r\n")).toUtf8());
    file.close();
    for (auto _ : state)
        WriteEcrLog(line);
}

// The header, lines and payments requests of a 199-line receipt, every line
// with a discount line tied to it and the VAT departments mapped (well under
// 50 ms is the goal).
void ReceiptRequests199Lines(benchmark::State &state)
{
    MemTable lines;
    for (const char *f : {"LINETYPE", "RELATEDLINENR", "iTmpRecId"})
        lines.AddField(QLatin1String(f), FieldType::Integer);
    for (const char *f : {"PRICE", "NETAMOUNT", "RATE", "TOTAL"})
        lines.AddField(QLatin1String(f), FieldType::Float);
    for (const char *f : {"BARCODE", "ITEMNAME", "UNITCODE", "SELLCURRCODE", "VATDEPCODE"})
        lines.AddField(QLatin1String(f), FieldType::String, 50);
    lines.AddField(QStringLiteral("OKCCihazinaGonderildi"), FieldType::Boolean);
    lines.Open();
    const auto add = [&lines](int type, int related, double price, double rate, double total) {
        lines.Append();
        lines.FieldByName(QStringLiteral("LINETYPE")).SetValue(type);
        lines.FieldByName(QStringLiteral("RELATEDLINENR")).SetValue(related);
        // The row's own record id is stored as a field, and a discount line's RELATEDLINENR refers
        // to that value.
        lines.FieldByName(QStringLiteral("iTmpRecId")).SetValue(lines.RecId());
        lines.FieldByName(QStringLiteral("PRICE")).SetValue(price);
        lines.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(1.0);
        lines.FieldByName(QStringLiteral("RATE")).SetValue(rate);
        lines.FieldByName(QStringLiteral("TOTAL")).SetValue(total);
        lines.FieldByName(QStringLiteral("BARCODE")).SetValue(QStringLiteral("8691234010013"));
        lines.FieldByName(QStringLiteral("ITEMNAME")).SetValue(QStringLiteral("Süt 1 L <yağlı>"));
        lines.FieldByName(QStringLiteral("UNITCODE")).SetValue(QStringLiteral("ADET"));
        lines.FieldByName(QStringLiteral("SELLCURRCODE")).SetValue(QStringLiteral("TRY"));
        lines.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).SetValue(false);
        lines.Post();
    };
    // Gives 398 rows: 199 sales, each followed by its discount of 10 percent, 12.5 * 0.10 = 1.25.
    // Sales alternate between rates 10 and 20, so both department mappings are used.
    for (int i = 0; i < 199; ++i) {
        add(0, 0, 12.5, i % 2 ? 20 : 10, 12.5);
        // RecId() is evaluated before add appends its row, so it still names the sale just posted.
        // Reading it inside add would tie the discount to itself.
        add(16, lines.RecId(), 0, 10, -1.25);
    }
    MemTable payments;
    payments.AddField(QStringLiteral("TYPE_"), FieldType::Small);
    payments.AddField(QStringLiteral("TOTAL"), FieldType::Float);
    payments.AddField(QStringLiteral("CHANGETOTAL"), FieldType::Float);
    payments.AddField(QStringLiteral("ECRGUID"), FieldType::Guid);
    payments.AddField(QStringLiteral("OKCCihazinaGonderildi"), FieldType::Boolean);
    payments.Open();
    for (int type : {0, 1}) {
        payments.Append();
        payments.FieldByName(QStringLiteral("TYPE_")).SetValue(type);
        // The two payments share the net total equally, so together they cover the receipt.
        payments.FieldByName(QStringLiteral("TOTAL")).SetValue(199 * 11.25 / 2);
        payments.FieldByName(QStringLiteral("ECRGUID")).SetValue(QUuid::createUuid());
        payments.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).SetValue(false);
        payments.Post();
    }
    TMaliFisBelgesi doc;
    doc.Satirlar = &lines;
    doc.Odemeler = &payments;
    // Each pair of lines nets 12.5 - 1.25 = 11.25, so the total is 199 * 11.25 = 2238.75 and must
    // follow the prices above if they change.
    doc.NetTutar = doc.MasrafHaricNetTutar = 199 * 11.25;
    TMaliFisVerileri data;
    data.Bugun = QDate(2026, 3, 5);
    data.YerelParaBirimiKodu = QStringLiteral("TRY");
    data.DepartmanEslemeleri = {{10.0, QStringLiteral("D1")}, {20.0, QStringLiteral("D2")}};
    const TMaliZarfDegerleri envelope = OturumZarfDegerleri(Device(), 8);
    for (auto _ : state) {
        // Every pass starts from a fresh copy, so the department mapping meets rows without a
        // department code each time. The copy and the mapping are part of the measured time.
        MemTable copy;
        copy.CopyFrom(lines);
        // Has to be set again in each pass, because the copy it pointed to is destroyed when the
        // pass ends.
        doc.Satirlar = &copy;
        DepartmanKodlariniEsle(copy, data.DepartmanEslemeleri);
        benchmark::DoNotOptimize(MaliFisIstekleriniHazirla(doc, data, envelope, false));
    }
}

} // namespace

BENCHMARK(ReceiptRequests199Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(EnvelopeBuild);
// Real time is used because most of an exchange is spent waiting for another process, which this
// thread's CPU time would not show.
BENCHMARK(EnvelopeAndRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);
// The two lengths show whether an append gets slower as the day's file grows.
BENCHMARK(DeviceLogAppend)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Must exist before the benchmarks run: the path of devsim is taken from applicationDirPath(),
    // which needs the application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
