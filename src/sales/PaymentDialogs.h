#pragma once

#include <QString>

class MemTable;

// The payment dialogs the sales screen opens. Each entry routine shows its dialog
// modally and gives its results back only when it returns true (OK).
//
// The dialogs belong to the payment-dialogs subsystem, which is not in yet: until
// then every one answers as if the cashier had cancelled it.

// Sub-total tender: paid and change are given back in every case (0 without a number).
class TformPayment
{
public:
    static bool AraToplamGiris(double fltTutar, double &fltOdenen, double &fltParaUstu);
};

// Card payment; on OK it also sets the session's payment currency values.
class TformCrdtPymFromMainFrm
{
public:
    static bool KrediKartliOdeme(double fltTutar, double &fltOdenen, double &fltKur,
                                 double &fltDovizTutari, int &iDovizTipi, int &iBankaHesapReferansi,
                                 QString &strDovizKodu, QString &strOdemePlanKodu,
                                 QString &strAciklama);
};

enum TAcilisTipi { atAnaForm };

// Card payment by one button per bank; the same results.
class TformCreditPaymentBtn
{
public:
    static bool KrediKartliOdeme(double fltTutar, TAcilisTipi FAcilisTipi,
                                 bool boolTaksitliSatisEkrani, double &fltOdenen, double &fltKur,
                                 double &fltDovizTutari, int &iDovizTipi, int &iBankaHesapReferansi,
                                 QString &strDovizKodu, QString &strOdemePlanKodu,
                                 QString &strAciklama);
};

// The multi-payment screen: on OK its payment rows are in `dxMemOdenenOdemeler`
// and the caller's currency grid and points-spend table are reloaded.
class TformPartialPaying
{
public:
    static bool EvraklaOdeme(double fltToplam, double fltSiparisToplami, double fltSatisToplami,
                             double &fltOdenen, double &fltParaUstu, MemTable &dxMemOdemeler,
                             MemTable &dxMemPuanHarca, MemTable &dxMemDovizGrid,
                             bool &boolTaksitHareketiVarMi, MemTable &dxMemOdenenOdemeler);
};
