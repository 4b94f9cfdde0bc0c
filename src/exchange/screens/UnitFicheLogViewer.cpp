/*
 * Supplies the ERP rows to the shared report screen and then adds the logged errors.
 */
#include "UnitFicheLogViewer.h"

#include "Connections.h"

TformFicheLogViewer::TformFicheLogViewer(QWidget *parent)
    : TAktarimLogEkrani("Belge Aktarım Raporu", parent)
{
    setObjectName(QStringLiteral("formFicheLogViewer"));
}

void TformFicheLogViewer::AktarimLoglariniGoster()
{
    TformFicheLogViewer form;
    form.exec();
}

bool TformFicheLogViewer::SatirlariOku(const TAktarimRaporuFiltresi &filtre)
{
    Database *db = LocalConnection();
    return db && ErpAktarimSatirlariniOku(*db, filtre, dxMemLogView);
}

void TformFicheLogViewer::SatirlarOkundu()
{
    // Also runs after a failed read, on the rows that came in until then.
    HataMesajlariniGetir(dxMemLogView);
}
