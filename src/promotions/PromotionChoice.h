#pragma once

#include <QString>

class Database;
class MemTable;
class TSatisBelgesi;

// The lists behind "Promosyon Listesi" and "Aktivasyon Listesi", without widgets.

// The fields of the promotion list `dxMemPromosyon` (its LOGICALREF numbered from 1).
void PromosyonListesiniKur(MemTable &liste);
// The item and shelf promotions that could serve the current line of `belge`,
// in the order the customer's group offers them; false with the driver's
// message in `hata` when the rules cannot be read.
bool PromosyonSorgula(TSatisBelgesi &belge, MemTable &liste, QString &hata);
// Gives the list's current row as a line discount: an item row to every line
// of the current line's item, a shelf row to the current line. True when the
// receipt changed.
bool SeciliPromosyonuUygula(TSatisBelgesi &belge, MemTable &liste);

// The fields of the activation list `dxMemPromosyon`.
void AktivasyonListesiniKur(MemTable &liste);
// The activation prices of an item and variant not yet ended, newest start first.
bool AktivasyonSorgula(Database *baglanti, int iItemRef, int iVariantRef, MemTable &liste,
                       QString &hata);
