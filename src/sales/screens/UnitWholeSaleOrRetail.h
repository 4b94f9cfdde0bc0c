#pragma once

#include <memory>

#include "SalesMenu.h"
#include "SelectionForm.h"

namespace Ui {
class TformWholeSaleOrRetail;
}

// "Fatura Tipi": the retail or the wholesale variant of an invoice.
class TformWholeSaleOrRetail : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformWholeSaleOrRetail(QWidget *parent = nullptr);
    ~TformWholeSaleOrRetail() override;

    // The choice; closing without one answers ftPerakende.
    static TFaturaTipi FaturaTipiSec();

    TFaturaTipi prv_FaturaTipi = ftPerakende;

private:
    std::unique_ptr<Ui::TformWholeSaleOrRetail> ui;
};
