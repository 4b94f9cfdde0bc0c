// The terminal services' replies: a 1 MB reply parsed and read by path (far
// below 100 ms), and ArrayToDataSet, which must grow linearly with the elements.
#include <benchmark/benchmark.h>

#include "JsonDyn.h"
#include "memdata/MemTable.h"

namespace {

// A GetSaleResult-like reply: payments with nested online data and sale items.
QString Reply(int items)
{
    QString json =
        QStringLiteral("{\"HasError\":false,\"Message\":\"\",\"ErrorCode\":\"0\","
                       "\"TransactionHandle\":{\"TransactionSequence\":57},\"Data\":{\"Id\":991,"
                       "\"StatusId\":6,\"SaleUid\":\"8a4f\",\"AddedPayments\":[");
    for (int i = 0; i < 50; ++i) {
        // The separator is empty for the first element only, which keeps the array valid JSON.
        // AdditionalData is itself JSON inside an escaped string, so the parser has to unescape
        // it. The read benchmark asks for element 49, the last of these 50.
        json += QStringLiteral("%1{\"Id\":%2,\"StatusId\":2,\"PaymentTypeId\":1,"
                               "\"OnlinePayment\":{\"TransactionNo\":\"T%2\",\"BatchNo\":\"12\","
                               "\"AcquirerId\":\"0062\",\"AdditionalData\":\"{\\\"IssuerId\\\":"
                               "\\\"0046\\\"}\"}}")
                    .arg(i ? QStringLiteral(",") : QString())
                    .arg(i);
    }
    json += QStringLiteral("],\"AddedSaleItems\":[");
    for (int i = 0; i < items; ++i) {
        // The third argument is padded to four digits, so item 7 ends in 0007 and the identifier
        // keeps one length for every item. The name holds non-ASCII letters, which makes the UTF-8
        // size larger than the character count.
        json +=
            QStringLiteral("%1{\"Id\":%2,\"ReservedText\":\"3F2504E0-4F89-11D3-9A0C-0305E82C%3\","
                           "\"Name\":\"Ürün adı %2 — çok satan\",\"TotalPriceAmount\":12.50,"
                           "\"ItemQuantity\":1.000,\"Taxable\":true,\"When\":"
                           "\"2024-03-05T14:07:09.123+03:00\"}")
                .arg(i ? QStringLiteral(",") : QString())
                .arg(i)
                .arg(i % 10000, 4, 10, QLatin1Char('0'));
    }
    json += QStringLiteral("]}}");
    return json;
}

void BM_ParseOneMegabyteReplyAndReadPaths(benchmark::State &state)
{
    // The paths below name items 5199 and 2600, the last and one in the middle, so this count
    // can't be lowered without changing them.
    const QString json = Reply(5200);
    for (auto _ : state) {
        auto root = TJsonDyn::Parse(json);
        QString text;
        qint64 id = 0;
        bool ok = TJsonDyn::TryGetStr(root.get(), QStringLiteral("Data.SaleUid"), text);
        // The &= does not short-circuit, so all four look-ups run in each pass even if an earlier
        // one fails, and the measured work stays the same.
        ok &= TJsonDyn::TryGetStr(
            root.get(), QStringLiteral("Data.AddedPayments[49].OnlinePayment.AcquirerId"), text);
        ok &= TJsonDyn::TryGetInt64(root.get(), QStringLiteral("Data.AddedSaleItems[5199].Id"), id);
        ok &= TJsonDyn::ResolvePtr(root.get(), QStringLiteral("/Data/AddedSaleItems/2600/Name")) !=
              nullptr;
        if (!ok)
            state.SkipWithError("a path was not found");
        benchmark::DoNotOptimize(root);
    }
    // The size is taken in UTF-8 bytes, since QString::size would count UTF-16 units.
    state.SetBytesProcessed(state.iterations() * json.toUtf8().size());
    state.counters["bytes"] = double(json.toUtf8().size());
}
BENCHMARK(BM_ParseOneMegabyteReplyAndReadPaths)->Unit(benchmark::kMillisecond);

void BM_ArrayToDataSet(benchmark::State &state)
{
    // Parsing happens once before the loop, so only the conversion into the table is timed.
    const auto root = TJsonDyn::Parse(Reply(int(state.range(0))));
    MemTable table;
    for (auto _ : state) {
        QString error;
        if (!TJsonDyn::ArrayToDataSet(root.get(), QStringLiteral("Data.AddedSaleItems"), table,
                                      TJsonDyn::kDefaultMaxVarchar, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The library puts powers of the multiplier between the two bounds, so the sizes are 1250, 2048,
// 4096, 8192 and 10000, not repeated doublings of 1250. The linear fit uses the N set by
// SetComplexityN.
BENCHMARK(BM_ArrayToDataSet)
    ->RangeMultiplier(2)
    ->Range(1250, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
