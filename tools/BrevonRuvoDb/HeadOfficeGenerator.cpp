/*
 * Fills tables with pseudo-random rows drawn from a seed. The public functions choose a catalogue
 * of table definitions and hand it to FillTable, which draws one value per column, gathers the
 * rows into batches and inserts them in one transaction per table. A single generator is used up
 * column by column and row by row, so the order of the draws is part of the result: adding,
 * removing or moving one changes the values that follow.
 */
#include "HeadOfficeGenerator.h"

#include <iterator>

#include <QRandomGenerator>
#include <QUuid>

#include "StagingCatalogue.h"
#include "db/Database.h"
#include "db/Query.h"

namespace {

constexpr int kBatch = 2000;

// The null keeps a type, so a null text is a null QString and a null date a null QDateTime. Types
// without a case of their own, such as Small, Boolean and LargeInt, give a null int.
QVariant Null(FieldType type)
{
    switch (type) {
    case FieldType::Blob:
        return QVariant(QMetaType::fromType<QByteArray>());
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid:
        return QVariant(QMetaType::fromType<QString>());
    case FieldType::DateTime:
        return QVariant(QMetaType::fromType<QDateTime>());
    case FieldType::Float:
        return QVariant(QMetaType::fromType<double>());
    default:
        return QVariant(QMetaType::fromType<int>());
    }
}

QVariant Value(const ColumnDef &c, int n, QRandomGenerator &r)
{
    // Every type a job filters on comes up, twice in 64 rows.
    static const int kTypes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 18,
                                 22, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64};
    // Taken from the row number without a draw, so this column is never null. The list has 32
    // entries: row 0 gives 0, row 16 gives 22 and row 32 starts again at 0.
    if (c.name == QLatin1String("TYPE_"))
        return kTypes[n % std::size(kTypes)];
    // About one value in nine becomes null. This draw comes before the one for the value, whatever
    // the type.
    if (r.bounded(9) == 0)
        return Null(c.type);
    switch (c.type) {
    case FieldType::Blob: {
        // The upper bound is exclusive, so a blob has 1 to 63 bytes and is never empty.
        QByteArray b(int(r.bounded(1, 64)), Qt::Uninitialized);
        for (char &x : b)
            x = char(r.bounded(256));
        return b;
    }
    case FieldType::DateTime:
        return QDateTime(QDate(2026, 1, 1).addDays(r.bounded(300)),
                         QTime(r.bounded(24), r.bounded(60), r.bounded(60)));
    case FieldType::Float:
        // Two decimals between 0.00 and 999.99: a draw of 12345 gives 123.45.
        return r.bounded(100000) / 100.0;
    case FieldType::Small:
    case FieldType::Boolean:
        return int(r.bounded(100));
    case FieldType::Integer:
    case FieldType::LargeInt:
        return int(r.bounded(1000000));
    case FieldType::Guid:
        return QUuid(r.generate(), quint16(r.generate()), quint16(r.generate()), 1, 2, 3, 4, 5, 6,
                     7, 8)
            .toString(QUuid::WithBraces)
            .toUpper();
    default:
        return QStringLiteral("ĞÜŞİÖÇ ğüşıöç %1").arg(r.bounded(1000));
    }
}

} // namespace

namespace {

bool FillTable(Database &db, const QList<TableDef> &tables, const QString &table, int rows,
               quint32 seed, QString &error)
{
    QRandomGenerator r(seed);
    for (const TableDef &t : tables) {
        if (t.name != table)
            continue;
        QStringList columns;
        for (const ColumnDef &c : t.columns)
            columns << c.name;
        Transaction tx(db);
        if (!tx.IsActive()) {
            error = db.TransactionError();
            return false;
        }
        QList<QVariantList> batch;
        for (int n = 0; n < rows; ++n) {
            QVariantList row;
            row.reserve(t.columns.size());
            for (const ColumnDef &c : t.columns)
                row << Value(c, n, r);
            batch << row;
            // The second condition flushes the remainder: 4500 rows go out as 2000, 2000 and 500.
            // With `rows` at 0 the loop never runs and an empty transaction is committed.
            if (batch.size() >= kBatch || n + 1 == rows) {
                if (!InsertRows(db, t.name, columns, batch, error)) {
                    error = t.name + QStringLiteral(": ") + error;
                    return false;
                }
                batch.clear();
            }
        }
        if (!tx.Commit()) {
            error = db.TransactionError();
            return false;
        }
        return true;
    }
    error = QStringLiteral("no such table ") + table;
    return false;
}

} // namespace

bool FillHeadOfficeTable(Database &db, const QString &table, int rows, quint32 seed, QString &error)
{
    static const QList<TableDef> tables = MerkezAnaTablolari();
    return FillTable(db, tables, table, rows, seed, error);
}

bool FillStagingTable(Database &db, const QString &table, int rows, quint32 seed, QString &error)
{
    static const QList<TableDef> tables = AsamaTablolari();
    return FillTable(db, tables, table, rows, seed, error);
}

bool FillHeadOffice(Database &db, int rows, quint32 seed, QString &error)
{
    // Each table gets the next seed: from seed 7 the first table uses 7 and the second 8. Tables
    // commit one by one, so those filled before a failure keep their rows.
    for (const TableDef &t : MerkezAnaTablolari()) {
        if (!FillHeadOfficeTable(db, t.name, rows, seed++, error))
            return false;
    }
    return true;
}
