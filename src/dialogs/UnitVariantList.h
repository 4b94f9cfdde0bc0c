#pragma once

#include <QString>

// The variant picker of an item sold by variant only.
class TformVariantList
{
public:
    // Shows the item's variants modally; true with the chosen variant's
    // reference and barcode (and the item reference) when one was chosen.
    static bool VaryantGetir(int &iMalzemeReferansi, int &iVaryantReferansi, QString &strBarkod);
};
