/*
 * Runs the database tool's demo command into a temporary folder and checks that the store it
 * leaves has something to show for the functions of the sales screen. One fixture connects to that
 * store and asks it with SQL, reads the seeded designs through the template reader and compares
 * the installed language files. The other opens the real sales screen, types barcodes into it and
 * compares the receipt's net total with prices worked out beforehand. The barcodes, codes and
 * prices written here have to agree with what the demo data holds, so a change on one side needs
 * the same change on the other.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "DesignMode.h"
#include "GridView.h"
#include "LabelButton.h"
#include "RoutinesForms.h"
#include "SalesScreenFixture.h"
#include "TestPaths.h"
#include "ScriptedMessages.h"
#include "UnitShortcutList.h"
#include "UnitSurcharge.h"
#include "db/Database.h"
#include "db/Query.h"
#include "report/ReportTemplate.h"

namespace {

// The store the real tool makes, as a newcomer gets it from `scripts/demo`.
class DemoTool : public ::testing::Test
{
protected:
    // Builds a whole new store for each test of this fixture, so no test sees what another
    // changed. A fatal failure here makes gtest skip the test body, which is why the bodies use
    // m_db without checking it.
    void SetUp() override
    {
        // The tool is looked up from the test program's own folder, two levels up and then in bin,
        // so the result does not depend on the working directory.
        const QString tool = QDir(QCoreApplication::applicationDirPath())
                                 .absoluteFilePath(QStringLiteral("../../bin/BrevonRuvoDb"));
        ASSERT_TRUE(QFileInfo(tool).isExecutable()) << tool.toStdString();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tool numbers the till in the user's registry file: a private one.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        // With both channels merged, the text printed for a bad exit code holds the tool's error
        // output too.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(tool, {QStringLiteral("demo"), QStringLiteral("--home"),
                       m_dir.filePath(QStringLiteral("demo"))});
        // False comes back after 60 seconds, and also when the process never started, so the exit
        // code is read only for a run that ended.
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        ConnectionSettings cs;
        cs.server = QStringLiteral("sqlite:Store.db");
        // The same folder that the tool got as its home: the connection names the database file
        // without a path.
        cs.baseFolder = m_dir.filePath(QStringLiteral("demo"));
        QString error;
        m_db = Database::Connect(cs, error);
        ASSERT_TRUE(m_db) << error.toStdString();
    }
    // Gives the first column of the first row. A result without rows gives -1 and not 0, so it can
    // pass neither an "at least" check nor the check that expects exactly 0.
    int Count(const QString &sql)
    {
        Query q(*m_db);
        EXPECT_TRUE(q.OpenSql(sql)) << sql.toStdString() << ": " << q.LastError().toStdString();
        return q.IsEmpty() ? -1 : q.FieldByIndex(0).AsInteger();
    }

    // Declared before m_db on purpose: members are destroyed in reverse order, so the connection
    // goes before the folder with its database file is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

} // namespace

// What each key of the sales screen needs is in the store: a count of usable rows each.
// The chooser prints the seeded designs through the report engine: the
// receipt's, the bank card slip's, the cash-up's and the sales reports', each
// over its own main pipeline, and the agreement's, whose lists are sub-reports
// of its one page.
TEST_F(DemoTool, TheSeededDesignsAreTemplatesTheEngineReads)
{
    const struct
    {
        // The value of TYPE_ that selects the design, and the number SCOPED_TRACE prints when a
        // check of its turn fails.
        int type;
        // The pipeline the parsed template must name as its main one. An empty string is compared
        // like the others, so the design of type 5 must name none.
        const char *mainPipeline;
    } cases[] = {{0, "Fisler"},
                 {15, "KrediKartSlip"},
                 {5, ""},
                 {3, "Tahsilat_Bilgileri"},
                 {14, "Toplamlar"},
                 {6, "Fis_Basligi_Bilgileri"},
                 {17, "Fisler"},
                 {23, "Malzeme_Bazli_Rapor"},
                 {25, "Promosyon_Raporu"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        Query q(*m_db);
        ASSERT_TRUE(q.OpenSql(
            QStringLiteral("SELECT TEMPLATE FROM BV_DESIGN WHERE TYPE_ = %1").arg(c.type)));
        // The item-based report has a second design with the items' balances.
        ASSERT_EQ(q.RecordCount(), c.type == 23 ? 2 : 1);
        // Both designs of type 23 go through the loop and must name the same main pipeline.
        for (q.First(); !q.Eof(); q.Next()) {
            const report::TemplateResult t = report::ReadTemplate(q.FieldByIndex(0).AsBytes());
            ASSERT_TRUE(t.ok()) << t.error.toStdString();
            EXPECT_EQ(t.report->mainPipeline, QLatin1String(c.mainPipeline));
        }
    }
}

TEST_F(DemoTool, TheStoreHoldsTheDataOfEveryKey)
{
    const struct
    {
        // Printed when the count is too low, so it tells which function of the screen lacks its
        // data.
        const char *what;
        const char *sql;
        // A lower bound, so more demo data does not break the test. Where a query counts distinct
        // LINETYPE values from an IN list, the bound is the length of that list: 6 for (2, 3, 4,
        // 6, 8, 121) means that none of the six may be missing.
        int atLeast;
    } cases[] = {
        {"surcharge codes with their VAT",
         "SELECT COUNT(*) FROM BV_CARDS WHERE TYPE_ = 5 AND CODE <> '' AND VAT >= 0", 3},
        {"function keys F2 to SHIFT+F12",
         "SELECT COUNT(*) FROM BV_SHORTKEYDEF WHERE TYPE_ = 3 AND LINENR BETWEEN 1 AND 33", 30},
        {"a key for \"Masraf\"",
         "SELECT COUNT(*) FROM BV_SHORTKEYDEF WHERE TYPE_ = 3 AND ITEMREF = 19 AND LINENR > 0", 1},
        {"line promotion kinds",
         "SELECT COUNT(DISTINCT LINETYPE) FROM BV_PROMOTION WHERE TYPE_ = 1 "
         "AND LINETYPE IN (2, 3, 4, 6, 8, 121)",
         6},
        {"code bands of producer, group, supplier and special code",
         "SELECT COUNT(DISTINCT GROUPTYPE) FROM BV_PROMOTION WHERE LINETYPE = 8", 4},
        {"document promotions of the campaign group",
         "SELECT COUNT(DISTINCT LINETYPE) FROM BV_PROMOTION WHERE LINETYPE IN (1, 7, 120) "
         "AND DISCTYPE = 0 AND CUSTGRPCODE = 'ALTIN'",
         3},
        {"gift-cheque rules by total and by item group",
         "SELECT COUNT(DISTINCT LINETYPE) FROM BV_PROMOTION WHERE LINETYPE IN (114, 125) "
         "AND GIVEITEMAMOUNT >= 1",
         2},
        {"the item group the group cheque names",
         "SELECT COUNT(*) FROM BV_PROMOTION P WHERE LINETYPE = 103 AND GROUPVALUE = "
         "(SELECT GROUPVALUE FROM BV_PROMOTION WHERE LINETYPE = 125) "
         "AND EXISTS (SELECT 1 FROM BV_ITEMS I WHERE I.ITEMREF = P.ITEMREF)",
         2},
        {"exclusions from promotions, points and discounts",
         "SELECT COUNT(DISTINCT LINETYPE) FROM BV_PROMOTION WHERE LINETYPE IN (110, 111, 113)", 3},
        {"points rules by total and by item",
         "SELECT COUNT(DISTINCT LINETYPE) FROM BV_PROMOTION WHERE TYPE_ = 0 AND LINETYPE IN (0, 5)",
         2},
        {"a gift-card definition and the card's item",
         "SELECT COUNT(*) FROM BV_PROMOTION WHERE TYPE_ = 0 AND LINETYPE = 9 AND POINTRATE > 0 "
         "AND AVBLPOINTTOTAL > 0 AND EXISTS (SELECT 1 FROM BV_ITEMS WHERE ITEMREF = "
         "(SELECT ITEMPUANCARD FROM BV_PARAMETERS))",
         1},
        {"the campaign customer", "SELECT COUNT(*) FROM BV_CUSTOMER WHERE GRPCODE = 'ALTIN'", 1},
        {"a receipt design for the design chooser",
         "SELECT COUNT(*) FROM BV_DESIGN WHERE TYPE_ = 0 AND NAME_ <> '' AND TEMPLATE IS NOT NULL",
         1},
        {"an e-invoice customer",
         "SELECT COUNT(*) FROM BV_CUSTOMER C WHERE EXISTS (SELECT 1 FROM BV_EINVUSERS E "
         "WHERE E.TAXNR = C.TAXNR)",
         1},
        {"an invoice customer who is no e-invoice user",
         "SELECT COUNT(*) FROM BV_CUSTOMER C WHERE LOGOCRMTYPE = 1 AND TAXNR <> '' AND "
         "NOT EXISTS (SELECT 1 FROM BV_EINVUSERS E WHERE E.TAXNR = C.TAXNR)",
         1},
        {"a receipt customer",
         "SELECT COUNT(*) FROM BV_CUSTOMER WHERE LOGOCRMTYPE = 0 AND SALESTATUS = 0", 1},
        {"serials in stock of a serial-tracked item",
         "SELECT COUNT(*) FROM BV_ITMSERIALS S JOIN BV_ITEMS I ON I.ITEMREF = S.ITEMREF "
         "WHERE I.SERINOSTATUS = 1 AND S.STATUS = 0",
         2},
        {"a weighed item and the scale's barcode rule",
         "SELECT COUNT(*) FROM BV_ITEMS WHERE ITEMSTATUS = 1 AND EXISTS "
         "(SELECT 1 FROM BV_SALESDEF WHERE FLAG1 = '27')",
         1},
        {"an item text and alternatives for \"Ürün Detayı\"",
         "SELECT COUNT(*) FROM BV_SHORTKEYDEF K JOIN BV_ITEMS I ON I.ITEMREF = K.ALTITEMREF "
         "WHERE K.TYPE_ = 2",
         1},
    };
    for (const auto &c : cases)
        EXPECT_GE(Count(QString::fromUtf8(c.sql)), c.atLeast) << c.what;
    // Every rule in force today, on the store's own clock.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BV_PROMOTION WHERE LINETYPE <> 103 AND "
                                   "NOT (CURRENT_TIMESTAMP BETWEEN BEGDATE AND ENDDATE)")),
              0);
}

namespace {

// The sales screen on the demo store, the engine's settings as the parameters load them.
class DemoStoreKeys : public SalesScreenTest
{
protected:
    // The base class sets up first. A failed ASSERT there only leaves the base function, so
    // HasFatalFailure() has to be asked before the session is touched.
    void SetUp() override
    {
        SalesScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        // The two promotion settings are written before PublishSession(), which has to come last
        // so that it publishes them with the rest.
        Session().PROMODISCCODE = QStringLiteral("PROMOSYON");
        Session().PROMOTIONSTYLE = 0;
        PublishSession();
    }
    // Opens the screen by its class name and keeps it in m_form, which Okut() and
    // PromosyonSatirlari() work on, so it has to be called before them. The cast gives null for a
    // form of another class, which the caller's ASSERT_TRUE catches.
    TformSalesTransactions *Ac()
    {
        m_form = qobject_cast<TformSalesTransactions *>(
            FormGoster(QStringLiteral("TformSalesTransactions")));
        return m_form;
    }
    // Enters a barcode as the keyboard or a scanner would, ending with Return, so the entry runs
    // through the edit's own key handling and not through a direct call.
    void Okut(const QString &barkod)
    {
        QTest::keyClicks(m_form->edtEntrance, barkod);
        QTest::keyClick(m_form->edtEntrance, Qt::Key_Return);
    }
    // The promotion lines of the receipt: discount lines (2, 16) and given lines (DISCTYPE 3).
    int PromosyonSatirlari()
    {
        MemTable &t = m_form->Belge().dxMemSatis;
        int n = 0;
        for (int row = 0; row < t.RecordCount(); ++row) {
            const int tip = t.ValueAt(row, t.FieldIndex("LINETYPE")).toInt();
            const int indirim = t.ValueAt(row, t.FieldIndex("DISCTYPE")).toInt();
            // Types 2 and 16 count by themselves, while types 0 and 3 count only with DISCTYPE 3.
            // A line of type 0 with DISCTYPE 0 is therefore not taken for a promotion.
            if (tip == 2 || tip == 16 || ((tip == 0 || tip == 3) && indirim == 3))
                ++n;
        }
        return n;
    }

    ScriptedMessages m_messages;
};

} // namespace

// Each line promotion kind of the engine fires on the demo's own campaign items.
TEST_P(DemoStoreKeys, EveryLinePromotionKindAppliesToItsScannedItems)
{
    const struct
    {
        const char *kind;
        // Scanned in this order. A barcode stands here once for each piece, so a band that starts
        // at two pieces lists it twice.
        QStringList barcodes;
        double plain; // the receipt without the promotion
        // The expected net total. The first case is 25 percent off: 109.80 * 0.75 = 82.35. Where
        // it equals plain, as for 74.70, the promotion adds a free line and does not lower the
        // sum.
        double total;
    } cases[] = {
        {"quantity band of a unit", {"8691234019016", "8691234019016"}, 109.80, 82.35},
        {"quantity band by amount", {"8691234019023"}, 349.90, 299.90},
        {"free item", {"8691234019030", "8691234019030", "8691234019030"}, 74.70, 74.70},
        {"free item of a shelf", {"8691234019047", "8691234019047"}, 59.80, 59.80},
        {"shelf discount", {"8691234019054"}, 119.90, 107.91},
        {"producer band", {"8691234019061", "8691234019061"}, 25.00, 21.25},
        {"group band", {"8691234019078", "8691234019078"}, 179.80, 143.84},
        {"supplier band", {"8691234019085"}, 79.90, 75.91},
        {"special-code band", {"8691234019092"}, 69.90, 65.01},
        {"cheapest item", {"8691234019108", "8691234019115", "8691234019108"}, 129.70, 89.80},
        {"cross promotion", {"8691234019122", "8691234019139"}, 329.80, 279.85},
    };
    // Each turn opens a new form and ends by clearing what the receipt left, so the cases do not
    // depend on one another.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(Ac());
        for (const QString &barcode : c.barcodes)
            Okut(barcode);
        // A scan that brings up a message, for instance about a barcode, fails here with its text,
        // before the totals are compared.
        EXPECT_TRUE(m_messages.Texts().isEmpty()) << m_messages.Texts().join('|').toStdString();
        EXPECT_GE(PromosyonSatirlari(), 1);
        TSatisBelgesi &b = m_form->Belge();
        // The field is read from the current record, so the totals are put on their first row
        // beforehand.
        b.dxMemTotals.First();
        const double net = b.dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).AsFloat();
        // The tolerance is just over one cent, to allow for rounding: 79.90 less 5 percent is
        // 75.905, which may end as 75.90 or 75.91.
        EXPECT_NEAR(net, c.total, 0.011);
        // A discount must bring the net strictly below the plain price. For the free-item cases
        // both are equal, so half a cent is added and 74.70 passes against 74.705.
        EXPECT_LT(net, c.plain + (c.plain == c.total ? 0.005 : 0.0));
        // A free line is sold at nothing on top of the bought ones.
        if (c.plain == c.total) {
            // Three scans of the free item must therefore give at least four rows.
            EXPECT_GT(b.dxMemSatis.RecordCount(), int(c.barcodes.size()));
        }
        // The form goes first, then the events still waiting are run, and only then are the two
        // temporary tables emptied, so that a closing form cannot work on them afterwards. The
        // pointer is cleared because Ac() sets it again only in the next turn.
        delete m_form;
        m_form = nullptr;
        QTest::qWait(50);
        Query q(Store());
        ASSERT_TRUE(q.ExecSql(QStringLiteral("DELETE FROM BV_TMPSTLINE")));
        ASSERT_TRUE(q.ExecSql(QStringLiteral("DELETE FROM BV_TMPSTFICHE")));
        m_messages.Clear();
    }
}

// "Masraf" offers the demo's codes, and F1 lists a key for every function of the screens.
TEST_P(DemoStoreKeys, TheSurchargeListAndTheFunctionKeysAreFilled)
{
    TformSurcharge surcharge;
    surcharge.show();
    // Lets the events of showing the form run before the combo box is read.
    QApplication::processEvents();
    QStringList codes;
    for (int i = 0; i < surcharge.lkpEdtMasrafKodu->count(); ++i)
        codes << surcharge.lkpEdtMasrafKodu->itemText(i);
    EXPECT_TRUE(codes.contains(QStringLiteral("TESLIMAT"))) << codes.join(',').toStdString();
    EXPECT_GE(codes.size(), 4);
    surcharge.close();

    // The timer's handler fills these three by reference. They are declared before the timer, so
    // they outlive it.
    QStringList unset;
    QString masraf;
    bool seen = false;
    QTimer timer;
    timer.setInterval(5);
    // The key list is modal, so the call that opens it returns only after it closes. The timer
    // ticks every 5 ms inside that modal loop, reads the list and closes it; without it the test
    // would hang.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *list = qobject_cast<TformShortcutKeyList *>(QApplication::activeModalWidget());
        if (!list || !list->isVisible())
            return;
        // Stopped at the first visible list, so the rows are read only once.
        timer.stop();
        seen = true;
        GridView *grid = list->grdKisayolTus;
        QAbstractItemModel *model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            // The texts shown come from the column delegates, so they are asked through Metin().
            // Rows in bold are passed over, and an empty key there does not count as unset.
            auto *name = dynamic_cast<KisayolHucresi *>(grid->itemDelegateForColumn(0));
            auto *key = dynamic_cast<KisayolHucresi *>(grid->itemDelegateForColumn(1));
            if (!name || !key || model->index(r, 0).data(Qt::FontRole).value<QFont>().bold())
                continue;
            const QString n = name->Metin(model->index(r, 0)).trimmed();
            const QString k = key->Metin(model->index(r, 1));
            if (k.isEmpty())
                unset << n;
            if (n == QLatin1String("Masraf"))
                masraf = k;
        }
        // Closes the list, which ends the modal loop and lets trigger() below return.
        QTest::mouseClick(list->lblButtons_Kapat, Qt::LeftButton);
    });
    // F1 opens the list through the screens' services, as the program sets them.
    EkranTasarimServisleriniKur();
    TfmBasicForm::Services().EkranBoyutu = [] { return TfmBasicForm::TasarimBoyutu(); };
    timer.start();
    {
        // The inner scope destroys the screen before the default services are put back.
        TfmBasicForm screen;
        screen.ActionHelpForm->trigger(); // F1
    }
    // The services are static and shared by the screens, so later tests would otherwise run with
    // those set here. The screen size is given again after this second change as well.
    TfmBasicForm::VarsayilanServisleriKur();
    TfmBasicForm::Services().EkranBoyutu = [] { return TfmBasicForm::TasarimBoyutu(); };
    // A list that never appeared would leave unset empty, and the next check would pass without
    // having looked at a key.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(unset.isEmpty()) << unset.join(',').toStdString();
    EXPECT_EQ(masraf, QStringLiteral("F7"));
}

RUVO_ENGINE_TEST_SUITE(DemoStoreKeys);

// The demo till reads the program's language files from its "Resource/" folder.
TEST_F(DemoTool, TheTillGetsTheLanguageFiles)
{
    const QDir shipped(TestSourcePath(QStringLiteral("resources/Resource")));
    const QDir installed(m_dir.filePath(QStringLiteral("demo/Resource")));
    // QDir sorts both listings by name in the same way, so the two lists can be compared directly.
    const QStringList names = shipped.entryList({QStringLiteral("*.lng")}, QDir::Files);
    // The fixed count keeps the test honest: two empty folders would otherwise match and the loop
    // would not run. A new language file needs a new number here.
    ASSERT_EQ(names.size(), 8);
    EXPECT_EQ(installed.entryList({QStringLiteral("*.lng")}, QDir::Files), names);
    for (const QString &name : names) {
        QFile a(shipped.filePath(name));
        QFile b(installed.filePath(name));
        // Opened without the Text flag, so the bytes are compared as they are, line ends included.
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly))
            << name.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << name.toStdString();
    }
}
