/*
 * Shows the item list, filters it in memory as the cashier types and hands back the chosen item,
 * variant and barcode. Bagla connects the widgets first; FormShow then loads ADQueryList and sets
 * up the grid on it. Typing restarts a timer whose timeout runs AramaYap, so the filter follows
 * the typing with a delay. Buttons and keys work on the table's current record, which the search
 * boxes can move as well because their arrow keys are redirected to the list.
 */
#include "ItemPicker.h"

#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "GridView.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UnitItemBalanceList.h"
#include "UnitItemDetails.h"
#include "UserRights.h"
#include "app/Text.h"

namespace {

// "Türü": the kind of a row in words.
class TurDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        // Any value other than 1, an empty one included, is shown as a plain item.
        return value.toString() == QLatin1String("1") ? Tr("Varyant") : Tr("Malzeme");
    }
};

const QColor kKoyuKirmizi(149, 0, 0);

} // namespace

TMalzemeSecimEkrani::TMalzemeSecimEkrani(QWidget *parent)
    : TSecimFormu(parent)
{
    // Each change restarts the one second wait. With letters typed at 0, 0.4 and 0.8 seconds, the
    // filter runs once, at 1.8 seconds.
    TimerIncSearch.setSingleShot(true);
    TimerIncSearch.setInterval(1000);
    connect(&TimerIncSearch, &QTimer::timeout, this, [this] { AramaYap(); });
    ADQueryList.setObjectName(QStringLiteral("ADQueryList"));
}

void TMalzemeSecimEkrani::Bagla(GridView *grid, const QList<QPair<QLineEdit *, QString>> &alanlar,
                                QLineEdit *ilkOdak)
{
    grdList = grid;
    m_aramaAlanlari = alanlar;
    m_ilkOdak = ilkOdak;
    for (const auto &a : alanlar) {
        // Lets eventFilter see the Up and Down keys before the box does.
        a.first->installEventFilter(this);
        connect(a.first, &QLineEdit::textChanged, this, [this] {
            if (boolClearingInputs)
                return;
            // Runs at once on each change, while the filter itself waits for the timer.
            AramaDegisti();
            TimerIncSearch.stop();
            TimerIncSearch.start();
        });
    }
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    Dugme("lblButtons_Temizle", [this] { lblButtons_TemizleClick(); });
    Dugme("lblButtons_BakiyeSorgula", [this] { lblButtons_BakiyeSorgulaClick(); });
    Dugme("lblButtons_Detay", [this] { lblButtons_DetayClick(); });
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->setSortingEnabled(false);
    connect(grdList, &QAbstractItemView::doubleClicked, this, [this] { lblButtons_TamamClick(); });
    // Enter is subject to EnterKabulEdilir; a double click accepts without asking it.
    connect(grdList, &GridView::EnterPressed, this, [this] {
        if (EnterKabulEdilir())
            lblButtons_TamamClick();
    });
}

QStringList TMalzemeSecimEkrani::GridKolonlari() const
{
    return {QStringLiteral("ISVARIANT"),    QStringLiteral("BARCODE"),
            QStringLiteral("ITEMCODE"),     QStringLiteral("ITEMNAME"),
            QStringLiteral("SELLCURRCODE"), QStringLiteral("CURRSELLPRICE"),
            QStringLiteral("SELLCURRRATE"), QStringLiteral("VAT"),
            QStringLiteral("KDVDEPNR"),     QStringLiteral("MAINUNITCODE"),
            QStringLiteral("ITMSPECODE"),   QStringLiteral("ITMSPECODE2"),
            QStringLiteral("ITMSPECODE3"),  QStringLiteral("ITMSPECODE4"),
            QStringLiteral("ITMSPECODE5"),  QStringLiteral("MARKCODE")};
}

bool TMalzemeSecimEkrani::ListeyiYukle()
{
    Database *db = OkunacakBaglanti(nullptr);
    if (!db) {
        ShowWarningMessage(HataMetni(Tr("Veritabanı bağlantısı yok.")));
        return false;
    }
    QString hata;
    if (!MalzemeListesiniYukle(*db, ListeSecenekleri(), ADQueryList, &hata)) {
        // Shown here: no error may cross the show event that loads the list.
        ShowWarningMessage(HataMetni(hata));
        return false;
    }
    const QString bicim = Session().TutarGosterimFormati;
    // The formats are set just after a successful load; a failed one has already returned.
    for (const char *alan : {"SELLPRICE1", "CURRSELLPRICE", "SELLCURRRATE"})
        ADQueryList.SetDisplayFormat(QLatin1String(alan), bicim);
    return true;
}

void TMalzemeSecimEkrani::FormShow()
{
    TSecimFormu::FormShow();
    // The result is not needed here: ListeyiYukle has shown its own message, and the grid is set
    // up either way.
    ListeyiYukle();
    grdList->SetTable(&ADQueryList);
    static const std::pair<const char *, const char *> basliklar[] = {
        {"ISVARIANT", "Türü"},          {"BARCODE", "Barkod"},
        {"ITEMCODE", "Malzeme Kodu"},   {"ITEMNAME", "Malzeme Açıklaması"},
        {"SELLCURRCODE", "Döviz Türü"}, {"CURRSELLPRICE", "Satış Fiyatı"},
        {"SELLCURRRATE", "Kur"},        {"VAT", "KDV"},
        {"KDVDEPNR", "Dep.No"},         {"MAINUNITCODE", "Birim"},
        {"ITMSPECODE", "Özelkodu"},     {"ITMSPECODE2", "Özelkod2"},
        {"ITMSPECODE3", "Özelkod3"},    {"ITMSPECODE4", "Özelkod4"},
        {"ITMSPECODE5", "Özelkod5"},    {"MARKCODE", "Marka Kodu"},
    };
    const QStringList kolonlar = GridKolonlari();
    QStringList captions;
    QList<int> widths;
    for (const QString &k : kolonlar) {
        // A column missing from basliklar gets a width but no caption, which would shift the later
        // captions one place to the left. A field added to GridKolonlari needs an entry there too.
        for (const auto &b : basliklar)
            if (k == QLatin1String(b.first))
                captions << Tr(b.second);
        widths << (k == QLatin1String("ITEMNAME") ? 260 : k == QLatin1String("BARCODE") ? 130 : 90);
    }
    grdList->SetColumns(kolonlar, captions, widths);
    // The grid is the delegate's parent because setItemDelegateForColumn does not take ownership;
    // the parent deletes it. The column is looked up after SetColumns has laid out the grid.
    grdList->setItemDelegateForColumn(grdList->ColumnOfField(QStringLiteral("ISVARIANT")),
                                      new TurDelegate(grdList));
    // Looked up once, since the style function below runs again and again while the grid paints.
    // It captures the numbers by value because it outlives this method.
    const int fVaryant = ADQueryList.FieldIndex(QStringLiteral("VARIANTREF"));
    const int fSira = ADQueryList.FieldIndex(QStringLiteral("ROWNO"));
    const int fDurum = ADQueryList.FieldIndex(QStringLiteral("VARIANTSTATUS"));
    grdList->SetRowStyle(
        [fVaryant, fSira, fDurum, this](MemTable &t, int satir, int role) -> QVariant {
            // Variants and rows with ROWNO above 1 are dark red and bold. VARIANTREF 0 with ROWNO
            // 2 is such a row, while VARIANTREF 0 with ROWNO 1 stays black. A list without ROWNO
            // goes by the variant alone.
            const bool koyu = t.ValueAt(satir, fVaryant).toInt() > 0 ||
                              (fSira >= 0 && t.ValueAt(satir, fSira).toInt() > 1);
            if (role == Qt::ForegroundRole)
                return koyu ? QColor(kKoyuKirmizi) : QColor(Qt::black);
            if (role == Qt::FontRole) {
                QFont f = grdList->font();
                if (koyu) {
                    f.setBold(true);
                    return f;
                }
                // A black row whose VARIANTSTATUS is 1 still stands out, in bold at 9 points.
                if (t.ValueAt(satir, fDurum).toInt() == 1) {
                    f.setBold(true);
                    f.setPointSize(9);
                    return f;
                }
            }
            return QVariant();
        });
    ADQueryList.First();
    if (m_ilkOdak)
        m_ilkOdak->setFocus();
}

void TMalzemeSecimEkrani::AramaYap()
{
    // Drops a pending timeout when the search is started directly, so the same filter is not
    // applied a second time.
    TimerIncSearch.stop();
    if (!ADQueryList.Active())
        return;
    TMalzemeFiltresi filtre;
    // Each box is paired with the field it searches, as given to Bagla.
    for (const auto &a : m_aramaAlanlari)
        filtre.Ekle(a.second, a.first->text());
    MalzemeFiltresiniUygula(ADQueryList, filtre);
    AramaUygulandi();
}

void TMalzemeSecimEkrani::lblButtons_TemizleClick()
{
    // The flag keeps the clears below from starting the timer, so the filter is emptied directly.
    // A timer already running still fires, and then filters by the empty boxes.
    boolClearingInputs = true;
    if (ADQueryList.Active())
        MalzemeFiltresiniUygula(ADQueryList, TMalzemeFiltresi());
    for (const auto &a : m_aramaAlanlari)
        a.first->clear();
    boolClearingInputs = false;
}

int TMalzemeSecimEkrani::GecerliTamsayi(const char *alan) const
{
    // The cast is for reading alone; nothing in the table is changed. The result is 0 when there
    // is no current row, which the callers treat as nothing to show.
    auto &t = const_cast<MemTable &>(ADQueryList);
    if (!t.Active() || t.IsEmpty() || t.RecNo() == 0)
        return 0;
    return t.FieldByName(QLatin1String(alan)).AsInteger();
}

void TMalzemeSecimEkrani::lblButtons_TamamClick()
{
    MemTable &t = ADQueryList;
    if (t.Active() && !t.IsEmpty() && t.RecNo() > 0) {
        iMalzemeReferansi = t.FieldByName(QStringLiteral("ITEMREF")).AsInteger();
        iVaryantReferansi = t.FieldByName(QStringLiteral("VARIANTREF")).AsInteger();
        strBarkod = t.FieldByName(QStringLiteral("BARCODE")).AsString();
    } else {
        // Without a current row the form is still accepted, with zeros and an empty barcode, so
        // the caller has to test iMalzemeReferansi. Clearing also removes values from an earlier
        // choice.
        iMalzemeReferansi = 0;
        iVaryantReferansi = 0;
        strBarkod.clear();
    }
    accept();
}

void TMalzemeSecimEkrani::lblButtons_BakiyeSorgulaClick()
{
    // A true result from CheckUserRight ends the click. An open normal sale is checked with right
    // 24, otherwise an installment sale with 68; with neither open no right is checked.
    if (EkranSatisBelgesi(etNormalSatis)) {
        if (CheckUserRight(24, false, true))
            return;
    } else if (EkranSatisBelgesi(etTaksitliSatis) && CheckUserRight(68, false, true)) {
        return;
    }
    const int itemRef = GecerliTamsayi("ITEMREF");
    if (itemRef < 1)
        return;
    TformItemBalanceList::BakiyeSorgula(itemRef, GecerliTamsayi("VARIANTREF"));
}

bool TMalzemeSecimEkrani::DetayAcilir(int itemRef, int) const
{
    // The item alone decides; the variant is not used, so a row with variant 0 opens its details
    // too.
    return itemRef > 0;
}

void TMalzemeSecimEkrani::lblButtons_DetayClick()
{
    // Unlike the balance query, the two screens are tested one after the other, so with both open
    // rights 25 and 69 are both checked.
    if (EkranSatisBelgesi(etNormalSatis) && CheckUserRight(25, false, true))
        return;
    if (EkranSatisBelgesi(etTaksitliSatis) && CheckUserRight(69, false, true))
        return;
    const int itemRef = GecerliTamsayi("ITEMREF");
    const int variantRef = GecerliTamsayi("VARIANTREF");
    if (DetayAcilir(itemRef, variantRef))
        TformItemDetails::MalzemeninDetayBilgileri(itemRef, variantRef);
}

void TMalzemeSecimEkrani::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // When EnterKabulEdilir refuses, the key is dropped and does not reach the base class.
        if (EnterKabulEdilir())
            lblButtons_TamamClick();
        return;
    case Qt::Key_Up:
        if (ADQueryList.Active() && ADQueryList.RecNo() > 1)
            ADQueryList.Prior();
        return;
    case Qt::Key_Down:
        // Records count from 1, so the last one is RecordCount and Down stops there.
        if (ADQueryList.Active() && ADQueryList.RecNo() < ADQueryList.RecordCount())
            ADQueryList.Next();
        return;
    default:
        TSecimFormu::keyPressEvent(event);
    }
}

bool TMalzemeSecimEkrani::eventFilter(QObject *watched, QEvent *event)
{
    // The search fields hand the arrow keys to the list.
    if (event->type() == QEvent::KeyPress && watched != grdList) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            // Calls the form's handler directly and reports the key as handled, so the box does
            // not act on it too. Other keys go on to the box as usual.
            keyPressEvent(k);
            return true;
        }
    }
    return TSecimFormu::eventFilter(watched, event);
}
