/*
 * Sets the totals read for the cashier against the banknotes and card amounts entered in two
 * grids, and prints the outcome. Posting a grid row first recalculates that row, then sums both
 * tables into m_hesap, from which the boxes, footers and totals row are written again. A new
 * reporting currency hands m_hesap another rate and leaves the entered rows alone. FormShow loads
 * everything in a fixed order under m_hesaplaniyor, which holds the display back until the figures
 * are complete. Keypad target, Enter key and cell editors are tied together by eventFilter,
 * HucreyeGirildi and the delegates' closeEditor signal.
 */
#include "UnitCashierPaymentRpt.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>

#include "Connections.h"
#include "CurrencyLookups.h"
#include "FormRows.h"
#include "GridView.h"
#include "LabelButton.h"
#include "Session.h"
#include "UnitNumpad.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitCashierPaymentRpt.h"

namespace {

using H = TKasiyerHesapAlmaHesabi;

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kTutarFormati = QStringLiteral(",0.00;-,0.00");

// The currency codes of the banknote rows as a drop-down.
class DovizKoduSecici : public QStyledItemDelegate
{
public:
    // Holds a pointer to the caller's list, not a copy: the grids are built in the constructor,
    // while the codes arrive later in DovizListesiniDoldur. The list must stay alive and at the
    // same address for as long as cells can be opened.
    DovizKoduSecici(const QStringList *codes, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_codes(codes)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cmbBanknotDoviz"));
        combo->addItems(*m_codes);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        // A code that is not in the list gives -1 from findText, which leaves the box without a
        // selection.
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        const QString code = static_cast<QComboBox *>(editor)->currentText();
        // With nothing selected the row keeps the code it had, so opening and closing a cell with
        // an unlisted currency does not blank it.
        if (!code.isEmpty())
            model->setData(index, code, Qt::EditRole);
    }

private:
    const QStringList *m_codes;
};

} // namespace

TformCashierPaymentRpt::TformCashierPaymentRpt(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformCashierPaymentRpt>())
{
    setObjectName(QStringLiteral("formCashierPaymentRpt"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("Kasiyer Hesap Alma Raporu"));
    lblInheritedMenuBar->setText(windowTitle());
    grdBanknot = ui->grdBanknot;
    grdKrediKarti = ui->grdKrediKarti;
    cmbDoviz = ui->cmbDoviz;
    currEdtKur = ui->currEdtKur;
    edtAciklama = ui->edtAciklama;
    frmNumpad1 = ui->frmNumpad1;

    const struct
    {
        QGroupBox *group;
        const char *title;
    } groups[] = {
        {ui->grpBanknot, "Banknot"},     {ui->grpKrediKarti, "Kredi Kartı"},
        {ui->grpToplamlar, "Toplamlar"}, {ui->grpKasiyerToplamlar, "Kasiyerden Alınan Toplamlar"},
        {ui->grpFark, "Fark"},           {ui->grpNakitDetay, "Nakit Detayı"}};
    for (const auto &g : groups)
        g.group->setTitle(Tr(g.title));
    // The translated titles are kept without a currency because GrupBasliklariniYaz builds each
    // heading from them again. Appending to the shown title instead would pile up suffixes with
    // every change, as in "Toplamlar (TL) (USD)".
    m_grupBasliklari[0] = ui->grpNakitDetay->title();
    m_grupBasliklari[1] = ui->grpKasiyerToplamlar->title();
    m_grupBasliklari[2] = ui->grpToplamlar->title();
    const struct
    {
        QLabel *label;
        const char *text;
    } labels[] = {{ui->lblNakit, "Nakit"},
                  {ui->lblKrediKarti, "Kredi Kartı"},
                  {ui->lblGenelToplam, "Genel Toplam"},
                  {ui->lblKasiyerNakit, "Nakit"},
                  {ui->lblKasiyerKK, "Kredi Kartı"},
                  {ui->lblKasiyerToplam, "Genel Toplam"},
                  {ui->lblNakitDetay, "Nakit"},
                  {ui->lblHediyeKartiDetay, "Hediye Kartı"},
                  {ui->lblNakitIadeDetay, "Nakit İade"},
                  {ui->lblTahsilatNakitDetay, "Nakit Tahsilat"},
                  {ui->lblNakitGiris, "Nakit Giriş"},
                  {ui->lblNakitCikis, "Nakit Çıkış"},
                  {ui->lblOdemeNakitDetay, "Nakit Ödeme"},
                  {ui->lblDoviz, "Raporlama Dövizi"},
                  {ui->lblKur, "Kur"},
                  {ui->lblAciklama, "Açıklama"}};
    for (const auto &l : labels)
        l.label->setText(Tr(l.text));
    ui->lblButtons_Yazdir->setText(Tr("Yazdır"));
    ui->lblButtons_Kapat->setText(Tr("Kapat"));
    ui->lblButtons_Yazdir->SetClickHandler([this] { lblButtons_YazdirClick(); });
    ui->lblButtons_Kapat->SetClickHandler([this] { lblButtons_KapatClick(); });

    // The tables are set up before GridleriKur, which binds them to the grids and looks up columns
    // by field name.
    KasiyerBanknotTablosunuKur(dxMemBanknot);
    KasiyerKrediKartiTablosunuKur(dxMemKrediKarti);
    KasiyerToplamTablosunuKur(dxMemTotals);
    GridleriKur();
    connect(cmbDoviz, &QComboBox::currentIndexChanged, this,
            [this] { cmbDovizPropertiesChange(); });
    // textEdited fires for typing but not for setText, so what the user types in the description
    // reaches the totals row at once, except while the screen is loading.
    connect(edtAciklama, &QLineEdit::textEdited, this, [this] {
        if (!m_hesaplaniyor)
            ToplamSatiriniYaz(dxMemTotals, m_hesap, m_ortam, edtAciklama->text());
    });
    FormCreate();
}

TformCashierPaymentRpt::~TformCashierPaymentRpt() = default;

void TformCashierPaymentRpt::KasiyerHesapAlma()
{
    TformCashierPaymentRpt form;
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
}

QLineEdit *TformCashierPaymentRpt::Kutu(H::Alan alan) const
{
    // There is no default branch, so a compiler that checks enum switches can point out a new Alan
    // that has no box. AlanSayisi is the count, not an amount, and ends in nullptr, which
    // DegerleriGoster tests for.
    switch (alan) {
    case H::Nakit:
        return ui->currEdtNakit;
    case H::KrediKarti:
        return ui->currEdtKrediKarti;
    case H::GenelToplam:
        return ui->currEdtGenelToplam;
    case H::KasiyerNakit:
        return ui->currEdtKasiyerNakit;
    case H::KasiyerKK:
        return ui->currEdtKasiyerKK;
    case H::KasiyerToplam:
        return ui->currEdtKasiyerToplam;
    case H::NakitDetay:
        return ui->currEdtNakitDetay;
    case H::HediyeKartiDetay:
        return ui->currEdtHediyeKartiDetay;
    case H::NakitIadeDetay:
        return ui->currEdtNakitIadeDetay;
    case H::TahsilatNakitDetay:
        return ui->currEdtTahsilatNakitDetay;
    case H::NakitGiris:
        return ui->currEdtNakitGiris;
    case H::NakitCikis:
        return ui->currEdtNakitCikis;
    case H::OdemeNakitDetay:
        return ui->currEdtOdemeNakitDetay;
    case H::Fark:
        return ui->currEdtFark;
    case H::AlanSayisi:
        break;
    }
    return nullptr;
}

// The order matters: columns must exist before ColumnOfField can place the currency delegate, and
// that delegate must be installed before the loop at the end connects the closeEditor signal of
// the column delegates.
void TformCashierPaymentRpt::GridleriKur()
{
    grdBanknot->SetTable(&dxMemBanknot);
    grdBanknot->SetColumns({S("AMOUNT"), S("CURRCODE"), S("CONVFACT"), S("CURRTOTAL")},
                           {Tr("Adet"), Tr("Döviz Kodu"), Tr("Değeri"), Tr("Toplam")});
    // CURRTOTAL is not opened for typing here, unlike in the card grid, where it is the one amount
    // the user enters.
    for (const char *f : {"AMOUNT", "CURRCODE", "CONVFACT"})
        grdBanknot->SetColumnEditable(S(f), true);
    grdBanknot->setItemDelegateForColumn(grdBanknot->ColumnOfField(S("CURRCODE")),
                                         new DovizKoduSecici(&qryDovizLookup, grdBanknot));
    grdKrediKarti->SetTable(&dxMemKrediKarti);
    grdKrediKarti->SetColumns(
        {S("CODE"), S("NAME"), S("CURRCODE"), S("ORGCURRTOTAL"), S("CURRTOTAL")},
        {Tr("Hesap Kodu"), Tr("Hesap Açıklaması"), Tr("Döviz Kodu"), Tr("Pos Tutar"), Tr("Tutar")});
    grdKrediKarti->SetColumnEditable(S("CURRTOTAL"), true);
    grdKrediKarti->SetColumnKind(S("NAME"), GridView::ColumnKind::Description);

    // A banknote row's currency brings its latest rate (1 without one).
    dxMemBanknot.BeforePost = [this](MemTable &t) {
        const int code = t.FieldIndex(S("CURRCODE"));
        const QString chosen = t.FieldByName(S("CURRCODE")).AsString();
        // The stored value is still the one from before the edit, so the rate is looked up when
        // the currency really changed. Correcting a count from 3 to 4 keeps the row's CURRRATE and
        // costs no query.
        if (t.StoredValue(code).toString() != chosen) {
            const double rate = DovizKuruGetir(chosen, LocalConnection());
            t.FieldByName(S("CURRRATE")).SetValue(rate != 0 ? rate : 1.0);
        }
        // Comes after the rate, so that the row is calculated with the new CURRRATE and not with
        // that of the previous currency.
        BanknotSatiriniHesapla(t);
        return true;
    };
    dxMemKrediKarti.BeforePost = [](MemTable &t) {
        KartSatiriniHesapla(t);
        return true;
    };
    // The sums are taken after the post because they read the stored rows; taken in BeforePost
    // they would still miss the change being saved.
    dxMemBanknot.AfterPost = [this](MemTable &) { KasiyerToplamlariniGuncelle(); };
    dxMemKrediKarti.AfterPost = [this](MemTable &) { KasiyerToplamlariniGuncelle(); };

    for (GridView *grid : {grdBanknot, grdKrediKarti}) {
        // currentChanged covers moves by key or by code. A touch on the cell that is already
        // current does not emit it, so clicked is connected as well.
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, grid](const QModelIndex &current) { HucreyeGirildi(grid, current); });
        connect(grid, &QAbstractItemView::clicked, this,
                [this, grid](const QModelIndex &index) { HucreyeGirildi(grid, index); });
        // Only Enter in the cell goes on: a touch on another row closes the cell too.
        const auto onClose = [this, grid](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
            // Both conditions are needed: the hint says the editor closed with its value
            // submitted, and the mark set in eventFilter says that Enter was pressed in this very
            // grid. The mark is cleared at once, so one Enter gives one move.
            if (hint != QAbstractItemDelegate::SubmitModelCache || m_enterIleKapanan != grid)
                return;
            m_enterIleKapanan = nullptr;
            // The view is still closing the old editor while this signal runs, and
            // SonrakiHucreyeGec gives up while a cell is being edited. The zero timer lets the
            // closing finish first.
            QTimer::singleShot(0, this, [this, grid] { SonrakiHucreyeGec(grid); });
        };
        // A column with its own delegate does not report through the grid's general one, so the
        // currency column would stop the Enter chain if just this connection were made. The loop
        // below adds the column delegates; itemDelegateForColumn gives null for the other columns.
        connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, onClose);
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            QAbstractItemDelegate *d = grid->itemDelegateForColumn(c);
            if (d)
                connect(d, &QAbstractItemDelegate::closeEditor, this, onClose);
        }
    }
}

void TformCashierPaymentRpt::HucreyeGirildi(GridView *grid, const QModelIndex &index)
{
    // Cells closed to typing, such as a row's total in the banknote grid, leave the keypad's
    // target as it was.
    if (!index.isValid() || !(grid->model()->flags(index) & Qt::ItemIsEditable))
        return;
    if (!grid->IsCellEditing())
        static_cast<QAbstractItemView *>(grid)->edit(index);
    // Gives the editor open at this very index. If another cell is still being edited, edit() was
    // not called above, the result is null here, and the keypad keeps its target.
    QWidget *editor = grid->indexWidget(index);
    if (!editor)
        return;
    frmNumpad1->xActiveControl = editor;
    // One touch can arrive through both currentChanged and clicked. The property marks an editor
    // that is already prepared, so its filter and locale are set once; a newly created editor
    // starts without it.
    if (!editor->property("ruvoKeypadCell").toBool()) {
        editor->setProperty("ruvoKeypadCell", true);
        editor->installEventFilter(this);
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor)) {
            // The cell reads numbers as the keypad types them.
            QLocale locale = FormatSettings::Current().decimalSeparator == QLatin1Char(',')
                                 ? QLocale(QLocale::Turkish, QLocale::Turkey)
                                 : QLocale::c();
            // Keeps the thousands mark out of the cell: under the Turkish locale 1250 reads 1250
            // and not 1.250, and a typed 12,5 is twelve and a half.
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
            spin->setLocale(locale);
            spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
            // Touches land on the line edit inside the spin box and not on the spin box itself, so
            // that child needs the filter too.
            if (QLineEdit *inner = spin->findChild<QLineEdit *>())
                inner->installEventFilter(this);
        }
    }
    // A count or an amount typed in replaces the cell's value, also after a touch
    // that put the caret into it.
    QTimer::singleShot(0, editor, [editor] {
        // The editor is the timer's context object, so a cell closed in the meantime drops the
        // call instead of reaching a deleted widget. The currency drop-down has no text to select
        // and is passed over.
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor))
            spin->selectAll();
    });
}

bool TformCashierPaymentRpt::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // A touch on the open cell makes it the keypad's target again, its value
        // selected to be typed over.
        for (QWidget *w = qobject_cast<QWidget *>(watched); w; w = w->parentWidget()) {
            // The touched widget is usually the inner line edit, so the walk goes up through the
            // parents until it meets the spin box. For a drop-down it finds none and changes
            // nothing.
            if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
                frmNumpad1->xActiveControl = spin;
                QTimer::singleShot(0, spin, [spin] { spin->selectAll(); });
                break;
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // This filter was installed after the delegate's own, and Qt runs the latest filter
            // first, so the mark is in place before the delegate closes the editor.
            for (GridView *grid : {grdBanknot, grdKrediKarti}) {
                if (grid->isAncestorOf(qobject_cast<QWidget *>(watched)))
                    m_enterIleKapanan = grid;
            }
        }
    }
    // The key press is noted but not consumed here; the delegate still has to receive it to commit
    // the value.
    return TfmBasicForm::eventFilter(watched, event);
}

void TformCashierPaymentRpt::SonrakiHucreyeGec(GridView *grid)
{
    const QModelIndex current = grid->currentIndex();
    // If the user opened another cell before the timer fired, that cell is kept.
    if (!current.isValid() || grid->IsCellEditing())
        return;
    QAbstractItemModel *m = grid->model();
    // The next editable cell of the row, else the first of the next row.
    for (int row = current.row(), col = current.column() + 1; row < m->rowCount(); ++row, col = 0) {
        // From CONVFACT the search passes CURRTOTAL, which is not editable, and goes on to the
        // next row, where col restarts at 0 and AMOUNT is the first match. Behind the last row the
        // loops end and no cell is opened.
        for (; col < m->columnCount(); ++col) {
            const QModelIndex next = m->index(row, col);
            if (!grid->isColumnHidden(col) && (m->flags(next) & Qt::ItemIsEditable)) {
                // Changing the current cell already enters it through currentChanged. The call
                // that follows then finds the editor open and prepared, and merely sets the keypad
                // target and the selection again.
                grid->setCurrentIndex(next);
                HucreyeGirildi(grid, next);
                return;
            }
        }
    }
}

void TformCashierPaymentRpt::FormShow()
{
    TfmBasicForm::FormShow();
    // Read first, since the headings, the currency list, the banknote rows and both database reads
    // take the local currency or the session from it.
    m_ortam = TKasiyerHesapOrtami::Oturumdan();
    m_hesaplaniyor = true;
    // Reset before DovizListesiniDoldur, which writes the starting rate into m_hesap; a reset
    // after it would lose that rate.
    m_hesap = {};
    GrupBasliklariniYaz(m_ortam.YerelParaBirimiKodu);
    DovizListesiniDoldur();
    BanknotSatirlariniHazirla(dxMemBanknot, m_ortam.YerelParaBirimiKodu);
    dxMemTotals.EmptyTable();
    if (Database *db = LocalConnection())
        KasiyerKartSatirlariniOku(*db, m_ortam, dxMemKrediKarti);
    SistemToplamlariniOku();
    // Lifted before the last call: with the flag set, KasiyerToplamlariniGuncelle would store the
    // sums but show nothing.
    m_hesaplaniyor = false;
    // Shown in the reporting currency from the start, like every later change.
    KasiyerToplamlariniGuncelle();
}

void TformCashierPaymentRpt::DovizListesiniDoldur()
{
    Database *db = LocalConnection();
    // clear and addItem would otherwise emit currentIndexChanged on a half-filled list and look up
    // a rate for it. The handler is called by hand once the selection stands.
    const QSignalBlocker block(cmbDoviz);
    cmbDoviz->clear();
    cmbDoviz->addItem(m_ortam.YerelParaBirimiKodu, m_ortam.YerelParaBirimiTipi);
    QList<formrows::Satir> rows;
    if (db && formrows::Oku(*db,
                            S("SELECT CURRCODE, CURRTYPE FROM BV_CURRENCYLIST XXNOLOCKXX "
                              "WHERE TYPE_ = 2 ORDER BY LOGICALREF ASC"),
                            {}, rows)) {
        for (const formrows::Satir &r : rows)
            cmbDoviz->addItem(r.value(S("CURRCODE")).toString(), r.value(S("CURRTYPE")).toInt());
    }
    // A session value of 0 means no reporting currency was set, and the local one takes its place.
    const int rd =
        Session().SALERDCURRTYPE != 0 ? Session().SALERDCURRTYPE : m_ortam.YerelParaBirimiTipi;
    // A type missing from the list gives -1 and so no selection; cmbDovizPropertiesChange then
    // meets an empty code and stays at rate 1.
    cmbDoviz->setCurrentIndex(cmbDoviz->findData(rd));
    cmbDovizPropertiesChange();

    // Refilled in place because the currency delegate points to this list. Clearing it first keeps
    // a second showing from doubling the codes; the TYPE_ 1 rows come before the TYPE_ 2 rows.
    qryDovizLookup.clear();
    if (db && formrows::Oku(*db,
                            S("SELECT CURRCODE FROM BV_CURRENCYLIST XXNOLOCKXX "
                              "WHERE TYPE_ = 1 AND LOCALCURRTYPE > 0 ORDER BY LOGICALREF"),
                            {}, rows)) {
        for (const formrows::Satir &r : rows)
            qryDovizLookup << r.value(S("CURRCODE")).toString();
    }
    if (db && formrows::Oku(*db,
                            S("SELECT CURRCODE FROM BV_CURRENCYLIST XXNOLOCKXX "
                              "WHERE TYPE_ = 2 ORDER BY LOGICALREF"),
                            {}, rows)) {
        for (const formrows::Satir &r : rows)
            qryDovizLookup << r.value(S("CURRCODE")).toString();
    }
}

void TformCashierPaymentRpt::cmbDovizPropertiesChange()
{
    const QString code = cmbDoviz->currentText();
    double rate = 1;
    if (!code.isEmpty() && code != m_ortam.YerelParaBirimiKodu)
        rate = DovizKuruGetir(code, LocalConnection());
    // The box shows the rate with two decimals while m_hesap gets it in full: 32.4567 is displayed
    // as 32.46 but calculated with as 32.4567.
    currEdtKur->setText(FormatSettings::FormatFloat(kTutarFormati, rate));
    GrupBasliklariniYaz(code);
    m_hesap.KurYaz(rate);
    if (!m_hesaplaniyor)
        DegerleriGoster();
}

void TformCashierPaymentRpt::GrupBasliklariniYaz(const QString &currencyCode)
{
    const QString suffix = QStringLiteral(" (") + currencyCode + QLatin1Char(')');
    ui->grpNakitDetay->setTitle(m_grupBasliklari[0] + suffix);
    ui->grpKasiyerToplamlar->setTitle(m_grupBasliklari[1] + suffix);
    ui->grpToplamlar->setTitle(m_grupBasliklari[2] + suffix);
}

void TformCashierPaymentRpt::SistemToplamlariniOku()
{
    // Without a database the default totals are written, so the comparison still works on a
    // defined state.
    TKasiyerSistemToplamlari t;
    if (Database *db = LocalConnection())
        KasiyerSistemToplamlariniOku(*db, m_ortam, t);
    m_hesap.SistemToplamlariniYaz(t);
}

void TformCashierPaymentRpt::KasiyerToplamlariniGuncelle()
{
    // Both sums are in local currency, whatever the rows hold; the rate given to KurYaz serves the
    // step to the reporting currency.
    m_hesap.KasiyerNakitYaz(YerelToplam(dxMemBanknot));
    m_hesap.KasiyerKartYaz(YerelToplam(dxMemKrediKarti));
    if (!m_hesaplaniyor)
        DegerleriGoster();
}

void TformCashierPaymentRpt::DegerleriGoster()
{
    // Relies on the Alan values running from 0 without gaps, with AlanSayisi last.
    for (int a = 0; a < H::AlanSayisi; ++a) {
        if (QLineEdit *e = Kutu(H::Alan(a)))
            e->setText(FormatSettings::FormatFloat(kTutarFormati, m_hesap.Gosterilen(H::Alan(a))));
    }
    // "Toplam" adds CURRTOTAL as it stands, so 100 in one currency and 50 in another show 150.
    // "Yerel Toplam" is the converted figure, the same one m_hesap receives.
    const auto footer = [](const MemTable &t) {
        const int curr = t.FieldIndex(S("CURRTOTAL"));
        double sum = 0;
        for (int r = 0; r < t.RecordCount(); ++r)
            sum += t.NumberAt(r, curr);
        return Tr("Toplam") + QStringLiteral(": ") +
               FormatSettings::FormatFloat(kTutarFormati, sum) + QStringLiteral("   ") +
               Tr("Yerel Toplam") + QStringLiteral(": ") +
               FormatSettings::FormatFloat(kTutarFormati, YerelToplam(t));
    };
    ui->lblBanknotToplam->setText(footer(dxMemBanknot));
    ui->lblKrediKartiToplam->setText(footer(dxMemKrediKarti));
    // A totals row open for editing is left alone here; printing writes the current figures into
    // its own copy.
    if (!dxMemTotals.IsEditing())
        ToplamSatiriniYaz(dxMemTotals, m_hesap, m_ortam, edtAciklama->text());
}

void TformCashierPaymentRpt::lblButtons_YazdirClick()
{
    // Posting a row still in edit runs its BeforePost and AfterPost, which brings the last entry
    // into m_hesap before anything is copied.
    for (MemTable *t : {&dxMemBanknot, &dxMemKrediKarti, &dxMemTotals}) {
        if (t->IsEditing())
            t->Post();
    }
    // The report works on copies, so whatever it does to its tables leaves the grids and their
    // current rows untouched.
    MemTable totals, cards, banknotes;
    totals.CopyFrom(dxMemTotals);
    cards.CopyFrom(dxMemKrediKarti);
    banknotes.CopyFrom(dxMemBanknot);
    // Written after the posts, so the printed totals agree with the printed rows and carry the
    // description as it reads now.
    ToplamSatiriniYaz(totals, m_hesap, m_ortam, edtAciklama->text());
    KasiyerHesapAlmaRaporuYazdir(totals, cards, banknotes);
}

void TformCashierPaymentRpt::lblButtons_KapatClick()
{
    close();
}
