#include "PrintRequests.h"

namespace {

BaskiHizmeti &Hizmet()
{
    static BaskiHizmeti hizmet;
    return hizmet;
}

} // namespace

void BaskiHizmetiniKur(BaskiHizmeti hizmet)
{
    Hizmet() = std::move(hizmet);
}

void HediyeCekleriniYazdir(int iSTFicheRef)
{
    if (Hizmet())
        Hizmet()({QStringLiteral("HediyeCekleriniYazdir"), iSTFicheRef});
}
