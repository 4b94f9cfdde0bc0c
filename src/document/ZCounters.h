#pragma once

#include <QString>

class Database;

// The till's fiscal counters: in the one row of BV_GENPARAMS the Z number of the
// till (ZNO), of the cash box (ECRZNO) and the bank terminal's end-of-day number
// (PBZNO); in BV_PARAMETERS the bank terminal's last payment document number and
// session token. The store is shared by the tills, so every advance is one
// statement that changes the row and hands back the new value: two tills never
// get the same number. Each routine runs on `connection` (the session's store
// connection when null); a failing query is shown only on the UI thread.

// The counter as it stands; 1 when there is no row, the value is 0 or Null, or
// the query fails. With `error`, a failed read is told there and not shown.
int ZNoGetir(Database *connection = nullptr, QString *error = nullptr);
int EcrZNoGetir(Database *connection = nullptr);
int PBZNoGetir(Database *connection = nullptr);

// Add one to the counter (Null counts as 0) and set CREATEDDATE to now; without
// a row one is made. False when the change could not be saved; `newValue` gets
// the stored value.
bool ZNoArttir(Database *connection = nullptr, int *newValue = nullptr);
bool PBZNoArttir(Database *connection = nullptr, int *newValue = nullptr);
// ECRZNO becomes `reportNumber` + 1, or its own value + 1 when the report number
// is below 1.
bool EcrZNoArttir(int reportNumber, Database *connection = nullptr, int *newValue = nullptr);

// The next payment document number of the bank terminal (PAYMENTDOCNR + 1, Null
// counting as 0), stored and given as text; empty when it could not be taken.
QString OdemeBelgeNoGetir(Database *connection = nullptr);

// The access token of the last bank terminal session; empty when Null.
QString PBSonTokenGetir(Database *connection = nullptr);
// Stores the token; a failure is ignored and the previous token stays.
void PBSonTokenKaydet(const QString &token, Database *connection = nullptr);

// The document number sent to the cash box: the largest DOCNO among today's
// documents of the store (no till filter) + 1; 1 when there is none, it is not
// a number, or the query fails. A read, not a counter: two tills asking before
// either saves get the same number, each for its own cash box.
qint64 GunlukBelgeNoGetir(Database *connection = nullptr);
