#pragma once

#include <QString>

class MemTable;
class TSatisBelgesi;
class TformRenovationDesign;

// The alteration entry over the open sale, without widgets: the item lines
// that carry a line surcharge, offered with that surcharge, and the ticked
// ones flagged for the alteration slip (iKonsinye 1).

// The fields of the dialog's table dxMemTadilat: the copied line fields,
// SatisRecID, the selection flag "Sec" (1 ticked) and its mark SecimIsareti.
void TadilatTablosunuKur(MemTable &dxMemTadilat);

// Each item line (LINETYPE 0 or 3) with a quantity above 0 that has a line
// surcharge, followed by its first surcharge, in the sale's order.
void TadilatSatirlariniDoldur(TSatisBelgesi &belge, MemTable &dxMemTadilat);

// Ticks or unticks the current row; only item rows can be ticked.
void TadilatSeciminiDegistir(MemTable &dxMemTadilat);
bool TadilatSecimiVar(const MemTable &dxMemTadilat);

// Flags each ticked item, its first surcharge and its first line discount,
// and fills the slip's print rows with `strFisBarkodu`. Letters are folded
// when the printer has none (PRINTTRSUPPORT 0).
void TadilatSatirlariniIsaretle(TSatisBelgesi &belge, MemTable &dxMemTadilat,
                                TformRenovationDesign &tasarim, const QString &strFisBarkodu);
