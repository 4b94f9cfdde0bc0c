#pragma once

#include <memory>

#include "BASICFORM.h"

class LabelButton;

namespace Ui {
class TformReportsMenu;
}

// "Raporlar": the till's reports, each item behind its right where it has
// one; "E-Arşiv Aktarım Raporu" only while e-archive sending is on. The menu
// holds no data and stays open under the report it opened.
class TformReportsMenu : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformReportsMenu(QWidget *parent = nullptr);
    ~TformReportsMenu() override;

    // Shows the menu modally and frees it.
    static void RaporlarMenusu();

    void FormShow() override;

    void lblMenu_GenelSatRprClick();
    void lblMenu_BelgeBazliSatisRaporuClick();
    void lblMenu_MlzSatRprClick();
    void lblMenu_SatisElemanRaporuClick();
    void lblMenu_AktarimRaporuClick();
    void lblMenu_PromosyonRaporuClick();
    void lblMenu_KasiyerHspAlmaClick();
    void lblMenu_EArsivAktarimRaporuClick();
    void lblMenu_CikisClick();

    LabelButton *lblMenu_GenelSatRpr = nullptr;
    LabelButton *lblMenu_BelgeBazliSatisRaporu = nullptr;
    LabelButton *lblMenu_MlzSatRpr = nullptr;
    LabelButton *lblMenu_SatisElemanRaporu = nullptr;
    LabelButton *lblMenu_AktarimRaporu = nullptr;
    LabelButton *lblMenu_PromosyonRaporu = nullptr;
    LabelButton *lblMenu_KasiyerHspAlma = nullptr;
    LabelButton *lblMenu_EArsivAktarimRaporu = nullptr;
    LabelButton *lblMenu_Cikis = nullptr;

private:
    std::unique_ptr<Ui::TformReportsMenu> ui;
};
