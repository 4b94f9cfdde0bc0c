#pragma once

#include "CorePorts.h"

#include <functional>

#include <QString>
#include <QtGlobal>

class Database;

// The rights and compulsory-entry rules of the logged-in cashier, loaded from
// the cashier's `BV_USERS` row (`TYPE_` 2). UI thread only.

// Fill the lists from `AUTH` (one digit per right) and `COMPULSORY` (";"-separated);
// a failure leaves them empty.
void YetkileriYukle(Database *connection = nullptr);
void ZorunluluklariYukle(Database *connection = nullptr);

// True when the right is denied. The authority group "Z" passes unless `force`
// is set; otherwise 0 allows, 1 denies, 2 needs a supervisor's password, and
// anything else or a number beyond the list denies, except 50, 51, 121 and 128.
bool CheckUserRight(qint16 rightNumber, bool force, bool showMessage);
// Asks a supervisor's password for the right (its number only names it in the
// log); true when one was given.
bool YetkiliSifresiIste(qint16 rightNumber);
// True when the cashier's compulsory-entry rule of that number is set to 1.
bool ZorunlulukVarMi(int ruleNumber);

// The message the sale screens show (`BV_HEADER` TYPE_ 3); empty on error.
QString EkranMesajiGetir();
// The trimmed `GRPCODE` of the customer with that card number; empty when none.
QString MusteriGrupKoduGetir(const QString &cardNo);
