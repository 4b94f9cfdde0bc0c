#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "CorePorts.h"

class Database;
class QThread;
class QTimer;

// The values the exchange workers and the UI thread share, each read and
// written whole.
struct ExchangeState
{
    std::atomic<bool> boolAlinanVeriVar{false};         // a job's data is staged
    std::atomic<quint8> iBekleyenMesajTipi{255};        // type of the staged job, 255 none
    std::atomic<int> iBekleyenMesajReferansi{0};        // its LOGICALREF, 0 none
    std::atomic<qint64> dtSonVeriAlmaTarihi{0};         // ms since the epoch, 0 never this run
    std::atomic<bool> boolVeriIsleniyor{false};         // the apply timer applies
    std::atomic<bool> boolBekleyenVeriIsleniyor{false}; // a sale screen applies after a save
    std::atomic<bool> boolCariAktarimiSuruyor{false};   // the ERP worker transfers customers
    std::atomic<bool> boolProgramKapaniyor{false};      // the exit has begun
};
inline ExchangeState g_exchangeState;

inline std::atomic<bool> &boolAlinanVeriVar = g_exchangeState.boolAlinanVeriVar;
inline std::atomic<quint8> &iBekleyenMesajTipi = g_exchangeState.iBekleyenMesajTipi;
inline std::atomic<int> &iBekleyenMesajReferansi = g_exchangeState.iBekleyenMesajReferansi;
inline std::atomic<qint64> &dtSonVeriAlmaTarihi = g_exchangeState.dtSonVeriAlmaTarihi;
inline std::atomic<bool> &boolVeriIsleniyor = g_exchangeState.boolVeriIsleniyor;
inline std::atomic<bool> &boolBekleyenVeriIsleniyor = g_exchangeState.boolBekleyenVeriIsleniyor;
inline std::atomic<bool> &boolCariAktarimiSuruyor = g_exchangeState.boolCariAktarimiSuruyor;
inline std::atomic<bool> &boolProgramKapaniyor = g_exchangeState.boolProgramKapaniyor;

// The label-design barcode the event adjusts.
enum class TBarkodTipi { EAN8, EAN13, Code128 };
struct TEtiketBarkodu
{
    QString Data;
    int Tag = 0;
    TBarkodTipi Symbology = TBarkodTipi::Code128;
    double BarWidth = 0;
};
// The symbology by the data's length: 8 EAN-8, 13 EAN-13, otherwise Code 128.
TBarkodTipi BarkodTipiBelirle(const QString &data);

// The data module: the store connection of the session, the exchange timers
// and their workers. One instance for the whole run, on the UI thread.
class TDM : public QObject
{
    Q_OBJECT

public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // The module of the run, null before the connect step and after the release.
    static TDM *Instance();

    // Opens the store connection and the session around it, then LoadParameters.
    // False with the reason in `error` when the server does not answer.
    bool VeritabaninaBaglan(const QString &programFolder, const QString &server,
                            const QString &database, const QString &user, const QString &password,
                            QString *error = nullptr);
    bool LokalBaglantilariKur(QString *error = nullptr);
    Database *ADOConnectionLocal() const { return m_local.get(); }
    void BaglantilariKapat();

    QTimer *TimerMesajKontrol = nullptr;
    QTimer *TimerVerileriAnaTabloyaIsle = nullptr;
    QTimer *TimerVeriGonderMerkezDB = nullptr;
    QTimer *TimerVeriGonder = nullptr;
    QTimer *TimerVeriGonderEArsiv = nullptr;

    // Switch-on rules of the send timers (start-up) and of the receive timer (login show).
    void GonderimZamanlayicilariniAc();
    void MesajKontrolZamanlayicisiniAc(const QString &terminalAdi);
    void ZamanlayicilariDurdur();

    // Timer handlers.
    void TimerMesajKontrolTimer();
    void TimerVerileriAnaTabloyaIsleTimer();
    void TimerVeriGonderMerkezDBTimer();
    void TimerVeriGonderTimer();
    void TimerVeriGonderEArsivTimer();

    // Safe on any thread: the timer is switched on by the UI thread.
    void ZamanlayiciyiAcIste(QTimer *timer);
    // Workers that have not ended yet.
    int CalisanIsciSayisi() const;
    // Waits until every worker has ended.
    void IscileriBekle();

    // Stops the device workers and the fiscal server program this till started.
    void MaliSunucuyuDurdur();

    // The program's own version numbers, compared by CheckDbVersion.
    int SurumMajor = 0;
    int SurumMinor = 0;
    int SurumRelease = 0;
    int SurumBuild = 0;

    void SetcxResourcetoTurkish();
    void ReportPrintppDBBarCodePrint(TEtiketBarkodu &barkod);

private:
    QTimer *ZamanlayiciYap(const char *name, int interval);
    // Starts a self-freeing worker for the timer, which is switched off meanwhile.
    void IsciBaslat(QTimer *timer, const Port<void()> &govde, bool gonderim);

    std::unique_ptr<Database> m_local;
    QList<QPointer<QThread>> m_isciler;
    QList<QTimer *> m_calisanZamanlayicilar;
    bool m_mesajKontrolAcik = false;
};

// Creates the module when it does not exist yet and connects it (VeritabaninaBaglan).
bool VeritabaniBaglantisiBaslat(const QString &programFolder, const QString &server,
                                const QString &database, const QString &user,
                                const QString &password, QString *error = nullptr);

// The texts of the grid library after SetcxResourcetoTurkish (the English ones before).
QString GridKutuphanesiMetni(const QString &english);

void MaliSunucuyuDurdur();

// Where both apply gates may apply the staged data: the sales screen when it is
// idle and no customer card is shown over it, else the installment sale screen
// when idle, else no screen at all (the canteen screen is not asked). Bekle: the
// chosen screen has a sale in progress.
enum class TVeriUygulamaEkrani { Bekle, SatisEkrani, TaksitEkrani, EkranYok };
TVeriUygulamaEkrani VeriUygulamaEkraniniSec();
// The apply of both gates (UI thread): AlinanVerileriIsle with boolVeriIsleniyor
// set; after a success LoadParameters and, on a sale screen, its message memo.
// Errors are swallowed; true when the data was applied.
bool AlinanVerileriUygula(TVeriUygulamaEkrani ekran);
