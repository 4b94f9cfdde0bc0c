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

// Flags shared by the UI thread and the exchange workers.
inline std::atomic<bool> boolVeriHazirlandi{false};            // a job's data is staged
inline std::atomic<quint8> bytBekleyenIsTipi{255};             // type of the pending job, 255 none
inline std::atomic<int> iBekleyenIsReferansi{0};               // its reference
inline std::atomic<bool> boolZamanlayiciVeriIsliyor{false};    // the apply timer applies
inline std::atomic<bool> boolKayitSonrasiVeriIsleniyor{false}; // a sale screen applies after a save
inline std::atomic<bool> boolCariAktarimiSuruyor{false};       // the ERP worker transfers customers
inline std::atomic<bool> boolProgramKapaniyor{false};          // the exit has begun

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
