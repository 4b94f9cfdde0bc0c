/*
 * Sells a gift card for a typed amount, or in refund mode looks up a card's point balance and pays
 * it out. The static openers build the form, set boolIade and run it modally; FormShow reads that
 * flag to arrange the fields, so it has to be set before exec. Confirming hands the card number
 * and the amount to the sale or refund call, whose result closes the dialog, asks for another
 * number or leaves everything as it is.
 */
#include "UnitGiftCard.h"

#include <QLabel>
#include <QLineEdit>

#include "GiftCard.h"
#include "LabelButton.h"
#include "UnitNumpad.h"
#include "localizer/Localizer.h"
#include "ui_UnitGiftCard.h"

TformGiftCard::TformGiftCard(QWidget *parent)
    : TOdemeDiyalogu(parent)
    , ui(std::make_unique<Ui::TformGiftCard>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    currEdtTutar = ui->currEdtTutar;
    edtCustCardNo = ui->edtCustCardNo;
    lblOperation_PuanGetir = ui->lblOperation_PuanGetir;
    TasarimiBagla({currEdtTutar, edtCustCardNo});
    lblOperation_PuanGetir->SetClickHandler([this] { KartPuanBakiyesiniGetir(); });
    EnterIleCalistir(currEdtTutar, [this] { lblButtons_TamamClick(); });
    // In refund mode Enter only looks up the balance, so the amount can be seen before "Tamam"
    // pays it out.
    EnterIleCalistir(edtCustCardNo, [this] {
        if (boolIade)
            KartPuanBakiyesiniGetir();
        else
            lblButtons_TamamClick();
    });
    FormCreate();
}

TformGiftCard::~TformGiftCard() = default;

void TformGiftCard::FormShow()
{
    TOdemeDiyalogu::FormShow();
    ui->pnlOperation_PuanGetir->setVisible(boolIade);
    if (!boolIade) {
        frmNumpad1->xActiveControl = currEdtTutar;
        Odakla(currEdtTutar);
        return;
    }
    // In refund mode the card number comes first, in the amount's place.
    currEdtTutar->setEnabled(false);
    // Both places are saved before anything moves, because the first setGeometry overwrites the
    // position the card number needs.
    const QRect tutarYeri = currEdtTutar->geometry();
    const QRect tutarEtiketi = ui->lblTutar->geometry();
    currEdtTutar->setGeometry(edtCustCardNo->geometry());
    ui->lblTutar->setGeometry(ui->lblCustCardNo->geometry());
    edtCustCardNo->setGeometry(tutarYeri);
    ui->lblCustCardNo->setGeometry(tutarEtiketi);
    frmNumpad1->xActiveControl = edtCustCardNo;
    Odakla(edtCustCardNo);
}

void TformGiftCard::KartNoyuTemizle()
{
    edtCustCardNo->clear();
    edtCustCardNo->setFocus();
}

void TformGiftCard::KartPuanBakiyesiniGetir()
{
    if (edtCustCardNo->text().trimmed().isEmpty())
        return;
    // The leading :: selects the free function; the bare name would find this method, which takes
    // no argument.
    currEdtTutar->DegerAta(::KartPuanBakiyesiniGetir(edtCustCardNo->text()));
}

void TformGiftCard::lblButtons_TamamClick()
{
    if (!TutarGecerli(currEdtTutar))
        return;
    THediyeKartiSonucu sonuc;
    if (!boolIade) {
        sonuc = HediyeKartiSat(edtCustCardNo->text(), currEdtTutar->Deger());
    } else {
        if (edtCustCardNo->text().trimmed().isEmpty())
            return;
        // No amount yet means the balance was not looked up, so confirming directly does it here.
        if (!(currEdtTutar->Deger() > 0))
            KartPuanBakiyesiniGetir();
        sonuc = HediyeKartiIadesiniYap(edtCustCardNo->text(), currEdtTutar->Deger());
    }
    switch (sonuc) {
    case THediyeKartiSonucu::Bitti:
        accept();
        break;
    case THediyeKartiSonucu::KartNoTekrari:
        // The amount stays and only the number is asked for again.
        KartNoyuTemizle();
        break;
    case THediyeKartiSonucu::Reddedildi:
        break;
    }
}

void TformGiftCard::HediyeKartiAc()
{
    TformGiftCard form;
    form.exec();
}

void TformGiftCard::HediyeKartiIadeEt()
{
    TformGiftCard form;
    form.boolIade = true;
    form.exec();
}
