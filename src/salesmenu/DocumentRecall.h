#pragma once

#include <functional>

#include <QString>

#include "ReceiptJournal.h"

class MemTable;
class TSatisBelgesi;

// Switches a memory table's before-post handling (the journal mirror) off for
// its lifetime and back on however the scope is left.
class TOncesiPostDurdurucu
{
public:
    explicit TOncesiPostDurdurucu(MemTable &tablo);
    ~TOncesiPostDurdurucu();
    TOncesiPostDurdurucu(const TOncesiPostDurdurucu &) = delete;
    TOncesiPostDurdurucu &operator=(const TOncesiPostDurdurucu &) = delete;

private:
    MemTable &m_tablo;
    std::function<bool(MemTable &)> m_onceki;
};

// A held document (`CANCELLED` 2) brought back, or a completed sale copied.
enum class TBelgeYuklemeTuru { BekleyenBelge, SatisKopyasi };

enum class TBelgeYuklemeSonucu {
    Yuklendi,
    BaskaKasada, // the held document was taken by another till in the meantime
    Hata,        // `hata` holds the reason; empty when it has been shown already
};

// Loads the stored document `iFisReferansi` onto the empty sale `belge`, then
// writes it into the journal in one transaction; a recall deletes the held rows
// in that same transaction. Memory and journal never differ: on any refusal the
// screen is emptied and the database stays as it was. `ekran` gives the
// screen's fields (the journal's hooks).
TBelgeYuklemeSonucu BelgeyiSatisaYukle(TSatisBelgesi &belge, int iFisReferansi,
                                       TBelgeYuklemeTuru tur, const TFisGunluguEkrani &ekran,
                                       QString &hata);

// The item name of a payment's info line; empty for other types.
QString OdemeBilgiSatiriAdi(int odemeTipi);
// `CONVFACT` from the stored unit factors: a factor that rounds to 0 counts as 1.
double BirimKatsayisi(double convFact1, double convFact2);
// The line GUID `RESERVEDTEXT` holds, with or without braces; null when none.
QUuid SaklananSatirGuidi(const QString &reservedText);
