#pragma once

#include <memory>

#include "BASICFORM.h"

class LabelButton;

namespace Ui {
class TformCashRegisterReportsMenu;
}

// "Raporlar": the fiscal day's reports of the operating mode. Built so far:
// the Z and X reports of the fiscal-server device; the entries of the cash
// box, the VUK terminals, the monthly report and the copies check their
// rights and do nothing more yet.
class TformCashRegisterReportsMenu : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformCashRegisterReportsMenu(QWidget *parent = nullptr);
    ~TformCashRegisterReportsMenu() override;

    // Shows the menu modally and frees it.
    static void MaliYazarkasaRaporlarMenusu();

    void FormShow() override;

    void lblMenu_ZRaporuClick();
    void lblMenu_XRaporuClick();
    void lblMenu_AylikZRaporuClick();
    void lblMenu_ZYenidenYazdirClick();
    void lblMenu_KontrolBandiClick();
    void lblMenu_BankaGunsonuClick();
    void lblMenu_CikisClick();

    LabelButton *lblMenu_ZRaporu = nullptr;
    LabelButton *lblMenu_XRaporu = nullptr;
    LabelButton *lblMenu_AylikZRaporu = nullptr;
    LabelButton *lblMenu_ZYenidenYazdir = nullptr;
    LabelButton *lblMenu_KontrolBandi = nullptr;
    LabelButton *lblMenu_BankaGunsonu = nullptr;
    LabelButton *lblMenu_Cikis = nullptr;

private:
    void MenuGirisiEtkin(const QString &name, bool enabled);
    void MenuGirisiGorunur(const QString &name, bool visible);

    std::unique_ptr<Ui::TformCashRegisterReportsMenu> ui;
};
