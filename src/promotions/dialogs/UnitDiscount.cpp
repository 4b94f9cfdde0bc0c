/*
 * Asks the cashier for a discount and hands back its kind, value, special code and currency.
 * IndirimGirisi runs the dialog modally on a copy of the sales lines and afterwards copies the
 * form's fields to its reference parameters. The percentage and amount buttons meet in
 * DugmeyeBasildi with a TDugme that names the rights, checks and kind of value, while the buttons
 * that cancel set their result directly. Changing the currency restates the document total,
 * against which a document amount is then checked.
 */
#include "UnitDiscount.h"

#include <cmath>

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include "CoreForms.h"
#include "DiscountCurrency.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "PromotionLookups.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UnitMultipleDiscount.h"
#include "UnitNumpad.h"
#include "UserRights.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitDiscount.h"

namespace {

double R2(double value)
{
    return RoundAmount(-2, value);
}

// The open screen whose rights count: sales, then installment, then canteen.
int AcikEkran()
{
    // The result doubles as the index into TDugme::haklar, so 0, 1 and 2 must match the order of
    // the rights in the click handlers. -1 means no open document and must not be used as an
    // index.
    if (EkranSatisBelgesi(etNormalSatis))
        return 0;
    if (EkranSatisBelgesi(etTaksitliSatis))
        return 1;
    if (EkranSatisBelgesi(etKantinSatis))
        return 2;
    return -1;
}

TSatisBelgesi *AcikEkranBelgesi()
{
    switch (AcikEkran()) {
    case 0:
        return EkranSatisBelgesi(etNormalSatis);
    case 1:
        return EkranSatisBelgesi(etTaksitliSatis);
    case 2:
        return EkranSatisBelgesi(etKantinSatis);
    default:
        return nullptr;
    }
}

QString SinirMetni(double sinir)
{
    return FormatSettings::FormatFloat(QStringLiteral("0.00"), sinir);
}

} // namespace

TformDiscount::TformDiscount(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformDiscount>())
{
    setObjectName(QStringLiteral("formDiscount"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("İskonto Girişi"));
    lblInheritedMenuBar->setText(windowTitle());
    ui->lblIndirim->setText(Tr("İndirim"));
    ui->lblOzelkod->setText(Tr("Özelkod"));
    ui->lblDoviz->setText(Tr("Döviz"));
    ui->grpMalzemeBazinda->setTitle(Tr("Malzeme Bazında"));
    ui->grpBelgeBazinda->setTitle(Tr("Belge Bazında"));
    ui->lblMenu_MlzYuzdeIndirim->setText(Tr("% İndirim"));
    ui->lblMenu_MlzTutarIndirim->setText(Tr("Tutar İndirimi"));
    ui->lblMenu_MlzIndirimIptal->setText(Tr("İndirim İptali"));
    ui->lblMenu_MlzYuzdeIndirimTumSatirlar->setText(Tr("% İndirim (Tüm Satırlar)"));
    ui->lblMenu_BelgeYuzdeIndirim->setText(Tr("% İndirim"));
    ui->lblMenu_BelgeTutarIndirim->setText(Tr("Tutar İndirimi"));
    ui->lblMenu_BelgeIndirimIptal->setText(Tr("İndirim İptali"));
    ui->lblMenu_Vazgec->setText(Tr("Vazgeç"));

    edtEntrance = ui->edtEntrance;
    lkpEdtOzelkod = ui->lkpEdtOzelkod;
    cmbDoviz = ui->cmbDoviz;
    currEdtKur = ui->currEdtKur;
    frmNumpad1 = ui->frmNumpad1;
    dxMemSatis.setObjectName(QStringLiteral("dxMemSatis"));
    // Both boxes report their focus to eventFilter, which points the keypad at the one being
    // edited.
    for (QLineEdit *kutu : {edtEntrance, currEdtKur})
        kutu->installEventFilter(this);
    frmNumpad1->xActiveControl = edtEntrance;
    KodKutusunuHazirla(lkpEdtOzelkod, false);

    const std::pair<LabelButton *, void (TformDiscount::*)()> dugmeler[] = {
        {ui->lblMenu_MlzYuzdeIndirim, &TformDiscount::lblMenu_MlzYuzdeIndirimClick},
        {ui->lblMenu_MlzTutarIndirim, &TformDiscount::lblMenu_MlzTutarIndirimClick},
        {ui->lblMenu_MlzIndirimIptal, &TformDiscount::lblMenu_MlzIndirimIptalClick},
        {ui->lblMenu_MlzYuzdeIndirimTumSatirlar,
         &TformDiscount::lblMenu_MlzYuzdeIndirimTumSatirlarClick},
        {ui->lblMenu_BelgeYuzdeIndirim, &TformDiscount::lblMenu_BelgeYuzdeIndirimClick},
        {ui->lblMenu_BelgeTutarIndirim, &TformDiscount::lblMenu_BelgeTutarIndirimClick},
        {ui->lblMenu_BelgeIndirimIptal, &TformDiscount::lblMenu_BelgeIndirimIptalClick},
        {ui->lblMenu_Vazgec, &TformDiscount::lblMenu_VazgecClick},
        {ui->lblMenu_CokluIskonto, &TformDiscount::lblMenu_CokluIskontoClick},
    };
    // The handler pointer is captured by value because the dugmeler array ends with the
    // constructor.
    for (const auto &[dugme, isleyici] : dugmeler)
        dugme->SetClickHandler([this, isleyici] { (this->*isleyici)(); });
    connect(cmbDoviz, &QComboBox::currentIndexChanged, this, [this] { cmbDovizChange(); });

    FormCreate();
    CoreButonlariniHazirla(this);
}

// Defined here, where ui_UnitDiscount.h makes the Ui type complete, as std::unique_ptr needs for
// deleting it.
TformDiscount::~TformDiscount() = default;

bool TformDiscount::IndirimGirisi(const QString &strMalzemeDovizKodu, MemTable &dxMemSatis,
                                  double &fltIndirim, TIndirimTipleri &iIndirimTipi,
                                  double fltMlzTutar, double fltToplamTutar,
                                  QString &strIndirimOzelkod, QString &strSeciliDovizKodu,
                                  int &iSeciliDovizReferansi, double &fltSeciliDovizKuru)
{
    TformDiscount form;
    EkranOrtasinaYerlestir(&form);
    // YasakliMalzemeMi moves the current row while checking, so the dialog works on a copy and the
    // caller's table keeps its position.
    SatirlariKopyala(form.dxMemSatis, dxMemSatis);
    form.strMalzemeDovizKodu = strMalzemeDovizKodu;
    form.fltMlzTutar_ = fltMlzTutar;
    form.fltToplamTutar_ = fltToplamTutar;
    // Kept unchanged as the base of conversions; fltToplamTutar_ is recomputed from it, so
    // switching currencies back and forth does not compound.
    form.fltToplamTutarILK_ = fltToplamTutar;
    form.strIndirimOzelkodu = strIndirimOzelkod;
    const bool tamam = form.exec() == QDialog::Accepted;
    // Copied back after a cancel as well, so the caller has to go by the returned bool.
    iIndirimTipi = form.fIndirimTipi;
    fltIndirim = form.fltIndirim_;
    strIndirimOzelkod = form.strIndirimOzelkodu;
    strSeciliDovizKodu = form.strSeciliDovizKodu;
    iSeciliDovizReferansi = form.iSeciliDovizReferansi;
    fltSeciliDovizKuru = form.fltSeciliDovizKuru;
    return tamam;
}

void TformDiscount::FormShow()
{
    TfmBasicForm::FormShow();
    KodKutusunuDoldur(lkpEdtOzelkod, 2, false);
    KodKutusundaSec(lkpEdtOzelkod, strIndirimOzelkodu);
    {
        // Filling the box changes its index several times, and each signal would look up a rate.
        // They are blocked, and cmbDovizChange runs once afterwards on the final choice.
        const QSignalBlocker engel(cmbDoviz);
        DovizKutusunuDoldur(cmbDoviz, dxMemSatis, strMalzemeDovizKodu);
    }
    cmbDovizChange();
    edtEntrance->setFocus();
}

bool TformDiscount::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *kutu = qobject_cast<QLineEdit *>(watched))
            frmNumpad1->xActiveControl = kutu;
    }
    return TfmBasicForm::eventFilter(watched, event);
}

void TformDiscount::cmbDovizChange()
{
    const double kur = SeciliDovizKuru(cmbDoviz);
    currEdtKur->setText(FormatSettings::FloatToStr(kur));
    // Converts from the original total: 300 at a rate of 30 becomes 10. Without a rate the
    // previous total stays, and DugmeyeBasildi refuses such a currency.
    if (kur > 0)
        fltToplamTutar_ = R2(fltToplamTutarILK_ / kur);
}

bool TformDiscount::YasakliMalzemeMi()
{
    MemTable &t = dxMemSatis;
    if (!t.Active() || t.IsEmpty() || t.RecNo() <= 0)
        return false;
    const int tip = t.FieldByName(QStringLiteral("LINETYPE")).AsInteger();
    const int secili = t.RecId();
    // Discount and surcharge lines belong to an item line; RELATEDLINENR is used as that line's
    // record id, and the item fields are read there before the row is put back.
    if (tip == stSatirIndirimi || tip == stPromosyonSatirIndirimi || tip == stSatirMasrafi)
        t.GotoRecId(t.FieldByName(QStringLiteral("RELATEDLINENR")).AsInteger());
    const bool yasakli =
        IndirimYasakliMalzemeMi(t.FieldByName(QStringLiteral("ITEMREF")).AsInteger(),
                                t.FieldByName(QStringLiteral("RYNCODE")).AsString(),
                                t.FieldByName(QStringLiteral("CATEGORYCODE")).AsString());
    t.GotoRecId(secili);
    return yasakli;
}

void TformDiscount::DegerHatasi(const QString &mesaj)
{
    // A refused value is not handed back if the dialog is then closed another way.
    fIndirimTipi = itYok;
    fltIndirim_ = 0;
    ShowNoticeMessage(mesaj);
    edtEntrance->clear();
    edtEntrance->setFocus();
}

// Common path of the percentage and amount buttons. Right, item, currency and code are checked
// before the value is read, so a press refused there leaves the result fields untouched.
void TformDiscount::DugmeyeBasildi(const TDugme &d)
{
    const SessionValues &s = Session();
    const int ekran = AcikEkran();
    if (ekran >= 0 && CheckUserRight(d.haklar[ekran], false, true))
        return;
    if (d.yasakliKontrolu && ekran == 0 && YasakliMalzemeMi()) {
        ShowNoticeMessage(Tr("Bu ürüne indirim uygulanamaz."));
        return;
    }
    // A line amount is later compared with fltMlzTutar_ without conversion, so the chosen currency
    // must be the item's own.
    if (d.satirDovizi &&
        cmbDoviz->currentText().compare(strMalzemeDovizKodu, Qt::CaseInsensitive) != 0) {
        ShowNoticeMessage(Tr("Döviz kodu malzemenin döviz kodundan farklı olmamalıdır."));
        return;
    }
    if (!YerelDovizSecili(cmbDoviz) && !(SeciliDovizKuru(cmbDoviz) > 0)) {
        ShowNoticeMessage(Tr("%s döviz koduna ait kur bulunamadı.")
                              .replace(QStringLiteral("%s"), cmbDoviz->currentText()));
        return;
    }
    const QString kod = SeciliKod(lkpEdtOzelkod).trimmed();
    if (ZorunlulukVarMi(27) && kod.isEmpty()) {
        ShowNoticeMessage(Tr("Özelkod girilmelidir."));
        lkpEdtOzelkod->setFocus();
        return;
    }

    // KutuDegeri would turn an unreadable entry into 0, which further down means no discount, so
    // it is refused here.
    if (!KutuDegeriOkunurMu(edtEntrance))
        return DegerHatasi(GecersizTutarMetni());
    if (!KutuDegeriGecerli(currEdtKur))
        return;
    // Set before the limit checks, so a refusal after this point has to go through DegerHatasi,
    // which resets the kind and value.
    fIndirimTipi = d.tur;
    strIndirimOzelkodu = kod;
    fltIndirim_ = KutuDegeri(edtEntrance);
    const double deger = fltIndirim_;
    const bool oran = d.deger == TDeger::Oran || d.deger == TDeger::BelgeOrani;
    if (oran) {
        // A limit of 0 or less means no limit. With a limit of 20, an entry of 20 passes and 25 is
        // refused.
        if (s.DiscRateLimit > 0 && deger > s.DiscRateLimit)
            return DegerHatasi(Tr("Maksimum indirim oranı girebilme yetkiniz %s.")
                                   .replace(QStringLiteral("%s"),
                                            QStringLiteral("%") + SinirMetni(s.DiscRateLimit)));
    } else if (s.DiscTotalLimit > 0 && R2(deger) > s.DiscTotalLimit) {
        return DegerHatasi(Tr("Maksimum indirim tutar girebilme yetkiniz %s.")
                               .replace(QStringLiteral("%s"), SinirMetni(s.DiscTotalLimit)));
    }
    // Zero is accepted as no discount: the kind becomes itYok, the dialog still closes as accepted
    // and IndirimGirisi returns true.
    if (deger == 0) {
        fIndirimTipi = itYok;
    } else {
        if (oran && deger > 100)
            return DegerHatasi(Tr("İndirim oranı 100 den büyük olmamalıdır."));
        const bool belge = d.deger == TDeger::BelgeOrani || d.deger == TDeger::BelgeTutari;
        if (belge && R2(fltToplamTutar_) == 0)
            return DegerHatasi(Tr("Belge toplamı sıfır olduğu için indirim yapılamaz."));
        if (d.deger == TDeger::SatirTutari) {
            TSatisBelgesi *acik = AcikEkranBelgesi();
            // When the document already carries a discount or surcharge of its own, the bound by
            // line amount is dropped; with no open document it applies.
            const bool belgeAltiVar =
                acik && (acik->boolBelgedeIndirimVar || acik->boolBelgedeMasrafVar);
            if (!belgeAltiVar && deger > R2(fltMlzTutar_))
                return DegerHatasi(Tr("İndirim tutarı malzeme tutarından büyük olmamalıdır."));
        }
        // Compared in the chosen currency: a total of 300 at a rate of 30 allows at most 10.
        if (d.deger == TDeger::BelgeTutari && deger > R2(fltToplamTutar_))
            return DegerHatasi(Tr("İndirim tutarı belge toplamından büyük olmamalıdır."));
    }
    strSeciliDovizKodu = cmbDoviz->currentText();
    iSeciliDovizReferansi = cmbDoviz->currentData().toInt();
    // Read from the box and not looked up again, so a rate typed over the proposed one is what the
    // caller gets.
    fltSeciliDovizKuru = KutuDegeri(currEdtKur);
    accept();
}

void TformDiscount::lblMenu_MlzYuzdeIndirimClick()
{
    // The three numbers are the rights for sales, installment and canteen, in the order of
    // AcikEkran.
    DugmeyeBasildi({itMlzYuzdeInd, {1, 61, 89}, true, true, TDeger::Oran});
}

void TformDiscount::lblMenu_MlzTutarIndirimClick()
{
    DugmeyeBasildi({itMlzTutarInd, {2, 62, 90}, true, true, TDeger::SatirTutari});
}

void TformDiscount::lblMenu_MlzYuzdeIndirimTumSatirlarClick()
{
    DugmeyeBasildi({itMlzYuzdeIndTumSatirlar, {1, 61, 89}, false, true, TDeger::Oran});
}

void TformDiscount::lblMenu_BelgeYuzdeIndirimClick()
{
    DugmeyeBasildi({itBelgeYuzdeInd, {3, 63, 91}, false, false, TDeger::BelgeOrani});
}

void TformDiscount::lblMenu_BelgeTutarIndirimClick()
{
    DugmeyeBasildi({itBelgeTutarInd, {4, 64, 92}, false, false, TDeger::BelgeTutari});
}

void TformDiscount::lblMenu_MlzIndirimIptalClick()
{
    // The kind alone carries the request, with a value of 0; the entrance box, code and currency
    // are not read.
    fIndirimTipi = itMlzIndIptal;
    fltIndirim_ = 0;
    accept();
}

void TformDiscount::lblMenu_BelgeIndirimIptalClick()
{
    fIndirimTipi = itBelgeIndIptal;
    fltIndirim_ = 0;
    accept();
}

void TformDiscount::lblMenu_VazgecClick()
{
    // Clears what an earlier press may have left, as IndirimGirisi copies the fields after a
    // reject too.
    fIndirimTipi = itYok;
    fltIndirim_ = 0;
    reject();
}

void TformDiscount::lblMenu_CokluIskontoClick()
{
    double oran = 0;
    TformMultipleDiscount::IndirimGirisi(oran);
    // The combined rate is just put into the entrance box; a percentage button must still be
    // pressed, so its rights and limits apply. A rate of 0 leaves the entry as it is.
    if (oran > 0)
        edtEntrance->setText(FormatSettings::FloatToStr(oran));
    edtEntrance->setFocus();
}
