#pragma once

#include <QString>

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
