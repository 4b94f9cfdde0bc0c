/*
 * Lets the sales-menu screens change a document's customer through one of two pickers. Both
 * functions take the same path: the picker fills local variables by reference, and only a true
 * result is written to the TMenuBelgesi, so a false return leaves the document as it was.
 */
#include "MenuCustomer.h"

#include "MenuLines.h"
#include "UnitCustomerCardNum.h"
#include "UnitCustomerList.h"
#include "UserRights.h"

bool MenuMusterisiniListedenSec(TMenuBelgesi &belge)
{
    if (CheckUserRight(128, false, true))
        return false;
    int cari = 0, crm = 0, referans = 0, kartTipi = 0, satisDurumu = 0;
    QString kartNo, adi, soyadi;
    bool kaldirildi = false;
    if (!TformCustomerList::MusteriKartiGetir(cari, crm, referans, kartTipi, satisDurumu, kartNo,
                                              adi, soyadi, kaldirildi, false, 0, false))
        return false;
    // The picker can also return true to have the customer taken off. That case is tested first,
    // because there is then no name to join.
    if (kaldirildi)
        belge.MusteriyiKaldir();
    else
        belge.MusteriyiAl(adi + QStringLiteral(" ") + soyadi, kartNo, cari, crm, referans,
                          kartTipi);
    return true;
}

bool MenuMusterisiniKartNoIleSec(TMenuBelgesi &belge)
{
    int cari = 0, crm = 0, referans = 0, kartTipi = 0, satisDurumu = 0;
    QString kartNo, adi, soyadi;
    if (!TformCustomerCardNum::MusteriKartiGetir(cari, crm, referans, kartTipi, satisDurumu, kartNo,
                                                 adi, soyadi))
        return false;
    belge.MusteriyiAl(adi + QStringLiteral(" ") + soyadi, kartNo, cari, crm, referans, kartTipi);
    return true;
}
