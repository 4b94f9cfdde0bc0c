#pragma once
// Stores of the benchmarks on SQLite (engine 0) and, with RUVO_TEST_PG, on
// PostgreSQL (engine 1), and the figures a headline benchmark reports beside
// the floor it is measured against in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariantList>

#include <libpq-fe.h>
#include <sqlite3.h>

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

// Refreshes PostgreSQL's planner figures after a large fill.
inline void AnalyzeFill(Database &db)
{
    if (db.GetBackend() == Backend::PostgreSQL)
        db.Exec(QStringLiteral("ANALYZE"));
}

// Commits a fill and refreshes the planner figures; false, with the error,
// when the commit failed.
inline bool CommitFill(Transaction &t, Database &db, QString &error)
{
    if (!t.Commit()) {
        error = db.LastError();
        return false;
    }
    AnalyzeFill(db);
    return true;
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
    AnalyzeFill(*store->db);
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

// Statements straight on the engine's own client library (libpq, sqlite3) on
// a bench store's connection, each prepared once: what the engine itself
// costs, the floor a path is measured against. Values go as the till binds
// them (the dialect's parameter form); texts use ? placeholders.
class EngineFloor
{
public:
    explicit EngineFloor(Database &db)
        : m_db(db)
    {
        const QVariant handle = db.Handle().driver()->handle();
        // Qt names libpq's pointer by the struct behind its typedef.
        if (db.GetBackend() == Backend::PostgreSQL && (qstrcmp(handle.typeName(), "PGconn*") == 0 ||
                                                       qstrcmp(handle.typeName(), "pg_conn*") == 0))
            m_pg = *static_cast<PGconn *const *>(handle.data());
        else if (db.GetBackend() == Backend::SQLite && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_lite = *static_cast<sqlite3 *const *>(handle.data());
    }
    EngineFloor(const EngineFloor &) = delete;
    EngineFloor &operator=(const EngineFloor &) = delete;
    ~EngineFloor()
    {
        for (const auto &[text, st] : m_liteStatements)
            sqlite3_finalize(st);
        if (m_pg)
            for (const auto &[text, name] : m_pgStatements)
                PQclear(PQexec(m_pg, ("DEALLOCATE " + name).c_str()));
    }

    // Runs `sql` with `values` and reads every row; the largest value of the
    // first column (the last key an insert gave) goes to `key` when given.
    // False on a failure.
    bool Run(const QString &sql, const QVariantList &values = {}, qint64 *key = nullptr)
    {
        if (m_pg)
            return RunPg(sql, values, key);
        if (m_lite)
            return RunLite(sql, values, key);
        m_error = QStringLiteral("no client library handle");
        return false;
    }
    const QString &LastError() const { return m_error; }

private:
    bool RunPg(const QString &sql, const QVariantList &values, qint64 *key)
    {
        auto it = m_pgStatements.find(sql);
        if (it == m_pgStatements.end()) {
            QString text = m_db.GetDialect().ExpandMacros(sql);
            int n = 0;
            for (int i = 0; i < text.size(); ++i)
                if (text[i] == QLatin1Char('?')) {
                    const QString mark = QStringLiteral("$") + QString::number(++n);
                    text.replace(i, 1, mark);
                    i += int(mark.size()) - 1;
                }
            // Numbered across instances: several floors may share one connection.
            static int prepared = 0;
            const std::string name = "ruvo_floor_" + std::to_string(++prepared);
            PGresult *r = PQprepare(m_pg, name.c_str(), text.toUtf8().constData(), 0, nullptr);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok)
                m_error = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
            if (!ok)
                return false;
            it = m_pgStatements.emplace(sql, name).first;
        }
        std::vector<QByteArray> texts(size_t(values.size()));
        std::vector<const char *> pointers(size_t(values.size()), nullptr);
        std::vector<int> lengths(size_t(values.size()), 0), formats(size_t(values.size()), 0);
        for (int i = 0; i < values.size(); ++i) {
            const QVariant v = m_db.GetDialect().ToParameter(values[i]);
            if (v.isNull())
                continue;
            const size_t k = size_t(i);
            if (v.typeId() == QMetaType::QByteArray) {
                texts[k] = v.toByteArray();
                formats[k] = 1;
            } else if (v.typeId() == QMetaType::QDateTime) {
                texts[k] =
                    v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
            } else if (v.typeId() == QMetaType::Bool) {
                texts[k] = v.toBool() ? "1" : "0";
            } else if (v.typeId() == QMetaType::Double) {
                texts[k] = QByteArray::number(v.toDouble(), 'g', 17);
            } else {
                texts[k] = v.toString().toUtf8();
            }
            pointers[k] = texts[k].constData();
            lengths[k] = int(texts[k].size());
        }
        PGresult *r = PQexecPrepared(m_pg, it->second.c_str(), int(values.size()), pointers.data(),
                                     lengths.data(), formats.data(), 0);
        const ExecStatusType status = PQresultStatus(r);
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ok)
            m_error = QString::fromUtf8(PQresultErrorMessage(r));
        if (ok && key && PQnfields(r) > 0)
            for (int row = 0; row < PQntuples(r); ++row)
                *key = std::max(*key, QByteArray(PQgetvalue(r, row, 0)).toLongLong());
        if (ok)
            for (int row = 0; row < PQntuples(r); ++row)
                for (int c = 0; c < PQnfields(r); ++c)
                    benchmark::DoNotOptimize(PQgetvalue(r, row, c));
        PQclear(r);
        return ok;
    }

    bool RunLite(const QString &sql, const QVariantList &values, qint64 *key)
    {
        auto it = m_liteStatements.find(sql);
        if (it == m_liteStatements.end()) {
            const QString text = m_db.GetDialect().ExpandMacros(sql);
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare16_v3(m_lite, text.utf16(), int(text.size() * sizeof(QChar)),
                                     SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
                m_error = QString::fromUtf8(sqlite3_errmsg(m_lite));
                return false;
            }
            it = m_liteStatements.emplace(sql, st).first;
        }
        sqlite3_stmt *st = it->second;
        for (int i = 0; i < values.size(); ++i) {
            const QVariant v = m_db.GetDialect().ToParameter(values[i]);
            int rc = SQLITE_OK;
            switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
            case QMetaType::UnknownType:
                rc = sqlite3_bind_null(st, i + 1);
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(st, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString t = v.toString();
                rc = sqlite3_bind_text16(st, i + 1, t.utf16(), int(t.size() * sizeof(QChar)),
                                         SQLITE_TRANSIENT);
            }
            }
            if (rc != SQLITE_OK) {
                sqlite3_reset(st);
                return false;
            }
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (key)
                *key = std::max(*key, qint64(sqlite3_column_int64(st, 0)));
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text16(st, c));
        }
        if (rc != SQLITE_DONE)
            m_error = QString::fromUtf8(sqlite3_errmsg(m_lite));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE;
    }

    Database &m_db;
    PGconn *m_pg = nullptr;
    sqlite3 *m_lite = nullptr;
    QString m_error;
    std::map<QString, std::string> m_pgStatements;
    std::map<QString, sqlite3_stmt *> m_liteStatements;
};

// A counter and the most it may be, side by side: scripts/bench lists every
// such pair with whether the goal was met.
inline void Goal(benchmark::State &state, const std::string &counter, double value, double most)
{
    state.counters[counter] = value;
    state.counters["goal_" + counter] = most;
}

// Times `read` (true when it read) once an iteration and reports its mean
// seconds beside the most they may be; false when any read failed.
template <typename F> bool TimedReads(benchmark::State &state, double most, F &&read)
{
    double total = 0;
    int runs = 0;
    bool ok = true;
    for (auto _ : state) {
        total += Seconds([&] { ok = read() && ok; });
        ++runs;
    }
    Goal(state, "s", runs ? total / runs : 0, most);
    return ok;
}

// Rows a path wrote, read back and written again through one statement
// prepared once on the engine's own client library: the floor of a path is
// the database storing exactly the rows that path stored, column for column.
// The key column is left to the table.
class RowReplay
{
public:
    RowReplay(Database &db, QString table, QString key = QStringLiteral("LOGICALREF"))
        : m_db(db)
        , m_table(std::move(table))
        , m_key(std::move(key))
        , m_engine(std::make_unique<EngineFloor>(db))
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
            m_insert = m_db.GetDialect().InsertReturningKey(sql, m_key);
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
            QVariantList values = row;
            if (replaced >= 0)
                values[replaced] = value;
            if (!m_engine->Run(m_insert, values, &key))
                return 0;
        }
        return key;
    }

    // Inserts the kept rows again by multi-row inserts of at most 500 rows
    // each, `column` set to `value` when given; the key of the last row
    // written, or 0 on failure.
    qint64 InsertTogether(const QString &column = QString(), const QVariant &value = QVariant())
    {
        constexpr int kRows = 500;
        const int replaced = column.isEmpty() ? -1 : int(m_columns.indexOf(column));
        qint64 key = -1;
        for (int first = 0; first < m_rows.size(); first += kRows) {
            const int count = std::min(kRows, int(m_rows.size()) - first);
            QString sql = QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") +
                          m_columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
            QVariantList values;
            for (int r = first; r < first + count; ++r) {
                sql += r == first ? QStringLiteral("(") : QStringLiteral(", (");
                for (int c = 0; c < m_columns.size(); ++c) {
                    sql += c ? QStringLiteral(", ?") : QStringLiteral("?");
                    values << (c == replaced ? value : m_rows[r][c]);
                }
                sql += QLatin1Char(')');
            }
            sql = m_db.GetDialect().InsertReturningKey(sql, m_key);
            if (!m_engine->Run(sql, values, &key))
                return 0;
        }
        return key;
    }

    int Rows() const { return int(m_rows.size()); }
    EngineFloor &Engine() { return *m_engine; }

private:
    Database &m_db;
    QString m_table, m_key;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    QString m_insert;
    std::unique_ptr<EngineFloor> m_engine;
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
