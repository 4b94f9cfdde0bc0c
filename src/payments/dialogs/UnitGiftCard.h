#pragma once

#include <memory>

#include "PaymentWidgets.h"

namespace Ui {
class TformGiftCard;
}

class QLabel;
class QLineEdit;

// "Hediye Kartı": sells a new card number loaded with points, or in refund mode
// pays a card's point balance back in cash.
class TformGiftCard : public TOdemeDiyalogu
{
    Q_OBJECT
public:
    explicit TformGiftCard(QWidget *parent = nullptr);
    ~TformGiftCard() override;

    static void HediyeKartiAc();
    static void HediyeKartiIadeEt();

    bool boolIade = false;
    TTutarKutusu *currEdtTutar = nullptr;
    QLineEdit *edtCustCardNo = nullptr;
    LabelButton *lblOperation_PuanGetir = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick() override;
    void KartPuanBakiyesiniGetir();

private:
    void KartNoyuTemizle();

    std::unique_ptr<Ui::TformGiftCard> ui;
};
