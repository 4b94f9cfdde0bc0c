/*
 * Hands out one shared port table, built on the first call.
 */
#include "PromotionPorts.h"

TPromosyonPortlari &PromosyonPortlari()
{
    static TPromosyonPortlari portlar;
    return portlar;
}
