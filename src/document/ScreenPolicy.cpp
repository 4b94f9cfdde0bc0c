/*
 * Holds one constant table of right numbers for each sale screen and hands out references to them,
 * so the returned policy stays valid while the program runs. IndirimYetkisi reads from the table
 * it is called on: itBelgeTutarInd gives 5 on the normal screen and 92 on the canteen's.
 */
#include "ScreenPolicy.h"

namespace {

// Values fill the struct by position, so their order must follow its field order.
const TEkranPolitikasi kNormalSatis{etNormalSatis, 1, 2, 3, 4, 5, 6, 7, 14};
const TEkranPolitikasi kTaksitliSatis{etTaksitliSatis, 61, 62, 63, 64, 65, 66, 71, 67};
const TEkranPolitikasi kKantinSatis{etKantinSatis, 89, 90, 91, 92, 93, 94, 95, 99};

} // namespace

int TEkranPolitikasi::IndirimYetkisi(TIndirimTipleri indirimTipi) const
{
    switch (indirimTipi) {
    case itMlzYuzdeInd:
    case itMlzYuzdeIndTumSatirlar:
        return SatirYuzdeIndirimYetkisi;
    case itMlzTutarInd:
        return SatirTutarIndirimYetkisi;
    case itBelgeYuzdeInd:
        return BelgeYuzdeIndirimYetkisi;
    case itBelgeTutarInd:
        return BelgeTutarIndirimYetkisi;
    default:
        return 0;
    }
}

const TEkranPolitikasi &TEkranPolitikasi::Politika(TEkranTipi ekranTipi)
{
    switch (ekranTipi) {
    case etTaksitliSatis:
        return kTaksitliSatis;
    case etKantinSatis:
        return kKantinSatis;
    case etNormalSatis:
    default:
        return kNormalSatis;
    }
}
