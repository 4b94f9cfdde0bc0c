/*
 * Shows the shared report filter form with its default fields for the general sales report and
 * hands the cashier, till, currency, date range and rate to the print routine.
 */
#include "UnitSalesRptFilter.h"

#include <QComboBox>
#include <QLineEdit>

#include "GeneralSalesReport.h"

namespace {

TRaporFiltresiTuru Tur()
{
    // Only the title is set: the other members keep the defaults that TRaporFiltresiTuru gives
    // them.
    TRaporFiltresiTuru t;
    t.baslik = "Satış Raporu";
    return t;
}

} // namespace

TformSalesRptFilter::TformSalesRptFilter(QWidget *parent)
    : TRaporFiltreFormu(Tur(), parent)
{
    setObjectName(QStringLiteral("formSalesRptFilter"));
    FormCreate();
}

bool TformSalesRptFilter::SatisRaporu()
{
    TformSalesRptFilter form;
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
    return true;
}

void TformSalesRptFilter::RaporuCalistir(const QDateTime &baslangic, const QDateTime &bitis,
                                         double kur)
{
    GenelSatisRaporuYazdir(edtKasiyerKodu->text().trimmed(), edtKasaKodu->text().trimmed(),
                           cmbDoviz->currentText(), baslangic, bitis, kur);
}
