#pragma once

#include <functional>

#include <QString>

// The print jobs the sale screens hand to the printing subsystem, without
// widgets. Until the subsystem installs its printer a job goes nowhere.
struct TBaskiIstegi
{
    QString Rutin;       // the print routine: "HediyeCekleriniYazdir"
    int iSTFicheRef = 0; // the stored receipt
};
using BaskiHizmeti = std::function<void(const TBaskiIstegi &)>;
void BaskiHizmetiniKur(BaskiHizmeti hizmet);

// Prints every gift cheque (`BV_PUANLINE` `TYPE_` 2) of the receipt from the
// gift-cheque design (report type 12).
void HediyeCekleriniYazdir(int iSTFicheRef);
