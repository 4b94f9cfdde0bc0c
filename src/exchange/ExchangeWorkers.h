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
// Applies the staged job behind its wait dialog and starts the write-back of its
// result in every case (UI thread); true when the data was applied, false also
// when nothing was staged.
bool AlinanVerileriIsle();
// After a save, hold, cancel or approval send: applies staged data as the apply
// timer would, on the idle sale screen (UI thread); true when it was applied.
bool BekleyenVerileriIsle();

// Hands the bodies above to the data module's timers.
void VeriAlisverisiIscileriniKur();
