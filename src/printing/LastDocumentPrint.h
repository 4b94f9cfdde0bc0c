#pragma once

#include <functional>

#include <QString>

#include "DocumentCodes.h"
#include "DocumentSearch.h"

// The copy of a past document that "Son Fişi Yazdır" prints, without widgets.

// The remark every copy carries.
QString FisKopyasiNotu(); // "Fiş Kopyasıdır. Mali Kayıt Dışıdır."

// Whether the fiscal device of kind `cashRegisterType` offers a copy of a
// document of type `belgeTipi`: kinds 1, 3 and 5 to 9 for types 0 and 1, and
// for 4 and 5 when the customer is a registered e-invoice user
// (`eFaturaMusterisi`, asked only then); kind 2 for type 0 only.
bool MaliKopyaSunulurMu(int cashRegisterType, int belgeTipi,
                        const std::function<bool()> &eFaturaMusterisi);

// Prints the copy of `belge`: in fiscal-server mode the device's copy when it
// is offered and the cashier agrees, in the VUK modes the terminal's; then the
// slip by screen kind (the background print for the sales screen, the print
// with the chooser for the installment one, none otherwise) with `aciklama`
// as its explanation and the copy remark, then the document's surcharge slip.
// A device copy that fails leaves the slips to print.
void BelgeKopyasiniYazdir(const TBulunanBelge &belge, TEkranTipi ekranTipi,
                          const QString &aciklama);
