#pragma once

#include <memory>

#include "SelectionForm.h"

namespace Ui {
class TformUnitPrice;
}

// "Birim Fiyat Girişi": the unit price of an item priced at the till.
class TformUnitPrice : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformUnitPrice(QWidget *parent = nullptr);
    ~TformUnitPrice() override;

    // Shows the item with the suggested price (when above 0); the price
    // entered, 0 when the cashier gave up.
    static double BirimFiyatGirisi(const QString &strMalzemeKodu,
                                   const QString &strMalzemeAciklamasi, const QString &strBirimKodu,
                                   double fltSatisFiyati);

    double _fltSatisFiyati = 0;
    double fltTutar = 0;
    QLineEdit *edtMalzemeKodu = nullptr;
    QLineEdit *edtMalzemeAciklamasi = nullptr;
    QLineEdit *edtBirimKodu = nullptr;
    QLineEdit *currEdtTutar = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick();
    void lblButtons_VazgecClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TformUnitPrice> ui;
};
