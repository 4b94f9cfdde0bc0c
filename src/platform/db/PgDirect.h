#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "DirectStatements.h"

class Database;

// Statements with values on PostgreSQL in one round trip (PQexecParams, or a
// statement the session prepared at its second run, on the connection Qt
// opened), instead of Qt's PREPARE, EXECUTE and DEALLOCATE.
namespace PgDirect {

// The direct path of an open PostgreSQL connection; null for any other.
std::unique_ptr<DirectStatements> Open(const Database &db);

// The session of an open PostgreSQL connection is gone (ended by the server,
// or its socket closed); false for any other engine.
bool ConnectionBad(const Database &db);
// The server sent something unasked on an idle session: most often its end
// (a shutdown, a terminated backend), found without waiting.
bool InputWaiting(const Database &db);

// ":NAME" placeholders outside quotes become $1, $2 … (a name used twice keeps
// its number); `names` receives the names in number order.
QString ToPositional(const QString &sql, QStringList &names);

// The parts of a composite value as the server writes it (a row built by
// ROW(...)), each read as a column of its type would be; a part left empty is
// null. False for a text of another shape or another number of parts.
bool RecordParts(const QString &text, const QList<FieldType> &types, QVariantList &parts);

} // namespace PgDirect
