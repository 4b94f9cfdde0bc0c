#include "UnitLineDescription.h"

// The dialog is not on this till yet: it counts as cancelled.
bool TformLineDescription::fnManuelSeriNoGiris(QString &strSeriNo)
{
    strSeriNo.clear();
    return false;
}
