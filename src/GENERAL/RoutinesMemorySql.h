#pragma once

#include <QList>
#include <QString>

#include "db/Database.h"
#include "memdata/MemTable.h"

class Query;

// SQL over the screens' memory tables: each table is seen under its component
// name (objectName()). The query must be on this thread's in-memory engine
// (`Query query(BellekSqlMotoru())`). Both answer the query's record count, or
// -1 with the engine's message in `error` (and in query.LastError()).

// The calling thread's in-memory SQL engine.
Database &BellekSqlMotoru();

// Runs a statement (UPDATE, DELETE, INSERT) over copies of the tables; what it
// changed is carried back into the memory tables.
int BellekTablolarindaSqlCalistir(const QString &sql, const QList<MemTable *> &tables, Query &query,
                                  const SqlParams &params = {}, QString *error = nullptr);
// Opens a SELECT over copies of the tables; the caller reads the rows from `query`.
int BellekTablolarindaSorguAc(const QString &sql, const QList<MemTable *> &tables, Query &query,
                              const SqlParams &params = {}, QString *error = nullptr);

// The item lines of a sale line table: LINETYPE 0 or 3 with NETAMOUNT above 0.
// The current row does not move.
int SatisSatiriSay(const MemTable &lines);

// Adds a field to a closed memory table; false when the table or the name is
// missing, the name is taken, or the table is open. Memory-table fields carry
// no caption of their own, so `displayText` is not kept.
bool BellekTablosunaAlanEkle(MemTable *table, const QString &fieldName, FieldType dataType,
                             const QString &displayText, int size);

// Memory-table fields are never read-only, so there is nothing to clear; kept
// for the callers that make a dataset's fields writable after opening it.
void AlanlariYazilabilirYap(MemTable *dataset);
