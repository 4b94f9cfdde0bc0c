#pragma once

#include <memory>

#include <QtGlobal>

#include "BASICFORM.h"

class LabelButton;
class QLineEdit;
class TfrmNumpad;

namespace Ui {
class TformAuth;
}

// A password edit of the touch dialogs: its characters are shown as "*".
void SifreAlaniniHazirla(QLineEdit *edit);

// "Yetkili Şifre Girişi": a supervisor (authority group "Z") approves one
// guarded operation by typing a password.
class TformAuth : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformAuth(QWidget *parent = nullptr);
    ~TformAuth() override;

    // Shows the dialog modally; true when a supervisor's password was accepted.
    // The right number only goes into the log of the approval.
    static bool YetkiliSifreSor(qint16 rightNumber = 0);

    bool boolIslemSonucu = false;
    qint16 YetkiNumarasi = 0;

    QLineEdit *edtKasiyerSifresi = nullptr;
    TfrmNumpad *frmNumpad1 = nullptr;
    LabelButton *lblButtons_Tamam = nullptr;
    LabelButton *lblButtons_Vazgec = nullptr;

    void lblButtons_TamamClick();
    void lblButtons_VazgecClick();

private:
    std::unique_ptr<Ui::TformAuth> ui;
};
