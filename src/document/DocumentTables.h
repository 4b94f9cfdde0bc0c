#pragma once

#include "db/Schema.h"

// The receipt journal and the stored sales documents of the store database.
QList<TableDef> SalesStoreTables();
