#pragma once

#include <functional>
#include <memory>

#include "BASICFORM.h"
#include "Port.h"

class LabelButton;
class QFrame;
class QLabel;

namespace Ui {
class TformMain;
}

// False, with its notice, while the bank menu of the fiscal-server device is open.
bool BankaMenusuAcikDegilMi();

// The till's main menu "ANA MENÜ", shown modally after the login; closing it
// logs the cashier out.
class TformMain : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformMain(QWidget *parent = nullptr);
    ~TformMain() override;

    // What the menu opens outside the core; the libraries that own these
    // screens may install their own, tests replace them.
    struct AnaMenuServisleri
    {
        std::function<int(int oncekiSayi, int ekranKodu, int sonrakiSayi)> IslemEkraniAc;
        std::function<void()> TaksitIslemleri;
        std::function<void()> IslemlerMenusu;
        std::function<void()> FisIslemlerMenusu;
        std::function<void()> RaporlarMenusu;
        std::function<void()> MaliYazarkasaRaporlarMenusu;
        std::function<void()> EftPosIslemlerMenusu;
        // payments' dialogs (OdemeEkranlariniKaydet): the approval of waiting documents.
        Port<void()> OnayBekleyenBelgeler{"TformPaymentApprove.OnayBekleyenBelgeler"};
    };
    static AnaMenuServisleri &MenuServisleri();
    static void VarsayilanMenuServisleriniKur();

    void FormCreate() override;
    void FormShow() override;

    void lblMenu_SatisIslemleriClick();
    void lblMenu_TaksitIslemleriClick();
    void lblMenu_IslemlerClick();
    void lblMenu_FislerClick();
    void lblMenu_GenelSatRprClick();
    void lblMenu_MaliRaporlarClick();
    void lblMenu_EftPosIslemleriClick();
    void lblMenu_OnayBekleyenBelgelerClick();
    void lblMenu_CikisClick();

    QFrame *Panel2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Image2 = nullptr;
    LabelButton *lblMenu_SatisIslemleri = nullptr;
    LabelButton *lblMenu_TaksitIslemleri = nullptr;
    LabelButton *lblMenu_Islemler = nullptr;
    LabelButton *lblMenu_Fisler = nullptr;
    LabelButton *lblMenu_GenelSatRpr = nullptr;
    LabelButton *lblMenu_MaliRaporlar = nullptr;
    LabelButton *lblMenu_EftPosIslemleri = nullptr;
    LabelButton *lblMenu_OnayBekleyenBelgeler = nullptr;
    LabelButton *lblMenu_Cikis = nullptr;

private:
    // Shows a sub-menu modally with the button panel hidden meanwhile.
    void AltMenuAc(const std::function<void()> &menu);
    // The entry's panel, picture and label together.
    void MenuGirisiEtkin(const QString &name, bool enabled);
    void ParaBirimleriniOku();

    std::unique_ptr<Ui::TformMain> ui;
};
