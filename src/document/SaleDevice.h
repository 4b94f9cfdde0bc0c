#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class MemTable;

// The device that takes a sale in the till's operating mode.
enum class TSatisCihaziTuru {
    MaliYazici, // classic fiscal printer through the fiscal server program
    Vuk507,     // VUK 507 terminal
    Vuk509,     // VUK 509 payment terminal
    CashBox,    // online cash register or tax token
};

// What a sale hands to the device. The tables stay the caller's; a terminal
// may write its card results back into the payment rows (by ECRGUID).
struct TSatisCihaziIstegi
{
    QString KasaKodu;
    QString KasiyerAdi;
    QString BelgeNo;
    QString BelgeBarkodu2;
    int BelgeTipi = 0;
    int EvrakTipi = 0;
    int BelgeDurumu = 0;
    int MusteriReferansi = 0;
    double BrutToplam = 0;
    double NetToplam = 0;
    double MasrafsizNetToplam = 0;
    QString UstBelgeId;            // parent cash-box document of a quick return
    bool KismiKartOdemesi = false; // the first card payment came from the multi-payment screen
    QString FisBarkodu;            // the receipt barcode a VUK terminal prints
    QString BelgeGuid;             // the open document's GUID (fiscal receipt header)
    bool HizliIade = false;        // the document is a quick return
    QList<QPair<int, QString>> TeraziTanimlari; // TYPE_ and FLAG1 of the scale definitions
    MemTable *Satirlar = nullptr;
    MemTable *Odemeler = nullptr;
    MemTable *Musteri = nullptr; // dxMemMusteriBilgileri for the terminals
};

// What the device answered. On failure the ids of the payments it already
// took are still filled, so the caller never charges them again.
struct TSatisCihaziSonucu
{
    int iEcrZNo = 0;
    int iEcrFisNo = 0;
    int iEcrEjNo = 0;
    QString strEcrFisUid;
    QString strKasaSicilNo;
    QString strExtID;
    QString strEcrInvoiceNo;
    bool boolVuk507EFatura = false;
    bool boolVuk507EArsiv = false;
    QStringList OdenenOdemeler; // ECRGUID texts of the accepted payments
    QStringList OdenenSatirlar; // iTmpRecId texts of the accepted lines
    // A VUK terminal gave the open receipt a new order number (its control GUID).
    QString YeniBelgeGuid;
    // The gift-cheque information request the fiscal receipt leaves for the sale.
    QString XmlFisHediyeCeki;
    bool boolPrintHediyeCeki = false;
    QString HataKodu;
    QString HataMesaji;
    bool HataGosterildi = false; // the device's own wait form has shown the error
    // The text shown on failure: code " - " message, or the message alone;
    // with neither, what happened and what to check (CihazHataMetni).
    QString HataMetni() const;
};

// A device's error as the cashier reads it: code " - " message, the message
// alone without a code, the code alone without a message. With neither (no
// answer, a cut or unreadable one) it says so and what to check, never a bare " - ".
QString CihazHataMetni(const QString &hataKodu, const QString &hataMesaji);
// "Cihazdan cevap alınamadı. Cihazın açık ve bağlı olduğunu kontrol ediniz."
QString CihazCevapVermediMetni();

// The fiscal devices and terminals as the sale save sees them. Each call runs
// its device work behind the device's modal wait form and returns its result.
class TSatisCihazi
{
public:
    virtual ~TSatisCihazi() = default;
    // Hands the sale over; true when the device took it.
    virtual bool SatisiGonder(TSatisCihaziTuru tur, const TSatisCihaziIstegi &istek,
                              TSatisCihaziSonucu &sonuc) = 0;
    // Cancels the document on the fiscal device before it is cancelled in the
    // store: device type 8 prints the receipt and cancels it at once, the
    // others cancel the receipt open on the device. True when the device did.
    virtual bool MaliFisiIptalEt(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc);
    // Sends the filled gift-cheque request (ISLEMTIPI 72) to the fiscal device
    // on the UI thread, without a wait form; true when the device took it.
    virtual bool HediyeCekiFisiYazdir(const QString &istek);
    // Opens the till's own cash drawer as CASHDRVTYPE says, on the sale
    // screens' serial port.
    virtual void KasaCekmecesiniAc() = 0;
    // Writes a text and two amounts to the customer pole display on the sale
    // screens' serial port.
    virtual void DisplayeVeriGonder(int iGonderimYeri, const QString &strDeger,
                                    const QString &strSatirDovizKodu, double fltBirimFiyat,
                                    double fltNetToplamTutar) = 0;
};

// The device of the session: the one installed, else the default that the
// device library puts in at its registration (CihazlariKaydet: no fiscal device,
// the drawer and pole display as configured). Without either, every hand-off
// fails with "Cihaz bağlı değil." and the drawer and display do nothing. The
// caller keeps ownership of what it installs; null takes it out again.
TSatisCihazi &SatisCihazi();
void SatisCihaziniKur(TSatisCihazi *cihaz);
void VarsayilanSatisCihaziniKur(TSatisCihazi *cihaz);
