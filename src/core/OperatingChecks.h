#pragma once

#include "CorePorts.h"

#include <functional>

#include <QString>

class Database;

// The guards the menus and sale screens consult before the cashier goes on,
// and the spread of a points payment over a saved receipt's lines.

// Checks the parameters a sale needs; shows the first missing one and answers
// false. In fiscal-server mode the device settings are checked after that;
// their notices never change the answer.
bool CheckParametersForSales();

// True when anything still waits for the ERP transfer. A failed look-up
// counts as waiting: the answer never claims what it could not see.
bool GonderilmemisBelgeVarMi();

// False, with "Sistem tarihi güncel değil.", when the newest receipt is dated
// after today; true also in a store without receipts.
bool SistemTarihiGuncelMi();

// In fiscal-server mode with a device kind set: true, with its notice, while
// the device holds a half-finished receipt (MaliFisAcik or IngenicoFisYarimKaldi).
bool EftPosaGonderilmisBelgeMi();

// True when the cashier holds a document of kind 0 (OPERATIONTYPE 1) or
// kind 1 (OPERATIONTYPE 2); false for any other kind.
bool BeklemedeBelgeVarMi(const QString &cashierCode, int kind);

// Asks the integration web service's probe with 10000 ms time-outs; false on
// any error. Safe on any thread.
bool WebServisErisimKontrol();

// The item's stock balance at the head office. False when it cannot be read
// (with "Merkeze bağlantı kurulamadı." when `showMessage` is 1); true with the
// balance otherwise.
bool MalzemeMerkezBakiyesiGetir(int itemRef, int variantRef, int showMessage, double &balance);

// Spreads the points paid on receipt `receiptRef` over its item lines. Runs in
// the connection's open transaction (the posting's), or in one of its own.
// Does nothing and succeeds when the points or the receiving lines' sum are
// not above 0; false on a database error, which must fail the posting.
bool PuanOdemesiniSatirlaraDagit(int receiptRef, double points, Database *connection = nullptr,
                                 QString *error = nullptr);
