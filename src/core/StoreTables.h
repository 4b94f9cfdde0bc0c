#pragma once

#include "db/Schema.h"

// Master data, parameter and device tables of the store database, plus the till's own
// counters and per-user screen tables; the documents and the journal are the sales tables.
QList<TableDef> CoreStoreTables();

class Database;

// The store's tables of every library in the program: the core's, and those a
// library above adds at start (main adds the sales tables).
void MagazaTablolariniEkle(const QList<TableDef> &tables);
QList<TableDef> MagazaTablolari();
// Adds what a store made by an older version lacks (tables, columns) and logs
// it; a failure is logged and the session goes on with the store as it is.
void MagazaSemasiniTamamla(Database &db);
