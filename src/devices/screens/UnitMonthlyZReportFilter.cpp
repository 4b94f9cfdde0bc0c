/*
 * Asks for a date range and hands it to the fiscal device or to the till's own monthly report,
 * depending on the session mode. The two date edits hold the range in either calendar: with the
 * solar calendar they are hidden, and OK first converts the pickers' dates into them. The checks
 * and the report calls therefore deal with Gregorian dates alone. A failed check shows a message
 * and leaves the screen open.
 */
#include "UnitMonthlyZReportFilter.h"

#include <QDateEdit>
#include <QKeyEvent>

#include "ECRUtility.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "SolarDatePicker.h"
#include "UnitKeyboard.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "printing/PrintRequests.h"
#include "localizer/Localizer.h"
#include "ui_UnitMonthlyZReportFilter.h"

namespace {

// The minimum date stands for "no date", so the real minimum cannot be entered as a value.
bool Bos(const QDateEdit *edit)
{
    return !edit->date().isValid() || edit->date() <= edit->minimumDate();
}

} // namespace

TformMonthlyZReportFilter::TformMonthlyZReportFilter(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformMonthlyZReportFilter>())
{
    setObjectName(QStringLiteral("formMonthlyZReportFilter"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("Aylık Z Raporu"));
    lblInheritedMenuBar->setText(windowTitle());
    ui->lblIlkTarih->setText(Tr("İlk Tarih"));
    ui->lblSonTarih->setText(Tr("Son Tarih"));
    ui->lblButtons_Tamam->setText(Tr("Tamam"));
    ui->lblButtons_Vazgec->setText(Tr("Vazgeç"));
    dtIlkTarih = ui->dtIlkTarih;
    dtSonTarih = ui->dtSonTarih;
    dtSolarIlkTarih = ui->dtSolarIlkTarih;
    dtSolarSonTarih = ui->dtSolarSonTarih;
    // A QDateEdit shows its special text instead of the date while it is at its minimum. A single
    // space makes it look blank; an empty string would switch the feature off.
    for (QDateEdit *e : {dtIlkTarih, dtSonTarih})
        e->setSpecialValueText(QStringLiteral(" "));
    dtSolarIlkTarih->hide();
    dtSolarSonTarih->hide();
    // All four controls are watched because either pair can be the visible one, depending on the
    // calendar type.
    for (QWidget *w :
         {static_cast<QWidget *>(dtIlkTarih), static_cast<QWidget *>(dtSonTarih),
          static_cast<QWidget *>(dtSolarIlkTarih), static_cast<QWidget *>(dtSolarSonTarih)})
        w->installEventFilter(this);
    ui->lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    ui->lblButtons_Vazgec->SetClickHandler([this] { reject(); });
    resize(TasarimBoyutu());
    FormCreate();
}

// The Ui class is complete only in this source file, and the unique_ptr needs the full type to
// delete it.
TformMonthlyZReportFilter::~TformMonthlyZReportFilter() = default;

bool TformMonthlyZReportFilter::AylikZRaporu()
{
    TformMonthlyZReportFilter form;
    form.exec();
    return true;
}

void TformMonthlyZReportFilter::FormShow()
{
    TfmBasicForm::FormShow();
    const QDate today = Clock::CurrentNow().date();
    // The range covers the whole current month: on 15 February 2024 it runs from the 1st to the
    // 29th, with daysInMonth taking care of leap years.
    dtIlkTarih->setDate(QDate(today.year(), today.month(), 1));
    dtSonTarih->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    if (Session().CALENDARTYPE == 2) {
        dtIlkTarih->hide();
        dtSonTarih->hide();
        dtSolarIlkTarih->show();
        dtSolarSonTarih->show();
        // The pickers start at today's date. The hidden edits keep the month set above only until
        // OK overwrites them.
        dtSolarIlkTarih->SetShamsiDateFromGregorian(today);
        dtSolarSonTarih->SetShamsiDateFromGregorian(today);
        dtSolarIlkTarih->setFocus();
    } else {
        dtIlkTarih->setFocus();
    }
}

bool TformMonthlyZReportFilter::eventFilter(QObject *watched, QEvent *event)
{
    // The keyboard types into the date control entered last.
    if (event->type() == QEvent::FocusIn) {
        if (auto *w = qobject_cast<QWidget *>(watched))
            ui->frmKeyboard->xActiveControl = w;
    }
    // The filter only observes the focus change; the event still goes on to the base class and the
    // control.
    return TfmBasicForm::eventFilter(watched, event);
}

void TformMonthlyZReportFilter::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        lblButtons_TamamClick();
        return;
    }
    TfmBasicForm::keyPressEvent(event);
}

void TformMonthlyZReportFilter::lblButtons_TamamClick()
{
    // A date typed into the control takes effect when the control is left.
    if (QWidget *w = focusWidget())
        w->clearFocus();
    if (Session().CALENDARTYPE == 2) {
        // An unreadable solar date leaves its edit empty.
        const auto cevir = [](TSolarDatePicker *solar, QDateEdit *edit) {
            const QDate d = solar->ShamsiToGregorian();
            edit->setDate(d.isValid() ? d : edit->minimumDate());
        };
        cevir(dtSolarIlkTarih, dtIlkTarih);
        cevir(dtSolarSonTarih, dtSonTarih);
    }
    // Both empty checks come before the comparison, because an edit at its minimum would pass as
    // an early first date. Equal dates are accepted and give a range of one day.
    if (Bos(dtIlkTarih)) {
        ShowWarningMessage(Tr("İlk tarih girilmelidir."));
        return;
    }
    if (Bos(dtSonTarih)) {
        ShowWarningMessage(Tr("Son tarih girilmelidir."));
        return;
    }
    if (dtIlkTarih->date() > dtSonTarih->date()) {
        ShowNoticeMessage(Tr("İlk tarih son tarihten küçük veya eşit olmalıdır."));
        return;
    }
    if (Session().MaliSunucuModu)
        ECRUtilityOlustur()->AylikZRaporuAl(dtIlkTarih->date(), dtSonTarih->date());
    else
        AylikZRaporuYazdir(dtIlkTarih->date(), dtSonTarih->date());
    accept();
}
