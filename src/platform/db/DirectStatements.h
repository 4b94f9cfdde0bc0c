#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "memdata/FieldType.h"

// What one statement run on the engine's own client library gave back.
struct DirectResult
{
    bool ok = false;
    QString error;
    QList<FieldDef> fields; // the columns as a memory table keeps them (read rows only)
    QList<QVariantList> rows;
    int rowsAffected = 0;
    std::optional<qint64> key; // the first column of the first row, if any
};

// How much of a statement's answer is read.
enum class DirectRead {
    Key,  // the first column of the first row only
    Rows, // every row, with the columns described
};

// The statements of the hot loops straight on the engine's client library, on
// the connection Qt opened: one round trip, no per-value bookkeeping, values
// going in and coming out as Qt's driver gives them. A Database owns one on
// SQLite and on PostgreSQL; it keeps the statements it prepared until the
// connection closes or opens again.
class DirectStatements
{
public:
    virtual ~DirectStatements() = default;

    // `sql` with its :NAME values (names the text does not use are left out).
    virtual DirectResult Exec(const QString &sql, const QVariantMap &params, DirectRead read) = 0;
    // `sql` with the values of its :NAME placeholders in the order they first appear.
    virtual DirectResult ExecValues(const QString &sql, const QVariantList &values,
                                    DirectRead read) = 0;
};
