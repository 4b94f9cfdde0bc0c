// The receipt print after a save: what the save pays for queuing it, a
// 100-line receipt filled and laid out into a PDF, and 20 queued receipts,
// on SQLite and, with RUVO_TEST_PG, PostgreSQL.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "BenchStore.h"
#include "Connections.h"
#include "ReceiptPrint.h"
#include "Session.h"
#include "app/Deployment.h"
#include "db/Query.h"

namespace {

// With lines of 10.0 the header's NETTOTAL comes to 1000.
constexpr int kLines = 100;

// One receipt of 100 lines and one receipt design, made once per store.
qint64 StoredReceipt(Database &db)
{
    // The receipt and its design are stored on the first call for a database. Later calls, for the
    // other receipt count or another entry, return the same key.
    static std::map<Database *, qint64> made;
    if (const auto it = made.find(&db); it != made.end())
        return it->second;
    QString error;
    QList<QVariantList> items;
    // Creates items 6001 to 6040, which the receipt lines use in turn: the first 20 on three lines
    // each, the others on two.
    for (int i = 1; i <= 40; ++i)
        items << QVariantList{6000 + i, QStringLiteral("P%1").arg(i),
                              QStringLiteral("BASKI MALZEME %1").arg(i), QStringLiteral("ADET"), 0};
    InsertRows(db, QStringLiteral("BV_ITEMS"),
               {QStringLiteral("ITEMREF"), QStringLiteral("ITEMCODE"), QStringLiteral("ITEMNAME"),
                QStringLiteral("MAINUNITCODE"), QStringLiteral("ITEMSTATUS")},
               items, error);
    Query q(db);
    const auto ref = q.InsertReturningKey(
        QStringLiteral("INSERT INTO BV_STFICHE (TYPE_, FICHETYPE, DOCSTATE, NETTOTAL, "
                       "TOTALDISCOUNTS, FICHENO) VALUES (0, 1, 1, :NET, 0, 1)"),
        {{QStringLiteral("NET"), kLines * 10.0}});
    QList<QVariantList> lines;
    for (int i = 0; i < kLines; ++i)
        lines << QVariantList{*ref, 0,    6001 + i % 40, 1.0,  1.0,   10.0,
                              10.0, 20.0, 8.33,          1.67, 8.333, 1.667};
    InsertRows(db, QStringLiteral("BV_STLINE"),
               {QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"), QStringLiteral("ITEMREF"),
                QStringLiteral("AMOUNT"), QStringLiteral("NETAMOUNT"), QStringLiteral("PRICE"),
                QStringLiteral("TOTAL"), QStringLiteral("VAT"), QStringLiteral("VATMATRAH"),
                QStringLiteral("VATAMNT"), QStringLiteral("REPVATMATRAH"),
                QStringLiteral("REPVATAMNT")},
               lines, error);
    Query d(db);
    d.ExecSql(QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, NAME_) VALUES (0, 'Fiş')"));
    made[&db] = ref.value_or(0);
    return made[&db];
}

// Counts the PDF files directly in the folder. Comparing the count before and after a batch shows
// whether each queued receipt really produced a file.
int PdfCount(const QString &folder)
{
    return int(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
}

// Queue `count` prints of the receipt and run them; the time of the calls
// alone (what the save waits for) and of the whole work.
void BM_QueuedReceiptPrints(benchmark::State &state)
{
    const int engine = int(state.range(0));
    const int count = int(state.range(1));
    BenchStore *store = SharedBenchStore(engine, 71, {});
    if (SkipWithoutStore(state, store))
        return;
    // The folder is deleted when this object goes out of scope, which is why PrintPdfFolder is
    // reset at the end of the function.
    QTemporaryDir folder;
    Deployment::SetValue(QStringLiteral("PrintPdfFolder"), folder.path());
    // The print call is given no database, so the connection and its settings are put in place
    // before anything is queued and cleared again after the loop.
    SetLocalConnection(store->db.get());
    SetLocalConnectionSettings(store->db->Settings());
    TFisYazdirmaBilgisi bilgi;
    bilgi.iFisReferansi = int(StoredReceipt(*store->db));
    double worstCall = 0, total = 0;
    int runs = 0;
    bool missing = false;
    for (auto _ : state) {
        // The PDFs of earlier runs stay in the folder, so each run compares with the count at its
        // own start: the third batch of 20 goes from 40 to 60.
        const int before = PdfCount(folder.path());
        QElapsedTimer timer;
        timer.start();
        // Each call has its own timer and the slowest of all runs is kept, while the outer timer
        // goes on until the whole batch has printed.
        for (int i = 0; i < count; ++i) {
            QElapsedTimer call;
            call.start();
            ArkaPlandaFisYazdir(bilgi);
            worstCall = std::max(worstCall, call.nsecsElapsed() / 1e6);
        }
        // Keeps this thread's events moving until no print is pending, so that work delivered
        // through the event loop can finish. The batch time therefore includes the printing and
        // not just the queuing.
        while (BekleyenFisBaskiSayisi() > 0)
            QCoreApplication::processEvents();
        total += timer.nsecsElapsed() / 1e6;
        ++runs;
        // Stays set after the first mismatch, so one lost receipt in any run fails the benchmark.
        missing = missing || PdfCount(folder.path()) != before + count;
    }
    if (missing)
        state.SkipWithError("a queued receipt did not print");
    // Already in milliseconds, as the nanoseconds were divided by 1e6 above, so there is no factor
    // of 1000 here.
    Goal(state, "call_ms", worstCall, 5);
    // Only the single receipt has a goal for the whole print. For 20 receipts the mean time of the
    // batch is reported without a limit.
    if (count == 1)
        Goal(state, "print_ms", runs ? total / runs : 0, 200);
    else
        state.counters["all_ms"] = runs ? total / runs : 0;
    SetLocalConnection(nullptr);
    SetLocalConnectionSettings({});
    Deployment::SetValue(QStringLiteral("PrintPdfFolder"), QString());
}
// A fixed five runs keeps the work bounded: the largest case prints 100 receipts for each engine.
BENCHMARK(BM_QueuedReceiptPrints)
    ->ArgsProduct({{0, 1}, {1, 20}})
    ->ArgNames({"engine", "receipts"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the QApplication is constructed, since Qt picks its platform plugin
    // there. A value from the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the stores while the application object still exists; leaving that to static
    // destruction would run it after app is gone.
    BenchStores().clear();
    return 0;
}
