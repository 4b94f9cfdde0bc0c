/*
 * Separates the payment dialogs from the printing library: a struct holds one callback per slip,
 * MakbuzYazdirmaServisleriniKur takes a filled struct, and the free functions offer the same
 * signatures to the dialogs. A dialog that prints needs only this header.
 */
#pragma once

#include <functional>

#include <QString>

// The slips the payment dialogs print. The printing library installs them at
// start-up; until then each print does nothing.
struct TMakbuzYazdirmaServisleri
{
    std::function<void(int iSTFicheRef)> BelgeOdemeMakbuzuYazdir;
    std::function<void(int iLogoClRef, int iOdemeTipi, const QString &strMakbuzNo,
                       const QString &strFaturaNo, const QString &strFaturaBelgeNo,
                       double fltTutar)>
        TahsilatMakbuzuYazdir;
    std::function<void(int iSTFicheRef)> HediyeKartiSatisFisiYazdir;
    std::function<void(int iPuanLineRef)> HediyeKartiYazdir;
};
void MakbuzYazdirmaServisleriniKur(TMakbuzYazdirmaServisleri servisler);
const TMakbuzYazdirmaServisleri &MakbuzYazdirmaServisleri();

void BelgeOdemeMakbuzuYazdir(int iSTFicheRef);
void TahsilatMakbuzuYazdir(int iLogoClRef, int iOdemeTipi, const QString &strMakbuzNo,
                           const QString &strFaturaNo, const QString &strFaturaBelgeNo,
                           double fltTutar);
void HediyeKartiSatisFisiYazdir(int iSTFicheRef);
// Takes an iPuanLineRef, unlike the sale slip, which takes an iSTFicheRef; both are plain int, so
// the compiler does not catch a mix-up.
void HediyeKartiYazdir(int iPuanLineRef);
