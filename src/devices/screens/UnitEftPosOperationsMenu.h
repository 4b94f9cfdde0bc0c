#pragma once

#include <memory>

#include "BASICFORM.h"

class LabelButton;

namespace Ui {
class TformEftPosOperationsMenu;
}

// The EFT-POS operations menu: the fiscal device's bank menu, leaving its
// sales mode and deleting its PLU data, each started on its worker after the
// printer check (the menu then closes at once), and the bank terminal's end
// of day and the copy of an earlier one.
class TformEftPosOperationsMenu : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformEftPosOperationsMenu(QWidget *parent = nullptr);
    ~TformEftPosOperationsMenu() override;

    // Shows the menu modally and frees it.
    static void IslemlerMenusu();

    void FormShow() override;

    void lblMenu_BankaMenusunuAcClick();
    void lblMenu_SatisModundanCikClick();
    void lblMenu_PluBilgileriniSilClick();
    void lblMenu_BankaGunsonuClick();
    void lblMenu_BankaGunsonuYazdirClick();
    void lblMenu_CikisClick();

    LabelButton *lblMenu_BankaMenusunuAc = nullptr;
    LabelButton *lblMenu_SatisModundanCik = nullptr;
    LabelButton *lblMenu_PluBilgileriniSil = nullptr;
    LabelButton *lblMenu_BankaGunsonu = nullptr;
    LabelButton *lblMenu_BankaGunsonuYazdir = nullptr;
    LabelButton *lblMenu_Cikis = nullptr;

private:
    void MenuGirisiEtkin(const QString &name, bool enabled);
    // The printer check, then the worker; the menu closes once it runs.
    void CihazIsciyiBaslat(bool (*baslat)());
    // The authority group must be blank or "Z", and a bank terminal set.
    bool BankaGunsonuYapilabilir();

    std::unique_ptr<Ui::TformEftPosOperationsMenu> ui;
};
