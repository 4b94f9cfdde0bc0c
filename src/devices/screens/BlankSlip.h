#pragma once

class QPrinter;

// The blank slip that opens a drawer wired to the receipt printer: one page
// holding a single blank, printed on the default printer without any dialog.
// A missing printer or a print error is swallowed.
void BosFisYazdir();
// The slip on the given printer: custom page, 6.35 mm bottom and right
// margins, one blank in 1-point Arial. False when the printer refuses it.
bool BosFisSayfasiniYazdir(QPrinter &yazici);
