/*
 * Holds the one set of services the device menus share and answers whether a right is denied.
 */
#include "DeviceMenuServices.h"

TCihazMenuServisleri &CihazMenuServisleri()
{
    static TCihazMenuServisleri servisler;
    return servisler;
}

bool CihazMenuYetkisiYok(qint16 right)
{
    const TCihazMenuServisleri &s = CihazMenuServisleri();
    // The test comes first because calling an empty std::function throws.
    return !s.CheckUserRight || s.CheckUserRight(right, false, true);
}
