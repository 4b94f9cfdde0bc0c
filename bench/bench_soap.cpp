// The integration web service's client against its stand-in on loopback (the
// FakeIntegrationService program): 1,000 sequential probe + operation pairs
// within 5 s, and a DataSet answer of 100,000 rows (about 53 MB) fetched and
// read into a memory table within 3 s and 200 MB above the process's size
// before the call. For the integrators: zip and MD5 of a 1 MB document within
// 50 ms, an envelope holding a 1 MB escaped text built and parsed back within
// 50 ms, and one loopback TLS call beside the same call over plain HTTP. For
// KolaySoft: one sendInvoice of a 1 MB document against its stand-in over TLS
// within 100 ms of the till's own time (escaping, TLS, reading the answer; the
// stand-in's parsing and checks are its own), the whole call's time beside it.
// For Izibiz: a send run of 20 e-archive invoices over TLS within 2 s.
#include <benchmark/benchmark.h>

#include <ctime>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include <QDomDocument>

#include "BenchStore.h"
#include "DocumentPackaging.h"
#include "IntegrationStandIn.h"
#include "KolaySoftClient.h"
#include "ServiceSoap.h"
#include "Session.h"
#include "app/Deployment.h"
#include "app/ProgramFolder.h"
#include "memdata/MemTable.h"
#include "soap/SoapEnvelope.h"
#include "soap/SoapXml.h"
#include "EDocumentRun.h"
#include "IzibizClient.h"
#include "UblInvoiceBuilder.h"
#include "db/Query.h"

namespace {

using StandIn = IntegrationStandIn;

// On Linux, writing 5 to clear_refs sets the process's peak resident size (VmHWM) back to its
// present size. Without it the peak would include whatever ran earlier in the process. Where the
// entry cannot be opened, nothing happens and the old peak stays.
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Finds the line that starts with key and turns its kB figure into megabytes: "VmRSS:   123456 kB"
// leaves "123456 kB" after the key, the first word is 123456, and the result is about 120.6. The
// key must include the colon, or the rest would not start with a number. A missing entry gives 0.
double StatusMegabytes(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toDouble() /
                   1024;
    }
    return 0;
}

void ProbeAndOperationPairs(benchmark::State &state)
{
    StandIn standIn("{}");
    if (standIn.Address().isEmpty()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 1000; ++i) {
            // A new client for each pair, so its construction and address setup are part of the
            // measured cost. The operation runs only if the probe before it succeeded.
            ServiceSoap service;
            service.SetAddress(standIn.Address());
            if (!service.CagriyaHazirla(ServisZamanAsimlari::ArkaPlan) ||
                !service.LogoyaTaksitOdemesiGonder(QStringLiteral("<NewDataSet/>")).Basarili) {
                state.SkipWithError("a call failed");
                return;
            }
        }
        // The time of all 1,000 pairs, not of one, so a result of 5 s means 5 ms per pair.
        seconds = double(clock.nsecsElapsed()) / 1e9;
    }
    Goal(state, "pairs_s", seconds, 5);
}

void DataSetOfAHundredThousandRows(benchmark::State &state)
{
    // Twelve columns as the ERP account list has them.
    const QStringList columns{"LOGICALREF", "CODE",      "DEFINITION_", "TCKNO",
                              "TAXNR",      "ADDRESS",   "TOWN",        "CITY",
                              "COUNTRY",    "EMAILADDR", "TELNRS1",     "ACCEPTEINV"};
    QJsonArray rows;
    for (int i = 0; i < 100000; ++i) {
        // The values stand in the order of the column names above, since each row is a bare array.
        // For i = 42 the code is 120.000042, TCKNO is 10000000042 (a 1 and ten padded digits) and
        // TAXNR is 0000000042.
        rows.append(QJsonArray{
            QString::number(i + 1), QStringLiteral("120.%1").arg(i, 6, 10, QChar('0')),
            QStringLiteral("Müşteri %1 Gıda ve İhtiyaç Maddeleri Ticaret Ltd. Şti.").arg(i),
            QStringLiteral("1%1").arg(i, 10, 10, QChar('0')),
            QStringLiteral("%1").arg(i, 10, 10, QChar('0')),
            QStringLiteral("Atatürk Cad. Gül Sok. No: %1 Kat 2 Daire 4 Merkez").arg(i % 900),
            QStringLiteral("Kadıköy"), QStringLiteral("İstanbul"), QStringLiteral("Türkiye"),
            QStringLiteral("musteri%1@ornek.com.tr").arg(i),
            QStringLiteral("0216 555 %1").arg(i % 10000, 4, 10, QChar('0')),
            QString::number(i % 2)});
    }
    QJsonArray jsonColumns;
    for (const QString &c : columns)
        jsonColumns.append(c);
    const QJsonObject script{
        {"operations", QJsonObject{{"LogodanCariListesiGetir",
                                    QJsonObject{{"dataset", QJsonObject{{"table", "CARILISTESI"},
                                                                        {"columns", jsonColumns},
                                                                        {"rows", rows}}}}}}}};
    StandIn standIn(QJsonDocument(script).toJson(QJsonDocument::Compact));
    rows = QJsonArray();
    if (standIn.Address().isEmpty()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    double seconds = 0, aboveMb = 0, answerMb = 0;
    int read = 0;
    {
        // The network stack is loaded before the baseline, as in a till that has been
        // running, and the stand-in has built its answer once.
        ServiceSoap warm;
        warm.SetAddress(standIn.Address());
        warm.SetTimeouts(1200000);
        warm.LogodanCariListesiGetir(QString(), QString(), QString());
    }
    for (auto _ : state) {
        // The order matters: the peak is lowered first, then the present size is taken as the
        // baseline, and the clock starts last so that neither step is timed.
        ResetPeak();
        const double baseline = StatusMegabytes("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        {
            ServiceSoap service;
            service.SetAddress(standIn.Address());
            service.SetTimeouts(1200000);
            const ServisSonucu<QByteArray> answer =
                service.LogodanCariListesiGetir(QString(), QString(), QString());
            // Taken between the call and the reading of its answer, so read_s less fetch_s is the
            // time spent filling the table.
            state.counters["fetch_s"] = double(clock.nsecsElapsed()) / 1e9;

            MemTable table;
            read = ServiceSoap::DataSetSatirlariniOku(answer.Deger, table);
            answerMb = double(answer.Deger.size()) / 1e6;
            seconds = double(clock.nsecsElapsed()) / 1e9;
            // Peak less baseline, so memory that was freed again during the call still counts: 90
            // MB before and a peak of 240 MB give 150. It is read after the clock, which keeps the
            // /proc access out of the time.
            aboveMb = StatusMegabytes("VmHWM:") - baseline;
        }
    }
    // A failed or cut answer shows up here as a lower row count; the loop itself does not look at
    // the call's success.
    if (read != 100000)
        state.SkipWithError("the rows were not all read");
    state.counters["answer_mb"] = answerMb;
    Goal(state, "read_s", seconds, 3);
    Goal(state, "above_baseline_mb", aboveMb, 200);
}

// `count` e-archive sales of one line each, for the Izibiz run.
bool SeedEArchive(Database &db, int count, QString &error)
{
    // keys() and values() of a QVariantMap both come in ascending key order, so column and value
    // stay paired however the row is written. keys may be null when the caller has no use for the
    // generated keys; error is filled for the whole function.
    const auto insert = [&](const char *table, const QVariantMap &row, QList<qint64> *keys) {
        return InsertRows(db, QLatin1String(table), row.keys(), {row.values()}, error, keys);
    };
    // The master rows come first, and the sales below refer to them by value: CUSTCARDNO to this
    // CARDNO, UNITCODE to the code ADET, ITEMREF to 1. Changing one means changing the other. The
    // chain stops at the first insert that fails.
    if (!insert("BV_CUSTOMER",
                {{"CARDNO", "900000000001"},
                 {"NAME_", "Ayşe"},
                 {"SURNAME", "Yılmaz"},
                 {"TAXNR", "12345678901"},
                 {"LOGOCRMTYPE", 0}},
                nullptr) ||
        !insert("BV_CARDS", {{"TYPE_", 13}, {"CODE", "ADET"}, {"NAME", "C62"}}, nullptr) ||
        !insert("BV_ITEMS", {{"ITEMREF", 1}, {"ITEMNAME", "Çay 500 g"}}, nullptr))
        return false;
    for (int d = 0; d < count; ++d) {
        // Receives the key of the new BV_STFICHE row, which the line then stores as STFICHEREF. It
        // is declared inside the loop so that value(0) is this sale's key and not the first
        // sale's.
        QList<qint64> keys;
        // The amounts agree with each other: 10.00 including 18 percent VAT is 8.47 + 1.53. The
        // receipt number pads d + 1 to nine digits, so d = 0 ends in 000000001 and each sale gets
        // its own number.
        if (!insert("BV_STFICHE",
                    {{"TYPE_", 0},
                     {"FICHETYPE", 2},
                     {"CANCELLED", 0},
                     {"SENDEINV", 0},
                     {"CUSTCARDNO", "900000000001"},
                     {"RECEIPTNR", QStringLiteral("BRA2026%1").arg(d + 1, 9, 10, QLatin1Char('0'))},
                     {"CONTROLGUID", QUuid::createUuid().toString(QUuid::WithBraces).toUpper()},
                     {"DATE_", QDateTime(QDate(2026, 3, 5), QTime(14, 0))},
                     {"TOTALDISCOUNTS", 0},
                     {"TOTALSURCHARGE", 0},
                     {"VATAMNT", 1.53},
                     {"VATMATRAH", 8.47},
                     {"NETTOTAL", 10.0}},
                    &keys) ||
            !insert("BV_STLINE",
                    {{"STFICHEREF", keys.value(0)},
                     {"LINETYPE", 0},
                     {"ITEMREF", 1},
                     {"UNITCODE", "ADET"},
                     {"VAT", 18},
                     {"NETAMOUNT", 1},
                     {"PRICE", 10},
                     {"TOTAL", 10},
                     {"VATAMNT", 1.53},
                     {"VATMATRAH", 8.47}},
                    nullptr))
            return false;
    }
    return true;
}

// A send run of 20 e-archive invoices through the Izibiz client against its
// stand-in over TLS within 2 s (the session, the zip and write of each, the marks).
void IzibizRunOverTls(benchmark::State &state)
{
    constexpr int kDocuments = 20;
    QTemporaryDir folder;
    QString cert, key, error;
    if (!MakeCertificate(folder, cert, key)) {
        state.SkipWithError("openssl made no certificate");
        return;
    }
    StandIn izibiz("{}", {QStringLiteral("--integrator"), QStringLiteral("izibiz"),
                          QStringLiteral("--tls-cert"), cert, QStringLiteral("--tls-key"), key});
    // A store of its own, not the shared one, so the run finds just the sales seeded here.
    std::unique_ptr<BenchStore> store = MakeBenchStore(0, BenchStoreKind{});
    if (izibiz.Address().isEmpty() || !store || !SeedEArchive(*store->db, kDocuments, error)) {
        state.SkipWithError(error.isEmpty() ? "no stand-in or store" : qPrintable(error));
        return;
    }
    Deployment::SetValue(QStringLiteral("SoapCaCertificates"), cert);
    Deployment::SetValue(QStringLiteral("IzibizServiceAddress"), izibiz.Address());
    QDir().mkpath(ProgramFolder::File(QStringLiteral("XSLT")));
    // A minimal stylesheet under the name that EARCHIVEXSLT gives below. The program folder is the
    // temporary one set in main, so nothing is written into an installation.
    QFile xslt(ProgramFolder::File(QStringLiteral("XSLT/earsiv.xslt")));
    if (xslt.open(QIODevice::WriteOnly))
        xslt.write("<xsl:stylesheet version=\"1.0\" "
                   "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>\n");
    // Closing writes out the buffered text before the run may look for the stylesheet.
    xslt.close();
    Session().EInv.USERNAME = QStringLiteral("kullanici");
    Session().EInv.USERPWD = QStringLiteral("sifre");
    PublishSession();
    IzibizIstemcisiniKur();
    TEBelgeAyarlari a;
    a.EInv.TAXNR = QStringLiteral("1234567890");
    a.EInv.DEFINITION_ = QStringLiteral("Brevon Ruvo Market A.Ş.");
    a.EInv.EARCHIVEXSLT = QStringLiteral("earsiv.xslt");
    a.EntegratorTipi = 1;
    a.KSCODE = QStringLiteral("01");
    a.StilSayfasiKlasoru = StilSayfasiKlasoruGetir();
    double seconds = 0;
    // Once: the stand-in books each invoice once, so a second run would be refused.
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const TEBelgeCalismasi c = EBelgeleriGonder(*store->db, a);
        seconds = double(clock.nsecsElapsed()) / 1e9;
        // The run must both finish and have every invoice accepted. With 19 accepted, the message
        // reads "19 of 20 accepted:" followed by the run's error text.
        if (!c.Bitti || c.Kabul != kDocuments) {
            state.SkipWithError(qPrintable(
                QStringLiteral("%1 of %2 accepted: %3").arg(c.Kabul).arg(kDocuments).arg(c.Hata)));
            return;
        }
    }
    EBelgeGondericileriniKur({});
    Goal(state, "izibiz_run_s", seconds, 2);
}

void ZipAndDigestOfAMegabyte(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("INV2026000000001.xml"));
    // Starts with the three bytes of the UTF-8 byte order mark. The text is held as bytes, so
    // size() below is the size on disk.
    QByteArray document("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><Invoice>");
    // Adds whole lines until the megabyte is reached, so the document ends up slightly above it.
    // The number appears twice in each line, and the single arg call fills both places.
    for (int i = 0; document.size() < 1024 * 1024; ++i)
        document += QStringLiteral("<cac:InvoiceLine><cbc:ID>%1</cbc:ID><cbc:Note>Şeker %1 kg"
                                   "</cbc:Note></cac:InvoiceLine>")
                        .arg(i)
                        .toUtf8();
    document += "</Invoice>";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size()) {
        state.SkipWithError("cannot write the document");
        return;
    }
    // Closed before the loop, since BelgeyiZiple gets the path and not this object, and must find
    // the whole document there.
    file.close();
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QByteArray archive;
        QString error;
        // The document is passed by path, so reading it from disk belongs to the measured time
        // along with the zip and the digest.
        if (!BelgeyiZiple(path, archive, error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(ArsivOzeti(archive));
        // Overwritten in each pass, so the goal is checked against the last of the five.
        ms = double(clock.nsecsElapsed()) / 1e6;
    }
    Goal(state, "zip_md5_ms", ms, 50);
}

void EnvelopeOfAMegabyteText(benchmark::State &state)
{
    QString text;
    // Each piece holds characters that XML has to escape and Turkish letters that take two bytes
    // in UTF-8. size() counts UTF-16 units here, so the envelope comes out well above one
    // megabyte.
    while (text.size() < 1024 * 1024)
        text += QStringLiteral("<Satır & \"tırnak\" ğüşıöç> ");
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        SoapEnvelope envelope;
        envelope.StartElement(QStringLiteral("sendInvoice"), QStringLiteral("urn:x"));
        envelope.AddText(QStringLiteral("xmlContent"), text, QString(""));
        const QByteArray bytes = envelope.ToBytes();
        QDomDocument document;
        if (!SoapXml::Parse(bytes, document)) {
            state.SkipWithError("the envelope does not parse");
            return;
        }
        // Walks Envelope, Body, the first element in it (sendInvoice) and then xmlContent, where
        // text() gives the content with its escapes resolved.
        const QString back =
            SoapXml::Child(SoapXml::Child(document.documentElement(), "Body").firstChildElement(),
                           "xmlContent")
                .text();
        // The clock is read before the comparison, which is a check on the result and not part of
        // the work.
        ms = double(clock.nsecsElapsed()) / 1e6;
        if (back != text) {
            state.SkipWithError("the text came back changed");
            return;
        }
    }
    Goal(state, "envelope_ms", ms, 50);
}

void TlsCallBesidePlain(benchmark::State &state)
{
    QTemporaryDir folder;
    QString cert, key;
    if (!MakeCertificate(folder, cert, key)) {
        state.SkipWithError("openssl made no certificate");
        return;
    }
    Deployment::SetValue(QStringLiteral("SoapCaCertificates"), cert);
    StandIn plain("{}");
    StandIn tls("{}", {QStringLiteral("--tls-cert"), cert, QStringLiteral("--tls-key"), key});
    if (plain.Address().isEmpty() || tls.Address().isEmpty()) {
        state.SkipWithError("the stand-ins did not start");
        return;
    }
    // Returns the mean milliseconds of one call: 50 calls in 400 ms give 8. Each call uses a new
    // client, and the first that fails ends the run with -1, which the check after the loop
    // catches.
    const auto calls = [](const QString &address) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 50; ++i) {
            ServiceSoap service;
            service.SetAddress(address);
            if (!service.WebConnecitonControl().Deger)
                return -1.0;
        }
        return double(clock.nsecsElapsed()) / 1e6 / 50;
    };
    double plainMs = 0, tlsMs = 0;
    for (auto _ : state) {
        plainMs = calls(plain.Address());
        tlsMs = calls(tls.Address());
    }
    if (plainMs <= 0 || tlsMs <= 0) {
        state.SkipWithError("a call failed");
        return;
    }
    // These three are reported without a limit. The ratio is TLS over plain, so 1.5 means that a
    // TLS call takes half as long again.
    state.counters["plain_ms"] = plainMs;
    state.counters["tls_ms"] = tlsMs;
    state.counters["tls_ratio"] = tlsMs / plainMs;
}

void KolaySoftSendOfAMegabyteDocument(benchmark::State &state)
{
    QTemporaryDir folder;
    QString cert, key;
    if (!MakeCertificate(folder, cert, key)) {
        state.SkipWithError("openssl made no certificate");
        return;
    }
    Deployment::SetValue(QStringLiteral("SoapCaCertificates"), cert);
    StandIn standIn("{}", {QStringLiteral("--integrator"), QStringLiteral("kolaysoft"),
                           QStringLiteral("--tls-cert"), cert, QStringLiteral("--tls-key"), key});
    if (standIn.Address().isEmpty()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    Deployment::SetValue(QStringLiteral("KolaySoftArchiveAddress"),
                         standIn.Address() +
                             QStringLiteral("/EArchiveInvoiceService/EArchiveInvoiceWS"));
    Session().EInv.USERNAME = QStringLiteral("kullanici");
    Session().EInv.USERPWD = QStringLiteral("sifre");
    PublishSession();
    double ms = 0, wallMs = 0;
    int n = 0;
    // The till's own time on all its threads, whatever the stand-in spends.
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    for (auto _ : state) {
        // Building the megabyte is kept out of the benchmark's own time. The two clocks used for
        // the results start later, after ResumeTiming.
        state.PauseTiming();
        // A new document each time: the stand-in books every one once.
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // n is declared outside the loop, so the number rises with each pass as the UUID changes.
        const QString number = QStringLiteral("EAR2026%1").arg(++n, 9, 10, QLatin1Char('0'));
        QString text =
            QStringLiteral(
                "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
                "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:"
                "CommonBasicComponents-2\">\r\n<cbc:ProfileID>EARSIVFATURA</cbc:ProfileID>"
                "\r\n<cbc:ID>%1</cbc:ID>\r\n<cbc:UUID>%2</cbc:UUID>\r\n")
                .arg(number, uuid);
        for (int i = 0; text.size() < 1024 * 1024; ++i)
            text += QStringLiteral("<cbc:Note>Şeker &amp; çay %1 &lt;kg&gt;</cbc:Note>\r\n").arg(i);
        text += QStringLiteral("</Invoice>\r\n");
        TGonderimGirdisi girdi;
        // The key and the number handed over beside the text are the same ones written into
        // cbc:UUID and cbc:ID above, so the request and its document agree.
        girdi.BelgeAnahtari = uuid;
        girdi.BelgeMetni = text;
        girdi.EkGirdiler = {number, QStringLiteral("2026-03-05")};
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = cpuMs();
        QString error;
        const TGonderimSonucu r = KolaySoftEArsivGonder(girdi, error);
        // The CPU time is taken before the wall time. Both are overwritten in each pass, and the
        // last pass is the one reported.
        ms = cpuMs() - cpuBefore;
        wallMs = double(clock.nsecsElapsed()) / 1e6;
        if (r != TGonderimSonucu::Kabul) {
            state.SkipWithError(qPrintable(QStringLiteral("not accepted: ") + error));
            return;
        }
    }
    Goal(state, "kolaysoft_send_ms", ms, 100);
    // The whole call, the stand-in's own parsing and checks of the megabyte included.
    state.counters["kolaysoft_wall_ms"] = wallMs;
}

} // namespace

// The iteration counts are fixed, so the library does not repeat these slow cases until its own
// minimum time is reached. Several results are kept from the last pass, which a changed count
// would not average.
BENCHMARK(KolaySoftSendOfAMegabyteDocument)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ZipAndDigestOfAMegabyte)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(EnvelopeOfAMegabyteText)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(TlsCallBesidePlain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ProbeAndOperationPairs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DataSetOfAHundredThousandRows)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IzibizRunOverTls)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    // The program folder points to a temporary one before any benchmark runs, and folder outlives
    // them all, so files placed there last for the whole run and are removed at the end.
    ProgramFolder::Set(folder.path());
    Session().FIRMNR = 1;
    Session().PERIODNR = 1;
    PublishSession();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
