/*
 * Drives the printing menu and the reprint screen through recorded callbacks and simulated input.
 * The first fixture fills a set of callbacks that append a text to one shared call list, so a test
 * reads from that list which target was reached and in what order, and from the scripted messages
 * what the user was told. The guard's view of the sale screens comes from process-wide hooks,
 * which a test replaces before it builds a menu and the fixture puts back afterwards. The second
 * fixture stores documents through the engine under test and works on the real modal form, whose
 * answer has to be registered before the call that opens it.
 */
#include <QLineEdit>
#include <QPlainTextEdit>

#include "CorePorts.h"
#include "GridView.h"
#include "LabelButton.h"
#include "ModalHelpers.h"
#include "PrintMenu.h"
#include "PrintingFixture.h"
#include "UnitFicheLinesPreview.h"
#include "UnitLastDocPrint.h"
#include "UnitPrintMenu.h"

// "Yazdırma İşlemleri" and the reprint screen it opens: the items' guards
// and rights without widgets, and both screens offscreen on a stored document.

namespace {

// The sale screens as the guard sees them.
struct Ekranlar
{
    // The defaults mean that neither screen exists and nothing is in progress. The test cases fill
    // these four by position, so {true, false, false, true} is a sales screen with a sale open and
    // no installment screen.
    bool satis = false, satisBos = true, taksit = false, taksitBos = true;

    // Replaces the shared hooks, and they stay replaced after this returns; a fixture that calls
    // it must save and restore them.
    void Kur() const
    {
        TSatisEkraniDenetimleri &d = SatisEkraniDenetimleri();
        // The lambdas capture a copy because Kur is also called on a temporary, as in
        // Ekranlar{}.Kur(); capturing this would leave the hooks pointing at an object that is
        // gone by the next statement.
        const Ekranlar e = *this;
        d.SatisEkraniVarMi = [e] { return e.satis; };
        d.SatisEkraniIslemBostami = [e] { return e.satisBos; };
        d.TaksitEkraniVarMi = [e] { return e.taksit; };
        d.TaksitEkraniIslemBostami = [e] { return e.taksitBos; };
    }
};

class PrintMenuItems : public ::testing::Test
{
protected:
    // The hooks outlive a single test, so their state is saved here and put back in TearDown;
    // otherwise the screens faked by one test would still be seen by the next.
    void SetUp() override { m_onceki = SatisEkraniDenetimleri(); }
    void TearDown() override { SatisEkraniDenetimleri() = m_onceki; }

    // The menu with every target recorded.
    TYazdirmaMenusu Menu(TEkranTipi tip, bool hakYok = false)
    {
        // The callbacks capture the fixture, so a menu built here must not outlive the test. The
        // hakYok argument is what the right check answers, and true means the right is missing.
        TYazdirmaMenusuEkrani e;
        e.HakYok = [this, hakYok](qint16 hak) {
            m_cagrilar << QStringLiteral("hak %1").arg(hak);
            return hakYok;
        };
        e.SonBelgeyiYazdir = [this](TEkranTipi t) {
            m_cagrilar << QStringLiteral("son %1").arg(int(t));
        };
        e.SozlesmeYazdir = [this](TEkranTipi t) {
            m_cagrilar << QStringLiteral("sözleşme %1").arg(int(t));
        };
        e.TahsilatYazdir = [this] { m_cagrilar << QStringLiteral("tahsilat"); };
        e.LogoFaturaListesi = [this] { m_cagrilar << QStringLiteral("faturalar"); };
        // Stands in for the installment screen. Returning false leaves both out parameters as the
        // caller passed them; returning true hands over customer 42 and a pointer to the fixture's
        // own table, not a copy.
        e.TaksitIslemleriEkrani = [this](int &musteri, const MemTable *&taksitler) {
            if (!m_taksitEkrani)
                return false;
            musteri = 42;
            taksitler = &m_taksitler;
            return true;
        };
        // Records the customer and the two row counts, so "döküm 42 5/3" reads as customer 42,
        // five installments in all, three of them open.
        e.TaksitDokumuYazdir = [this](int musteri, const MemTable &tumu, const MemTable &acik) {
            m_cagrilar << QStringLiteral("döküm %1 %2/%3")
                              .arg(musteri)
                              .arg(tumu.RecordCount())
                              .arg(acik.RecordCount());
        };
        return TYazdirmaMenusu(tip, e);
    }

    // Refills the table with one row of 100.0 for each given status; an empty list leaves a table
    // that is open but has no rows.
    void Taksitler(std::initializer_list<int> durumlar)
    {
        // The fields are declared and the table opened on the first call alone, because tests call
        // this repeatedly on the same member, once per case in the guard test.
        if (m_taksitler.FieldCount() == 0) {
            m_taksitler.AddField(QStringLiteral("TUTAR"), FieldType::Float);
            m_taksitler.AddField(QStringLiteral("DURUMU"), FieldType::Integer);
            m_taksitler.Open();
        }
        m_taksitler.EmptyTable();
        for (int d : durumlar)
            m_taksitler.AppendRows(QList<QVariantList>{{100.0, d}});
    }

    TSatisEkraniDenetimleri m_onceki;
    ScriptedMessages m_messages;
    QStringList m_cagrilar;
    MemTable m_taksitler;
    bool m_taksitEkrani = false;
};

using Sonuc = TYazdirmaMenusu::TSonuc;

} // namespace

TEST_F(PrintMenuItems, TheGuardAsksTheSalesScreenFirst)
{
    const QString uyari = QStringLiteral("Ekranda işlem varken fiş yazdırılamaz.");
    // Two separate expectations, since the items do not share one guard: the first three depend on
    // the sales screen when there is one, while the statement follows the installment screen. A
    // sale open on the sales screen therefore refuses items 1 to 3 and still lets the statement
    // through.
    const struct
    {
        const char *name;
        Ekranlar ekranlar;
        bool refused;      // items 1 to 3
        bool dokumRefused; // the statement
    } cases[] = {
        {"no sale screen", {}, false, false},
        {"an idle sales screen", {true, true, false, true}, false, false},
        {"a sale open", {true, false, false, true}, true, false},
        // Only the sales screen is asked while it is there.
        {"an idle sales screen over an open installment sale",
         {true, true, true, false},
         false,
         true},
        {"an open installment sale alone", {false, true, true, false}, true, true},
        {"an idle installment screen", {false, true, true, true}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.ekranlar.Kur();
        // The installment screen answers in every case, so a statement that is not printed can be
        // blamed on the guard and not on a missing table.
        m_taksitEkrani = true;
        Taksitler({});
        TYazdirmaMenusu menu = Menu(etTaksitliSatis);
        const struct
        {
            std::function<Sonuc()> item;
            // The number after the name is the screen type passed on, here 1 for etTaksitliSatis.
            const char *call;
        } items[] = {{[&] { return menu.SonBelgeyiYazdir(); }, "son 1"},
                     {[&] { return menu.SozlesmeYazdir(); }, "sözleşme 1"},
                     {[&] { return menu.TahsilatYazdir(); }, "tahsilat"}};
        for (const auto &it : items) {
            m_cagrilar.clear();
            m_messages.Clear();
            // The item closes the menu whether it was refused or carried out, so the result alone
            // cannot tell the two apart; the message and the call list do.
            EXPECT_EQ(it.item(), Sonuc::Kapanir);
            EXPECT_EQ(m_messages.Saw(uyari), c.refused) << it.call;
            // Uses contains and not equality because the contract and collection items also leave
            // a "hak 41" entry in the list.
            EXPECT_EQ(m_cagrilar.contains(QString::fromUtf8(it.call)), !c.refused) << it.call;
        }
        m_cagrilar.clear();
        m_messages.Clear();
        EXPECT_EQ(menu.TaksitDokumu(), Sonuc::Kapanir);
        EXPECT_EQ(m_messages.Saw(uyari), c.dokumRefused);
        // Exactly one entry when it goes through: the statement is printed even for a table
        // without rows, and no right is asked for on the way.
        EXPECT_EQ(m_cagrilar.size(), c.dokumRefused ? 0 : 1);
    }
}

TEST_F(PrintMenuItems, RightFortyOneKeepsTheMenuOpenWhenDenied)
{
    // No sale screen, so the guard lets everything pass and the right is the one thing that can
    // stop an item.
    Ekranlar{}.Kur();
    TYazdirmaMenusu denied = Menu(etNormalSatis, true);
    EXPECT_EQ(denied.SozlesmeYazdir(), Sonuc::AcikKalir);
    EXPECT_EQ(denied.TahsilatYazdir(), Sonuc::AcikKalir);
    // Two entries and nothing else: each item asked for right 41 and neither print target was
    // reached.
    EXPECT_EQ(m_cagrilar, (QStringList{QStringLiteral("hak 41"), QStringLiteral("hak 41")}));
    // The reprint asks no right; the invoice list stays in the menu.
    m_cagrilar.clear();
    EXPECT_EQ(denied.SonBelgeyiYazdir(), Sonuc::Kapanir);
    EXPECT_EQ(denied.FaturaGoruntule(), Sonuc::AcikKalir);
    EXPECT_EQ(m_cagrilar, (QStringList{QStringLiteral("son 0"), QStringLiteral("faturalar")}));
    m_cagrilar.clear();
    TYazdirmaMenusu granted = Menu(etKantinSatis, false);
    EXPECT_EQ(granted.SozlesmeYazdir(), Sonuc::Kapanir);
    // The order matters here: the right is asked before the contract is printed, and etKantinSatis
    // arrives as 2.
    EXPECT_EQ(m_cagrilar, (QStringList{QStringLiteral("hak 41"), QStringLiteral("sözleşme 2")}));
}

TEST_F(PrintMenuItems, TheStatementGetsAllAndTheOpenInstallments)
{
    Ekranlar{}.Kur();
    // Five rows, of which the two with status 1 do not count as open: 5 - 2 = 3, hence the "5/3"
    // expected below.
    Taksitler({1, 2, 1, 3, 4});
    TYazdirmaMenusu menu = Menu(etTaksitliSatis);
    EXPECT_EQ(menu.TaksitDokumu(), Sonuc::Kapanir);
    EXPECT_TRUE(m_cagrilar.isEmpty()) << "no installment screen: nothing";
    m_taksitEkrani = true;
    EXPECT_EQ(menu.TaksitDokumu(), Sonuc::Kapanir);
    EXPECT_EQ(m_cagrilar, QStringList{QStringLiteral("döküm 42 5/3")});
    EXPECT_EQ(m_taksitler.RecordCount(), 5) << "the screen's table is only read";
    m_cagrilar.clear();
    m_taksitler.EmptyTable();
    // Both rows have status 1, so the open table is empty; the statement is still printed, with
    // 2/0.
    m_taksitler.AppendRows(QList<QVariantList>{{1.0, 1}, {2.0, 1}});
    menu.TaksitDokumu();
    EXPECT_EQ(m_cagrilar, QStringList{QStringLiteral("döküm 42 2/0")});
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_F(PrintMenuItems, TheScreenHidesTheStatementForTheSalesScreen)
{
    for (TEkranTipi tip : {etNormalSatis, etTaksitliSatis, etKantinSatis}) {
        // Empty callbacks are enough because the test looks at the panels and triggers none of the
        // items.
        TformPrintMenu menu(tip, {});
        menu.show();
        EXPECT_EQ(menu.windowTitle(), QStringLiteral("Yazdırma İşlemleri"));
        int gorunen = 0;
        for (const char *item : {"SonBelgeyiYazdir", "SozlesmeYazdir", "TahsilatYazdir",
                                 "FaturaGoruntule", "TaksitDokumu", "Cikis"}) {
            auto *panel = menu.findChild<QWidget *>(QByteArray("pnlMenu_") + item);
            ASSERT_NE(panel, nullptr) << item;
            // isVisible needs the window itself to be shown, which is why show() comes before the
            // count.
            gorunen += panel->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(gorunen, tip == etNormalSatis ? 5 : 6) << int(tip);
        auto *cikis = menu.findChild<QWidget *>(QStringLiteral("pnlMenu_Cikis"));
        // The exit panel must still end inside the window, both with five panels showing and with
        // six.
        EXPECT_LE(cikis->geometry().bottom(), menu.height()) << int(tip);
    }
}

class LastDocScreen : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        // The same code as the default CASHIERCODE in Belge, so documents stored without another
        // code belong to the logged-in cashier.
        Session().CashierCode = QStringLiteral("K1");
        Session().AuthGroup = QStringLiteral("A");
    }

    // Stores one document and returns its reference. Entries in `more` are inserted after the
    // defaults and replace those with the same key, which is how a test gets another type or
    // cashier.
    qint64 Belge(const SqlParams &more)
    {
        SqlParams v{{"TYPE_", 0},
                    {"CANCELLED", 0},
                    {"DATE_", m_clock.Now()},
                    {"CASHIERCODE", "K1"},
                    {"NETTOTAL", 25.5}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        return Insert(QStringLiteral("BV_STFICHE"), v);
    }

    // A touch on the list's row button `field` of `row`.
    static void Dokun(TformLastDocPrint *form, int row, const char *field)
    {
        GridView *g = form->grdSonFisler;
        // The column is looked up by field name, so the click still lands on the right button if
        // the columns are rearranged.
        const QModelIndex i = g->model()->index(row, g->ColumnOfField(QLatin1String(field)));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
};

TEST_P(LastDocScreen, FieldsListAndRefusalsOfTheReprintScreen)
{
    // Three documents: two of cashier K1 and a later one of K2. The "last document" fields show
    // number 9 of K2, while the list holds the two rows of K1.
    Belge({{"FICHENO", 3}, {"FICHEBARCODE", "5001"}, {"DOCNO", "B-1"}});
    const qint64 empty = Belge({{"FICHENO", 4}, {"FICHEBARCODE", QString()}, {"TYPE_", 1}});
    Belge({{"FICHENO", 9}, {"CASHIERCODE", "K2"}, {"DOCNO", "B-9"}});
    // Set inside the modal answer; without it a screen that never opened would skip all checks and
    // let the test pass.
    bool seen = false;
    // The checks run apart, so the screen closes even after a failed assertion.
    const auto checks = [&](TformLastDocPrint *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Son Fişi Yazdır"));
        EXPECT_EQ(form->edtSonFisNo->text(), QStringLiteral("9"));
        EXPECT_EQ(form->edtSonBelgeTipi->text(), QStringLiteral("Perakende Satış Faturası"));
        EXPECT_EQ(form->edtSonBelgeNo->text(), QStringLiteral("B-9"));
        ASSERT_EQ(form->qryLastDocuments.RecordCount(), 2) << "the cashier's own";
        GridView *g = form->grdSonFisler;
        QStringList headers;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                headers << g->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(headers,
                  (QStringList{"Seç", "Önizleme", "Tarih", "Belge No (Şablon)", "Belge No",
                               "Fiş Barkodu", "Fiş Tipi", "Net Tutar", "RD Tipi", "RD Net Tutar"}));
        EXPECT_EQ(g->model()->index(0, g->ColumnOfField("NETTOTAL_DISPLAY")).data().toString(),
                  QStringLiteral("25,50"));

        // Digits only in the two number fields; the lengths of the others.
        QTest::keyClicks(form->edtFisNo, QStringLiteral("1a2b"));
        EXPECT_EQ(form->edtFisNo->text(), QStringLiteral("12"));
        QTest::keyClicks(form->edtFisBarkodu, QStringLiteral("x9"));
        EXPECT_EQ(form->edtFisBarkodu->text(), QStringLiteral("9"));
        QTest::keyClicks(form->edtBelgeNoSablon, QString(30, QLatin1Char('A')));
        EXPECT_EQ(form->edtBelgeNoSablon->text().size(), 20);
        QTest::keyClicks(form->edtBelgeNo, QString(30, QLatin1Char('B')));
        EXPECT_EQ(form->edtBelgeNo->text().size(), 16);

        // Leaving a changed field shows its document's type.
        form->edtFisNo->clear();
        QTest::keyClicks(form->edtFisNo, QStringLiteral("4"));
        // The focus event is sent directly, so the lookup runs without depending on real focus
        // changes. Number 4 was stored with TYPE_ 1, which gives the wholesale text, and the
        // edited flag is down again afterwards.
        QFocusEvent ayrildi(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(form->edtFisNo, &ayrildi);
        EXPECT_EQ(form->edtBelgeTipi->text(), QStringLiteral("Toptan Satış Faturası"));
        EXPECT_FALSE(form->boolEditted);

        // The other three fields are cleared so that 777, which no stored document has, is the
        // sole search value.
        form->edtFisNo->setText(QStringLiteral("777"));
        form->edtFisBarkodu->clear();
        form->edtBelgeNoSablon->clear();
        form->edtBelgeNo->clear();
        form->lblButtons_TamamClick();
        EXPECT_TRUE(
            m_messages.Saw(QStringLiteral("Aranan fiş bulunamadı veya fiş başka kasaya ait.")));

        // The row whose barcode is empty leaves nothing to search by.
        m_messages.Clear();
        // Makes sure the current record is the document without a barcode before row 0 is clicked;
        // with the other document there, the refusal below would not be tested.
        ASSERT_EQ(form->qryLastDocuments.FieldByName("LOGICALREF").AsLargeInt(), empty);
        Dokun(form, 0, "SEC");
        EXPECT_TRUE(m_messages.Saw(QStringLiteral("Fiş no girilmelidir.")));
        EXPECT_TRUE(form->isVisible());

        // "Önizleme" of a row opens the preview and keeps the screen.
        AnswerModalOf<TformFicheLinesPreview>([](TformFicheLinesPreview *p) { p->reject(); });
        Dokun(form, 1, "ONIZLEME");
        EXPECT_TRUE(form->isVisible());
    };
    AnswerModalOf<TformLastDocPrint>([&](TformLastDocPrint *form) {
        seen = true;
        checks(form);
        form->reject();
    });
    // The result is true although the screen was rejected, so it does not tell whether anything
    // was printed; the empty print list does.
    EXPECT_TRUE(TformLastDocPrint::SonBelgeyiYazdir(etNormalSatis));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(Basilanlar().isEmpty());
}

// Cases written with TEST_P run only for a suite that has been given parameters, so the fixture
// needs this line besides its tests.
RUVO_ENGINE_TEST_SUITE(LastDocScreen);
