#include "DialogsForms.h"

#include "ProjectForms.h"
#include "UnitCashPayment.h"
#include "UnitCheckPayment.h"
#include "UnitCrdtPymFromMainFrm.h"
#include "UnitGiftChequePayment.h"
#include "UnitMakePayment.h"
#include "UnitPartialPaying.h"
#include "UnitPayment.h"
#include "UnitPuanPayment.h"

void OdemeVeSecimEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    kaydedildi = true;
    RegisterFormClass<TformPartialPaying>();
    RegisterFormClass<TformMakePayment>();
    RegisterFormClass<TformPayment>();
    RegisterFormClass<TformCashPayment>();
    RegisterFormClass<TformCheckPayment>();
    RegisterFormClass<TformPuanPayment>();
    RegisterFormClass<TformCrdtPymFromMainFrm>();
    RegisterFormClass<TformCrdtPymFromMainFrmBtnDtl>();
    RegisterFormClass<TformCreditPaymentBtn>();
    RegisterFormClass<TformGiftChequePayment>();
}
