/*
 * Takes the amount a customer hands over for a sub-total and works out the change while it is
 * typed. AraToplamGiris sets TOTAL on a fresh form before exec, because FormShow copies it into
 * the total box, and then reads both results back from the boxes.
 */
#include "UnitPayment.h"

#include "LabelButton.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "UnitNumpad.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitPayment.h"

TformPayment::TformPayment(QWidget *parent)
    : TOdemeDiyalogu(parent)
    , ui(std::make_unique<Ui::TformPayment>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    dbFltEdtTotal = ui->dbFltEdtTotal;
    dbFltEdtPaidTotal = ui->dbFltEdtPaidTotal;
    dbFltEdtPaybackTotal = ui->dbFltEdtPaybackTotal;
    TasarimiBagla({dbFltEdtTotal, dbFltEdtPaidTotal, dbFltEdtPaybackTotal});
    // Cleared before textChanged is connected, so OdenenDegisti does not run while TOTAL is still
    // 0.
    dbFltEdtPaidTotal->clear();
    dbFltEdtPaybackTotal->clear();
    connect(dbFltEdtPaidTotal, &QLineEdit::textChanged, this, [this] { OdenenDegisti(); });
    EnterIleCalistir(dbFltEdtPaidTotal, [this] { lblButtons_TamamClick(); });
    FormCreate();
}

TformPayment::~TformPayment() = default;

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
    // With a TOTAL of 75, typing 100 shows 25, while 75 or 70 leaves the change blank.
    if (odenen > TOTAL)
        dbFltEdtPaybackTotal->DegerAta(odenen - TOTAL);
    else
        dbFltEdtPaybackTotal->clear();
}

void TformPayment::lblButtons_TamamClick()
{
    if (!TutarGecerli(dbFltEdtPaidTotal, TOTAL))
        return;
    // Both sides get the same rounding, so a tiny binary remainder in the sum cannot turn an exact
    // payment away.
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
    // Filled after a cancel too, so the caller must go by the return value.
    fltOdenen = form.dbFltEdtPaidTotal->Deger();
    fltParaUstu = form.dbFltEdtPaybackTotal->Deger();
    return tamam;
}
