/*
 * Combines five rate boxes into one equivalent discount rate. The boxes share one numpad, whose
 * target follows the focus, and OK reads them in order, passes them to EsdegerOran and keeps the
 * result in prv_fltHesaplananIndirimOrani. IndirimGirisi hands that field to the caller once the
 * dialog has closed.
 */
#include "UnitMultipleDiscount.h"

#include <QEvent>
#include <QLineEdit>

#include "CoreForms.h"
#include "DiscountCurrency.h"
#include "LabelButton.h"
#include "UnitNumpad.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitMultipleDiscount.h"

TformMultipleDiscount::TformMultipleDiscount(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformMultipleDiscount>())
{
    setObjectName(QStringLiteral("formMultipleDiscount"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("Çoklu İskonto Oran Girişi"));
    lblInheritedMenuBar->setText(windowTitle());
    ui->lblIskonto1->setText(Tr("İskonto - 1"));
    ui->lblIskonto2->setText(Tr("İskonto - 2"));
    ui->lblIskonto3->setText(Tr("İskonto - 3"));
    ui->lblIskonto4->setText(Tr("İskonto - 4"));
    ui->lblIskonto5->setText(Tr("İskonto - 5"));
    ui->lblMenu_MlzYuzdeIndirim->setText(Tr("Tamam"));
    ui->lblMenu_Vazgec->setText(Tr("Vazgeç"));
    edtEntrance = ui->edtEntrance;
    edtEntrance2 = ui->edtEntrance2;
    edtEntrance3 = ui->edtEntrance3;
    edtEntrance4 = ui->edtEntrance4;
    edtEntrance5 = ui->edtEntrance5;
    frmNumpad1 = ui->frmNumpad1;
    for (QLineEdit *kutu : {edtEntrance, edtEntrance2, edtEntrance3, edtEntrance4, edtEntrance5})
        kutu->installEventFilter(this);
    frmNumpad1->xActiveControl = edtEntrance;
    ui->lblMenu_MlzYuzdeIndirim->SetClickHandler([this] { lblMenu_MlzYuzdeIndirimClick(); });
    ui->lblMenu_Vazgec->SetClickHandler([this] { lblMenu_VazgecClick(); });
    FormCreate();
    CoreButonlariniHazirla(this);
    edtEntrance->setFocus();
}

TformMultipleDiscount::~TformMultipleDiscount() = default;

void TformMultipleDiscount::IndirimGirisi(double &fltIndirimOrani)
{
    TformMultipleDiscount form;
    EkranOrtasinaYerlestir(&form);
    form.exec();
    // Copied however the dialog ended, so the caller's earlier value is always replaced. Only OK
    // stores a computed rate; otherwise the field still holds 0.
    fltIndirimOrani = form.prv_fltHesaplananIndirimOrani;
}

// Each rate is taken from what the previous ones left, not from 100. For 10, 0 and 20 the
// remainder goes 100, 90, 90, 72, and the result is 28, not 30. An empty list gives 0.
double TformMultipleDiscount::EsdegerOran(const QList<double> &oranlar)
{
    double kalan = 100;
    for (const double r : oranlar) {
        if (r > 0)
            kalan = kalan - r * kalan / 100;
    }
    return 100 - kalan;
}

bool TformMultipleDiscount::eventFilter(QObject *watched, QEvent *event)
{
    // Moves the numpad to the box that just got the focus; the event itself still goes on to the
    // box.
    if (event->type() == QEvent::FocusIn) {
        if (auto *kutu = qobject_cast<QLineEdit *>(watched))
            frmNumpad1->xActiveControl = kutu;
    }
    return TfmBasicForm::eventFilter(watched, event);
}

void TformMultipleDiscount::lblMenu_MlzYuzdeIndirimClick()
{
    // All five are checked before any is used, so one bad box keeps the dialog open and no partial
    // rate is stored.
    for (QLineEdit *kutu : {edtEntrance, edtEntrance2, edtEntrance3, edtEntrance4, edtEntrance5}) {
        if (!KutuDegeriGecerli(kutu))
            return;
    }
    prv_fltHesaplananIndirimOrani =
        EsdegerOran({KutuDegeri(edtEntrance), KutuDegeri(edtEntrance2), KutuDegeri(edtEntrance3),
                     KutuDegeri(edtEntrance4), KutuDegeri(edtEntrance5)});
    accept();
}

void TformMultipleDiscount::lblMenu_VazgecClick()
{
    prv_fltHesaplananIndirimOrani = 0;
    reject();
}
