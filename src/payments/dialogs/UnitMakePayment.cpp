/*
 * Asks for the amount of one payment, and for a card payment also for a plan and an explanation.
 * Both static entry points fill the form's fields and run it modally; FormShow then shows those
 * values, so they must be set before exec. "Tamam" and Enter in the amount go through the same
 * checks, and only a positive amount, with a plan where one is mandatory, closes the form as
 * accepted.
 */
#include "UnitMakePayment.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "UnitNumpad.h"
#include "UserRights.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitMakePayment.h"

TformMakePayment::TformMakePayment(QWidget *parent)
    : TOdemeDiyalogu(parent)
    , ui(std::make_unique<Ui::TformMakePayment>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    currEdtToplam = ui->currEdtToplam;
    currEdtOdenen = ui->currEdtOdenen;
    currEdtKalan = ui->currEdtKalan;
    edtDovizTuru = ui->edtDovizTuru;
    currEdtTutar = ui->currEdtTutar;
    grpBoxOdemePlani = ui->grpBoxOdemePlani;
    lkpEdtOdemePlani = ui->lkpEdtOdemePlani;
    edtAciklama = ui->edtAciklama;
    TasarimiBagla({currEdtToplam, currEdtOdenen, currEdtKalan, currEdtTutar, edtAciklama});
    // Shown only for a card payment.
    grpBoxOdemePlani->hide();
    EnterIleCalistir(currEdtTutar, [this] { lblButtons_TamamClick(); });
    FormCreate();
}

TformMakePayment::~TformMakePayment() = default;

void TformMakePayment::FormShow()
{
    TOdemeDiyalogu::FormShow();
    // The plans depend on the bank account, so they are loaded here, once the caller has set its
    // reference, and not in the constructor.
    if (boolKrediKartiOdemesi)
        OdemePlanlariniDoldur(lkpEdtOdemePlani, prv_iBankaHesapReferansi);
    currEdtToplam->DegerAta(fltToplamTutar);
    currEdtOdenen->DegerAta(fltOdenenTutar);
    currEdtKalan->DegerAta(fltKalanTutar);
    // The amount starts as the whole remainder, so Enter alone pays it all.
    currEdtTutar->DegerAta(fltKalanTutar);
    edtDovizTuru->setText(strDovizKodu);
    frmNumpad1->xActiveControl = currEdtTutar;
    Odakla(currEdtTutar);
}

void TformMakePayment::lblButtons_TamamClick()
{
    if (!TutarGecerli(currEdtTutar, currEdtKalan->Deger()))
        return;
    // Nothing, a negative amount or one that rounds to nothing is no payment.
    if (!(RoundAmount(-2, currEdtTutar->Deger()) > 0)) {
        ShowWarningMessage(Tr("Tutar girilmelidir."));
        Odakla(currEdtTutar);
        return;
    }
    // The plan is demanded only when all three hold: a card payment, the requirement switched on,
    // and no plan selected, which shows as reference 0.
    if (boolKrediKartiOdemesi && ZorunlulukVarMi(18) &&
        SeciliOdemePlaniReferansi(lkpEdtOdemePlani) == 0) {
        ShowNoticeMessage(Tr("Ödeme planı girilmelidir."));
        return;
    }
    accept();
}

bool TformMakePayment::OdemeGirisi(double fltTutar, double &fltOdenen, double fltKalan,
                                   double fltKur, const QString &strDovizKodu)
{
    Q_UNUSED(fltKur);
    TformMakePayment form;
    form.fltToplamTutar = fltTutar;
    form.fltOdenenTutar = fltOdenen;
    form.fltKalanTutar = fltKalan;
    form.strDovizKodu = strDovizKodu;
    const bool tamam = form.exec() == QDialog::Accepted;
    // Written after a cancel too, replacing the amount already paid that came in; the caller must
    // check the return value before using it.
    fltOdenen = form.currEdtTutar->Deger();
    return tamam;
}

bool TformMakePayment::KrediKartiOdemeGirisi(double fltTutar, int iBankaHesapReferansi,
                                             double &fltOdenen, double fltKalan, double fltKur,
                                             const QString &strDovizKodu, QString &strOdemePlanKodu,
                                             QString &strAciklama, int &iLogoOdemePlanReferansi)
{
    Q_UNUSED(fltKur);
    TformMakePayment form;
    form.fltToplamTutar = fltTutar;
    form.fltOdenenTutar = fltOdenen;
    form.fltKalanTutar = fltKalan;
    form.strDovizKodu = strDovizKodu;
    form.boolKrediKartiOdemesi = true;
    form.prv_iBankaHesapReferansi = iBankaHesapReferansi;
    // The constructor hides this group, so the card path has to show it again before the form
    // runs.
    form.grpBoxOdemePlani->show();
    const bool tamam = form.exec() == QDialog::Accepted;
    fltOdenen = form.currEdtTutar->Deger();
    // Plan code and reference are cleared first, so a cancel returns an empty code and 0, while
    // strAciklama keeps the caller's text.
    strOdemePlanKodu.clear();
    iLogoOdemePlanReferansi = 0;
    if (tamam) {
        strAciklama = form.edtAciklama->text();
        strOdemePlanKodu = SeciliOdemePlaniKodu(form.lkpEdtOdemePlani);
        iLogoOdemePlanReferansi = SeciliOdemePlaniReferansi(form.lkpEdtOdemePlani);
    }
    return tamam;
}
