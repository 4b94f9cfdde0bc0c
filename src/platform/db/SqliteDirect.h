#pragma once

#include <memory>

#include "DirectStatements.h"

class Database;
class QString;
struct sqlite3;

// Statements with values and reads on SQLite through statements prepared once
// on the connection Qt opened (a document's lines, a sale's look-ups), bound
// and run without Qt's per-value bookkeeping.
namespace SqliteDirect {

// The direct path of an open SQLite connection; null for any other.
std::unique_ptr<DirectStatements> Open(Database &db);

// The connection under Qt's driver; null for another engine or a closed one.
sqlite3 *Handle(const Database &db);

// The engine's message as Qt's driver words it, so that callers see one form
// whichever path ran.
QString ErrorText(const Database &db, sqlite3 *conn, int code, const char *stage);

} // namespace SqliteDirect
