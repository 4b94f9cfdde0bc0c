#pragma once

#include <QList>
#include <QPair>

#include "DeviceAttempts.h"
#include "DeviceWaitForm.h"
#include "FiscalAttempts.h"
#include "FiscalReceipt.h"
#include "SaleDevice.h"
#include "memdata/MemTable.h"

class QListWidget;

// "Mali fiş yazdırılıyor. Lütfen bekleyin...": prints a document's fiscal
// receipt (codes 8 and 9), prints and cancels one (code 4, device type 8), or
// prints only an invoice header (code 10, device type 7) while the cashier
// waits. With more than one card payment it lists the order in which the
// cards are to be read.
class TformECRPrint : public DeviceWaitForm
{
    Q_OBJECT

public:
    explicit TformECRPrint(QWidget *parent = nullptr);
    ~TformECRPrint() override;

    // Prints the receipt. The lines get their record ids as iTmpRecId (the ids
    // the device reports back); the card data of the reply are written into
    // the caller's payment rows (by ECRGUID). False when the device did not
    // print; the device's error has then been shown. The lines and payments
    // requests are attempts of the document: an earlier one whose answer was
    // lost is settled first. `karar` is the cashier's word when the device
    // could not tell; `deneme` gets how the attempts ended.
    static bool fnMaliFisYazdir(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc,
                                TKasiyerKarari karar = TKasiyerKarari::Yok,
                                TDenemeSonucBilgisi *deneme = nullptr);
    // Prints the receipt and cancels it at once (device type 8).
    static bool fnMaliFisSatipIptalEt(const TSatisCihaziIstegi &istek, TSatisCihaziSonucu &sonuc);
    // Prints only the invoice header (device type 7; nothing for the others).
    static bool fnOlivettiMX915BaslikYazdir(const QString &kasaKodu, const QString &kasiyer,
                                            const QString &faturaNo, int belgeTipi,
                                            int musteriReferansi, TSatisCihaziSonucu &sonuc);

    // Inputs
    QString pbl_strKasaKodu;
    QString pbl_strKasiyer;
    QString pbl_strFaturaNo;
    QString pbl_strFisBarkodu;
    double pbl_fltBelgeNetTutari = 0;
    double pbl_fltMasrafHaricBelgeNetTutari = 0;
    quint8 pbl_FBelgeTipi = 0;
    quint8 pbl_FEvrakTipi = 0;
    quint8 pbl_FBelgeDurumu = 1;
    int pbl_iMusteriKartReferansi = 0;
    bool prv_boolSatVeIptalEt = false;
    bool prv_SadeceBaslikYazdir = false;
    QString pbl_strBelgeGuid;
    bool pbl_boolIngenicoHizliIade = false;
    TKasiyerKarari pbl_Karar = TKasiyerKarari::Yok;

    // Outputs
    int pbl_iEcrZno = 0;
    int pbl_iEcrFisNo = 0;
    int pbl_iEcrEjNo = 0;
    QString pbl_strEcrFisUid;
    QString pbl_strKasaSicilNo;
    QString pbl_strBasariliOdemelerinIDsi;
    QString pbl_strBasariliMalzemelerinIDSi;
    QString pbl_strDonusDegeri;
    QString pbl_strHataKodu;
    QString pbl_strHataMesaji;
    QString XmlFisHediyeCeki;
    bool boolPrintHediyeCeki = false;
    // How the receipt's attempts ended (KasiyerSorusu: the cashier decides).
    TDenemeSonucBilgisi pbl_Deneme;

    MemTable dxMemSatis;
    MemTable dxMemOdeme;
    QList<QPair<int, QString>> qryTeraziTanimlari;
    // What the store adds to the document, read on the UI thread before the
    // worker starts.
    TMaliFisVerileri pbl_Veriler;

    QLabel *lblKredikartOkutmaSirasi = nullptr;
    QFrame *pnlButtom = nullptr;
    QListWidget *lvKrediKartListesi = nullptr;

    void FormShow() override;

    // The worker bodies (thread components of the data module).
    void IdThreadMaliFisYazdirRun();
    void IdThreadMaliFisYazdirVeIptalEtRun();
    void IdThreadOlivettiBaslikYazdirRun();

    // Card data of the reply's PAYMENTINFO records into the form's payment
    // rows; false (nothing copied) when the reply is not well-formed XML.
    bool OdemeBilgileriniIsle(const QString &cevap);

protected:
    DeviceWorker &Worker() override;
    void WorkerBody() override;

private:
    // The document's inputs from the caller's request (its lines get their ids).
    void GirdileriAl(const TSatisCihaziIstegi &istek);
    // The results into the caller's; false when the device did not succeed.
    bool SonucuVer(TSatisCihaziSonucu &sonuc) const;
    TMaliFisBelgesi Belge();
    void SonuclariAl(bool malzemeIdleri, const QString &malzemeIdleriMetni);
    void HatayiGoster();
    void MetniGoster(const QString &metin);
    // The receipt's numbers from the store or the device's check, not from a reply.
    void NumaralariAl(const QString &zNo, const QString &fisNo, const QString &ejNo,
                      const QString &fisGuid, const QString &sicilNo);
    // The lines or the payments through their attempt; the outcome is in pbl_Deneme.
    TGonderimSonucu SatirlariGonder(const QString &istek);
    TGonderimSonucu OdemeleriGonder(const QString &istek, const QString &satirIdleri);
    // The device's last receipt as the printer check of this print reported it.
    TMaliFisNumaralari m_kontrol;
};

// The form of the print under way, or null.
TformECRPrint *formECRPrint();
