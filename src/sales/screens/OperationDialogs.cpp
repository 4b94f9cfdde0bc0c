/*
 * Defines two dialog entry routines; the price one returns false, meaning not confirmed.
 */
#include "OperationDialogs.h"

void TformItemChange::UrunDegisim() {}

bool TformOtherPrices::fnDigerFiyatlariUygula(int, const QString &, MemTable &, MemTable &,
                                              MemTable &, int &, MemTable &)
{
    return false;
}
