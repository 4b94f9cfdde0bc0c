/*
 * Gives each test its own folder, registry file, fixed clock and databases, and takes them away
 * afterwards. The engine name given to a test picks between a SQLite file in a temporary folder
 * and a newly created PostgreSQL database. The fixture's databases are made when first asked for
 * and dropped in TearDown.
 */
#include "TestFixtures.h"

#include <atomic>

#include <QCoreApplication>

#include "StoreCreator.h"
#include "app/ProgramFolder.h"
#include "app/UserRegistry.h"

namespace {
// Together with the process id this keeps names apart, also between test processes running side by
// side: process 4711 gets ruvo_t_4711_1, then ruvo_t_4711_2.
std::atomic<int> g_counter{0};

ConnectionSettings PgAdmin(const QString &database)
{
    ConnectionSettings s;
    s.server = qEnvironmentVariable("RUVO_TEST_PG");
    s.database = database;
    s.user = qEnvironmentVariable("RUVO_TEST_PG_USER", QStringLiteral("postgres"));
    s.password = qEnvironmentVariable("RUVO_TEST_PG_PASSWORD");
    s.applicationName = QStringLiteral("BrevonRuvoTests");
    return s;
}
} // namespace

TempProgramFolder::TempProgramFolder()
{
    ProgramFolder::Set(m_dir.path());
    // Read before it is replaced, so that the destructor can put it back.
    m_previousRegistry = UserRegistry::FilePath();
    UserRegistry::SetFilePath(m_dir.filePath(QStringLiteral("registry.ini")));
}

TempProgramFolder::~TempProgramFolder()
{
    UserRegistry::SetFilePath(m_previousRegistry);
}

QStringList TestEngines()
{
    QStringList engines{QStringLiteral("sqlite")};
    if (!qEnvironmentVariableIsEmpty("RUVO_TEST_PG"))
        engines << QStringLiteral("psql");
    return engines;
}

TestDatabase::TestDatabase(const QString &engine, const QString &prefix)
    : m_engine(engine)
{
    if (engine == QLatin1String("sqlite")) {
        m_settings.server = QStringLiteral("sqlite:test.db");
        m_settings.database = QStringLiteral("TESTSTORE");
        m_settings.baseFolder = m_dir.path();
        m_settings.createMissingFile = true;
    } else {
        m_pgName = QStringLiteral("%1_%2_%3")
                       .arg(prefix)
                       .arg(QCoreApplication::applicationPid())
                       .arg(++g_counter);
        // Creating and dropping go through the "postgres" database, since PostgreSQL refuses to
        // drop the one a session is connected to.
        auto admin = Database::Connect(PgAdmin(QStringLiteral("postgres")), m_error);
        if (!admin)
            return;
        // A leftover from an ended process with the same id would make the CREATE fail.
        admin->Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgName, {}, &m_error);
        // PostgreSQL accepts an encoding that differs from the template's only with template0.
        if (!admin->Exec(QStringLiteral("CREATE DATABASE ") + m_pgName +
                             QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0"),
                         {}, &m_error))
            return;
        m_settings = PgAdmin(m_pgName);
    }
    m_db = Database::Connect(m_settings, m_error);
}

TestDatabase::~TestDatabase()
{
    // The own connection closes first; FORCE below ends others still open, such as those from
    // Connect().
    m_db.reset();
    if (!m_pgName.isEmpty()) {
        QString error;
        auto admin = Database::Connect(PgAdmin(QStringLiteral("postgres")), error);
        if (admin)
            admin->Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgName +
                            QStringLiteral(" WITH (FORCE)"),
                        {}, &error);
    }
}

std::unique_ptr<Database> TestDatabase::Connect()
{
    return Database::Connect(m_settings, m_error);
}

void EngineTest::SetUp()
{
    Clock::Install(&m_clock);
}

void EngineTest::TearDown()
{
    m_empty.reset();
    m_store.reset();
    m_headOffice.reset();
    // The installed pointer refers to a member of this fixture, so it must be withdrawn before the
    // fixture goes.
    Clock::Install(nullptr);
}

namespace {
// Fills the slot on the first call and returns the same database afterwards. Callers get a
// reference and no error value, so a failure is thrown and ends the test.
Database &Make(std::unique_ptr<TestDatabase> &slot, const QString &engine,
               std::optional<SchemaSet> schema)
{
    if (!slot) {
        slot = std::make_unique<TestDatabase>(engine);
        if (!slot->Ok())
            throw std::runtime_error("test database: " + slot->Error().toStdString());
        QString error;
        if (schema && !CreateSchema(slot->Db(), *schema, false, error))
            throw std::runtime_error("schema: " + error.toStdString());
    }
    return slot->Db();
}
} // namespace

Database &EngineTest::Empty()
{
    return Make(m_empty, GetParam(), std::nullopt);
}

Database &EngineTest::Store()
{
    return Make(m_store, GetParam(), SchemaSet::Store);
}

Database &EngineTest::HeadOffice()
{
    return Make(m_headOffice, GetParam(), SchemaSet::HeadOffice);
}
