#pragma once

#include <QString>

#include "DocumentCodes.h"
#include "SalesMenu.h"

class TSatisBelgesi;

// Entry routines the sales menu opens in other subsystems. Their screens are
// not in yet: each one does nothing, as if the cashier had closed it at once.

// Recall of a held document onto the open sale.
TMenuSonu BelgeGetirIslemi(TSatisBelgesi &belge);
// Copy of an earlier sale onto the open sale.
TMenuSonu SatisKopyalaIslemi(TSatisBelgesi &belge);

class TformKSFiche
{
public:
    static void KasaGirisCikisFisi(int iTur); // 1 in, 2 out
};

class TformPrintMenu
{
public:
    static void YazdirMenusu(TEkranTipi ekranTipi);
};

class TformRenovation
{
public:
    static void TadilatIslemi(TSatisBelgesi &belge, QString &strTadilatFisBarkodu);
};

class TformRenovationAccept
{
public:
    static void TadilatFisiTeslimEt();
};

class TformFinanceOperations
{
public:
    // The collection slip of `iFisTuru`, filled from a collection QR code; for
    // now it only writes the fields to the log.
    static void TahsilatFormAcQR(int iFisTuru, const TQRTahsilat &qr);
};
