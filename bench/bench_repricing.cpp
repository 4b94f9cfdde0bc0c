// Re-pricing and the alteration delivery, on SQLite and (with RUVO_TEST_PG)
// PostgreSQL, over the demo store.
//
// PriceTypeSelection: "Diğer Fiyatlar" choosing the price type "Toptan Fiyatı"
// over a receipt of 100 lines: each line priced from the list or, where the
// list has no row, from the item, then the receipt recomputed with its totals
// and currency grid (selection_ms, goal 300 ms).
//
// DeliverySave: "Tamam" of an alteration delivery of 50 lines: the document
// with its number, lines and VAT spread in one transaction (save_ms, goal 500 ms).
#include "BenchStore.h"
#include "SilentMessages.h"

#include "AlterationDelivery.h"
#include "Connections.h"
#include "CurrencyGrid.h"
#include "OtherPrices.h"
#include "Session.h"
#include "db/Query.h"

namespace {

void StartSession(Database &db)
{
    Session() = SessionValues{};
    Session().KSCODE = QStringLiteral("01");
    Session().YerelParaBirimiKodu = QStringLiteral("TRY");
    Session().YerelParaBirimiTipi = 160;
    Session().CashierCode = QStringLiteral("0001");
    Session().AuthGroup = QStringLiteral("Z");
    Session().CashPriceAppAcik = false;
    Session().CONVUSETYPE = 1;
    PublishSession();
    SetLocalConnection(&db);
}

QStringList Barcodes(Database &db)
{
    QStringList out;
    Query q(db);
    q.OpenSql(QStringLiteral(
        "SELECT B.BARCODE FROM BV_BARCODE B JOIN BV_ITEMS I ON "
        "I.ITEMREF = B.ITEMREF WHERE B.VARIANTREF = 0 AND I.ITEMSTATUS = 0 "
        "AND I.SERINOSTATUS = 0 AND I.VARIANTSTATUS = 0 AND I.TYPE_ = 0 AND I.SELLPRICE1 > 0 "
        "ORDER BY B.LOGICALREF"));
    for (q.First(); !q.Eof(); q.Next())
        out << q.FieldByIndex(0).AsString();
    return out;
}

void PriceTypeSelection(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 2, {true});
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    StartSession(db);
    SilentMessages messages;
    SetMessageService(&messages);
    // The receipt: 100 lines rung up as the delivery screen rings them.
    const QStringList barcodes = Barcodes(db);
    TTadilatTeslimi fis({}, &db);
    // The demo's test items that a till refuses are passed over.
    for (int i = 0; fis.dxMemSatis.RecordCount() < 100 && i < 1000 && !barcodes.isEmpty(); ++i)
        fis.MalzemeSatiraEkle(barcodes.at(i % barcodes.size()), 1);
    if (fis.dxMemSatis.RecordCount() < 100) {
        messages.Skip(state, "not added: ");
        SetMessageService(nullptr);
        return;
    }
    TSatisBelgesi belge;
    belge.LokalBaglantiyiAyarla(&db);
    belge.dxMemSatis.RestoreSnapshot(fis.dxMemSatis.TakeSnapshot());
    belge.SatisDurumu = 1;
    DovizGridiniDoldur(belge);
    belge.GenelToplamHesapla();
    TDigerFiyatlarGirdisi girdi;
    girdi.SatisDurumu = 1;
    girdi.dxMemSatis = &belge.dxMemSatis;
    girdi.dxMemTotals = &belge.dxMemTotals;
    girdi.dxMemDovizGrid = &belge.dxMemDovizGrid;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        // A new dialog each time: nothing read for an earlier choice helps.
        TDigerFiyatlar fiyatlar(girdi, &db);
        const double s = Seconds([&] { fiyatlar.FiyatTipiniUygula(2); });
        total += s, ++runs;
        state.SetIterationTime(s);
    }
    if (runs > 0)
        Goal(state, "selection_ms", total / runs * 1000, 300);
    SetMessageService(nullptr);
    SetLocalConnection(nullptr);
}

void DeliverySave(benchmark::State &state)
{
    BenchStore *store = SharedBenchStore(int(state.range(0)), 2, {true});
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    StartSession(db);
    SilentMessages messages;
    SetMessageService(&messages);
    const QStringList barcodes = Barcodes(db);
    double total = 0;
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TTadilatTeslimi teslim({}, &db);
        for (int i = 0; teslim.dxMemSatis.RecordCount() < 50 && i < 1000; ++i)
            teslim.MalzemeSatiraEkle(barcodes.at(i % barcodes.size()), 1);
        state.ResumeTiming();
        int ref = 0;
        bool saved = false;
        const double s = Seconds([&] { saved = teslim.TeslimFisiKaydet(0, ref); });
        if (!saved) {
            messages.Skip(state, "not saved: ");
            break;
        }
        total += s, ++saves;
        state.SetIterationTime(s);
    }
    if (saves > 0)
        Goal(state, "save_ms", total / saves * 1000, 500);
    SetMessageService(nullptr);
    SetLocalConnection(nullptr);
}

} // namespace

BENCHMARK(PriceTypeSelection)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DeliverySave)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
