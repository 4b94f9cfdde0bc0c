#pragma once

#include "DesignReport.h"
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

// The report of the card slip form (TformCreditCardSlipDesign): the record as
// "KrediKartSlip", the response rows as "KrediKartiSlipResponse", the header
// and footer lines (LINE1-LINE8) as "Fis_Basligi_Bilgileri" and
// "Fis_Sonu_Bilgileri", over the card slip layout the program ships.
TRaporTasarimi KrediKartiSlipRaporu(const TKartSlipiBaskisi &baski);

// The print through the design chooser: the slip's design type (15 or 17),
// without the default-design check. UI thread.
void KartSlipiniDizaynlaYazdir(const TKartSlipiBaskisi &baski);

// Installs the print above as the card slip printer (main does); the bank
// end of day keeps its own.
void KartSlipiDizaynlariniKur();
