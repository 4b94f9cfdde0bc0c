/*
 * Builds and drives the line grid of an open sale, working on the document's own memory tables
 * rather than on state of its own. SatisGridiniKur ties the view to dxMemSatis, whose LINETYPE
 * decides how a row is drawn, while SatisTablolariniBagla hooks display formats and master-detail
 * filters to the tables. The delivery actions go through TeslimYaz, which writes TESLIM and
 * LINETYPE together, and then have the document recompute its totals. Under the order stock policy
 * they first compare the head-office balance with the quantity already on the receipt, which is
 * summed by SQL over a copy of the lines.
 */
#include "SalesGrid.h"

#include <optional>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include "GridView.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "RoutinesMemorySql.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

const QString kLineType = QStringLiteral("LINETYPE");
const QString kTeslim = QStringLiteral("TESLIM");
const QString kShipDate = QStringLiteral("SHIPDATE");

constexpr qint16 kTeslimYetkisi = 17;

int SatirTipiAt(MemTable &tablo, int gorunenSatir)
{
    return tablo.ValueAt(gorunenSatir, tablo.FieldIndex(kLineType)).toInt();
}

// The row's kind from any cell of the grid.
int HucreninSatirTipi(const QModelIndex &index)
{
    const auto *model = qobject_cast<const MemTableModel *>(index.model());
    if (!model || !model->Table())
        return -1;
    return SatirTipiAt(*model->Table(), index.row());
}

// Draws the cells whose look depends on the line: the delivery check box, the
// kind's text, the ship-date mark of order lines, and the selected payment row.
class SatisGridiCizici : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Works on the option after the base class has filled it from the model, so the changes here
    // win over the model's text, font and check state. Painting and size hints both pass through
    // this method in QStyledItemDelegate.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString field = index.data(MemTableModel::FieldNameRole).toString().toUpper();
        const int satirTipi = HucreninSatirTipi(index);
        if (field == kTeslim) {
            option->text.clear();
            if (TeslimKutusuGosterilirMi(satirTipi)) {
                option->features |= QStyleOptionViewItem::HasCheckIndicator;
                option->checkState =
                    index.data(MemTableModel::ValueRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
            } else {
                option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
            }
        } else if (field == kLineType) {
            option->text = SatirTipiMetni(satirTipi);
        } else if (field == kShipDate) {
            option->text = SevkTarihiMetni(satirTipi, index.data(MemTableModel::ValueRole));
        }
        // The selection paints over the row style's background, so a selected payment row gets its
        // own highlight colours here; its font is 15 pixels against 16 in SatisSatiriStili.
        if (satirTipi == stOdemeBilgiSatiri && (option->state & QStyle::State_Selected)) {
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(15);
            font.setBold(true);
            option->font = font;
            option->palette.setColor(QPalette::Highlight, QColor(255, 189, 15));
            option->palette.setColor(QPalette::HighlightedText, Qt::black);
        }
    }
};

} // namespace

QString SevkTarihiMetni(int satirTipi, const QVariant &sevkTarihi)
{
    if (satirTipi != stSiparis)
        return {};
    const QDate tarih = sevkTarihi.toDate();
    return tarih.isValid() ? tarih.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("...");
}

// Returning an empty QVariant leaves the role to the view's defaults. Payment information rows set
// background, text colour and font; of the other kinds, line discounts and cancelled lines set a
// background and the rest set nothing.
QVariant SatisSatiriStili(MemTable &tablo, int gorunenSatir, int rol)
{
    const int satirTipi = SatirTipiAt(tablo, gorunenSatir);
    if (satirTipi == stOdemeBilgiSatiri) {
        // The closing row shares its LINETYPE with the other payment rows and is told apart by its
        // translated ITEMNAME, so the text here must stay the same as the one written into the
        // row.
        const bool sonlandi =
            tablo.ValueAt(gorunenSatir, tablo.FieldIndex(QStringLiteral("ITEMNAME"))).toString() ==
            Tr("Satış Sonlandı");
        switch (rol) {
        case Qt::BackgroundRole:
            return sonlandi ? QColor(Qt::white) : QColor(255, 239, 198);
        case Qt::ForegroundRole:
            return sonlandi ? QColor(Qt::red) : QVariant();
        case Qt::FontRole: {
            QFont font(QStringLiteral("Arial"));
            font.setPixelSize(16);
            font.setBold(true);
            return font;
        }
        default:
            return {};
        }
    }
    if (rol != Qt::BackgroundRole)
        return {};
    if (satirTipi == stSatirIndirimi)
        return QColor(215, 215, 255);
    if (satirTipi == stIptal)
        return QColor(255, 140, 140);
    return {};
}

// The view keeps a pointer to a table inside `belge`, so the document must outlive the view's use
// of it. Columns are created first, because hiding and stretching look them up by field name
// afterwards.
void SatisGridiniKur(GridView *view, TSatisBelgesi &belge)
{
    struct Kolon
    {
        const char *alan;
        const char *baslik;
        int genislik;
        bool gizli;
    };
    static const Kolon kKolonlar[] = {
        {"TESLIM", "Teslim", 37, false},
        {"LINETYPE", "İşlem", 38, false},
        {"BARCODE", "Barkod", 85, false},
        {"ITEMCODE", "Malzeme Kodu", 90, true},
        {"ITEMNAME", "Malzeme Açıklaması", 220, false},
        {"AMOUNT", "Miktar", 45, false},
        {"UNITCODE", "Birim", 36, false},
        {"CURRSELLPRICE", "Birim Fiyat", 58, false},
        {"RATE", "%", 26, false},
        {"CURRTOTAL", "Tutar", 62, false},
        // Touching an order line's cell is the only way to its ship date: it comes
        // straight after the line's amount, in sight on the smallest screen.
        {"SHIPDATE", "Sevk Tarihi", 70, false},
        {"SELLCURRCODE", "Döviz Türü", 36, false},
        {"SALESMANCODE", "Satıcı Kodu", 40, false},
        {"ITEMSERIALNO", "Seri No", 44, false},
        {"TRANSCODE", "Har. ÖzelKodu", 40, false},
        {"VATAMNT", "", 0, true},
        {"VATMATRAH", "", 0, true},
        {"TOTALDISCOUNTS", "", 0, true},
        {"SELLCURRRATE", "", 0, true},
        {"SELLCURRTYPE", "", 0, true},
        {"VATAMNT_NOROUND", "", 0, true},
        {"VATMATRAH_NOROUND", "", 0, true},
        {"VATAMNT_NOROUNDDVZ", "", 0, true},
        {"VATMATRAH_NOROUNDDVZ", "", 0, true},
        {"SERINOSTATUS", "", 0, true},
        {"SPECODE", "Özelkod", 70, true},
        {"SPECODE2", "Özelkod - 2", 70, true},
        {"SPECODE3", "Özelkod - 3", 70, true},
        {"SPECODE4", "Özelkod - 4", 70, true},
        {"SPECODE5", "Özelkod - 5", 70, true},
    };
    QStringList alanlar, basliklar;
    QList<int> genislikler;
    for (const Kolon &k : kKolonlar) {
        alanlar << QString::fromLatin1(k.alan);
        basliklar << (*k.baslik ? Tr(k.baslik) : QString());
        genislikler << k.genislik;
    }
    view->setObjectName(QStringLiteral("cxGridDBTableView1"));
    view->SetTable(&belge.dxMemSatis);
    view->SetColumns(alanlar, basliklar, genislikler);
    for (const Kolon &k : kKolonlar)
        view->setColumnHidden(view->ColumnOfField(QString::fromLatin1(k.alan)), k.gizli);
    view->SetRowStyle(&SatisSatiriStili);
    // QAbstractItemView does not take ownership of a delegate, so the view is passed as its parent
    // and deletes it.
    view->setItemDelegate(new SatisGridiCizici(view));
    // The cashier neither edits, sorts nor moves anything here: every change goes
    // through routines that post the row, so the journal follows.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(false);
    view->horizontalHeader()->setSectionsMovable(false);
    // The item name takes what the other columns leave of the grid's width.
    view->horizontalHeader()->setMinimumSectionSize(20);
    // Stretch overrides the 220 given for ITEMNAME in the list. The 20 pixel minimum above lies
    // below the narrowest visible column, RATE at 26, so it widens none of them.
    view->horizontalHeader()->setSectionResizeMode(view->ColumnOfField(QStringLiteral("ITEMNAME")),
                                                   QHeaderView::Stretch);
    view->verticalHeader()->setDefaultSectionSize(25);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
}

void dxMemSatisAfterOpen(MemTable &tablo)
{
    const SessionValues &s = Session();
    for (const char *alan : {"TOTAL", "CURRTOTAL"})
        tablo.SetDisplayFormat(QString::fromLatin1(alan), s.TutarGosterimFormati);
    for (const char *alan : {"PRICE", "CURRSELLPRICE"})
        tablo.SetDisplayFormat(QString::fromLatin1(alan), s.SabitTutarGosterimFormati);
    tablo.SetDisplayFormat(QStringLiteral("AMOUNT"), s.MiktarGosterimFormati);
}

void dxMemTotalsAfterOpen(MemTable &tablo)
{
    static const char *const kAlanlar[] = {"DISCTOTAL",
                                           "VATTOTAL",
                                           "NETTOTAL",
                                           "PAIDTOTAL",
                                           "PAYBACKTOTAL",
                                           "VATMATRAHTOTAL",
                                           "ORDERTOTAL",
                                           "SALESTOTAL",
                                           "ROUNDTOTAL",
                                           "TOTAL",
                                           "TOTALSURCHARGE",
                                           "Toplamlar_NetTotal",
                                           "VATMATRAHTOTAL_DISPLAY",
                                           "TOTALSURCHARGE_DISPLAY",
                                           "DISCTOTAL_DISPLAY",
                                           "VATTOTAL_DISPLAY",
                                           "ROUNDTOTAL_DISPLAY",
                                           "Toplamlar_NetTotal_Display",
                                           "PAIDTOTAL_DISPLAY",
                                           "PAYBACKTOTAL_DISPLAY"};
    const QString &format = Session().TutarGosterimFormati;
    for (const char *alan : kAlanlar) {
        if (tablo.HasField(QString::fromLatin1(alan)))
            tablo.SetDisplayFormat(QString::fromLatin1(alan), format);
    }
}

namespace {

// Compares the row under filter with the current row of its master table, field by field as text,
// so the result changes when the master moves. An empty master has no current row to compare with
// and lets nothing through.
bool AyniAlanlar(MemTable &aday, MemTable &ana, std::initializer_list<const char *> alanlar)
{
    if (ana.IsEmpty())
        return false;
    for (const char *alan : alanlar) {
        const QString ad = QString::fromLatin1(alan);
        if (aday.FieldByName(ad).AsString() != ana.FieldByName(ad).AsString())
            return false;
    }
    return true;
}

} // namespace

bool dxMemEnUcuzMlzDtlFilterRecord(TSatisBelgesi &belge, MemTable &tablo)
{
    return AyniAlanlar(tablo, belge.dxMemEnUcuzMlz, {"ITEMREF"});
}

bool dxMemMalzemeGrupDtlFilterRecord(TSatisBelgesi &belge, MemTable &tablo)
{
    return AyniAlanlar(tablo, belge.dxMemMalzemeGrup, {"GRUPTIPI", "GRUPDEGERI"});
}

// The master here is itself a detail table, filtered by the current row of dxMemMalzemeGrup, so
// moving the group changes what both lower levels show.
bool dxMemGrubunMalzemeleriFilterRecord(TSatisBelgesi &belge, MemTable &tablo)
{
    return AyniAlanlar(tablo, belge.dxMemMalzemeGrupDtl, {"ITEMREF", "GRUPTIPI", "GRUPDEGERI"});
}

// The filters keep a pointer to `belge` and read its tables at call time, so the document must
// stay at its address as long as they are in use.
void SatisTablolariniBagla(TSatisBelgesi &belge)
{
    belge.dxMemSatis.AfterOpen = &dxMemSatisAfterOpen;
    belge.dxMemTotals.AfterOpen = &dxMemTotalsAfterOpen;
    // A table opened before the hook was set has missed its AfterOpen, so the formats are applied
    // by hand.
    if (belge.dxMemSatis.Active())
        dxMemSatisAfterOpen(belge.dxMemSatis);
    if (belge.dxMemTotals.Active())
        dxMemTotalsAfterOpen(belge.dxMemTotals);
    TSatisBelgesi *b = &belge;
    belge.dxMemEnUcuzMlzDtl.OnFilterRecord = [b](MemTable &t) {
        return dxMemEnUcuzMlzDtlFilterRecord(*b, t);
    };
    belge.dxMemMalzemeGrupDtl.OnFilterRecord = [b](MemTable &t) {
        return dxMemMalzemeGrupDtlFilterRecord(*b, t);
    };
    belge.dxMemGrubunMalzemeleri.OnFilterRecord = [b](MemTable &t) {
        return dxMemGrubunMalzemeleriFilterRecord(*b, t);
    };
    belge.dxMemEnUcuzMlzDtl.SetFiltered(true);
    belge.dxMemMalzemeGrupDtl.SetFiltered(true);
    belge.dxMemGrubunMalzemeleri.SetFiltered(true);
}

void SatisTablolariniBosalt(TSatisBelgesi &belge)
{
    for (MemTable *t : {&belge.dxMemSatis, &belge.dxMemTotals, &belge.dxMemOdeme,
                        &belge.dxMemSLTrans, &belge.dxMemPuanHarca}) {
        t->Close();
        t->Open();
    }
}

// Looks at the last row twice, since deleting one separator can uncover another. Kinds 0, 99, 99
// end as 0, while 0, 99, 0 stays as it is because the last row is not a separator. The table's
// current record moves to the end.
void AraToplamSatirlariniSil(TSatisBelgesi &belge)
{
    MemTable &t = belge.dxMemSatis;
    for (int i = 0; i < 2; ++i) {
        if (t.IsEmpty())
            return;
        t.Last();
        if (t.FieldByName(kLineType).AsInteger() == stAraToplamAyraci)
            t.Delete();
    }
}

// The sum runs on a copy, so the open sale's table is not the one handed to the SQL engine.
// Amounts of 2 on a sale line and 1 on an order line give 3; a line with a negative NETAMOUNT or
// another LINETYPE adds nothing.
double SatistakiMalzemeMiktariniBul(TSatisBelgesi &belge, int itemRef, int variantRef)
{
    if (!belge.dxMemSatis.Active() || belge.dxMemSatis.IsEmpty())
        return 0;
    MemTable dxMemTmp;
    dxMemTmp.setObjectName(QStringLiteral("dxMemTmp"));
    dxMemTmp.CopyFrom(belge.dxMemSatis);
    Query query(BellekSqlMotoru());
    const int n = BellekTablolarindaSorguAc(
        QStringLiteral("SELECT SUM(NETAMOUNT) AS TOTALNETAMOUNT FROM dxMemTmp "
                       "WHERE LINETYPE IN (0, 3) AND NETAMOUNT > 0 "
                       "AND ITEMREF = :ITEMREF AND VARIANTREF = :VARIANTREF"),
        {&dxMemTmp}, query,
        {{QStringLiteral("ITEMREF"), itemRef}, {QStringLiteral("VARIANTREF"), variantRef}});
    if (n <= 0)
        return 0;
    query.First();
    return query.FieldByName(QStringLiteral("TOTALNETAMOUNT")).AsFloat();
}

bool SatirDokunmayaAcikMi(const TSatisBelgesi &belge)
{
    auto &t = const_cast<MemTable &>(belge.dxMemSatis);
    if (!t.Active() || t.IsEmpty() || t.RecId() <= 0)
        return false;
    if (t.FieldByName(QStringLiteral("SERINOSTATUS")).AsInteger() == 1)
        return false;
    if (!TeslimKutusuGosterilirMi(t.FieldByName(kLineType).AsInteger()))
        return false;
    return !IadeBelgeTipiMi(belge.FBelgeTipi) && !Session().MaliSunucuModu;
}

namespace {

// The order stock policy: the head-office balance must cover what the receipt
// already holds of the item plus the pending quantity. Unset when it cannot be read.
std::optional<bool> StokKarsilarMi(TSatisBelgesi &belge, int itemRef, int variantRef)
{
    double bakiye = 0;
    if (!MalzemeMerkezBakiyesiGetir(itemRef, variantRef, 0, bakiye))
        return std::nullopt;
    // With a balance of 5, 3 already on the receipt and 1 pending the result is 1, which covers
    // it; a balance of 3 gives -1 and does not. A touched order line with a positive NETAMOUNT is
    // itself part of the amount on the receipt.
    return bakiye - SatistakiMalzemeMiktariniBul(belge, itemRef, variantRef) -
               belge.GirilenMiktar >=
           0;
}

// Writes the mark and the kind in one edit so that they stay in step: 1 goes with stSatis,
// anything else with stSiparis. A refused post is cancelled, which drops both changes.
void TeslimYaz(MemTable &t, int teslim)
{
    t.Edit();
    t.FieldByName(kTeslim).SetValue(teslim);
    t.FieldByName(kLineType).SetValue(teslim == 1 ? int(stSatis) : int(stSiparis));
    if (!t.Post())
        t.Cancel();
}

} // namespace

// The refusals come before the table is written. Stock is checked on the way from order to
// delivered alone; a line going from 1 to 0 skips it.
TTeslimSonucu TeslimDurumunuDegistir(TSatisBelgesi &belge)
{
    if (!SatirDokunmayaAcikMi(belge))
        return TTeslimSonucu::Degismedi;
    if (CheckUserRight(kTeslimYetkisi, false, true))
        return TTeslimSonucu::Degismedi;
    MemTable &t = belge.dxMemSatis;
    if (belge.SatisDurumu == 0 || belge.boolBelgedeMasrafVar)
        return TTeslimSonucu::Degismedi;
    const int teslim = t.FieldByName(kTeslim).AsInteger();
    if (Session().NEGLEVELCTRL == 3 && teslim == 0) {
        const std::optional<bool> yeter =
            StokKarsilarMi(belge, t.FieldByName(QStringLiteral("ITEMREF")).AsInteger(),
                           t.FieldByName(QStringLiteral("VARIANTREF")).AsInteger());
        // An unreadable balance refuses the change as Degismedi, without the notice shown for
        // short stock.
        if (!yeter)
            return TTeslimSonucu::Degismedi;
        if (!*yeter) {
            ShowNoticeMessage(Tr("Negatif stok seviyesine düşen malzeme satılamaz."));
            return TTeslimSonucu::StokYetersiz;
        }
    }
    TeslimYaz(t, teslim == 1 ? 0 : 1);
    belge.GenelToplamHesapla();
    return TTeslimSonucu::Degisti;
}

bool TeslimIsaretleriAcikMi(const TSatisBelgesi &belge)
{
    if (!SatisBelgeTipiMi(belge.FBelgeTipi) || Session().MaliSunucuModu)
        return false;
    if (belge.IslemBostami() || belge.boolBelgedeMasrafVar)
        return false;
    return !CheckUserRight(kTeslimYetkisi, false, true);
}

namespace {

// Walks the item lines, keeping the current line where it was.
template <typename Islem> void MalzemeSatirlariniGez(TSatisBelgesi &belge, Islem islem)
{
    MemTable &t = belge.dxMemSatis;
    // The record id is kept rather than a row position, and the walk returns to it before the
    // controls are enabled, so the grid does not jump to the last line.
    const int oncekiSatir = t.RecId();
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
        // `islem` gets the table standing on the line and must leave it there, because Next() goes
        // on from the current record.
        if (TeslimKutusuGosterilirMi(t.FieldByName(kLineType).AsInteger()))
            islem(t);
    }
    if (oncekiSatir > 0)
        t.GotoRecId(oncekiSatir);
    t.EnableControls();
    belge.GenelToplamHesapla();
}

} // namespace

void TeslimHepsiniKaldir(TSatisBelgesi &belge)
{
    if (!TeslimIsaretleriAcikMi(belge))
        return;
    MalzemeSatirlariniGez(belge, [](MemTable &t) { TeslimYaz(t, 0); });
}

// Marks what the stock allows instead of stopping at the first shortage. Since the receipt's
// quantity counts sale and order lines alike, marking one line does not change the check for the
// next: two order lines of 2 with a balance of 4 and 1 pending give -1 each time, and both stay
// orders.
void TeslimHepsiniSec(TSatisBelgesi &belge)
{
    if (!TeslimIsaretleriAcikMi(belge))
        return;
    const bool siparisPolitikasi = Session().NEGLEVELCTRL == 3;
    bool stoktanKaldi = false;
    MalzemeSatirlariniGez(belge, [&](MemTable &t) {
        if (siparisPolitikasi && t.FieldByName(kTeslim).AsInteger() == 0) {
            const std::optional<bool> yeter =
                StokKarsilarMi(belge, t.FieldByName(QStringLiteral("ITEMREF")).AsInteger(),
                               t.FieldByName(QStringLiteral("VARIANTREF")).AsInteger());
            // An unread balance also leaves the line as an order, but does not set the flag, so
            // the stock notice speaks of known shortages alone.
            if (!yeter.value_or(false)) {
                stoktanKaldi = stoktanKaldi || yeter.has_value();
                return;
            }
        }
        TeslimYaz(t, 1);
    });
    if (stoktanKaldi)
        ShowNoticeMessage(Tr("Negatif stok seviyesine düşen malzeme satılamaz."));
}
