#pragma once

#include "ReportFilterForm.h"

// "Satış Raporu": the filter of the general sales report.
class TformSalesRptFilter : public TRaporFiltreFormu
{
    Q_OBJECT

public:
    explicit TformSalesRptFilter(QWidget *parent = nullptr);

    // Shows the dialog maximised and modally, and frees it; true.
    static bool SatisRaporu();

protected:
    void RaporuCalistir(const QDateTime &baslangic, const QDateTime &bitis, double kur) override;
};
