#pragma once

#include "ReportFilterForm.h"

// "Satış Elemanı Raporu": the filter of the salesman report.
class TformSalesManRptFilter : public TRaporFiltreFormu
{
    Q_OBJECT

public:
    explicit TformSalesManRptFilter(QWidget *parent = nullptr);

    // Shows the dialog maximised and modally, and frees it; true.
    static bool SatisElemaniRaporu();

protected:
    void RaporuCalistir(const QDateTime &baslangic, const QDateTime &bitis, double kur) override;
};
