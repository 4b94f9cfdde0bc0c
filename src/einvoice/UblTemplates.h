#pragma once

#include <QHash>
#include <QString>

// The fifteen text fragments that join into a UBL-TR invoice. Each is its
// unfilled text with "\n" line ends; filling never changes them, so every
// document starts from the same texts.
struct TUblSablonlari
{
    QString MemoBaslik;
    QString MemoOkcBilgileri;
    QString MemoMusteriBilgileri;
    QString MemoFirmaPerson;
    QString memoMusteriPerson;
    QString MemoBelgeAltiIskArt;
    QString MemoKDVBaslik;
    QString MemoBelgeKDVDetay;
    QString MemoKDVDetaySifirKdv;
    QString MemoKDVBitis;
    QString MemoFaturaToplamlari;
    QString MemoFaturaSatirlariBaslangic;
    QString MemoSatirInidirmArttirim;
    QString MemoFaturaSatirBitis;
    QString MemoFaturaBitis;
};

// The fragments as the program carries them (read once, safe on any thread).
const TUblSablonlari &SablonlariYukle();

using TYerTutucular = QHash<QString, QString>;
// `sablon` with every placeholder of `degerler` replaced in one pass: a value
// is never searched again, so a name that looks like a placeholder stays as
// it is. Placeholders without a value stay.
QString SablonuDoldur(const QString &sablon, const TYerTutucular &degerler);
