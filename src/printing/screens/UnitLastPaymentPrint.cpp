/*
 * Opens the shared reprint screen in its collection variant, with the screen kind fixed to normal
 * sale.
 */
#include "UnitLastPaymentPrint.h"

TformLastPaymentPrint::TformLastPaymentPrint(QWidget *parent)
    : TformLastDocPrint(etNormalSatis, TTur::Tahsilat, parent)
{
}

bool TformLastPaymentPrint::SonTahsilatYazdir()
{
    TformLastPaymentPrint form;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
    return true;
}
