#include "CustomerDialogs.h"

#include "CustomerOnReceipt.h"

bool TformCustomerList::MusteriKartiGetir(TMusteriKarti &, bool, int, bool)
{
    return false;
}

bool TformCustomerCardNum::KartNoGirisi(QString &)
{
    return false;
}

bool TformCustomerCardNum::MusteriKartiGetir(TMusteriKarti &kart)
{
    QString kartNo;
    if (!KartNoGirisi(kartNo))
        return false;
    return MusteriKartNoIleBul(kartNo, kart);
}

void TformCustomerRiskBalance::MusteriRiskLimitBilgileriGoster(const QString &, const QString &,
                                                               double, double, double, double,
                                                               const QString &)
{
}
