/*
 * Hands out the one shared TCorePortlari, built on first use.
 */
#include "CorePorts.h"

TCorePortlari &CorePortlari()
{
    static TCorePortlari portlar;
    return portlar;
}
