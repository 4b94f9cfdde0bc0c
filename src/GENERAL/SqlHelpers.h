#pragma once

#include <QDateTime>
#include <QString>

#include "Connections.h"
#include "db/Database.h"
#include "db/Query.h"

// The SQL helpers every subsystem uses. Values always travel as bound parameters
// (`:NAME` in the text); only code constants go into the text itself.
//
// With `showErrors` a failure is shown as "Hata :" + the driver's message and the
// caller sees false; without it the message reaches the caller in `error`. An empty
// result is not a failure: it gives false with `error` empty.

// Opens `query` (on its own connection) with the macros expanded; true when the
// result holds at least one row. `checkConnection` probes the local connection first.
bool OpenQuery(const QString &sql, Query &query, const SqlParams &params = {},
               bool checkConnection = true, bool showErrors = true, QString *error = nullptr);

// As OpenQuery for the batch connection: always checks, never shows a message.
bool OpenQueryFD(const QString &sql, Query &query, const SqlParams &params = {},
                 QString *error = nullptr);

// As OpenQuery inside its own read-committed transaction, committed after the read
// and rolled back on a failure: it never leaves a transaction open. Inside a
// transaction of the caller it reads in that one and leaves it to the caller.
bool OpenQueryInTransaction(const QString &sql, Query &query, const SqlParams &params = {},
                            bool checkConnection = true, bool showErrors = true,
                            QString *error = nullptr);

// Runs one statement on `connection` (null: the local one); true on success.
bool ExecuteSql(const QString &sql, const SqlParams &params = {}, Database *connection = nullptr,
                bool checkConnection = true, bool showErrors = true, QString *error = nullptr);

// Runs one statement on the local connection after the connection check; no message.
bool SqlCalistirSessiz(const QString &sql, const SqlParams &params = {});
// The same on a given connection (the head office's or a worker's).
bool BaglantidaSqlCalistirSessiz(const QString &sql, Database &connection,
                                 const SqlParams &params = {}, bool checkConnection = true);

// Literals of a date and time, or of a date, for SQL text; with no dialect the
// local connection's is used (SQL Server's convert(..., 101) form when there is none).
QString SqlTarihSaatMetni(const QDateTime &value, const Dialect *dialect = nullptr);
QString SqlTarihMetni(const QDateTime &value, const Dialect *dialect = nullptr);

// A number for SQL text with "." as decimal separator in its shortest form; with
// `nullForNonPositive` a value of 0 or below gives "NULL".
QString SayiyiSqlMetnineCevir(bool nullForNonPositive, double value);

// Replaces XXSYSDBXX, XXFIRMDBXX, XXFXX, XXFPXX, XXTBLXX, XXPXX and the dialect's
// macros. A database name holding a double quote is refused: the result is then
// empty with the reason in `error`.
QString ExpandSqlPlaceholders(const QString &sql, QString *error = nullptr,
                              const Dialect *dialect = nullptr);
