#pragma once

#include <array>

#include <QString>

class Database;

// Look-ups over the code cards (`BV_CARDS`) and payment plans (`BV_PAYPLANS`).
// They read the given connection (the session's store connection when none),
// show a failing query as "Hata :" and give their neutral value; nothing raises.

bool SaticiKoduVarMi(const QString &code, Database *connection = nullptr); // TYPE_ 3
// The `NAME` of a surcharge card (`TYPE_` 5).
QString MasrafKartAdiGetir(const QString &code, Database *connection = nullptr);
// Whether any user-defined input (`TYPE_` 9) / output (`TYPE_` 10) slip kind has a name.
bool GirisFisTuruVarMi(Database *connection = nullptr);
bool CikisFisTuruVarMi(Database *connection = nullptr);
// Whether a bank account or credit card (`TYPE_` 4 or 6) has this `CARDREF`;
// without a connection it reads on a store connection of its own.
bool BankaKartiVarMi(int cardRef, Database *connection = nullptr);
// The `NAME` of a price type (`TYPE_` 11 by `CARDTYPE`).
QString FiyatTipiAdiGetir(int priceType, Database *connection = nullptr);
// The trimmed `CODE` of an ERP payment plan (`BV_PAYPLANS` `TYPE_` 1).
QString OdemePlaniKoduGetir(int payPlanRef, Database *connection = nullptr);

// The payment restrictions of the sale's price type, one flag per payment kind 1..9
// (1 cash and 2 card on the sale screen; 3 cash, 4 card, 5 points, 6 gift cheque,
// 7 cheque, 8 order open account, 9 open account in the mixed payment): -1 not
// loaded, 0 allowed, 1 not allowed. Session state of the UI thread.
struct FiyatTipiOdemeKisitlari
{
    int FiyatTipi = 0;
    std::array<int, 9> Bayraklar{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};
const FiyatTipiOdemeKisitlari &OdemeKisitlari();

// Makes `priceType` the sale's price type and loads its restrictions: the i-th
// digit of its `CODE` is the flag of kind i (0 when missing or not a digit); all
// flags stay -1 for an unknown price type.
void FiyatTipiOdemeKisitlariniYukle(int priceType, Database *connection = nullptr);
// True, after telling the cashier "%s fiyat tipi için bu ödeme kullanılamaz.",
// when the sale's price type forbids the payment kind; false while `CASHPRICEAPP`
// switches the restrictions off, for a kind outside 1..9, and on any error.
bool OdemeFiyatTipindeYasakMi(int paymentKind, Database *connection = nullptr);
