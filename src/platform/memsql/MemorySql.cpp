/*
 * Lets SQL statements run over memory tables by copying them into an in-memory SQLite database,
 * one engine per thread. Attach makes the copies, the caller runs its statements on the engine,
 * and WriteBack compares the copies with the tables and applies the differences. Rows are matched
 * by record id, which is stored as the SQLite rowid, while a trigger logs the rows that statements
 * insert. Drop removes the copies, also from the destructor, so changes not written back by then
 * are lost.
 */
#include "MemorySql.h"

#include <memory>

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include "db/Database.h"
#include "memdata/MemTable.h"

namespace {

thread_local std::unique_ptr<Database> t_engine;
// Each log row holds a table's position in m_tables (TBL) and the rowid of a row inserted into its
// copy (RID).
const QString kInsertLog = QStringLiteral("MEMSQL_INSERTED_ROWS");

// Doubles inner quotes so that any name stays one SQL identifier: a"b becomes "a""b".
QString Quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// SQLite takes these as column affinities, not strict types, so a value may come back as another
// kind; WriteBack runs each one through Coerce for that reason.
const char *ColumnType(FieldType type)
{
    switch (type) {
    case FieldType::Small:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return "INTEGER";
    case FieldType::Float:
        return "DOUBLE";
    case FieldType::Boolean:
        return "BOOLEAN";
    case FieldType::DateTime:
        return "DATETIME";
    case FieldType::Blob:
        return "BLOB";
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid:
        return "TEXT";
    }
    return "TEXT";
}

void ReleaseEngine()
{
    t_engine.reset();
}

// The engine is closed on its own thread while that thread still runs: a
// QThread's `finished` comes before its thread-local objects go, and the UI
// thread's engine goes with the application object.
void ReleaseWithThread()
{
    // Engine may open an engine more than once on a thread; the flag keeps the release from being
    // registered again.
    thread_local bool hooked = false;
    if (hooked)
        return;
    hooked = true;
    QThread *thread = QThread::currentThread();
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && thread == app->thread())
        qAddPostRoutine(&ReleaseEngine);
    else if (thread)
        QObject::connect(thread, &QThread::finished, &ReleaseEngine);
}

} // namespace

// The reference holds until a later call on this thread finds the engine closed and replaces it,
// or until the thread's engine is released.
Database &MemorySql::Engine()
{
    if (!t_engine || !t_engine->IsOpen()) {
        ConnectionSettings settings;
        settings.server = QStringLiteral("sqlite::memory:");
        QString error;
        t_engine = Database::Connect(settings, error);
        if (!t_engine) {
            // An unconnected handle: every statement on it reports the failure.
            qWarning("in-memory SQL engine: %s", qPrintable(error));
            t_engine = std::make_unique<Database>();
        }
        ReleaseWithThread();
    }
    return *t_engine;
}

MemoryTableCopies::MemoryTableCopies(Database &engine)
    : m_engine(engine)
{
}

MemoryTableCopies::~MemoryTableCopies()
{
    Drop();
}

// Call it before the statements whose inserts WriteBack must recognise, since it empties the
// insert log. Null and repeated tables are skipped; on any error after copying starts, no copy is
// kept.
bool MemoryTableCopies::Attach(const QList<MemTable *> &tables, QString &error)
{
    error.clear();
    if (!m_engine.IsOpen()) {
        error = m_engine.LastError();
        if (error.isEmpty())
            error = QStringLiteral("the in-memory SQL engine is not connected");
        return false;
    }
    Transaction transaction(m_engine);
    // Rows that a statement inserts are logged, since SQLite may hand an
    // inserted row the rowid of one just deleted.
    if (!m_engine.Exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + kInsertLog +
                           QStringLiteral(" (TBL INTEGER, RID INTEGER)"),
                       {}, &error) ||
        !m_engine.Exec(QStringLiteral("DELETE FROM ") + kInsertLog, {}, &error))
        return false;
    for (MemTable *table : tables) {
        if (!table || m_tables.contains(table))
            continue;
        const QString name = table->objectName();
        if (name.isEmpty()) {
            error = QStringLiteral("a memory table without a component name");
            break;
        }
        // SQLite ignores case in table names: with "Orders" and "ORDERS", the DROP in Copy for the
        // second would remove the first one's copy.
        if (m_names.contains(name, Qt::CaseInsensitive)) {
            error = QStringLiteral("two memory tables named ") + name;
            break;
        }
        // Registered before copying, so that the index given to the trigger is the table's place
        // in m_tables and Drop also covers a copy that failed half way.
        m_tables.append(table);
        m_names.append(name);
        if (!Copy(*table, name, int(m_tables.size()) - 1, error))
            break;
    }
    if (error.isEmpty() && !transaction.Commit())
        error = m_engine.LastError();
    if (!error.isEmpty()) {
        transaction.Rollback();
        Drop();
        return false;
    }
    return true;
}

bool MemoryTableCopies::Copy(MemTable &table, const QString &name, int index, QString &error)
{
    const QList<FieldDef> &fields = table.Fields();
    QStringList columns, marks;
    columns << QStringLiteral("rowid");
    marks << QStringLiteral("?");
    QStringList defs;
    for (const FieldDef &f : fields) {
        defs << Quoted(f.name) + QLatin1Char(' ') + QLatin1String(ColumnType(f.type));
        columns << Quoted(f.name);
        marks << QStringLiteral("?");
    }
    const QString quoted = Quoted(name);
    // Clears a leftover of the same name; SQLite drops a table's triggers with it, which frees the
    // trigger name used below.
    if (!m_engine.Exec(QStringLiteral("DROP TABLE IF EXISTS ") + quoted, {}, &error))
        return false;
    // A table without fields still needs a column to exist in SQL.
    if (defs.isEmpty())
        defs << QStringLiteral("\"RECID__\" INTEGER");
    if (!m_engine.Exec(QStringLiteral("CREATE TABLE ") + quoted + QStringLiteral(" (") +
                           defs.join(QLatin1String(", ")) + QLatin1Char(')'),
                       {}, &error))
        return false;

    // The record id rides along as the rowid, so rows can be found again afterwards.
    QSqlQuery insert(m_engine.Handle());
    if (!insert.prepare(QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" (") +
                        columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                        marks.join(QLatin1Char(',')) + QLatin1Char(')'))) {
        error = insert.lastError().text().trimmed();
        return false;
    }
    const Dialect &dialect = m_engine.GetDialect();
    // An inactive table gets an empty copy, so statements can still name it. Only visible rows are
    // copied; WriteBack also looks at visible rows only, so rows hidden by a filter are not taken
    // for deleted ones.
    const int rows = table.Active() ? table.RecordCount() : 0;
    for (int r = 0; r < rows; ++r) {
        insert.bindValue(0, table.RecIdAt(r));
        for (int f = 0; f < fields.size(); ++f)
            insert.bindValue(f + 1, dialect.ToParameter(table.ValueAt(r, f)));
        if (!insert.exec()) {
            error = insert.lastError().text().trimmed();
            return false;
        }
    }
    // Created after the rows are copied, or they would all be logged as inserted. It is a TEMP
    // trigger because SQLite lets only those write to a TEMP table from outside the temp schema.
    // The arg call applies to the last literal alone, so a %1 in a table name is left as it is.
    return m_engine.Exec(
        QStringLiteral("CREATE TEMP TRIGGER ") + Quoted(name + QStringLiteral("_inserted")) +
            QStringLiteral(" AFTER INSERT ON ") + quoted + QStringLiteral(" BEGIN INSERT INTO ") +
            kInsertLog + QStringLiteral(" (TBL, RID) VALUES (%1, new.rowid); END").arg(index),
        {}, &error);
}

// The tables must not gain or lose rows between Attach and this call: a row added meanwhile is
// missing from the copy and would count as deleted. Tables are handled in turn, and an error stops
// the loop with the changes applied so far still in place.
bool MemoryTableCopies::WriteBack(QString &error)
{
    error.clear();
    for (int t = 0; t < m_tables.size(); ++t) {
        MemTable &table = *m_tables[t];
        const QList<FieldDef> fields = table.Fields();
        if (fields.isEmpty())
            continue;
        QStringList columns{QStringLiteral("rowid")};
        for (const FieldDef &f : fields)
            columns << Quoted(f.name);
        QSqlQuery read(m_engine.Handle());
        read.setForwardOnly(true);
        if (!read.exec(QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                       QStringLiteral(" FROM ") + Quoted(m_names[t]) +
                       QStringLiteral(" ORDER BY rowid"))) {
            error = read.lastError().text().trimmed();
            return false;
        }

        QSet<qint64> inserted;
        QSqlQuery log(m_engine.Handle());
        if (!log.exec(QStringLiteral("SELECT RID FROM ") + kInsertLog +
                      QStringLiteral(" WHERE TBL = %1").arg(t))) {
            error = log.lastError().text().trimmed();
            return false;
        }
        while (log.next())
            inserted.insert(log.value(0).toLongLong());

        // Decide every change against the rows as they were copied, then apply:
        // a sorted table moves its rows while they are edited.
        QHash<int, int> visibleOf; // record id -> visible row
        const int count = table.Active() ? table.RecordCount() : 0;
        for (int r = 0; r < count; ++r)
            visibleOf.insert(table.RecIdAt(r), r);
        QList<QPair<int, QVariantList>> changed;
        QList<QVariantList> added;
        QHash<int, bool> seen;
        while (read.next()) {
            const qint64 rowid = read.value(0).toLongLong();
            QVariantList values;
            values.reserve(fields.size());
            for (int f = 0; f < fields.size(); ++f)
                values.append(MemTable::Coerce(fields[f], read.value(f + 1)));
            // Record ids are ints, so a larger rowid is a new row; cast to int, 4294967297 would
            // pass for record 1. A logged rowid is new even if it matches a record: delete row 3
            // of 1 to 3, insert another, and SQLite gives it rowid 3 again. The new row is then
            // added, and the old record 3, never marked as seen, is deleted.
            const auto it = rowid > INT_MAX || inserted.contains(rowid)
                                ? visibleOf.constEnd()
                                : visibleOf.constFind(int(rowid));
            if (it == visibleOf.constEnd()) {
                added.append(values);
                continue;
            }
            seen.insert(it.key(), true);
            for (int f = 0; f < fields.size(); ++f) {
                // One differing field is enough; the whole row is then written again.
                if (!(table.ValueAt(it.value(), f) == values[f])) {
                    changed.append({it.key(), values});
                    break;
                }
            }
        }
        QList<int> deleted;
        for (auto it = visibleOf.constBegin(); it != visibleOf.constEnd(); ++it) {
            if (!seen.contains(it.key()))
                deleted.append(it.key());
        }
        if (changed.isEmpty() && added.isEmpty() && deleted.isEmpty())
            continue;

        table.DisableControls();
        try {
            // An inactive table had no rows to change or delete, so it is opened only when rows
            // were added.
            if (!table.Active())
                table.Open();
            const int currentRecId = table.RecId();
            auto write = [&](const QVariantList &values) {
                for (int f = 0; f < fields.size(); ++f)
                    table.FieldByIndex(f).SetValue(values[f]);
                // A refused Post leaves the table in its editing state, so the edit is cancelled
                // before the error goes to the catch below.
                if (!table.Post()) {
                    table.Cancel();
                    throw MemTableError("the memory table refused a row");
                }
            };
            // Rows are found by record id at each step, because edits and deletions shift visible
            // positions.
            for (const auto &[recId, values] : std::as_const(changed)) {
                if (table.GotoRecId(recId)) {
                    table.Edit();
                    write(values);
                }
            }
            for (int recId : std::as_const(deleted)) {
                if (table.GotoRecId(recId))
                    table.Delete();
            }
            // Only the values are carried over; the rowid SQLite gave the row is not used as its
            // record id.
            for (const QVariantList &values : std::as_const(added)) {
                table.Append();
                write(values);
            }
            if (currentRecId > 0)
                table.GotoRecId(currentRecId);
        } catch (const std::exception &e) {
            // Caught here so that EnableControls still runs and balances DisableControls. The
            // message ends with the table's name, as in "the memory table refused a row: Orders".
            error = QString::fromStdString(e.what()) + QStringLiteral(": ") + m_names[t];
        }
        table.EnableControls();
        if (!error.isEmpty())
            return false;
    }
    return true;
}

// Can be called again without effect, as happens when Attach fails and the destructor follows,
// because the names are cleared. The log table itself stays for the next Attach.
void MemoryTableCopies::Drop()
{
    for (const QString &name : std::as_const(m_names))
        m_engine.Exec(QStringLiteral("DROP TABLE IF EXISTS ") + Quoted(name));
    if (!m_names.isEmpty())
        m_engine.Exec(QStringLiteral("DELETE FROM ") + kInsertLog);
    m_names.clear();
    m_tables.clear();
}
