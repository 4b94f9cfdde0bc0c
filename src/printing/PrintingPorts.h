#pragma once

#include "DesignReport.h"
#include "PrintOutput.h"
#include "Port.h"

// What printing needs of the libraries above it, filled by their registration
// routines (named beside each); one asked for before it is filled is reported
// (Port.h).

// printing screens (BaskiEkranlariniKaydet): the design chooser. Lists the
// report type's designs, prints the chosen one or shows it in the preview; a
// print asked while a chooser is open follows it. True when it ran at once.
Port<bool(TRaporTasarimi, const TDizaynSecimAyarlari &)> &DizaynSecici();

// printing screens (BaskiEkranlariniKaydet): the system printer, named or the
// default one, with the printer dialog when the request asks for it. False
// with the reason in the error text.
Port<bool(const report::LayoutDocument &, const TYazdirmaIstegi &, QString &)> &SistemYazicisi();

// printing screens (BaskiEkranlariniKaydet): whether the system knows any
// printer at all.
Port<bool()> &SistemYazicisiVar();

// device screens (CihazEkranlariniKaydet): the copies of a past receipt on the
// till's device. The fiscal device prints the receipt of that Z number and
// receipt number again; the VUK terminal, once the cashier agrees, the sale of
// that number. A failure is shown by the device layer.
struct TCihazKopyaPortlari
{
    Port<void(const QString &strZNo, const QString &strFisNo)> MaliFisiYenidenYazdir{
        "TECRUtility.fnMaliYazarkasaFisiYenidenYazdir"};
    Port<void(const QString &strSaleNumber)> Vuk507FisiYenidenYazdir{"Vuk507FisiYenidenYazdir"};
};
TCihazKopyaPortlari &CihazKopyaPortlari();
