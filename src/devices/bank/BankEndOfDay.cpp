/*
 * Picks the facade's end-of-day call by the session's terminal type. The reply is cleared first,
 * so a type outside 1 to 3 returns false with empty text before the facade is requested.
 */
#include "BankEndOfDay.h"

#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "Session.h"

bool BankaTerminaliGunsonuAl(QString &strGelenCevap)
{
    strGelenCevap.clear();
    const int tip = TECRUtility::Oturum()->BankaTerminali.Tipi;
    if (tip < 1 || tip > 3)
        return false;
    TECRUtility *u = ECRUtilityOlustur();
    DeviceTiming::Duraklat(200);
    switch (tip) {
    case 1: {
        QString status; // the printout says it all
        return u->BankaPOSGunsonu(status, strGelenCevap);
    }
    case 2:
        return u->fnPashaBankAshburnGunsonu(strGelenCevap);
    default:
        return u->fnPashaBankNBAGunsonu(strGelenCevap);
    }
}
