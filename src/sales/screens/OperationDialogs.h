#pragma once

#include <QString>

#include "DocumentCodes.h"
#include "UnitItemDetails.h"
#include "UnitItemChange.h"
#include "UnitItemList.h"
#include "UnitOtherPrices.h"
#include "UnitOrderFromMobile.h"
#include "UnitPriceCheck.h"
#include "UnitSellerList.h"

class MemTable;

// The dialogs and services the operation buttons of the sales screen open. Each
// entry routine shows its dialog modally and gives its results back only when it
// returns true (OK).
