#include "SalesMenuForms.h"

#include "ProjectForms.h"
#include "UnitOnlineScale.h"
#include "UnitQuickReturn.h"
#include "UnitReturnType.h"
#include "UnitSalesCopy.h"

void SatisMenusuEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    kaydedildi = true;
    RegisterFormClass<TformSalesCopy>();
    RegisterFormClass<TformOnlineScale>();
    // "Hızlı İade Fişi" of the "İade" dialog.
    TformReturnType::HizliIadeFisi() = [] { TformQuickReturn::HizliIadeFisi(); };
}
