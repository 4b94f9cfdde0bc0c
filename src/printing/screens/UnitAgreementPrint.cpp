/*
 * Opens the inherited reprint screen with its kind fixed to TTur::Sozlesme, modal and maximised,
 * as a stack object.
 */
#include "UnitAgreementPrint.h"

TformAgreementPrint::TformAgreementPrint(TEkranTipi ekranTipi, QWidget *parent)
    : TformLastDocPrint(ekranTipi, TTur::Sozlesme, parent)
{
}

bool TformAgreementPrint::SozlesmeYazdir(TEkranTipi ekranTipi)
{
    TformAgreementPrint form(ekranTipi);
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
    return true;
}
