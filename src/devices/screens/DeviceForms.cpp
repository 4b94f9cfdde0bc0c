#include "DeviceForms.h"

#include "BlankSlip.h"
#include "DevicePorts.h"
#include "EndDayPrint.h"
#include "DeviceRegistration.h"
#include "UnitECRPrintUmico.h"
#include "UnitUmicoGetBalance.h"
#include "peripherals/CashDrawer.h"

void CihazEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    kaydedildi = true;
    CihazlariKaydet();
    GunSonuYazicisiniKur();
    TCihazPortlari &p = CihazPortlari();
    p.BosFisYazdir.Fill([] { BosFisYazdir(); });
    p.UmicoBakiyesiGetir.Fill(&TformUmicoGetBalance::UmicoBakiyesiGetir);
    p.UmicoBelgesiGonder.Fill(&TformECRPrintUmico::UmicoBelgesiGonder);
}
