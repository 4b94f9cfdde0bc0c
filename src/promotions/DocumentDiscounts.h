#pragma once

#include <QString>

#include "DocumentCodes.h"

class TSatisBelgesi;

// Line and document discounts and surcharges on the open sale. Each call is one
// change: its journal rows are written in one transaction and memory is put back
// when one of them fails. A refusal changes nothing; it is either silent or shows
// its notice. The result is true when the receipt changed. The current row of
// dxMemSatis is the selected line; afterwards the caller puts the focus back.

// The line discount of the selected line: `itMlzYuzdeInd` the rate `fltIndirim`,
// `itMlzTutarInd` the amount `fltIndirim` in the line's currency, `itMlzIndIptal`
// (or `itBelgeIndIptal`) removes it. `fltMalzemeTutar` is kept in the discount
// line's RELATEDSTTOTAL; `iPromosyonTipi` 0 for the cashier, else the caller's
// promotion kind (6 and 121 give a line promotion discount, 120 marks a subtotal
// promotion).
bool SatirIndirimUygula(TSatisBelgesi &belge, double fltIndirim, double fltMalzemeTutar,
                        const QString &strIndirimOzelkod, TIndirimTipleri iIndirimTipi,
                        int iPromosyonTipi);

// The line surcharge of the selected line: `mtMlzYuzde` a percentage of
// `fltBagliMalzemeTutari`, `mtMlzTutar` an amount in the line's currency,
// `mtMlzIptal` (or `mtBelgeIptal`) removes it. `fltKDVOrani` is the surcharge's
// VAT rate, `strMasrafKodu` its code and the line's name.
bool SatiraMasrafUygula(TSatisBelgesi &belge, double fltMasraf, double fltBagliMalzemeTutari,
                        double fltKDVOrani, const QString &strMasrafKodu,
                        TMasrafTipleri iMasrafTipi);

// A document discount (kinds 4 to 12): every live item and order line gets its
// share from the receipt's document rates, then a separator and the discount
// line close the receipt. A cashier's (4, 5) or promotion (9, 10) discount
// replaces the earlier one of its kind; rounding and gift-cheque discounts add
// up; kind 6 only removes the cashier's one. An empty currency code and a
// currency type 0 mean the local currency.
bool BelgeyeIndirimUygula(TSatisBelgesi &belge, double fltIndirim, const QString &strIndirimOzelkod,
                          TIndirimTipleri iIndirimTipi, const QString &strDovizKodu,
                          int iDovizReferansi, double fltDovizKuru);

// The document surcharge (kinds 4 to 6): a separator and a line of its own with
// its own VAT at the end of the receipt, replacing the earlier one.
bool BelgeyeMasrafUygula(TSatisBelgesi &belge, double fltMasraf, double fltKDVOrani,
                         const QString &strMasrafKodu, TMasrafTipleri iMasrafTipi,
                         const QString &strDovizKodu, int iDovizReferansi, double fltDovizKuru);

// The percentage line discount `fltIndirim` on every item and order line at once;
// cancelled lines are skipped and every barred item is named in a notice while
// the other lines still get their discount. `iIndirimTipi` is not used.
bool TumSatirlaraIndirimUygula(TSatisBelgesi &belge, double fltIndirim, double fltMalzemeTutar,
                               const QString &strIndirimOzelkod, TIndirimTipleri iIndirimTipi,
                               int iPromosyonTipi);

// The names of the discount lines: "Satır indirimi %10.00" and the like.
QString SatirIndirimiAdi(double oran);
QString BelgeIndirimiAdi(TIndirimTipleri iIndirimTipi, double oran);
