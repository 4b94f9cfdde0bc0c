#pragma once

#include <memory>

#include "SelectionForm.h"

namespace Ui {
class TformFindInvoice;
}

class QLineEdit;

// "Cari Kart Ara": the local customer card of an ERP invoice number.
class TformFindInvoice : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformFindInvoice(QWidget *parent = nullptr);
    ~TformFindInvoice() override;

    // True with the customer's LOGICALREF when one was found.
    static bool fnFaturaNoyaGoreCariReferansiGetir(int &iMusteriKartReferansi);

    QLineEdit *edtFaturaNo = nullptr;
    int iMusteriKartReferansi = 0;
    void lblButtons_TamamClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TformFindInvoice> ui;
};
