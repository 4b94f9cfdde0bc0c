/*
 * Sets sold serials back to STATUS 0 in BV_ITMSERIALS, one UPDATE for each serial, either for a
 * single serial or for the rows of one sale line in the memory table.
 */
#include "SerialStock.h"

#include "db/Database.h"
#include "memdata/MemTable.h"

bool SeriyiStogaGeriVer(Database *db, const QVariant &itemRef, const QVariant &serialNo)
{
    if (!db)
        return false;
    QString hata;
    if (db->Exec(QStringLiteral("UPDATE BV_ITMSERIALS SET STATUS = 0 WHERE TYPE_ = 0 "
                                "AND ITEMREF = :ITEM AND SERIALNO = :SERIAL"),
                 {{QStringLiteral("ITEM"), itemRef}, {QStringLiteral("SERIAL"), serialNo}}, &hata))
        return true;
    qWarning("serial %s not given back to stock: %s", qPrintable(serialNo.toString()),
             qPrintable(hata));
    return false;
}

void SatirSerileriniStogaGeriVer(Database *db, MemTable &dxMemSLTrans, const QUuid &satisGuid,
                                 bool satirlariSil)
{
    // A null guid must stop here, because rows without a readable guid also convert to null and
    // would match it.
    if (!dxMemSLTrans.Active() || satisGuid.isNull())
        return;
    const int fGuid = dxMemSLTrans.FieldIndex(QStringLiteral("SatisGuid"));
    const int fItem = dxMemSLTrans.FieldIndex(QStringLiteral("ITEMREF"));
    const int fSeri = dxMemSLTrans.FieldIndex(QStringLiteral("SERIALNO"));
    // Runs from the last row up, so that a delete does not shift the rows still to be visited.
    for (int row = dxMemSLTrans.RecordCount() - 1; row >= 0; --row) {
        if (dxMemSLTrans.ValueAt(row, fGuid).toUuid() != satisGuid)
            continue;
        SeriyiStogaGeriVer(db, dxMemSLTrans.ValueAt(row, fItem), dxMemSLTrans.ValueAt(row, fSeri));
        if (satirlariSil) {
            // SetRecNo counts from 1 while ValueAt counts from 0.
            dxMemSLTrans.SetRecNo(row + 1);
            dxMemSLTrans.Delete();
        }
    }
}
