/*
 * Holds the ports as function-local statics returned by reference: the registration routines fill
 * the very object that printing code later calls, and each one exists from its first use, whatever
 * order the libraries start in.
 */
#include "PrintingPorts.h"

Port<bool(TRaporTasarimi, const TDizaynSecimAyarlari &)> &DizaynSecici()
{
    static Port<bool(TRaporTasarimi, const TDizaynSecimAyarlari &)> port{"TformUserReportsList",
                                                                         false};
    return port;
}

Port<bool(const report::LayoutDocument &, const TYazdirmaIstegi &, QString &)> &SistemYazicisi()
{
    static Port<bool(const report::LayoutDocument &, const TYazdirmaIstegi &, QString &)> port{
        "SistemYazicisi", false};
    return port;
}

Port<bool()> &SistemYazicisiVar()
{
    static Port<bool()> port{"SistemYazicisiVar", false};
    return port;
}

TCihazKopyaPortlari &CihazKopyaPortlari()
{
    static TCihazKopyaPortlari ports;
    return ports;
}
