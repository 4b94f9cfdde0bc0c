#pragma once

#include <QString>
#include <QVariant>

#include "DocumentCodes.h"

class GridView;
class MemTable;
class TSatisBelgesi;

// The line grid of the sale screens and the small events of their memory
// tables. Everything here works on the open sale; the screen only forwards
// the grid's clicks and focuses its entry field afterwards.

// What the "Sevk Tarihi" cell shows: an order line's ship date once it has one,
// "..." to touch before; nothing on other lines.
QString SevkTarihiMetni(int satirTipi, const QVariant &sevkTarihi);
// Background, text colour and font of a line by its kind (MemTableModel row style).
QVariant SatisSatiriStili(MemTable &tablo, int gorunenSatir, int rol);

// Columns, captions, widths, hidden columns, drawing and options of the grid
// over `belge.dxMemSatis`.
void SatisGridiniKur(GridView *view, TSatisBelgesi &belge);

// Display formats and record filters of the document's tables; called once
// when the screen makes the document.
void SatisTablolariniBagla(TSatisBelgesi &belge);
void dxMemSatisAfterOpen(MemTable &tablo);
void dxMemTotalsAfterOpen(MemTable &tablo);
bool dxMemEnUcuzMlzDtlFilterRecord(TSatisBelgesi &belge, MemTable &tablo);
bool dxMemMalzemeGrupDtlFilterRecord(TSatisBelgesi &belge, MemTable &tablo);
bool dxMemGrubunMalzemeleriFilterRecord(TSatisBelgesi &belge, MemTable &tablo);

// The tables part of ClearAll: lines, totals, payments, serials and points
// spent are emptied, so line numbers start at 1 again.
void SatisTablolariniBosalt(TSatisBelgesi &belge);
// Deletes up to two subtotal separator rows (LINETYPE 99) at the end.
void AraToplamSatirlariniSil(TSatisBelgesi &belge);
// The quantity (NETAMOUNT) of the item and variant still on the receipt as sale
// or order lines; 0 for an empty receipt or a failed query.
double SatistakiMalzemeMiktariniBul(TSatisBelgesi &belge, int itemRef, int variantRef);

enum class TTeslimSonucu { Degismedi, Degisti, StokYetersiz };

// Whether a touch on the current line's cells may act at all: an item or order
// line without serial numbers, a sale document type, outside fiscal-server mode.
bool SatirDokunmayaAcikMi(const TSatisBelgesi &belge);
// The "Teslim" touch on the current line: flips delivered and order, posts the
// line and recomputes the totals. Refused without right 17, without an open sale,
// with a document surcharge, and under the order stock policy when the head
// office's balance does not cover it (then with its message).
TTeslimSonucu TeslimDurumunuDegistir(TSatisBelgesi &belge);
// The pop-up's "Hepsini Seç" / "Hepsini Kaldır"; both do nothing when the
// delivery marks are closed (TeslimIsaretleriAcikMi).
bool TeslimIsaretleriAcikMi(const TSatisBelgesi &belge);
void TeslimHepsiniSec(TSatisBelgesi &belge);
void TeslimHepsiniKaldir(TSatisBelgesi &belge);
