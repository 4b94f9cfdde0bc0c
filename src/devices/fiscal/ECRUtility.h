#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include "FiscalServerLink.h"
#include "Session.h"
#include "cashbox/CashBoxTransport.h"
#include "peripherals/Umico.h"
#include "memdata/MemTable.h"
#include "vuk/VukTypes.h"

class JsonValue;

struct SessionValues;

// The one device object of the till ("ECRUtility", the fiscal server's
// "BV_ECRCLIENT"). Its operations return true on success and false on a
// device failure, which they describe in pbl_strHataKodu and
// pbl_strHataMesaji; they never raise errors for device failures. The fields
// hold the last reply until the next request clears them. An operation runs
// on a worker or on the UI thread; one runs at a time, and the UI thread
// keeps painting while it waits for its turn or for the server.
class TECRUtility : public QObject
{
    Q_OBJECT

public:
    explicit TECRUtility(QObject *parent = nullptr);
    ~TECRUtility() override;

    // Result fields
    QString pbl_strDonusDegeri;
    QString pbl_strIslemDurumu;
    QString pbl_strHataKodu;
    QString pbl_strHataMesaji;
    QString pbl_strFisGuid;
    QString pbl_strKasaSicilNo;
    QString pbl_strZno;
    QString pbl_strFisNo;
    QString pbl_strEjNo;
    QString pbl_strCihazDepartmanKodlari;
    QString pbl_strBasariliOdemelerinIDsi;
    QString pbl_strBasariliMalzemelerinIDSi;
    QString pbl_strKasaTarih;
    QString pbl_strKasaSaat;
    QString pbl_strAltLabelCaption;
    // Written by the menu workers, read by the main menu.
    std::atomic<bool> pbl_boolBankaMenusuAcik{false};
    std::atomic<bool> pbl_boolSatisModundanCikEkraniAcik{false};
    int pbl_iInlineRetryCount = 0;
    QString v_Reply;

    // Scratch copies of a document for the cash-box, VUK and loyalty operations.
    MemTable dxMemSatis;
    MemTable dxMemOdeme;
    MemTable dxMemMusteriBilgileri;

    void FormCreate();
    void DonusDegerleriniTemizle();
    static QString fnBosluklariSil(const QString &text);
    // The sub-caption of the open card-payment wait form (set by its Part);
    // errors never reach the payment.
    void WaitMsgAltMesajGoster(const QString &text);
    void WaitMsgAltMesajGizle();
    void CihazHatasiniGoster();

    // Fiscal server link
    // How the last request ended on the wire: a whole reply frame, or none
    // (the server did not answer, closed early, or sent a frame refused).
    FiscalServerLink::Result pbl_SonIletim = FiscalServerLink::Result::NotRunning;
    void SunucuyaGonder(const QString &istek);
    bool YaziciyaBaglan();
    bool FisiIptalEt();
    bool FisiIptalEtYeni(const QString &istek);
    bool FisYazdir(const QString &istek);
    bool OdemeYazdir(const QString &istek);
    bool CihazEslemesi(const QString &ipAdresi, const QString &yoksayilan, const QString &kasiyerNo,
                       const QString &kasiyerSifresi, const QString &yoneticiSifresi,
                       const QString &comPortNo, const QString &cihazSicilNo, int portNo,
                       int cihazTipi, int baglantiTipi);
    bool EFTPosSunucusunuCalistir();
    void DonusDegeriniCoz(const QString &donus);
    static QString XmlEtiketDegeriOku(const QString &etiket, const QString &metin);
    bool DosyayaKaydet(const QString &metin, const QString &dosyaAdi);
    static QString fnGetPath();

    // Register operations
    bool PrinterKontrol();
    bool XRaporuAl();
    bool ZRaporuAl();
    void AylikZRaporuAl(const QDate &dtIlkTarih, const QDate &dtSonTarih);
    void MaliYazarkasaZRaporuYenidenYazdir(const QString &strZNo);
    void fnMaliYazarkasaFisiYenidenYazdir(const QString &strZNo, const QString &strFisNo);
    void MaliYazarkasaCekmeceAc();
    void BankaMenusunuAc();
    void PluBilgileriniSil();
    void SatisModundanCik();
    void IngenicoYarimKalanFisiTamamla();

    // Loyalty service (peripherals/Umico.cpp). The settings are filled on the UI
    // thread before the worker starts.
    TUmicoAyarlari UmicoAyarlari;
    bool fnUmicoBakiyeGetir(const QString &strKartNo, double &fltPuan);
    // False also when the checkout was accepted but its payment was not: the
    // identifier and the GUID are then given back all the same.
    bool fnUmicoSatisYap(int belgeTipi, MemTable &satirlar, MemTable &odemeler,
                         const QString &kartNo, bool puanHarca, QString &siparisExtId,
                         QString &siparisGuid);
    bool fnUmicoIadeYap(int belgeTipi, MemTable &satirlar, MemTable &odemeler,
                        const QString &siparisExtId, const QString &kartNo, bool puanHarca,
                        QString &iadeExtId, double &paraIadesi, double &birikenSayi,
                        QString &iadeGuid);

    // VUK 507 and VUK 509 terminals (vuk/). Every request reads the settings
    // of its mode from the session values and takes the next transaction
    // sequence from the store; set when a request of the link ran out of time.
    std::atomic<bool> pbl_boolVukZamanAsimi{false};
    // Set by the wait form around a terminal request: true once the cashier
    // has left the wait, so that a late answer leaves the attempt open.
    std::function<bool()> pbl_BeklemeBirakildi;
    // GetSaleResult: by the order number, once more by the sale number when the
    // terminal does not know the order. Without `CheckOnly` the card details of
    // the reply go into the payment rows and the item ids into the lines.
    bool fnVuk507SatisSonucunuAl(const QString &strSaleNumber, QString &strSaleId,
                                 QString &strStatusId, QString &strMerchantID,
                                 QString &strTerminalID, QString &strSaleUID,
                                 QString &strAcquirerId, MemTable &dxMemData, MemTable &dxMemOdeme,
                                 const QString &OrderNoControlGuid, bool CheckOnly);
    // The parsed reply of GetSaleResult by the order number, unchecked; null
    // when no JSON object came. Throws TVukHatasi when the request failed.
    std::unique_ptr<JsonValue> fnVuk507SatisSonucunuAlDetayli(const QString &OrderNoControlGuid);
    bool fnVuk507FinalizeSale(const QString &strOrderNo);
    bool fnVuk507CancelSale(const QString &strOrderNo);
    bool fnVuk507_PrintOut(const QString &strSaleNumber);
    static QString fnVuk507ConvertSaleStatusId(const QString &strStatusId);
    static QString fnVuk509ConvertSaleStatusId(const QString &strStatusId);
    // Pairing; the reason of a failure goes to `strHataMesaji` only.
    bool Vuk507CihazEslemesi(const QString &strIPAdresi, const QString &strMaliYazarkasaSicilNo,
                             int iMaliYazarkasaPort, QString &strHataMesaji);
    bool Vuk509CihazEslemesi(const QString &strIPAdresi, const QString &strMaliYazarkasaSicilNo,
                             int iMaliYazarkasaPort, QString &strHataMesaji);
    // The whole sale as one CompleteSale, after the order-number check. True
    // when the terminal holds a completed sale under the order number.
    bool fnVuk507SatisYap(const TVukBelgeGirdisi &girdi, MemTable &musteri, MemTable &satirlar,
                          MemTable &odemeler, TVukBelgeSonucu &sonuc);
    // GetReturnableSale: the terminal's view of a sale to take back. The lines
    // whose ECRGUID names one of its items get the item id and its unit price;
    // the payment ids are the terminal's when it names them.
    bool fnVuk507GetReturnableSale(const QString &strSaleNumber, MemTable &dxMemData,
                                   MemTable &dxMemDataOdeme, QString &strSaleId,
                                   QString &strKartOdemeId, QString &strNakitOdemeId);
    // A return of an earlier VUK 507 sale: GetReturnableSale, PartialReturn,
    // then its result read until it is final (within a bound).
    bool fnVuk507IadeYap(const TVukBelgeGirdisi &girdi, MemTable &musteri, MemTable &satirlar,
                         MemTable &odemeler, TVukBelgeSonucu &sonuc);
    // VUK 509: the card part of a document (StartPayment, after a check for an
    // earlier result) and its refund (CancelPayment).
    bool fnVuk509SatisYap(const TVukBelgeGirdisi &girdi, MemTable &musteri, MemTable &satirlar,
                          MemTable &odemeler, TVukBelgeSonucu &sonuc);
    bool fnVuk509IadeYap(const TVukBelgeGirdisi &girdi, MemTable &musteri, MemTable &satirlar,
                         MemTable &odemeler, TVukBelgeSonucu &sonuc);
    // The parsed reply of GetPaymentResult (null when it is no JSON object); an
    // error other than "no earlier result" (5059) is shown. Throws TVukHatasi
    // when the request failed.
    std::unique_ptr<JsonValue> fnVuk509SatisSonucunuAlDetayli(const QString &strSaleNumber,
                                                              const QString &OrderNoControlGuid);
    bool fnVuk509_PrintOut(const QString &strSaleNumber);
    // Reports and end of day of the terminals; the text to show on success.
    bool fnVuk507XRaporuAl(QString &strXRaporMesaji);
    bool fnVuk509XRaporuAl(QString &strXRaporMesaji);
    bool fnVuk507ZRaporuAl(QString &strZRaporMesaji);
    bool fnVuk509ZRaporuAl(QString &strZRaporMesaji);
    bool fnVuk507GunsonuAl(QString &strGunsonuMesaji);
    bool fnVuk509GunsonuAl(QString &strGunsonuMesaji);
    // The transaction sequence to send; the counter advances in the same
    // statement, so two tills never send one value.
    static QString Vuk507IslemSiraNoAl();
    static QString Vuk509IslemSiraNoAl();
    static bool Vuk507IslemSiraNoYaz(qint64 value);
    static bool Vuk509IslemSiraNoYaz(qint64 value);

    // Cash box (cashbox/). The current values of the last successful login and
    // info reply: never cleared, a failed login leaves the old token in place.
    QString CashBoxErisimAnahtari;
    QString CashBoxQrAdresi;
    TCashBoxKimlikBilgileri CashBoxKimlikBilgileri;
    // Base64 of the UTF-8 bytes, standard alphabet with padding, no line breaks.
    static QString fnBase64Kodla(const QString &text);
    // SHA-1 of the text as 40 upper-case hexadecimal digits.
    static QString fnSHA1HexOzet(const QString &text);
    // Reads the cash box's identity, logs in and opens the shift as the
    // integrator kind asks; false without any request when IPNO is blank.
    bool CashBoxCihazaBaglan();
    bool CashBoxShiftAc();
    // Tries the given address and credentials (not the stored ones, except
    // the signing key and the time limit); neither repeats nor mails.
    bool CashBoxBaglantiTest(TTokenEntegratorTipi FTokenEntegratorTipi,
                             const QString &strCashBoxIPAdress, const QString &strCashBoxPort,
                             const QString &strKullaniciAdi, const QString &strSifre,
                             QString &strHataMesaji, QString &strGelenMesaj);
    // Mails "TOKEN Hata Raporu" with the day's device log to the MAILSEND
    // recipients; best effort, its outcome is not reported.
    void CashBoxHatayiMailGonder(const QString &strHataMesaji);
    // Registers a sale or, for document types 2, 3, 6 and 7, a money back of
    // the parent document on the cash box. The tables are copied into the
    // facade's own first; the results are set only on success.
    bool CashBoxSatisYap(int FBelgeTipi, const MemTable &satirlar, const MemTable &odemeler,
                         const MemTable &musteri, const QString &strParentEcrUid,
                         QString &strEcrUid, int &iEcrFicheNo, int &iEcrZNo, int &iEcrShiftDocNo);
    // The cash box's unit code of a till unit code (BV_CARDS TYPE_ 15), else the
    // unit code itself.
    QString fnTokenBirimKoduGetir(const QString &unitCode);
    // The QR text of a receipt registered on the cash box under `ecrUid`.
    QString CashBoxQrMetni(const QString &ecrUid) const;
    // Closes the cash box's shift and stores its closure (BV_CLOSURE TYPE_ 2);
    // `strTokenClosureGuid` then holds the row's CONTROLGUID with braces. A shift
    // the cash box closed is recorded even when its reply lacks members, and the
    // cashier is told. Runs on the UI thread; the screen stays painted meanwhile.
    bool CashBoxZRaporuAl(QString &strTokenClosureGuid);
    // Fills the control tape of the shift into the caller's tables (made by
    // CashBoxKontrolBandiTablolariniKur); rows filled before a failure stay.
    bool CashBoxGetControlTape(MemTable &dxMemData, MemTable &dxMemTape);

    // PashaBank Ashburn terminal (bank/). Every operation opens its own session,
    // reads the settings of the bank terminal row from the session values and
    // the amount (and installment count) from the open bank payment wait form.
    bool fnPashaBankAshburnOpenPos(QString &strToken);
    bool fnPashaBankAshburnClosePos(const QString &strToken);
    bool fnPashaBankAshburnGetEvent(const QString &strToken, QString &strEventName,
                                    QString &strPropertiesJson, bool &boolQueueIsEmpty);
    bool fnPashaBankAshburnCloseDoc(const QString &strToken, const QString &strDocumentNr,
                                    const QString &strOperationId);
    void PashaBankAshburnLockDevice(const QString &strToken);
    bool fnPashaBankAshburnRemoveCard(const QString &strToken);
    bool fnPashaBankAshburnMesajGoster(const QString &strMesaj, const QString &strToken);
    bool fnPashaBankAshburnUnlockDevice(double fltAmount, const QString &strToken);
    bool fnPashaBankAshburnUnlockDeviceTaksit(const QString &strToken);
    bool fnPashaBankAshburnUnlockDeviceVoid(double fltAmount, const QString &strToken);
    bool fnPashaBankAshburnUnlockDeviceIade(double fltAmount, const QString &strToken);
    bool fnPashaBankAshburnAuthorize(double fltAmount, const QString &strToken);
    bool fnPashaBankAshburnInstallment(double fltAmount, int iInstallmentCount,
                                       const QString &strToken);
    bool fnPashaBankAshburnRefund(double fltAmount, const QString &strDocumentNr,
                                  const QString &strRRN, const QString &strToken);
    bool fnPashaBankAshburnVoid(const QString &strOperationId, const QString &strToken);
    bool fnPashaBankAshburnVoidPartial(double fltVoidAmount, double fltOriginalAmount,
                                       const QString &strOperationId, const QString &strToken);
    bool fnPashaBankAshburnCloseDay(const QString &strToken);
    bool fnPashaBankAshburnOdemeAl(int iInstallmentCount, QString &strReceiptText,
                                   QString &strDocumentNr, QString &strCloseDocReceiptText,
                                   QString &strOperationId, QString &strAuthCode, QString &strRRN,
                                   QString &strStan, QString &strCardType, QString &strText,
                                   QString &strState);
    bool fnPashaBankAshburnIadeAl(QString &strReceiptText, QString &strDocumentNr,
                                  QString &strCloseDocReceiptText, QString &strOperationId,
                                  QString &strAuthCode, QString &strRRN, QString &strStan,
                                  QString &strCardType, QString &strText, QString &strState);
    bool fnPashaBankAshburnGunsonu(QString &strGelenCevap);
    // PashaBank NBA terminal (bank/). Each call goes to "http://" + IPNO + ":" +
    // PORTNO + its path with the service's API key ("NbaApiKey" of
    // Deployment.cfg); the payment and the refund poll the transaction until it
    // is final or EMQDELAY seconds have passed.
    bool fnPashaBankNBATransactionStart(const QString &strType, double fltAmount, QString &strTrnID,
                                        QString &strStatus, QString &strState);
    bool fnPashaBankNBATransactionStatus(const QString &strTrnID, QString &strStatus,
                                         QString &strResultJson, QString &strErrorReceipt,
                                         QString &strMerchantReceipt, QString &strCustomerReceipt);
    bool fnPashaBankNBASettlementStart(QString &strGelenCevap, QString &strSettlementReceipt,
                                       QString &strStatus, QString &strState);
    bool fnPashaBankNBAOdemeAl(int iInstallmentCount, QString &strStatus, QString &strReceiptText,
                               QString &strTrnID, QString &strPan, QString &strBatchDate,
                               QString &strBatchID, QString &strTerminalID, QString &strMerchantID,
                               QString &strBankRefNo, QString &strRRN, QString &strResponseCode,
                               QString &strApprovalCode, QString &strStan, QString &strEntryMode);
    bool fnPashaBankNBAIadeAl(QString &strStatus, QString &strReceiptText, QString &strTrnID,
                              QString &strPan, QString &strBatchDate, QString &strBatchID,
                              QString &strTerminalID, QString &strMerchantID, QString &strBankRefNo,
                              QString &strRRN, QString &strResponseCode, QString &strApprovalCode,
                              QString &strStan, QString &strEntryMode);
    bool fnPashaBankNBAGunsonu(QString &strGelenCevap);

    // DualConnector terminal (bank/): the payment, or a refund for the return
    // document types, and the end of day with its printout. The link is made
    // per call (DualConnectorLink.h); without one "-1" / "COM init error".
    bool BankaPOSOdemeAl(QString &strKrediKartNo, QString &strKartSahibi, QString &strAID,
                         QString &strKartSonKullanimTarihi, QString &strAuthCode,
                         QString &strReferenceNumber, QString &strResponseCodeHost,
                         QString &strTerminalID, QString &strMerchantID, QString &strStatus,
                         QString &strGelenCevap, QString &strKartAdi, QDateTime &dtSunucuTarihi,
                         QDateTime &dtTerminalTarihi);
    bool BankaPOSGunsonu(QString &strStatus, QString &strGelenCevap);

    // The amount, installment count and document type of the payment under
    // way (the bank payment wait form's fields; set before an operation starts).
    double pbl_fltBankaTutari = 0;
    int pbl_iBankaTaksitSayisi = 0;
    quint8 pbl_FBankaBelgeTipi = 0;

    // The session values an operation works with: the UI thread's own, a
    // worker's published snapshot.
    static std::shared_ptr<const SessionValues> Oturum();

private:
    friend class TIslemSirasi;
    friend class TCashBoxIslemi;
    // True when the trimmed reply is not empty and ISLEMDURUMU is "0".
    bool CevapBasarili() const;
    void HataBildir() const;
    bool GovdesizGonder(int islemTipi);
    QString GovdesizIstek(int islemTipi) const;

    std::recursive_mutex m_islemSirasi;

signals:
    // The lower line of the bank payment wait form changed (any thread).
    void AltMesajDegisti(const QString &text);
};

// The control tape's header table (dxMemControlTape) and document table
// (dxMemControlTapeData) with their fields, empty and open.
void CashBoxKontrolBandiTablolariniKur(MemTable &dxMemControlTape, MemTable &dxMemControlTapeData);

// The instance of the run; null until it is made.
TECRUtility *ECRUtility();
TECRUtility *ECRUtilityOlustur(); // makes it when missing
// Frees it after the device workers have ended (tests, exit).
void ECRUtilityKaldir();

// At exit in the fiscal-server mode: the device workers still under way are
// stopped and the fiscal server program this till started is ended by its
// process id; a server that was found running is left alone.
void MaliSunucuIsleriniBitir();
