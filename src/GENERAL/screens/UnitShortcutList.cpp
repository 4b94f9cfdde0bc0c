#include "UnitShortcutList.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

#include "Connections.h"
#include "GridView.h"
#include "LabelButton.h"
#include "SqlHelpers.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

struct KisayolFonksiyonu
{
    int code;
    const char *name;
};

// In display order: the position is the index + 1.
const KisayolFonksiyonu kFonksiyonlar[] = {
    {9000, "Genel"},
    {1, "Tamam"},
    {2, "Vazgeç"},
    {9001, "Satış Konsolu"},
    {10, "Ürün"},
    {11, "Cari"},
    {12, "Menü"},
    {13, "Ödemeleri Sil"},
    {14, "Ürün İptal"},
    {15, "Son Ürün İptal"},
    {16, "İndirim"},
    {17, "Hızlı İade"},
    {18, "Hareket Özelkod"},
    {19, "Masraf"},
    {20, "Satıcı"},
    {35, "Fiyat Gör"},
    {34, "Adet"},
    {21, "Ara Toplam"},
    {22, "Evrakla Ödeme"},
    {23, "Kredi Kartı"},
    {24, "Nakit"},
    {25, "Kaydet"},
    {9002, "Menü"},
    {26, "Belge Beklet"},
    {27, "Belge Getir"},
    {28, "Belge İptali"},
    {29, "Hediye Kartı"},
    {30, "Hediye Kartı İade"},
    {31, "Kasa Nakit Giriş"},
    {32, "Kasa Nakit Çıkış"},
    {33, "Satış Kopyala"},
    {9003, "Evrakla Ödeme"},
    {100, "Nakit"},
    {101, "Kredi Kartı"},
    {102, "Puanla Ödeme"},
    {103, "Çek"},
    {104, "Açık Hesap"},
    {105, "Sipariş Açık Hesap"},
    {106, "Hediye Çeki"},
};

QPointer<TformShortcutKeyList> g_acikListe;

} // namespace

KisayolHucresi::KisayolHucresi(bool keyColumn, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_keyColumn(keyColumn)
{
}

QString KisayolHucresi::Metin(const QModelIndex &index) const
{
    const int code = index.data(MemTableModel::ValueRole).toInt();
    if (!m_keyColumn) {
        const QString name = KisayolFonksiyonAdi(code);
        return KisayolBaslikMi(code) || name.isEmpty() ? name : QStringLiteral("   ") + name;
    }
    const QModelIndex function = index.siblingAtColumn(0);
    if (KisayolBaslikMi(function.data(MemTableModel::ValueRole).toInt()))
        return {};
    return KisayolTusuMetni(code);
}

void KisayolHucresi::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = Metin(index);
    // Texts, though the fields are numbers.
    option->displayAlignment = Qt::AlignLeading | Qt::AlignVCenter;
}

int KisayolGosterimSirasi(int functionCode)
{
    for (size_t i = 0; i < std::size(kFonksiyonlar); ++i) {
        if (kFonksiyonlar[i].code == functionCode)
            return int(i) + 1;
    }
    return 0;
}

QString KisayolFonksiyonAdi(int functionCode)
{
    for (const KisayolFonksiyonu &f : kFonksiyonlar) {
        if (f.code == functionCode)
            return Tr(f.name);
    }
    return {};
}

bool KisayolBaslikMi(int functionCode)
{
    return functionCode >= 9000 && functionCode <= 9003;
}

QList<int> KisayolFonksiyonKodlari()
{
    QList<int> codes;
    for (const KisayolFonksiyonu &f : kFonksiyonlar)
        codes.append(f.code);
    return codes;
}

QString KisayolTusuMetni(int keyCode)
{
    if (keyCode >= 1 && keyCode <= 11)
        return QStringLiteral("F%1").arg(keyCode + 1);
    if (keyCode >= 12 && keyCode <= 22)
        return QStringLiteral("CTRL+F%1").arg(keyCode - 10);
    if (keyCode >= 23 && keyCode <= 33)
        return QStringLiteral("SHIFT+F%1").arg(keyCode - 21);
    return {};
}

TformShortcutKeyList::TformShortcutKeyList(QWidget *parent)
    : TfmBasicForm(parent)
{
    setObjectName(QStringLiteral("formShortcutKeyList"));
    setWindowTitle(Tr("Kısayol Tuş Listesi"));
    SetResizeKitEnabled(false);
    resize(520, 700);
    lblInheritedMenuBar->setText(Tr("Kısayol Tuş Listesi"));

    dxMemKisayolTus.setObjectName(QStringLiteral("dxMemKisayolTus"));
    dxMemKisayolTus.AddField(QStringLiteral("ITEMREF"), FieldType::Integer);
    dxMemKisayolTus.AddField(QStringLiteral("KEYREF"), FieldType::Integer);
    dxMemKisayolTus.AddField(QStringLiteral("LINENR"), FieldType::Integer);
    dxMemKisayolTus.Open();
    dxMemKisayolTus.SortBy({QStringLiteral("LINENR")});

    grdKisayolTus = new GridView(this);
    grdKisayolTus->setObjectName(QStringLiteral("grdKisayolTus"));
    grdKisayolTus->setGeometry(10, 105, 500, 520);
    grdKisayolTus->SetTable(&dxMemKisayolTus);
    grdKisayolTus->SetColumns({QStringLiteral("ITEMREF"), QStringLiteral("KEYREF")},
                              {Tr("Buton"), Tr("Kısayol Tuşu")}, {300, 160});
    grdKisayolTus->setItemDelegateForColumn(0, new KisayolHucresi(false, grdKisayolTus));
    grdKisayolTus->setItemDelegateForColumn(1, new KisayolHucresi(true, grdKisayolTus));
    grdKisayolTus->setSortingEnabled(false);
    grdKisayolTus->horizontalHeader()->setSectionsMovable(false);
    grdKisayolTus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdKisayolTus->verticalHeader()->show(); // the row indicator
    grdKisayolTus->SetRowStyle([](MemTable &table, int row, int role) -> QVariant {
        const int code = table.ValueAt(row, table.FieldIndex(QStringLiteral("ITEMREF"))).toInt();
        if (!KisayolBaslikMi(code))
            return {};
        if (role == Qt::FontRole) {
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(16);
            f.setBold(true);
            return f;
        }
        if (role == Qt::ForegroundRole)
            return QColor(Qt::black);
        if (role == Qt::BackgroundRole)
            return QColor(225, 225, 225);
        return {};
    });

    imgButtons_Kapat = new QLabel(this);
    imgButtons_Kapat->setObjectName(QStringLiteral("imgButtons_Kapat"));
    imgButtons_Kapat->setGeometry(360, 635, 150, 55);
    imgButtons_Kapat->setScaledContents(true);
    lblButtons_Kapat = new LabelButton(Tr("Kapat"), this);
    lblButtons_Kapat->setObjectName(QStringLiteral("lblButtons_Kapat"));
    lblButtons_Kapat->setGeometry(360, 635, 150, 55);
    lblButtons_Kapat->setAlignment(Qt::AlignCenter);
    lblButtons_Kapat->SetClickHandler([this] { close(); });
    FormCreate();
    if (!ButonResmi(14).isNull())
        imgButtons_Kapat->setPixmap(ButonResmi(14));
    g_acikListe = this;
}

TformShortcutKeyList::~TformShortcutKeyList()
{
    if (g_acikListe == this)
        g_acikListe = nullptr;
}

TformShortcutKeyList *TformShortcutKeyList::AcikListe()
{
    return g_acikListe;
}

void TformShortcutKeyList::KisayolTusListesi()
{
    if (g_acikListe)
        return;
    QPointer<TformShortcutKeyList> form = new TformShortcutKeyList;
    form->exec();
    delete form; // closing already frees it; a QPointer knows
}

void TformShortcutKeyList::FormShow()
{
    TfmBasicForm::FormShow();
    ListeyiDoldur();
}

void TformShortcutKeyList::ListeyiDoldur()
{
    MemTable &t = dxMemKisayolTus;
    t.DisableControls();
    t.EmptyTable();
    QList<QVariantList> rows;
    QSet<int> listed;
    if (LocalConnection()) {
        Query q(*LocalConnection());
        OpenQuery(QStringLiteral("SELECT ITEMREF, LINENR FROM BV_SHORTKEYDEF XXNOLOCKXX "
                                 "WHERE TYPE_ = 3 ORDER BY LOGICALREF"),
                  q);
        for (q.First(); q.Active() && !q.Eof(); q.Next()) {
            const int code = q.FieldByName(QStringLiteral("ITEMREF")).AsInteger();
            rows.append({code, q.FieldByName(QStringLiteral("LINENR")).AsInteger(),
                         KisayolGosterimSirasi(code)});
            listed.insert(code);
        }
    }
    for (int code : KisayolFonksiyonKodlari()) {
        if (!listed.contains(code))
            rows.append({code, 0, KisayolGosterimSirasi(code)});
    }
    t.AppendRows(rows);
    t.EnableControls();
    t.First();
    if (grdKisayolTus->model() && grdKisayolTus->model()->rowCount() > 0)
        grdKisayolTus->setCurrentIndex(grdKisayolTus->model()->index(0, 0));
}

void TformShortcutKeyList::keyPressEvent(QKeyEvent *event)
{
    const bool inGrid = grdKisayolTus->hasFocus();
    if (!inGrid && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        if (event->key() == Qt::Key_Up)
            dxMemKisayolTus.Prior();
        else
            dxMemKisayolTus.Next();
        event->accept();
        return;
    }
    TfmBasicForm::keyPressEvent(event);
}
