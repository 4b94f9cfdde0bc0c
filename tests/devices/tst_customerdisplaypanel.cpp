/*
 * Opens the customer-facing sales display on in-memory tables and checks what it shows, how it is
 * painted and when it goes away. Every test starts with an empty line table, a totals table
 * holding one row and a customer record, and Open() hands all of them to the panel. Lines and
 * totals reach the panel by being posted to the tables, while the customer is fetched through a
 * callback when a refresh is requested. The open panel is reached through static functions, so a
 * test must leave none behind for the next one.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "GridView.h"
#include "QtPrinters.h"
#include "Session.h"
#include "TwoScreens.h"
#include "UnitCustomerDisplayPanel.h"
#include "memdata/MemTable.h"

namespace {

// The sales screen's tables as the display sees them, and its customer edits.
class DisplayPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Session() = SessionValues();
        for (const auto &[name, type] : std::initializer_list<std::pair<const char *, FieldType>>{
                 {"LINETYPE", FieldType::Integer},
                 {"ITEMNAME", FieldType::String},
                 {"AMOUNT", FieldType::Float},
                 {"CURRSELLPRICE", FieldType::Float},
                 {"CURRTOTAL", FieldType::Float},
                 {"SELLCURRCODE", FieldType::String},
                 {"BARCODE", FieldType::String}})
            m_lines.AddField(QLatin1String(name), type);
        // The fields must be defined before Open(). BARCODE is in the table but not in the visible
        // columns the first test expects, which shows that the panel chooses its columns itself.
        m_lines.Open();
        // The format has a positive and a negative section. Its comma asks for thousands grouping
        // and its point marks the decimals, but the printed separators are others: 2469 comes out
        // as 2.469,00.
        m_totals.AddField(QStringLiteral("Toplamlar_NetTotal_Display"), FieldType::Float, 0,
                          QStringLiteral(",0.00;-,0.00"));
        m_totals.Open();
        // The row has to exist before a test runs, because Total() edits the first row and does
        // not append one.
        m_totals.Append();
        m_totals.FieldByName(QStringLiteral("Toplamlar_NetTotal_Display")).SetValue(0.0);
        m_totals.Post();
        m_customer = {QStringLiteral("Ayşe Yılmaz"), QStringLiteral("5001"), QStringLiteral("2"),
                      QStringLiteral("3,40")};
    }
    void TearDown() override
    {
        // The panel goes first, while the tables it reads are still alive. The deferred deletions
        // are then delivered by hand, since no event loop runs here that would do it.
        TformCustomerDisplayPanel::MusteriDisplayEkraniniKapat();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Session() = SessionValues();
    }

    TformCustomerDisplayPanel *Open()
    {
        TMusteriDisplayKaynagi source;
        source.SatisEkrani = &m_screen;
        source.dxMemSatis = &m_lines;
        source.dxMemTotals = &m_totals;
        // The callback reads m_customer when it is called, so a later change to the member is what
        // the next refresh gets.
        source.MusteriBilgisi = [this] { return m_customer; };
        return TformCustomerDisplayPanel::MusteriDisplayPaneliniAc(source);
    }
    void Line(int type, const QString &name, double amount, double price)
    {
        m_lines.Append();
        m_lines.FieldByName(QStringLiteral("LINETYPE")).SetValue(type);
        m_lines.FieldByName(QStringLiteral("ITEMNAME")).SetValue(name);
        m_lines.FieldByName(QStringLiteral("AMOUNT")).SetValue(amount);
        m_lines.FieldByName(QStringLiteral("CURRSELLPRICE")).SetValue(price);
        // The line total is derived here, so 2 pieces at 1234.5 give 2469 and an amount of -1 at
        // 15 gives -15.
        m_lines.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(amount * price);
        m_lines.FieldByName(QStringLiteral("SELLCURRCODE")).SetValue(QStringLiteral("TRY"));
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(m_lines.Post());
    }
    void Total(double value)
    {
        m_totals.First();
        m_totals.Edit();
        m_totals.FieldByName(QStringLiteral("Toplamlar_NetTotal_Display")).SetValue(value);
        ASSERT_TRUE(m_totals.Post());
    }
    QString Cell(TformCustomerDisplayPanel *d, int row, const QString &field)
    {
        GridView *g = d->cxGridSatis;
        // The column is looked up by field name, so the check does not depend on the column order,
        // and data() gives the text as displayed.
        return g->model()->index(row, g->ColumnOfField(field)).data().toString();
    }

    // A bare QObject is enough for the sales screen, because the tests use no more of it than its
    // lifetime.
    QObject m_screen;
    MemTable m_lines;
    MemTable m_totals;
    TMusteriDisplayBilgisi m_customer;
};

TEST_F(DisplayPanel, FollowsTheLinesAndTheTotalAndCopiesTheCustomerOnRequest)
{
    TformCustomerDisplayPanel *d = Open();
    ASSERT_TRUE(d);
    EXPECT_EQ(TformCustomerDisplayPanel::AcikDisplay(), d);
    EXPECT_EQ(d->lblMusteri->text(), QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(d->lblKartNo->text(), QStringLiteral("5001"));
    EXPECT_EQ(d->lblPuanOrani->text(), QStringLiteral("2"));
    EXPECT_EQ(d->lblPuanTutari->text(), QStringLiteral("3,40"));
    EXPECT_EQ(d->lblNetTutar->text(), QStringLiteral("0,00"));
    EXPECT_EQ(d->cxGridSatis->VisibleFields(),
              (QStringList{"LINETYPE", "ITEMNAME", "AMOUNT", "CURRSELLPRICE", "CURRTOTAL",
                           "SELLCURRCODE"}));

    // A line and the total reach the display without any call.
    Line(0, QStringLiteral("Ekmek"), 2, 1234.5);
    // The total is posted separately from the line. The label follows the totals table, and 2469
    // is chosen to match 2 x 1234.5.
    Total(2469);
    EXPECT_EQ(d->cxGridSatis->model()->rowCount(), 1);
    EXPECT_EQ(Cell(d, 0, QStringLiteral("ITEMNAME")), QStringLiteral("Ekmek"));
    EXPECT_EQ(d->lblNetTutar->text(), QStringLiteral("2.469,00"));

    // The customer only on request.
    m_customer.Musteri = QStringLiteral("Mehmet Öz");
    // The source has changed already, but the label keeps the old name until the refresh call
    // below.
    EXPECT_EQ(d->lblMusteri->text(), QStringLiteral("Ayşe Yılmaz"));
    TformCustomerDisplayPanel::MusteriDisplayPanelGuncelle();
    EXPECT_EQ(d->lblMusteri->text(), QStringLiteral("Mehmet Öz"));

    TformCustomerDisplayPanel::MusteriDisplayEkraniniKapat();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TformCustomerDisplayPanel::AcikDisplay(), nullptr);
    // Without a display nothing is refreshed or closed.
    TformCustomerDisplayPanel::MusteriDisplayPanelGuncelle();
    TformCustomerDisplayPanel::MusteriDisplayEkraniniKapat();
}

TEST_F(DisplayPanel, ShowsTheKindsTextsAndColours)
{
    TformCustomerDisplayPanel *d = Open();
    ASSERT_TRUE(d);
    // A fixed size gives the pixel checks below enough room in each cell.
    d->resize(1024, 768);
    // The order of these lines matters, as the checks below go by row: 1 is the discount, 2 the
    // cancellation, 3 the payment and 4 the end of sale.
    Line(0, QStringLiteral("Ekmek"), 1, 15);
    Line(2, QStringLiteral("İndirim"), 1, -1.5);
    Line(1, QStringLiteral("Ekmek"), -1, 15);
    Line(98, QStringLiteral("Nakit Ödenen"), 1, 50);
    Line(98, QStringLiteral("Satış Sonlandı"), 1, 0);
    Line(16, QStringLiteral("Promosyon"), 1, -2);
    // The cells have their final places only once the window is shown, so the wait has to come
    // before the picture is taken.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    const QStringList kinds{"Satış", "İptal", "İndirim", "Sipariş", "Masraf"};
    for (int kind = 0; kind < kinds.size(); ++kind)
        EXPECT_EQ(TformCustomerDisplayPanel::IslemMetni(kind), kinds[kind]);
    for (const auto &[kind, text] :
         std::initializer_list<std::pair<int, const char *>>{{10, "Belge İndirimi"},
                                                             {11, "Promosyon İndirimi"},
                                                             {12, "Yuvarlama İndirimi"},
                                                             {14, "Belge Masrafı"},
                                                             {16, "Promo. İnd."},
                                                             {13, ""},
                                                             {98, ""},
                                                             {99, ""}})
        EXPECT_EQ(TformCustomerDisplayPanel::IslemMetni(kind), QString::fromUtf8(text)) << kind;

    GridView *g = d->cxGridSatis;
    // A selected or current row would be painted with its highlight and hide the colours sampled
    // below.
    g->clearSelection();
    g->setCurrentIndex({});
    const QImage image = g->viewport()->grab().toImage();
    // Samples one pixel near the left edge at half the row's height. It must hit the background
    // and not a letter, because the colours are compared exactly.
    const auto at = [&](int row, const char *field, int dx = 3) {
        const QRect r =
            g->visualRect(g->model()->index(row, g->ColumnOfField(QLatin1String(field))));
        return QColor(image.pixel(r.left() + dx, r.center().y()));
    };
    EXPECT_EQ(at(1, "SELLCURRCODE"), QColor(215, 215, 255));
    EXPECT_EQ(at(2, "SELLCURRCODE"), QColor(255, 140, 140));
    EXPECT_EQ(at(3, "SELLCURRCODE"), QColor(255, 239, 198));
    EXPECT_EQ(at(4, "SELLCURRCODE"), QColor(Qt::white));

    // "Satış Sonlandı" is written in red across the kind and name columns.
    const QRect band =
        g->visualRect(g->model()->index(4, 0)).united(g->visualRect(g->model()->index(4, 1)));
    int red = 0;
    for (int x = band.left(); x <= band.right(); ++x) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            const QColor c(image.pixel(x, y));
            // White has a green of 255 and fails the test, as do the pale row colours, so only
            // strongly red strokes are counted.
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    // A low threshold proves that text is there without depending on the font or its smoothing.
    EXPECT_GT(red, 20);
    // The band carries no text of the kind column: the name starts at its left.
    const QRect kindCell = g->visualRect(g->model()->index(3, 0));
    // IslemMetni(98) is empty, so dark pixels in the first cell of row 3 can only come from the
    // name. The row's background (255, 239, 198) has a lightness of about 226, well above the
    // limit of 100.
    int dark = 0;
    for (int x = kindCell.left(); x <= kindCell.right(); ++x) {
        for (int y = kindCell.top(); y <= kindCell.bottom(); ++y)
            dark += QColor(image.pixel(x, y)).lightness() < 100;
    }
    EXPECT_GT(dark, 10) << "the name of a kind-98 row starts in the kind column";
}

TEST_F(DisplayPanel, ClosesWithTheSalesScreen)
{
    auto *screen = new QObject;
    // MusteriBilgisi stays unset here, so the panel must also open without a customer source.
    TMusteriDisplayKaynagi source;
    source.SatisEkrani = screen;
    source.dxMemSatis = &m_lines;
    source.dxMemTotals = &m_totals;
    ASSERT_TRUE(TformCustomerDisplayPanel::MusteriDisplayPaneliniAc(source));
    // Nobody calls the close function in this test; the end of the owner alone has to take the
    // panel away.
    delete screen;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TformCustomerDisplayPanel::AcikDisplay(), nullptr);
}

TEST_F(DisplayPanel, FillsTheSecondMonitor)
{
    // With fewer than two screens the test ends here and counts as passed, not as skipped.
    if (!RunsOnTwoScreens())
        return;
    TformCustomerDisplayPanel *d = Open();
    ASSERT_TRUE(d);
    // Screen, geometry and maximised state are read only after the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    QScreen *second = QGuiApplication::screens().at(1);
    EXPECT_EQ(d->screen(), second);
    EXPECT_TRUE(second->geometry().contains(d->geometry())) << d->geometry().x();
    EXPECT_TRUE(d->isMaximized());
}

} // namespace
