#include "DocumentPromotions.h"

#include "SalesDocument.h"

void BelgeyePromosyonUygula(TSatisBelgesi &belge, int odemeTipi)
{
    Q_UNUSED(belge);
    Q_UNUSED(odemeTipi);
}

void AraToplamPromosyonlariniKaldir(TSatisBelgesi &belge)
{
    Q_UNUSED(belge);
}
