#pragma once

#include <functional>
#include <memory>

#include "BASICFORM.h"

class QComboBox;
class QLineEdit;
class LabelButton;
class TfrmKeyboard;

namespace Ui {
class TformCashierLogin;
}

// The login screen, the main form of the whole run: its creation starts the
// till (settings, connection, data module, task number, terminal check), its
// exit button ends it.
class TformCashierLogin : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformCashierLogin(QWidget *parent = nullptr);
    ~TformCashierLogin() override;

    // True once a start step failed: the caller ends the program instead of showing it.
    bool ProgramSonlanacak() const { return m_programSonlanacak; }

    void FormCreate() override;
    void FormShow() override;
    void ResizeKit1ExitResize() override;
    void lblButtons_TamamClick();
    void lblButtons_VazgecClick();
    void cmbDillerChange();

    // What the screen opens after a login; tests replace it.
    struct Servisler
    {
        std::function<void()> AnaMenuyuAc;        // TformMain, modally
        std::function<void()> KantinMenusunuAc;   // TformCanteenMain, modally
        std::function<void()> GorevNumarasiniSor; // TformClientConfig
    };
    static Servisler &Services();
    static void VarsayilanServisleriKur();

    QLineEdit *edtKasiyerKodu = nullptr;
    QLineEdit *edtKasiyerSifresi = nullptr;
    QLineEdit *edtKasaKodu = nullptr;
    QComboBox *cmbDiller = nullptr;
    QComboBox *cmbGorunumTipi = nullptr;
    LabelButton *lblButtons_Tamam = nullptr;
    LabelButton *lblButtons_Vazgec = nullptr;
    TfrmKeyboard *frmKeyboard1 = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Sonlandir();
    void KontrolleriEtkinlestir(bool on);

    std::unique_ptr<Ui::TformCashierLogin> ui;
    bool m_programSonlanacak = false;
    bool m_girisSuruyor = false;
};
