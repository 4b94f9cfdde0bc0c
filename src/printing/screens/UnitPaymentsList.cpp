/*
 * Lists the payments of a chosen period and reprints or previews the document behind the selected
 * one. Listing turns the date and time controls into two timestamps, checks them and reads the
 * rows into dxMemLogView, which the grid shows. In solar mode the visible solar pickers are
 * converted into the hidden Gregorian editors first, so the rest of the code reads only those. A
 * footer with the row count and the total is kept aligned with the grid's columns and must be
 * rewritten whenever the rows, the column widths or the window size change.
 */
#include "UnitPaymentsList.h"

#include <algorithm>

#include <QDateEdit>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTimeEdit>

#include "Connections.h"
#include "DateUtils.h"
#include "GridView.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "PaymentReceipts.h"
#include "Session.h"
#include "SolarDatePicker.h"
#include "UnitFicheLinesPreview.h"
#include "WaitPanel.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitPaymentsList.h"

namespace {

// The editor's minimum date stands for "no date", so a date equal to it counts as blank.
bool Bos(const QDateEdit *edit)
{
    return !edit->date().isValid() || edit->date() <= edit->minimumDate();
}

// The date alone (solar in solar mode).
class ListeCizici : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills in the text first and only DATE_ is then replaced, so the other columns
    // keep their normal display. The text is built from the raw value, and an invalid date gives
    // an empty cell.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString field = index.data(MemTableModel::FieldNameRole).toString().toUpper();
        const QVariant value = index.data(MemTableModel::ValueRole);
        if (field == QLatin1String("DATE_")) {
            const QDate d = value.toDateTime().date();
            option->text = !d.isValid() ? QString()
                           : Session().CALENDARTYPE == 2
                               ? ShamsiTariheCevir(d)
                               : FormatSettings::FormatDateTime(QStringLiteral("dd.mm.yyyy"),
                                                                QDateTime(d, QTime(0, 0)));
        }
    }
};

} // namespace

TformPaymentsList::TformPaymentsList(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformPaymentsList>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    grdTahsilatlar = ui->grdTahsilatlar;
    dtIlkTarih = ui->dtIlkTarih;
    tmIlkSaat = ui->tmIlkSaat;
    dtSonTarih = ui->dtSonTarih;
    tmSonSaat = ui->tmSonSaat;
    dtSolarIlkTarih = ui->dtSolarIlkTarih;
    dtSolarSonTarih = ui->dtSolarSonTarih;
    // Qt shows this text in place of the minimum date, which makes a blank date look empty. It has
    // to be a space, because an empty string switches the feature off.
    for (QDateEdit *e : {dtIlkTarih, dtSonTarih})
        e->setSpecialValueText(QStringLiteral(" "));
    dtSolarIlkTarih->hide();
    dtSolarSonTarih->hide();
    TasarimiBagla({});
    Dugme("lblButtons_Listele", [this] { lblButtons_ListeleClick(); });
    Dugme("lblButtons_Yazdir", [this] { lblButtons_YazdirClick(); });
    Dugme("lblButtons_Kapat", [this] { reject(); });

    // The fields are created before formats and columns are set, so the grid has its columns while
    // the table still has no rows.
    dxMemLogView.setObjectName(QStringLiteral("dxMemLogView"));
    TahsilatListesiAlanlari(dxMemLogView);
    const QString &format = Session().TutarGosterimFormati;
    dxMemLogView.SetDisplayFormat(QStringLiteral("TOTAL"), format);
    dxMemLogView.SetDisplayFormat(QStringLiteral("NETTOTAL"), format);
    grdTahsilatlar->SetTable(&dxMemLogView);
    grdTahsilatlar->SetColumns(
        {QStringLiteral("PAYMENT_TYPE"), QStringLiteral("TOTAL"), QStringLiteral("FISTIPI"),
         QStringLiteral("DATE_"), QStringLiteral("TIME_"), QStringLiteral("CASHIERCODE"),
         QStringLiteral("CUSTOMERNAMESURNAME"), QStringLiteral("RECEIPTNR"),
         QStringLiteral("NETTOTAL"), QStringLiteral("ONIZLEME")},
        {Tr("Tahsilat Tipi"), Tr("Tahsilat Tutarı"), Tr("Fiş Tipi"), Tr("Tarih"), Tr("Saat"),
         Tr("Kasiyer Kodu"), Tr("Müşteri Adı"), Tr("Fiş No"), Tr("Belge Tutarı"), Tr("Önizleme")});
    grdTahsilatlar->SetColumnKind(QStringLiteral("CUSTOMERNAMESURNAME"),
                                  GridView::ColumnKind::Description);
    grdTahsilatlar->setItemDelegate(new ListeCizici(grdTahsilatlar));
    grdTahsilatlar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTahsilatlar->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTahsilatlar->setSortingEnabled(false);
    // Rows count from 0 and records from 1. The record is moved first, since the preview and the
    // print button both work on the current record.
    connect(grdTahsilatlar, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.row() + 1 != dxMemLogView.RecNo())
            dxMemLogView.SetRecNo(index.row() + 1);
        if (grdTahsilatlar->FieldOfColumn(index.column()) == QLatin1String("ONIZLEME"))
            OnizlemeClick();
    });
    // Dragging a column border moves the columns, so the footer labels have to be placed again.
    connect(grdTahsilatlar->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { AltBilgiyiYaz(); });
    FormCreate();
}

TformPaymentsList::~TformPaymentsList() = default;

void TformPaymentsList::TahsilatListesi()
{
    TformPaymentsList form;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

// Every show resets the period to the whole current day, from 00:00:00 to 23:59:59. No rows are
// read here; that waits for the list button.
void TformPaymentsList::FormShow()
{
    TSecimFormu::FormShow();
    const QDate today = Clock::CurrentNow().date();
    dtIlkTarih->setDate(today);
    dtSonTarih->setDate(today);
    tmIlkSaat->setTime(QTime(0, 0, 0));
    tmSonSaat->setTime(QTime(23, 59, 59));
    // The Gregorian editors are hidden but stay in use: listing copies the solar dates into them.
    if (Session().CALENDARTYPE == 2) {
        dtIlkTarih->hide();
        dtSonTarih->hide();
        dtSolarIlkTarih->show();
        dtSolarSonTarih->show();
        dtSolarIlkTarih->SetShamsiDateFromGregorian(today);
        dtSolarSonTarih->SetShamsiDateFromGregorian(today);
    }
    AltBilgiyiYaz();
}

// The base class handles the resize first, then the labels follow the grid's geometry.
void TformPaymentsList::resizeEvent(QResizeEvent *event)
{
    TSecimFormu::resizeEvent(event);
    AltBilgiyiYaz();
}

// The old rows are removed before the period is checked, so a refused period leaves an empty list
// and not the rows of an earlier one.
void TformPaymentsList::lblButtons_ListeleClick()
{
    BeklemePaneliKapatici panel(Tr("Lütfen bekleyin..."));
    dxMemLogView.EmptyTable();
    // A date being typed takes effect when its control is left.
    focusNextChild();
    focusPreviousChild();
    if (Session().CALENDARTYPE == 2) {
        // An unreadable solar date leaves its date blank.
        const auto cevir = [](TSolarDatePicker *solar, QDateEdit *edit) {
            const QDate d = solar->ShamsiToGregorian();
            // The minimum date is what Bos recognises as blank, so an unreadable solar date ends
            // up as a null timestamp below.
            edit->setDate(d.isValid() ? d : edit->minimumDate());
        };
        cevir(dtSolarIlkTarih, dtIlkTarih);
        cevir(dtSolarSonTarih, dtSonTarih);
    }
    // A blank date gives a null QDateTime and its time is ignored; otherwise date and time are
    // joined, for example 5 March and 08:30 into 5 March 08:30.
    const QDateTime ilk =
        Bos(dtIlkTarih) ? QDateTime() : QDateTime(dtIlkTarih->date(), tmIlkSaat->time());
    const QDateTime son =
        Bos(dtSonTarih) ? QDateTime() : QDateTime(dtSonTarih->date(), tmSonSaat->time());
    bool uyari = false;
    // An empty text means the period is accepted. Otherwise uyari chooses between a warning and a
    // notice.
    const QString hata = TahsilatDonemiHatasi(ilk, son, uyari);
    if (!hata.isEmpty()) {
        // The wait panel is closed by hand before the message, instead of staying up behind it
        // until the function ends.
        BeklemePaneliKapat();
        if (uyari)
            ShowWarningMessage(hata);
        else
            ShowNoticeMessage(hata);
        AltBilgiyiYaz();
        return;
    }
    // A failed read keeps what it read, without a message.
    if (Database *db = LocalConnection())
        TahsilatListesiniOku(*db, ilk, son, dxMemLogView);
    BeklemePaneliKapat();
    AltBilgiyiYaz();
}

// Prints the receipt for the current record and closes the list. With no record, or a document
// reference below 1, nothing is printed and the list stays open.
void TformPaymentsList::lblButtons_YazdirClick()
{
    if (dxMemLogView.IsEmpty() || dxMemLogView.RecNo() < 1)
        return;
    const int ref = dxMemLogView.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    if (ref < 1)
        return;
    slips::BelgeOdemeMakbuzuYazdir(ref);
    accept();
}

// Opens the preview over the list, which stays open with its current record.
void TformPaymentsList::OnizlemeClick()
{
    if (dxMemLogView.IsEmpty() || dxMemLogView.RecNo() < 1)
        return;
    TformFicheLinesPreview::FisOnizleme(
        dxMemLogView.FieldByName(QStringLiteral("LOGICALREF")).AsInteger());
}

// Recomputes the footer from the table each time instead of keeping a running total: rows of 100
// and 50 give the count 2 and the total 150. A null grid pointer or an inactive table makes it do
// nothing, which covers a resize that comes before the constructor has set them up.
void TformPaymentsList::AltBilgiyiYaz()
{
    if (!grdTahsilatlar || !dxMemLogView.Active())
        return;
    const int netAlani = dxMemLogView.FieldIndex(QStringLiteral("NETTOTAL"));
    double toplam = 0;
    for (int i = 0; i < dxMemLogView.RecordCount(); ++i)
        toplam += dxMemLogView.NumberAt(i, netAlani);
    ui->lblSatirSayisi->setText(QString::number(dxMemLogView.RecordCount()));
    ui->lblBelgeTutariToplami->setText(
        FormatSettings::FormatFloat(Session().TutarGosterimFormati, toplam));
    ui->lblBelgeTutariToplami->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each figure stands under its column.
    const QHeaderView *h = grdTahsilatlar->horizontalHeader();
    const int ust = grdTahsilatlar->geometry().bottom() + 2;
    const auto yerlestir = [&](QLabel *label, const char *alan) {
        const int col = grdTahsilatlar->ColumnOfField(QLatin1String(alan));
        if (col < 0)
            return;
        // The section position is relative to the header's viewport and changes with horizontal
        // scrolling, so the grid's own position and frame are added to get form coordinates.
        const int x =
            grdTahsilatlar->x() + grdTahsilatlar->frameWidth() + h->sectionViewportPosition(col);
        // Inside the grid's width, whatever the columns scrolled to.
        const int w = std::max(60, h->sectionSize(col));
        // With the grid at x 10 and 800 wide, right() is 809; a label 120 wide may start between
        // 10 and 689. A column at 750 puts it at 689, one scrolled to -40 puts it at 10. The inner
        // max keeps the upper bound from falling below the lower one, which std::clamp does not
        // allow.
        const int sol =
            std::clamp(x, grdTahsilatlar->x(),
                       std::max(grdTahsilatlar->x(), grdTahsilatlar->geometry().right() - w));
        label->setGeometry(sol, ust, w, label->height());
    };
    yerlestir(ui->lblSatirSayisi, "FISTIPI");
    yerlestir(ui->lblBelgeTutariToplami, "NETTOTAL");
}
