#pragma once

class Database;

// FICHENO of a new document: the store's largest number of today's documents + 1
// (1 when there is none). Read without a lock, so two tills may get the same
// number; FICHENO is not a key. Runs on `connection` (null: the local one), so
// inside the posting's transaction it reads that one. A failing query shows
// "Hata :" + the error and gives 1.
int GunlukFisNoGetir(Database *connection = nullptr);
