#pragma once

#include <QString>

#include "DocumentCodes.h"
#include "UnitItemDetails.h"
#include "UnitItemList.h"
#include "UnitOrderFromMobile.h"
#include "UnitPriceCheck.h"
#include "UnitSellerList.h"

class MemTable;

// The dialogs and services the operation buttons of the sales screen open. Each
// entry routine shows its dialog modally and gives its results back only when it
// returns true (OK).
//
// Their subsystems are not in yet: until then every dialog answers as if the
// cashier had cancelled it, and the apply routines change nothing.

class TformItemChange
{
public:
    static void UrunDegisim();
};

// Re-pricing with another price list: on OK the chosen price type and a table of
// re-priced lines (LINETYPE, GUID, PRICE, CURRSELLPRICE, SELLCURRCODE,
// SELLCURRRATE, SELLCURRTYPE).
class TformOtherPrices
{
public:
    static bool fnDigerFiyatlariUygula(int iBelgeTipi, const QString &strMusteriKartNo,
                                       MemTable &dxMemSatis, MemTable &dxMemTotals,
                                       MemTable &dxMemDovizGrid, int &iFiyatTipi,
                                       MemTable &dxMemSonuc);
};
