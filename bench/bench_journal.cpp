// Mirroring one posted sale line into the receipt journal (its own transaction:
// the header look-up, the line insert and the unit factors) on SQLite and,
// with RUVO_TEST_PG, PostgreSQL.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include "ReceiptJournal.h"
#include "SalesDocument.h"
#include "Session.h"
#include "StoreCreator.h"

namespace {

constexpr int kLinesPerReceipt = 200;

struct Store
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

std::unique_ptr<Store> MakeStore(bool pg)
{
    auto store = std::make_unique<Store>();
    ConnectionSettings cs;
    QString error;
    if (!pg) {
        cs.server = QStringLiteral("sqlite:bench.db");
        cs.baseFolder = store->dir.path();
        cs.createMissingFile = true;
    } else {
        if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG"))
            return nullptr;
        cs.server = qEnvironmentVariable("RUVO_TEST_PG");
        cs.user = qEnvironmentVariable("RUVO_TEST_PG_USER", QStringLiteral("postgres"));
        cs.database = QStringLiteral("postgres");
        auto admin = Database::Connect(cs, error);
        if (!admin)
            return nullptr;
        const QString name =
            QStringLiteral("ruvo_bench_journal_%1").arg(QCoreApplication::applicationPid());
        admin->Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
        admin->Exec(QStringLiteral("CREATE DATABASE ") + name);
        cs.database = name;
    }
    store->db = Database::Connect(cs, error);
    if (!store->db || !CreateSchema(*store->db, SchemaSet::Store, true, error)) {
        qWarning("bench store: %s", qPrintable(error));
        return nullptr;
    }
    return store;
}

void PostOneLine(TSatisBelgesi &b, int itemRef)
{
    MemTable &t = b.dxMemSatis;
    t.Append();
    const auto set = [&t](const char *f, const QVariant &v) {
        t.FieldByName(QString::fromLatin1(f)).SetValue(v);
    };
    set("LINETYPE", 0);
    set("ITEMREF", itemRef);
    set("BARCODE", QStringLiteral("8690000000001"));
    set("UNITCODE", QStringLiteral("ADET"));
    set("AMOUNT", 1.0);
    set("NETAMOUNT", 1.0);
    set("PRICE", 12.5);
    set("RATE", 20.0);
    set("TOTAL", 12.5);
    set("VATAMNT", 2.08);
    set("VATMATRAH", 10.42);
    set("TESLIM", 1);
    set("GUID", QUuid::createUuid());
    set("ECRGUID", QUuid::createUuid());
    if (!t.Post())
        t.Cancel();
}

void MirrorOneLine(benchmark::State &state)
{
    static std::unique_ptr<Store> stores[2];
    const bool pg = state.range(0) == 1;
    if (!stores[pg])
        stores[pg] = MakeStore(pg);
    Store *store = stores[pg].get();
    if (!store) {
        state.SkipWithError("engine not available");
        return;
    }
    Session().KSCODE = QStringLiteral("01");
    TSatisBelgesi b;
    b.LokalBaglantiyiAyarla(store->db.get());
    TFisGunlugu gunluk(b);
    b.dxMemSatis.BeforePost = [&gunluk](MemTable &t) { return gunluk.dxMemSatisBeforePost(t); };
    PostOneLine(b, 1); // the header exists from the first line on
    int line = 1;
    for (auto _ : state) {
        if (++line > kLinesPerReceipt) {
            state.PauseTiming();
            GeciciBelgeyiSil(BekleyenFisReferansiGetir(store->db.get()), store->db.get());
            b.dxMemSatis.EmptyTable();
            PostOneLine(b, 1);
            line = 2;
            state.ResumeTiming();
        }
        PostOneLine(b, line);
    }
}

} // namespace

BENCHMARK(MirrorOneLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
