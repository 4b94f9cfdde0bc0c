/*
 * Searches the head-office copy for a completed sale and returns its receipt barcode. FisListesi
 * runs the form modally; lblButtons_TamamClick does not close it but checks the days, reads the
 * matching receipts over a head-office session and shows them in the grid. A click in the first
 * column of a row goes to Sec, which stores the barcode and accepts. ADQueryList holds the list on
 * show and is replaced only after a new read has been tried.
 */
#include "UnitSearchFicheForQuickReturn.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "GridView.h"
#include "HeadOfficeSession.h"
#include "MessageHelpers.h"
#include "QuickReturnSearch.h"
#include "RoutinesText.h"
#include "Session.h"
#include "SolarDatePicker.h"
#include "UnitCustomerList.h"
#include "UserRights.h"
#include "WaitPanel.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitSearchFicheForQuickReturn.h"

namespace {

// The first column of the list: the "Seç" key of each row.
class SecDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The cell really holds the sale's LOGICALREF; its value is ignored and the same caption is
    // shown in each row.
    QString displayText(const QVariant &, const QLocale &) const override { return Tr("Seç"); }
};

// Shows the TYPE_ number as a receipt type name while the table keeps the number.
class FisTipiDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        return HizliIadeFisTipiAdi(value.toInt());
    }
};

} // namespace

TformSearchFicheForQuickReturn::TformSearchFicheForQuickReturn(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformSearchFicheForQuickReturn>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    cxGrid1 = ui->cxGrid1;
    edtKasaKodu = ui->edtKasaKodu;
    edtSicilNo = ui->edtSicilNo;
    edtFisNo = ui->edtFisNo;
    edtZno = ui->edtZno;
    edtMusteriKodu = ui->edtMusteriKodu;
    btnMusteriBrowser = ui->btnMusteriBrowser;
    dtIlkTarih = ui->dtIlkTarih;
    dtSonTarih = ui->dtSonTarih;
    dtSolarIlkTarih = ui->dtSolarIlkTarih;
    dtSolarSonTarih = ui->dtSolarSonTarih;
    TasarimiBagla({edtKasaKodu, edtSicilNo, edtFisNo, edtZno, edtMusteriKodu});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Temizle", [this] { lblButtons_TemizleClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    connect(btnMusteriBrowser, &QPushButton::clicked, this, [this] { btnMusteriBrowserClick(); });
    // The card number as the reader gives it, with the configured ends cut off.
    connect(edtMusteriKodu, &QLineEdit::returnPressed, this,
            [this] { edtMusteriKodu->setText(MusteriKartNoKirp(edtMusteriKodu->text())); });
    // A click on the browse button leaves the keyboard focus in the box being edited.
    btnMusteriBrowser->setFocusPolicy(Qt::NoFocus);
    ADQueryList.setObjectName(QStringLiteral("ADQueryList"));
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The clicked column is recognised by its field name, not by its position, so only the
    // LOGICALREF column chooses a sale. A click elsewhere just selects the row.
    connect(cxGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (cxGrid1->FieldOfColumn(index.column())
                .compare(QLatin1String("LOGICALREF"), Qt::CaseInsensitive) == 0)
            Sec(index.row());
    });
    FormCreate();
}

TformSearchFicheForQuickReturn::~TformSearchFicheForQuickReturn() = default;

void TformSearchFicheForQuickReturn::FormShow()
{
    TSecimFormu::FormShow();
    const QDate bugun = Clock::CurrentNow().date();
    // The Gregorian range starts as the whole current year: on 5 March 2026 it runs from 1 January
    // to 31 December 2026. The solar pickers both start on the current day instead.
    dtIlkTarih->setDate(QDate(bugun.year(), 1, 1));
    dtSonTarih->setDate(QDate(bugun.year(), 12, 31));
    const bool gunes = Session().CALENDARTYPE == 2;
    dtIlkTarih->setVisible(!gunes);
    dtSonTarih->setVisible(!gunes);
    dtSolarIlkTarih->setVisible(gunes);
    dtSolarSonTarih->setVisible(gunes);
    if (gunes) {
        dtSolarIlkTarih->SetShamsiDateFromGregorian(bugun);
        dtSolarSonTarih->SetShamsiDateFromGregorian(bugun);
    }
    edtKasaKodu->setFocus();
}

// Checks the range, opens the head office, reads into a local table and only then replaces the
// list. A bad date or a failed connection returns early and leaves the rows on show untouched.
void TformSearchFicheForQuickReturn::lblButtons_TamamClick()
{
    // An open editor gives up its text before the list is read.
    focusNextChild();
    focusPreviousChild();
    QDate ilk = dtIlkTarih->date();
    QDate son = dtSonTarih->date();
    if (Session().CALENDARTYPE == 2) {
        // The solar pickers are the ones on show in this mode, so their days replace those read
        // above. Valid ones are also copied to the hidden Gregorian editors, which keeps both
        // pairs on the same days.
        ilk = dtSolarIlkTarih->ShamsiToGregorian();
        son = dtSolarSonTarih->ShamsiToGregorian();
        if (ilk.isValid())
            dtIlkTarih->setDate(ilk);
        if (son.isValid())
            dtSonTarih->setDate(son);
    }
    if (!ilk.isValid()) {
        ShowWarningMessage(Tr("İlk tarih girilmelidir."));
        return;
    }
    if (!son.isValid()) {
        ShowWarningMessage(Tr("Son tarih girilmelidir."));
        return;
    }
    // Equal days pass, so a search over a single day is possible.
    if (son < ilk) {
        ShowNoticeMessage(Tr("İlk tarih son tarihten küçük veya eşit olmalıdır."));
        return;
    }
    THizliIadeFisAramasi arama;
    arama.KasaKodu = edtKasaKodu->text();
    arama.SicilNo = edtSicilNo->text();
    arama.FisNo = edtFisNo->text();
    arama.ZNo = edtZno->text();
    arama.KartNo = edtMusteriKodu->text();
    arama.IlkTarih = ilk;
    arama.SonTarih = son;

    TMerkezOturumu merkez(Session().MerkezBaglantiAyarlari);
    QString hata;
    if (!merkez.Ac(hata)) {
        // The list keeps what it showed.
        ShowNoticeMessage(hata);
        return;
    }
    MemTable sonuc;
    bool okundu = false;
    {
        // The inner block limits the life of the wait panel's guard: it is destroyed before a
        // warning below can open.
        BeklemePaneliKapatici bekleme(Tr("Lütfen bekleyin..."));
        okundu = merkez.Calistir(
            [&](Database &db) { return HizliIadeFisleriniListele(db, arama, sonuc, hata); });
    }
    // The grid lets go of the table before it is closed and refilled, so it does not draw from
    // rows that are being replaced. When the read failed, the list is left empty.
    cxGrid1->SetTable(nullptr);
    ADQueryList.Close();
    if (!okundu) {
        ShowWarningMessage(HataMetni(hata));
        return;
    }
    // sonuc ends with this method, so the rows are copied into the member table the grid stays
    // bound to.
    ADQueryList.CopyFrom(sonuc);
    ADQueryList.SetDisplayFormat(QStringLiteral("NETTOTAL"), Session().TutarGosterimFormati);
    ADQueryList.SetDisplayFormat(QStringLiteral("DATE_"), QStringLiteral("dd.mm.yyyy"));
    cxGrid1->SetTable(&ADQueryList);
    // The order matters beyond the parallel headings and widths: the delegates below are set by
    // position, 0 for LOGICALREF and 4 for TYPE_. Moving either field means changing those numbers
    // too.
    cxGrid1->SetColumns({QStringLiteral("LOGICALREF"), QStringLiteral("DATE_"),
                         QStringLiteral("FICHENO"), QStringLiteral("DOCNO"),
                         QStringLiteral("TYPE_"), QStringLiteral("CUSTCARDNO"),
                         QStringLiteral("NETTOTAL")},
                        {QString(), Tr("Tarih"), Tr("Fiş No"), Tr("Fatura No"), Tr("Fiş Tipi"),
                         Tr("Müşteri Kart No"), Tr("Tutar")},
                        {70, 100, 90, 150, 220, 150, 110});
    // The view takes no ownership of a column delegate; the grid is passed as parent so that it
    // frees them.
    cxGrid1->setItemDelegateForColumn(0, new SecDelegate(cxGrid1));
    cxGrid1->setItemDelegateForColumn(4, new FisTipiDelegate(cxGrid1));
    ADQueryList.First();
}

// satir counts from 0; a row outside the table is ignored. The barcode is read straight from that
// row, without moving the current record, and comes from a field the grid does not show.
void TformSearchFicheForQuickReturn::Sec(int satir)
{
    if (!ADQueryList.Active() || ADQueryList.IsEmpty() || satir < 0 ||
        satir >= ADQueryList.RecordCount())
        return;
    prv_strFisBarkodu =
        ADQueryList.ValueAt(satir, ADQueryList.FieldIndex(QStringLiteral("FICHEBARCODE")))
            .toString();
    accept();
}

// Empties the text boxes only; the days and the rows already listed stay.
void TformSearchFicheForQuickReturn::lblButtons_TemizleClick()
{
    boolClearingInputs = true;
    for (QLineEdit *kutu : {edtKasaKodu, edtSicilNo, edtFisNo, edtZno, edtMusteriKodu})
        kutu->clear();
    boolClearingInputs = false;
}

void TformSearchFicheForQuickReturn::btnMusteriBrowserClick()
{
    if (CheckUserRight(128, false, true))
        return;
    int cari = 0, crm = 0, ref = 0, tip = 0, durum = 0;
    QString kartNo, ad, soyad;
    bool iptal = false;
    // The call fills all these variables, but only the card number is used. It replaces the text
    // in the box only when a customer was returned, the choice was not cancelled and the number is
    // not empty.
    if (TformCustomerList::MusteriKartiGetir(cari, crm, ref, tip, durum, kartNo, ad, soyad, iptal,
                                             false, 0, false) &&
        !iptal && !kartNo.isEmpty())
        edtMusteriKodu->setText(kartNo);
}

void TformSearchFicheForQuickReturn::FisListesi(QString &strFisBarkodu)
{
    TformSearchFicheForQuickReturn form;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
    // Listing alone does not accept the form; the barcode is the one Sec stored.
    strFisBarkodu = form.result() == QDialog::Accepted ? form.prv_strFisBarkodu : QString();
}
