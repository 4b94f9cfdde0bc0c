// Floors of the database layer on SQLite and (with RUVO_TEST_PG) PostgreSQL:
// a barcode look-up in a large store, one committed journal line, one
// receipt-sized transaction; on PostgreSQL the loopback round trip and the
// round trips each statement path of the layer costs, counted on the socket.
#include "BenchStore.h"
#include "RoundTrips.h"

#include <QUuid>

#include "db/Query.h"

namespace {

// Both sizes go into the store through Get, and BarcodeLookup also wraps its key sequence at
// kBarcodes, so the store and the keys it is asked for follow the same constant.
constexpr int kItems = 100000;
constexpr int kBarcodes = 150000;

// The braces fill BenchStoreKind by position, so reordering its members would quietly change the
// store. The engine number is the benchmark's Arg: 0 for SQLite, 1 for PostgreSQL.
BenchStore *Get(int engine)
{
    return SharedBenchStore(engine, 3, {false, kItems, kBarcodes});
}

void BarcodeLookup(benchmark::State &state)
{
    BenchStore *store = Get(int(state.range(0)));
    if (SkipWithoutStore(state, store))
        return;
    // The Query is built once outside the loop, so a pass pays for opening the select again and
    // not for constructing the object.
    Query q(*store->db);
    int i = 0;
    for (auto _ : state) {
        const QString code = GeneratedBarcode(++i * 7919 % kBarcodes + 1);
        q.OpenSql(QStringLiteral(
                      "SELECT B.ITEMREF, B.UNITCODE, I.ITEMNAME, I.SELLPRICE1 FROM BV_BARCODE B "
                      "XXNOLOCKXX JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = B.ITEMREF "
                      "WHERE B.BARCODE = :B"),
                  {{QStringLiteral("B"), code}});
        benchmark::DoNotOptimize(q.RecordCount());
    }
}

// The keys must match the placeholders of kLineInsert name for name. The amounts agree with each
// other: 12.50 including 20 % VAT holds 12.50 * 20 / 120 = 2.08 of tax and leaves a base of 10.42.
SqlParams LineParams(qint64 header, int line)
{
    return {{QStringLiteral("STFICHEREF"), header},
            {QStringLiteral("LINENR"), line},
            {QStringLiteral("LINETYPE"), 0},
            {QStringLiteral("ITEMREF"), line},
            {QStringLiteral("BARCODE"), QStringLiteral("8690000000001")},
            {QStringLiteral("UNITCODE"), QStringLiteral("ADET")},
            {QStringLiteral("AMOUNT"), 1.0},
            {QStringLiteral("PRICE"), 12.5},
            {QStringLiteral("TOTAL"), 12.5},
            {QStringLiteral("VAT"), 20.0},
            {QStringLiteral("VATAMNT"), 2.08},
            {QStringLiteral("VATMATRAH"), 10.42}};
}

// ReceiptTransaction derives its own insert from this text by replacing substrings, so the
// spelling and the comma-space after LINENR matter there too.
const QString kLineInsert = QStringLiteral(
    "INSERT INTO BV_TMPSTLINE (STFICHEREF, LINENR, LINETYPE, ITEMREF, BARCODE, UNITCODE, AMOUNT, "
    "PRICE, TOTAL, VAT, VATAMNT, VATMATRAH) VALUES (:STFICHEREF, :LINENR, :LINETYPE, :ITEMREF, "
    ":BARCODE, :UNITCODE, :AMOUNT, :PRICE, :TOTAL, :VAT, :VATAMNT, :VATMATRAH)");

// No transaction is opened around the insert, so each line stands on its own, in contrast to
// ReceiptTransaction, where one commit covers all rows. The line number starts again at 1 whenever
// the library calls the function anew.
void CommittedJournalLine(benchmark::State &state)
{
    BenchStore *store = Get(int(state.range(0)));
    if (SkipWithoutStore(state, store))
        return;
    int line = 0;
    for (auto _ : state)
        store->db->Exec(kLineInsert, LineParams(1, ++line));
}

// A pass writes 104 rows in one transaction: a header, 100 lines and three payments. Building the
// parameters and the SQL text is inside the timed loop as well.
void ReceiptTransaction(benchmark::State &state)
{
    BenchStore *store = Get(int(state.range(0)));
    if (SkipWithoutStore(state, store))
        return;
    Database &db = *store->db;
    for (auto _ : state) {
        Transaction tx(db);
        Query q(db);
        // The header has to go in first, because the key it returns becomes the STFICHEREF of
        // every line and payment below.
        const auto header = q.InsertReturningKey(
            QStringLiteral(
                "INSERT INTO BV_STFICHE (KSCODE, DATE_, FICHENO, TYPE_, NETTOTAL, CONTROLGUID) "
                "VALUES (:K, :D, :F, 0, :N, :G)"),
            {{QStringLiteral("K"), QStringLiteral("01")},
             {QStringLiteral("D"), QDateTime::currentDateTime()},
             {QStringLiteral("F"), 1},
             {QStringLiteral("N"), 1250.0},
             {QStringLiteral("G"), QUuid::createUuid()}});
        // The posted lines have no line number; the journal's have.
        QString lineSql = kLineInsert;
        // The placeholder is removed before the column name. "LINENR, " is also the tail of
        // ":LINENR, ", so the other order would leave a lone colon behind and turn the next
        // placeholder into "::LINETYPE".
        lineSql.replace(QLatin1String("BV_TMPSTLINE"), QLatin1String("BV_STLINE"))
            .replace(QLatin1String(":LINENR, "), QString())
            .replace(QLatin1String("LINENR, "), QString());
        for (int i = 1; i <= 100; ++i) {
            SqlParams p = LineParams(*header, i);
            // The shortened statement has no :LINENR any more, so its value is taken out to keep
            // parameters and placeholders paired.
            p.remove(QStringLiteral("LINENR"));
            if (!db.Exec(lineSql, p)) {
                // SkipWithError only marks the run as failed and does not leave the function.
                // Without the return the remaining lines would still be sent.
                state.SkipWithError(qPrintable(db.LastError()));
                return;
            }
        }
        for (int i = 0; i < 3; ++i)
            db.Exec(QStringLiteral(
                        "INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL) VALUES (:S, :T, :A)"),
                    {{QStringLiteral("S"), *header},
                     {QStringLiteral("T"), i},
                     {QStringLiteral("A"), 416.67}});
        // The commit belongs to the measured time, since it is part of what a saved receipt costs.
        if (!tx.Commit()) {
            state.SkipWithError(qPrintable(db.LastError()));
            return;
        }
    }
}

// One `SELECT 1` through the engine's client library: the time a round trip
// to the store server costs on this machine.
void LoopbackRoundTrip(benchmark::State &state)
{
    // The engine is fixed to 1, as a round trip to a server exists only on PostgreSQL; the
    // benchmark is therefore registered without an Arg.
    BenchStore *store = Get(1);
    if (SkipWithoutStore(state, store))
        return;
    DirectStatements *direct = store->db->Direct();
    if (!direct) {
        state.SkipWithError("no direct statements");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(direct->Exec(QStringLiteral("SELECT 1"), {}, DirectRead::Key));
}

// Round trips of each path of the layer, one statement each.
void StatementRoundTrips(benchmark::State &state)
{
    BenchStore *store = Get(1);
    if (SkipWithoutStore(state, store))
        return;
    // Only traffic over this separate connection is counted, so the statements below must use
    // counted->db and not the store's own connection.
    auto counted = CountedConnection::To(*store->db);
    if (!counted) {
        state.SkipWithError("no relay to the store server");
        return;
    }
    Database &db = *counted->db;
    const SqlParams code{{QStringLiteral("B"), GeneratedBarcode(17)}};
    const QString select =
        QStringLiteral("SELECT ITEMREF, UNITCODE FROM BV_BARCODE XXNOLOCKXX WHERE BARCODE = :B");
    // Each pass overwrites the counts, so the last pass is what gets reported. A cost that arises
    // only on the first use of a statement does not show in the counters.
    std::map<std::string, long> trips;
    for (auto _ : state) {
        trips["query_rt"] = counted->Count([&] {
            Query q(db);
            q.OpenSql(select, code);
        });
        // The reader is drained to its end inside the count, so that fetching the rows is included
        // and not just opening the select.
        trips["reader_rt"] = counted->Count([&] {
            SqlReader r(db);
            r.Open(select, code);
            while (r.Next()) {
            }
        });
        trips["exec_rt"] = counted->Count([&] { db.Exec(kLineInsert, LineParams(2, 1)); });
        // The count spans the whole life of the transaction, from its opening to the commit. Set
        // against exec_rt, it shows what the explicit transaction adds to a single insert.
        trips["transaction_rt"] = counted->Count([&] {
            Transaction tx(db);
            db.Exec(kLineInsert, LineParams(2, 2));
            tx.Commit();
        });
    }
    for (const auto &[name, n] : trips)
        state.counters[name] = double(n);
}

} // namespace

BENCHMARK(LoopbackRoundTrip)->Unit(benchmark::kMicrosecond);
// Three fixed passes are enough because the result is a count and not a time, and more than one is
// needed to get past first-use costs.
BENCHMARK(StatementRoundTrips)->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BarcodeLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(CommittedJournalLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReceiptTransaction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv);
}
