// RoundAmount calls per second, and SQL over a 500-line receipt as each added
// item runs it (copy into the engine, one aggregate, drop the copy).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "RoutinesMemorySql.h"
#include "RoutinesNumbers.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

// Times one RoundAmount call per iteration. The input moves by 0.0137 each time (1.005, 1.0187,
// 1.0324, ...), so no call can be folded into a constant, and DoNotOptimize keeps the unused
// result from being dropped.
void BM_RoundAmount(benchmark::State &state)
{
    double value = 1.005;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundAmount(-2, value));
        value += 0.0137;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoundAmount);

void FillReceipt(MemTable &t, int lines)
{
    // The SQL below selects FROM dxMemTmp while the table is handed over as a bare pointer, so
    // this object name and the name in the statement have to stay the same.
    t.setObjectName(QStringLiteral("dxMemTmp"));
    const char *const texts[] = {"ITEMCODE", "ITEMNAME", "UNITCODE", "VATDEPCODE",
                                 "SPECODE",  "BARCODE",  "SERIALNO", "DESCRIPTION"};
    const char *const floats[] = {"PRICE",   "AMOUNT",    "TOTAL",   "NETAMOUNT", "RATE",
                                  "VATAMNT", "VATMATRAH", "DISCPER", "LINEEXP",   "ADDTAXAMOUNT"};
    t.AddField(QStringLiteral("LINETYPE"), FieldType::Small);
    t.AddField(QStringLiteral("ITEMREF"), FieldType::Integer);
    t.AddField(QStringLiteral("VARIANTREF"), FieldType::Integer);
    for (const char *f : texts)
        t.AddField(QString::fromLatin1(f), FieldType::String, 50);
    for (const char *f : floats)
        t.AddField(QString::fromLatin1(f), FieldType::Float);
    t.AddField(QStringLiteral("ECRGUID"), FieldType::Guid);
    t.AddField(QStringLiteral("CREATEDDATE"), FieldType::DateTime);
    t.Open();
    QList<QVariantList> rows;
    for (int i = 0; i < lines; ++i) {
        // Values go in by position, so they follow the AddField order above: three integers, eight
        // texts, ten floats, the GUID and the time, 23 in all. The loop limits 8 and 10 are the
        // lengths of the two name arrays. Every tenth row gets LINETYPE 2, which the query filters
        // out.
        QVariantList row{i % 10 == 9 ? 2 : 0, 100 + i % 40, i % 3};
        for (int f = 0; f < 8; ++f)
            row << QStringLiteral("T%1-%2").arg(f).arg(i % 40);
        for (int f = 0; f < 10; ++f)
            row << 1.25 * (f + 1) + i % 7;
        row << QUuid::createUuid() << QDateTime(QDate(2026, 3, 5), QTime(9, 0).addSecs(i));
        rows << row;
    }
    t.AppendRows(rows);
}

void BM_AggregateOverReceipt(benchmark::State &state)
{
    MemTable receipt;
    FillReceipt(receipt, int(state.range(0)));
    Query query(BellekSqlMotoru());
    const SqlParams params{{QStringLiteral("ITEMREF"), 107}, {QStringLiteral("VARIANTREF"), 1}};
    for (auto _ : state) {
        // With 500 rows the filter keeps i = 7, 127, 247, 367 and 487, where i % 40 is 7 and i % 3
        // is 1. Their NETAMOUNT is 5 + i % 7, so the sum is 5 + 6 + 7 + 8 + 9 = 35. An aggregate
        // without GROUP BY gives one row even when nothing matches, so a result of 1 shows that
        // the statement ran, not that it found lines.
        const int n = BellekTablolarindaSorguAc(
            QStringLiteral("SELECT SUM(NETAMOUNT) AS TOTALNETAMOUNT FROM dxMemTmp "
                           "WHERE LINETYPE IN (0, 3) AND NETAMOUNT > 0 AND ITEMREF = :ITEMREF "
                           "AND VARIANTREF = :VARIANTREF"),
            {&receipt}, query, params);
        if (n != 1)
            state.SkipWithError("the aggregate failed");
    }
}
BENCHMARK(BM_AggregateOverReceipt)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
