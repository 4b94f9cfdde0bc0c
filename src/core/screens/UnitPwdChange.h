#pragma once

#include <memory>

#include "BASICFORM.h"

class LabelButton;
class QLineEdit;
class TfrmNumpad;

namespace Ui {
class TformPwdChange;
}

// The stored password of the logged-in cashier (`BV_USERS` TYPE_ 2); empty
// when there is none.
QString KasiyerSifresiGetir();

// "Kasiyer Şifre Değiştir": the cashier replaces the own password.
class TformPwdChange : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformPwdChange(QWidget *parent = nullptr);
    ~TformPwdChange() override;

    // Shows the screen modally and frees it.
    static void KasiyerSifresiniDegistir();

    QLineEdit *edtEskiSifre = nullptr;
    QLineEdit *edtYeniSifre = nullptr;
    QLineEdit *edtYeniSifreTekrar = nullptr;
    TfrmNumpad *frmNumpad1 = nullptr;
    LabelButton *lblButtons_Tamam = nullptr;
    LabelButton *lblButtons_Vazgec = nullptr;

    void lblButtons_TamamClick();
    void lblButtons_VazgecClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TformPwdChange> ui;
};
