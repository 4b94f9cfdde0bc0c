#include "UnitActivationList.h"

// The list is not on this till yet: no activation price is chosen.
double TformActivationList::fnAktivasyonFiyatGetir(int iItemRef, int iVariantRef,
                                                   int &iActivationRef)
{
    Q_UNUSED(iItemRef);
    Q_UNUSED(iVariantRef);
    Q_UNUSED(iActivationRef);
    return 0;
}
