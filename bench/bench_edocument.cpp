// The e-document run: one sale of 200 lines built as a UBL-TR invoice, and a
// run over 100 waiting sales with a sender that accepts each at once (built,
// written, recorded on the disk, handed over, marked), on SQLite and (with
// RUVO_TEST_PG) PostgreSQL. And a run of 20 documents through the postbox
// client against its stand-in over TLS within 2 s on loopback.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include "BenchStore.h"
#include "EDocumentRun.h"
#include "EDocumentSenders.h"
#include "IntegrationStandIn.h"
#include "PostBoxClient.h"
#include "Session.h"
#include "UblInvoiceBuilder.h"
#include "app/Deployment.h"
#include "app/ProgramFolder.h"
#include "db/Query.h"

namespace {

// BuildDocument takes one sale of kLines lines. kWaiting is both the number of sales seeded for
// RunOverWaitingDocuments and the number that must come back accepted there.
constexpr int kLines = 200;
constexpr int kWaiting = 100;

// Created at the first call and kept until static objects are destroyed after main, so the program
// folder and the style sheet written into it share one path through the whole run.
QTemporaryDir &Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The program folder of the run, with the seller's style sheet.
void PrepareFolder()
{
    // The static initialiser runs its lambda once in a process. Store() calls PrepareFolder for
    // every benchmark, and later calls find the folder already set and the file written.
    static const bool done = [] {
        ProgramFolder::Set(Folder().path());
        QDir().mkpath(Folder().filePath(QStringLiteral("XSLT")));
        // The file name has to match EARCHIVEXSLT in Ayarlar(). The 81-byte element is repeated
        // 200 times, which makes a file of about 16 KB.
        QFile f(Folder().filePath(QStringLiteral("XSLT/earsiv.xslt")));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("<xsl:stylesheet version=\"1.0\" "
                               "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>\n")
                        .repeated(200));
        return true;
    }();
    Q_UNUSED(done);
}

// The benchmarks call this after Store(), so PrepareFolder has already set the program folder when
// StilSayfasiKlasoruGetir() runs.
TEBelgeAyarlari Ayarlar()
{
    TEBelgeAyarlari a;
    a.EInv.TAXNR = QStringLiteral("1234567890");
    a.EInv.DEFINITION_ = QStringLiteral("Brevon Ruvo Market A.Ş.");
    a.EInv.EARCHIVEXSLT = QStringLiteral("earsiv.xslt");
    a.EInv.EARCHIVECITY = QStringLiteral("İstanbul");
    a.EntegratorTipi = 4;
    a.KSCODE = QStringLiteral("01");
    a.StilSayfasiKlasoru = StilSayfasiKlasoruGetir();
    return a;
}

bool Insert(Database &db, const QString &table, const QVariantMap &row, QString &error,
            QList<qint64> *keys = nullptr)
{
    // QVariantMap gives keys() and values() in the same ascending key order, so column and value
    // stay paired whatever order the caller wrote them in. `keys` may be left null when the new
    // key isn't needed.
    return InsertRows(db, table, row.keys(), {row.values()}, error, keys);
}

// One customer, four items and `documents` sales of `lines` lines each.
bool Seed(Database &db, int documents, int lines, QString &error)
{
    // These values are joined to the sales below: CARDNO equals their CUSTCARDNO, and the card
    // code ADET equals the UNITCODE of their lines. The || chain stops at the first failed insert,
    // so `error` describes that one.
    if (!Insert(db, QStringLiteral("BV_CUSTOMER"),
                {{"CARDNO", "900000000001"},
                 {"NAME_", "Ayşe"},
                 {"SURNAME", "Yılmaz"},
                 {"TAXNR", "12345678901"},
                 {"LOGOCRMTYPE", 0}},
                error) ||
        !Insert(db, QStringLiteral("BV_CARDS"), {{"TYPE_", 13}, {"CODE", "ADET"}, {"NAME", "C62"}},
                error))
        return false;
    // ITEMREF 1 to 4 covers what the lines refer to with l % 4 + 1. The & in the name is a
    // character that has to be escaped once it goes into XML.
    for (int i = 1; i <= 4; ++i)
        if (!Insert(db, QStringLiteral("BV_ITEMS"),
                    {{"ITEMREF", i}, {"ITEMNAME", QStringLiteral("Ürün %1 & co").arg(i)}}, error))
            return false;
    // All sales go into one transaction, which spares a commit for each row. A failure inside the
    // loop returns without committing, and Store() then drops the whole store.
    if (!db.BeginTransaction()) {
        error = db.LastError();
        return false;
    }
    for (int d = 0; d < documents; ++d) {
        // Receives the key of the header just inserted; the lines carry it as STFICHEREF.
        QList<qint64> keys;
        // RECEIPTNR pads d + 1 to nine digits: d = 0 gives BRA2026000000001, so no two sales share
        // a number. The totals are the sums of the lines below: 200 lines give 306 VAT and 1,694
        // base, together the net total of 2,000.
        if (!Insert(db, QStringLiteral("BV_STFICHE"),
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
                     {"VATAMNT", lines * 1.53},
                     {"VATMATRAH", lines * 8.47},
                     {"NETTOTAL", lines * 10.0}},
                    error, &keys))
            return false;
        QList<QVariantList> rows;
        // The order of these ten columns must match the order of the values in the loop below; a
        // column added here needs its value at the same place there.
        const QStringList columns{"STFICHEREF", "LINETYPE", "ITEMREF", "UNITCODE", "VAT",
                                  "NETAMOUNT",  "PRICE",    "TOTAL",   "VATAMNT",  "VATMATRAH"};
        for (int l = 0; l < lines; ++l) {
            // The rate goes 8, 18, 0 with the line number, so a sale of three lines already holds
            // all three rates. With 200 lines there are 67 at 8, 67 at 18 and 66 at 0.
            const int vat = l % 3 == 0 ? 8 : (l % 3 == 1 ? 18 : 0);
            rows << QVariantList{keys.value(0), 0, l % 4 + 1, "ADET", vat, 1, 10, 10, 1.53, 8.47};
        }
        if (!InsertRows(db, QStringLiteral("BV_STLINE"), columns, rows, error))
            return false;
    }
    if (!db.Commit()) {
        error = db.LastError();
        return false;
    }
    return true;
}

// Gives the store kept under the engine and `key`, and makes and seeds it at the first call. The
// library may call a benchmark several times to find its iteration count, and the seeding is then
// not repeated. `documents` and `lines` count only when the store is made, so benchmarks of
// different sizes need different keys.
BenchStore *Store(benchmark::State &state, int key, int documents, int lines)
{
    PrepareFolder();
    auto &slot = BenchStores()[{int(state.range(0)), key}];
    if (!slot) {
        slot = MakeBenchStore(int(state.range(0)), BenchStoreKind{});
        QString error;
        // A partly seeded store is dropped again. The slot is then null, this benchmark is
        // skipped, and the next call for the same key starts from the beginning.
        if (slot && !Seed(*slot->db, documents, lines, error)) {
            qWarning("bench store: %s", qPrintable(error));
            slot.reset();
        }
    }
    if (SkipWithoutStore(state, slot.get()))
        return nullptr;
    return slot.get();
}

void BuildDocument(benchmark::State &state)
{
    BenchStore *store = Store(state, 1, 1, kLines);
    if (!store)
        return;
    const TEBelgeAyarlari a = Ayarlar();
    Query q(*store->db);
    // No WHERE is needed: the store under key 1 was seeded with a single sale.
    q.OpenSql(QStringLiteral("SELECT LOGICALREF FROM BV_STFICHE"));
    const int ref = q.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const TUblBelgesi b = UblBelgesiOlustur(*store->db, ref, a);
        seconds += double(t.nsecsElapsed()) / 1e9;
        // SkipWithError doesn't leave a range-for loop by itself, hence the return.
        if (b.Sonuc != TUblSonucu::Olustu) {
            state.SkipWithError(qPrintable(b.Hata));
            return;
        }
        // Keeps the compiler from treating the built text as unused and dropping work.
        benchmark::DoNotOptimize(b.Metin);
    }
    // Mean time of one build in milliseconds: 2 s over 50 iterations would be 40 ms, within the
    // goal of 50.
    Goal(state, "build_ms", seconds / double(state.iterations()) * 1e3, 50);
}

void RunOverWaitingDocuments(benchmark::State &state)
{
    BenchStore *store = Store(state, 2, kWaiting, 3);
    if (!store)
        return;
    TEBelgeGondericileri g;
    // Accepts at once without any input or output, so the measured time is that of the run itself
    // and not of a service.
    g.PostaKutusuEArsivGonder = [](const TGonderimGirdisi &, QString &) {
        return TGonderimSonucu::Kabul;
    };
    EBelgeGondericileriniKur(g);
    const TEBelgeAyarlari a = Ayarlar();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Makes every sale wait again. Without it the second iteration would find the sales
        // already marked and miss the expected count of kWaiting. The pause keeps this update out
        // of the library's timing, and `t` starts after it.
        store->db->Exec(QStringLiteral("UPDATE BV_STFICHE SET SENDEINV = 0"));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const TEBelgeCalismasi c = EBelgeleriGonder(*store->db, a);
        seconds += double(t.nsecsElapsed()) / 1e9;
        // A run that finished but accepted fewer than all 100 documents counts as failed too,
        // since its time would be that of less work.
        if (!c.Bitti || c.Kabul != kWaiting) {
            state.SkipWithError(qPrintable(c.Hata));
            return;
        }
    }
    // The senders are set outside this function and would outlast it, so the accepting one is
    // taken out again.
    EBelgeGondericileriniKur({});
    Goal(state, "run_s", seconds / double(state.iterations()), 5);
    state.SetItemsProcessed(state.iterations() * kWaiting);
}

void RunOfTwentyThroughThePostbox(benchmark::State &state)
{
    constexpr int kDocuments = 20;
    BenchStore *store = Store(state, 3, kDocuments, 3);
    if (!store)
        return;
    // The user name and password go into the session before PublishSession() is called.
    Session().EInv.USERNAME = QStringLiteral("kullanici");
    Session().EInv.USERPWD = QStringLiteral("sifre");
    PublishSession();
    // The empty set goes in first. The other way round it would take the place of the postbox
    // senders just installed.
    EBelgeGondericileriniKur({});
    PostaKutusuGondericileriniKur();
    const TEBelgeAyarlari a = Ayarlar();
    QTemporaryDir folder;
    QString cert, key;
    if (!MakeCertificate(folder, cert, key)) {
        state.SkipWithError("openssl made no certificate");
        return;
    }
    // The certificate made here serves both sides: the server presents it, and the client is told
    // to take it as its CA certificate, so the TLS connection can be verified without an outside
    // authority.
    Deployment::SetValue(QStringLiteral("SoapCaCertificates"), cert);
    double seconds = 0;
    for (auto _ : state) {
        // A stand-in of its own each time: it books every document once.
        state.PauseTiming();
        store->db->Exec(QStringLiteral("UPDATE BV_STFICHE SET SENDEINV = 0"));
        auto standIn = std::make_unique<IntegrationStandIn>(
            "{}",
            QStringList{QStringLiteral("--integrator"), QStringLiteral("postbox"),
                        QStringLiteral("--tls-cert"), cert, QStringLiteral("--tls-key"), key});
        // The address is known once the server has started, so it is set anew in each iteration,
        // before the run begins.
        Deployment::SetValue(QStringLiteral("PostBoxServiceAddress"),
                             standIn->Address() + QStringLiteral("/PostBoxService.svc"));
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const TEBelgeCalismasi c = EBelgeleriGonder(*store->db, a);
        seconds += double(t.nsecsElapsed()) / 1e9;
        if (!c.Bitti || c.Kabul != kDocuments) {
            state.SkipWithError(
                qPrintable(QStringLiteral("%1 accepted: %2").arg(c.Kabul).arg(c.Hata)));
            return;
        }
    }
    EBelgeGondericileriniKur({});
    Goal(state, "postbox_run_s", seconds / double(state.iterations()), 2);
}

} // namespace

// The argument is the engine: 0 for SQLite, 1 for PostgreSQL. BuildDocument leaves the iteration
// count to the library, while the two runs over many documents are fixed at three.
BENCHMARK(RunOfTwentyThroughThePostbox)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BuildDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RunOverWaitingDocuments)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The stores are closed here while `app` still exists. Left to static destruction, they would
    // close after it was gone.
    BenchStores().clear();
    return 0;
}
