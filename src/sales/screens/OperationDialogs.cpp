#include "OperationDialogs.h"

void TformQuickReturn::HizliIadeFisi() {}

void TformItemChange::UrunDegisim() {}

bool TformOtherPrices::fnDigerFiyatlariUygula(int, const QString &, MemTable &, MemTable &,
                                              MemTable &, int &, MemTable &)
{
    return false;
}
