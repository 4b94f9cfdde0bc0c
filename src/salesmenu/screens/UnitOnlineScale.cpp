#include "UnitOnlineScale.h"

// No scale is connected to this till yet: nothing is read.
double TformOnlineScale::TerazidenBilgiOku(const QString &strMalzemeKodu,
                                           const QString &strMalzemeAciklamasi,
                                           const QString &strBirimi, bool &boolResult)
{
    Q_UNUSED(strMalzemeKodu);
    Q_UNUSED(strMalzemeAciklamasi);
    Q_UNUSED(strBirimi);
    boolResult = false;
    return 0;
}
