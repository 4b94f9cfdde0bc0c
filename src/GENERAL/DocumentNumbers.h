#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class Database;
class MemTable;

// The numbers a document carries: template numbers from `BV_DESIGN` (`TYPE_` 7
// document number, 22 cash transaction, 10 customer card number), the running
// numbers and series of the document kinds in `BV_PARAMETERS`, and the document
// barcodes. Counters shared by the tills of a store are taken in one atomic
// statement, so two tills never get the same value. Every routine reads the
// given connection (the session's store connection when none) and never raises.

// The next document number from the `TYPE_` 7 template; advances `DOCSEQ` when the
// template has a counter row. Empty without template rows, or when the counter
// cannot be taken; a failed read or counter update is reported in `error`.
QString BelgeNumarasiUret(Database *connection = nullptr, QString *error = nullptr);
// One row of a number template (`LINETYPE`, `TEXTLEN`, `VALUE_` of `BV_DESIGN`).
struct TNumaraSablonSatiri
{
    int LineType = 0;
    int TextLen = 0;
    QString Value;
};
// The same number from template rows and a `DOCSEQ` that a caller read and
// advanced itself (with other counters of the row in one statement); only a
// running part (line type 9) reads the store, for its largest number so far.
QString BelgeNumarasiBicimle(const QList<TNumaraSablonSatiri> &rows, qint64 counter,
                             Database *connection = nullptr, QString *error = nullptr);
// The same for the cash-transaction template (`TYPE_` 22) and `DOCSEQ2`.
QString KasaIslemNoOlustur(Database *connection = nullptr, QString *error = nullptr);
// A customer card number from the `TYPE_` 10 template that no customer has yet.
// Empty without template rows, and, after a notice, when the counter has outgrown
// the width of the template's counter row.
QString MusteriKartNoUret(Database *connection = nullptr);
// Adds 1 to this register's card counter (`BV_SEQNO` `TYPE_` 1, made at 1 when
// missing) and gives its new value; empty on failure.
QString MusteriKartSayaciArttir(Database *connection = nullptr);

// The largest `DOCNO` of `BV_STFICHE` matching a LIKE pattern written with "!" as
// its escape character (see BelgeNoDeseniKacir); empty when none matches.
QString EnBuyukBelgeNoGetir(const QString &likePattern, Database *connection = nullptr,
                            QString *error = nullptr);
// A fixed text made literal inside such a pattern ("%", "_", "[" and "!" escaped).
QString BelgeNoDeseniKacir(const QString &text);

// The next number text: "A0009" gives "A0010", "AZ9" "BA0", "999" "000".
QString BelgeNoArttir(const QString &number);

// Series and running numbers of the document kinds; empty text on any error.
QString SonFisSerisiGetir(Database *connection = nullptr);
QString SonFisNoGetir(Database *connection = nullptr);
QString SonFaturaSerisiGetir(Database *connection = nullptr);
QString SonFaturaNoGetir(Database *connection = nullptr);
QString SonToptanFaturaSerisiGetir(Database *connection = nullptr);
QString SonToptanFaturaNoGetir(Database *connection = nullptr);
QString SonIadeSerisiGetir(Database *connection = nullptr);
QString SonIadeNoGetir(Database *connection = nullptr);
QString SonEFaturaSerisiGetir(Database *connection = nullptr);
QString SonEFaturaNoGetir(Database *connection = nullptr);
QString SonEArsivSerisiGetir(Database *connection = nullptr);
QString SonEArsivNoGetir(Database *connection = nullptr);
QString SonIrsaliyeSerisiGetir(Database *connection = nullptr);
QString SonIrsaliyeNoGetir(Database *connection = nullptr);

// Series + separator + number of a kind; empty unless both are non-blank. A
// failed read is reported in `error` (empty when the columns were read).
QString FisBelgeNoGetir(const QString &separator, Database *connection = nullptr,
                        QString *error = nullptr);
QString FaturaBelgeNoGetir(const QString &separator, Database *connection = nullptr,
                           QString *error = nullptr);
QString ToptanFaturaBelgeNoGetir(const QString &separator, Database *connection = nullptr,
                                 QString *error = nullptr);
QString IadeBelgeNoGetir(const QString &separator, Database *connection = nullptr,
                         QString *error = nullptr);
QString EFaturaBelgeNoGetir(const QString &separator, Database *connection = nullptr,
                            QString *error = nullptr);
QString EArsivBelgeNoGetir(const QString &separator, Database *connection = nullptr,
                           QString *error = nullptr);
QString IrsaliyeBelgeNoGetir(const QString &separator, Database *connection = nullptr,
                             QString *error = nullptr);

// Advance a kind's number after its document has been written: once per printed
// page of the sale line table (e-invoice and e-archive always once). True when a
// number was written; an empty number is never advanced. False with `error` set
// when the read or the write failed.
bool FisNoIlerlet(MemTable &lines, Database *connection = nullptr, QString *error = nullptr);
bool FaturaNoIlerlet(MemTable &lines, Database *connection = nullptr, QString *error = nullptr);
bool ToptanFaturaNoIlerlet(MemTable &lines, Database *connection = nullptr,
                           QString *error = nullptr);
bool IadeNoIlerlet(MemTable &lines, Database *connection = nullptr, QString *error = nullptr);
bool EFaturaNoIlerlet(MemTable &lines, Database *connection = nullptr, QString *error = nullptr);
bool EArsivNoIlerlet(MemTable &lines, Database *connection = nullptr, QString *error = nullptr);
bool IrsaliyeNoIlerlet(MemTable &lines, Database *connection = nullptr, QString *error = nullptr);

// The printed lines of a document: with `DOCPRINTROW` 2 (not for returns) the
// groups of equal unweighed item lines plus every weighed one, else every item line.
int BelgeSatirSayisiBul(MemTable &lines, bool isReturn);
// Pages of `lineCount` lines at `pageSize` lines a page; at least 1.
int SayfaSayisiBul(int lineCount, int pageSize);

// The invoice page size (`INVLINECOUNT` of "BVSettings.cfg"); 0 (one page) on error.
// The settings files belong to the core, which installs the reader at start.
int FaturaSatirSayisiGetir();
void FaturaSatirSayisiOkuyucusunuKur(std::function<int()> reader);

// Holds the parameter row of the counters until the transaction on `db` ends, so
// that a series number read after it is the one this document advances: tills
// posting at once take their turns instead of printing the same number.
bool SayacSatiriniKilitle(Database &db, QString *error = nullptr);

// Writes a text into one of the number and series columns of `BV_PARAMETERS`;
// false, without a message, for any other column or on failure (the reason in `error`).
bool ParametreGuncelle(const QString &column, const QString &value, Database *connection = nullptr,
                       QString *error = nullptr);
// The columns ParametreGuncelle accepts.
const QStringList &GuncellenebilirParametreler();

// A new 16-digit document barcode (`FICHEBARCODE`) and 14-digit second barcode
// (`FICHEBARCODE2`), from the current time and random digits.
QString FisBarkoduUret();
QString FisBarkodu2Uret();
