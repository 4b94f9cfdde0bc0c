#pragma once

#include <QString>

// The unit price typed by the cashier.
class TformUnitPrice
{
public:
    // Shows the item with the proposed price (when above 0); the accepted
    // amount, 0 when cancelled.
    static double BirimFiyatGirisi(const QString &strMalzemeKodu,
                                   const QString &strMalzemeAciklamasi, const QString &strBirimKodu,
                                   double fltSatisFiyati);
};
