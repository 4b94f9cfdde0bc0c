// Floors of the open sale's arithmetic: one line calculation (the calculator is
// reused, as the screens reuse theirs), the totals of a 400-row receipt and the
// recalculation of a 200-line receipt.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "SalesDocument.h"

namespace {

// Appends each item followed by its own discount line, then one document discount: 200 items make
// 400 rows and one more. Every fifth item (i = 4, 9, ...) is stSiparis instead of stSatis, and the
// rates alternate between 10 and 20.
void FillReceipt(TSatisBelgesi &b, int items)
{
    MemTable &s = b.dxMemSatis;
    s.DisableControls();
    for (int i = 0; i < items; ++i) {
        s.Append();
        s.FieldByName(QStringLiteral("LINETYPE")).SetValue(i % 5 == 4 ? stSiparis : stSatis);
        s.FieldByName(QStringLiteral("PRICE")).SetValue(10.0 + i % 17);
        s.FieldByName(QStringLiteral("CURRSELLPRICE")).SetValue(10.0 + i % 17);
        s.FieldByName(QStringLiteral("AMOUNT")).SetValue(1 + i % 3);
        s.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(1 + i % 3);
        s.FieldByName(QStringLiteral("RATE")).SetValue(i % 2 ? 20.0 : 10.0);
        s.Post();
        // Read between the item's Post and the next Append, while the item is still the current
        // record. The discount line stores it in RELATEDLINENR, which is its tie to the item
        // above.
        const int item = s.RecId();
        s.Append();
        s.FieldByName(QStringLiteral("LINETYPE")).SetValue(stSatirIndirimi);
        s.FieldByName(QStringLiteral("RELATEDLINENR")).SetValue(item);
        s.FieldByName(QStringLiteral("RATE")).SetValue(5.0);
        s.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(1 + i % 3);
        s.Post();
    }
    s.Append();
    s.FieldByName(QStringLiteral("LINETYPE")).SetValue(stBelgeIndirimi);
    s.FieldByName(QStringLiteral("RATE")).SetValue(3.0);
    s.Post();
    s.EnableControls();
}

// Clear runs first in each pass, so the inputs are all set again after it and nothing carries over
// from the pass before.
void BM_LineCalculation(benchmark::State &state)
{
    THesaplamalar h;
    double price = 10;
    for (auto _ : state) {
        h.Clear();
        h.iIndirimTipi = itBelgeYuzdeInd;
        h.fltBirimFiyat = price;
        h.fltMiktar = 3;
        h.fltKdvOrani = 18;
        h.fltSatirIskOranlari[0] = 10;
        h.fltBelgeIskOranlari[0] = 5;
        benchmark::DoNotOptimize(h.SatirIndirimHesapla());
        benchmark::DoNotOptimize(h.fltKdvTutari);
        // Steps the price from 10 by 0.37 until it passes 100 (243 steps reach 99.91, the next
        // 100.28), then starts again at 10, so the input varies but stays bounded.
        price = price < 100 ? price + 0.37 : 10;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineCalculation);

void BM_GenelToplamHesapla400Rows(benchmark::State &state)
{
    TSatisBelgesi b;
    FillReceipt(b, 200); // 200 item lines and their discount lines
    // Calculates the lines once outside the timed loop, so that GenelToplamHesapla adds up a
    // calculated receipt.
    b.YenidenHesapla();
    for (auto _ : state)
        b.GenelToplamHesapla();
}
BENCHMARK(BM_GenelToplamHesapla400Rows)->Unit(benchmark::kMicrosecond);

void BM_YenidenHesapla200Lines(benchmark::State &state)
{
    // Filled once: the first pass recalculates the raw lines, the later ones the lines already
    // calculated by the pass before.
    TSatisBelgesi b;
    FillReceipt(b, 200);
    for (auto _ : state)
        benchmark::DoNotOptimize(b.YenidenHesapla());
}
BENCHMARK(BM_YenidenHesapla200Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
