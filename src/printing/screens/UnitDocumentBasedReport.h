#pragma once

#include <memory>

#include "BASICFORM.h"
#include "PeriodFields.h"
#include "memdata/MemTable.h"

class GridView;
class LabelButton;
class QLabel;

// "Belge Bazlı Satış Raporu": every sales and return document of a period,
// one row a document, with its amounts (returns negative), its payment types
// and a preview of the document; cancelled ones marked.
class TformDocumentBasedReport : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformDocumentBasedReport(QWidget *parent = nullptr);
    ~TformDocumentBasedReport() override;

    // Shows the list modally and frees it.
    static void BelgeBazliSatisRaporu();

    void FormShow() override;
    void lblButtons_RaporAlClick();

    QDateEdit *dtIlkTarih = nullptr;
    QTimeEdit *tmIlkSaat = nullptr;
    QDateEdit *dtSonTarih = nullptr;
    QTimeEdit *tmSonSaat = nullptr;
    TSolarDatePicker *dtSolarIlkTarih = nullptr;
    TSolarDatePicker *dtSolarSonTarih = nullptr;
    LabelButton *lblButtons_RaporAl = nullptr;
    LabelButton *lblButtons_Kapat = nullptr;
    GridView *grdBelgeler = nullptr;
    QLabel *lblAltToplam = nullptr;
    MemTable dxMemLogView;

private:
    void AltToplamiYaz();

    std::unique_ptr<TDonemAlanlari> m_donem;
};
