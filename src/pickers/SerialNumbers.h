#pragma once

#include <QString>
#include <QUuid>

class Database;
class MemTable;
class TSatisBelgesi;

// The serial numbers of one item that can go on a sale line: the ERP's through
// the integration service, or the store's own stock when the head office does
// not answer. Kept apart from the dialog so the rules run without a screen.

// The columns of the choice list (dxMemSeriNo).
void SeriNoListesiniKur(MemTable &liste);

struct TSeriNoListesiSonucu
{
    bool BaglantiVar = true; // the head office answered the probe
    bool Tamam = true;       // false: `Hata` is what the caller is told
    QString Hata;
};

// Fills `liste` for item `itemRef` on the open sales document `acik` (its
// document type decides what the store offers when the head office is away;
// with no open document nothing is asked). Serials already on the open
// receipt, or on a finished store document not yet in the ERP, are left out.
TSeriNoListesiSonucu SeriNoListesiniDoldur(Database &db, int itemRef, const TSatisBelgesi *acik,
                                           MemTable &liste);

// What OK does with the ticks of the list.
struct TSeriNoOnayi
{
    bool Kapat = false; // the dialog closes with `Sonuc`
    bool Sonuc = false;
    int iIslemTipi = 0; // 1: the line goes on without serials (as an order)
    int iSeciliAdeti = 0;
    QString Mesaj; // shown when the dialog stays open
};

// Counts the ticked rows and, when they are what the line needs, appends one
// serial row per tick to the open document's dxMemSLTrans for line `satisGuid`
// and takes each serial out of the store's stock.
TSeriNoOnayi SeriNoSeciminiOnayla(Database *db, MemTable &liste, TSatisBelgesi *acik, int itemRef,
                                  const QUuid &satisGuid, int iSecebilecegiMaksimumAdet,
                                  bool boolPromosyondanGelen);
