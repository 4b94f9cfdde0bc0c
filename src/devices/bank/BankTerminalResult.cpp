/*
 * Counts document types 0, 1, 4 and 5 as payments.
 */
#include "BankTerminalResult.h"

bool BankaPOSOdemeBelgesi(int belgeTipi)
{
    return belgeTipi == 0 || belgeTipi == 1 || belgeTipi == 4 || belgeTipi == 5;
}
