#pragma once

// The activation prices of an item (`BV_ACTITEMS`).
class TformActivationList
{
public:
    // The chosen row's PRICE with its ACTIVATIONREF in `iActivationRef`; 0, with
    // the reference unchanged, when there is none or the cashier cancels.
    static double fnAktivasyonFiyatGetir(int iItemRef, int iVariantRef, int &iActivationRef);
};
