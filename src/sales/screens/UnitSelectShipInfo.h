#pragma once

#include <memory>

#include <QDate>

#include "SelectionForm.h"

namespace Ui {
class TformSelectShipInfo;
}

class QDateEdit;

// "Sevkiyat Bilgileri": the shipment date of an order line.
class TformSelectShipInfo : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformSelectShipInfo(QWidget *parent = nullptr);
    ~TformSelectShipInfo() override;

    // Opens on `dtSevkTarihi` (today when it is not a valid date); on "Tamam"
    // writes the chosen date back and answers true, else leaves it.
    static bool fnSevkiyatBilgileri(QDate &dtSevkTarihi);

    QDateEdit *CalendarPickerSevkTarihi = nullptr;

private:
    std::unique_ptr<Ui::TformSelectShipInfo> ui;
};
