#pragma once

// Fills the head-office exchange's ports with its screens (the apply's wait
// dialog). Called once at start-up, before the apply timer can fire.
void VeriAlEkranlariniKaydet();
