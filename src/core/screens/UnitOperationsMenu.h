#pragma once

#include <memory>

#include "BASICFORM.h"

class LabelButton;

namespace Ui {
class TformOperationsMenu;
}

// "İŞLEMLER": the cashier's password change and the e-invoice postbox refresh.
class TformOperationsMenu : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformOperationsMenu(QWidget *parent = nullptr);
    ~TformOperationsMenu() override;

    // Shows the menu modally and frees it.
    static void IslemlerMenusu();

    void lblMenu_SifreDegistirClick();
    void lblMenu_EFaturaPKListGuncelleClick();
    void lblMenu_CikisClick();

    LabelButton *lblMenu_SifreDegistir = nullptr;
    LabelButton *lblMenu_EFaturaPKListGuncelle = nullptr;
    LabelButton *lblMenu_Cikis = nullptr;

private:
    std::unique_ptr<Ui::TformOperationsMenu> ui;
};
