#include "ECRConnect.h"

bool TformECRConnect::fnMaliYazarkasayaBaglan()
{
    // No fiscal printer is attached to this till.
    return false;
}
