/*
 * Shows the shared report filter form set up for the salesman report and, when the base form calls
 * RaporuCalistir, passes the trimmed codes and the date range on to the print routine.
 */
#include "UnitSalesManRptFilter.h"

#include <QLineEdit>

#include "GeneralSalesReport.h"

namespace {

TRaporFiltresiTuru Tur()
{
    TRaporFiltresiTuru t;
    t.baslik = "Satış Elemanı Raporu";
    t.kasiyerKodu = false;
    t.saticiKodu = true;
    t.raporlamaDovizi = false;
    t.sonSaat = QTime(23, 59, 59, 59);
    return t;
}

} // namespace

TformSalesManRptFilter::TformSalesManRptFilter(QWidget *parent)
    : TRaporFiltreFormu(Tur(), parent)
{
    setObjectName(QStringLiteral("formSalesManRptFilter"));
    FormCreate();
}

bool TformSalesManRptFilter::SatisElemaniRaporu()
{
    TformSalesManRptFilter form;
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
    return true;
}

// The rate parameter stays unnamed because this report has raporlamaDovizi switched off in Tur().
void TformSalesManRptFilter::RaporuCalistir(const QDateTime &baslangic, const QDateTime &bitis,
                                            double)
{
    SatisElemaniRaporuYazdir(edtKasaKodu->text().trimmed(), edtSaticiKodu->text().trimmed(),
                             baslangic, bitis);
}
