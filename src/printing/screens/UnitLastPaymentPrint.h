#pragma once

#include "UnitLastDocPrint.h"

// "Tahsilat Yazdır": the reprint screen turned to the collection receipt of
// the found document. No menu opens it; it is registered by its class name.
class TformLastPaymentPrint : public TformLastDocPrint
{
    Q_OBJECT
public:
    explicit TformLastPaymentPrint(QWidget *parent = nullptr);

    // Shows the screen modally and frees it; true.
    static bool SonTahsilatYazdir();
};
