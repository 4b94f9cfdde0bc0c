#include "UnitUnitPrice.h"

// The dialog is not on this till yet: it counts as cancelled.
double TformUnitPrice::BirimFiyatGirisi(const QString &strMalzemeKodu,
                                        const QString &strMalzemeAciklamasi,
                                        const QString &strBirimKodu, double fltSatisFiyati)
{
    Q_UNUSED(strMalzemeKodu);
    Q_UNUSED(strMalzemeAciklamasi);
    Q_UNUSED(strBirimKodu);
    Q_UNUSED(fltSatisFiyati);
    return 0;
}
