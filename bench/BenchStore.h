#pragma once
// Stores of the benchmarks on SQLite (engine 0) and, with RUVO_TEST_PG, on
// PostgreSQL (engine 1), and the figures a headline benchmark reports beside
// the floor it is measured against in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariantList>

#include "DemoStore.h"
#include "StoreCreator.h"
#include "db/Database.h"

struct BenchStore
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

struct BenchStoreKind
{
    bool demo = false;      // the demo store's cards, parameters and items
    int generatedItems = 0; // and this many generated items
    int generatedBarcodes = 0;
    int generatedCustomers = 0;
    int promotions = 0; // 1 the large promotion store, 2 the sparse one (with the demo's)
};

inline std::map<std::pair<int, int>, std::unique_ptr<BenchStore>> &BenchStores()
{
    static std::map<std::pair<int, int>, std::unique_ptr<BenchStore>> stores;
    return stores;
}

inline std::unique_ptr<BenchStore> MakeBenchStore(int engine, const BenchStoreKind &kind)
{
    auto store = std::make_unique<BenchStore>();
    ConnectionSettings cs;
    QString error;
    if (engine == 0) {
        cs.server = QStringLiteral("sqlite:bench.db");
        cs.baseFolder = store->dir.path();
        cs.createMissingFile = true;
    } else {
        cs.server = qEnvironmentVariable("RUVO_TEST_PG");
        if (cs.server.isEmpty())
            return nullptr;
        cs.user = qEnvironmentVariable("RUVO_TEST_PG_USER", QStringLiteral("postgres"));
        cs.database = QStringLiteral("postgres");
        auto admin = Database::Connect(cs, error);
        if (!admin)
            return nullptr;
        static int made = 0;
        const QString name =
            QStringLiteral("ruvo_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        admin->Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
        admin->Exec(QStringLiteral("CREATE DATABASE ") + name);
        cs.database = name;
    }
    store->db = Database::Connect(cs, error);
    DemoStoreOptions options;
    options.terminalName = QStringLiteral("BENCH");
    if (!store->db || !CreateSchema(*store->db, SchemaSet::Store, true, error) ||
        (kind.demo && !FillDemoStore(*store->db, options, error)) ||
        !FillGeneratedItems(*store->db, kind.generatedItems, kind.generatedBarcodes, 7, error) ||
        !FillGeneratedCustomers(*store->db, kind.generatedCustomers, 11, error) ||
        (kind.promotions && !FillPromotionStore(*store->db, kind.promotions == 2, 7, error))) {
        qWarning("bench store: %s", qPrintable(error));
        return nullptr;
    }
    if (store->db->GetBackend() == Backend::PostgreSQL)
        store->db->Exec(QStringLiteral("ANALYZE"));
    return store;
}

// One store per engine and kind for the whole run; `key` names the kind.
inline BenchStore *SharedBenchStore(int engine, int key, const BenchStoreKind &kind)
{
    auto &slot = BenchStores()[{engine, key}];
    if (!slot)
        slot = MakeBenchStore(engine, kind);
    return slot.get();
}

inline bool SkipWithoutStore(benchmark::State &state, const BenchStore *store)
{
    if (store)
        return false;
    state.SkipWithError("engine not available");
    return true;
}

// Seconds of a callable, for benchmarks on manual time.
template <typename F> double Seconds(F &&f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A headline figure and its floor, timed in turns so that a noisy machine
// weighs on both alike; reported as the counters floor_us and ratio.
class FloorRatio
{
public:
    void Headline(double seconds) { m_headline += seconds, ++m_headlines; }
    void Floor(double seconds) { m_floor += seconds, ++m_floors; }
    double HeadlineMicros() const { return m_headlines ? m_headline / m_headlines * 1e6 : 0; }
    double FloorMicros() const { return m_floors ? m_floor / m_floors * 1e6 : 0; }
    void Report(benchmark::State &state, const char *prefix = "") const
    {
        const std::string p(prefix);
        state.counters[p + "floor_us"] = FloorMicros();
        state.counters[p + "ratio"] = FloorMicros() > 0 ? HeadlineMicros() / FloorMicros() : 0;
    }

private:
    double m_headline = 0, m_floor = 0;
    int m_headlines = 0, m_floors = 0;
};

// Rows a path wrote, read back and written again through one statement
// prepared once: the floor of a path is the database storing exactly the rows
// that path stored, column for column. The key column is left to the table.
class RowReplay
{
public:
    RowReplay(Database &db, QString table, QString key = QStringLiteral("LOGICALREF"))
        : m_db(db)
        , m_table(std::move(table))
        , m_key(std::move(key))
        , m_insert(db.Handle())
    {
    }

    // Keeps the rows `where` selects (a condition on the table's columns).
    bool Capture(const QString &where)
    {
        m_rows.clear();
        QSqlQuery q(m_db.Handle());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE ") + where +
                    QStringLiteral(" ORDER BY ") + m_key))
            return false;
        const QSqlRecord r = q.record();
        QStringList columns;
        QList<int> indexes;
        for (int i = 0; i < r.count(); ++i)
            if (r.fieldName(i).compare(m_key, Qt::CaseInsensitive) != 0)
                columns << r.fieldName(i).toUpper(), indexes << i;
        while (q.next()) {
            QVariantList row;
            for (int i : indexes)
                row << q.value(i);
            m_rows << row;
        }
        if (columns != m_columns) {
            m_columns = columns;
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            const QString sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") +
                                columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                marks.join(QStringLiteral(", ")) + QLatin1Char(')');
            m_insert = QSqlQuery(m_db.Handle());
            if (!m_insert.prepare(m_db.GetDialect().InsertReturningKey(sql, m_key)))
                return false;
        }
        return true;
    }

    // Inserts the kept rows again, `column` set to `value` when given; the key
    // of the last row written, or 0 on failure.
    qint64 Insert(const QString &column = QString(), const QVariant &value = QVariant())
    {
        const int replaced = column.isEmpty() ? -1 : int(m_columns.indexOf(column));
        qint64 key = -1;
        for (const QVariantList &row : std::as_const(m_rows)) {
            for (int i = 0; i < row.size(); ++i)
                m_insert.bindValue(i, i == replaced ? value : row.at(i));
            if (!m_insert.exec())
                return 0;
            if (m_insert.next())
                key = m_insert.value(0).toLongLong();
            else if (const QVariant id = m_insert.lastInsertId(); id.isValid())
                key = id.toLongLong();
            m_insert.finish();
        }
        return key;
    }

    int Rows() const { return int(m_rows.size()); }

private:
    Database &m_db;
    QString m_table, m_key;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    QSqlQuery m_insert;
};

// Runs the benchmarks and frees the stores while the application still exists.
inline int RunBenchmarks(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchStores().clear();
    return 0;
}
