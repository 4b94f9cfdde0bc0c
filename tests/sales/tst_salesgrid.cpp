/*
 * Checks the sales grid and the line operations behind it directly on a TSatisBelgesi, without
 * opening the sales screen. SatirEkle() puts rows into the in-memory sale table, the function
 * under test runs, and the rows, messages or cell data are compared. Delivery marks are the
 * largest part: a line switches between sale and order depending on the document, the session's
 * stock policy and a balance query. That query and the session are global, so the fixture sets
 * them before each test and clears them afterwards.
 */
#include <optional>

#include <QColor>
#include <QFont>

#include <gtest/gtest.h>

#include "GridView.h"
#include "OperatingChecks.h"
#include "SalesDocument.h"
#include "SalesGrid.h"
#include "ScriptedMessages.h"
#include "Session.h"

namespace {

const QString kStokYok = QStringLiteral("Negatif stok seviyesine düşen malzeme satılamaz.");

// One row for SatirEkle(). Tests fill it by position, so the order of the members matters; what
// they leave out describes one delivered piece of item 1001 without serial numbers.
struct Satir
{
    int lineType;
    int itemRef = 1001;
    double amount = 1;
    double netAmount = 1;
    int teslim = 1;
    int serinoStatus = 0;
    QString itemName = QStringLiteral("Ekmek 350 g");
};

// Appends and posts one row, which stays the current one; tests that toggle or read a line
// straight afterwards rely on that.
void SatirEkle(TSatisBelgesi &belge, const Satir &s)
{
    MemTable &t = belge.dxMemSatis;
    t.Append();
    t.FieldByName(QStringLiteral("LINETYPE")).SetValue(s.lineType);
    t.FieldByName(QStringLiteral("ITEMREF")).SetValue(s.itemRef);
    t.FieldByName(QStringLiteral("VARIANTREF")).SetValue(0);
    t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(s.itemName);
    t.FieldByName(QStringLiteral("AMOUNT")).SetValue(s.amount);
    t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(s.netAmount);
    t.FieldByName(QStringLiteral("TESLIM")).SetValue(s.teslim);
    t.FieldByName(QStringLiteral("SERINOSTATUS")).SetValue(s.serinoStatus);
    t.FieldByName(QStringLiteral("PRICE")).SetValue(10.0);
    // The total follows the net amount at a price of 10: a net amount of 1234.5 gives 12345.
    t.FieldByName(QStringLiteral("TOTAL")).SetValue(10.0 * s.netAmount);
    ASSERT_TRUE(t.Post());
}

// Reads the current row, so the cursor has to stand on the line in question.
int Alan(TSatisBelgesi &belge, const char *name)
{
    return belge.dxMemSatis.FieldByName(QString::fromLatin1(name)).AsInteger();
}

class SalesGrid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from default settings, so that a policy or mode set by one test cannot reach the
        // next. SatisDurumu 1 stands for an open sale, without which delivery marks do not change.
        Session() = SessionValues{};
        Session().AuthGroup = QStringLiteral("Z");
        m_belge.SatisDurumu = 1;
    }
    void TearDown() override
    {
        // The installed query captures the fixture, so it has to be removed before the fixture is
        // destroyed.
        MerkezBakiyeSorgusunuKur(nullptr);
        Session() = SessionValues{};
    }
    // The head office's balance: a value, or unreachable when unset.
    void MerkezBakiyesi(std::optional<double> bakiye)
    {
        // An unset balance also returns 0, so only the flag tells an unreachable head office from
        // an empty stock. The counter lets a test prove that no query was made.
        MerkezBakiyeSorgusunuKur([this, bakiye](int, int, bool &unreachable) {
            ++m_bakiyeSorgusu;
            unreachable = !bakiye.has_value();
            return bakiye.value_or(0);
        });
    }

    ScriptedMessages m_messages;
    TSatisBelgesi m_belge;
    int m_bakiyeSorgusu = 0;
};

} // namespace

TEST_F(SalesGrid, ShowsTheCaptionsInOrder)
{
    GridView view;
    SatisGridiniKur(&view, m_belge);
    QStringList captions;
    // Walks the visible fields in display order and looks up the model column of each, because the
    // header is read by column number.
    for (const QString &field : view.VisibleFields())
        captions << view.Model()->headerData(view.ColumnOfField(field), Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Teslim", "İşlem", "Barkod", "Malzeme Açıklaması", "Miktar",
                                     "Birim", "Birim Fiyat", "%", "Tutar", "Sevk Tarihi",
                                     "Döviz Türü", "Satıcı Kodu", "Seri No", "Har. ÖzelKodu"}));
    EXPECT_EQ(view.columnWidth(view.ColumnOfField(QStringLiteral("TESLIM"))), 37);
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
}

// An order line shows the ship date picked for it, so the cashier sees what he
// chose; before that a mark to touch, and other lines nothing.
TEST_F(SalesGrid, TheShipDateCellShowsAnOrderLinesDate)
{
    // The date may arrive as a QDateTime or as a plain QDate, and both have to print alike. The
    // sale line carries a date as well, which shows that the line type decides first.
    const struct
    {
        int lineType;
        QVariant shipDate;
        const char *text;
    } cases[] = {
        {stSiparis, QVariant(), "..."},
        {stSiparis, QDateTime(QDate(2026, 12, 20), QTime(0, 0)), "20.12.2026"},
        {stSiparis, QDate(2027, 1, 5), "05.01.2027"},
        {stSatis, QDateTime(QDate(2026, 12, 20), QTime(0, 0)), ""},
        {stSatirIndirimi, QVariant(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SevkTarihiMetni(c.lineType, c.shipDate), QString::fromUtf8(c.text))
            << c.lineType << " " << c.shipDate.toString().toStdString();
}

TEST_F(SalesGrid, ColoursRowsByTheirKind)
{
    // A default QColor is invalid and stands here for a cell without a colour of its own. The two
    // payment rows share a line type and differ only by name, so the closing row is recognised by
    // its text.
    struct Case
    {
        int lineType;
        const char *itemName;
        QColor background;
        QColor foreground;
        bool bold;
    } cases[] = {
        {stIptal, "Ekmek", QColor(255, 140, 140), {}, false},
        {stSatirIndirimi, "Satır indirimi", QColor(215, 215, 255), {}, false},
        {stOdemeBilgiSatiri, "Nakit", QColor(255, 239, 198), {}, true},
        {stOdemeBilgiSatiri, "Satış Sonlandı", QColor(Qt::white), QColor(Qt::red), true},
        {stSatis, "Ekmek", {}, {}, false},
        {stSiparis, "Ekmek", {}, {}, false},
    };
    // Rows go in in table order, so row number and case index match in the loop below.
    for (const Case &c : cases)
        SatirEkle(m_belge, {c.lineType, 1001, 1, 1, 1, 0, QString::fromUtf8(c.itemName)});
    GridView view;
    SatisGridiniKur(&view, m_belge);
    const int column = view.ColumnOfField(QStringLiteral("ITEMNAME"));
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case &c = cases[row];
        const QModelIndex index = view.Model()->index(row, column);
        SCOPED_TRACE(c.itemName);
        EXPECT_EQ(index.data(Qt::BackgroundRole).value<QColor>(), c.background);
        EXPECT_EQ(index.data(Qt::ForegroundRole).value<QColor>(), c.foreground);
        EXPECT_EQ(index.data(Qt::FontRole).value<QFont>().bold(), c.bold);
    }
}

TEST_F(SalesGrid, NamesTheLineKinds)
{
    // The types are written as numbers because these values are what the LINETYPE column stores;
    // renumbering the constants would then fail here. Only sale (0) and order (3) carry a delivery
    // box.
    const struct
    {
        int lineType;
        const char *text;
        bool checkBox;
    } cases[] = {{0, "Satış", true},
                 {1, "İptal", false},
                 {2, "İndirim", false},
                 {3, "Sipariş", true},
                 {4, "Masraf", false},
                 {10, "Belge İndirimi", false},
                 {11, "Promosyon İndirimi", false},
                 {12, "Yuvarlama İndirimi", false},
                 {14, "Belge Masrafı", false},
                 {16, "Promo. İnd.", false},
                 {98, "", false},
                 {99, "", false}};
    for (const auto &c : cases) {
        EXPECT_EQ(SatirTipiMetni(c.lineType), QString::fromUtf8(c.text)) << c.lineType;
        EXPECT_EQ(TeslimKutusuGosterilirMi(c.lineType), c.checkBox) << c.lineType;
    }
}

TEST_F(SalesGrid, RemovesAtMostTwoTrailingSeparators)
{
    // Each document starts with a sale and a discount line. Three separators make five rows, of
    // which two go and three stay; with none, the discount line at the end must not be taken for a
    // separator.
    const struct
    {
        int separators;
        int rowsLeft;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}};
    for (const auto &c : cases) {
        TSatisBelgesi belge;
        SatirEkle(belge, {stSatis});
        SatirEkle(belge, {stSatirIndirimi});
        for (int i = 0; i < c.separators; ++i)
            SatirEkle(belge, {stAraToplamAyraci});
        AraToplamSatirlariniSil(belge);
        EXPECT_EQ(belge.dxMemSatis.RecordCount(), c.rowsLeft) << c.separators;
    }
}

TEST_F(SalesGrid, CountsWhatTheReceiptHoldsOfAnItem)
{
    // An empty receipt gives 0 and not an error.
    EXPECT_EQ(SatistakiMalzemeMiktariniBul(m_belge, 1001, 0), 0.0);
    SatirEkle(m_belge, {stSatis, 1001, 2, 2});
    SatirEkle(m_belge, {stSatis, 1001, 3, 1}); // partly cancelled
    SatirEkle(m_belge, {stSiparis, 1001, 1, 1, 0});
    SatirEkle(m_belge, {stIptal, 1001, 2, 2});
    SatirEkle(m_belge, {stSatis, 1002, 5, 5});
    // Net amounts count, not entered ones: 2 + 1 + 1 = 4. The order line is included, while the
    // cancelled line and item 1002 are left out.
    EXPECT_DOUBLE_EQ(SatistakiMalzemeMiktariniBul(m_belge, 1001, 0), 4.0);
    // The rows were added with variant 0, so asking for variant 7 of the same item finds nothing.
    EXPECT_DOUBLE_EQ(SatistakiMalzemeMiktariniBul(m_belge, 1001, 7), 0.0);
}

TEST_F(SalesGrid, EmptyingStartsLineNumbersAgain)
{
    SatirEkle(m_belge, {stSatis});
    SatirEkle(m_belge, {stSatis});
    SatisTablolariniBosalt(m_belge);
    EXPECT_TRUE(m_belge.dxMemSatis.IsEmpty());
    SatirEkle(m_belge, {stSatis});
    // The two earlier rows had used up ids 1 and 2; without a restart this row would get 3.
    EXPECT_EQ(m_belge.dxMemSatis.RecId(), 1);
}

TEST_F(SalesGrid, TogglesDeliveryOfTheCurrentLine)
{
    // arrange prepares the document or session, balance is the head office's answer (unset means
    // unreachable), and the last members are the state expected after one toggle.
    struct Case
    {
        const char *name;
        std::function<void(TSatisBelgesi &)> arrange;
        std::optional<double> balance;
        Satir line;
        TTeslimSonucu result;
        int lineTypeAfter;
        int teslimAfter;
        bool stockMessage;
    };
    const auto hic = [](TSatisBelgesi &) {};
    const Satir siparis{stSiparis, 1001, 1, 1, 0};
    const Satir teslimli{stSatis, 1001, 1, 1, 1};
    // Policy 3 makes the balance matter when an order becomes a sale. For one piece a balance of 5
    // is enough and 1 is already short. An unreachable balance leaves the line as it is without
    // the stock message, and the way back to an order succeeds even then.
    const Case cases[] = {
        {"order becomes sale", hic, {}, siparis, TTeslimSonucu::Degisti, 0, 1, false},
        {"sale becomes order", hic, {}, teslimli, TTeslimSonucu::Degisti, 3, 0, false},
        {"return document",
         [](TSatisBelgesi &b) { b.FBelgeTipi = 2; },
         {},
         siparis,
         TTeslimSonucu::Degismedi,
         3,
         0,
         false},
        {"no sale open",
         [](TSatisBelgesi &b) { b.SatisDurumu = 0; },
         {},
         siparis,
         TTeslimSonucu::Degismedi,
         3,
         0,
         false},
        {"document surcharge",
         [](TSatisBelgesi &b) { b.boolBelgedeMasrafVar = true; },
         {},
         siparis,
         TTeslimSonucu::Degismedi,
         3,
         0,
         false},
        {"fiscal-server mode",
         [](TSatisBelgesi &) { Session().MaliSunucuModu = true; },
         {},
         siparis,
         TTeslimSonucu::Degismedi,
         3,
         0,
         false},
        {"serial numbers",
         hic,
         {},
         {stSiparis, 1001, 1, 1, 0, 1},
         TTeslimSonucu::Degismedi,
         3,
         0,
         false},
        {"discount line",
         hic,
         {},
         {stSatirIndirimi, 1001, 1, 1, 0},
         TTeslimSonucu::Degismedi,
         2,
         0,
         false},
        {"order stock covered", [](TSatisBelgesi &) { Session().NEGLEVELCTRL = 3; }, 5.0, siparis,
         TTeslimSonucu::Degisti, 0, 1, false},
        {"order stock short", [](TSatisBelgesi &) { Session().NEGLEVELCTRL = 3; }, 1.0, siparis,
         TTeslimSonucu::StokYetersiz, 3, 0, true},
        {"order stock unreadable",
         [](TSatisBelgesi &) { Session().NEGLEVELCTRL = 3; },
         {},
         siparis,
         TTeslimSonucu::Degismedi,
         3,
         0,
         false},
        {"back to order needs no stock",
         [](TSatisBelgesi &) { Session().NEGLEVELCTRL = 3; },
         {},
         teslimli,
         TTeslimSonucu::Degisti,
         3,
         0,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before arrange runs, since some cases change the session and that change must not
        // leak into the next one.
        Session() = SessionValues{};
        Session().AuthGroup = QStringLiteral("Z");
        m_messages.Clear();
        TSatisBelgesi belge;
        belge.SatisDurumu = 1;
        c.arrange(belge);
        MerkezBakiyesi(c.balance);
        // The new line is the current one, and it is the line that the toggle below works on.
        SatirEkle(belge, c.line);
        EXPECT_EQ(TeslimDurumunuDegistir(belge), c.result);
        EXPECT_EQ(Alan(belge, "LINETYPE"), c.lineTypeAfter);
        EXPECT_EQ(Alan(belge, "TESLIM"), c.teslimAfter);
        // Compared in both directions: the message has to appear when stock is short and must not
        // appear otherwise.
        EXPECT_EQ(m_messages.Saw(kStokYok), c.stockMessage);
    }
}

TEST_F(SalesGrid, MarksEveryItemLine)
{
    SatirEkle(m_belge, {stSatis, 1001, 1, 1, 1});
    SatirEkle(m_belge, {stSiparis, 1002, 1, 1, 0});
    SatirEkle(m_belge, {stSiparis, 1003, 1, 1, 0});
    SatirEkle(m_belge, {stSatirIndirimi, 1001, 1, 1, 0});
    // Lists type and delivery mark of each row in table order; it moves the cursor to the end of
    // the table.
    const auto durumlar = [this] {
        QList<QPair<int, int>> out;
        MemTable &t = m_belge.dxMemSatis;
        for (t.First(); !t.Eof(); t.Next())
            out << qMakePair(Alan(m_belge, "LINETYPE"), Alan(m_belge, "TESLIM"));
        return out;
    };

    TeslimHepsiniKaldir(m_belge);
    // The sale line turns into an order, the two orders stay, and the discount line keeps its type
    // 2 without a mark.
    EXPECT_EQ(durumlar(), (QList<QPair<int, int>>{{3, 0}, {3, 0}, {3, 0}, {2, 0}}));

    // Under policy 1 no balance is asked for.
    Session().NEGLEVELCTRL = 1;
    // A balance of 0 would block the lines if it were consulted, so their change and the counter
    // both show that it is not.
    MerkezBakiyesi(0.0);
    TeslimHepsiniSec(m_belge);
    EXPECT_EQ(durumlar(), (QList<QPair<int, int>>{{0, 1}, {0, 1}, {0, 1}, {2, 0}}));
    EXPECT_EQ(m_bakiyeSorgusu, 0);

    // Under the order policy a line the balance does not cover stays an order.
    TeslimHepsiniKaldir(m_belge);
    Session().NEGLEVELCTRL = 3;
    // Replaces the counting query with one that answers per item: 1002 has nothing in stock, the
    // others have 10.
    MerkezBakiyeSorgusunuKur([](int itemRef, int, bool &unreachable) {
        unreachable = false;
        return itemRef == 1002 ? 0.0 : 10.0;
    });
    TeslimHepsiniSec(m_belge);
    // One uncovered line does not stop the rest: 1002 stays an order, and 1003 after it still
    // becomes a sale.
    EXPECT_EQ(durumlar(), (QList<QPair<int, int>>{{0, 1}, {3, 0}, {0, 1}, {2, 0}}));
    EXPECT_TRUE(m_messages.Saw(kStokYok));

    // A return document takes no delivery marks.
    m_belge.FBelgeTipi = 2;
    // The state from the previous step has to survive unchanged; on a sale document this call
    // would have turned both sale lines into orders.
    TeslimHepsiniKaldir(m_belge);
    EXPECT_EQ(durumlar(), (QList<QPair<int, int>>{{0, 1}, {3, 0}, {0, 1}, {2, 0}}));
}

TEST_F(SalesGrid, FiltersThePromotionDetailsByTheirMaster)
{
    // Links the tables first, so that the detail table follows the current row of the master
    // table.
    SatisTablolariniBagla(m_belge);
    MemTable &ana = m_belge.dxMemEnUcuzMlz;
    MemTable &detay = m_belge.dxMemEnUcuzMlzDtl;
    for (int itemRef : {1001, 1002}) {
        ana.Append();
        ana.FieldByName(QStringLiteral("ITEMREF")).SetValue(itemRef);
        ASSERT_TRUE(ana.Post());
    }
    for (int itemRef : {1001, 1002, 1002}) {
        detay.Append();
        detay.FieldByName(QStringLiteral("ITEMREF")).SetValue(itemRef);
        ASSERT_TRUE(detay.Post());
    }
    // Moving the master does not refresh the details by itself here, so each move is followed by
    // Refilter(). RecordCount() then covers only the matching rows: one for 1001, two for 1002.
    ana.First();
    detay.Refilter();
    EXPECT_EQ(detay.RecordCount(), 1);
    ana.Last();
    detay.Refilter();
    EXPECT_EQ(detay.RecordCount(), 2);
}

TEST_F(SalesGrid, FormatsAmountsWithTheScreenFormats)
{
    // Set before the tables are bound. In the format the comma asks for thousands grouping and the
    // point marks the decimals; the separators printed are the Turkish ones, so 12345 reads
    // 12.345,000.
    Session().TutarGosterimFormati = QStringLiteral(",0.000;-,0.000");
    SatisTablolariniBagla(m_belge);
    SatirEkle(m_belge, {stSatis, 1001, 1234.5, 1234.5});
    EXPECT_EQ(m_belge.dxMemSatis.FieldByName(QStringLiteral("TOTAL")).DisplayText(),
              QStringLiteral("12.345,000"));
}
