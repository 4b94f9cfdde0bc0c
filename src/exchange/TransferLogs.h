#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class Database;
class MemTable;

// What the transfer report screens list, without widgets: the documents,
// payments and slips of a period with their ERP transfer state and the error
// texts the integration web service logged for the rows it did not take, or
// the documents with their e-document sending state.

enum class TAktarimDurumu { Hepsi = 0, Aktarilanlar = 1, Aktarilamayanlar = 2 };

struct TAktarimRaporuFiltresi
{
    QDateTime Baslangic;
    QDateTime Bitis;
    TAktarimDurumu Durum = TAktarimDurumu::Hepsi;
    bool GunesTakvimi = false; // CALENDARTYPE 2: dates shown as solar dates
};

// The rows' memory table (FICHETYPE, DATE_, TIME_, CASHIERCODE, KSCODE,
// RECEIPTNR, ISSENT, TOTAL, DESCRIPTION, CONTROLGUID, STFICHEREF,
// INSTALLMENTTOTAL, CUSTOMERNAMESURNAME), and the type's name and the date as
// the grid shows them (FICHETYPENAME, DATETEXT).
void AktarimSatirTablosunuKur(MemTable &satirlar);

// "Fiş Tipi": the document types 0 to 7, 1000 "Ödeme" ... 1005 "Kasa Fişi
// Nakit Ödeme"; empty for any other number.
QString AktarimFisTipiAdi(int ficheType);

// The rows of the ERP screen: documents, their payments sent to the ERP and
// the cash and current-account slips, in that order. A database error shows
// its message and ends the reading; the rows read so far stay (false).
bool ErpAktarimSatirlariniOku(Database &db, const TAktarimRaporuFiltresi &filtre,
                              MemTable &satirlar);
// The rows of the e-archive screen: the documents to send or sent, with the
// integrator's error text.
bool EArsivAktarimSatirlariniOku(Database &db, const TAktarimRaporuFiltresi &filtre,
                                 MemTable &satirlar);

// A logged error as the screen shows it: line breaks as blanks, and only what
// follows "Hata Mesaji:" when the marker is there.
QString LogHataMetni(const QString &description);

// The rows (CONTROLGUID, DESCRIPTION) of the service's log answer.
int LogSatirlariniOku(const QByteArray &yanit, MemTable &log);

// Asks the service for the errors of the rows not transferred and writes each
// into "Hata Mesajı" (DESCRIPTION) of the first row of its GUID. Every error
// is ignored: a service that is down or faulting leaves the column empty.
void HataMesajlariniGetir(MemTable &satirlar);
