#pragma once

#include <QDateTime>
#include <QString>

#include "DeviceWaitForm.h"
#include "memdata/MemTable.h"

class QLabel;

// The result slots of a bank terminal payment or refund.
struct TBankaPOSSonucu
{
    QString pbl_strKrediKartNo;
    QString pbl_strKartSahibi;
    QString pbl_strAID;
    QString pbl_strKartSonKullanimTarihi;
    QString pbl_strAuthCode;
    QString pbl_strReferenceNumber;
    QString pbl_strResponseCodeHost;
    QString pbl_strTerminalID;
    QString pbl_strMerchantID;
    QString pbl_strStatus;
    QString pbl_strGelenCevap;
    QString pbl_strKartAdi;
    QString pbl_strDocumentNr;
    QString pbl_strCloseDocReceiptText;
    QDateTime pbl_dtSunucuTarihi;
    QDateTime pbl_dtTerminalTarihi;
};

// "Ödeme alınıyor. Lütfen bekleyin...": a card payment or refund on the bank
// terminal while the cashier waits; the lower line shows what the terminal
// reports. Document types 0, 1, 4 and 5 pay, the others refund.
class TformPOSDevicePrint : public DeviceWaitForm
{
    Q_OBJECT

public:
    explicit TformPOSDevicePrint(QWidget *parent = nullptr);
    ~TformPOSDevicePrint() override;

    // Shows the form modally until the terminal has answered; true when it
    // approved. A failure has been shown as code " - " message.
    static bool BankaPOSIslemi(double fltTutar, quint8 FBelgeTipi, int iTaksitSayisi,
                               TBankaPOSSonucu &sonuc);

    double pbl_fltTutar = 0;
    quint8 pbl_FBelgeTipi = 0;
    int pbl_iTaksitSayisi = 0;
    TBankaPOSSonucu pbl_Sonuc;
    QLabel *lblCaptionAlt = nullptr;
    MemTable dxMemOdeme;

    void IdThreadBankaPOSOdemeAlRun();
    void FormShow() override;

protected:
    DeviceWorker &Worker() override;
    void WorkerBody() override;
};

// True for the document types whose card operation is a payment.
bool BankaPOSOdemeBelgesi(int belgeTipi);
