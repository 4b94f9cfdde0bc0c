/*
 * Keeps one process-wide set of quick-return values, emptied by assigning a default-made one.
 */
#include "VukTypes.h"

TVukHizliIadeDegerleri &VukHizliIadeDegerleri()
{
    static TVukHizliIadeDegerleri degerler;
    return degerler;
}

void VukHizliIadeDegerleriniTemizle()
{
    VukHizliIadeDegerleri() = TVukHizliIadeDegerleri();
}
