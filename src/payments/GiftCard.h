#pragma once

#include <QString>

#include "SalePosting.h"

class Database;
class MemTable;
class TSatisBelgesi;

// The points rule of gift cards: the first `BV_PROMOTION` row with `TYPE_` 0
// and `LINETYPE` 9 in force now and on today's weekday, the largest
// `LASTTOTAL` first.
struct THediyeKartiKurali
{
    bool Bulundu = false;
    double FirstTotal = 0;
    double PointRate = 0;
    double AvblPointTotal = 0; // money per point
    // A card of this rule gets points: both rates above 0.
    bool Kullanilabilir() const { return Bulundu && PointRate > 0 && AvblPointTotal > 0; }
};
// With `tutar` given, only rules whose `FIRSTTOTAL` is at most that amount.
// False when the query failed (with the driver's message in `hata`).
bool HediyeKartiKuraliniBul(Database &db, const double *tutar, THediyeKartiKurali &kural,
                            QString *hata = nullptr);
// The whole points of an amount: A ÷ money per point, half away from zero; 0
// for a rate that is not above 0.
double HediyeKartiPuani(double tutar, double avblPointTotal);

// What the sale does on the open sales screen comes through PaymentPorts.h;
// with no sale open it works on a document of its own.

enum class THediyeKartiSonucu {
    Reddedildi,    // a check refused with its message; the dialog stays open
    KartNoTekrari, // the card number exists: the field is cleared
    Bitti,         // the sale or refund ran; the dialog closes
};

// The sale of a card of `tutar` on the open sale (or, with none open, on a
// document of its own). Every check runs before anything is written; the card's
// customer is removed again when the receipt cannot be stored.
THediyeKartiSonucu HediyeKartiSat(const QString &kartNo, double tutar);
// The points of a stored gift-card receipt (`BV_PUANLINE` `TYPE_` 0); nothing
// without a usable rule for the amount. False on a database error.
bool HediyeKartiPuanKaydiYaz(Database &db, double tutar, int iSTFicheRef, const QString &kartNo,
                             QString *hata = nullptr);

// The refund of `tutar` from the card. The spend is booked at the head office
// first; only with its reference are the cash refund (`BV_STPAYMENT` `TYPE_` 7)
// and the spent points (`BV_PUANLINE` `TYPE_` 1) written, in one transaction.
THediyeKartiSonucu HediyeKartiIadesiniYap(const QString &kartNo, double tutar);
// The card's point balance in money from the head office (0 when none).
double KartPuanBakiyesiniGetir(const QString &kartNo);

// The sales menu's conditions for "Hediye Kartı" (after its right 23) and, with
// `iade`, "Hediye Kartı İade": an empty sale screen, the points-card item, a
// gift-card points rule in force and a current system date. False after the
// refusing message.
bool HediyeKartiMenusuAcilabilirMi(bool iade);
