/*
 * Registers four screen classes with the form registry and gives the return-type dialog its
 * quick-return action, once per process.
 */
#include "SalesMenuForms.h"

#include "ProjectForms.h"
#include "UnitItemChange.h"
#include "UnitOnlineScale.h"
#include "UnitQuickReturn.h"
#include "UnitRenovationAccept.h"
#include "UnitReturnType.h"
#include "UnitSalesCopy.h"

void SatisMenusuEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    // Set before the registrations, so a call made while they run returns at once.
    kaydedildi = true;
    RegisterFormClass<TformSalesCopy>();
    RegisterFormClass<TformOnlineScale>();
    RegisterFormClass<TformItemChange>();
    RegisterFormClass<TformRenovationAccept>();
    // "Hızlı İade Fişi" of the "İade" dialog.
    TformReturnType::HizliIadeFisi() = [] { TformQuickReturn::HizliIadeFisi(); };
}
