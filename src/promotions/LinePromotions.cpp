#include "LinePromotions.h"

// The promotion engine is not on this till yet: no line earns a promotion.
void SatiraPromosyonUygula(TSatisBelgesi &belge, TGirisTipi GirisTipi)
{
    Q_UNUSED(belge);
    Q_UNUSED(GirisTipi);
}
