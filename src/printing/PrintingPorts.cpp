#include "PrintingPorts.h"

Port<bool(TRaporTasarimi, const TDizaynSecimAyarlari &)> &DizaynSecici()
{
    static Port<bool(TRaporTasarimi, const TDizaynSecimAyarlari &)> port{"TformUserReportsList",
                                                                         false};
    return port;
}
