/*
 * Enters the payment forms in the form registry from a single function guarded by a flag. The form
 * headers are included because RegisterFormClass is instantiated with each class itself, so a
 * further form needs both its include and its own line here.
 */
#include "PaymentForms.h"

#include "ProjectForms.h"
#include "UnitCashPayment.h"
#include "UnitCheckPayment.h"
#include "UnitCollectionWithQR.h"
#include "UnitCrdtPymFromMainFrm.h"
#include "UnitGiftCard.h"
#include "UnitGiftChequePayment.h"
#include "UnitInstallment.h"
#include "UnitMain.h"
#include "UnitMakePayment.h"
#include "UnitPartialPaying.h"
#include "UnitPayment.h"
#include "UnitPaymentApprove.h"
#include "UnitPuanPayment.h"
#include "UnitReceiptNr.h"

void OdemeEkranlariniKaydet()
{
    // Static, so the flag outlives the call; a second call returns before a form is registered
    // twice.
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    kaydedildi = true;
    RegisterFormClass<TformGiftCard>();
    RegisterFormClass<TformPaymentApprove>();
    RegisterFormClass<TformReceiptNr>();
    RegisterFormClass<TformCollectionWithQR>();
    RegisterFormClass<TformInstallment>();
    // The main form offers a slot that is filled from here, so it need not know
    // TformPaymentApprove itself.
    TformMain::MenuServisleri().OnayBekleyenBelgeler.Fill(
        &TformPaymentApprove::OnayBekleyenBelgeler);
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
