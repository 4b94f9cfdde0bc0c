// The item exchange on a store of 100,000 items and 150,000 barcodes, on
// SQLite and (with RUVO_TEST_PG) PostgreSQL.
//
// ExchangeScan: one scanned barcode to a line of either side: look-up, price,
// calculation and the side's totals (scan_ms, goal 100 ms).
//
// ExchangeSave: "Tamam" over 50 returned and 50 sold lines: the cash rows and
// both documents with their lines, payments and the tie in one transaction
// (save_ms, goal 1000 ms).
#include "BenchStore.h"
#include "SilentMessages.h"

#include "Connections.h"
#include "ItemExchange.h"
#include "ReceiptPrintArgs.h"
#include "Session.h"
#include "UserRights.h"

namespace {

// Drives TUrunDegisimi, the item exchange, against a large shared store without a user interface.
// Both benchmarks first set up the global session, the local connection and a message service that
// stands in for dialogs, and clear the last two before returning. ExchangeScan adds single lines
// to alternating sides, while ExchangeSave fills both sides untimed and measures only the
// confirmation. Times are taken by hand around the one call of interest.
constexpr int kItems = 100000;
constexpr int kBarcodes = 150000;
constexpr int kSideLines = 50;

const BenchStoreKind kLargeStore{true, kItems, kBarcodes};

void StartSession(Database &db)
{
    // Starts from default values, so nothing set by an earlier benchmark stays in the session.
    Session() = SessionValues{};
    Session().KSCODE = QStringLiteral("01");
    Session().YerelParaBirimiKodu = QStringLiteral("TRY");
    Session().CashierCode = QStringLiteral("0001");
    Session().AuthGroup = QStringLiteral("Z");
    Session().CONVUSETYPE = 1;
    PublishSession();
    SetLocalConnection(&db);
    // Takes no arguments, so the session and the connection have to be in place before it is
    // called.
    YetkileriYukle();
}

QString Barcode(int n)
{
    // Spreads the scans over the catalogue instead of reading neighbours: n = 1 gives 7920, n = 2
    // gives 15839 and n = 19 wraps round to 462. As 7919 shares no factor with 150,000, no number
    // repeats within 150,000 calls. The product fits an int up to n = 271,181.
    return GeneratedBarcode(n * 7919 % kBarcodes + 1);
}

void ExchangeScan(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 1, kLargeStore);
    if (SkipWithoutStore(state, store))
        return;
    StartSession(*store->db);
    SilentMessages messages;
    SetMessageService(&messages);
    auto exchange = std::make_unique<TUrunDegisimi>(TUrunDegisimEkrani{}, store->db.get());
    int n = 0;
    double total = 0;
    int scans = 0;
    for (auto _ : state) {
        // The sides take turns, so the sold side reaches 100 lines after 200 scans. A new exchange
        // then keeps the cost of the totals within the size of a large receipt.
        if (exchange->dxMemSatis.RecordCount() >= 100) {
            state.PauseTiming();
            exchange = std::make_unique<TUrunDegisimi>(TUrunDegisimEkrani{}, store->db.get());
            state.ResumeTiming();
        }
        const TDegisimTarafi side = n % 2 ? TDegisimTarafi::Satis : TDegisimTarafi::Iade;
        bool added = false;
        const QString barcode = Barcode(++n);
        const double s = Seconds([&] { added = exchange->MalzemeEkle(side, barcode, 1); });
        if (!added) {
            messages.Skip(state, "not added: ");
            break;
        }
        total += s, ++scans;
        state.SetIterationTime(s);
    }
    // Guards the division when the first scan already failed.
    if (scans > 0)
        Goal(state, "scan_ms", total / scans * 1000, 100);
    // messages is a local object, so the global service must let go of it before the function
    // ends.
    SetMessageService(nullptr);
    SetLocalConnection(nullptr);
}

void ExchangeSave(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 1, kLargeStore);
    if (SkipWithoutStore(state, store))
        return;
    StartSession(*store->db);
    SilentMessages messages;
    SetMessageService(&messages);
    double total = 0;
    int saves = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TUrunDegisimi exchange(TUrunDegisimEkrani{}, store->db.get());
        // The same items on both sides: the totals balance.
        for (int i = 0; i < kSideLines; ++i) {
            // n runs on across iterations, so each save gets 50 other barcodes.
            const QString barcode = Barcode(++n);
            if (!exchange.MalzemeEkle(TDegisimTarafi::Iade, barcode, 1) ||
                !exchange.MalzemeEkle(TDegisimTarafi::Satis, barcode, 1)) {
                messages.Skip(state, "not added: ");
                break;
            }
        }
        state.ResumeTiming();
        bool saved = false;
        const double s = Seconds([&] { saved = exchange.lblButtons_TamamClick(); });
        if (!saved) {
            messages.Skip(state, "not saved: ");
            break;
        }
        total += s, ++saves;
        state.SetIterationTime(s);
    }
    if (saves > 0)
        Goal(state, "save_ms", total / saves * 1000, 1000);
    SetMessageService(nullptr);
    SetLocalConnection(nullptr);
}

} // namespace

BENCHMARK(ExchangeScan)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// A fixed count, because each save needs 100 untimed scans first and leaves its documents in the
// shared store.
BENCHMARK(ExchangeSave)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
