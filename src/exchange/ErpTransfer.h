#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "ErpAttempts.h"
#include "ErpRequests.h"
#include "ServiceSoap.h"

class Database;
class MemTable;

// The ERP transfer of the send till: every half minute its worker sends what
// the ERP does not have yet (customers, sales documents, installment lines,
// payments, points, gift cheques, cash and card slips, then the documents' POS
// records) through the integration web service, one record a call, and writes
// the reference the ERP answers into the record. A record without one is
// simply picked again by the next run; nothing is shown at the till.

// What one run takes of the session, once at its start.
struct TErpAktarimAyarlari
{
    QString Adres;               // WEBSERVICEADDR, trimmed
    bool SatisGonderimi = true;  // ISSENDERP on: documents and payments go
    bool DosyalariSakla = false; // DEBUGLOG on: the last request files stay
    QString KasaKodu;            // KSCODE
    QString KasiyerKodu;         // the cashier logged in; empty when none
    int Isyeri = -1;             // BRANCH
};
TErpAktarimAyarlari ErpAktarimAyarlariniAl();

// What one step did.
struct TErpAdimSonucu
{
    QString Adim;
    bool Calisti = false;   // it looked for records (not closing, not switched off)
    int Secilen = 0;        // records selected
    int Gonderilen = 0;     // calls made
    int Aktarilan = 0;      // references written back
    int Reddedilen = 0;     // answered without a reference
    int Isaretlenen = 0;    // marked without a call: nothing to send
    bool ServisYok = false; // a probe failed: the rest waits for the next run
    bool Hata = false;      // an error ended the step
    QString HataMetni;
};

struct TErpAktarimSonucu
{
    bool Calisti = false; // passed the gate and had its store connection
    QList<TErpAdimSonucu> Adimlar;
    // The step of that name; null when it did not come to run.
    const TErpAdimSonucu *Adim(const QString &ad) const;
};

// The context of one run: its store connection, request folder, attempts and settings.
class TErpAktarimBaglami
{
public:
    TErpAktarimBaglami(Database &db, const TErpAktarimAyarlari &ayarlar);

    Database &Db;
    const TErpAktarimAyarlari Ayarlar;
    TErpIstekKlasoru Klasor;
    TErpDenemeleri Denemeler;
};

// One record's request: its files in the order they are written and sent.
struct TErpIstekDosyasi
{
    QString Ad;
    std::shared_ptr<MemTable> Tablo;
};
struct TErpIstegi
{
    QList<TErpIstekDosyasi> Dosyalar; // the first carries the record's CONTROLGUID
    bool Gonderilecek = true;         // false: nothing to send, the step marks the record
    bool Atla = false;                // the record is gone: nothing to do
};

// A step in the shape of the step loop: its selection, how a record's request
// is read, sent and written back.
struct TErpAdimi
{
    QString Ad;    // the routine, "CarileriAktar"
    QString Islem; // the operation, "LogoyaCariGonder"
    QString Tablo; // the table of the records; their CONTROLGUID keys the booking
    QString Secim; // LOGICALREF of the records, in sending order
    std::function<bool(TErpAktarimBaglami &, qint64 kayit, TErpIstegi &, QString &hata)> Hazirla;
    std::function<ServisSonucu<QString>(ServiceSoap &, const QStringList &belgeler)> Gonder;
    // The reference an answer carries; the send answer's when not given.
    std::function<int(const QString &cevap)> ReferansOku;
    // Writes an answer with a reference back, inside the run's transaction.
    std::function<bool(TErpAktarimBaglami &, qint64 kayit, const QString &cevap, int referans,
                       const TErpIstegi &, QString &hata)>
        GeriYaz;
    // Marks a record with nothing to send, once the probe has answered.
    std::function<bool(TErpAktarimBaglami &, qint64 kayit, QString &hata)> Isaretle;
};

// The step loop: nothing while the program closes; the selection; one client
// on the run's address for the whole step; for each record, while the program
// is not closing: its request read, the probe (120000 ms; False or an error
// ends the step), its attempt recorded with the GUID it goes out with, its
// files written, the operation (1200000 ms), and a reference above 0 written
// back with the attempt cleared in one transaction. An error ends the step.
TErpAdimSonucu AdimiCalistir(TErpAktarimBaglami &b, const TErpAdimi &adim);

// One run on `db` (the run's own store connection): the steps in their order,
// each behind its own guard. The customer-transfer flag is set from the start
// and cleared before the documents.
TErpAktarimSonucu ErpAktarimiCalistir(Database &db, const TErpAktarimAyarlari &ayarlar);

// The worker's run: the gate (not closing, no apply, an address, this terminal
// is SETINFOTERMINAL), a store connection of its own and the run over it. False
// only when that connection could not be opened.
bool ERPAktarimiYap(const QString &terminalAdi, TErpAktarimSonucu *sonuc = nullptr);

// The rows of a request file: the query on `kayit` (":R") under the file's columns.
std::shared_ptr<MemTable> ErpIstekTablosuOku(Database &db, const TErpIstekKolonlari &kolonlar,
                                             const QString &sql, qint64 kayit, QString &hata);
// Writes the ERP's reference (or a mark) into the record's reference column, only
// while it holds none: a stored reference is never taken back or replaced.
bool ErpReferansiYaz(Database &db, const QString &tablo, qint64 kayit, int referans, QString &hata,
                     const QString &kolon = QStringLiteral("LOGOFICHEREF"));

// The steps.
TErpAdimSonucu CarileriAktar(TErpAktarimBaglami &b);
TErpAdimSonucu CrmReferanslariniTamamla(TErpAktarimBaglami &b);
TErpAdimSonucu SatisBelgeleriniAktar(TErpAktarimBaglami &b);
TErpAdimSonucu TaksitleriAktar(TErpAktarimBaglami &b);
TErpAdimSonucu OdemeleriAktar(TErpAktarimBaglami &b);
TErpAdimSonucu PuanlariAktar(TErpAktarimBaglami &b);
TErpAdimSonucu HediyeCekleriniAktar(TErpAktarimBaglami &b);
TErpAdimSonucu KasaBankaFisleriniAktar(TErpAktarimBaglami &b);
// Two passes: documents the ERP has (or marked -1) still waiting (DOCSTATE 1),
// then those left open (DOCSTATE 0); a failed probe in the first ends the step.
TErpAdimSonucu PosKayitlariniAktar(TErpAktarimBaglami &b);

// The document has a payment of type 11 (order on open account), of type 10 (open account).
bool SiparisliAcikHesapOdemesiVarMi(Database &db, qint64 belge, QString *hata = nullptr);
bool AcikHesapOdemesiVarMi(Database &db, qint64 belge, QString *hata = nullptr);

// The `index`th field (from 1) of the text split at every "©"; empty below 1
// or beyond the last field.
QString AyracliAlanGetir(const QString &text, int index);

// A customer's answer: CRM reference © account reference © shipping-location code.
struct TCariCevabi
{
    int CrmReferansi = 0;   // the text before the first "©", trimmed
    int HesapReferansi = 0; // the second field, trimmed, when it is an integer above 0
    QString SevkiyatKodu;   // the third field as it came
};
TCariCevabi CariCevabiniOku(const QString &answer);

// A payment transaction of a document, as the installment plan reads it.
struct TOdemeHareketi
{
    QVariant CashType; // CASHTYPE; null when none
    int LineNr = 0;
    QDateTime Date;
    QDateTime DueDate;
    double Total = 0;
};
// The installment plan of "BelgeTaksit.xml": LINENR, DATE_, DUEDATE, TOTAL.
QList<QVariantList> BelgeTaksitPlaniniHesapla(const QList<TOdemeHareketi> &hareketler);

// The requests of one record, as the steps send them (tests read them here).
bool CariIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek, QString &hata);
bool SatisBelgesiIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek,
                               QString &hata);
bool TaksitIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek, QString &hata);
bool OdemeIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek, QString &hata);
bool PuanIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek, QString &hata);
bool HediyeCekiIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek, QString &hata);
bool KasaBankaFisiIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, TErpIstegi &istek,
                                QString &hata);
// `ikinciGecis`: the request of the second pass (server time, "A", one payment row).
bool PosKaydiIstegiHazirla(TErpAktarimBaglami &b, qint64 kayit, bool ikinciGecis, TErpIstegi &istek,
                           QString &hata);

// A line of a POS record's "BelgeHareket_POS.xml" before and after the document's
// discount and surcharge shares, and the document's figures the shares come from.
struct TPosSatiri
{
    int AktiviteTipi = 0;         // ACTIVITYTYPE: 0 sale, 1 cancel, 2 return
    double Miktar = 0;            // NETAMOUNT
    double BirimFiyat = 0;        // UNITPRICE
    double SatirIndirimi = 0;     // LINEDISTOTAL
    double SatirIndirimOrani = 0; // LINEDISPROP
    double SatirArtirimi = 0;     // LOCALLINETOTAL
};
// Spreads the document discount (D over NETTOTAL + D) and surcharge (S over
// NETTOTAL - S) over the sale and return lines with a quantity and a price;
// each line from its own values only.
void PosPaylariniDagit(QList<TPosSatiri> &satirlar, double netToplam, double belgeIndirimi,
                       double belgeArtirimi);

// Test hook: called on the worker after each record a step handled (sent,
// refused or marked); nullptr removes it.
void ErpKayitSonrasiKancaKur(std::function<void(const QString &adim, qint64 kayit)> kanca);
