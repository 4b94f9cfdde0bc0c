#pragma once

#include <QString>

// A gift cheque as the head office describes it (`LogodanHediyeCekiGetir`).
struct THediyeCekiBilgisi
{
    int Durum = -99; // 0 usable; -1 unknown, -2 expired, -3 not yet, -4 hours, 1 used, 2 cancelled
    double Tutar = 0;
    int VerilecekTip = 0; // spending kind: 0 anything, 1 a shelf, 11 an item group
    QString VerilecekDeger;
    QString BaslangicSaati;
    QString BitisSaati;
    QString BaslangicTarihi; // "yyyymmdd"
    QString BitisTarihi;
    int LimitTipi = -1; // 0 a share of the relevant total, 1 a fixed amount
    double LimitDegeri = 0;
};

enum class TTaksitOdemesiSonucu {
    Ulasilamadi, // the probe failed or was not answered
    Reddedildi,  // the ERP answered false: nothing was booked
    Tamam,
    YanitYok, // sent after the probe, but no usable answer: the ERP may have booked it
};

// The screen's fields and the head-office calls come through PaymentPorts.h.

// Asks the head office for a gift cheque behind the wait panel. An unreachable
// service shows "Merkeze bağlantı kurulamadı." and gives state -99, as does a
// call that fails after a good probe (without a message).
THediyeCekiBilgisi MerkezdenHediyeCekiSorgula(const QString &cekNo);

// The working folder of the files sent to the service: Temp under the program
// folder, or the system's temporary folder when it cannot be made.
QString ServisDosyalariKlasoru();
