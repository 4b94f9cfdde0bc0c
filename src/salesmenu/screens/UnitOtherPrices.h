#pragma once

#include <memory>

#include "OtherPrices.h"
#include "SelectionForm.h"

namespace Ui {
class TformOtherPrices;
}

class GridView;
class QComboBox;
class QLineEdit;

// "Diğer Fiyatlar": the open receipt at another price type, its totals and
// currency totals, applied on "Uygula".
class TformOtherPrices : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformOtherPrices(const TDigerFiyatlarGirdisi &girdi, QWidget *parent = nullptr);
    ~TformOtherPrices() override;

    // Shows the dialog over copies of the receipt's tables; on "Uygula"
    // confirmed fills `sonuc` with the re-priced lines and the price type and
    // answers true; otherwise leaves it and answers false.
    static bool fnDigerFiyatlariUygula(const TDigerFiyatlarGirdisi &girdi,
                                       TDigerFiyatlarSonucu &sonuc);

    TDigerFiyatlar &Fiyatlar() { return m_fiyatlar; }
    QComboBox *cmbFiyatTipi = nullptr;
    GridView *cxGridDoviz = nullptr;
    bool prv_boolHesapla = false;

    void lblButtons_UygulaClick();
    void lblButtons_VazgecClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FiyatTipiSecildi();
    void ToplamlariGoster();

    TDigerFiyatlar m_fiyatlar;
    std::unique_ptr<Ui::TformOtherPrices> ui;
};
