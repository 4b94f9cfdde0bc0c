#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include <QDate>
#include <QObject>
#include <QString>

#include "Session.h"
#include "cashbox/CashBoxTransport.h"
#include "peripherals/Umico.h"
#include "memdata/MemTable.h"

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
                         QString &strEcrUid, int &iEcrFicheNo, int &iEcrZNo,
                         int &iEcrShiftDocNo);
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
