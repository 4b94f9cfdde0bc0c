#pragma once

#include "DocumentCodes.h"

// What tells the sale screens apart while they share one document model: the
// right numbers each of them checks for the same operation.
struct TEkranPolitikasi
{
    TEkranTipi EkranTipi;
    int SatirYuzdeIndirimYetkisi;
    int SatirTutarIndirimYetkisi;
    int BelgeYuzdeIndirimYetkisi;
    int BelgeTutarIndirimYetkisi;
    int SatirIptalYetkisi;
    int SonSatirIptalYetkisi;
    int IslemMenusuYetkisi;
    int SatirEklemeYetkisi;

    // The right of a cashier's discount kind (line or document, rate or amount);
    // 0 for the kinds that no right guards.
    int IndirimYetkisi(TIndirimTipleri indirimTipi) const;

    static const TEkranPolitikasi &Politika(TEkranTipi ekranTipi);
};
