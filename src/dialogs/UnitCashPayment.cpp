/*
 * Takes a cash payment in local or foreign currency. NakitOdeme is the way in: it makes the
 * dialog, hands over the totals, runs it and copies the boxes out after confirmation. The currency
 * block does the conversion, so the checks here look at the local amount only. The exchange types
 * travel beside the results, through Session.
 */
#include "UnitCashPayment.h"

#include "MessageHelpers.h"
#include "Session.h"
#include "UnitNumpad.h"
#include "app/Text.h"

TformCashPayment::TformCashPayment(QWidget *parent)
    : TOdemeDiyalogu(QStringLiteral("formCashPayment"), Tr("Nakit Ödeme"), QSize(1024, 768), parent)
{
    SessionValues &s = Session();
    // Reset on each opening, so a payment in local currency does not inherit the exchange values
    // of the one before.
    s.OdemeDovizTipi = 0;
    s.OdemeGENEXCTYPE = 1;
    s.OdemeLINEEXCTYPE = 1;
    currEdtToplam = TutarKutusu("currEdtToplam", Tr("Toplam"), {40, 60}, false);
    currEdtOdenen = TutarKutusu("currEdtOdenen", Tr("Ödenen"), {40, 100}, false);
    currEdtKalan = TutarKutusu("currEdtKalan", Tr("Kalan"), {40, 140}, false);
    ParaBirimi = new TParaBirimiBlogu(this, TParaBirimiBlogu::Nakit, {40, 190}, currEdtToplam);
    edtKasaIslemNo = MetinKutusu("edtKasaIslemNo", Tr("Makbuz Numarası"), {40, 440}, 15);
    edtAciklama = MetinKutusu("edtAciklama", Tr("Açıklama"), {40, 480}, 50);
    TusTakiminiKur({600, 100});
    DugmeleriKur(620);
    // Enter in either amount box confirms the payment, because only one of them is open at a time.
    for (QLineEdit *e : {static_cast<QLineEdit *>(ParaBirimi->currEdtTutar),
                         static_cast<QLineEdit *>(ParaBirimi->currEdtDovizliTutar)})
        EnterIleCalistir(e, [this] { lblButtons_TamamClick(); });
    FormCreate();
}

void TformCashPayment::FormShow()
{
    TOdemeDiyalogu::FormShow();
    currEdtToplam->DegerAta(fltToplam);
    currEdtOdenen->DegerAta(fltOdenen);
    // Never below zero: 100 with 30 paid leaves 70, while 100 with 120 paid leaves 0.
    const double kalan = fltToplam - fltOdenen > 0 ? fltToplam - fltOdenen : 0.0;
    currEdtKalan->DegerAta(kalan);
    ParaBirimi->currEdtTutar->DegerAta(kalan);
    ParaBirimi->Doldur();
    // Set directly as well, because a box that already has the focus gets no FocusIn and the event
    // filter would not run.
    frmNumpad1->xActiveControl = ParaBirimi->currEdtTutar;
    Odakla(ParaBirimi->currEdtTutar);
}

void TformCashPayment::lblButtons_TamamClick()
{
    const double tutar = ParaBirimi->currEdtTutar->Deger();
    // Only the instalment screen limits the amount: with 70 remaining, 75 is refused there but
    // accepted elsewhere.
    if (boolTaksitliSatisEkrani && tutar > currEdtKalan->Deger()) {
        ShowNoticeMessage(Tr("Ödenen tutar kalan tutardan fazla olmamalıdır."));
        ParaBirimi->TutaraOdaklan();
        return;
    }
    // Also catches empty and unreadable text, which Deger reads as 0.
    if (!(tutar > 0)) {
        ShowWarningMessage(Tr("Tutar girilmelidir."));
        ParaBirimi->TutaraOdaklan();
        return;
    }
    ParaBirimi->TamamDegerleriniYaz();
    accept();
}

// `fltOdenen` works both ways: it brings in what is already paid and returns the new payment, in
// local currency even when foreign money was entered. On cancel no argument changes.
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
