/*
 * Fills two ports and installs the default sale device; the static flag makes later calls return
 * at once.
 */
#include "DeviceRegistration.h"

#include "CorePorts.h"
#include "DevicePorts.h"
#include "ECRUtility.h"
#include "NoDevice.h"
#include "UserRights.h"

void CihazlariKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    kaydedildi = true;
    CorePortlari().MaliSunucuIsleriniBitir.Fill(&MaliSunucuIsleriniBitir);
    CihazPortlari().CheckUserRight.Fill(&CheckUserRight);
    // Static, so the address passed on outlives this call.
    static TCihazYok cihazYok;
    VarsayilanSatisCihaziniKur(&cihazYok);
}
