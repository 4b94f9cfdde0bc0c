#include "PromotionForms.h"

#include "ProjectForms.h"
#include "UnitDiscount.h"
#include "UnitEditDiscount.h"
#include "UnitMultipleDiscount.h"
#include "UnitSurcharge.h"

void IndirimVePromosyonEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    kaydedildi = true;
    RegisterFormClass<TformDiscount>();
    RegisterFormClass<TformMultipleDiscount>();
    RegisterFormClass<TformSurcharge>();
    RegisterFormClass<TformEditDiscount>();
}
