#pragma once

#include "memdata/MemTable.h"

// The installment operations hub. Not on this till yet: opening it shows
// nothing, and it is never open. Kept in the header, as this folder has no
// library of its own yet.
class TformInstallmentOperations
{
public:
    static void TaksitIslemleri() {}

    // The open screen; null while it is not open.
    static TformInstallmentOperations *Instance() { return nullptr; }

    int iMusteriReferansi = 0; // BV_CUSTOMER LOGICALREF of the chosen customer
    // The chosen customer's installments: TAKSITTARIHI, TUTAR, ODENEN_TUTAR,
    // IADE_TUTAR, KALAN_TUTAR, FATURAFISNO, DURUMU (1 closed, 2 in force,
    // 3 continuing).
    MemTable dxMemTaksitHar;
};
