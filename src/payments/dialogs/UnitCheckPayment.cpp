/*
 * Takes one customer cheque: its amount and currency, due date, number, bank details and debtor.
 * CekIleOdeme fills the totals and runs the form, FormShow chooses the Gregorian or the solar date
 * box, and lblButtons_TamamClick validates before accepting. Whichever calendar is shown, the due
 * date ends up in dtTarih, and the result is read from there.
 */
#include "UnitCheckPayment.h"

#include <QDateEdit>

#include "MessageHelpers.h"
#include "Session.h"
#include "SolarDatePicker.h"
#include "UnitNumpad.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitCheckPayment.h"

TformCheckPayment::TformCheckPayment(QWidget *parent)
    : TOdemeDiyalogu(parent)
    , ui(std::make_unique<Ui::TformCheckPayment>())
{
    SessionValues &s = Session();
    s.OdemeDovizTipi = 0;
    s.OdemeGENEXCTYPE = 1;
    s.OdemeLINEEXCTYPE = 1;
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    currEdtToplam = ui->currEdtToplam;
    currEdtOdenen = ui->currEdtOdenen;
    currEdtKalan = ui->currEdtKalan;
    dtTarih = ui->dtTarih;
    dtSolarTarih = ui->dtSolarTarih;
    edtCekNo = ui->edtCekNo;
    edtBankaAdi = ui->edtBankaAdi;
    edtSubesi = ui->edtSubesi;
    edtHesapNo = ui->edtHesapNo;
    edtBorclu = ui->edtBorclu;
    TasarimiBagla({currEdtToplam, currEdtOdenen, currEdtKalan, edtCekNo, edtBankaAdi, edtSubesi,
                   edtHesapNo, edtBorclu});
    ParaBirimi = new TParaBirimiBlogu(this, TParaBirimiBlogu::Cek, currEdtToplam);
    // Corrects the date as soon as the user leaves the box; the OK handler repeats the check for
    // dates that come from the solar box.
    connect(dtTarih, &QDateEdit::editingFinished, this, [this] { VadeTarihiniKontrolEt(); });
    dtSolarTarih->hide();
    for (QLineEdit *e : {static_cast<QLineEdit *>(ParaBirimi->currEdtTutar),
                         static_cast<QLineEdit *>(ParaBirimi->currEdtDovizliTutar)})
        EnterIleCalistir(e, [this] { lblButtons_TamamClick(); });
    FormCreate();
}

TformCheckPayment::~TformCheckPayment() = default;

void TformCheckPayment::FormShow()
{
    TOdemeDiyalogu::FormShow();
    currEdtToplam->DegerAta(fltToplam);
    currEdtOdenen->DegerAta(fltOdenen);
    // The remainder comes from the caller and is not worked out from total and paid, so the three
    // values must already agree.
    currEdtKalan->DegerAta(fltKalan);
    ParaBirimi->currEdtTutar->DegerAta(fltKalan);
    ParaBirimi->Doldur();
    // Set in both calendar modes, because dtTarih still supplies the result when it is hidden.
    dtTarih->setDate(Clock::CurrentNow().date());
    if (Session().CALENDARTYPE == 2) {
        dtTarih->hide();
        dtSolarTarih->show();
        dtSolarTarih->SetShamsiDateFromGregorian(Clock::CurrentNow().date());
    }
    frmNumpad1->xActiveControl = ParaBirimi->currEdtTutar;
    Odakla(ParaBirimi->currEdtTutar);
}

void TformCheckPayment::VadeTarihiniKontrolEt()
{
    // Dates before 2000 count as unset: 31.12.1999 becomes today, 1.1.2000 stays.
    if (!dtTarih->date().isValid() || dtTarih->date() < QDate(2000, 1, 1))
        dtTarih->setDate(Clock::CurrentNow().date());
}

void TformCheckPayment::lblButtons_TamamClick()
{
    if (Session().CALENDARTYPE == 2) {
        // The solar date is converted before the limit check so that the limit applies to it too.
        // If the conversion fails, dtTarih keeps the date it already had.
        const QDate tarih = dtSolarTarih->ShamsiToGregorian();
        if (tarih.isValid())
            dtTarih->setDate(tarih);
    }
    VadeTarihiniKontrolEt();
    if (edtCekNo->text().trimmed().isEmpty()) {
        ShowWarningMessage(Tr("Çek no girilmelidir."));
        Odakla(edtCekNo);
        return;
    }
    if (!TutarGecerli(ParaBirimi->currEdtTutar, currEdtKalan->Deger()) ||
        !TutarGecerli(ParaBirimi->currEdtDovizliTutar) || !TutarGecerli(ParaBirimi->currEdtKur))
        return;
    // The negated comparison also refuses NaN, which would slip past a test for "<= 0".
    if (!(ParaBirimi->currEdtTutar->Deger() > 0)) {
        ShowWarningMessage(Tr("Tutar girilmelidir."));
        ParaBirimi->TutaraOdaklan();
        return;
    }
    ParaBirimi->TamamDegerleriniYaz();
    accept();
}

bool TformCheckPayment::CekIleOdeme(double fltTutar, double fltOdenen, double fltKalan,
                                    TCekSonucu &sonuc)
{
    TformCheckPayment form;
    form.fltToplam = fltTutar;
    form.fltOdenen = fltOdenen;
    form.fltKalan = fltKalan;
    if (form.exec() != QDialog::Accepted)
        return false;
    const TParaBirimiBlogu &p = *form.ParaBirimi;
    // Both conditions are needed: a transaction currency that is the local one still counts as a
    // local payment.
    const bool doviz = p.IslemDovizi() && p.DovizKodu() != Session().YerelParaBirimiKodu;
    // With 3000 in currEdtTutar and 100 in currEdtDovizliTutar, a foreign cheque returns 100 and a
    // local one 3000. fltDovizTutari takes the second box in either case.
    sonuc.fltOdenen = doviz ? p.currEdtDovizliTutar->Deger() : p.currEdtTutar->Deger();
    sonuc.fltKur = p.currEdtKur->Deger();
    sonuc.fltDovizTutari = p.currEdtDovizliTutar->Deger();
    sonuc.iDovizTipi = p.DovizTipi();
    sonuc.strDovizKodu = p.DovizKodu();
    sonuc.strCekNo = form.edtCekNo->text();
    sonuc.strBankaAdi = form.edtBankaAdi->text();
    sonuc.strSubesi = form.edtSubesi->text();
    sonuc.strHesapNo = form.edtHesapNo->text();
    sonuc.strBorclu = form.edtBorclu->text();
    // The result is a date with time, so the due date is passed as the first moment of that day.
    sonuc.dtVadeTarihi = form.dtTarih->date().startOfDay();
    return true;
}
