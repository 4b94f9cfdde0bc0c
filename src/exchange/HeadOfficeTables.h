#pragma once

#include "db/Schema.h"

// Tables of the head-office database that the till reads and writes: the job and
// heartbeat tables and the head office's copies of the store documents.
QList<TableDef> HeadOfficeTables();
