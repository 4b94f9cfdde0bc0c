#pragma once

#include <QUuid>

// The serial-number choice of a serial-tracked item.
class TformSerialNoEntrance
{
public:
    // Appends each chosen serial to the open sale's dxMemSLTrans for the line
    // `ASatisGuid`. True with the count and `iIslemTipi` 0 (sale) when serials
    // were chosen, or `iIslemTipi` 1 (order) when none was; false when closed.
    static bool SeriNoGiris(int iMalzemeReferansi, const QUuid &ASatisGuid, int &iSeciliAdet,
                            int &iIslemTipi, int &iSecebilecegiMaksimumAdet,
                            bool boolPromosyondanGelen);
};
