#pragma once

class MemTable;
class TSatisBelgesi;

// The currency grid `dxMemDovizGrid` of an open sale: one row per currency the
// receipt may be paid in (the local currency first, then every `BV_CURRENCYLIST`
// row of `TYPE_` 2), with what the receipt costs, what was paid and what
// remains in that currency. Its rates are fixed when it is filled; its amounts
// follow the totals through TSatisBelgesi::DovizGridiHesapla. A rate of 0 (a
// currency without an exchange row) gives 0 wherever it would divide.

// Empties the grid and refills it with zero amounts and the current rates; in a
// quick return a foreign currency takes the rate its returned line was sold at.
void DovizGridiniDoldur(TSatisBelgesi &belge);

// The grid's display formats: the amount format of the session for the amounts,
// "#,##0.00000" for the rate. The fill sets them; the screen also runs this after
// a cancelled edit of the line table.
void DovizGridiGosterimFormatlariniAyarla(MemTable &dxMemDovizGrid);

// Enters every payment row of `dxMemOdeme` into the grid, from the last to the first.
void OdemeleriDovizGridineDoldur(TSatisBelgesi &belge);

// Enters one payment into its own currency's row, then spreads it over the other
// rows. A payment whose currency has no row is logged and left out.
void OdenenTutariDovizGridineEkle(TSatisBelgesi &belge, int iOdenenDovizTipi, double fltToplamTutar,
                                  double fltOdenenTutar, double fltParaUstu, double fltKur);

// Counts one payment (tendered amount and change in the paid currency) in every
// row except the paid currency's own.
void DovizGridi_OdenenVeParaUstu_Hesapla(TSatisBelgesi &belge, int iOdenenDovizTipi,
                                         double fltOdenenTutar, double fltParaUstu, double fltKur);
