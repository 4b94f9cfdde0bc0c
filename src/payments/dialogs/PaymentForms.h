#pragma once

// Registers the payment dialogs and the multi-payment screen with the form
// registry and hands the main menu the documents awaiting approval. Called
// once at start-up (later calls do nothing).
void OdemeEkranlariniKaydet();
