#include "UnitSerialNoEntrance.h"

// The dialog is not on this till yet: it counts as closed.
bool TformSerialNoEntrance::SeriNoGiris(int iMalzemeReferansi, const QUuid &ASatisGuid,
                                        int &iSeciliAdet, int &iIslemTipi,
                                        int &iSecebilecegiMaksimumAdet, bool boolPromosyondanGelen)
{
    Q_UNUSED(iMalzemeReferansi);
    Q_UNUSED(ASatisGuid);
    Q_UNUSED(iSecebilecegiMaksimumAdet);
    Q_UNUSED(boolPromosyondanGelen);
    iSeciliAdet = 0;
    iIslemTipi = 0;
    return false;
}
