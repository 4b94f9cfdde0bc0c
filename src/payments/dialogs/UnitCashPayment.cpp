/*
 * Takes one cash payment and hands its amount, rate, currency, receipt number and note back to the
 * caller. NakitOdeme sets the totals on a local form and runs it; FormShow copies them into the
 * boxes, and lblButtons_TamamClick checks the entry before it accepts. The results are read from
 * the widgets after exec() returns, while the form still exists.
 */
#include "UnitCashPayment.h"

#include "MessageHelpers.h"
#include "Session.h"
#include "UnitNumpad.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitCashPayment.h"

TformCashPayment::TformCashPayment(QWidget *parent)
    : TOdemeDiyalogu(parent)
    , ui(std::make_unique<Ui::TformCashPayment>())
{
    // The session is shared with the other payment dialogs, so these values are set afresh instead
    // of keeping what was there before.
    SessionValues &s = Session();
    s.OdemeDovizTipi = 0;
    s.OdemeGENEXCTYPE = 1;
    s.OdemeLINEEXCTYPE = 1;
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    currEdtToplam = ui->currEdtToplam;
    currEdtOdenen = ui->currEdtOdenen;
    currEdtKalan = ui->currEdtKalan;
    edtKasaIslemNo = ui->edtKasaIslemNo;
    edtAciklama = ui->edtAciklama;
    TasarimiBagla({currEdtToplam, currEdtOdenen, currEdtKalan, edtKasaIslemNo, edtAciklama});
    ParaBirimi = new TParaBirimiBlogu(this, TParaBirimiBlogu::Nakit, currEdtToplam);
    for (QLineEdit *e : {static_cast<QLineEdit *>(ParaBirimi->currEdtTutar),
                         static_cast<QLineEdit *>(ParaBirimi->currEdtDovizliTutar)})
        EnterIleCalistir(e, [this] { lblButtons_TamamClick(); });
    FormCreate();
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
TformCashPayment::~TformCashPayment() = default;

void TformCashPayment::FormShow()
{
    TOdemeDiyalogu::FormShow();
    currEdtToplam->DegerAta(fltToplam);
    currEdtOdenen->DegerAta(fltOdenen);
    // Never negative: a total of 100 with 30 paid leaves 70, with 120 paid it leaves 0.
    const double kalan = fltToplam - fltOdenen > 0 ? fltToplam - fltOdenen : 0.0;
    currEdtKalan->DegerAta(kalan);
    ParaBirimi->currEdtTutar->DegerAta(kalan);
    ParaBirimi->Doldur();
    frmNumpad1->xActiveControl = ParaBirimi->currEdtTutar;
    Odakla(ParaBirimi->currEdtTutar);
}

void TformCashPayment::lblButtons_TamamClick()
{
    if (!TutarGecerli(ParaBirimi->currEdtTutar, currEdtKalan->Deger()) ||
        !TutarGecerli(ParaBirimi->currEdtDovizliTutar) || !TutarGecerli(ParaBirimi->currEdtKur))
        return;
    const double tutar = ParaBirimi->currEdtTutar->Deger();
    // Only the instalment screen forbids overpaying here: with 70 remaining, 100 is refused there,
    // while a plain sale passes this check.
    if (boolTaksitliSatisEkrani && tutar > currEdtKalan->Deger()) {
        ShowNoticeMessage(Tr("Ödenen tutar kalan tutardan fazla olmamalıdır."));
        ParaBirimi->TutaraOdaklan();
        return;
    }
    if (!(tutar > 0)) {
        ShowWarningMessage(Tr("Tutar girilmelidir."));
        ParaBirimi->TutaraOdaklan();
        return;
    }
    ParaBirimi->TamamDegerleriniYaz();
    accept();
}

// fltOdenen works in both directions: it brings in what is already paid and leaves with this
// payment alone. With a total of 100 and 30 paid, accepting the proposed 70 sets it to 70, not
// 100.
bool TformCashPayment::NakitOdeme(double fltTutar, bool boolTaksitliSatisEkrani, double &fltOdenen,
                                  double &fltKur, double &fltDovizTutari, QString &strDovizKodu,
                                  QString &strMakbuzNo, QString &strAciklama)
{
    TformCashPayment form;
    form.fltToplam = fltTutar;
    form.fltOdenen = fltOdenen;
    form.boolTaksitliSatisEkrani = boolTaksitliSatisEkrani;
    if (form.exec() != QDialog::Accepted)
        return false;
    fltOdenen = form.ParaBirimi->currEdtTutar->Deger();
    fltKur = form.ParaBirimi->currEdtKur->Deger();
    fltDovizTutari = form.ParaBirimi->currEdtDovizliTutar->Deger();
    strDovizKodu = form.ParaBirimi->DovizKodu();
    strMakbuzNo = form.edtKasaIslemNo->text();
    strAciklama = form.edtAciklama->text();
    return true;
}
