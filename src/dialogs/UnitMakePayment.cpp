/*
 * Takes the amount of one payment against a sale, with or without the payment plan of a credit
 * card. The two static entry points set the form's plain fields before exec, FormShow moves those
 * values into the boxes, and OK checks the entry before it closes. The results are then read
 * straight from the widgets, so the form has to outlive exec.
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

TformMakePayment::TformMakePayment(QWidget *parent)
    : TOdemeDiyalogu(QStringLiteral("formMakePayment"), Tr("Ödeme"), QSize(584, 451), parent)
{
    currEdtToplam = TutarKutusu("currEdtToplam", Tr("Toplam"), {16, 50}, false);
    currEdtOdenen = TutarKutusu("currEdtOdenen", Tr("Ödenen"), {16, 90}, false);
    currEdtKalan = TutarKutusu("currEdtKalan", Tr("Kalan"), {16, 130}, false);
    EtiketEkle(this, QStringLiteral("lblDovizTuru"), Tr("Döviz Türü"), QRect(16, 170, 170, 34));
    edtDovizTuru = new QLineEdit(this);
    edtDovizTuru->setObjectName(QStringLiteral("edtDovizTuru"));
    edtDovizTuru->setGeometry(186, 170, 140, 34);
    // The currency is only displayed; FormShow fills it from strDovizKodu.
    edtDovizTuru->setEnabled(false);
    currEdtTutar = TutarKutusu("currEdtTutar", Tr("Tutar"), {16, 210});

    grpBoxOdemePlani = new QGroupBox(this);
    grpBoxOdemePlani->setObjectName(QStringLiteral("grpBoxOdemePlani"));
    grpBoxOdemePlani->setGeometry(10, 250, 330, 110);
    EtiketEkle(grpBoxOdemePlani, QStringLiteral("lblOdemePlani"), Tr("Ödeme Planı"),
               QRect(6, 10, 100, 34));
    lkpEdtOdemePlani = new QComboBox(grpBoxOdemePlani);
    lkpEdtOdemePlani->setObjectName(QStringLiteral("lkpEdtOdemePlani"));
    lkpEdtOdemePlani->setGeometry(110, 10, 210, 34);
    EtiketEkle(grpBoxOdemePlani, QStringLiteral("lblAciklama"), Tr("Açıklama"),
               QRect(6, 60, 100, 34));
    edtAciklama = new QLineEdit(grpBoxOdemePlani);
    edtAciklama->setObjectName(QStringLiteral("edtAciklama"));
    edtAciklama->setGeometry(110, 60, 210, 34);
    edtAciklama->setMaxLength(50);
    edtAciklama->installEventFilter(this);
    // The plan and description stay out of sight unless KrediKartiOdemeGirisi shows the group
    // before it runs the form.
    grpBoxOdemePlani->hide();

    TusTakiminiKur({350, 50});
    DugmeleriKur(380);
    EnterIleCalistir(currEdtTutar, [this] { lblButtons_TamamClick(); });
    FormCreate();
}

void TformMakePayment::FormShow()
{
    TOdemeDiyalogu::FormShow();
    // The plan list depends on the bank account, which the caller sets only after construction, so
    // it is filled here and not in the constructor.
    if (boolKrediKartiOdemesi)
        OdemePlanlariniDoldur(lkpEdtOdemePlani, prv_iBankaHesapReferansi);
    currEdtToplam->DegerAta(fltToplamTutar);
    currEdtOdenen->DegerAta(fltOdenenTutar);
    currEdtKalan->DegerAta(fltKalanTutar);
    // The amount starts at what is still due. With a total of 100, 30 paid and 70 left, pressing
    // OK at once enters a payment of 70.
    currEdtTutar->DegerAta(fltKalanTutar);
    edtDovizTuru->setText(strDovizKodu);
    frmNumpad1->xActiveControl = currEdtTutar;
    Odakla(currEdtTutar);
}

void TformMakePayment::lblButtons_TamamClick()
{
    // Nothing, a negative amount or one that rounds to nothing is no payment.
    if (!(RoundAmount(-2, currEdtTutar->Deger()) > 0)) {
        ShowWarningMessage(Tr("Tutar girilmelidir."));
        Odakla(currEdtTutar);
        return;
    }
    // The order of the conditions means that rule 18 is looked up for card payments only. A
    // selected plan reference of 0 counts as no plan.
    if (boolKrediKartiOdemesi && ZorunlulukVarMi(18) &&
        SeciliOdemePlaniReferansi(lkpEdtOdemePlani) == 0) {
        ShowNoticeMessage(Tr("Ödeme planı girilmelidir."));
        return;
    }
    accept();
}

// fltOdenen works both ways: it goes in as the sum paid so far and comes back as the amount in the
// entry box. It is overwritten on cancel as well, so the return value decides whether it means a
// payment.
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
    // The form is not visible yet, so this only lifts the group's hidden state; it appears
    // together with the dialog in exec.
    form.grpBoxOdemePlani->show();
    const bool tamam = form.exec() == QDialog::Accepted;
    fltOdenen = form.currEdtTutar->Deger();
    // After a cancel the plan code is empty and its reference 0, while strAciklama keeps what the
    // caller had in it.
    strOdemePlanKodu.clear();
    iLogoOdemePlanReferansi = 0;
    if (tamam) {
        strAciklama = form.edtAciklama->text();
        strOdemePlanKodu = SeciliOdemePlaniKodu(form.lkpEdtOdemePlani);
        iLogoOdemePlanReferansi = SeciliOdemePlaniReferansi(form.lkpEdtOdemePlani);
    }
    return tamam;
}
