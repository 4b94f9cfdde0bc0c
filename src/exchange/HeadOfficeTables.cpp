#include "HeadOfficeTables.h"

#include "DocumentTables.h"

namespace {

// A head-office copy takes every column of its store table, so a column added to the store
// document reaches the copy too; the head office's own columns follow.
TableDef MerkezKopyasiOlustur(const QString &storeTable, const QString &name,
                              const QString &ownColumns, const QList<IndexDef> &indexes)
{
    TableDef copy = MakeTable(name, ownColumns, indexes);
    for (const TableDef &table : SalesStoreTables()) {
        if (table.name == storeTable) {
            copy.columns = table.columns + copy.columns;
            break;
        }
    }
    return copy;
}

} // namespace

QList<TableDef> HeadOfficeTables()
{
    return {
        // RETURNSTATUS: 0 nothing returned, 1 a line untouched, 2 wholly returned, else NULL.
        MerkezKopyasiOlustur("BV_STFICHE", "CLNT_STFICHE", "RETURNSTATUS s",
                             {IndexDef{{"CONTROLGUID"}}, IndexDef{{"PARENTCONTROLGUID"}},
                              IndexDef{{"FICHEBARCODE"}}, IndexDef{{"DATE_"}}}),
        // RETAMOUNT accumulates what the quick returns of every till took back from a line.
        MerkezKopyasiOlustur("BV_STLINE", "CLNT_STLINE", "RETAMOUNT f", {IndexDef{{"STFICHEREF"}}}),
    };
}
