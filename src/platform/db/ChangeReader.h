#pragma once

#include <memory>

#include <QString>
#include <QVariant>

#include "Database.h"

// The rows of one statement, one after another, each value as Qt's driver
// gives it and whether it is the value the row before had in that column: a
// long list whose values repeat from row to row makes each of them once. On
// SQLite a statement without values is read straight from the engine's
// library, without a value made per column and row; otherwise through Qt.
class ChangeReader
{
public:
    explicit ChangeReader(Database &db);
    ~ChangeReader();
    ChangeReader(const ChangeReader &) = delete;
    ChangeReader &operator=(const ChangeReader &) = delete;

    // False with the driver's message in LastError().
    bool Open(const QString &sql, const SqlParams &params = {});
    // The next row; false at the end and on a failure (LastError() then says it).
    bool Next();
    int ColumnCount() const;
    QString ColumnName(int kolon) const; // upper case
    // The column's value differs from the row before's (always on the first row).
    bool Changed(int kolon) const;
    // The value of the current row; made once per change of the column.
    const QVariant &Value(int kolon);
    const QString &LastError() const;

    class Source;

private:
    std::unique_ptr<Source> m_source;
    Database &m_db;
    QString m_error;
};
