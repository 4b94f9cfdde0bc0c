// One scanned barcode to a posted line of the open sale on a SQLite demo store:
// look-up, price, line calculation, append and totals. The receipt is started
// again every 100 lines, as a long receipt would be saved.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "Connections.h"
#include "DemoStore.h"
#include "LineAdd.h"
#include "SalesDocument.h"
#include "Session.h"
#include "StoreCreator.h"
#include "UserRights.h"

namespace {

constexpr int kLinesPerReceipt = 100;

const char *const kBarcodes[] = {"8691234010013", "8691234010020", "8691234010037",
                                 "8691234010044", "8691234110119", "8691234050026"};

void BM_ScanToPostedLine(benchmark::State &state)
{
    QTemporaryDir dir;
    ConnectionSettings cs;
    cs.server = QStringLiteral("sqlite:bench.db");
    cs.baseFolder = dir.path();
    cs.createMissingFile = true;
    QString error;
    std::unique_ptr<Database> db = Database::Connect(cs, error);
    DemoStoreOptions options;
    options.terminalName = QStringLiteral("BENCH");
    if (!db || !CreateSchema(*db, SchemaSet::Store, true, error) ||
        !FillDemoStore(*db, options, error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    Session() = SessionValues{};
    Session().YerelParaBirimiKodu = QStringLiteral("TRY");
    Session().CashierCode = QStringLiteral("0001");
    Session().AuthGroup = QStringLiteral("Z");
    Session().CONVUSETYPE = 1;
    PublishSession();
    SetLocalConnection(db.get());
    YetkileriYukle();

    TSatisBelgesi belge;
    belge.LokalBaglantiyiAyarla(db.get());
    TSatirEklemeEkrani ekran;
    ekran.TeraziTanimlari = TeraziTanimlariniYukle(db.get());
    int n = 0;
    for (auto _ : state) {
        const QString barkod = QString::fromLatin1(kBarcodes[n % std::size(kBarcodes)]);
        if (!MalzemeSatiraEkle(belge, ekran, barkod, 0, 13, 1)) {
            state.SkipWithError("line refused");
            break;
        }
        if (++n % kLinesPerReceipt == 0) {
            state.PauseTiming();
            belge.dxMemSatis.EmptyTable();
            belge.SatisDurumu = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    SetLocalConnection(nullptr);
}
BENCHMARK(BM_ScanToPostedLine)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
