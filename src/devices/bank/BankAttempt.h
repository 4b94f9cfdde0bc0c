#pragma once

#include <functional>

#include <QString>

#include "DeviceAttempts.h"

class HttpExchange;
class TECRUtility;

// A card charge, refund or void on the bank terminal is written down before it
// goes out (BV_DEVICEATTEMPT) and settled by asking the terminal before a new
// one for the same sale may go. This is the terminal operation's view of that:
// which sale it belongs to, what the cashier decided, and how it ended. The
// wait form fills the inputs on the UI thread before its worker starts and
// reads the outputs after the form has closed.
struct TBankaIslemi
{
    // The sale's control GUID: the next try for the same sale, also after a
    // restart, finds an open operation under it. Empty: a key of its own.
    QString BelgeGuid;
    TKasiyerKarari Karar = TKasiyerKarari::Yok;
    // True once the cashier left the wait; an answer after that stays open.
    std::function<bool()> BeklemeBirakildi;

    // How the last operation ended (Calisti false: no record was involved).
    bool Calisti = false;
    TDenemeSonucBilgisi Sonuc;
    // The amount of the operation that was booked: an earlier request of the
    // same sale may be booked instead of the one asked for now.
    double IslemTutari = 0;
    // The bank day (PBZNO) when it was booked; a later refund needs it.
    int PBZNo = 0;
};

TBankaIslemi &BankaIslemi();
void BankaIsleminiTemizle();

// What the terminal did not answer cleanly leaves open; the cashier is told
// that the next try asks the terminal first.
QString KartSonucuBekleniyorMetni();
// A reply bigger than any the terminal sends is not read.
QString BankaCevabiCokBuyukMetni();
// The terminal's end of day came, but its counter (PBZNO) was not stored.
QString BankaGunSonuSayaciYazilamadiMetni();
// The NBA terminal still works on the earlier transaction.
QString OncekiKartIslemiSurecekMetni();

// The longest reply a bank terminal's service may send.
constexpr qsizetype kBankaEnBuyukCevap = 1024 * 1024;

// The services set no time-out of their own: the HTTP client's 60 s, under the
// test timing scale (never below 2 s, so a loaded test machine does not time out).
void BankaZamanAsimlariniKur(HttpExchange &ex);

// The operation of the current sale on `cihaz` ("ASHBURN", "NBA"), `islem`
// ("SALE", "REFUND", "VOID"), through the attempt record: Gonder and Sor as
// the terminal gives them. The result is left in BankaIslemi().Sonuc, and the
// facade's error fields tell the cashier what happened: `kod`/`mesaj` are the
// terminal's reason when the request itself went out and failed. True when
// the operation is booked.
// `istekNo` is the request's own number when it is known before sending.
bool BankaIsleminiCalistir(TECRUtility &u, const QString &cihaz, const QString &islem, double tutar,
                           const QString &istekNo, TDenemeIslemleri islemler, const QString &kod,
                           const QString &mesaj, const bool &gonderildi);

// An amount that a terminal reports in minor units ("1999"); negative when none.
double BankaKurusMetnindenTutar(const QString &text);
