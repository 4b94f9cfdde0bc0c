#pragma once

// Installs the printing of the bank end-of-day slip (designs of type 16) and
// the cash-box identity that the end-of-day reports print.
void GunSonuYazicisiniKur();
