#pragma once

#include <memory>

#include "BASICFORM.h"
#include "memdata/MemTable.h"

class LabelButton;

namespace Ui {
class TformCashRegisterReportsMenu;
}

// "Raporlar": the fiscal day's reports of the operating mode: on the VUK
// terminals, the fiscal-server device or the cash box, together with the
// till's own reports of its stored receipts. The till's Z counter advances
// once per successful Z report, after the device has closed its day.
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

    // The control tape's header and documents (filled by the cash box).
    MemTable dxMemControlTape;
    MemTable dxMemControlTapeData;

private:
    // The end of day of the VUK 507 terminal, then of the VUK 509 one.
    void VukGunsonuAl();
    void MenuGirisiEtkin(const QString &name, bool enabled);
    void MenuGirisiGorunur(const QString &name, bool visible);

    std::unique_ptr<Ui::TformCashRegisterReportsMenu> ui;
};
