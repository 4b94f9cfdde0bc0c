/*
 * Checks the cash-box settings one after another and stops at the first gap, so one notice appears
 * per call.
 */
#include "CashBoxSettingsCheck.h"

#include "MessageHelpers.h"
#include "Session.h"
#include "app/Text.h"

bool TokenParametreleriniKontrolEt()
{
    const CashBoxAyarlari &c = Session().CashBox;
    const auto eksik = [](const char *text) {
        ShowNoticeMessage(Tr(text));
        return false;
    };
    if (c.EntegratorTipi == 1 && c.MERCHANTID.trimmed().isEmpty())
        return eksik("Cihaz parametrelerinden Token Merchant ID tanımı yapılmalıdır.");
    if (c.EntegratorTipi == 0 && c.ECRPWD.trimmed().isEmpty())
        return eksik("Cihaz parametrelerinden Token Pin tanımı yapılmalıdır.");
    if (c.IPNO.trimmed().isEmpty())
        return eksik("Cihaz parametrelerinden Token IP Adresi tanımı yapılmalıdır.");
    // Types 2 and 3 go without a port. For the others it must be a whole number above 0: " 4100 "
    // passes after trimming, "0", "-5" and "abc" do not.
    if (c.EntegratorTipi != 2 && c.EntegratorTipi != 3) {
        bool ok = false;
        const int port = c.PORTNO.trimmed().toInt(&ok);
        if (!ok || port <= 0)
            return eksik("Cihaz parametrelerinden Token Port tanımı yapılmalıdır.");
    }
    return true;
}
