#pragma once

#include "ReportFilterForm.h"

// "Malzeme Bazlı Satış Raporu": the filter of the item-based sales report,
// with "Malzeme Bakiyeleri Gösterilsin".
class TformMaterialSalesRptFilter : public TRaporFiltreFormu
{
    Q_OBJECT

public:
    explicit TformMaterialSalesRptFilter(QWidget *parent = nullptr);

    // Shows the dialog maximised and modally, and frees it; true.
    static bool MalzemeBazliSatisRaporu();

protected:
    void RaporuCalistir(const QDateTime &baslangic, const QDateTime &bitis, double kur) override;
};

// Runs the item-based report; with `bakiyeler` (right 24 checked first) the
// items' balances in the till's warehouse are asked from the ERP off the UI
// thread. Opens the chooser of type 23 with the preview; nothing after a
// database error, a denied right or a failed balance call ("Hata :").
void MalzemeBazliSatisRaporuYazdir(const QString &kasiyerKodu, const QString &kasaKodu,
                                   const QString &raporlamaDovizKodu, const QDateTime &baslangic,
                                   const QDateTime &bitis, double kur, bool bakiyeler);
