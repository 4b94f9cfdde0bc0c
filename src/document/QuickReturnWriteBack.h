#pragma once

#include <QString>

class Database;
class TSatisBelgesi;

// Writes a quick return taken from the head office's copy of a sale back to the
// head office: the returned share of every head-office line and the sale's return
// state. It runs on its own head-office connection (the session's, or `merkez`
// when given) and in one head-office transaction, so a failure leaves the head
// office as it was and a retry never counts a line twice. False with the reason
// in `hata`.
bool HizliIadeMerkezeYaz(TSatisBelgesi &belge, QString *hata = nullptr, Database *merkez = nullptr);
