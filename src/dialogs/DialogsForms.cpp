#include "DialogsForms.h"

#include "LinePromotions.h"
#include "ProjectForms.h"
#include "OperatingChecks.h"
#include "UnitItemBalanceList.h"
#include "UnitItemDetails.h"
#include "UnitItemImageView.h"
#include "UnitItemList.h"
#include "UnitLogoMaterialTransactions.h"
#include "UnitMalzemeBakiyeSorgula.h"
#include "UnitPriceCheck.h"
#include "UnitPriceTypeList.h"
#include "UnitSellerList.h"
#include "UnitTradeGroupList.h"
#include "UnitUnitPrice.h"
#include "UnitVariantList.h"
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
#include "UnitPaymentApprove.h"
#include "UnitCollectionWithQR.h"
#include "UnitGiftCard.h"
#include "UnitInstallment.h"
#include "UnitMain.h"
#include "UnitOrderFromMobile.h"
#include "UnitReceiptNr.h"
#include "UnitPuanPayment.h"
#include "UnitRefundSpecialCodeList.h"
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
    RegisterFormClass<TformGiftCard>();
    RegisterFormClass<TformPaymentApprove>();
    RegisterFormClass<TformReceiptNr>();
    RegisterFormClass<TformCollectionWithQR>();
    RegisterFormClass<TformInstallment>();
    RegisterFormClass<TformOrderFromMobile>();
    TformMain::MenuServisleri().OnayBekleyenBelgeler = &TformPaymentApprove::OnayBekleyenBelgeler;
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
    RegisterFormClass<TformItemList>();
    RegisterFormClass<TformVariantList>();
    RegisterFormClass<TformPriceCheck>();
    RegisterFormClass<TformItemDetails>();
    RegisterFormClass<TformItemBalanceList>();
    RegisterFormClass<TformLogoMaterialTransactions>();
    RegisterFormClass<TformUnitPrice>();
    RegisterFormClass<TformPriceTypeList>();
    RegisterFormClass<TformItemImageView>();
    RegisterFormClass<TformSellerList>();
    RegisterFormClass<TformTradeGroupList>();
    MerkezBakiyeSorgusunuKur([](int itemRef, int variantRef, bool &unreachable) {
        return TformMalzemeBakiyeSorgula::fnBakiyeSorgula(itemRef, variantRef, unreachable);
    });
    // The serial numbers of a serial-tracked free item.
    PromosyonSeriSeciminiKaydet(&TformSerialNoEntrance::SeriNoGiris);
}
