/*
 * Fills the form registry with the dialogs made by class name, behind a static flag that stops a
 * second registration.
 */
#include "DialogsForms.h"

#include "PaymentForms.h"
#include "PickerForms.h"
#include "ProjectForms.h"
#include "UnitDocTypes.h"
#include "UnitOrderFromMobile.h"
#include "UnitRefundSpecialCodeList.h"
#include "UnitReturnType.h"
#include "UnitSalesWaiting.h"

void OdemeVeSecimEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    // Set before the registrations run, so a call made from within them returns at once.
    kaydedildi = true;
    SecimEkranlariniKaydet();
    OdemeEkranlariniKaydet();
    RegisterFormClass<TformOrderFromMobile>();
    RegisterFormClass<TformSalesWaiting>();
    RegisterFormClass<TformDocTypes>();
    RegisterFormClass<TformRefundSpecodeList>();
    RegisterFormClass<TformReturnType>();
}
