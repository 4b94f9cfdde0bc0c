/*
 * Makes six dialogs available through the form registry and fills a promotion port with a function
 * of TformPromotionList.
 */
#include "PromotionForms.h"

#include "PromotionPorts.h"
#include "ProjectForms.h"
#include "UnitActivationList.h"
#include "UnitDiscount.h"
#include "UnitEditDiscount.h"
#include "UnitMultipleDiscount.h"
#include "UnitPromotionList.h"
#include "UnitSurcharge.h"

void IndirimVePromosyonEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    // Set before the registrations, so a call made during them returns at once.
    kaydedildi = true;
    RegisterFormClass<TformDiscount>();
    RegisterFormClass<TformMultipleDiscount>();
    RegisterFormClass<TformSurcharge>();
    RegisterFormClass<TformEditDiscount>();
    RegisterFormClass<TformPromotionList>();
    RegisterFormClass<TformActivationList>();
    PromosyonPortlari().CokluPromosyonUygula.Fill(&TformPromotionList::CokluPromosyonUygula);
}
