#pragma once

#include <QString>

#include "DocumentCodes.h"
#include "SalesMenu.h"
#include "UnitRenovation.h"
#include "UnitRenovationAccept.h"

class TSatisBelgesi;

struct TFisGunluguEkrani;

// Recall of a held document onto the empty sale, through the held-document
// list; `ekran` gives the screen's fields. The menu stays when nothing was chosen.
TMenuSonu BelgeGetirIslemi(TSatisBelgesi &belge, const TFisGunluguEkrani &ekran);
// Copy of a completed sale onto the empty sale, through the copy list.
TMenuSonu SatisKopyalaIslemi(TSatisBelgesi &belge, const TFisGunluguEkrani &ekran);

// Entry routines the sales menu opens in other subsystems. Their screens are
// not in yet: each one does nothing, as if the cashier had closed it at once.

class TformKSFiche
{
public:
    static void KasaGirisCikisFisi(int iTur); // 1 in, 2 out
};

class TformFinanceOperations
{
public:
    // The collection slip of `iFisTuru`, filled from a collection QR code; for
    // now it only writes the fields to the log.
    static void TahsilatFormAcQR(int iFisTuru, const TQRTahsilat &qr);
};
