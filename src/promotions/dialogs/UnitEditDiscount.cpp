/*
 * Edits one discount value in a modal box. IndirimDuzenleme loads the value, its limit and its
 * kind into the prv_ fields and runs the form, FormShow puts the value into the box, and OK checks
 * the box against the kind before storing it back. Those fields carry everything between caller
 * and form, so they must be filled before exec, which is when FormShow reads them.
 */
#include "UnitEditDiscount.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "CoreForms.h"
#include "DiscountCurrency.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "UnitNumpad.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitEditDiscount.h"

TformEditDiscount::TformEditDiscount(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformEditDiscount>())
{
    setObjectName(QStringLiteral("formEditDiscount"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("İndirim Girişi"));
    lblInheritedMenuBar->setText(windowTitle());
    ui->lblIndirim->setText(Tr("İndirim"));
    ui->lblButtons_Tamam->setText(Tr("Tamam"));
    ui->lblButtons_Vazgec->setText(Tr("Vazgeç"));
    currEdtTutar = ui->currEdtTutar;
    frmNumpad1 = ui->frmNumpad1;
    currEdtTutar->installEventFilter(this);
    frmNumpad1->xActiveControl = currEdtTutar;
    ui->lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    ui->lblButtons_Vazgec->SetClickHandler([this] { lblButtons_VazgecClick(); });
    FormCreate();
    CoreButonlariniHazirla(this);
}

TformEditDiscount::~TformEditDiscount() = default;

bool TformEditDiscount::IndirimDuzenleme(double &fltIndirim, double fltSatisTutari,
                                         TIndirimTipleri iIndirimTipi)
{
    TformEditDiscount form;
    EkranOrtasinaYerlestir(&form);
    form.prv_fltIndirim = fltIndirim;
    form.prv_fltSatisTutari = fltSatisTutari;
    form.prv_iIndirimTipi = iIndirimTipi;
    // The caller's variable is written only after this test, so every way of leaving other than OK
    // keeps the old value.
    if (form.exec() != QDialog::Accepted)
        return false;
    fltIndirim = form.prv_fltIndirim;
    return true;
}

void TformEditDiscount::FormShow()
{
    TfmBasicForm::FormShow();
    currEdtTutar->setText(FormatSettings::FloatToStr(prv_fltIndirim));
    currEdtTutar->setFocus();
    currEdtTutar->selectAll();
}

bool TformEditDiscount::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == currEdtTutar && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Neither a sign nor an exponent can be typed.
        if (key->text() == QLatin1String("-") || key->text() == QLatin1String("e") ||
            key->text() == QLatin1String("E"))
            return true;
        // Returning true ends the key here; passed on, Enter and Escape would also reach the
        // dialog's own default handling and could close it without the checks.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            lblButtons_TamamClick();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            lblButtons_VazgecClick();
            return true;
        }
    }
    return TfmBasicForm::eventFilter(watched, event);
}

void TformEditDiscount::lblButtons_TamamClick()
{
    // A box that does not pass leaves the dialog open and prv_fltIndirim untouched.
    if (!KutuDegeriGecerli(currEdtTutar))
        return;
    const double deger = KutuDegeri(currEdtTutar);
    QString hata;
    switch (prv_iIndirimTipi) {
    case itMlzTutarInd:
    case itBelgeTutarInd:
        // Both ends are allowed: with a sale amount of 50, the values 0 and 50 pass and 50.01 is
        // refused.
        if (deger < 0 || deger > prv_fltSatisTutari)
            hata = Tr("Hatalı indirim tutarı.");
        break;
    case itMlzYuzdeInd:
    case itBelgeYuzdeInd:
        if (deger < 0 || deger > 100)
            hata = Tr("Hatalı indirim oranı.");
        break;
    // Other kinds have no range, so their value is taken as read.
    default:
        break;
    }
    // A refused value is selected again, so the next typing replaces it.
    if (!hata.isEmpty()) {
        ShowNoticeMessage(hata);
        if (currEdtTutar->isEnabled()) {
            currEdtTutar->setFocus();
            currEdtTutar->selectAll();
        }
        return;
    }
    prv_fltIndirim = deger;
    accept();
}

void TformEditDiscount::lblButtons_VazgecClick()
{
    reject();
}
