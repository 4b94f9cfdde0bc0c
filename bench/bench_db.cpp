// Floors of the database layer on SQLite and (with RUVO_TEST_PG) PostgreSQL:
// a barcode look-up in a large store, one committed journal line, one
// receipt-sized transaction.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "StoreCreator.h"
#include "db/Query.h"

namespace {

constexpr int kItems = 100000;
constexpr int kBarcodes = 150000;

struct Store
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    QString pgName;
};

std::unique_ptr<Store> MakeStore(const QString &engine)
{
    auto store = std::make_unique<Store>();
    ConnectionSettings cs;
    QString error;
    if (engine == QLatin1String("sqlite")) {
        cs.server = QStringLiteral("sqlite:bench.db");
        cs.baseFolder = store->dir.path();
        cs.createMissingFile = true;
    } else {
        cs.server = qEnvironmentVariable("RUVO_TEST_PG");
        cs.user = qEnvironmentVariable("RUVO_TEST_PG_USER", QStringLiteral("postgres"));
        cs.database = QStringLiteral("postgres");
        auto admin = Database::Connect(cs, error);
        if (!admin)
            return nullptr;
        store->pgName = QStringLiteral("ruvo_bench_%1").arg(QCoreApplication::applicationPid());
        admin->Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + store->pgName);
        admin->Exec(QStringLiteral("CREATE DATABASE ") + store->pgName);
        cs.database = store->pgName;
    }
    store->db = Database::Connect(cs, error);
    if (!store->db || !CreateSchema(*store->db, SchemaSet::Store, true, error)) {
        qWarning("bench store: %s", qPrintable(error));
        return nullptr;
    }
    Transaction tx(*store->db);
    BatchInsert items(*store->db, QStringLiteral("BV_ITEMS"),
                      {QStringLiteral("ITEMREF"), QStringLiteral("ITEMCODE"), QStringLiteral("ITEMNAME"),
                       QStringLiteral("SELLPRICE1"), QStringLiteral("KDVDEPNR")});
    for (int i = 1; i <= kItems; ++i)
        items.Add({i, QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')),
                   QStringLiteral("Ürün %1").arg(i), 10.0 + i % 100, 1});
    BatchInsert barcodes(*store->db, QStringLiteral("BV_BARCODE"),
                         {QStringLiteral("ITEMREF"), QStringLiteral("BARCODE"), QStringLiteral("UNITCODE"),
                          QStringLiteral("CONVFACT1"), QStringLiteral("CONVFACT2")});
    for (int i = 1; i <= kBarcodes; ++i)
        barcodes.Add({(i - 1) % kItems + 1, QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')),
                      QStringLiteral("ADET"), 1.0, 1.0});
    tx.Commit();
    if (store->db->GetBackend() == Backend::PostgreSQL)
        store->db->Exec(QStringLiteral("ANALYZE"));
    return store;
}

Store *Get(const QString &engine)
{
    static std::map<QString, std::unique_ptr<Store>> stores;
    auto &slot = stores[engine];
    if (!slot)
        slot = MakeStore(engine);
    return slot.get();
}

QString EngineOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? QStringLiteral("sqlite") : QStringLiteral("psql");
}

bool Skip(benchmark::State &state, Store *store)
{
    if (store)
        return false;
    state.SkipWithError("engine not available");
    return true;
}

void BarcodeLookup(benchmark::State &state)
{
    Store *store = Get(EngineOf(state));
    if (Skip(state, store))
        return;
    Query q(*store->db);
    int i = 0;
    for (auto _ : state) {
        const QString code = QStringLiteral("869%1").arg(++i * 7919 % kBarcodes + 1, 10, 10, QLatin1Char('0'));
        q.OpenSql(QStringLiteral("SELECT B.ITEMREF, B.UNITCODE, I.ITEMNAME, I.SELLPRICE1 FROM BV_BARCODE B "
                                 "XXNOLOCKXX JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = B.ITEMREF "
                                 "WHERE B.BARCODE = :B"),
                  {{QStringLiteral("B"), code}});
        benchmark::DoNotOptimize(q.RecordCount());
    }
}

SqlParams LineParams(qint64 header, int line)
{
    return {{QStringLiteral("STFICHEREF"), header}, {QStringLiteral("LINENR"), line},
            {QStringLiteral("LINETYPE"), 0}, {QStringLiteral("ITEMREF"), line},
            {QStringLiteral("BARCODE"), QStringLiteral("8690000000001")},
            {QStringLiteral("UNITCODE"), QStringLiteral("ADET")}, {QStringLiteral("AMOUNT"), 1.0},
            {QStringLiteral("PRICE"), 12.5}, {QStringLiteral("TOTAL"), 12.5},
            {QStringLiteral("VAT"), 20.0}, {QStringLiteral("VATAMNT"), 2.08},
            {QStringLiteral("VATMATRAH"), 10.42}};
}

const QString kLineInsert = QStringLiteral(
    "INSERT INTO BV_TMPSTLINE (STFICHEREF, LINENR, LINETYPE, ITEMREF, BARCODE, UNITCODE, AMOUNT, "
    "PRICE, TOTAL, VAT, VATAMNT, VATMATRAH) VALUES (:STFICHEREF, :LINENR, :LINETYPE, :ITEMREF, "
    ":BARCODE, :UNITCODE, :AMOUNT, :PRICE, :TOTAL, :VAT, :VATAMNT, :VATMATRAH)");

void CommittedJournalLine(benchmark::State &state)
{
    Store *store = Get(EngineOf(state));
    if (Skip(state, store))
        return;
    int line = 0;
    for (auto _ : state)
        store->db->Exec(kLineInsert, LineParams(1, ++line));
}

void ReceiptTransaction(benchmark::State &state)
{
    Store *store = Get(EngineOf(state));
    if (Skip(state, store))
        return;
    Database &db = *store->db;
    for (auto _ : state) {
        Transaction tx(db);
        Query q(db);
        const auto header = q.InsertReturningKey(
            QStringLiteral("INSERT INTO BV_STFICHE (KSCODE, DATE_, FICHENO, TYPE_, NETTOTAL, CONTROLGUID) "
                           "VALUES (:K, :D, :F, 0, :N, :G)"),
            {{QStringLiteral("K"), QStringLiteral("01")}, {QStringLiteral("D"), QDateTime::currentDateTime()},
             {QStringLiteral("F"), 1}, {QStringLiteral("N"), 1250.0}, {QStringLiteral("G"), QUuid::createUuid()}});
        QSqlQuery line(db.Handle());
        QString error;
        const QString lineSql = QString(kLineInsert).replace(QLatin1String("BV_TMPSTLINE"), QLatin1String("BV_STLINE"))
                                    .replace(QLatin1String("LINENR, "), QString())
                                    .replace(QLatin1String(":LINENR, "), QString());
        for (int i = 1; i <= 100; ++i) {
            SqlParams p = LineParams(*header, i);
            p.remove(QStringLiteral("LINENR"));
            db.Prepare(line, lineSql, p, error);
            line.exec();
        }
        for (int i = 0; i < 3; ++i)
            db.Exec(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL) VALUES (:S, :T, :A)"),
                    {{QStringLiteral("S"), *header}, {QStringLiteral("T"), i}, {QStringLiteral("A"), 416.67}});
        tx.Commit();
    }
}

} // namespace

BENCHMARK(BarcodeLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(CommittedJournalLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReceiptTransaction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
