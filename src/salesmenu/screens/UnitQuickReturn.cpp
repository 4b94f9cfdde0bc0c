/*
 * Runs the quick return dialog: Ac picks the sale to work on, refuses if it already holds a
 * transaction, and otherwise shows the form modally. A barcode or document number goes through
 * IadeFisiBul into the tables of Iade, which both grids display directly. Touches on the lines
 * grid either flip a row's tick or open a cell editor, and the changes go back to Iade by record
 * id, not by row. The confirm button hands the result to the sale and closes only if that
 * succeeds. The sales screen's registration is kept in file-level state shared by all openings, so
 * it has to be withdrawn before that sale goes away.
 */
#include "UnitQuickReturn.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include "DocumentCodes.h"
#include "MessageHelpers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UnitCenterQuickReturnFicheControl.h"
#include "UnitCheckCenterConnection.h"
#include "UnitNumpad.h"
#include "UnitSearchFicheForQuickReturn.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitQuickReturn.h"

namespace {

// Borrowed, not owned. While it is null, Ac falls back to AcikSatisBelgesi() and passes an empty
// screen record.
TSatisBelgesi *g_belge = nullptr;
// The function-local static is built on first use, so a registration doesn't depend on the order
// in which static objects of different source files are constructed.
TFisGunluguEkrani &KayitliEkran()
{
    static TFisGunluguEkrani ekran;
    return ekran;
}

// The sales grid's names, and the points discount the returned sale may hold.
QString SatirTipiAdi(int tip)
{
    return tip == stPuanIndirimi ? Tr("Puandan Gelen Belge İndirimi") : SatirTipiMetni(tip);
}

// A column shown by the name of its code.
class AdDelegate : public QStyledItemDelegate
{
public:
    // `ad` is a plain function pointer, so it can only be a function or a captureless lambda. It
    // is called for each displayed non-null value.
    AdDelegate(QString (*ad)(int), QObject *parent)
        : QStyledItemDelegate(parent)
        , m_ad(ad)
    {
    }
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        // A null must be caught first: toInt() would turn it into 0 and the cell would show the
        // name of code 0.
        return value.isNull() ? QString() : m_ad(value.toInt());
    }

private:
    QString (*m_ad)(int);
};

// A check box on the rows `goster` names, a blank cell on the others.
class SecimDelegate : public QStyledItemDelegate
{
public:
    // `goster` is asked at every paint with the row number of the view, so it should stay cheap
    // and must not change the table. The delegate only draws; ticking is done in
    // SatirHucresineDokun.
    SecimDelegate(std::function<bool(int satir)> goster, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_goster(std::move(goster))
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // initStyleOption puts the cell's value in as text. Clearing it keeps a "1" or "0" from
        // showing under the box, while the background and selection are still drawn.
        o.text.clear();
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        if (!m_goster(index.row()))
            return;
        QStyleOptionButton kutu;
        // The style supplies the indicator's size, then the box is centred in the cell. In a 40
        // pixel cell starting at x = 0, a 16 pixel indicator starts at x = 12.
        kutu.rect = style->subElementRect(QStyle::SE_CheckBoxIndicator, &kutu, w);
        kutu.rect.moveCenter(option.rect.center());
        // Only the value 1 draws a tick; null, 0 and any other number draw an empty box.
        kutu.state = QStyle::State_Enabled |
                     (index.data(MemTableModel::ValueRole).toInt() == 1 ? QStyle::State_On
                                                                        : QStyle::State_Off);
        style->drawControl(QStyle::CE_CheckBox, &kutu, painter, w);
    }

private:
    std::function<bool(int)> m_goster;
};

// "İade Alınacak Miktar": the typed quantity between a "-" and a "+" key.
class IadeMiktariDelegate : public QStyledItemDelegate
{
public:
    IadeMiktariDelegate(TformQuickReturn *form, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    {
    }
    // The editor is a panel holding the text field and both keys. It finishes in one of three
    // ways, "-", "+" or plain text, and the way chosen travels to setModelData in the panel's
    // "islem" property.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *kutu = new QWidget(parent);
        kutu->setObjectName(QStringLiteral("edtIadeMiktari"));
        kutu->setAutoFillBackground(true);
        auto *satir = new QHBoxLayout(kutu);
        satir->setContentsMargins(0, 0, 0, 0);
        satir->setSpacing(1);
        auto *eksi = new QToolButton(kutu);
        eksi->setObjectName(QStringLiteral("btnIadeMiktariEksi"));
        eksi->setText(QStringLiteral("-"));
        auto *metin = new QLineEdit(kutu);
        metin->setObjectName(QStringLiteral("edtIadeMiktariDegeri"));
        metin->setFrame(false);
        auto *arti = new QToolButton(kutu);
        arti->setObjectName(QStringLiteral("btnIadeMiktariArti"));
        arti->setText(QStringLiteral("+"));
        // The keys must not take focus. If they did, pressing one would make the field lose focus
        // and emit editingFinished first, closing the editor as plain text before the click was
        // counted.
        for (QToolButton *b : {eksi, arti}) {
            b->setFocusPolicy(Qt::NoFocus);
            b->setMinimumWidth(28);
        }
        satir->addWidget(eksi);
        satir->addWidget(metin, 1);
        satir->addWidget(arti);
        // The view gives focus to the panel, and the proxy passes it on to the field so that typed
        // keys arrive there.
        kutu->setFocusProxy(metin);
        // createEditor is const, but the commit and close signals are not.
        auto *self = const_cast<IadeMiktariDelegate *>(this);
        // "islem" has to be set before commitData, because the view answers that signal by calling
        // setModelData. The "bitti" flag lets this run once per editor: closing takes focus from
        // the field, which can emit editingFinished again.
        const auto bitir = [self, kutu](const char *islem) {
            if (kutu->property("bitti").toBool())
                return;
            kutu->setProperty("bitti", true);
            kutu->setProperty("islem", QLatin1String(islem));
            emit self->commitData(kutu);
            emit self->closeEditor(kutu);
        };
        QObject::connect(eksi, &QToolButton::clicked, kutu, [bitir] { bitir("-"); });
        QObject::connect(arti, &QToolButton::clicked, kutu, [bitir] { bitir("+"); });
        // Both Enter and loss of focus arrive here, so leaving the cell also commits the typed
        // text.
        QObject::connect(metin, &QLineEdit::editingFinished, kutu, [bitir] { bitir(""); });
        m_form->NumpadHedefi(metin);
        return kutu;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // A null quantity opens as an empty field, and the format drops trailing zeros, so 3.0
        // opens as 3. The starting text is kept in "ilk" for the comparison in setModelData, and
        // selecting it lets the first typed digit replace it.
        if (auto *metin = editor->findChild<QLineEdit *>()) {
            const QVariant v = index.data(MemTableModel::ValueRole);
            metin->setText(
                v.isNull() ? QString()
                           : FormatSettings::FormatFloat(QStringLiteral("0.######"), v.toDouble()));
            metin->setProperty("ilk", metin->text());
            metin->selectAll();
        }
    }
    // Writes nothing to the model itself; the change goes through Iade in a deferred call. The
    // record id is captured instead of the index, which may no longer be valid by then.
    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override
    {
        const int recId = index.data(MemTableModel::RecIdRole).toInt();
        const QString islem = editor->property("islem").toString();
        const auto *metin = editor->findChild<QLineEdit *>();
        const QString yazilan = metin ? metin->text() : QString();
        // The comparison is between texts, not numbers. Opening on "2" and leaving it writes
        // nothing; typing "3" calls IadeMiktariniYaz with "3". After "-" or "+" the typed text is
        // ignored and only the step is applied.
        const bool degisti = metin && yazilan != metin->property("ilk").toString();
        // After the editor has gone: the refusals show a message box.
        QPointer<TformQuickReturn> form = m_form;
        QTimer::singleShot(0, m_form, [form, recId, islem, yazilan, degisti] {
            if (!form)
                return;
            // An edit still pending on the table is dropped, so the quantity change doesn't start
            // on top of a half-edited row.
            MemTable &t = form->Iade.dxMemSatis;
            if (t.IsEditing())
                t.Cancel();
            if (islem == QLatin1String("-"))
                form->Iade.IadeMiktariniAzalt(recId);
            else if (islem == QLatin1String("+"))
                form->Iade.IadeMiktariniArtir(recId);
            else if (degisti)
                form->Iade.IadeMiktariniYaz(recId, yazilan);
            // The editor's field is on its way out, so the numpad goes back to the receipt code
            // field.
            form->NumpadHedefi(nullptr);
        });
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }

private:
    TformQuickReturn *m_form;
};

// The columns a user may change, compared without regard to case. KolonlariKur marks the same
// three names as editable; keep the two lists in step.
bool IadeKolonu(const QString &alan)
{
    return alan.compare(QLatin1String("RETURNAMOUNT"), Qt::CaseInsensitive) == 0 ||
           alan.compare(QLatin1String("SELLCURRCODE"), Qt::CaseInsensitive) == 0 ||
           alan.compare(QLatin1String("TRANSCODE"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Key presses and the public edit(index) both pass through this overload, so the predicate covers
// editors opened by keyboard and by touch. With no predicate set, the grid behaves like a plain
// GridView.
bool THizliIadeGridi::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (DuzenlenebilirMi && !DuzenlenebilirMi(index))
        return false;
    return GridView::edit(index, trigger, event);
}

// Members are initialised in the order of their declaration, and Iade comes before m_belge. That
// is why the connection is taken from the parameter `belge` and not from the member. The sale is
// held by reference and must outlive the form.
TformQuickReturn::TformQuickReturn(TSatisBelgesi &belge, TFisGunluguEkrani ekran, QWidget *parent)
    : TSecimFormu(parent)
    , Iade(THizliIadeSorulari{&TformCheckCenterConnection::fnMerkezBaglantiKontrolThread,
                              &TformCenterQuickReturnFicheControl::fnHizliIadeDahaOnceAlinmisMi},
           belge.LokalBaglanti())
    , ui(std::make_unique<Ui::TformQuickReturn>())
    , m_belge(belge)
    , m_ekran(std::move(ekran))
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    // These pointers are borrowed from the generated form and must be set before KolonlariKur and
    // NumpadHedefi, which use them without a check.
    edtFisKodu = ui->edtFisKodu;
    edtFaturaBelgeNo = ui->edtFaturaBelgeNo;
    grdSatirlar = ui->grdSatirlar;
    grdOdemeler = ui->grdOdemeler;
    frmNumpad1 = ui->frmNumpad1;
    TasarimiBagla({edtFisKodu, edtFaturaBelgeNo});
    Dugme("lblButtons_Liste", [this] { lblButtons_ListeClick(); });
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    Dugme("lblButtons_HepsiniSec", [this] { lblButtons_HepsiniSecClick(); });
    Dugme("lblButtons_HepsiniKaldir", [this] { lblButtons_HepsiniKaldirClick(); });
    for (QLineEdit *kutu : {edtFisKodu, edtFaturaBelgeNo})
        // Once the key has been handled: the look-up opens modal windows, which
        // must not run inside the key's own delivery.
        connect(kutu, &QLineEdit::returnPressed, this,
                [this] { QTimer::singleShot(0, this, [this] { IadeFisiBul(); }); });
    KolonlariKur();
    FormCreate();
}

TformQuickReturn::~TformQuickReturn() = default;

// Ties both grids to the tables of Iade. The two quantity columns and the quantity editor exist
// only when ASKQUICKRTRN is 3, so positions in the lines grid vary and columns are looked up by
// field name: UNITCODE is at index 6 without them and at 8 with them.
void TformQuickReturn::KolonlariKur()
{
    const SessionValues &s = Session();
    MemTable &t = Iade.dxMemSatis;
    for (const char *alan : {"TOTAL", "CURRTOTAL"})
        t.SetDisplayFormat(QLatin1String(alan), s.TutarGosterimFormati);
    for (const char *alan : {"PRICE", "CURRSELLPRICE"})
        t.SetDisplayFormat(QLatin1String(alan), QStringLiteral(",0.00;-,0.00"));
    for (const char *alan : {"AMOUNT", "REMAMOUNT", "RETAMOUNT", "RETURNAMOUNT"})
        t.SetDisplayFormat(QLatin1String(alan), s.MiktarGosterimFormati);
    grdSatirlar->SetTable(&t);
    const bool merkezModu = s.ASKQUICKRTRN == 3;
    // Fields, headings and widths are matched by position, so each addition must extend all three
    // lists equally. They end with 14 entries, or 16 with the two quantity columns.
    QStringList alanlar{QStringLiteral("Sec"),      QStringLiteral("TESLIM"),
                        QStringLiteral("LINETYPE"), QStringLiteral("BARCODE"),
                        QStringLiteral("ITEMNAME"), QStringLiteral("AMOUNT")};
    QStringList basliklar{
        Tr("Seç"), Tr("Teslim"), Tr("İşlem"), Tr("Barkod"), Tr("Malzeme Açıklaması"), Tr("Miktar")};
    QList<int> genislikler{40, 50, 90, 120, 0, 70};
    if (merkezModu) {
        alanlar << QStringLiteral("REMAMOUNT") << QStringLiteral("RETURNAMOUNT");
        basliklar << Tr("Kalan Miktar") << Tr("İade Alınacak Miktar");
        genislikler << 80 << 130;
    }
    alanlar << QStringLiteral("UNITCODE") << QStringLiteral("CURRSELLPRICE")
            << QStringLiteral("RATE") << QStringLiteral("CURRTOTAL")
            << QStringLiteral("SELLCURRCODE") << QStringLiteral("SALESMANCODE")
            << QStringLiteral("ITEMSERIALNO") << QStringLiteral("TRANSCODE");
    basliklar << Tr("Birim") << Tr("Birim Fiyat") << Tr("%") << Tr("Tutar") << Tr("Döviz Türü")
              << Tr("Satıcı Kodu") << Tr("Seri No") << Tr("İade Kodu");
    genislikler << 50 << 80 << 45 << 80 << 70 << 80 << 80 << 70;
    grdSatirlar->SetColumns(alanlar, basliklar, genislikler);
    for (const char *alan : {"RETURNAMOUNT", "SELLCURRCODE", "TRANSCODE"})
        grdSatirlar->SetColumnEditable(QLatin1String(alan), true);
    // No mouse trigger is listed, because a touch opens the editor through SatirHucresineDokun.
    grdSatirlar->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    grdSatirlar->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The predicates and delegates below use the view's row number as the table's row number.
    // Sorting in the view could break that match.
    grdSatirlar->setSortingEnabled(false);
    // A cell opens only if its column is editable, its line can be returned and the line is
    // ticked. A touch on TRANSCODE in an unticked row therefore does nothing until Sec is set.
    grdSatirlar->DuzenlenebilirMi = [this](const QModelIndex &index) {
        const QString alan = grdSatirlar->FieldOfColumn(index.column());
        return IadeKolonu(alan) && Iade.IadeEdilebilirMi(index.row()) &&
               Iade.dxMemSatis
                       .ValueAt(index.row(), Iade.dxMemSatis.FieldIndex(QStringLiteral("Sec")))
                       .toInt() != 0;
    };
    // Rows with nothing left to return turn red. A REMAMOUNT of 0, a negative one or null is
    // coloured, while 0.5 keeps the normal background. Other roles get an empty answer, meaning no
    // override.
    grdSatirlar->SetRowStyle([](MemTable &tablo, int satir, int rol) -> QVariant {
        if (rol != Qt::BackgroundRole)
            return {};
        const QVariant kalan = tablo.ValueAt(satir, tablo.FieldIndex(QStringLiteral("REMAMOUNT")));
        if (kalan.isNull() || !(kalan.toDouble() > 0))
            return QColor(255, 140, 140);
        return {};
    });
    // The view doesn't take ownership of column delegates, so each is given the grid as its parent
    // to be deleted with it. The columns must already be set, since ColumnOfField looks them up.
    grdSatirlar->setItemDelegateForColumn(
        grdSatirlar->ColumnOfField(QStringLiteral("Sec")),
        new SecimDelegate([this](int satir) { return Iade.IadeEdilebilirMi(satir); }, grdSatirlar));
    // Item rows show a box here, but touching it changes nothing: SatirHucresineDokun reacts only
    // to Sec and the editable columns.
    grdSatirlar->setItemDelegateForColumn(
        grdSatirlar->ColumnOfField(QStringLiteral("TESLIM")),
        new SecimDelegate(
            [this](int satir) {
                const MemTable &m = Iade.dxMemSatis;
                return MalzemeSatiriMi(
                    m.ValueAt(satir, m.FieldIndex(QStringLiteral("LINETYPE"))).toInt());
            },
            grdSatirlar));
    grdSatirlar->setItemDelegateForColumn(grdSatirlar->ColumnOfField(QStringLiteral("LINETYPE")),
                                          new AdDelegate(&SatirTipiAdi, grdSatirlar));
    if (merkezModu)
        grdSatirlar->setItemDelegateForColumn(
            grdSatirlar->ColumnOfField(QStringLiteral("RETURNAMOUNT")),
            new IadeMiktariDelegate(this, grdSatirlar));
    connect(grdSatirlar, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { SatirHucresineDokun(index); });

    MemTable &o = Iade.dxMemParcaliOdeme;
    for (const char *alan : {"TOTAL", "CURRTOTAL"})
        o.SetDisplayFormat(QLatin1String(alan), s.TutarGosterimFormati);
    o.SetDisplayFormat(QStringLiteral("DUEDATE"), QStringLiteral("dd.mm.yyyy"));
    grdOdemeler->SetTable(&o);
    grdOdemeler->SetColumns(
        {QStringLiteral("TYPE_"), QStringLiteral("DUEDATE"), QStringLiteral("TOTAL"),
         QStringLiteral("CURRCODE"), QStringLiteral("CURRTOTAL")},
        {Tr("Ödeme Tipi"), Tr("Vade Tarihi"), Tr("Tutarı"), Tr("İşlem Dövizi"), Tr("Döviz Tutarı")},
        {120, 100, 100, 90, 100});
    grdOdemeler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOdemeler->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The fixed index 0 is TYPE_; this column list is the same in both modes.
    grdOdemeler->setItemDelegateForColumn(0, new AdDelegate(&OdemeTipiAdi, grdOdemeler));
}

// The flag is cleared before the look-up is queued, so showing the form again doesn't repeat it.
// Queuing lets the form finish showing before the look-up opens windows of its own.
void TformQuickReturn::FormShow()
{
    TSecimFormu::FormShow();
    edtFisKodu->setFocus();
    NumpadHedefi(edtFisKodu);
    if (prv_boolHizliIadeOtomatikDoldur) {
        prv_boolHizliIadeOtomatikDoldur = false;
        QTimer::singleShot(0, this, [this] { IadeFisiBul(); });
    }
}

// Null means "back to the receipt code field", so the numpad is never left without a target.
void TformQuickReturn::NumpadHedefi(QWidget *hedef)
{
    frmNumpad1->xActiveControl = hedef ? hedef : edtFisKodu;
}

// Both texts are copied before the fields are cleared, leaving them empty for the next scan
// whether or not a sale is found.
void TformQuickReturn::IadeFisiBul()
{
    const QString fisKodu = edtFisKodu->text();
    const QString belgeNo = edtFaturaBelgeNo->text();
    edtFisKodu->clear();
    edtFaturaBelgeNo->clear();
    Iade.IadeFisiBul(fisKodu, belgeNo);
    Iade.dxMemSatis.First();
    edtFisKodu->setFocus();
}

// The tables are emptied before the list opens, so the previous sale is gone even if nothing is
// chosen. The look-up then runs with whatever the list left in `barkod`, an empty text included.
void TformQuickReturn::lblButtons_ListeClick()
{
    for (MemTable *t : {&Iade.dxMemSatis, &Iade.dxMemParcaliOdeme, &Iade.dxMemSLTrans})
        t->EmptyTable();
    QString barkod;
    TformSearchFicheForQuickReturn::FisListesi(barkod);
    edtFisKodu->setText(barkod);
    IadeFisiBul();
}

void TformQuickReturn::SatirHucresineDokun(const QModelIndex &index)
{
    const QString alan = grdSatirlar->FieldOfColumn(index.column());
    const int recId = index.data(MemTableModel::RecIdRole).toInt();
    if (alan.compare(QLatin1String("Sec"), Qt::CaseInsensitive) == 0) {
        Iade.SecimiDegistir(recId);
        return;
    }
    // The predicate is checked here as well because QAbstractItemView::edit(index) logs a warning
    // when the editor is refused.
    if (IadeKolonu(alan) && grdSatirlar->DuzenlenebilirMi(index))
        grdSatirlar->edit(index);
}

void TformQuickReturn::lblButtons_HepsiniSecClick()
{
    Iade.HepsiniSec();
}

void TformQuickReturn::lblButtons_HepsiniKaldirClick()
{
    Iade.HepsiniKaldir();
}

void TformQuickReturn::lblButtons_TamamClick()
{
    if (grdSatirlar->IsCellEditing())
        grdSatirlar->setFocus();
    // On false the form stays open with the choice intact, so the user can correct it and try
    // again.
    if (Iade.SatisEkraninaAktar(m_belge, m_ekran))
        accept();
}

// Passing null also replaces the stored screen record with an empty one, so nothing of the closed
// screen is kept here.
void TformQuickReturn::SatisEkraniniKaydet(TSatisBelgesi *belge, TFisGunluguEkrani ekran)
{
    g_belge = belge;
    KayitliEkran() = belge ? std::move(ekran) : TFisGunluguEkrani{};
}

// Answers true on every path, including when there is no sale or the sale is busy, so callers
// can't tell from the result whether the form was shown.
bool TformQuickReturn::Ac(const QString &barkod)
{
    TSatisBelgesi *belge = g_belge ? g_belge : AcikSatisBelgesi();
    if (!belge)
        return true;
    if (!belge->IslemBostami()) {
        ShowNoticeMessage(Tr("Ekranda işlem varken iade işlemi yapılamaz."));
        return true;
    }
    // The registered record is copied into the form, so it is still there for the next opening.
    TformQuickReturn form(*belge, g_belge ? KayitliEkran() : TFisGunluguEkrani{});
    if (!barkod.isEmpty()) {
        // Text and flag must be set before exec(), because FormShow reads them to start the
        // look-up.
        form.edtFisKodu->setText(barkod);
        form.prv_boolHizliIadeOtomatikDoldur = true;
    }
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
    return true;
}

bool TformQuickReturn::HizliIadeFisi()
{
    return Ac(QString());
}

bool TformQuickReturn::HizliIadeFisiOtomatikDoldur(const QString &strFicheBarcode)
{
    return Ac(strFicheBarcode);
}
