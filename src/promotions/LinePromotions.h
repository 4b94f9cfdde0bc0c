#pragma once

#include <functional>

#include <QUuid>

#include "DocumentCodes.h"

class TSatisBelgesi;

// The line promotions of the current line of the sale's dxMemSatis (the new
// item line after gtSatis, the cancel line after gtIptal): nothing on a return
// or on an open (on account) document; `PROMOTIONSTYLE` 0 runs the kinds in
// their order until one gives something, 1 opens the promotion choice on an
// entry instead. A run's journal rows are one transaction; a failure ends the
// run with "Hata :" and its text.
void SatiraPromosyonUygula(TSatisBelgesi &belge, TGirisTipi GirisTipi);

// The promotion choice of `PROMOTIONSTYLE` 1 (the dialogs library installs it).
void PromosyonSeciminiKaydet(std::function<void()> cokluPromosyonUygula);

// The serial-number choice of a serial-tracked free item, as
// TformSerialNoEntrance.SeriNoGiris takes it (the dialogs library installs it);
// without one such an item is not given.
using TPromosyonSeriSecimi = std::function<bool(
    int iMalzemeReferansi, const QUuid &ASatisGuid, int &iSeciliAdet, int &iIslemTipi,
    int &iSecebilecegiMaksimumAdet, bool boolPromosyondanGelen)>;
void PromosyonSeriSeciminiKaydet(TPromosyonSeriSecimi seriNoGiris);
