#include "OperationDialogs.h"

void TformSalesMenu::SatisMenusu(QString &) {}

void TformQuickReturn::HizliIadeFisi() {}

void TformItemChange::UrunDegisim() {}

bool TformOtherPrices::fnDigerFiyatlariUygula(int, const QString &, MemTable &, MemTable &,
                                              MemTable &, int &, MemTable &)
{
    return false;
}
