#pragma once

#include <memory>

#include "SelectionForm.h"
#include "memdata/MemTable.h"

class GridView;
class QDateEdit;
class QTimeEdit;
class TSolarDatePicker;

namespace Ui {
class TformPaymentsList;
}

// "Tahsilat Listesi": every payment of the completed sales and return
// documents of a period, a document's preview and its collection receipt.
class TformPaymentsList : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformPaymentsList(QWidget *parent = nullptr);
    ~TformPaymentsList() override;

    // Shows the list modally and frees it.
    static void TahsilatListesi();

    void FormShow() override;
    void lblButtons_ListeleClick();
    void lblButtons_YazdirClick();
    void OnizlemeClick();

    MemTable dxMemLogView;
    GridView *grdTahsilatlar = nullptr;
    QDateEdit *dtIlkTarih = nullptr;
    QTimeEdit *tmIlkSaat = nullptr;
    QDateEdit *dtSonTarih = nullptr;
    QTimeEdit *tmSonSaat = nullptr;
    TSolarDatePicker *dtSolarIlkTarih = nullptr;
    TSolarDatePicker *dtSolarSonTarih = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The row count under "Fiş Tipi" and the sum of "Belge Tutarı" under it.
    void AltBilgiyiYaz();

    std::unique_ptr<Ui::TformPaymentsList> ui;
};
