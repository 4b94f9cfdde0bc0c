#pragma once

#include "DeviceWaitForm.h"
#include "SaleDevice.h"
#include "vuk/VukTypes.h"
#include "memdata/MemTable.h"

// "VUK507'a gönderiliyor. Lütfen bekleyin...": hands a sale (or a return) to
// the VUK 507 terminal, which takes the payments and prints the fiscal
// document, while the cashier waits.
class TECRUtility;

class TformECRPrintVuk507 : public DeviceWaitForm
{
    Q_OBJECT

public:
    explicit TformECRPrintVuk507(QWidget *parent = nullptr);
    ~TformECRPrintVuk507() override;

    // Sends the document. The lines get their record ids as iTmpRecId; the
    // card details of the terminal go into the caller's payment rows and the
    // item ids into its lines (both by ECRGUID). False with the device
    // object's error in `hataKodu` and `hataMesaji`.
    // `hataGosterildi`: the form showed the error before it closed.
    static bool fnMaliFisYazdir(const TVukBelgeGirdisi &girdi, MemTable &musteri,
                                MemTable &satirlar, MemTable &odemeler, TVukBelgeSonucu &sonuc,
                                QString &hataKodu, QString &hataMesaji,
                                bool *hataGosterildi = nullptr);

    // Inputs
    TVukBelgeGirdisi pbl_Girdi;
    MemTable dxMemSatis;
    MemTable dxMemOdeme;
    MemTable dxMemMusteriBilgileri;
    // Outputs
    TVukBelgeSonucu pbl_Sonuc;
    QString pbl_strHataKodu;
    QString pbl_strHataMesaji;
    bool pbl_boolHataGosterildi = false;

    void IdThreadVuk507YazdirRun();

protected:
    TformECRPrintVuk507(const QString &caption, QWidget *parent);
    // The entry routine of both terminal kinds: fills the form, runs it and
    // hands its results back.
    static bool Calistir(TformECRPrintVuk507 &form, const TVukBelgeGirdisi &girdi,
                         MemTable &musteri, MemTable &satirlar, MemTable &odemeler,
                         TVukBelgeSonucu &sonuc, QString &hataKodu, QString &hataMesaji,
                         bool *hataGosterildi);
    // The terminal's error, shown while the form is still up: a notice
    // raised after it closed could leave the sales screen under the menu.
    void HatayiGoster();

    DeviceWorker &Worker() override;
    void WorkerBody() override;
};

// Hands the form's "left" state to the terminal code for one request, and
// takes it back however the request ends: the utility outlives the form.
class TVukBeklemeBagi
{
public:
    TVukBeklemeBagi(TECRUtility &u, const DeviceWaitForm &form);
    ~TVukBeklemeBagi();
    TVukBeklemeBagi(const TVukBeklemeBagi &) = delete;
    TVukBeklemeBagi &operator=(const TVukBeklemeBagi &) = delete;

private:
    TECRUtility &m_u;
};

// The VUK 507 path of the sale save: the request and result of the save.
bool Vuk507SatisiGonder(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc);
// The inputs of a terminal from the save's request and the quick-return values.
TVukBelgeGirdisi VukGirdisiHazirla(const TSatisCihaziIstegi &istek);

// The receipt copy in the VUK modes: after the cashier confirms, the terminal
// prints the sale with this number (EXTID) once more. Nothing is read back.
void Vuk507FisiYenidenYazdir(const QString &strSaleNumber);
