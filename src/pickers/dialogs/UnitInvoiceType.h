#pragma once

#include <memory>

#include "SelectionForm.h"

namespace Ui {
class TformInvoiceType;
}

// "Evrak Tipi": receipt ("Fiş", 1) or invoice ("Fatura", 2).
class TformInvoiceType : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformInvoiceType(QWidget *parent = nullptr);
    ~TformInvoiceType() override;

    // 1 unless "Fatura" was pressed.
    static int FisFaturaSec();

    int Sonuc = 1;

private:
    std::unique_ptr<Ui::TformInvoiceType> ui;
};
