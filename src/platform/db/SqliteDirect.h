#pragma once

#include <memory>

#include "DirectStatements.h"

class Database;

// Statements with values and reads on SQLite through statements prepared once
// on the connection Qt opened (a document's lines, a sale's look-ups), bound
// and run without Qt's per-value bookkeeping.
namespace SqliteDirect {

// The direct path of an open SQLite connection; null for any other.
std::unique_ptr<DirectStatements> Open(Database &db);

} // namespace SqliteDirect
