#include "ECRConnectCashBox.h"

bool TformECRConnectCashBOX::fnCashBoxCihazinaBaglan()
{
    // No cash box is attached to this till.
    return false;
}
