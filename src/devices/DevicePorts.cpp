/*
 * Keeps the one port table, built at the first call.
 */
#include "DevicePorts.h"

TCihazPortlari &CihazPortlari()
{
    static TCihazPortlari portlar;
    return portlar;
}

bool CihazMenuYetkisiYok(qint16 right)
{
    return CihazPortlari().CheckUserRight(right, false, true);
}
