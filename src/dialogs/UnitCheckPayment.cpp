/*
 * Takes a payment by check, with its due date, number, bank details and debtor. CekIleOdeme runs
 * the dialog and fills the result after confirmation. Two date pickers share one place on the
 * screen, and Session's CALENDARTYPE decides which is visible. Whichever is used, dtTarih holds
 * the final date, since the result is read from there. Amounts and rate come from the shared
 * currency block.
 */
#include "UnitCheckPayment.h"

#include <QDateEdit>

#include "MessageHelpers.h"
#include "Session.h"
#include "SolarDatePicker.h"
#include "UnitNumpad.h"
#include "app/Clock.h"
#include "app/Text.h"

TformCheckPayment::TformCheckPayment(QWidget *parent)
    : TOdemeDiyalogu(QStringLiteral("formCheckPayment"), Tr("Çek ile Ödeme"), QSize(1024, 768),
                     parent)
{
    SessionValues &s = Session();
    // Cleared at construction so that values from an earlier payment do not carry over into this
    // one.
    s.OdemeDovizTipi = 0;
    s.OdemeGENEXCTYPE = 1;
    s.OdemeLINEEXCTYPE = 1;
    currEdtToplam = TutarKutusu("currEdtToplam", Tr("Toplam"), {40, 60}, false);
    currEdtOdenen = TutarKutusu("currEdtOdenen", Tr("Ödenen"), {40, 100}, false);
    currEdtKalan = TutarKutusu("currEdtKalan", Tr("Kalan"), {40, 140}, false);
    ParaBirimi = new TParaBirimiBlogu(this, TParaBirimiBlogu::Cek, {40, 190}, currEdtToplam);
    EtiketEkle(this, QStringLiteral("lblVadeTarihi"), Tr("Vade Tarihi"), QRect(40, 440, 170, 34));
    dtTarih = new QDateEdit(this);
    dtTarih->setObjectName(QStringLiteral("dtTarih"));
    dtTarih->setGeometry(210, 440, 200, 34);
    dtTarih->setCalendarPopup(true);
    dtTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtTarih->setMinimumDate(QDate(1900, 1, 1));
    // Checked when editing ends, not on each key, so a half-typed year is not replaced under the
    // user's hands.
    connect(dtTarih, &QDateEdit::editingFinished, this, [this] { VadeTarihiniKontrolEt(); });
    dtSolarTarih = new TSolarDatePicker(this);
    dtSolarTarih->setObjectName(QStringLiteral("dtSolarTarih"));
    // Lies exactly over dtTarih and stays hidden until FormShow finds the other calendar type.
    dtSolarTarih->setGeometry(dtTarih->geometry());
    dtSolarTarih->hide();
    edtCekNo = MetinKutusu("edtCekNo", Tr("Çek No"), {40, 480}, 25);
    edtBankaAdi = MetinKutusu("edtBankaAdi", Tr("Banka Adı"), {40, 520}, 30);
    edtSubesi = MetinKutusu("edtSubesi", Tr("Şubesi"), {40, 560}, 20);
    edtHesapNo = MetinKutusu("edtHesapNo", Tr("Hesap No"), {40, 600}, 50);
    edtBorclu = MetinKutusu("edtBorclu", Tr("Borçlu"), {40, 640}, 100);
    TusTakiminiKur({600, 100});
    DugmeleriKur(690);
    for (QLineEdit *e : {static_cast<QLineEdit *>(ParaBirimi->currEdtTutar),
                         static_cast<QLineEdit *>(ParaBirimi->currEdtDovizliTutar)})
        EnterIleCalistir(e, [this] { lblButtons_TamamClick(); });
    FormCreate();
}

// The remaining amount comes from the caller and is shown as given, unlike the cash dialog, which
// works it out. It is also the proposed payment.
void TformCheckPayment::FormShow()
{
    TOdemeDiyalogu::FormShow();
    currEdtToplam->DegerAta(fltToplam);
    currEdtOdenen->DegerAta(fltOdenen);
    currEdtKalan->DegerAta(fltKalan);
    ParaBirimi->currEdtTutar->DegerAta(fltKalan);
    ParaBirimi->Doldur();
    dtTarih->setDate(Clock::CurrentNow().date());
    // Type 2 swaps in the Shamsi picker, set to the same day as dtTarih, so both start from today.
    if (Session().CALENDARTYPE == 2) {
        dtTarih->hide();
        dtSolarTarih->show();
        dtSolarTarih->SetShamsiDateFromGregorian(Clock::CurrentNow().date());
    }
    frmNumpad1->xActiveControl = ParaBirimi->currEdtTutar;
    Odakla(ParaBirimi->currEdtTutar);
}

// Replaces an invalid date or one before 1 January 2000 with today. The picker itself accepts
// years from 1900, so 15.03.1999 can be entered but turns into today's date here.
void TformCheckPayment::VadeTarihiniKontrolEt()
{
    if (!dtTarih->date().isValid() || dtTarih->date() < QDate(2000, 1, 1))
        dtTarih->setDate(Clock::CurrentNow().date());
}

void TformCheckPayment::lblButtons_TamamClick()
{
    // The Shamsi date must reach dtTarih before the check below, or the result would carry the day
    // set in FormShow. An invalid conversion leaves dtTarih as it was.
    if (Session().CALENDARTYPE == 2) {
        const QDate tarih = dtSolarTarih->ShamsiToGregorian();
        if (tarih.isValid())
            dtTarih->setDate(tarih);
    }
    // Repeated here because setDate does not emit editingFinished, so a date taken from the Shamsi
    // picker has not been checked yet.
    VadeTarihiniKontrolEt();
    // Spaces alone do not count as a number, but the result later takes the text as typed, without
    // trimming.
    if (edtCekNo->text().trimmed().isEmpty()) {
        ShowWarningMessage(Tr("Çek no girilmelidir."));
        Odakla(edtCekNo);
        return;
    }
    // Covers an unreadable amount too, as well as a conversion that ended at 0.
    if (!(ParaBirimi->currEdtTutar->Deger() > 0)) {
        ShowWarningMessage(Tr("Tutar girilmelidir."));
        ParaBirimi->TutaraOdaklan();
        return;
    }
    ParaBirimi->TamamDegerleriniYaz();
    accept();
}

// Returns false on cancel and leaves `sonuc` untouched. There is no upper limit here: an amount
// above `fltKalan` is accepted.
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
    // Both conditions are needed, because the local currency can be picked while the transaction
    // currency button is on.
    const bool doviz = p.IslemDovizi() && p.DovizKodu() != Session().YerelParaBirimiKodu;
    // The paid amount is in the check's own currency: 100 foreign at a rate of 32.5 gives
    // `fltOdenen` 100 and `fltKur` 32.5. For a local check it is the local amount.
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
    // The due date carries no time of day, so it is stored as the start of that day.
    sonuc.dtVadeTarihi = form.dtTarih->date().startOfDay();
    return true;
}
