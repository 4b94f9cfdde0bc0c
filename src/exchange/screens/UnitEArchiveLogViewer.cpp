/*
 * Supplies the e-archive rows to the shared report screen, which does the rest.
 */
#include "UnitEArchiveLogViewer.h"

#include "Connections.h"

TformEArchiveLogViewer::TformEArchiveLogViewer(QWidget *parent)
    : TAktarimLogEkrani("E-Arşiv Aktarım Raporu", parent)
{
    setObjectName(QStringLiteral("formEArchiveLogViewer"));
}

void TformEArchiveLogViewer::AktarimLoglariniGoster()
{
    TformEArchiveLogViewer form;
    form.exec();
}

bool TformEArchiveLogViewer::SatirlariOku(const TAktarimRaporuFiltresi &filtre)
{
    Database *db = LocalConnection();
    // Without a local connection nothing is read and the list stays empty.
    return db && EArsivAktarimSatirlariniOku(*db, filtre, dxMemLogView);
}
