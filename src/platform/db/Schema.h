#pragma once

#include "Dialect.h"
#include "memdata/FieldType.h"

#include <QList>
#include <QStringList>

struct ColumnDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
};

struct IndexDef
{
    QStringList columns;
    bool unique = false;
    // A partial index: only the rows this condition holds for (plain SQL, every engine).
    QString where;
    // Empty: IX_<table>_<columns>.
    QString name;
};

// A table declared once in code; every table has the identity key LOGICALREF.
struct TableDef
{
    QString name;
    QList<ColumnDef> columns; // without LOGICALREF
    QList<IndexDef> indexes;

    const ColumnDef *Column(const QString &name) const;
};

// Builds a table from a compact column list: "TYPE_ s, ITEMCODE t50, SELLPRICE1-5 f".
// Codes: s small, i integer, l large integer, f float, tN text of N, m long text,
// d date-time, g GUID, o boolean, b binary. "NAME1-5" stands for NAME1 ... NAME5.
TableDef MakeTable(const QString &name, const QString &columns,
                   const QList<IndexDef> &indexes = {});

// The name and the CREATE INDEX statement of one index of `table`.
QString IndexName(const TableDef &table, const IndexDef &index);
QString IndexDdl(const TableDef &table, const IndexDef &index);

// CREATE TABLE and CREATE INDEX statements of one table for one engine.
QStringList RenderDdl(const TableDef &table, Backend backend);
QString ColumnTypeSql(const ColumnDef &column, Backend backend);

enum class SchemaSet { Store, HeadOffice };

class Database;

// Brings the tables of a database made by an older version up to `tables`: a
// missing column is added (empty). Nothing is dropped or changed, and a missing
// table stays missing (a damaged store is reported where it is read; a new
// table is made by whoever writes it first). `done` names the columns added;
// false with the engine's message at the first statement that failed.
bool CatchUpSchema(Database &db, const QList<TableDef> &tables, QStringList &done, QString &error);
