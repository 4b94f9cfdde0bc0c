#pragma once

#include <memory>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QThread>

class Database;

// Where the automatic receipt files of a run go and whose receipts they hold.
struct TOtoFisAyarlari
{
    QString KSCODE;
    QString CalismaKlasoru;     // the working folder, with a trailing "/"
    QString ElTerminaliKlasoru; // ELTERMINALDIR; empty: nothing is copied
};

// The settings of the session (UI thread).
TOtoFisAyarlari OtoFisAyarlariniAl();

// "OTOFIS" + ddmmyyyy + "_" + the receipt reference + "." + the register
// code in three characters (left-padded with "0", a longer one cut). The
// code cannot lead out of the folder: a path separator in it becomes "_".
QString OtoFisDosyaAdi(const QDate &gun, int iSTFicheRef, const QString &ksCode);
// Turkish letters stored as the code page 1254 characters of their code page
// 857 bytes, given back as the letters.
QString OtoFisHarfleriniDuzelt(const QString &metin);
// `deger` by the pattern ("0.00"), with "." as the decimal separator,
// left-padded with "0" to `genislik` or cut to it.
QString OtoFisSayisi(double deger, const QString &bicim, int genislik);

// The records of one receipt, in the file's order; `satirYazildi` tells
// whether it had a line to write. False with the reason on a failed read.
bool OtoFisKayitlariniOku(Database &db, int iSTFicheRef, QStringList &kayitlar, bool &satirYazildi,
                          QString &hata);

// Writes the automatic receipt files of the days from `dtIlkTarih` to
// `dtSonTarih` (only receipt `iSTFicheRef` when it is above 0) on its own store
// connection and copies each into the hand-terminal folder. Its failures go to
// the debug log; nothing reaches the cashier.
class TOtoFisOlusturThread : public QThread
{
    Q_OBJECT
public:
    TOtoFisOlusturThread(int iSTFicheRef, const QDate &dtIlkTarih, const QDate &dtSonTarih,
                         const TOtoFisAyarlari &ayarlar, QObject *parent = nullptr);
    ~TOtoFisOlusturThread() override;

    const int iSTFicheRef;
    const QDate dtIlkTarih;
    const QDate dtSonTarih;
    const bool boolFromWaitWindow = false;
    // The last failure of the run; read after the thread has ended.
    bool boolHataOlustu = false;
    QString strHataMesaji;

    // The day loop; the thread runs it, tests and benchmarks may call it directly.
    void GunleriIsle();

protected:
    void run() override;

private:
    bool GunleriListele(QList<QDate> &gunler, QString &hata);
    bool GunlukFisleriYaz(const QDate &gun, QString &hata);
    QString GunlukDosyaHazirla(const QDate &gun) const;
    void HataYaz(const QString &hata);

    TOtoFisAyarlari m_ayarlar;
    std::unique_ptr<Database> FLocalConnectionHR;
};

// Starts the thread for the receipt and the days and forgets it: the caller
// never waits. The thread frees itself when it ends.
void OtoFisDosyasiOlustur(int iSTFicheRef, const QDate &dtIlkTarih, const QDate &dtSonTarih);
// Waits for the threads still writing (at exit, and in tests). UI thread only.
void OtoFisIsleriniBekle();

// Copies `kaynak` into `klasor` as `ad`: written under a hidden temporary name
// there and renamed, so the folder never shows a partial file. An older file
// of that name is replaced.
bool ElTerminalineKopyala(const QString &kaynak, const QString &klasor, const QString &ad,
                          QString &hata);
// Test hook: runs between the two halves of a copy's write.
void OtoFisKopyaArasiKancasiKur(void (*kanca)());
