/*
 * Lets part of a document be paid with loyalty points. PuanlaOdeme fetches the balance, fills the
 * form's fields and runs it; FormShow brings the points' value into the document currency and
 * shows the figures, and the OK handler checks the entered amount against that value and the
 * remaining sum. The form also writes payment currency fields of the shared session.
 */
#include "UnitPuanPayment.h"

#include "HeadOfficePoints.h"
#include "MessageHelpers.h"
#include "PaymentPorts.h"
#include "PaymentServices.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "UnitNumpad.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitPuanPayment.h"

TformPuanPayment::TformPuanPayment(QWidget *parent)
    : TOdemeDiyalogu(parent)
    , ui(std::make_unique<Ui::TformPuanPayment>())
{
    // Reset as soon as the form is built, so a cancelled dialog leaves these session values behind
    // as well.
    SessionValues &s = Session();
    s.OdemeDovizTipi = 0;
    s.OdemeGENEXCTYPE = 1;
    s.OdemeLINEEXCTYPE = 1;
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    currEdtToplam = ui->currEdtToplam;
    currEdtOdenen = ui->currEdtOdenen;
    currEdtKalan = ui->currEdtKalan;
    currEdtKullanilabilirPuan = ui->currEdtKullanilabilirPuan;
    currEdtKullanilabilirPuanTutar = ui->currEdtKullanilabilirPuanTutar;
    currEdtTutar = ui->currEdtTutar;
    TasarimiBagla({currEdtToplam, currEdtOdenen, currEdtKalan, currEdtKullanilabilirPuan,
                   currEdtKullanilabilirPuanTutar, currEdtTutar});
    EnterIleCalistir(currEdtTutar, [this] { lblButtons_TamamClick(); });
    FormCreate();
}

TformPuanPayment::~TformPuanPayment() = default;

void TformPuanPayment::FormShow()
{
    TOdemeDiyalogu::FormShow();
    const SessionValues &s = Session();
    const int belgeDovizi = s.LOCALCURRTYPE > 0 ? s.LOCALCURRTYPE : s.YerelParaBirimiTipi;
    // The points' value is divided by the rate when the document is in another currency: 100 at a
    // rate of 4 becomes 25. The field is changed in place, so it must be loaded anew for each
    // showing, as PuanlaOdeme does with its fresh form.
    if (belgeDovizi != s.YerelParaBirimiTipi && fltKur > 0)
        fltPuanTutari = RoundAmount(-2, fltPuanTutari / fltKur);
    currEdtKullanilabilirPuan->DegerAta(fltPuan);
    currEdtKullanilabilirPuanTutar->DegerAta(fltPuanTutari);
    currEdtToplam->DegerAta(fltToplam);
    currEdtOdenen->DegerAta(fltOdenen);
    currEdtKalan->DegerAta(fltKalan);
    // The proposal is the whole remainder, even when the points are worth less: with 80 remaining
    // and points worth 50, OK refuses until the amount is lowered to 50.
    currEdtTutar->DegerAta(fltKalan);
    frmNumpad1->xActiveControl = currEdtTutar;
    Odakla(currEdtTutar);
}

void TformPuanPayment::lblButtons_TamamClick()
{
    if (!TutarGecerli(currEdtTutar, currEdtKalan->Deger()))
        return;
    const double tutar = RoundAmount(-2, currEdtTutar->Deger());
    // Written as a negation so that a value that is not a number is refused along with zero and
    // negatives.
    if (!(tutar > 0)) {
        ShowWarningMessage(Tr("Tutar girilmelidir."));
        Odakla(currEdtTutar);
        return;
    }
    if (tutar > RoundAmount(-2, fltPuanTutari)) {
        ShowNoticeMessage(Tr("Puan tutarı kullanılabilir puan tutarından fazla olmamalıdır."));
        Odakla(currEdtTutar);
        return;
    }
    if (tutar > RoundAmount(-2, fltKalan)) {
        ShowNoticeMessage(Tr("Puan tutarı kalan ödeme tutardan fazla olmamalıdır."));
        Odakla(currEdtTutar);
        return;
    }
    Session().OdemeGENEXCTYPE = 1;
    Session().OdemeLINEEXCTYPE = 1;
    accept();
}

bool TformPuanPayment::PuanlaOdeme(double fltTutar, double fltKur, double &fltOdenen,
                                   double fltKalan)
{
    TMerkezPuanBakiyesi bakiye;
    if (Session().PointInfCntAcik) {
        // Without a card number callback an empty number is sent. The call's own result is not
        // used; the balance it leaves decides below.
        const auto &kartNo = OdemePortlari().MusteriKartNo;
        MerkezdenPuanBakiyesiGetir(kartNo ? kartNo().trimmed() : QString(), bakiye);
    }
    if (!(bakiye.Puan > 0) || !(bakiye.PuanTutari > 0)) {
        ShowNoticeMessage(Tr("Puan bakiyesi yetersiz. Puanla ödeme yapılamaz."));
        return false;
    }
    TformPuanPayment form;
    form.fltToplam = fltTutar;
    form.fltOdenen = fltOdenen;
    form.fltKalan = fltKalan;
    form.fltKur = fltKur > 0 ? fltKur : 1.0;
    form.fltPuan = bakiye.Puan;
    form.fltPuanTutari = bakiye.PuanTutari;
    if (form.exec() != QDialog::Accepted)
        return false;
    // Came in as the sum paid so far and goes out as the points amount alone, not as their total.
    // A refusal or a cancel leaves it untouched.
    fltOdenen = RoundAmount(-2, form.currEdtTutar->Deger());
    return true;
}
