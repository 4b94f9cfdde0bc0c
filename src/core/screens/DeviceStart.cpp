#include "DeviceStart.h"

#include "ECRConnect.h"
#include "ECRConnectCashBox.h"
#include "ECRUtility.h"
#include "RoutinesMachine.h"
#include "Session.h"

namespace {
int g_maliYaziciBeklemesi = 5000;
} // namespace

bool MaliSunucuCihaziMi(int cihazTipi)
{
    return (cihazTipi >= 1 && cihazTipi <= 9) || cihazTipi == 11;
}

void MaliYaziciBeklemesiniAyarla(int milliseconds)
{
    g_maliYaziciBeklemesi = qMax(0, milliseconds);
}

void CihazlaraBaglan()
{
    const SessionValues &s = Session();
    if (s.MaliSunucuModu && MaliSunucuCihaziMi(s.CASHREGISTERTYPE)) {
        TECRUtility *utility = ECRUtilityOlustur();
        if (!utility->EFTPosSunucusunuCalistir())
            return;
        // The server program needs a moment before it takes the connection.
        MesajIsleyerekBekle(g_maliYaziciBeklemesi);
        if (s.CASHREGISTERTYPE != 7 || !boolMaliYaziciBaglandi)
            TformECRConnect::fnMaliYazarkasayaBaglan();
    }
    if (s.BankaTerminali.Tipi != 0 && !ECRUtility())
        ECRUtilityOlustur();
    if (s.CashBoxModu) {
        ECRUtilityOlustur();
        CashBoxSadeceGiris = false;
        TformECRConnectCashBOX::fnCashBoxCihazinaBaglan();
    }
    if (s.Vuk507Modu || s.Vuk509Modu)
        ECRUtilityOlustur();
}
