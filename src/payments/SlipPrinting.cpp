/*
 * Passes each slip request on to a function in one shared set that is installed at run time. While
 * a slip's function is unset, its request does nothing and the caller is not told.
 */
#include "SlipPrinting.h"

namespace {

TMakbuzYazdirmaServisleri &Servisler()
{
    static TMakbuzYazdirmaServisleri servisler;
    return servisler;
}

} // namespace

void MakbuzYazdirmaServisleriniKur(TMakbuzYazdirmaServisleri servisler)
{
    // Replaces the whole set: an entry left empty in `servisler` clears one installed earlier.
    Servisler() = std::move(servisler);
}

const TMakbuzYazdirmaServisleri &MakbuzYazdirmaServisleri()
{
    // Refers to the live set, so a later install shows through it.
    return Servisler();
}

void BelgeOdemeMakbuzuYazdir(int iSTFicheRef)
{
    if (Servisler().BelgeOdemeMakbuzuYazdir)
        Servisler().BelgeOdemeMakbuzuYazdir(iSTFicheRef);
}

void TahsilatMakbuzuYazdir(int iLogoClRef, int iOdemeTipi, const QString &strMakbuzNo,
                           const QString &strFaturaNo, const QString &strFaturaBelgeNo,
                           double fltTutar)
{
    if (Servisler().TahsilatMakbuzuYazdir)
        Servisler().TahsilatMakbuzuYazdir(iLogoClRef, iOdemeTipi, strMakbuzNo, strFaturaNo,
                                          strFaturaBelgeNo, fltTutar);
}

void HediyeKartiSatisFisiYazdir(int iSTFicheRef)
{
    if (Servisler().HediyeKartiSatisFisiYazdir)
        Servisler().HediyeKartiSatisFisiYazdir(iSTFicheRef);
}

void HediyeKartiYazdir(int iPuanLineRef)
{
    if (Servisler().HediyeKartiYazdir)
        Servisler().HediyeKartiYazdir(iPuanLineRef);
}
