#include "RoutinesMemorySql.h"

#include "db/Query.h"
#include "memsql/MemorySql.h"

namespace {

int RunOverTables(const QString &sql, const QList<MemTable *> &tables, Query &query,
                  const SqlParams &params, bool open, QString *error)
{
    QString message;
    auto fail = [&](const QString &text) {
        message = text;
        if (error)
            *error = message;
        return -1;
    };
    Database &engine = MemorySql::Engine();
    query.Close();
    if (&query.GetDatabase() != &engine)
        return fail(QStringLiteral("the query is not on this thread's in-memory SQL engine"));

    MemoryTableCopies copies(engine);
    if (!copies.Attach(tables, message))
        return fail(message);
    const bool ok = open ? query.OpenSql(sql, params) : query.ExecSql(sql, params);
    if (!ok)
        return fail(query.LastError());
    if (!open && !copies.WriteBack(message))
        return fail(message);
    if (error)
        error->clear();
    return query.Active() ? query.RecordCount() : 0;
}

} // namespace

Database &BellekSqlMotoru()
{
    return MemorySql::Engine();
}

int BellekTablolarindaSqlCalistir(const QString &sql, const QList<MemTable *> &tables, Query &query,
                                  const SqlParams &params, QString *error)
{
    return RunOverTables(sql, tables, query, params, false, error);
}

int BellekTablolarindaSorguAc(const QString &sql, const QList<MemTable *> &tables, Query &query,
                              const SqlParams &params, QString *error)
{
    return RunOverTables(sql, tables, query, params, true, error);
}

int SatisSatiriSay(const MemTable &lines)
{
    const int lineType = lines.FieldIndex(QStringLiteral("LINETYPE"));
    const int netAmount = lines.FieldIndex(QStringLiteral("NETAMOUNT"));
    if (!lines.Active() || lineType < 0 || netAmount < 0)
        return 0;
    // Read row by row without moving the cursor, so no scroll event reaches the screen.
    int count = 0;
    for (int r = 0; r < lines.RecordCount(); ++r) {
        const QVariant type = lines.ValueAt(r, lineType);
        if (type.isNull())
            continue;
        const int t = type.toInt();
        if ((t == 0 || t == 3) && lines.ValueAt(r, netAmount).toDouble() > 0)
            ++count;
    }
    return count;
}

bool BellekTablosunaAlanEkle(MemTable *table, const QString &fieldName, FieldType dataType,
                             const QString &displayText, int size)
{
    Q_UNUSED(displayText);
    if (!table || fieldName.isEmpty() || table->Active() || table->HasField(fieldName))
        return false;
    table->AddField(fieldName, dataType, size);
    return true;
}

void AlanlariYazilabilirYap(MemTable *dataset)
{
    Q_UNUSED(dataset);
}
