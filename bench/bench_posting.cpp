// Posting a 50-line receipt (header, lines, serials, payments, order document,
// journal delete) in one transaction, on SQLite and (with RUVO_TEST_PG) PostgreSQL.
#include <benchmark/benchmark.h>

#include <map>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include "Connections.h"
#include "DemoStore.h"
#include "MessageHelpers.h"
#include "SalePosting.h"
#include "SalesDocument.h"
#include "Session.h"
#include "StoreCreator.h"

namespace {

struct Store
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

// Remembers the last message instead of showing it.
class QuietMessages : public MessageService
{
public:
    void Notice(const QString &text) override { last = text; }
    void Warning(const QString &text) override { last = text; }
    int Confirm(const QString &) override { return mrYes; }
    int YesNo(const QString &) override { return mrYes; }
    QString last;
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
        if (cs.server.isEmpty())
            return nullptr;
        const QString name =
            QStringLiteral("ruvo_bench_posting_%1").arg(QCoreApplication::applicationPid());
        auto admin = Database::Connect(cs, error);
        if (!admin)
            return nullptr;
        admin->Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
        admin->Exec(QStringLiteral("CREATE DATABASE ") + name);
        cs.database = name;
    }
    store->db = Database::Connect(cs, error);
    DemoStoreOptions options;
    if (!store->db || !CreateSchema(*store->db, SchemaSet::Store, true, error) ||
        !FillDemoStore(*store->db, options, error)) {
        qWarning("bench store: %s", qPrintable(error));
        return nullptr;
    }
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

void FillReceipt(TSatisBelgesi &b, Database &db)
{
    b.LokalBaglantiyiAyarla(&db);
    b.tmpCONTROLGUID = QUuid::createUuid();
    b.SatisDurumu = 1;
    double total = 0;
    for (int i = 1; i <= 50; ++i) {
        MemTable &t = b.dxMemSatis;
        t.Append();
        const auto set = [&](const char *f, const QVariant &v) {
            t.FieldByName(QLatin1String(f)).SetValue(v);
        };
        set("LINETYPE", i % 10 == 0 ? 2 : 0);
        set("TESLIM", i % 7 == 0 ? 0 : 1);
        set("ITEMREF", i % 20 + 1);
        set("AMOUNT", 1.0);
        set("NETAMOUNT", 1.0);
        set("PRICE", 12.5);
        set("RATE", 20.0);
        set("TOTAL", i % 10 == 0 ? -1.25 : 12.5);
        set("VATMATRAH", i % 10 == 0 ? -1.04 : 10.42);
        set("VATAMNT", i % 10 == 0 ? -0.21 : 2.08);
        set("GUID", QUuid::createUuid());
        total += i % 10 == 0 ? -1.25 : 12.5;
        t.Post();
    }
    b.dxMemOdeme.Append();
    b.dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(0);
    b.dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).SetValue(total);
    b.dxMemOdeme.Post();
    MemTable &tp = b.dxMemTotals;
    if (tp.IsEmpty())
        tp.Append();
    else {
        tp.First();
        tp.Edit();
    }
    tp.FieldByName(QStringLiteral("Toplamlar_NetTotal")).SetValue(total);
    tp.Post();
}

void PostReceipt(benchmark::State &state)
{
    Store *store = Get(state.range(0) == 0 ? QStringLiteral("sqlite") : QStringLiteral("psql"));
    if (!store) {
        state.SkipWithError("engine not available");
        return;
    }
    SetLocalConnection(store->db.get());
    Session().KSCODE = QStringLiteral("01");
    Session().CashierCode = QStringLiteral("0001");
    QuietMessages messages;
    SetMessageService(&messages);
    TSatisSonlandirmaEkrani screen;
    for (auto _ : state) {
        state.PauseTiming();
        TSatisBelgesi b;
        FillReceipt(b, *store->db);
        state.ResumeTiming();
        int ref = 0;
        if (!LokalSatisSonlandir(b, screen, 0, ref, false, false, true, TCihazSonuclari())) {
            state.SkipWithError(qPrintable(messages.last));
            break;
        }
    }
    SetMessageService(nullptr);
    SetLocalConnection(nullptr);
}

} // namespace

BENCHMARK(PostReceipt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
