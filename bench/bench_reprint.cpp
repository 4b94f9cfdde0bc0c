// The reprint screen's figures over a store of 1,000,000 documents (the last
// receipt number of today, the last template number, the cashier's latest
// ten) and the preview of a document of 300 lines, on SQLite and, with
// RUVO_TEST_PG, PostgreSQL.
#include "BenchStore.h"

#include "DocumentSearch.h"
#include "FicheLinesPreview.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

constexpr int kDocuments = 1000000;
constexpr int kLines = 300;
const QDate kToday(2026, 3, 5);

// 1,000,000 documents over 200 days up to today, eight cashiers, every
// fiftieth held or cancelled, and one document of 300 lines and its payments.
bool FillStore(Database &db, int &previewRef)
{
    static std::map<Database *, int> made;
    if (const auto it = made.find(&db); it != made.end()) {
        previewRef = it->second;
        return it->second > 0;
    }
    QString error;
    bool ok = true;
    const int perDay = kDocuments / 200;
    const QDateTime first(kToday.addDays(-199), QTime(8, 0));
    constexpr int kBatch = 20000;
    for (int from = 0; ok && from < kDocuments; from += kBatch) {
        QList<QVariantList> docs;
        for (int i = from; i < from + kBatch; ++i) {
            const int day = i / perDay;
            docs << QVariantList{i % 8,
                                 i % 50 == 0 ? 2 : (i % 77 == 0 ? 1 : 0),
                                 1 + i % perDay,
                                 QStringLiteral("K%1").arg(i % 8),
                                 QStringLiteral("BRV%1").arg(i, 10, 10, QLatin1Char('0')),
                                 QStringLiteral("8%1").arg(i, 12, 10, QLatin1Char('0')),
                                 118.0,
                                 first.addDays(day).addSecs((i % perDay) * 6)};
        }
        ok = InsertRows(db, QStringLiteral("BV_STFICHE"),
                        {QStringLiteral("TYPE_"), QStringLiteral("CANCELLED"),
                         QStringLiteral("FICHENO"), QStringLiteral("CASHIERCODE"),
                         QStringLiteral("DOCNO"), QStringLiteral("FICHEBARCODE"),
                         QStringLiteral("NETTOTAL"), QStringLiteral("DATE_")},
                        docs, error);
    }
    QList<QVariantList> lines, pays, items;
    for (int i = 0; i < 100; ++i)
        items << QVariantList{i + 1, QStringLiteral("M%1").arg(i),
                              QStringLiteral("Ürün %1").arg(i)};
    ok = ok && InsertRows(db, QStringLiteral("BV_ITEMS"),
                          {QStringLiteral("ITEMREF"), QStringLiteral("ITEMCODE"),
                           QStringLiteral("ITEMNAME")},
                          items, error);
    for (int i = 0; i < kLines; ++i)
        lines << QVariantList{kDocuments, i % 10 == 9 ? 2 : 0, 1 + i % 100, 2.0, 5.0, 10.0, 18.0};
    for (int i = 0; i < 3; ++i)
        pays << QVariantList{kDocuments, i, 100.0, 100.0};
    ok = ok &&
         InsertRows(db, QStringLiteral("BV_STLINE"),
                    {QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"),
                     QStringLiteral("ITEMREF"), QStringLiteral("AMOUNT"),
                     QStringLiteral("CURRSELLPRICE"), QStringLiteral("CURRTOTAL"),
                     QStringLiteral("VAT")},
                    lines, error) &&
         InsertRows(db, QStringLiteral("BV_STPAYMENT"),
                    {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"), QStringLiteral("TOTAL"),
                     QStringLiteral("CURTOTAL")},
                    pays, error);
    if (!ok)
        qWarning("bench reprint: %s", qPrintable(error));
    if (ok && db.GetBackend() == Backend::PostgreSQL)
        db.Exec(QStringLiteral("ANALYZE"));
    previewRef = ok ? kDocuments : 0;
    made[&db] = previewRef;
    return ok;
}

void BM_ReprintNumbersAndList(benchmark::State &state)
{
    const int engine = int(state.range(0));
    BenchStore *store = SharedBenchStore(engine, 89, {});
    if (SkipWithoutStore(state, store))
        return;
    int ref = 0;
    if (!FillStore(*store->db, ref)) {
        state.SkipWithError("store not filled");
        return;
    }
    double total = 0;
    int runs = 0, rows = 0;
    bool ok = true;
    TSonBelgeNumaralari son;
    for (auto _ : state) {
        total += Seconds([&] {
            son = SonBelgeNumaralariniOku(*store->db, kToday);
            MemTable list;
            ok = SonBelgeleriListele(*store->db, QStringLiteral("K3"), 1, list) && ok;
            rows = list.RecordCount();
        });
        ++runs;
    }
    if (!ok || rows != 10 || son.SonFisNo.isEmpty())
        state.SkipWithError("a read of the reprint screen failed");
    state.counters["rows"] = rows;
    Goal(state, "ms", runs ? total / runs * 1000 : 0, 500);
}
BENCHMARK(BM_ReprintNumbersAndList)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_PreviewOf300Lines(benchmark::State &state)
{
    const int engine = int(state.range(0));
    BenchStore *store = SharedBenchStore(engine, 89, {});
    if (SkipWithoutStore(state, store))
        return;
    int ref = 0;
    if (!FillStore(*store->db, ref)) {
        state.SkipWithError("store not filled");
        return;
    }
    double total = 0;
    int runs = 0, rows = 0;
    for (auto _ : state) {
        total += Seconds([&] {
            TFisOnizlemeVerisi preview;
            preview.Yukle(*store->db, ref);
            rows = preview.dxMemSatis.RecordCount();
        });
        ++runs;
    }
    if (rows != kLines + 5)
        state.SkipWithError("the preview's rows are wrong");
    state.counters["rows"] = rows;
    Goal(state, "ms", runs ? total / runs * 1000 : 0, 300);
}
BENCHMARK(BM_PreviewOf300Lines)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
