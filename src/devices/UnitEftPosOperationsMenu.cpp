/*
 * Opening the card terminal menu returns at once, without any effect.
 */
#include "UnitEftPosOperationsMenu.h"

void TformEftPosOperationsMenu::IslemlerMenusu() {}
