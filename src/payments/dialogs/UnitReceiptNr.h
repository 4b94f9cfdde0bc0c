#pragma once

#include <memory>

#include "SelectionForm.h"

namespace Ui {
class TformReceiptNr;
}

class QLineEdit;

// "Makbuz Numarası": the cash-desk receipt number of an approval.
class TformReceiptNr : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformReceiptNr(QWidget *parent = nullptr);
    ~TformReceiptNr() override;

    // True on OK; `strMakbuzNo` takes the trimmed text in every case.
    static bool fnMakbuzNoGirisi(QString &strMakbuzNo);

    QLineEdit *edtKasaIslemNo = nullptr;

    void FormShow() override;
    void lblButtons_TamamClick();

private:
    std::unique_ptr<Ui::TformReceiptNr> ui;
};
