#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;
class MemTable;
class TSatisBelgesi;

// The number series of the printed receipt or invoice number (`RECEIPTNR`).
enum class TBelgeSerisi {
    Yok, // no number, nothing advanced
    Fis,
    EFatura,
    EArsiv,
    Fatura,
    ToptanFatura,
    Irsaliye,
    Iade,
};

// Which panel the sales screen shows for the chosen series.
enum class TEFaturaPaneli { Yok, EFatura, EArsiv };

struct TBelgeSerisiSecimi
{
    TBelgeSerisi Seri = TBelgeSerisi::Yok;
    TEFaturaPaneli Panel = TEFaturaPaneli::Yok;
};

// The series of the open receipt by its type, kind, customer card and the
// e-document parameters; the first matching rule wins.
TBelgeSerisiSecimi BelgeSerisiSec(const TSatisBelgesi &belge);
// The same over plain values; `eFaturaKullanicisi` is asked only when it matters.
TBelgeSerisiSecimi BelgeSerisiSec(int belgeTipi, int evrakTipi, bool musteriKartiVar,
                                  bool eFaturaKullanicisi);

// The current number of a series: prefix + counter, empty when either is unset
// or for TBelgeSerisi::Yok; a failed read is reported in `error`.
QString SeriBelgeNoGetir(TBelgeSerisi seri, Database *connection = nullptr,
                         QString *error = nullptr);
// Moves the series' counter on after a completed document; false when nothing
// was advanced (no series, an empty number, a failed write), with `error` set
// only when a read or the write failed.
bool SeriNoIlerlet(TBelgeSerisi seri, MemTable &lines, Database *connection = nullptr,
                   QString *error = nullptr);

// The number of the series chosen for the open receipt.
QString BelgeNumarasiBelirle(const TSatisBelgesi &belge, Database *connection = nullptr);

// What the sales screen shows: the number for `edtFaturaNoBilgi` and the panel.
// `NumaraVar` is false when no rule matched: the field then keeps its old text.
struct TFaturaNoBilgisi
{
    bool NumaraVar = false;
    QString Numara;
    TEFaturaPaneli Panel = TEFaturaPaneli::Yok;
};
TFaturaNoBilgisi FaturaNoBilgisiniGetir(const TSatisBelgesi &belge, Database *connection = nullptr);

// The numbers one posting takes: the daily numbers of its documents, the
// series' number (`RECEIPTNR`) and its advance, the document number (`DOCNO`)
// and the Z number, in the posting's transaction.
struct TBelgeNumaralari
{
    int FisNo = 0; // FICHENO of the first document; the others follow it
    QString ReceiptNr;
    QString BelgeNo;
    int ZNo = 1;
    // The series' next number and its column, when the posting writes it with
    // its rows (empty otherwise: advanced here already, or nothing to advance).
    QString IlerlemeKolonu;
    QString IlerlemeNumarasi;
};

// Takes them. `fisAdedi` daily numbers for documents dated `gun`; the series
// advances (by the pages of `satirlar`) when `ilerlet`. On PostgreSQL one
// statement raises the counters of the parameters row, reads the series, the
// number template and the Z number and, when `ekSecim` is given, the values of
// those select-list items too (`ekOkundu`); the row then stays locked until the
// transaction ends. Elsewhere, and for a store without a parameters row, they
// are taken one by one. False with the reason in `hata`.
bool BelgeNumaralariniAl(Database &db, TBelgeSerisi seri, bool ilerlet, MemTable &satirlar,
                         const QDate &gun, int fisAdedi, const QStringList &ekSecim,
                         TBelgeNumaralari &numaralar, QList<QVariant> &ekDegerler, bool &ekOkundu,
                         QString &hata);
