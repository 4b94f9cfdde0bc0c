#pragma once

#include <memory>

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "app/Clock.h"

// A private program folder for one test, removed afterwards.
class TempProgramFolder
{
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString Path() const { return m_dir.path() + QLatin1Char('/'); }
    QString File(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previousRegistry;
};

// The engines the database tests run on: SQLite always, PostgreSQL when
// RUVO_TEST_PG names a server ("psql:HOST:PORT").
QStringList TestEngines();

// A fresh, empty database on one engine, dropped at the end.
class TestDatabase
{
public:
    // A PostgreSQL database is named `prefix`_<process>_<n> and dropped at the end.
    explicit TestDatabase(const QString &engine, const QString &prefix = QStringLiteral("ruvo_t"));
    ~TestDatabase();
    Database &Db() { return *m_db; }
    Database *operator->() { return m_db.get(); }
    const ConnectionSettings &Settings() const { return m_settings; }
    bool Ok() const { return m_db != nullptr; }
    const QString &Error() const { return m_error; }
    // Another connection to the same database (for a second till or a worker).
    std::unique_ptr<Database> Connect();

private:
    QString m_engine;
    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    QString m_pgName;
    std::unique_ptr<Database> m_db;
    QString m_error;
};

// A database test that runs once per engine; `Store()` holds the store
// schema, `HeadOffice()` the head-office one, both created on first use.
class EngineTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override;
    void TearDown() override;
    Database &Empty();
    Database &Store();
    Database &HeadOffice();

    TempProgramFolder m_folder;
    FixedClock m_clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30, 0))};

private:
    std::unique_ptr<TestDatabase> m_empty, m_store, m_headOffice;
};

#define RUVO_ENGINE_TEST_SUITE(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Engines, Suite, ::testing::ValuesIn(TestEngines()),                                        \
        [](const ::testing::TestParamInfo<QString> &i) { return i.param.toStdString(); })
