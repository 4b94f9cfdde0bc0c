// The Z report of 5,000 documents in a store of 1,000,000 and the monthly
// report of 31 days on it, on SQLite and, with RUVO_TEST_PG, PostgreSQL: the
// reads, the sums and the running totals over the whole store.
#include "BenchStore.h"

#include "ZReports.h"
#include "db/Query.h"

namespace {

constexpr int kDocuments = 1000000;
constexpr int kPerZ = 5000;

// Z numbers 1..200 of 5,000 documents each (the store is empty: the keys
// run from 1), one line and one payment per
// document, a day per 6,000 documents; made once per store.
bool FillStore(Database &db)
{
    static std::map<Database *, bool> made;
    if (const auto it = made.find(&db); it != made.end())
        return it->second;
    QString error;
    bool ok = true;
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    constexpr int kBatch = 20000;
    for (int from = 0; ok && from < kDocuments; from += kBatch) {
        QList<QVariantList> docs, lines, pays;
        for (int i = from; i < from + kBatch; ++i) {
            const int ref = i + 1;
            const int type = i % 10 == 9 ? 2 : (i % 10 == 8 ? 4 : 0);
            const int cancelled = i % 50 == 0 ? 1 : (i % 97 == 0 ? 2 : 0);
            docs << QVariantList{1 + i / kPerZ,
                                 type,
                                 cancelled,
                                 100.0,
                                 18.0,
                                 118.0,
                                 1.0,
                                 0.0,
                                 QStringLiteral("D%1").arg(ref, 8, 10, QLatin1Char('0')),
                                 start.addSecs(qint64(i) * 14)};
            lines << QVariantList{ref, 0, 18.0, QStringLiteral("1"), 100.0, 18.0, 118.0};
            pays << QVariantList{ref, i % 3 == 0 ? 1 : 0, 118.0};
        }
        ok = InsertRows(db, QStringLiteral("BV_STFICHE"),
                        {QStringLiteral("ZNO"), QStringLiteral("TYPE_"),
                         QStringLiteral("CANCELLED"), QStringLiteral("VATMATRAH"),
                         QStringLiteral("VATAMNT"), QStringLiteral("NETTOTAL"),
                         QStringLiteral("TOTALDISCOUNTS"), QStringLiteral("TOTALSURCHARGE"),
                         QStringLiteral("DOCNO"), QStringLiteral("DATE_")},
                        docs, error) &&
             InsertRows(db, QStringLiteral("BV_STLINE"),
                        {QStringLiteral("STFICHEREF"), QStringLiteral("LINETYPE"),
                         QStringLiteral("VAT"), QStringLiteral("VATDEPCODE"),
                         QStringLiteral("VATMATRAH"), QStringLiteral("VATAMNT"),
                         QStringLiteral("TOTAL")},
                        lines, error) &&
             InsertRows(
                 db, QStringLiteral("BV_STPAYMENT"),
                 {QStringLiteral("STFICHEREF"), QStringLiteral("TYPE_"), QStringLiteral("TOTAL")},
                 pays, error);
    }
    if (!ok)
        qWarning("bench zreport: %s", qPrintable(error));
    if (ok)
        AnalyzeFill(db);
    made[&db] = ok;
    return ok;
}

void BM_ZReport(benchmark::State &state)
{
    const int engine = int(state.range(0));
    BenchStore *store = SharedBenchStore(engine, 74, {});
    if (SkipWithoutStore(state, store))
        return;
    if (!FillStore(*store->db)) {
        state.SkipWithError("store not filled");
        return;
    }
    TZRaporOrtami ortam;
    ortam.Bugun = QDate(2026, 3, 5);
    qint64 count = 0;
    const bool ok = TimedReads(state, 3, [&] {
        TFormXZReport form;
        const bool read = form.Hazirla(*store->db, 100, true, {}, ortam);
        count =
            form.Tek(QStringLiteral("Belgeler")).value(QStringLiteral("SALESCOUNT")).toLongLong();
        return read;
    });
    if (!ok)
        state.SkipWithError("a read of the report failed");
    state.counters["sales"] = double(count);
}
BENCHMARK(BM_ZReport)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_MonthlyZReport(benchmark::State &state)
{
    const int engine = int(state.range(0));
    BenchStore *store = SharedBenchStore(engine, 74, {});
    if (SkipWithoutStore(state, store))
        return;
    if (!FillStore(*store->db)) {
        state.SkipWithError("store not filled");
        return;
    }
    TZRaporOrtami ortam;
    double total = 0;
    int runs = 0, rows = 0;
    bool ok = true;
    for (auto _ : state) {
        total += Seconds([&] {
            const TRaporTasarimi r =
                AylikZRaporu(*store->db, QDate(2026, 2, 1), QDate(2026, 3, 3), ortam, &ok);
            rows = int(r.Veri.Find(QStringLiteral("Belgeler"))->rows.size());
        });
        ++runs;
    }
    if (!ok)
        state.SkipWithError("a read of the report failed");
    state.counters["rows"] = rows;
    Goal(state, "s", runs ? total / runs : 0, 5);
}
BENCHMARK(BM_MonthlyZReport)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("engine")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
