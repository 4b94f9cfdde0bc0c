#pragma once

#include <array>

#include <QString>

// The code vocabulary of sales documents. The same numbers hold in the memory
// tables, the journal, the document tables and the head-office copies.

// `TYPE_` of `BV_STFICHE` (`FBelgeTipi`).
enum TBelgeTipi : int {
    btPerakendeSatisFaturasi = 0,
    btToptanSatisFaturasi = 1,
    btPerakendeSatisIadeFaturasi = 2,
    btToptanSatisIadeFaturasi = 3,
    btPerakendeSatisIrsaliyesi = 4,
    btToptanSatisIrsaliyesi = 5,
    btPerakendeSatisIadeIrsaliyesi = 6,
    btToptanSatisIadeIrsaliyesi = 7,
    btSiparisBelgesi = 8,
    btTadilatFisi = 9,
    btTadilatTeslimFisi = 10,
    btSayimFisi = 11,
    btMalzemeGirisFisi = 12,
    btMalzemeCikisFisi = 13,
    btAmbarTransferFisi = 14,
};

// `FICHETYPE` (`FEvrakTipi`).
enum TEvrakTipi : int {
    evFis = 1,
    evFatura = 2,
    evTemlik = 3,
    evEFatura = 4,
};

// `CANCELLED` of `BV_STFICHE`.
enum TBelgeKayitDurumu : int {
    bkTamamlandi = 0,
    bkIptalEdildi = 1,
    bkBekletildi = 2,
};

// `LINETYPE` of `dxMemSatis` and `BV_STLINE`.
enum TSatirTipi : int {
    stSatis = 0,
    stIptal = 1,
    stSatirIndirimi = 2,
    stSiparis = 3,
    stSatirMasrafi = 4,
    stHizmet = 5,
    stBelgeIndirimi = 10,
    stPromosyonBelgeIndirimi = 11,
    stYuvarlamaIndirimi = 12,
    stPuanIndirimi = 13,
    stBelgeMasrafi = 14,
    stHediyeCekiIndirimi = 15,
    stPromosyonSatirIndirimi = 16,
    stOdemeBilgiSatiri = 98, // memory only
    stAraToplamAyraci = 99,  // memory only
};

// `TYPE_` of `dxMemOdeme` and `BV_STPAYMENT`.
enum TOdemeTipi : int {
    otNakit = 0,
    otKrediKarti = 1,
    otMusteriCeki = 2,
    otSenet = 3,
    otPuan = 4,
    otHediyeKartiSatisi = 5,
    otHediyeCeki = 6,
    otHediyeKartiIadesi = 7,
    otUmicoPuan = 8, // points of the loyalty service
    otAcikHesap = 10,
    otSiparisAcikHesap = 11,
    otKasaNakitGiris = 12, // till cash slips only, never a row of an open sale
    otKasaNakitCikis = 13,
    otTaksit = 9000,
    otTaksitIadesi = 9001,
    otBankaHavalesi = 10000,
};

enum TBelgeDurumu : quint8 { bdAcik, bdKapali };
enum TIadeSekli : quint8 { isNormalIade, isHizliIade };
enum TFaturaTipi : quint8 { ftPerakende, ftToptan };
enum TEkranTipi : quint8 { etNormalSatis, etTaksitliSatis, etKantinSatis };
enum TMalzemeTipi : quint8 { mtAdetli, mtTeraziliTutarli, mtTeraziliAdetli, mtTeraziliGramajli };
enum TGirisTipi : quint8 { gtSatis, gtIptal };
enum TOnayDurumu : quint8 { odOnayBekliyor, odOnayaGonderildi, odOnaylandi };

enum TIndirimTipleri : quint8 {
    itYok,
    itMlzYuzdeInd,
    itMlzTutarInd,
    itMlzIndIptal,
    itBelgeYuzdeInd,
    itBelgeTutarInd,
    itBelgeIndIptal,
    itYuvarlamaYuzdeInd,
    itYuvarlamaTutarInd,
    itPromosyonYuzdeInd,
    itPromosyonTutarInd,
    itHediyeCekiYuzdeInd,
    itHediyeCekiTutarInd,
    itMlzYuzdeIndTumSatirlar,
};

enum TMasrafTipleri : quint8 {
    mtYok,
    mtMlzYuzde,
    mtMlzTutar,
    mtMlzIptal,
    mtBelgeYuzde,
    mtBelgeTutar,
    mtBelgeIptal,
};

// Ten discount rates in entry order; 0 is an empty place.
using TArrExtended = std::array<double, 10>;

bool SatisBelgeTipiMi(int belgeTipi); // 0, 1, 4, 5
bool IadeBelgeTipiMi(int belgeTipi);  // 2, 3, 6, 7
// Prices include VAT except in the wholesale types 1, 3, 5 and 7.
bool KdvDahilBelgeTipiMi(int belgeTipi);

// The names the screens show; empty outside the known codes.
QString BelgeTipiAdi(int belgeTipi); // 0 to 7
QString EvrakTipiAdi(int evrakTipi); // 1 to 4
QString OdemeTipiBasligi(int odemeTipi);
// Text of the "İşlem" column of a line grid for a line kind; empty for the
// kinds without one.
QString SatirTipiMetni(int satirTipi);
// The "Teslim" cell of a line grid is a check box on item and order lines only.
bool TeslimKutusuGosterilirMi(int satirTipi);
// The payment types as the payment grids name them.
QString OdemeTipiAdi(int odemeTipi);
// The item name of a discount line by its line type.
QString IndirimSatiriAdi(int satirTipi);
// The customer kinds (iMusteriKartCrmTipi): "Şahıs", "Kurumsal", "Diplomatik",
// "Diğer"; empty outside 0-3.
QString MusteriTipiMetni(int iMusteriKartCrmTipi);

bool MalzemeSatiriMi(int satirTipi); // item and order lines
// Line and document discount lines: negative amounts in memory, positive in
// the journal and the document tables.
bool IndirimSatiriMi(int satirTipi);
double SatirTutariniKayitIcinCevir(int satirTipi, double bellektekiTutar);
double SatirTutariniBellekIcinCevir(int satirTipi, double kayittakiTutar);
