#include "OperationDialogs.h"

void TformQuickReturn::HizliIadeFisi() {}

bool TformOtherPrices::fnDigerFiyatlariUygula(int, const QString &, MemTable &, MemTable &,
                                              MemTable &, int &, MemTable &)
{
    return false;
}
