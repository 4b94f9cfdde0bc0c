#pragma once

#include <memory>

#include <QList>

#include "CustomerSearch.h"
#include "SelectionForm.h"

namespace Ui {
class TformTCNoDialog;
}

class QLineEdit;

// Asks the ERP for the current accounts of a tax number or national ID before
// a new customer card is made. The caller makes it, reads its results and
// frees it.
class TformTCNoDialog : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformTCNoDialog(QWidget *parent = nullptr);
    ~TformTCNoDialog() override;

    QLineEdit *edtCariVknTCKN = nullptr;
    QString strCariKoduLokal;
    QString strTaxTCNo;
    QList<TErpCari> dxMemCariList;

    // "Sorgula"; the caller may run it directly after setting the number.
    void lblButtons_TamamClick();
    void lblButtons_VazgecClick();

private:
    std::unique_ptr<Ui::TformTCNoDialog> ui;
};
