#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// Every request that may move money or make a fiscal record (a charge, a
// refund, a void, a receipt, a cash-box document) is written down in the store
// before it goes out and closed with the device's answer. A request whose
// answer was lost stays open; the next step for the same document asks the
// device what became of it before anything new is sent, so a lost reply never
// turns into a second charge or a second receipt, also across a restart.

// Where an attempt stands (BV_DEVICEATTEMPT.STATE).
enum class TDenemeDurumu : int {
    Acik = 0,            // sent (or about to be); the device's answer is not known
    Tamamlandi = 1,      // the device did it
    Reddedildi = 2,      // the device refused it; nothing moved
    Alinmadi = 3,        // the device never received it; sent again under the same number
    KasiyerOnayladi = 4, // no way to ask: the cashier checked the device and said it was done
};

struct TCihazDenemesi
{
    QString Guid;      // the attempt's own key
    QString BelgeGuid; // the document the request belongs to
    QString KasaKodu;
    QString Cihaz;   // "FISCAL", "CASHBOX", "VUK507", "VUK509", "ASHBURN", "NBA"
    QString Islem;   // the operation: "SALE", "REFUND", "VOID", "LINES", ...
    QString IstekNo; // the number the device knows the request by
    double Tutar = 0;
    TDenemeDurumu Durum = TDenemeDurumu::Acik;
    QString Cevap; // the answer it was closed with (masked), or what is known so far
    QDateTime Olusturma;
};

// The calls below use, when given no connection, the session's on the UI
// thread (outside a transaction), else one of the thread's own.

// Writes a new open attempt in a transaction of its own; fills Guid and
// Olusturma. False with the reason when the store did not take it: then the
// request must not be sent.
bool DenemeyiKaydet(TCihazDenemesi &deneme, QString &hata, Database *db = nullptr);
// Closes (or re-marks) the attempt with the device's answer.
bool DenemeyiKapat(const TCihazDenemesi &deneme, TDenemeDurumu durum, const QString &cevap,
                   QString *hata = nullptr, Database *db = nullptr);
// Keeps the attempt open and notes what is known (a number the device gave).
bool DenemeyiGuncelle(const TCihazDenemesi &deneme, QString *hata = nullptr,
                      Database *db = nullptr);
// The newest open attempt of the document at the device (any operation when
// `islem` is empty).
std::optional<TCihazDenemesi> AcikDeneme(const QString &belgeGuid, const QString &cihaz,
                                         const QString &islem = QString(), Database *db = nullptr);
// Every open attempt of the till at the device (all devices when empty), oldest first.
QList<TCihazDenemesi> AcikDenemeler(const QString &kasaKodu, const QString &cihaz = QString(),
                                    Database *db = nullptr);
std::optional<TCihazDenemesi> DenemeGetir(const QString &guid, Database *db = nullptr);
// Every attempt of the document at the device, in the order they were written
// (a device whose requests build on each other reads its state from them).
QList<TCihazDenemesi> BelgeDenemeleri(const QString &belgeGuid, const QString &cihaz,
                                      Database *db = nullptr);

// What the device says of a request whose answer was lost.
enum class TDenemeSonucu {
    Islendi,    // it did it (the asking call filled the caller's result)
    Islenmedi,  // it never received it: it may be sent again, under the same number
    Reddetti,   // it received it and refused it; nothing moved
    Sorulamaz,  // the protocol gives no way to ask about this request: the cashier checks
    Bilinmiyor, // the asking failed (no answer): the attempt stays open for the next try
};

// How a request ended.
enum class TGonderimSonucu {
    Tamam,         // the device did it
    Reddedildi,    // the device refused it (the message says why); nothing moved
    Belirsiz,      // the answer was lost or unusable: the attempt stays open
    KasiyerSorusu, // the device cannot be asked: the cashier must check and decide
    Celiski,       // the device knows the request with another amount: not booked
    KayitYok,      // the store did not take the attempt record: nothing was sent
};

// The cashier's word on an attempt the device cannot be asked about.
enum class TKasiyerKarari {
    Yok,       // not asked yet
    Yapildi,   // the device shows the operation done: book it
    Yapilmadi, // the device shows nothing: send again under the same number
};

// The device's side of one kind of request.
struct TDenemeIslemleri
{
    // Sends the request under `deneme.IstekNo`; Tamam, Reddedildi or Belirsiz,
    // with the device's answer (masked) in `cevap` and the cashier's text in
    // `hata`. It may set `deneme.IstekNo` when the device numbers the request
    // itself; the record keeps the new number.
    std::function<TGonderimSonucu(TCihazDenemesi &deneme, QString &cevap, QString &hata)> Gonder;
    // Asks the device for the fate of an open attempt; null when the protocol
    // gives no way. `cihazTutari` is what the device knows, when it says (else
    // left negative).
    std::function<TDenemeSonucu(const TCihazDenemesi &deneme, QString &cevap, double &cihazTutari)>
        Sor;
    // True once the cashier has left the wait ("Vazgeç"): an answer that comes
    // after that is noted on the record, which stays open for the next step.
    std::function<bool()> BeklemeBirakildi;
};

struct TDenemeSonucBilgisi
{
    TGonderimSonucu Sonuc = TGonderimSonucu::Belirsiz;
    QString Hata;           // for the cashier
    TCihazDenemesi Deneme;  // the record as it stands
    bool Yinelendi = false; // the open record's request was sent again (never received)
    bool Soruldu = false;   // settled from the device's answer to the fate query
};

// Sends `yeni` through `islemler` unless an open attempt of the same document,
// device and operation exists; that one is settled first: asked about, booked
// when the device did it, sent again under its own number only when the device
// never received it, and put to the cashier (`karar`) when it cannot be asked.
// `kontrolMetni` is what the cashier is told to check on the device.
TDenemeSonucBilgisi DenemeIleGonder(TCihazDenemesi yeni, const TDenemeIslemleri &islemler,
                                    const QString &kontrolMetni,
                                    TKasiyerKarari karar = TKasiyerKarari::Yok,
                                    Database *db = nullptr);

// Runs `calistir` (the device's wait form around DenemeIleGonder) and, when the
// device cannot be asked about an earlier request, puts the question to the
// cashier (Evet: done, book it; Hayır: not done, send it again under its own
// number) and runs it once more with the answer. UI thread.
TDenemeSonucBilgisi
KasiyerKarariyla(const std::function<TDenemeSonucBilgisi(TKasiyerKarari)> &calistir);

// The cashier's texts of the flow.
QString KartSonucuAlinamadiMetni(); // "Kart işleminin sonucu alınamadı. POS cihazında son işlemi
                                    // kontrol ediniz."
QString CelisenTutarMetni(double kayitli, double cihazda);
// The question put to the cashier: the check text and "İşlem cihazda yapıldı mı?".
QString KasiyerSorusuMetni(const QString &kontrolMetni);
