#pragma once

// The exchange workers of the data module's timers. Until the sending and the
// apply side are in place, those runs find nothing to do.

// The receive worker: heartbeat and the next job of this register.
void TMesajKontrolThread();
// Copies new documents into the head-office database.
void TVeriGonderThreadMerkezDB();
// Transfers customers, documents and payments to the ERP.
void TVeriGonderThread();
// Sends e-invoices and e-archive invoices.
void TVeriGonderThreadEArsiv();
// Applies the staged data of the pending job (UI thread); 1 on success.
int AlinanVerileriIsle();
// After a save: applies staged data when any waits and the sales screen is idle.
void BekleyenVerileriIsle();

// Hands the bodies above to the data module's timers.
void VeriAlisverisiIscileriniKur();
