/*
 * Runs the small operations menu, opened modally from the main menu through IslemlerMenusu. The
 * constructor takes the labels from the form, gives them captions and ties each to its click
 * method. The password entry ends the menu after its dialog, while the postbox refresh leaves it
 * open.
 */
#include "UnitOperationsMenu.h"

#include "CoreForms.h"
#include "EInvoiceUsers.h"
#include "LabelButton.h"
#include "UnitPwdChange.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitOperationsMenu.h"

TformOperationsMenu::TformOperationsMenu(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformOperationsMenu>())
{
    setObjectName(QStringLiteral("formOperationsMenu"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("İŞLEMLER"));
    lblInheritedMenuBar->setText(windowTitle());

    lblMenu_SifreDegistir = ui->lblMenu_SifreDegistir;
    lblMenu_EFaturaPKListGuncelle = ui->lblMenu_EFaturaPKListGuncelle;
    lblMenu_Cikis = ui->lblMenu_Cikis;
    lblMenu_SifreDegistir->setText(Tr("Kasiyer Şifre Değiştir"));
    lblMenu_EFaturaPKListGuncelle->setText(Tr("E-Fatura Posta Kutusu Güncelle"));
    lblMenu_Cikis->setText(Tr("Çıkış"));
    for (LabelButton *label : {lblMenu_SifreDegistir, lblMenu_EFaturaPKListGuncelle, lblMenu_Cikis})
        label->setWordWrap(true);
    lblMenu_SifreDegistir->SetClickHandler([this] { lblMenu_SifreDegistirClick(); });
    lblMenu_EFaturaPKListGuncelle->SetClickHandler(
        [this] { lblMenu_EFaturaPKListGuncelleClick(); });
    lblMenu_Cikis->SetClickHandler([this] { lblMenu_CikisClick(); });

    // The size is set before FormCreate and the buttons are prepared last, when captions and
    // handlers are in place.
    resize(TasarimBoyutu());
    FormCreate();
    CoreButonlariniHazirla(this);
}

TformOperationsMenu::~TformOperationsMenu() = default;

void TformOperationsMenu::IslemlerMenusu()
{
    // Lives on the stack, so the form and its child widgets are gone when exec returns.
    TformOperationsMenu form;
    form.exec();
}

void TformOperationsMenu::lblMenu_SifreDegistirClick()
{
    TformPwdChange::KasiyerSifresiniDegistir();
    // Reached whether the password was changed or the dialog cancelled, as the dialog reports no
    // result.
    close();
}

void TformOperationsMenu::lblMenu_EFaturaPKListGuncelleClick()
{
    PostaKutusuKullanicilariniIndir();
}

void TformOperationsMenu::lblMenu_CikisClick()
{
    close();
}
