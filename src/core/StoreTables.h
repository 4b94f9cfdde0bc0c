#pragma once

#include "db/Schema.h"

// Master data, parameter and device tables of the store database, plus the till's own
// counters and per-user screen tables; the documents and the journal are the sales tables.
QList<TableDef> CoreStoreTables();
