#include "UnitVariantList.h"

// The picker is not on this till yet: nothing can be chosen.
bool TformVariantList::VaryantGetir(int &iMalzemeReferansi, int &iVaryantReferansi,
                                    QString &strBarkod)
{
    Q_UNUSED(iMalzemeReferansi);
    iVaryantReferansi = 0;
    strBarkod.clear();
    return false;
}
