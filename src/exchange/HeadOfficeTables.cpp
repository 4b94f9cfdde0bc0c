#include "HeadOfficeTables.h"

#include "DocumentTables.h"
#include "StagingCatalogue.h"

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
    return QList<TableDef>{
               // One row per job and register, written by the head office; the till moves STATUS
               // from 1 (new) to 2 (taken) and on to 3 (done) or 4 (failed). The index serves the
               // poll, which looks for the oldest job of one register in one state.
               MakeTable("CLNT_POSKSMESSAGE",
                         "KSCODE t25, TYPE_ s, STATUS s, RESULTTEXT t255, CREATEDDATE d, "
                         "PROCESSENDDATE d",
                         {IndexDef{{"KSCODE", "STATUS", "CREATEDDATE"}}}),
               // The heartbeat of every register, one row per branch and register code.
               MakeTable("CLNT_POSKS",
                         "BRANCH i, CODE t25, CREATEDDATE d, LASTSIGNAL d, VERS t25, "
                         "FILE_HASH_VERSION t255",
                         {IndexDef{{"BRANCH", "CODE"}}}),
               // RETURNSTATUS: 0 nothing returned, 1 a line untouched, 2 wholly returned, else
               // NULL. One copy per document GUID: a till killed between its copy and its
               // mark, or a second send till, finds the first copy instead of making another.
               MerkezKopyasiOlustur("BV_STFICHE", "CLNT_STFICHE", "RETURNSTATUS s",
                                    {IndexDef{{"CONTROLGUID"}, true},
                                     IndexDef{{"PARENTCONTROLGUID"}}, IndexDef{{"FICHEBARCODE"}},
                                     IndexDef{{"DATE_"}}}),
               // RETAMOUNT accumulates what the quick returns of every till took back from a line.
               MerkezKopyasiOlustur("BV_STLINE", "CLNT_STLINE", "RETAMOUNT f",
                                    {IndexDef{{"STFICHEREF"}}}),
               MerkezKopyasiOlustur("BV_STPAYMENT", "CLNT_STPAYMENT", QString(),
                                    {IndexDef{{"STFICHEREF"}}}),
               MerkezKopyasiOlustur("BV_SLTRANS", "CLNT_SLTRANS", QString(),
                                    {IndexDef{{"STFICHEREF"}}, IndexDef{{"STLINEREF"}}}),
           } +
           MerkezAnaTablolari();
}
