#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>

#include "Database.h"

// Statements with values and reads on SQLite through statements prepared once
// on the connection Qt opened (a document's lines, a sale's look-ups), bound
// and run without Qt's per-value bookkeeping; values go in and come out as
// Qt's driver gives them.
namespace SqliteDirect {

bool Available(const Database &db);

// Runs `sql` (its :NAME placeholders in the order of `values`); `key` is the
// first column of the first row it returned, if any.
bool Exec(Database &db, const QString &sql, const SqlValues &values, std::optional<qint64> &key,
          QString &error);
// Runs `sql` with its :NAME values (names it does not use are left out);
// `key` as above when asked for.
bool Exec(Database &db, const QString &sql, const SqlParams &params, int &rowsAffected,
          QString &error, std::optional<qint64> *key = nullptr);

struct Column
{
    QString name;
    int metaType; // as Qt's driver reports it
};
// Runs a SELECT and reads all its rows, each value as Qt's driver gives it.
bool Select(Database &db, const QString &sql, const SqlParams &params, QList<Column> &columns,
            QList<QVariantList> &rows, QString &error);

} // namespace SqliteDirect
