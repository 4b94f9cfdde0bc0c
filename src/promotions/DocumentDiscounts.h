#pragma once

#include <QString>

#include "DocumentCodes.h"

class TSatisBelgesi;

// Spreads a document discount (a rate in percent, or an amount in the given
// currency at the given rate) over the live item and order lines, recomputes the
// totals, appends a separator and the discount line and marks the receipt as
// discounted. An empty currency code and a currency type 0 mean the local one.
//
// Until the discounts subsystem is in, only the kinds that add a line of their
// own are applied: rounding (`itYuvarlamaYuzdeInd`, `itYuvarlamaTutarInd`) and
// gift cheque (`itHediyeCekiYuzdeInd`, `itHediyeCekiTutarInd`). The kinds that
// replace an earlier line (document and promotion discounts) change nothing.
void BelgeyeIndirimUygula(TSatisBelgesi &belge, double fltIndirim, const QString &strIndirimOzelkod,
                          TIndirimTipleri iIndirimTipi, const QString &strDovizKodu,
                          int iDovizReferansi, double fltDovizKuru);

// Applies a line discount (`itMlzYuzdeInd` a rate, `itMlzTutarInd` an amount of
// `fltMalzemeTutar`, `itMlzIndIptal` removes it) to the current item line.
// Until the discounts subsystem is in, it changes nothing.
void SatirIndirimUygula(TSatisBelgesi &belge, double fltIndirim, double fltMalzemeTutar,
                        const QString &strIndirimOzelkod, TIndirimTipleri iIndirimTipi,
                        int iPromosyonTipi);
