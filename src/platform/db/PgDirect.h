#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "Database.h"
#include "memdata/FieldType.h"

// Statements with values on PostgreSQL in one round trip (PQexecParams, or a
// statement the session prepared at its second run, on the
// connection Qt opened), instead of Qt's PREPARE, EXECUTE and DEALLOCATE.
namespace PgDirect {

struct Result
{
    bool ok = false;
    QString error;
    QList<FieldDef> fields;
    QList<QVariantList> rows;
    int rowsAffected = 0;
};

bool Available(const Database &db);
Result Exec(const Database &db, const QString &sql, const SqlParams &params);
Result ExecValues(const Database &db, const QString &sql, const SqlValues &values);

// ":NAME" placeholders outside quotes become $1, $2 … (a name used twice keeps
// its number); `names` receives the names in number order.
QString ToPositional(const QString &sql, QStringList &names);

} // namespace PgDirect
