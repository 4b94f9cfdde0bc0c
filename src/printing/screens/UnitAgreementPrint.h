#pragma once

#include "UnitLastDocPrint.h"

// "Sözleşme Yazdır": the reprint screen reduced to finding a past document
// and printing its installment agreement.
class TformAgreementPrint : public TformLastDocPrint
{
    Q_OBJECT
public:
    explicit TformAgreementPrint(TEkranTipi ekranTipi, QWidget *parent = nullptr);

    // Shows the screen for the screen kind modally and frees it; true.
    static bool SozlesmeYazdir(TEkranTipi ekranTipi);
};
