/*
 * Asks for a surcharge and returns it through the reference parameters of MasrafGirisi. FormShow
 * fills the code and currency boxes, and the four amount and percentage buttons go through
 * DugmeyeBasildi, which checks the input, stores it in the form's fields and accepts. The two
 * cancel buttons set only a kind and accept directly. After exec the fields are copied out
 * whatever the result, so fMasrafTipi has to be right on every way out.
 */
#include "UnitSurcharge.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include "CoreForms.h"
#include "DiscountCurrency.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "UnitNumpad.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitSurcharge.h"

TformSurcharge::TformSurcharge(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformSurcharge>())
{
    setObjectName(QStringLiteral("formSurcharge"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("Masraf Girişi"));
    lblInheritedMenuBar->setText(windowTitle());
    ui->lblMasraf->setText(Tr("Masraf"));
    ui->lblMasrafKodu->setText(Tr("Masraf Kodu"));
    ui->lblDoviz->setText(Tr("Döviz"));
    ui->grpMalzemeBazinda->setTitle(Tr("Malzeme Bazında"));
    ui->grpBelgeBazinda->setTitle(Tr("Belge Bazında"));
    ui->lblMenu_MlzTutarMasraf->setText(Tr("Masraf Tutarı"));
    ui->lblMenu_MlzYuzdeMasraf->setText(Tr("% Masraf"));
    ui->lblMenu_MlzMasrafIptal->setText(Tr("Masraf İptali"));
    ui->lblMenu_BelgeTutarMasraf->setText(Tr("Masraf Tutarı"));
    ui->lblMenu_BelgeYuzdeMasraf->setText(Tr("% Masraf"));
    ui->lblMenu_BelgeMasrafIptal->setText(Tr("Masraf İptali"));
    ui->lblMenu_Vazgec->setText(Tr("Vazgeç"));

    edtEntrance = ui->edtEntrance;
    lkpEdtMasrafKodu = ui->lkpEdtMasrafKodu;
    cmbDoviz = ui->cmbDoviz;
    currEdtKur = ui->currEdtKur;
    frmNumpad1 = ui->frmNumpad1;
    dxMemSatis.setObjectName(QStringLiteral("dxMemSatis"));
    // Both boxes are watched so that the numpad can follow the focus from the value to the rate
    // and back.
    for (QLineEdit *kutu : {edtEntrance, currEdtKur})
        kutu->installEventFilter(this);
    frmNumpad1->xActiveControl = edtEntrance;
    KodKutusunuHazirla(lkpEdtMasrafKodu, true);

    ui->lblMenu_MlzTutarMasraf->SetClickHandler([this] { lblMenu_MlzTutarMasrafClick(); });
    ui->lblMenu_MlzYuzdeMasraf->SetClickHandler([this] { lblMenu_MlzYuzdeMasrafClick(); });
    ui->lblMenu_MlzMasrafIptal->SetClickHandler([this] { lblMenu_MlzMasrafIptalClick(); });
    ui->lblMenu_BelgeTutarMasraf->SetClickHandler([this] { lblMenu_BelgeTutarMasrafClick(); });
    ui->lblMenu_BelgeYuzdeMasraf->SetClickHandler([this] { lblMenu_BelgeYuzdeMasrafClick(); });
    ui->lblMenu_BelgeMasrafIptal->SetClickHandler([this] { lblMenu_BelgeMasrafIptalClick(); });
    ui->lblMenu_Vazgec->SetClickHandler([this] { lblMenu_VazgecClick(); });
    connect(cmbDoviz, &QComboBox::currentIndexChanged, this, [this] { cmbDovizChange(); });

    FormCreate();
    CoreButonlariniHazirla(this);
}

TformSurcharge::~TformSurcharge() = default;

bool TformSurcharge::MasrafGirisi(const QString &strMalzemeDovizKodu, MemTable &dxMemSatis,
                                  double &fltMasraf, double &fltKdv, TMasrafTipleri &iMasrafTipi,
                                  double fltToplamTutar, QString &strMasrafKodu,
                                  QString &strSeciliDovizKodu, int &iSeciliDovizReferansi,
                                  double &fltSeciliDovizKuru)
{
    Q_UNUSED(fltToplamTutar);
    TformSurcharge form;
    EkranOrtasinaYerlestir(&form);
    // The form works on its own copy of the lines, which FormShow needs for filling the currency
    // box; it must therefore be made before exec.
    SatirlariKopyala(form.dxMemSatis, dxMemSatis);
    form.strMalzemeDovizKodu = strMalzemeDovizKodu;
    const bool tamam = form.exec() == QDialog::Accepted;
    // These are copied after a cancel too, overwriting what the caller passed in. After "Vazgeç"
    // the kind is mtYok, which tells the caller to do nothing.
    iMasrafTipi = form.fMasrafTipi;
    strMasrafKodu = form.strMasrafKodu;
    fltKdv = form.fltKdvOrani;
    fltMasraf = form.fltMasraf_;
    strSeciliDovizKodu = form.strSeciliDovizKodu;
    iSeciliDovizReferansi = form.iSeciliDovizReferansi;
    fltSeciliDovizKuru = form.fltSeciliDovizKuru;
    return tamam;
}

void TformSurcharge::FormShow()
{
    TfmBasicForm::FormShow();
    KodKutusunuDoldur(lkpEdtMasrafKodu, 5, true);
    {
        // Filling the box would fire currentIndexChanged for a half-built list. The signal is
        // blocked inside this scope, and cmbDovizChange is called once afterwards to set the rate.
        const QSignalBlocker engel(cmbDoviz);
        DovizKutusunuDoldur(cmbDoviz, dxMemSatis, strMalzemeDovizKodu);
    }
    cmbDovizChange();
    edtEntrance->setFocus();
}

bool TformSurcharge::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *kutu = qobject_cast<QLineEdit *>(watched))
            frmNumpad1->xActiveControl = kutu;
    }
    return TfmBasicForm::eventFilter(watched, event);
}

void TformSurcharge::cmbDovizChange()
{
    // Selecting a currency overwrites the rate box, including a rate typed by hand.
    currEdtKur->setText(FormatSettings::FloatToStr(SeciliDovizKuru(cmbDoviz)));
}

// Checks in order the code, the line currency, the rate and the two boxes; the first failure
// returns with the dialog open. The values are stored only after all have passed, apart from the
// code, which is read at the start.
void TformSurcharge::DugmeyeBasildi(TMasrafTipleri tur, bool satir)
{
    // A refused choice is not handed back if the dialog is then closed another way.
    fMasrafTipi = mtYok;
    strMasrafKodu = SeciliKod(lkpEdtMasrafKodu);
    if (strMasrafKodu.isEmpty()) {
        ShowNoticeMessage(Tr("Masraf kodu seçilmelidir."));
        lkpEdtMasrafKodu->setFocus();
        return;
    }
    // A line surcharge must be in the item's own currency, compared without regard to case, so
    // "usd" matches "USD". A document surcharge skips this test.
    if (satir && cmbDoviz->currentText().compare(strMalzemeDovizKodu, Qt::CaseInsensitive) != 0) {
        ShowNoticeMessage(Tr("Döviz kodu malzemenin döviz kodundan farklı olmamalıdır."));
        return;
    }
    // The local currency needs no rate. For the others the test is written as not above 0, so that
    // a NaN is refused as well.
    if (!YerelDovizSecili(cmbDoviz) && !(SeciliDovizKuru(cmbDoviz) > 0)) {
        ShowNoticeMessage(Tr("%s döviz koduna ait kur bulunamadı.")
                              .replace(QStringLiteral("%s"), cmbDoviz->currentText()));
        return;
    }
    if (!KutuDegeriGecerli(edtEntrance) || !KutuDegeriGecerli(currEdtKur))
        return;
    fMasrafTipi = tur;
    fltKdvOrani = SeciliKodunKdvsi(lkpEdtMasrafKodu);
    fltMasraf_ = KutuDegeri(edtEntrance);
    strSeciliDovizKodu = cmbDoviz->currentText();
    iSeciliDovizReferansi = cmbDoviz->currentData().toInt();
    // The rate handed back is the one in the box, so a typed correction wins over the rate of the
    // selected currency.
    fltSeciliDovizKuru = KutuDegeri(currEdtKur);
    // A value that rounds to 0 becomes mtYok, yet the dialog still accepts. MasrafGirisi then
    // returns true with nothing to do, so a caller must look at the kind as well as the result.
    if (RoundAmount(-2, fltMasraf_) == 0)
        fMasrafTipi = mtYok;
    accept();
}

void TformSurcharge::lblMenu_MlzTutarMasrafClick()
{
    DugmeyeBasildi(mtMlzTutar, true);
}

void TformSurcharge::lblMenu_MlzYuzdeMasrafClick()
{
    DugmeyeBasildi(mtMlzYuzde, true);
}

void TformSurcharge::lblMenu_BelgeTutarMasrafClick()
{
    DugmeyeBasildi(mtBelgeTutar, false);
}

void TformSurcharge::lblMenu_BelgeYuzdeMasrafClick()
{
    DugmeyeBasildi(mtBelgeYuzde, false);
}

// Cancelling a surcharge needs no code, value or currency, so it bypasses the checks; the value
// and the VAT rate go back as 0.
void TformSurcharge::lblMenu_MlzMasrafIptalClick()
{
    fMasrafTipi = mtMlzIptal;
    accept();
}

void TformSurcharge::lblMenu_BelgeMasrafIptalClick()
{
    fMasrafTipi = mtBelgeIptal;
    accept();
}

void TformSurcharge::lblMenu_VazgecClick()
{
    fMasrafTipi = mtYok;
    reject();
}
