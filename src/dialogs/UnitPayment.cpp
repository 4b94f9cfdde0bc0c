/*
 * Takes the money handed over for a total and works out the change. AraToplamGiris sets TOTAL
 * before exec, FormShow displays it, and each edit of the paid box updates the change box, which
 * is also where the returned change is read from. OK refuses a payment below the total.
 */
#include "UnitPayment.h"

#include "LabelButton.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "UnitNumpad.h"
#include "app/Text.h"

TformPayment::TformPayment(QWidget *parent)
    : TOdemeDiyalogu(QStringLiteral("formPayment"), Tr("Ödeme"), QSize(511, 476), parent)
{
    dbFltEdtTotal = TutarKutusu("dbFltEdtTotal", Tr("Toplam"), {60, 50}, false);
    dbFltEdtPaidTotal = TutarKutusu("dbFltEdtPaidTotal", Tr("Ödenen"), {60, 90});
    dbFltEdtPaybackTotal = TutarKutusu("dbFltEdtPaybackTotal", Tr("Para Üstü"), {60, 130}, false);
    // Both boxes are cleared before the signal is connected, so OdenenDegisti does not run during
    // construction.
    dbFltEdtPaidTotal->clear();
    dbFltEdtPaybackTotal->clear();
    TusTakiminiKur({146, 172});
    DugmeleriKur(412);
    lblButtons_Tamam->setText(Tr("Kaydet"));
    connect(dbFltEdtPaidTotal, &QLineEdit::textChanged, this, [this] { OdenenDegisti(); });
    EnterIleCalistir(dbFltEdtPaidTotal, [this] { lblButtons_TamamClick(); });
    FormCreate();
}

void TformPayment::FormShow()
{
    TOdemeDiyalogu::FormShow();
    dbFltEdtTotal->DegerAta(TOTAL);
    frmNumpad1->xActiveControl = dbFltEdtPaidTotal;
    Odakla(dbFltEdtPaidTotal);
}

void TformPayment::OdenenDegisti()
{
    bool okunabilir = false;
    const double odenen = dbFltEdtPaidTotal->Deger(&okunabilir);
    if (!okunabilir)
        return;
    // With a TOTAL of 80, paying 100 shows 20. At 80 or less the box is emptied, so no zero or
    // negative change is displayed.
    if (odenen > TOTAL)
        dbFltEdtPaybackTotal->DegerAta(odenen - TOTAL);
    else
        dbFltEdtPaybackTotal->clear();
}

void TformPayment::lblButtons_TamamClick()
{
    // Both sides are rounded alike, so that binary remainders do not turn away an exact payment: a
    // total summed as 0.1 + 0.2 is slightly more than an entered 0.3.
    if (RoundAmount(-6, TOTAL) > RoundAmount(-6, dbFltEdtPaidTotal->Deger())) {
        ShowNoticeMessage(Tr("Eksik ödeme yapılamaz."));
        Odakla(dbFltEdtPaidTotal);
        return;
    }
    accept();
}

bool TformPayment::AraToplamGiris(double fltTutar, double &fltOdenen, double &fltParaUstu)
{
    TformPayment form;
    form.TOTAL = fltTutar;
    const bool tamam = form.exec() == QDialog::Accepted;
    fltOdenen = form.dbFltEdtPaidTotal->Deger();
    fltParaUstu = form.dbFltEdtPaybackTotal->Deger();
    return tamam;
}
