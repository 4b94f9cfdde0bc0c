/*
 * Shows one stored document for reading: its lines, its payments and its header fields.
 * FisOnizleme sets the document reference before exec, because FormShow uses it to load Veri; the
 * grids are bound to Veri's tables from the constructor on. Header boxes are filled by matching
 * their object names to field names. A delegate and a row style function share the drawing of the
 * lines and set payment information rows apart.
 */
#include "UnitFicheLinesPreview.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "Connections.h"
#include "DocumentCodes.h"
#include "GridView.h"
#include "Session.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitFicheLinesPreview.h"

namespace {

const QColor kOdemeZemini(255, 239, 198);
const QColor kSeciliOdemeZemini(255, 189, 15);

int SatirTipi(MemTable &t, int satir)
{
    return t.ValueAt(satir, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt();
}

QFont OdemeYazisi()
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    return font;
}

// The delivery check box on sale and order lines, the kind's name, and the
// selected payment row in amber.
class HareketCizici : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // Has to run first: it fills the option from the model and would overwrite the changes
        // made below.
        QStyledItemDelegate::initStyleOption(option, index);
        // An index from any other kind of model gets the standard look.
        const auto *model = qobject_cast<const MemTableModel *>(index.model());
        if (!model || !model->Table())
            return;
        const int tip = SatirTipi(*model->Table(), index.row());
        const QString field = index.data(MemTableModel::FieldNameRole).toString().toUpper();
        if (field == QLatin1String("TESLIM")) {
            // Without this the stored value would be drawn as text beside the box.
            option->text.clear();
            if (TeslimKutusuGosterilirMi(tip)) {
                option->features |= QStyleOptionViewItem::HasCheckIndicator;
                option->checkState =
                    index.data(MemTableModel::ValueRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
            } else {
                // Lines that take no delivery mark get no box at all, rather than an unchecked
                // one.
                option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
            }
        } else if (field == QLatin1String("LINETYPE")) {
            option->text = SatirTipiMetni(tip);
        }
        if (tip == stOdemeBilgiSatiri) {
            // A selected row is painted with the Highlight colour, which covers the background
            // given by HareketStili, so payment rows need their own colour here as well.
            option->palette.setColor(QPalette::Highlight, kSeciliOdemeZemini);
            option->palette.setColor(QPalette::HighlightedText, Qt::black);
        }
    }
};

QVariant HareketStili(MemTable &t, int satir, int rol)
{
    // An empty QVariant leaves the grid's default look, both for other line types and for roles
    // not handled below.
    if (SatirTipi(t, satir) != stOdemeBilgiSatiri)
        return QVariant();
    switch (rol) {
    case Qt::BackgroundRole:
        return kOdemeZemini;
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::FontRole:
        return OdemeYazisi();
    default:
        return QVariant();
    }
}

} // namespace

TformFicheLinesPreview::TformFicheLinesPreview(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformFicheLinesPreview>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    TasarimiBagla({});
    grdHareketler = ui->grdHareketler;
    grdOdemeDetayi = ui->grdOdemeDetayi;
    Dugme("lblButtons_Kapat", [this] { reject(); });
    // Stay hidden until FormShow has loaded the document and knows its Isaret.
    ui->imgEFatura->hide();
    ui->imgEArsiv->hide();
    for (QLabel *isaret : {ui->imgEFatura, ui->imgEArsiv}) {
        isaret->setStyleSheet(
            QStringLiteral("background-color: rgb(0, 112, 192); color: white; font-weight: bold;"));
    }

    const SessionValues &s = Session();
    Veri.dxMemSatis.SetDisplayFormat(QStringLiteral("AMOUNT"), s.MiktarGosterimFormati);
    Veri.dxMemSatis.SetDisplayFormat(QStringLiteral("CURRSELLPRICE"),
                                     QStringLiteral(",0.00;-,0.00"));
    Veri.dxMemSatis.SetDisplayFormat(QStringLiteral("CURRTOTAL"), QStringLiteral(",0.00;-,0.00"));
    Veri.qryOdemeGrid.SetDisplayFormat(QStringLiteral("CURTOTAL"), QStringLiteral(",0.00;-,0.00"));
    grdHareketler->SetTable(&Veri.dxMemSatis);
    grdHareketler->SetColumns(
        {QStringLiteral("TESLIM"), QStringLiteral("LINETYPE"), QStringLiteral("BARCODE"),
         QStringLiteral("ITEMCODE"), QStringLiteral("ITEMNAME"), QStringLiteral("AMOUNT"),
         QStringLiteral("UNITCODE"), QStringLiteral("CURRSELLPRICE"), QStringLiteral("RATE"),
         QStringLiteral("CURRTOTAL"), QStringLiteral("SELLCURRCODE"),
         QStringLiteral("SALESMANCODE"), QStringLiteral("ITEMSERIALNO"),
         QStringLiteral("TRANSCODE")},
        {Tr("Teslim"), Tr("İşlem"), Tr("Barkod"), Tr("Malzeme Kodu"), Tr("Malzeme Açıklaması"),
         Tr("Miktar"), Tr("Birim"), Tr("Birim Fiyat"), Tr("%"), Tr("Tutar"), Tr("Döviz Türü"),
         Tr("Satıcı Kodu"), Tr("Seri No"), Tr("Har. ÖzelKodu")});
    // Looked up by field name, so the right column is hidden even if the list above changes its
    // order.
    grdHareketler->setColumnHidden(grdHareketler->ColumnOfField(QStringLiteral("ITEMCODE")), true);
    grdHareketler->SetColumnKind(QStringLiteral("ITEMNAME"), GridView::ColumnKind::Description);
    grdHareketler->SetRowStyle(&HareketStili);
    grdHareketler->setItemDelegate(new HareketCizici(grdHareketler));
    grdOdemeDetayi->SetTable(&Veri.qryOdemeGrid);
    grdOdemeDetayi->SetColumns({QStringLiteral("ODEMETIPI"), QStringLiteral("CURTOTAL"),
                                QStringLiteral("DOVIZKODU"), QStringLiteral("BNACCCODE"),
                                QStringLiteral("BNACCNAME")},
                               {Tr("Ödeme Tipi"), Tr("Tutar"), Tr("Döviz Kodu"),
                                Tr("Banka Hesap Kodu"), Tr("Banka Hesap Adı")});
    for (GridView *g : {grdHareketler, grdOdemeDetayi}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The lines keep the order in which they were loaded, so the last row that FormShow
        // selects is the last line of the document.
        g->setSortingEnabled(false);
        g->horizontalHeader()->setSectionsMovable(false);
    }
    // Reaches every line edit that exists at this point, so header boxes added to the design
    // become read-only without further code.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->setReadOnly(true);
    // A first title from the still unloaded data; FormShow sets it again after Yukle.
    setWindowTitle(Veri.Baslik);
    lblInheritedMenuBar->setText(windowTitle());
    FormCreate();
}

TformFicheLinesPreview::~TformFicheLinesPreview() = default;

void TformFicheLinesPreview::FisOnizleme(int iFisReferansi)
{
    TformFicheLinesPreview form;
    form.iFisReferansi = iFisReferansi;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

void TformFicheLinesPreview::FormShow()
{
    TSecimFormu::FormShow();
    // Everything below reads Veri and so has to follow the load. Without a database it keeps its
    // initial state.
    if (Database *db = LocalConnection())
        Veri.Yukle(*db, iFisReferansi);
    setWindowTitle(Veri.Baslik);
    lblInheritedMenuBar->setText(windowTitle());
    BaslikAlanlariniDoldur();
    ui->imgEFatura->setVisible(Veri.Isaret == TFisOnizlemeVerisi::TIsaret::EFatura);
    ui->imgEArsiv->setVisible(Veri.Isaret == TFisOnizlemeVerisi::TIsaret::EArsiv);
    ui->pgcSayfalar->setCurrentIndex(0);
    // With 5 lines row 4 is selected; an empty document would ask for row -1, hence the check.
    if (Veri.dxMemSatis.RecordCount() > 0)
        grdHareketler->selectRow(Veri.dxMemSatis.RecordCount() - 1);
    grdHareketler->setFocus();
}

void TformFicheLinesPreview::BaslikAlanlariniDoldur()
{
    MemTable &b = Veri.dxMemFaturaBaslik;
    const QString &format = Session().TutarGosterimFormati;
    for (const QString &alan :
         {QStringLiteral("TOPLAM_MASRAF"), QStringLiteral("TOPLAM_IND"), QStringLiteral("TOPLAM"),
          QStringLiteral("TOPLAM_KDV"), QStringLiteral("NET")})
        b.SetDisplayFormat(alan, format);
    b.SetDisplayFormat(QStringLiteral("TARIH"), QStringLiteral("dd.mm.yyyy"));
    b.First();
    // A field NET goes to the edit named edtNET, with upper and lower case as in the field name.
    // Fields without such an edit are skipped, so a further header value needs just an edit with
    // the matching name.
    for (const FieldDef &f : b.Fields()) {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("edt") + f.name);
        // With no header record the boxes are cleared, so no text from the design or from an
        // earlier document stays visible.
        if (edit)
            edit->setText(b.IsEmpty() ? QString() : b.FieldByName(f.name).DisplayText());
    }
}

void TformFicheLinesPreview::keyPressEvent(QKeyEvent *event)
{
    // Escape is used up here and closes the preview as rejected; the base class sees the other
    // keys.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    TSecimFormu::keyPressEvent(event);
}
