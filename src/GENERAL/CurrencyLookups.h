#pragma once

#include <QString>

class Database;
class MemTable;

// Currency codes, exchange rates and conversions over `BV_CURRENCYLIST`,
// `BV_EXCHANGE` and `BV_CARDS`. A look-up reads the given connection (the
// session's store connection when none is given), shows a failing query as
// "Hata :" + the driver's message and gives its not-found value; nothing raises.

// The `RATES1` of the currency's newest `EDATE`; 0 when there is none.
double DovizKuruGetir(const QString &currencyCode, Database *connection = nullptr);
// The same by currency type, through its definition row (`TYPE_` 1); 0 when none.
double DovizTipiKuruGetir(int currencyType, Database *connection = nullptr);
// The `CURRTYPE` of a currency code (any list type); 0 when unknown.
int DovizTipiGetir(const QString &currencyCode, Database *connection = nullptr);
// The code of a currency type (any list type); the local currency code when unknown.
QString ParaBirimiKoduGetir(int currencyType, Database *connection = nullptr);
// The code of a currency type's definition row; the local currency code when none.
QString DovizKoduGetir(int currencyType, Database *connection = nullptr);
// The `CURRRATE` of the row of a currency grid whose `CURRCODE` is the code; that
// row becomes the current one. 0 when there is none.
double DovizKuruBul(const QString &currencyCode, MemTable &currencies);
// The `CURRTYPE` of a bank account or credit card (`BV_CARDS` `TYPE_` 4 or 6);
// without a connection it opens a store connection of its own. 0 when none.
int BankaKartiDovizTuruGetir(int cardRef, Database *connection = nullptr);

// amount × rate at six decimals; 0 when the rate is not above 0 or the amount is 0.
double DovizTutariniCevir(double rate, double amount);
// amount ÷ rate at two decimals; 0 when the rate is not above 0.
double DovizTutariHesapla(double rate, double amount);

// "1.234,50 (B)" reads as 1234.5, "1.234,50 (A)" as -1234.5, an unmarked text as 0.
double BakiyeMetniniSayiyaCevir(const QString &balanceText);
