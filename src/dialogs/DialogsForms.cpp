#include "DialogsForms.h"

#include "LinePromotions.h"
#include "ProjectForms.h"
#include "UnitCashPayment.h"
#include "UnitCheckPayment.h"
#include "UnitCrdtPymFromMainFrm.h"
#include "UnitCustomer.h"
#include "UnitCustomerBrowser.h"
#include "UnitCustomerCardNum.h"
#include "UnitCustomerList.h"
#include "UnitDocState.h"
#include "UnitDocTypes.h"
#include "UnitFindInvoice.h"
#include "UnitGiftChequePayment.h"
#include "UnitInvoiceType.h"
#include "UnitMakePayment.h"
#include "UnitPartialPaying.h"
#include "UnitPayment.h"
#include "UnitPuanPayment.h"
#include "UnitRefundSpecodeList.h"
#include "UnitReturnType.h"
#include "UnitSalesWaiting.h"
#include "UnitSerialNoEntrance.h"
#include "UnitTCNoDialog.h"
#include "UnitUpdateInvoiceNumber.h"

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
    RegisterFormClass<TformCustomerList>();
    RegisterFormClass<TformCustomer>();
    RegisterFormClass<TformCustomerCardNum>();
    RegisterFormClass<TformCustomerBrowser>();
    RegisterFormClass<TformTCNoDialog>();
    RegisterFormClass<TformUpdateInvoiceNumber>();
    RegisterFormClass<TformFindInvoice>();
    RegisterFormClass<TformDocState>();
    RegisterFormClass<TformSalesWaiting>();
    RegisterFormClass<TformDocTypes>();
    RegisterFormClass<TformInvoiceType>();
    RegisterFormClass<TformRefundSpecodeList>();
    RegisterFormClass<TformReturnType>();
    // The serial numbers of a serial-tracked free item.
    PromosyonSeriSeciminiKaydet(&TformSerialNoEntrance::SeriNoGiris);
}
