// LoadParameters on the demo store, as it runs at start-up and after every
// applied head-office package: SQLite always, PostgreSQL with RUVO_TEST_PG.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "DemoStore.h"
#include "MessageHelpers.h"
#include "Parameters.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "SqlHelpers.h"
#include "StoreCreator.h"
#include "app/ProgramFolder.h"
#include "app/UserRegistry.h"

namespace {

// Builds a demo store in a temporary home, makes it the local connection and times repeated
// LoadParameters calls on it. Argument 0 runs on the store created there, 1 on a PostgreSQL
// database filled with demo rows for this run. Meanwhile notices and warnings go to the log and
// questions are answered with cancel or no, so none waits for a person.
class QuietMessages : public MessageService
{
public:
    void Notice(const QString &text) override { qWarning("%s", qPrintable(text)); }
    void Warning(const QString &text) override { qWarning("%s", qPrintable(text)); }
    int Confirm(const QString &) override { return mrCancel; }
    int YesNo(const QString &) override { return mrNo; }
};

ConnectionSettings PgAdmin()
{
    ConnectionSettings cs;
    cs.server = qEnvironmentVariable("RUVO_TEST_PG");
    cs.user = qEnvironmentVariable("RUVO_TEST_PG_USER", QStringLiteral("postgres"));
    cs.database = QStringLiteral("postgres");
    return cs;
}

struct DemoTill
{
    ~DemoTill()
    {
        // Closed first, because the database is dropped over a separate admin connection.
        db.reset();
        if (pgName.isEmpty())
            return;
        if (auto admin = Database::Connect(PgAdmin(), error))
            admin->Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName));
    }
    QTemporaryDir home;
    std::unique_ptr<Database> db;
    QString pgName;
    QString error;
};

// The demo program folder; on PostgreSQL the same demo rows in a database of its own.
std::unique_ptr<DemoTill> MakeTill(bool postgres)
{
    auto till = std::make_unique<DemoTill>();
    // The program folder and registry file are pointed into the temporary home before the store is
    // created and its settings are read.
    ProgramFolder::Set(till->home.path());
    UserRegistry::SetFilePath(till->home.filePath(QStringLiteral("registry.ini")));
    if (!CreateDemoStore(till->home.path(), false, till->error) || !VeritabaniAyarlariniOku())
        return nullptr;
    ConnectionSettings cs = LokalBaglantiAyarlariOlustur();
    if (postgres) {
        cs = PgAdmin();
        auto admin = Database::Connect(cs, till->error);
        if (!admin)
            return nullptr;
        // Stored before the database is created, so the destructor drops it even when a later step
        // fails.
        till->pgName = QStringLiteral("ruvo_bench_par_%1").arg(QCoreApplication::applicationPid());
        admin->Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + till->pgName);
        admin->Exec(QStringLiteral("CREATE DATABASE ") + till->pgName);
        cs.database = till->pgName;
    }
    till->db = Database::Connect(cs, till->error);
    if (!till->db)
        return nullptr;
    DemoStoreOptions options;
    options.terminalName = QStringLiteral("TILL1");
    // Only the new PostgreSQL database is still empty here; it needs the schema before the rows.
    if (postgres && (!CreateSchema(*till->db, SchemaSet::Store, true, till->error) ||
                     !FillDemoStore(*till->db, options, till->error)))
        return nullptr;
    // A plain pointer: the till keeps ownership, so the caller must clear the local connection
    // before the till is destroyed.
    SetLocalConnection(till->db.get());
    SetLocalConnectionSettings(cs);
    return till;
}

void LoadParametersOnTheDemoStore(benchmark::State &state)
{
    const bool postgres = state.range(0) == 1;
    if (postgres && qEnvironmentVariableIsEmpty("RUVO_TEST_PG")) {
        state.SkipWithError("RUVO_TEST_PG is not set");
        return;
    }
    QuietMessages messages;
    // Set before the till is made, so that messages raised during set-up are handled here as well.
    SetMessageService(&messages);
    std::unique_ptr<DemoTill> till = MakeTill(postgres);
    if (!till) {
        state.SkipWithError("no demo store");
        SetMessageService(nullptr);
        return;
    }
    for (auto _ : state) {
        if (!LoadParameters())
            state.SkipWithError("LoadParameters failed");
    }
    // Both globals point at locals of this function, so they are cleared while the till and the
    // message service still exist.
    SetLocalConnection(nullptr);
    SetMessageService(nullptr);
}

} // namespace

BENCHMARK(LoadParametersOnTheDemoStore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
