#pragma once

#include <QString>

// Loaders of the device settings (`BV_ECRDEF`) into session values, run by
// LoadParameters; they publish what they load. Without their row the values stay
// as they were. False when the read failed (its message already shown).
bool CashBoxParametreleriniYukle(); // TYPE_ 3, the cash box
bool Vuk507ParametreleriniYukle();  // TYPE_ 4, in the VUK 507 mode
bool Vuk509ParametreleriniYukle();  // TYPE_ 4, in the VUK 509 mode

// The `KEYNO` of the payment key with this `CODE` (`BV_PAYMENTKEY` TYPE_ 1);
// 0 when absent or on error.
int OdemeTusNoGetir(const QString &code);
