#include "PickerForms.h"

#include "PromotionPorts.h"
#include "OperatingChecks.h"
#include "ProjectForms.h"
#include "UnitCustomer.h"
#include "UnitCustomerBrowser.h"
#include "UnitCustomerCardNum.h"
#include "UnitCustomerList.h"
#include "UnitDocState.h"
#include "UnitFindInvoice.h"
#include "UnitInvoiceType.h"
#include "UnitItemBalanceList.h"
#include "UnitItemDetails.h"
#include "UnitItemImageView.h"
#include "UnitItemList.h"
#include "UnitLogoMaterialTransactions.h"
#include "UnitMalzemeBakiyeSorgula.h"
#include "UnitPriceCheck.h"
#include "UnitPriceTypeList.h"
#include "UnitSellerList.h"
#include "UnitSerialNoEntrance.h"
#include "UnitTCNoDialog.h"
#include "UnitTradeGroupList.h"
#include "UnitUnitPrice.h"
#include "UnitUpdateInvoiceNumber.h"
#include "UnitVariantList.h"

void SecimEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    kaydedildi = true;
    RegisterFormClass<TformCustomerList>();
    RegisterFormClass<TformCustomer>();
    RegisterFormClass<TformCustomerCardNum>();
    RegisterFormClass<TformCustomerBrowser>();
    RegisterFormClass<TformTCNoDialog>();
    RegisterFormClass<TformUpdateInvoiceNumber>();
    RegisterFormClass<TformFindInvoice>();
    RegisterFormClass<TformDocState>();
    RegisterFormClass<TformInvoiceType>();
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
    PromosyonPortlari().SeriNoGiris.Fill(&TformSerialNoEntrance::SeriNoGiris);
}
