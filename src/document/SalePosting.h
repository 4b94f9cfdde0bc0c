#pragma once

#include <functional>

#include <QDate>
#include <QDateTime>
#include <QString>

#include "AlterationSlip.h"
#include "ReceiptPrintArgs.h"
#include "memdata/MemTable.h"

class Database;
class TSatisBelgesi;

// Results of the device that took the receipt, as the posting writes them.
struct TCihazSonuclari
{
    bool boolMaliFisYazdirildi = false;
    int iEcrZNo = 0;
    int iEcrFisNo = 0;
    QString strEcrFisUid;
    QString strKasaSicilNo;
    QString strBelgeBarkodu;
    QString strExtID;
    QString strEcrInvoiceNo;
    bool boolVuk507EFatura = false;
    bool boolVuk507EArsiv = false;
    bool boolVuk509EFatura = false;
    bool boolVuk509EArsiv = false;
};

// The stored sale as the gift-cheque promotion reads it once the screen has
// been reset for the next sale: copies of its lines and payments, its totals
// and the fields of the screen.
struct TKaydedilenSatis
{
    int FBelgeTipi = 0;
    MemTable Satirlar;
    MemTable Odemeler;
    double NetToplam = 0;
    QString MusteriKartNo;
    QString TicariIslemGrubu;
    QString XmlFisHediyeCeki;
    bool boolPrintHediyeCeki = false;
    int iBranch = 0;
    int iLogoCrmRef = 0;
    QDateTime dtTarih;
};

// What the posting needs of the sales screen: the values of its fields and
// the hooks for what only the screen or a later subsystem can do. An empty
// hook does nothing (no print, no alteration slip).
struct TSatisSonlandirmaEkrani
{
    QString MusteriKartNo;  // text of the customer card number field
    int FiyatListesiNo = 0; // price list in use (PTYPE)
    bool EFaturaPaneliGorunur = false;
    bool EArsivPaneliGorunur = false;
    QString MusteriBakiyeMetni;  // the balance shown for the customer
    QString EkrandakiPuan;       // edtPoint, the customer's points shown
    QString EkrandakiPuanTutari; // edtPointPrice
    bool VarsayilanTasarim = true;

    // Widget part of the reset after a committed posting (captions, entry
    // field, "1x", price list, risk limit, panels).
    std::function<void()> EkraniSifirla;
    std::function<void(const QString &)> DurumCubugunaYaz; // status bar panel 5
    std::function<void()> OdemeleriSil;                    // lblOperation_OdemeleriSilClick
    // The head-office probe of a quick return; absent counts as unreachable.
    std::function<bool()> MerkezBaglantiKontrol;
    // The quick-return write-back at the head office; absent writes nothing.
    std::function<bool(TSatisBelgesi &, QString *hata)> HizliIadeMerkezeYaz;
    std::function<void(const TFisYazdirmaBilgisi &)> SatisFisiYazdir; // ArkaPlandaFisYazdir
    std::function<void(int iSTFicheRef)> MasrafFisiYazdir;
    std::function<void(const TFisYazdirmaBilgisi &)> IptalBelgesiYazdir; // IptalFisiYazdir
    // Called after the commit with the sale's values taken before the reset.
    std::function<bool(TSatisBelgesi &, const TTadilatFisiDegerleri &)> TadilatFisiOlustur =
        &::TadilatFisiOlustur;
    std::function<void(int iSTFicheRef, TKaydedilenSatis &satis)> HediyeCekiPromosyonu;
};

// The values the alteration slip takes from the sale and the screen's fields,
// captured before the reset.
TTadilatFisiDegerleri TadilatFisiDegerleriniAl(const TSatisBelgesi &belge,
                                               const TSatisSonlandirmaEkrani &ekran);

// Writes the open receipt into BV_STFICHE, BV_STLINE, BV_STPAYMENT,
// BV_PAYTRANS, BV_SLTRANS and BV_PUANLINE and deletes this register's journal,
// all in one transaction on the document's store connection. On failure
// nothing is written, the journal is marked so that the next save skips the
// devices, the error is shown and the receipt stays as it was. True when
// committed; `iSTFicheRef` is then the new header.
bool LokalSatisSonlandir(TSatisBelgesi &belge, TSatisSonlandirmaEkrani &ekran, int iCancelled,
                         int &iSTFicheRef, bool boolPuanKazandir, bool boolOnayaGonder,
                         bool boolFaturaSeriNoArttir, const TCihazSonuclari &cihaz);

// A closed receipt whose payments do not cover its net total, both at amount
// precision (what is paid beyond it is change, as before). Every road to a
// completed posting refuses such a receipt with "Eksik ödeme yapılamaz.".
bool OdemesiEksikMi(const TSatisBelgesi &belge);

// The customer's balance printed after a document.
double BelgeSonrasiBakiyeHesapla(int belgeTipi, int belgeDurumu, double oncekiBakiye,
                                 double belgeToplami);
