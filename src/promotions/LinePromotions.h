#pragma once

#include <QtGlobal>

#include "DocumentCodes.h"

class TSatisBelgesi;

// The line promotions of the current line of the sale's dxMemSatis (the new
// item line after gtSatis, the cancel line after gtIptal): nothing on a return
// or on an open (on account) document; `PROMOTIONSTYLE` 0 runs the kinds in
// their order until one gives something, 1 opens the promotion choice on an
// entry instead. A run's journal rows are one transaction; a failure ends the
// run with "Hata :" and its text.
void SatiraPromosyonUygula(TSatisBelgesi &belge, TGirisTipi GirisTipi);

// Runs so far in this program that left the cheapest-item and cross kinds out
// because the lines added since the last run fall in none of their rules.
quint64 SessizGecilenPromosyonCalismalari();

// The promotion choice and the serial numbers of a free item come through
// PromotionPorts.h.
