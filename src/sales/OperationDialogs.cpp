/*
 * Gives the operation dialogs bodies that show nothing: the void routines return at once and the
 * bool ones answer false, with the reference arguments left as the caller set them.
 */
#include "OperationDialogs.h"

void TformPriceCheck::FiyatGor() {}

bool TformItemList::MalzemeGetir(int &, int &, QString &)
{
    return false;
}

void TformItemDetails::MalzemeninDetayBilgileri(int, int) {}

bool TformSellerList::SaticiGetir(int &, QString &, QString &)
{
    return false;
}

bool TformOrderFromMobile::MobilSiparisGirisi(QString &)
{
    return false;
}

void TformSalesMenu::SatisMenusu(QString &) {}

void TformQuickReturn::HizliIadeFisi() {}

void TformItemChange::UrunDegisim() {}

bool TformOtherPrices::fnDigerFiyatlariUygula(int, const QString &, MemTable &, MemTable &,
                                              MemTable &, int &, MemTable &)
{
    return false;
}

