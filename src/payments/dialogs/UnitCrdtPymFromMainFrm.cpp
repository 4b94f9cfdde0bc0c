/*
 * Collects payments by card or bank transfer through two routes. The list form lets the user pick
 * an account and serves both cards and transfers; the button form shows one button per account and
 * opens the same form in detail mode, with the account fixed. Each route gathers its values in a
 * TKartOdemeSonucu, which SonucuYaz spreads over the caller's reference arguments only after
 * acceptance. The form's mode and total must be set before exec(), because FormShow builds the
 * screen from them.
 */
#include "UnitCrdtPymFromMainFrm.h"

#include <QComboBox>

#include "LabelButton.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UnitNumpad.h"
#include "UserRights.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitCrdtPymFromMainFrm.h"
#include "db/Query.h"

namespace {

// Must fit the grid in the TformCreditPaymentBtn constructor: 7 rows of 11 make 77.
constexpr int kBankaDugmesiSayisi = 77;

} // namespace

// Serves both modes; detay is fixed for the life of the form and decides whether the account comes
// from the list or from iSabitBankaHesabi.
TformCrdtPymFromMainFrm::TformCrdtPymFromMainFrm(QWidget *parent, bool detay)
    : TOdemeDiyalogu(parent)
    , m_detay(detay)
    , ui(std::make_unique<Ui::TformCrdtPymFromMainFrm>())
{
    SessionValues &s = Session();
    s.OdemeDovizTipi = 0;
    s.OdemeGENEXCTYPE = 1;
    s.OdemeLINEEXCTYPE = 1;
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    currEdtToplam = ui->currEdtToplam;
    cmbBankaHesap = ui->cmbBankaHesap;
    lkpEdtOdemePlani = ui->lkpEdtOdemePlani;
    edtAciklama = ui->edtAciklama;
    // The detail form is opened for one account already chosen.
    cmbBankaHesap->setVisible(!detay);
    TasarimiBagla({currEdtToplam, edtAciklama});
    ParaBirimi = new TParaBirimiBlogu(this, TParaBirimiBlogu::Kart, currEdtToplam);
    // Payment plans depend on the account, so a change of selection reloads them. FormShow blocks
    // this signal while it fills the list.
    connect(cmbBankaHesap, &QComboBox::currentIndexChanged, this, [this] {
        OdemePlanlariniDoldur(lkpEdtOdemePlani, cmbBankaHesap->currentData().toInt());
    });
    for (QLineEdit *e : {static_cast<QLineEdit *>(ParaBirimi->currEdtTutar),
                         static_cast<QLineEdit *>(ParaBirimi->currEdtDovizliTutar)})
        EnterIleCalistir(e, [this] { lblButtons_TamamClick(); });
    FormCreate();
}

// Needs the complete Ui class, which only this source file includes.
TformCrdtPymFromMainFrm::~TformCrdtPymFromMainFrm() = default;

// Fills the amount boxes, then loads the plans of the fixed account in detail mode, or the account
// list, a preselection and that account's plans in list mode.
void TformCrdtPymFromMainFrm::FormShow()
{
    TOdemeDiyalogu::FormShow();
    const SessionValues &s = Session();
    currEdtToplam->DegerAta(fltToplam);
    ParaBirimi->currEdtTutar->DegerAta(fltToplam);
    ParaBirimi->Doldur();
    if (m_detay) {
        OdemePlanlariniDoldur(lkpEdtOdemePlani, iSabitBankaHesabi);
    } else {
        if (boolHavale)
            setWindowTitle(Tr("Banka Havalesi"));
        // The caption was set before the transfer title was known, so it is copied again.
        if (lblInheritedMenuBar)
            lblInheritedMenuBar->setText(windowTitle());
        // Adding the first item to an empty combo box already changes its index, which would load
        // plans in the middle of filling. The blocker lasts to the end of this block, so it also
        // silences setCurrentIndex below.
        QSignalBlocker blocker(cmbBankaHesap);
        cmbBankaHesap->clear();
        if (Database *db = LocalConnection()) {
            Query q(*db);
            const QString sql =
                QStringLiteral("SELECT CRD.LOGICALREF, CRD.CODE, CRD.NAME, CRD.CARDREF "
                               "FROM BV_CARDS CRD XXNOLOCKXX WHERE CRD.TYPE_ = 4") +
                (boolHavale ? QStringLiteral(" AND CARDTYPE = 1") : QString()) +
                QStringLiteral(" ORDER BY CRD.LOGICALREF");
            if (OpenQuery(sql, q)) {
                // The visible text joins code and name, while the item data holds CARDREF, the
                // value that is stored as the default account and returned as the result.
                for (q.First(); !q.Eof(); q.Next())
                    cmbBankaHesap->addItem(q.FieldByName(QStringLiteral("CODE")).AsString() +
                                               QStringLiteral(" - ") +
                                               q.FieldByName(QStringLiteral("NAME")).AsString(),
                                           q.FieldByName(QStringLiteral("CARDREF")).AsInteger());
            }
        }
        // findData gives -1 when the default account is not in the list; the first account is then
        // taken. With an empty list the index stays -1 and the OK handler asks for an account.
        int secili = s.DEFAULTBNACCREF > 0 ? cmbBankaHesap->findData(s.DEFAULTBNACCREF) : -1;
        if (secili < 0 && cmbBankaHesap->count() > 0)
            secili = 0;
        cmbBankaHesap->setCurrentIndex(secili);
        // Called directly because the blocked signal did not do it. Without a selection,
        // currentData() is invalid and toInt() yields 0.
        OdemePlanlariniDoldur(lkpEdtOdemePlani, cmbBankaHesap->currentData().toInt());
    }
    frmNumpad1->xActiveControl = ParaBirimi->currEdtTutar;
    Odakla(ParaBirimi->currEdtTutar);
}

// Checks run in the order account, number boxes, amount above 0, amount against total, payment
// plan. The first failure shows its message and leaves the form open.
void TformCrdtPymFromMainFrm::lblButtons_TamamClick()
{
    // In detail mode the list is hidden and unfilled, so the text handed over by the caller stands
    // for the account.
    const QString hesap =
        m_detay ? strBankaHesapKodu.trimmed() : cmbBankaHesap->currentText().trimmed();
    if (hesap.isEmpty()) {
        ShowWarningMessage(Tr("Banka hesabı seçilmelidir."));
        return;
    }
    if (!TutarGecerli(ParaBirimi->currEdtTutar, currEdtToplam->Deger()) ||
        !TutarGecerli(ParaBirimi->currEdtDovizliTutar) || !TutarGecerli(ParaBirimi->currEdtKur))
        return;
    // Amount and total pass through the same rounding before they are compared, so a tiny
    // floating-point difference does not make a full payment look short or excessive.
    const double tutar = RoundAmount(-2, ParaBirimi->currEdtTutar->Deger());
    if (!(tutar > 0)) {
        ShowWarningMessage(Tr("Tutar girilmelidir."));
        ParaBirimi->TutaraOdaklan();
        return;
    }
    const double toplam = RoundAmount(-2, currEdtToplam->Deger());
    // For a total of 100, a card payment of 80 is refused but a transfer of 80 goes on; 120 is
    // refused for both.
    if (tutar < toplam && !boolHavale) {
        ShowNoticeMessage(Tr("Eksik ödeme yapılamaz."));
        return;
    }
    if (tutar > toplam) {
        ShowNoticeMessage(Tr("Fazla ödeme yapılamaz."));
        return;
    }
    ParaBirimi->TamamDegerleriniYaz();
    // A plan is compulsory only when ZorunlulukVarMi(18) says so; reference 0 means none is
    // selected.
    if (ZorunlulukVarMi(18) && SeciliOdemePlaniReferansi(lkpEdtOdemePlani) == 0) {
        ShowNoticeMessage(Tr("Ödeme planı girilmelidir."));
        return;
    }
    accept();
}

// Reads the widgets directly, so it must be called while the form exists, and its values have
// passed the checks only after exec() returned Accepted.
TKartOdemeSonucu TformCrdtPymFromMainFrm::Sonuc() const
{
    TKartOdemeSonucu s;
    s.fltOdenen = ParaBirimi->currEdtTutar->Deger();
    s.fltKur = ParaBirimi->currEdtKur->Deger();
    s.fltDovizTutari = ParaBirimi->currEdtDovizliTutar->Deger();
    s.iDovizTipi = ParaBirimi->DovizTipi();
    s.strDovizKodu = ParaBirimi->DovizKodu();
    s.strOdemePlanKodu = SeciliOdemePlaniKodu(lkpEdtOdemePlani);
    s.strAciklama = edtAciklama->text();
    s.iBankaHesapReferansi = m_detay ? iSabitBankaHesabi : cmbBankaHesap->currentData().toInt();
    return s;
}

// Shared by the card and transfer entry points, which differ only in the havale flag. On cancel,
// sonuc is left untouched.
bool TformCrdtPymFromMainFrm::Ac(bool havale, double fltTutar, TKartOdemeSonucu &sonuc)
{
    TformCrdtPymFromMainFrm form;
    form.boolHavale = havale;
    form.fltToplam = fltTutar;
    if (form.exec() != QDialog::Accepted)
        return false;
    sonuc = form.Sonuc();
    return true;
}

namespace {

// The three int and three QString arguments can be swapped without a compiler error, so keep the
// order the same here and in each call.
void SonucuYaz(const TKartOdemeSonucu &s, double &fltOdenen, double &fltKur, double &fltDovizTutari,
               int &iDovizTipi, int &iBankaHesapReferansi, QString &strDovizKodu,
               QString &strOdemePlanKodu, QString &strAciklama)
{
    fltOdenen = s.fltOdenen;
    fltKur = s.fltKur;
    fltDovizTutari = s.fltDovizTutari;
    iDovizTipi = s.iDovizTipi;
    iBankaHesapReferansi = s.iBankaHesapReferansi;
    strDovizKodu = s.strDovizKodu;
    strOdemePlanKodu = s.strOdemePlanKodu;
    strAciklama = s.strAciklama;
}

} // namespace

bool TformCrdtPymFromMainFrm::KrediKartliOdeme(double fltTutar, double &fltOdenen, double &fltKur,
                                               double &fltDovizTutari, int &iDovizTipi,
                                               int &iBankaHesapReferansi, QString &strDovizKodu,
                                               QString &strOdemePlanKodu, QString &strAciklama)
{
    TKartOdemeSonucu s;
    if (!Ac(false, fltTutar, s))
        return false;
    SonucuYaz(s, fltOdenen, fltKur, fltDovizTutari, iDovizTipi, iBankaHesapReferansi, strDovizKodu,
              strOdemePlanKodu, strAciklama);
    return true;
}

bool TformCrdtPymFromMainFrm::BankaHavalesiIleOdeme(double fltTutar, double &fltOdenen,
                                                    double &fltKur, double &fltDovizTutari,
                                                    int &iDovizTipi, int &iBankaHesapReferansi,
                                                    QString &strDovizKodu,
                                                    QString &strOdemePlanKodu, QString &strAciklama)
{
    TKartOdemeSonucu s;
    if (!Ac(true, fltTutar, s))
        return false;
    SonucuYaz(s, fltOdenen, fltKur, fltDovizTutari, iDovizTipi, iBankaHesapReferansi, strDovizKodu,
              strOdemePlanKodu, strAciklama);
    return true;
}

// ---------------------------------------------------------------------------

TformCrdtPymFromMainFrmBtnDtl::TformCrdtPymFromMainFrmBtnDtl(QWidget *parent)
    : TformCrdtPymFromMainFrm(parent, true)
{
    // The class shares the base form's layout, so it takes its own object name after the base
    // constructor has run.
    setObjectName(QStringLiteral("formCrdtPymFromMainFrmBtnDtl"));
}

// Unlike the list form, this takes the account as input and has no output for it.
bool TformCrdtPymFromMainFrmBtnDtl::KrediKartliOdeme(
    double fltTutar, int iBankaHesapReferansi, const QString &strBankaHesapKodu, double &fltOdenen,
    double &fltKur, double &fltDovizTutari, int &iDovizTipi, QString &strDovizKodu,
    QString &strOdemePlanKodu, QString &strAciklama)
{
    TformCrdtPymFromMainFrmBtnDtl form;
    form.fltToplam = fltTutar;
    form.iSabitBankaHesabi = iBankaHesapReferansi;
    form.strBankaHesapKodu = strBankaHesapKodu;
    if (form.exec() != QDialog::Accepted)
        return false;
    // SonucuYaz needs a target for the account reference; the caller already knows it, so this one
    // is dropped.
    int hesap = 0;
    SonucuYaz(form.Sonuc(), fltOdenen, fltKur, fltDovizTutari, iDovizTipi, hesap, strDovizKodu,
              strOdemePlanKodu, strAciklama);
    return true;
}

// ---------------------------------------------------------------------------

TformCreditPaymentBtn::TformCreditPaymentBtn(QWidget *parent)
    : TfmBasicForm(parent)
{
    setObjectName(QStringLiteral("formCreditPaymentBtn"));
    setWindowTitle(Tr("Kredi Kartlı Ödeme"));
    resize(1024, 768);
    if (lblInheritedMenuBar)
        lblInheritedMenuBar->setText(windowTitle());
    struct Satir
    {
        int ref;
        QString kod, ad;
        int vat;
    };
    QList<Satir> satirlar;
    if (Database *db = LocalConnection()) {
        Query q(*db);
        if (OpenQuery(QStringLiteral("SELECT CRD.CARDREF, CRD.CODE, CRD.NAME, CRD.VAT "
                                     "FROM BV_CARDS CRD XXNOLOCKXX WHERE CRD.TYPE_ = 6 "
                                     "ORDER BY CRD.LOGICALREF ASC"),
                      q)) {
            for (q.First(); !q.Eof(); q.Next()) {
                const double vat = q.FieldByName(QStringLiteral("VAT")).AsFloat();
                satirlar.append({q.FieldByName(QStringLiteral("CARDREF")).AsInteger(),
                                 q.FieldByName(QStringLiteral("CODE")).AsString(),
                                 q.FieldByName(QStringLiteral("NAME")).AsString(),
                                 vat > 0 ? int(vat) : 0});
            }
        }
    }
    // Seven rows of eleven; a button without an account stays empty and does nothing.
    for (int i = 0; i < kBankaDugmesiSayisi; ++i) {
        // Columns are 91 apart and rows 80. Button 12 counted from 0 lands in column 1, row 1, at
        // x 103 and y 140. The last row ends at y 614, above the cancel button at 650.
        const QRect yer(12 + (i % 11) * 91, 60 + (i / 11) * 80, 87, 74);
        LabelButton *d = DugmeEkle(this, QStringLiteral("Credit%1").arg(i + 1), QString(), yer);
        // Accounts fill the grid in query order. If the query fails or finds nothing, the grid is
        // still drawn, with no account on its buttons.
        if (i < satirlar.size()) {
            d->setText(satirlar[i].ad);
            d->setToolTip(satirlar[i].kod);
            // The tag carries the account reference to the click handler, which treats 0 as a
            // button without an account.
            TagDegeriAyarla(d, satirlar[i].ref);
            d->setProperty("iOrtakPosBankaID", satirlar[i].vat);
        }
        // d is captured by value, so each handler keeps its own button after the loop moves on.
        d->SetClickHandler([this, d] { lblButtons_CreditGeneralClick(d); });
    }
    LabelButton *vazgec =
        DugmeEkle(this, QStringLiteral("Vazgec"), Tr("Vazgeç"), QRect(444, 650, 135, 55));
    vazgec->SetClickHandler([this] { reject(); });
    FormCreate();
}

// Opens the details for the clicked account. Cancelling them returns to the grid, so another bank
// can be chosen; accepting them closes this form as well.
void TformCreditPaymentBtn::lblButtons_CreditGeneralClick(QWidget *dugme)
{
    const int ref = TagDegeri(dugme);
    // This is the caption, which holds the account's NAME; CODE is only in the tooltip. The
    // details form merely checks that the text is not empty.
    const QString kod = static_cast<LabelButton *>(dugme)->text();
    if (ref == 0 || FAcilisTipi != atAnaForm)
        return;
    // A local result keeps Sonuc unchanged until the details are accepted.
    TKartOdemeSonucu s;
    s.fltOdenen = fltOdenenGiris;
    if (!TformCrdtPymFromMainFrmBtnDtl::KrediKartliOdeme(
            fltToplam, ref, kod, s.fltOdenen, s.fltKur, s.fltDovizTutari, s.iDovizTipi,
            s.strDovizKodu, s.strOdemePlanKodu, s.strAciklama))
        return;
    // The details form does not return the account, so it is filled in from the button's tag.
    s.iBankaHesapReferansi = ref;
    Sonuc = s;
    accept();
}

// fltOdenen is also an input here: it is stored in fltOdenenGiris and replaced by the entered
// amount only on acceptance. On cancel, the caller's arguments keep their values.
bool TformCreditPaymentBtn::KrediKartliOdeme(double fltTutar, TAcilisTipi FAcilisTipi,
                                             bool boolTaksitliSatisEkrani, double &fltOdenen,
                                             double &fltKur, double &fltDovizTutari,
                                             int &iDovizTipi, int &iBankaHesapReferansi,
                                             QString &strDovizKodu, QString &strOdemePlanKodu,
                                             QString &strAciklama)
{
    TformCreditPaymentBtn form;
    form.fltToplam = fltTutar;
    form.fltOdenenGiris = fltOdenen;
    form.FAcilisTipi = FAcilisTipi;
    form.boolTaksitliSatisEkrani = boolTaksitliSatisEkrani;
    const bool tamam = form.exec() == QDialog::Accepted;
    if (tamam)
        SonucuYaz(form.Sonuc, fltOdenen, fltKur, fltDovizTutari, iDovizTipi, iBankaHesapReferansi,
                  strDovizKodu, strOdemePlanKodu, strAciklama);
    return tamam;
}
