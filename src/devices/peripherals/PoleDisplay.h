#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "PeripheralSettings.h"

class SerialPort;

// The two-line customer pole display on a serial port: a text and two amounts
// made into two lines by the display type and the line settings, sent with the
// type's control codes. Best effort: a missing or busy port, a write error or
// a bad setting is swallowed and the port closed.

// One update.
struct TDisplayVerisi
{
    int iGonderimYeri = 0;     // 0 item line, 1 labelled amount
    QString strDeger;          // item name or label
    QString strSatirDovizKodu; // written after amounts; empty for none
    double fltBirimFiyat = 0;
    double fltNetToplamTutar = 0;
};

// The writes of one update in their order (each one write to the port); empty
// when the type sends nothing. Amounts are formatted with `tutarFormati`. An
// item line's total of types 1 to 3 is shown in the report currency
// `raporDovizKodu` when that is not empty and `raporKuru` gives it a rate
// above 0; the rate is asked only then.
QList<QByteArray> DisplayYazimlari(const TDisplayAyarlari &ayarlar, const TDisplayVerisi &veri,
                                   const QString &tutarFormati, const QString &raporDovizKodu,
                                   const std::function<double(const QString &)> &raporKuru);

// The sales screen's update (`TformSalesTransactions.DisplayeVeriGonder`): the
// settings as they are now, the session's amount format and report currency.
void DisplayeVeriGonder(SerialPort &ComPort, int iGonderimYeri, const QString &strDeger,
                        const QString &strSatirDovizKodu, double fltBirimFiyat,
                        double fltNetToplamTutar);
// The canteen's update: no currency code and never the report currency.
void MusteriDisplayineYaz(int iGonderimYeri, const QString &strDeger, SerialPort &ComPort,
                          double fltBirimFiyat, double fltNetToplamTutar);

// The serial port component of the sale screens, shared by the pole display
// and the drawer (one update at a time, on the UI thread). Tests may install
// another port (not owned); null restores the real one.
SerialPort &SatisEkraniComPort();
void SatisEkraniComPortunuKur(SerialPort *port);
