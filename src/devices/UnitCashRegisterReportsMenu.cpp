/*
 * Opening the register reports menu returns at once, without any effect.
 */
#include "UnitCashRegisterReportsMenu.h"

void TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu() {}
