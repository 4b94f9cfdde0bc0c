#pragma once

#include <QString>

#include "JsonValue.h"

class Database;
class MemTable;
class TECRUtility;
class TVukIstegi;
struct SessionValues;
struct TVukBelgeGirdisi;

// What the VUK 507 sale and return requests are built of.

// The CompleteSale request of the facade's document tables, its
// TransactionHandle last.
JsonValue Vuk507SatisIstegi(TECRUtility &u, TVukIstegi &istek, const TVukBelgeGirdisi &girdi,
                            const QString &siparisNo);

// "CustomerParty" of the customer row; false when the customer is a person
// without a name, who is not sent. `temizle`: the tax office and the address
// go through OzelKarakterleriTemizle.
bool VukMusteriBilgisi(MemTable &musteri, bool temizle, JsonValue &party);

// "AdditionalInfo": the till's register code and the cashier's name, printed.
JsonValue VukKasaBilgisi(const SessionValues &s);

// The "PriceEffect" object of a rate (types 1 and 4) or an amount (2 and 3).
JsonValue VukFiyatEtkisi(int type, const JsonValue &rate, const JsonValue &amount);

// A new order number for the open receipt (braced, upper case): it becomes the
// CONTROLGUID of this till's journal header.
QString VukSiparisNumarasiniYenile(Database *db);
