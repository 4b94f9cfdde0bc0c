#pragma once

#include <memory>

#include "PaymentApprove.h"
#include "SelectionForm.h"

namespace Ui {
class TformPaymentApprove;
}

class GridView;

// "Onay Bekleyen Belgeler": the held sales and installment collections that
// wait for payment approval, with the payments of the focused one.
class TformPaymentApprove : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformPaymentApprove(QWidget *parent = nullptr);
    ~TformPaymentApprove() override;

    static void OnayBekleyenBelgeler();

    TOnayBekleyenBelgeler Belgeler;
    GridView *grdBelgeler = nullptr;
    GridView *grdOdemeler = nullptr;

    void FormShow() override;
    void OnayBekleyenleriYukle();
    // The button columns of the upper grid on its current row.
    void OnaylaClick();
    void YazdirClick();

private:
    void HucreTiklandi(const QModelIndex &index);

    std::unique_ptr<Ui::TformPaymentApprove> ui;
};
