#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;
class MemTable;

// SQL over memory tables: each thread has its own SQLite in-memory engine, and
// memory tables are copied into it under their component names (objectName()).
namespace MemorySql {

// The calling thread's engine, connected on first use and closed when the
// thread ends. Run a Query on it to read results.
Database &Engine();

} // namespace MemorySql

// Copies of memory tables inside an engine for the span of one statement; the
// copies are dropped again by Drop() or the destructor, whatever happened.
class MemoryTableCopies
{
public:
    explicit MemoryTableCopies(Database &engine);
    ~MemoryTableCopies();
    MemoryTableCopies(const MemoryTableCopies &) = delete;
    MemoryTableCopies &operator=(const MemoryTableCopies &) = delete;

    // Copies the visible rows of every table in one transaction; false with the
    // engine's message when a table cannot be copied (nothing stays behind then).
    bool Attach(const QList<MemTable *> &tables, QString &error);
    // Carries rows that a statement changed, added or deleted back into the
    // memory tables; their current rows stay where they were when they still exist.
    bool WriteBack(QString &error);
    void Drop();

private:
    bool Copy(MemTable &table, const QString &name, int index, QString &error);

    Database &m_engine;
    QList<MemTable *> m_tables;
    QStringList m_names;
};
