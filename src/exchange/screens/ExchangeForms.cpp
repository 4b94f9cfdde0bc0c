/*
 * Hands the exchange its wait dialog through a port holding a plain function.
 */
#include "ExchangeForms.h"

#include "ExchangePorts.h"
#include "UnitVeriAlDialog.h"

void VeriAlEkranlariniKaydet()
{
    VeriAlPortlari().VeriAlDialogGoster = [](int tip, QString &hata) {
        return TformVeriAlDialog::VeriAlDialogGoster(tip, hata);
    };
}
