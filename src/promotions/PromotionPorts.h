#pragma once

#include <QString>
#include <QUuid>

#include "HeadOfficePoints.h"
#include "Port.h"

// What the promotions need of the libraries above them. Each port is filled by
// the registration routine of the library that provides it (named beside it),
// which main and the tests that need it call; one asked for before it is
// filled is reported (Port.h).
struct TPromosyonPortlari
{
    // promotions' dialogs (IndirimVePromosyonEkranlariniKaydet): the promotion
    // choice of `PROMOTIONSTYLE` 1 on the current line.
    Port<void()> CokluPromosyonUygula{"TformPromotionList.CokluPromosyonUygula"};

    // pickers' dialogs (SecimEkranlariniKaydet): the serial-number choice of a
    // serial-tracked free item, as TformSerialNoEntrance.SeriNoGiris takes it;
    // false gives no item.
    Port<bool(int iMalzemeReferansi, const QUuid &ASatisGuid, int &iSeciliAdet, int &iIslemTipi,
              int &iSecebilecegiMaksimumAdet, bool boolPromosyondanGelen)>
        SeriNoGiris{"TformSerialNoEntrance.SeriNoGiris", false};

    // exchange (EntegrasyonServisleriniKur): the state change of one gift
    // cheque at the head office (`LogodaHediyeCekiDurumunuDegistir`); true when
    // the call completed, with the head office's answer in `kabul`.
    Port<bool(int iTipi, const QString &cekNo, int timeoutMs, bool &kabul)> HediyeCekiDurumu{
        "LogodaHediyeCekiDurumunuDegistir", false};

    // exchange (EntegrasyonServisleriniKur): a card's points and account
    // figures; true when the call completed, with its answer.
    Port<bool(const QString &kartNo, int timeoutMs, TMerkezPuanBakiyesi &sonuc)> MerkezPuanBakiyesi{
        "LogodanPuanGetir", false};
};
TPromosyonPortlari &PromosyonPortlari();
