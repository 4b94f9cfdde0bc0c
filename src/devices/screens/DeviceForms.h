#pragma once

// Registers the device library and puts its screens under it: the blank slip
// of a drawer wired to the receipt printer. Called once from main (later calls
// do nothing).
void CihazEkranlariniKaydet();
