#pragma once

// The three workers of the EFT-POS operations menu. Each runs its operation
// only for its device type, shows nothing and leaves its result unread; the
// menu that starts one closes at once.
void IdThreadEftPosBankaMenusuRun();      // type 2: BankaMenusunuAc (code 50)
void IdThreadEftPosPluSilRun();           // type 9: PluBilgileriniSil (code 53)
void IdThreadEftPosSatisModundanCikRun(); // type 4 or 7: SatisModundanCik (code 51)

// Start the worker components with those bodies; false while the previous
// run of the same component is still under way.
bool EftPosBankaMenusuBaslat();
bool EftPosPluSilBaslat();
bool EftPosSatisModundanCikBaslat();
