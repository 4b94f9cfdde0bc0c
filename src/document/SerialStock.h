#pragma once

#include <QUuid>
#include <QVariant>

class Database;
class MemTable;

// Puts the serials recorded for line `satisGuid` in `dxMemSLTrans` back into
// the store's stock (`BV_ITMSERIALS` STATUS 0): the line was cancelled or never
// added. With `satirlariSil` the rows also leave the table. A failed update is
// logged and does not stop the caller.
void SatirSerileriniStogaGeriVer(Database *db, MemTable &dxMemSLTrans, const QUuid &satisGuid,
                                 bool satirlariSil);

// One serial back into stock; false (and logged) when the update failed.
bool SeriyiStogaGeriVer(Database *db, const QVariant &itemRef, const QVariant &serialNo);
