/*
 * Shows the open receipt to the customer in a window that takes no focus. The sales screen hands
 * over its tables and a callback for the customer texts; the grid and the net total follow the
 * tables by themselves, while the texts are copied when the display is shown or on request. The
 * static methods work through one shared pointer to the current display and do nothing harmful
 * when none is open. When the sales screen is destroyed, the display drops its source and closes.
 * A delegate draws the grid cells, colouring rows by their line kind.
 */
#include "UnitCustomerDisplayPanel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QWindow>

#include "GridView.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "memdata/MemTable.h"
#include "memdata/MemTableModel.h"
#include "localizer/Localizer.h"
#include "ui_UnitCustomerDisplayPanel.h"

namespace {

// A QPointer turns null when the display is destroyed, so the static methods can test it without
// knowing who closed the window.
QPointer<TformCustomerDisplayPanel> g_display;

const QString kLineType = QStringLiteral("LINETYPE");
const QString kItemName = QStringLiteral("ITEMNAME");
const QString kAmount = QStringLiteral("AMOUNT");
const QString kCurrTotal = QStringLiteral("CURRTOTAL");
// Two sections parted by a semicolon, the first for positive amounts and the second for negative
// ones, both with two decimals.
const QString kTutarFormati = QStringLiteral(",0.00;-,0.00");

// Line kinds with a look of their own. The first two also have a text in IslemMetni; 98 has none
// there and is drawn as a band by BandiCiz.
constexpr int kIptal = 1;
constexpr int kIndirim = 2;
constexpr int kBilgiSatiri = 98;

} // namespace

// Maps the LINETYPE value to a translated word, for example 2 to "İndirim". A kind not listed
// gives an empty string, which leaves the cell blank.
QString TformCustomerDisplayPanel::IslemMetni(int satirTipi)
{
    switch (satirTipi) {
    case 0:
        return Tr("Satış");
    case 1:
        return Tr("İptal");
    case 2:
        return Tr("İndirim");
    case 3:
        return Tr("Sipariş");
    case 4:
        return Tr("Masraf");
    case 10:
        return Tr("Belge İndirimi");
    case 11:
        return Tr("Promosyon İndirimi");
    case 12:
        return Tr("Yuvarlama İndirimi");
    case 14:
        return Tr("Belge Masrafı");
    case 16:
        return Tr("Promo. İnd.");
    default:
        return {};
    }
}

namespace {

QFont ArialKalin(int pikselBoyu)
{
    QFont font(QStringLiteral("Arial"));
    // Sized in pixels and not in points, so the text keeps its proportion to the grid's 28 pixel
    // rows whatever the screen's font scaling.
    font.setPixelSize(pikselBoyu);
    font.setBold(true);
    return font;
}

// The cells of the display: the kind's text, the two amount formats, the
// discount and cancel colours, and a line of kind 98 drawn as one band.
class DisplayGridiCizici : public QStyledItemDelegate
{
public:
    explicit DisplayGridiCizici(GridView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

    // Called once per cell, but the kind is read from the row's LINETYPE field and not from the
    // cell's own column, so a discount or cancelled line is coloured across its whole width.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        MemTable *t = m_view->Table();
        const int satirTipi = Deger(index.row(), kLineType).toInt();
        if (t && satirTipi == kBilgiSatiri) {
            BandiCiz(painter, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        if (satirTipi == kIndirim || satirTipi == kIptal) {
            const QColor renk =
                satirTipi == kIndirim ? QColor(215, 215, 255) : QColor(255, 140, 140);
            // Filled before the base class paints, so that the text lands on top of the colour.
            painter->fillRect(option.rect, renk);
            o.backgroundBrush = renk;
        }
        QStyledItemDelegate::paint(painter, o, index);
        // The grid draws no lines of its own, so that the band has none.
        painter->save();
        // Right and bottom edges only; the neighbouring cells supply the other two, so lines are
        // not doubled. Band rows have returned earlier and get none.
        painter->setPen(QColor(212, 212, 212));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Field names are compared in upper case. QString::toUpper ignores the system locale, so
        // the "i" of "linetype" becomes a plain "I" on a Turkish system as well.
        const QString alan = index.data(MemTableModel::FieldNameRole).toString().toUpper();
        if (alan == kLineType) {
            option->text =
                TformCustomerDisplayPanel::IslemMetni(index.data(MemTableModel::ValueRole).toInt());
        } else if (alan == QLatin1String("CURRSELLPRICE") || alan == kCurrTotal) {
            // Formats the raw value from ValueRole, not the model's display text, and aligns it to
            // the right.
            option->text = FormatSettings::FormatFloat(
                kTutarFormati, index.data(MemTableModel::ValueRole).toDouble());
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }

private:
    QVariant Deger(int satir, const QString &alan) const
    {
        // Without a table this gives an invalid QVariant, which reads as kind 0 or as an empty
        // text.
        MemTable *t = m_view->Table();
        return t ? t->ValueAt(satir, t->FieldIndex(alan)) : QVariant();
    }

    // The area of the columns from `ilk` to `son` on this row, as shown.
    QRect Alan(const QModelIndex &index, const QString &ilk, const QString &son) const
    {
        // A column the grid does not show gives a negative index; the result is then an invalid
        // rectangle, and BandiCiz leaves out the text meant for it.
        const int a = m_view->ColumnOfField(ilk);
        const int b = m_view->ColumnOfField(son);
        if (a < 0 || b < 0)
            return {};
        const QRect r1 = m_view->visualRect(index.sibling(index.row(), a));
        const QRect r2 = m_view->visualRect(index.sibling(index.row(), b));
        return r1.united(r2);
    }

    // Draws one cell's share of a band that looks like a single wide cell. Each call lays out the
    // texts over their full column span but clips to its own cell, so the slices of neighbouring
    // cells join into one unbroken text.
    void BandiCiz(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const
    {
        const bool secili = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        const QString ad = Deger(index.row(), kItemName).toString();
        // The closing line is recognised by its translated text, so the row must have been written
        // with the same Tr string in the same language; otherwise it is drawn in the normal band
        // colours.
        const bool sonlandi = ad == Tr("Satış Sonlandı");
        QColor zemin = secili ? QColor(255, 189, 15) : QColor(255, 239, 198);
        QColor yazi = Qt::black;
        if (sonlandi) {
            zemin = Qt::white;
            yazi = Qt::red;
        }
        painter->save();
        painter->setClipRect(option.rect);
        painter->fillRect(option.rect, zemin);
        // The cell's frame in the band's colour, three pixels on every side.
        painter->setPen(QPen(zemin, 3));
        // Shrunk so that the three pixel pen stays inside the cell. In a cell 100 wide starting at
        // 0, the outline runs from 1 to 98, and the pen covers pixels 0 to 2 and 97 to 99.
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->setFont(ArialKalin(17));
        painter->setPen(yazi);
        const QRect adAlani = Alan(index, kLineType, kItemName);
        if (adAlani.isValid())
            painter->drawText(adAlani, Qt::AlignLeft | Qt::AlignVCenter, ad);
        // The amount sits at the right end of the AMOUNT to CURRTOTAL span, so a long number can
        // run over the price column.
        const QRect tutarAlani = Alan(index, kAmount, kCurrTotal);
        if (tutarAlani.isValid())
            painter->drawText(tutarAlani, Qt::AlignRight | Qt::AlignVCenter,
                              FormatSettings::FormatFloat(
                                  kTutarFormati, Deger(index.row(), kCurrTotal).toDouble()));
        painter->restore();
    }

    GridView *m_view;
};

} // namespace

TformCustomerDisplayPanel::TformCustomerDisplayPanel(const TMusteriDisplayKaynagi &kaynak)
    : TfmBasicForm(nullptr)
    , ui(std::make_unique<Ui::TformCustomerDisplayPanel>())
    , m_kaynak(kaynak)
    , m_toplamlar(kaynak.dxMemTotals)
{
    setObjectName(QStringLiteral("formCustomerDisplayPanel"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    // A screen for the customer: it never takes the cashier's focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    pnlInheritedMenuBar->hide();

    lblMusteri = ui->lblMusteri;
    lblKartNo = ui->lblKartNo;
    lblPuanOrani = ui->lblPuanOrani;
    lblPuanTutari = ui->lblPuanTutari;
    lblNetTutar = ui->lblNetTutar;
    cxGridSatis = ui->cxGridSatis;

    ui->lblMusteriBaslik->setText(Tr("Müşteri:"));
    ui->lblKartNoBaslik->setText(Tr("Kart No:"));
    ui->lblPuanOraniBaslik->setText(Tr("Puan Oranı:"));
    ui->lblPuanTutariBaslik->setText(Tr("Puan Tutarı:"));
    ui->lblNetTutarBaslik->setText(Tr("Tutar"));
    ui->lblParaUstuBaslik->setText(Tr("Para Üstü"));
    for (QLabel *l : {ui->lblMusteriBaslik, ui->lblKartNoBaslik, ui->lblPuanOraniBaslik,
                      ui->lblPuanTutariBaslik, lblMusteri, lblKartNo, lblPuanOrani, lblPuanTutari})
        l->setFont(ArialKalin(18));
    for (QLabel *l : {ui->lblNetTutarBaslik, lblNetTutar})
        l->setFont(ArialKalin(24));
    ui->lblParaUstuBaslik->hide();
    ui->lblParaUstu->hide();

    SatisGridiniKur();
    if (m_toplamlar) {
        // The lambdas take no arguments, so row and reset signals alike lead to a full refresh of
        // the total from the table.
        for (auto signal : {&MemTable::rowChanged, &MemTable::rowInserted, &MemTable::rowRemoved})
            connect(m_toplamlar, signal, this, [this] { NetTutariGoster(); });
        connect(m_toplamlar, &MemTable::rowsReset, this, [this] { NetTutariGoster(); });
        connect(m_toplamlar, &MemTable::structureChanged, this, [this] { NetTutariGoster(); });
    }
    NetTutariGoster();
    // The source holds raw table pointers and a callback into the sales screen. It is emptied
    // before close(), so nothing run while closing can call into the destroyed screen.
    if (m_kaynak.SatisEkrani)
        connect(m_kaynak.SatisEkrani, &QObject::destroyed, this, [this] {
            m_kaynak = TMusteriDisplayKaynagi();
            close();
        });
    FormCreate();
}

TformCustomerDisplayPanel::~TformCustomerDisplayPanel()
{
    // Clears the shared pointer only if it still names this display. When a new one was opened
    // before the old one was destroyed, the pointer already belongs to the new one and must stay.
    if (g_display == this)
        g_display = nullptr;
}

void TformCustomerDisplayPanel::SatisGridiniKur()
{
    GridView *g = cxGridSatis;
    g->SetTable(m_kaynak.dxMemSatis);
    // Fields and captions are matched by position, so a column added to one list needs its partner
    // at the same place in the other.
    g->SetColumns(
        {kLineType, kItemName, kAmount, QStringLiteral("CURRSELLPRICE"), kCurrTotal,
         QStringLiteral("SELLCURRCODE")},
        {Tr("İşlem"), Tr("Ürün Adı"), Tr("Miktar"), Tr("Fiyat"), Tr("Tutar"), Tr("Döviz Türü")});
    // A view does not take ownership of its delegate; passing the grid as parent is what frees it.
    g->setItemDelegate(new DisplayGridiCizici(g));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSortingEnabled(false);
    g->setShowGrid(false);
    g->setFocusPolicy(Qt::NoFocus);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setContextMenuPolicy(Qt::NoContextMenu);
    g->horizontalHeader()->setSectionsMovable(false);
    g->horizontalHeader()->setSectionsClickable(false);
    g->horizontalHeader()->setFont(ArialKalin(16));
    // The item name takes whatever width the other columns leave. The column is looked up by
    // field, so SetColumns has to come first.
    g->horizontalHeader()->setSectionResizeMode(g->ColumnOfField(kItemName), QHeaderView::Stretch);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(28);
}

TformCustomerDisplayPanel *
TformCustomerDisplayPanel::MusteriDisplayPaneliniAc(const TMusteriDisplayKaynagi &kaynak)
{
    // An earlier display is closed before the new one takes over the shared pointer, which keeps
    // the number of open displays at one.
    if (g_display)
        g_display->close();
    auto *display = new TformCustomerDisplayPanel(kaynak);
    g_display = display;
    display->show();
    return display;
}

void TformCustomerDisplayPanel::MusteriDisplayPanelGuncelle()
{
    if (g_display)
        g_display->MusteriBilgileriniKopyala();
}

void TformCustomerDisplayPanel::MusteriDisplayEkraniniKapat()
{
    if (g_display)
        g_display->close();
}

TformCustomerDisplayPanel *TformCustomerDisplayPanel::AcikDisplay()
{
    return g_display;
}

void TformCustomerDisplayPanel::FormShow()
{
    TfmBasicForm::FormShow();
    // Fills the customer texts at show time, so the display does not start blank until the next
    // request.
    MusteriBilgileriniKopyala();
    const QList<QScreen *> ekranlar = QGuiApplication::screens();
    if (ekranlar.size() > 1) {
        // The second screen in Qt's list is used; with a single screen the window stays where it
        // is. The geometry is set before maximising, so the window is already on that screen when
        // it grows.
        QScreen *ikinci = ekranlar.at(1);
        if (QWindow *pencere = windowHandle())
            pencere->setScreen(ikinci);
        setGeometry(ikinci->geometry());
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TformCustomerDisplayPanel::MusteriBilgileriniKopyala()
{
    // The callback is empty once the sales screen has gone, or if none was given; the labels then
    // keep their last texts.
    if (!m_kaynak.MusteriBilgisi)
        return;
    const TMusteriDisplayBilgisi b = m_kaynak.MusteriBilgisi();
    lblMusteri->setText(b.Musteri);
    lblKartNo->setText(b.KartNo);
    lblPuanOrani->setText(b.PuanOrani);
    lblPuanTutari->setText(b.PuanTutari);
}

void TformCustomerDisplayPanel::NetTutariGoster()
{
    MemTable *t = m_toplamlar;
    const QString alan = QStringLiteral("Toplamlar_NetTotal_Display");
    // A table that is gone, closed, empty or without the field blanks the label, so an old total
    // does not stay in view. `m_toplamlar` is a QPointer, so a deleted table reads as null.
    if (!t || !t->Active() || t->IsEmpty() || !t->HasField(alan)) {
        lblNetTutar->clear();
        return;
    }
    lblNetTutar->setText(t->FieldByName(alan).DisplayText());
}
