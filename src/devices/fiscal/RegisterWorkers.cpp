/*
 * Pairs each menu operation with a start function that hands its body to a worker component. The
 * device type is tested inside the body, when it runs, so a start can return true although the
 * operation is then skipped.
 */
#include "RegisterWorkers.h"

#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "Session.h"

namespace {

int CihazTipi()
{
    return TECRUtility::Oturum()->CASHREGISTERTYPE;
}

} // namespace

void IdThreadEftPosBankaMenusuRun()
{
    TECRUtility *utility = ECRUtility();
    if (utility && CihazTipi() == 2)
        utility->BankaMenusunuAc();
}

void IdThreadEftPosPluSilRun()
{
    TECRUtility *utility = ECRUtility();
    if (utility && CihazTipi() == 9)
        utility->PluBilgileriniSil();
}

void IdThreadEftPosSatisModundanCikRun()
{
    TECRUtility *utility = ECRUtility();
    // Read once, so both comparisons judge the same value.
    const int tip = CihazTipi();
    if (utility && (tip == 4 || tip == 7))
        utility->SatisModundanCik();
}

bool EftPosBankaMenusuBaslat()
{
    return DeviceWorkers::IdThreadEftPosBankaMenusu().Start(&IdThreadEftPosBankaMenusuRun);
}

bool EftPosPluSilBaslat()
{
    return DeviceWorkers::IdThreadEftPosPluSil().Start(&IdThreadEftPosPluSilRun);
}

bool EftPosSatisModundanCikBaslat()
{
    return DeviceWorkers::IdThreadEftPosSatisModundanCik().Start(
        &IdThreadEftPosSatisModundanCikRun);
}
