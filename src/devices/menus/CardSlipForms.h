#pragma once

#include "bank/CardSlip.h"

// The card slip and bank end-of-day report forms as far as the till prepares
// their rows: the header lines (LINE1-LINE8) and the footer line have their
// Turkish letters exchanged when the printer has none (PRINTTRSUPPORT 0).
// The folded lines live in the print only.
void KartSlipiBaskisiniHazirla(TKartSlipiBaskisi &baski);
void GunSonuBaskisiniHazirla(TGunSonuBaskisi &baski);

// Installs the printing subsystem's printer of the card slips and the bank
// end of day behind the forms' preparation above.
void KartSlipiYaziciKur(TKartSlipiYazdirmaServisi yazici);
