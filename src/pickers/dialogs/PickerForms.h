#pragma once

// Registers the customer, item and other pickers with the form registry and
// puts them under the libraries below (the head office's balance, the serial
// numbers of a promotion's free item). Called once at start-up (later calls do
// nothing).
void SecimEkranlariniKaydet();
