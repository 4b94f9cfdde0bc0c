/*
 * Plays whole sales through the running program and checks each step against what the window
 * system shows and what the database holds. Input goes in through the fixture's XSession; a wait
 * then polls a map of windows and controls, or a query on the store, until the expected state is
 * there, and the checks after it read the map of that last wait. The order matters: keys and scans
 * go to whatever has the focus, so a test waits for the focus before it types. Open receipts live
 * in the BV_TMP tables and saved ones in BV_STFICHE, BV_STLINE and BV_STPAYMENT, so most stories
 * end by comparing the two sides. The fixture is run once per display listed at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QRect>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>

#include "FakeServiceProcess.h"
#include "SettingsFiles.h"
#include "TestCertificates.h"
#include "TestFixtures.h"
#include "UblSchemaCheck.h"
#include "XSession.h"
#include "app/IniFile.h"
#include "db/Query.h"

// The till as a cashier uses it: the real program on a fresh demo store, on a
// virtual display with and without a window manager, driven only by keys, a
// keyboard-wedge scanner and mouse clicks through the X server.

namespace {

// These are the window names the control map uses as keys, so they must match the program's own
// names letter for letter. A changed name shows up here as a wait that runs out, not as a build
// error.
const QString kConfig = QStringLiteral("formClientConfig");
const QString kLogin = QStringLiteral("formCashierLogin");
const QString kMenu = QStringLiteral("formMain");
const QString kSales = QStringLiteral("formSalesTransactions");
const QString kMessage = QStringLiteral("TfmMessageBox");
// The sales screen, the discount box and the surcharge box each have a field of this name. It has
// to be paired with its window in a lookup or a focus wait, or the wrong field could satisfy the
// check.
const QString kEntry = QStringLiteral("edtEntrance");
const QString kDiscount = QStringLiteral("formDiscount");

// One test parameter. The instantiations at the end fill it by position, as in Display{1024, 768,
// true}, so the order of the fields is part of its use.
struct Display
{
    int width;
    int height;
    bool windowManager;
};

// GoogleTest finds this by argument-dependent lookup and prints the parameter with it, for example
// "1024x768 with openbox". Without it a failure would show the raw bytes of the struct.
void PrintTo(const Display &d, std::ostream *os)
{
    *os << d.width << "x" << d.height << (d.windowManager ? " with openbox" : " bare");
}

// Builds the suffix of the test name, for example "1024x768_openbox". GoogleTest accepts just
// letters, digits and underscores here and wants each suffix in an instantiation to differ, so the
// text with spaces from PrintTo cannot be reused and a display must not be listed twice.
std::string DisplayName(const ::testing::TestParamInfo<Display> &info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
           (info.param.windowManager ? "_openbox" : "_bare");
}

class TillThroughX : public ::testing::TestWithParam<Display>
{
protected:
    // Brings up the display first and then the demo store, but leaves the till stopped, so that a
    // test can still change settings files, addresses or the environment before StartTill. A fatal
    // failure here skips the test body, yet TearDown still runs.
    void SetUp() override
    {
        QString error;
        XSession::Options o;
        o.width = GetParam().width;
        o.height = GetParam().height;
        o.windowManager = GetParam().windowManager;
        ASSERT_TRUE(m_x.Start(o, error)) << error.toStdString();
        ASSERT_TRUE(m_x.MakeDemoStore(error)) << error.toStdString();
    }

    void TearDown() override
    {
        // HasFailure covers failed EXPECTs as well as ASSERTs, and also a SetUp that broke off, so
        // a run that reached its last line can still be reported. A skipped test does not count as
        // a failure.
        if (HasFailure())
            m_x.ReportFailure();
    }

    // Every visible window lies wholly on the screen.
    void ExpectOnScreen(const ControlMapView &map)
    {
        // QRect::contains accepts shared edges, so a window exactly as large as the screen passes.
        // The loop uses EXPECT so that one run names all the windows that stick out, not just the
        // first.
        const QRect screen = map.Screen();
        for (const QString &w : map.Windows()) {
            const QRect g = map.Geometry(w);
            EXPECT_TRUE(screen.contains(g)) << w.toStdString() << " lies at " << g.x() << ","
                                            << g.y() << " " << g.width() << "x" << g.height();
        }
    }

    // A dialog's title is seen above its fields, and its keypad covers none
    // of its amounts, their labels or the typed amount.
    void ExpectDialogReadable(const ControlMapView &map, const QString &dialog)
    {
        // "dialogTitle" holds the name of the control that shows the title, not its text. That
        // name is then used as a key itself: once for the rectangle and once for the caption.
        const QString title = map.Window(dialog).value(QStringLiteral("dialogTitle")).toString();
        ASSERT_FALSE(title.isEmpty()) << dialog.toStdString() << " is no dialog";
        const QRect titleRect = map.Control(dialog, title);
        EXPECT_FALSE(map.Text(dialog, title).isEmpty());
        const QRect keypad = map.Control(dialog, QStringLiteral("frmNumpad1"));
        ASSERT_TRUE(keypad.isValid());
        // Each amount is checked together with its label. A control the map does not know gives an
        // invalid rectangle and ends the helper there, since an invalid rectangle intersects
        // nothing and would pass the overlap checks.
        for (const char *name : {"lblToplam", "currEdtToplam", "lblOdenen", "currEdtOdenen",
                                 "lblKalan", "currEdtKalan", "lblTutar", "currEdtTutar"}) {
            const QRect r = map.Control(dialog, QLatin1String(name));
            ASSERT_TRUE(r.isValid()) << name;
            EXPECT_FALSE(r.intersects(keypad)) << "the keypad covers " << name;
            EXPECT_FALSE(r.intersects(titleRect)) << name << " covers the title";
            // QRect::bottom is the last row inside the rectangle: a title from y 0 with height 20
            // has bottom 19. A field starting at 19 would pass this line alone; the intersects
            // check above catches it when the two also overlap sideways.
            EXPECT_GE(r.top(), titleRect.bottom()) << name << " lies above the title";
            // Just the centre is tested, so a field may reach a little past the dialog's border.
            // Both rectangles are in screen coordinates, which is why they can be compared
            // directly.
            EXPECT_TRUE(map.Geometry(dialog).contains(r.center())) << name;
        }
    }

    // From the start of the program to the sales screen with the entry field
    // focused; the task number is asked on the first start only.
    void OpenSalesScreen(bool firstStart, const QString &cashier = QStringLiteral("0001"),
                         const QString &password = QStringLiteral("123456"))
    {
        // The ASSERTs below leave this helper alone and not the calling test. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE; otherwise the test would go on typing into whatever
        // screen happened to be up.
        QString error;
        ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
        // Pass false when the store already has its task number, either from an earlier start in
        // the same test or from SetTaskNumber. With true the helper would then wait for a question
        // that does not come.
        if (firstStart) {
            ASSERT_TRUE(m_x.WaitForActive(kConfig)) << "the task number question";
            ExpectOnScreen(m_x.LastMap());
            // The helper uses the screenshot numbers 01 to 03, so the tests that call it carry on
            // with 04.
            m_x.Screenshot(QStringLiteral("01-task-number"));
            ASSERT_TRUE(m_x.Click(kConfig, QStringLiteral("btnOk")));
        }
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
        ExpectOnScreen(m_x.LastMap());
        m_x.Screenshot(QStringLiteral("02-login"));
        ASSERT_TRUE(m_x.Type(cashier));
        // No Enter or Tab is sent between code and password: the focus moves on by itself once the
        // four characters of the code are in. Waiting for it keeps the password out of the code
        // field.
        ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerSifresi")));
        ASSERT_TRUE(m_x.Type(password)); // logs in at the sixth character
        ASSERT_TRUE(m_x.WaitForActive(kMenu));
        ExpectOnScreen(m_x.LastMap());
        m_x.Screenshot(QStringLiteral("03-main-menu"));
        ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_SatisIslemleri")));
        ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry)) << "the sales screen takes the keyboard";
        ExpectOnScreen(m_x.LastMap());
        // EXPECT and not ASSERT: a wrongly scaled screen is reported, but the sale can still be
        // played through and may show more.
        EXPECT_EQ(m_x.LastMap().Geometry(kSales), m_x.LastMap().Screen())
            << "the sales screen is scaled to the whole screen";
    }

    // The colour a key shows a few pixels inside its left edge, half way down
    // (clear of its caption), against the same place of its role's picture.
    void ExpectKeyLike(const QImage &screen, const QString &key, const QString &picture)
    {
        // The key's place comes from the last map while the pixels come from the image passed in.
        // Both must show the same layout, so take the screenshot without moving anything after the
        // last wait.
        const QRect r = m_x.LastMap().Control(kSales, key);
        ASSERT_FALSE(r.isEmpty()) << key.toStdString();
        // The picture is read from the image folder of the store under test, so the comparison
        // follows the art that this till was given.
        QImage art(
            QDir(m_x.Home())
                .filePath(QStringLiteral("image/Standart/") + picture + QStringLiteral(".png")));
        ASSERT_FALSE(art.isNull()) << picture.toStdString();
        // A key at x 600 and 120 wide is sampled at x 610, a twelfth of its width inside the left
        // edge. Taking a share of the width keeps the spot in the same part of the picture at each
        // screen size.
        const QPoint at(r.left() + r.width() / 12, r.center().y());
        // Stretched to the key's exact size with the aspect ratio ignored, so that one pixel of
        // the picture stands for one pixel of the key. The point is then moved into the key's own
        // coordinates by taking off its top left corner.
        art = art.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QColor want = art.pixelColor(at - r.topLeft());
        const QColor got = screen.pixelColor(at);
        // The largest difference of the three channels counts. A wanted (200, 120, 40) against a
        // seen (190, 150, 45) differs by 10, 30 and 5, which gives 30 and passes the limit of 40.
        // A sum or an average would let one channel that is far off hide behind two good ones.
        const int diff =
            std::max({std::abs(want.red() - got.red()), std::abs(want.green() - got.green()),
                      std::abs(want.blue() - got.blue())});
        EXPECT_LE(diff, 40) << key.toStdString() << " shows " << got.name().toStdString()
                            << " where " << picture.toStdString() << " has "
                            << want.name().toStdString();
    }

    // Takes the path of a screenshot and samples one key for each of five roles: operation, quick
    // item, quick item tab, payment and calculator. It then presses a key for real, so it belongs
    // before the first scan, while there is no receipt to disturb.
    void ExpectKeysWearTheirPictures(const QString &screenshot)
    {
        const QImage screen(screenshot);
        ASSERT_FALSE(screen.isNull());
        ExpectKeyLike(screen, QStringLiteral("lblOperation_Vazgec"),
                      QStringLiteral("ButtonOperationsUp"));
        ExpectKeyLike(screen, QStringLiteral("lblPlu_1"), QStringLiteral("ButtonPluUp"));
        ExpectKeyLike(screen, QStringLiteral("lblPluTab_2"), QStringLiteral("ButtonPluTabUp"));
        ExpectKeyLike(screen, QStringLiteral("lblPayment_Nakit"),
                      QStringLiteral("ButtonPaymentUp"));
        ExpectKeyLike(screen, QStringLiteral("lblCalc_5"), QStringLiteral("ButtonCalcUp"));
        // Held down, a key shows its pressed picture; let go, the released one.
        const QRect key = m_x.LastMap().Control(kSales, QStringLiteral("lblOperation_Vazgec"));
        // The button goes down and stays down across the screenshot; a Click would have let go
        // before the picture could be taken. The pauses give the key time to repaint, because the
        // control map is not asked about a pressed state.
        ASSERT_TRUE(m_x.MouseDown(key.center()));
        m_x.Settle(300);
        ExpectKeyLike(QImage(m_x.Screenshot(QStringLiteral("04-key-held"))),
                      QStringLiteral("lblOperation_Vazgec"),
                      QStringLiteral("ButtonOperationsDown"));
        // The release has to come before the test goes on, or the next click would start with the
        // button still held.
        ASSERT_TRUE(m_x.MouseUp());
        m_x.Settle(300);
        ExpectKeyLike(QImage(m_x.Screenshot(QStringLiteral("04-key-released"))),
                      QStringLiteral("lblOperation_Vazgec"), QStringLiteral("ButtonOperationsUp"));
    }

    // Counts the lines of the open receipt, which are not the same as its items: a cancel, a
    // discount and a surcharge each add a line of their own. Three scans and one cancel give 4.
    // After a save the count is 0 again.
    int JournalLines()
    {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")).toInt();
    }

    // The entry field focused and empty: the screen waits for the next scan.
    bool WaitForEmptyEntry()
    {
        // All three conditions are needed. A refused barcode stays in the field while its message
        // is up, and during a dialog the active window is another one, so focus or emptiness alone
        // would let a test scan too early.
        return m_x.WaitFor([](const ControlMapView &m) {
            return m.Active() == kSales && m.Focus() == kEntry && m.Text(kSales, kEntry).isEmpty();
        });
    }

    // Compares for equality, so an item rung up twice makes the wait run out instead of passing.
    // The map handed to the predicate is ignored; WaitFor serves here as a polling loop around the
    // query.
    bool WaitForJournalLines(int count)
    {
        return m_x.WaitFor([&](const ControlMapView &) { return JournalLines() == count; });
    }

    // Picks the customer by the typed part of the name (one found), rings up
    // one item, pays cash and saves: the store then holds `saved` sales.
    void SellToCustomer(const QString &typed, const QString &name, int saved,
                        const QString &shots = QString())
    {
        // The sale must start with no open receipt, because the wait for exactly one journal line
        // below would otherwise not be met. The parameter `saved` is the total number of sales in
        // the store afterwards, not the number added, so a second call would pass 2. A non-empty
        // `shots` merely turns the screenshots on; its text is not used.
        const QString picker = QStringLiteral("formCustomerList");
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Cari")));
        ASSERT_TRUE(m_x.WaitForFocus(picker, QStringLiteral("edtMusteriAdi")))
            << "the picker opens with the name box focused";
        ExpectOnScreen(m_x.LastMap());
        // The full list is seen first. Without at least four rows here, the single row awaited
        // after typing would not prove that the name filtered anything.
        EXPECT_GE(m_x.LastMap().Rows(picker, QStringLiteral("grdCustomer")), 4);
        if (!shots.isEmpty())
            m_x.Screenshot(QStringLiteral("04-customer-picker"));
        // Part of the name and the wildcard; the list follows a second later.
        ASSERT_TRUE(m_x.Type(typed));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Rows(picker, QStringLiteral("grdCustomer")) == 1;
        }));
        if (!shots.isEmpty())
            m_x.Screenshot(QStringLiteral("05-customer-found"));
        ASSERT_TRUE(m_x.Click(picker, QStringLiteral("lblButtons_Tamam")));
        // The document stays closed: paid at once.
        const QString state = QStringLiteral("formDocState");
        // Choosing the customer leads straight to a second dialog about the state of the document,
        // and the sales screen is not back until that one is answered too.
        ASSERT_TRUE(m_x.WaitForActive(state));
        ExpectOnScreen(m_x.LastMap());
        ASSERT_TRUE(m_x.Click(state, QStringLiteral("lblButtons_Kapali")));
        // The text streamed after the assertion is evaluated on failure alone, after the wait has
        // ended, so it shows the name that was on the screen when time ran out.
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
            return m.Active() == kSales &&
                   m.Text(kSales, QStringLiteral("edtCustName")).trimmed() == name;
        })) << m_x.LastMap().Text(kSales, QStringLiteral("edtCustName")).toStdString();
        if (!shots.isEmpty())
            m_x.Screenshot(QStringLiteral("06-customer-on-receipt"));

        // A scan is just typed keys, so the entry field must have the focus back from the two
        // dialogs before the barcode is sent.
        ASSERT_TRUE(WaitForEmptyEntry());
        ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
        ASSERT_TRUE(WaitForJournalLines(1));
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
        // The payment must be in the store before the save key is clicked. Clicking on at once
        // would test how fast the till is and not whether the sale is right.
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() ==
                   1;
        }));
        ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
        ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
            return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() ==
                   saved;
        }));
    }

    // Points the till's clients at an integrator's stand-in over TLS.
    void PointAt(const TestCertificates &certificates,
                 const QList<std::pair<QString, QString>> &addresses)
    {
        // Call this before the till is started, with pairs of setting name and address. The file
        // is loaded first and then changed, so that the other entries of the deployment are still
        // there when it is written back.
        IniFile deployment;
        const QString path = QDir(m_x.Home()).filePath(QStringLiteral("Deployment.cfg"));
        deployment.Load(path);
        for (const auto &[key, address] : addresses)
            deployment.SetValue(QStringLiteral("Deployment"), key, address);
        deployment.SetValue(QStringLiteral("Deployment"), QStringLiteral("SoapCaCertificates"),
                            certificates.Ca());
        ASSERT_TRUE(deployment.Save(path, true));
    }

    // GoogleTest builds a new fixture object for each test and display, so display, store and till
    // are not shared and the tests can run in whatever order.
    XSession m_x;
};

// The stories that need no other screen size: with and without a window manager.
class TillAtDesignSize : public TillThroughX
{
};

} // namespace

// The base story, run on the full list of displays. The sum can be followed by hand: bread 15,00,
// the second item 42,50, the third 89,90 and bread again by its quick key make 162,40.
TEST_P(TillThroughX, ACashierRingsUpPaysCashAndSaves)
{
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    // Done while the receipt is still empty, since it holds down and releases a real key of the
    // sales screen. The layout it reads is the one from the last wait in OpenSalesScreen.
    ExpectKeysWearTheirPictures(m_x.Screenshot(QStringLiteral("04-sales-screen")));

    // Three scans in one burst, as fast as a scanner types.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    // No wait stands between the three scans on purpose. Waiting for the field to empty would hide
    // lost or mixed characters, which the barcodes compared further down would reveal.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010037")));
    ASSERT_TRUE(WaitForJournalLines(3));
    ASSERT_TRUE(WaitForEmptyEntry());

    // A quick-item key: "Ekmek 350 g".
    EXPECT_TRUE(
        m_x.LastMap().Text(kSales, QStringLiteral("lblPlu_1")).startsWith(QLatin1String("Ekmek")));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPlu_1")));
    ASSERT_TRUE(WaitForJournalLines(4));
    // The journal line can be in the store before the total is repainted, so the text is waited
    // for and not just read. The screen writes amounts with a decimal comma.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kSales, QStringLiteral("edtToplam")) == QLatin1String("162,40");
    }));

    // Nothing is typed before the key, so cash covers the whole total; the payment checked below
    // is the full 162,40.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 1;
    }));
    ASSERT_TRUE(WaitForEmptyEntry()) << "the entry field after a payment";
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    // The next customer's first item, scanned while the receipt is being saved
    // behind the wait panel: it waits and then starts the next receipt.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    }));
    // Still four while the old receipt is open, and one when the early scan has opened the next
    // receipt. Waiting for exactly 1 therefore tells the new receipt from the old one, and the
    // barcode check confirms whose line it is.
    ASSERT_TRUE(WaitForJournalLines(1));
    EXPECT_EQ(
        m_x.StoreValue(QStringLiteral("SELECT BARCODE FROM BV_TMPSTLINE")).toString().toStdString(),
        "8691234010020");
    m_x.Screenshot(QStringLiteral("05-saved"));

    EXPECT_DOUBLE_EQ(m_x.StoreValue(QStringLiteral("SELECT NETTOTAL FROM BV_STFICHE")).toDouble(),
                     162.40);
    // Narrowed to line type 0, the item lines. Discounts and surcharges are saved in the same
    // table under other types, as the tests below show with 2 and 4.
    EXPECT_EQ(
        m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE WHERE LINETYPE = 0")).toInt(),
        4);
    // The inner query puts the lines in the order they were written before they are joined. The
    // first barcode comes back at the end because the quick key sells the same bread as the first
    // scan.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT GROUP_CONCAT(BARCODE, ' ') FROM "
                                            "(SELECT BARCODE FROM BV_STLINE ORDER BY LOGICALREF)"))
                  .toString(),
              QStringLiteral("8691234010013 8691234010020 8691234010037 8691234010013"));
    // With no discount or surcharge on the receipt, the sum of its lines, its net total and its
    // one payment must be the same 162,40.
    EXPECT_DOUBLE_EQ(m_x.StoreValue(QStringLiteral("SELECT SUM(TOTAL) FROM BV_STLINE")).toDouble(),
                     162.40);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STPAYMENT")).toInt(), 1);
    EXPECT_DOUBLE_EQ(m_x.StoreValue(QStringLiteral("SELECT TOTAL FROM BV_STPAYMENT")).toDouble(),
                     162.40);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT TYPE_ FROM BV_STPAYMENT")).toInt(), 0)
        << "cash";
    ASSERT_TRUE(WaitForEmptyEntry());
}

// Shows that the open receipt lives in the store and not in the program's memory: the process is
// killed in the middle of a sale and the next start has to pick it up, cancelled line included.
TEST_P(TillAtDesignSize, AReceiptLeftOpenByAKilledTillComesBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010037")));
    ASSERT_TRUE(WaitForJournalLines(3));
    // A cancel takes nothing away. The third item's line stays and a fourth line is added against
    // it, so the count goes up while the total falls from 147,40 to 57,50.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_SonUrunIptal")));
    ASSERT_TRUE(WaitForJournalLines(4)) << "the cancel line";
    m_x.Screenshot(QStringLiteral("04-line-cancelled"));

    // Killed and not stopped, so the program gets no chance to save anything on its way out.
    m_x.KillTill();
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(false));
    // Asserted without a wait: the lines were in the store before the kill, and a new start must
    // neither lose nor repeat one.
    ASSERT_EQ(JournalLines(), 4);
    m_x.Screenshot(QStringLiteral("05-receipt-back"));
    // The receipt is back on the screen: only the two items are left to pay.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kSales, QStringLiteral("edtToplam")) == QLatin1String("57,50");
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    }));
    EXPECT_DOUBLE_EQ(m_x.StoreValue(QStringLiteral("SELECT NETTOTAL FROM BV_STFICHE")).toDouble(),
                     57.50);
    // The cancelled item and its cancel line are saved along with the two items that were paid, so
    // all four lines reach the saved receipt although its total counts just two.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE")).toInt(), 4);
    EXPECT_EQ(JournalLines(), 0);
}

// Follows a job through the head office's table while a sale is open. The status goes from 1, as
// inserted, to 2 when the till takes it and to 3 when it has been applied, and the open receipt is
// what holds the last step back.
TEST_P(TillAtDesignSize, TheReceivingTillSignalsTheHeadOfficeAndTakesItsJobDuringASale)
{
    // Checked before the database object is made, so that a run without a server is skipped and
    // not failed.
    if (qEnvironmentVariableIsEmpty("RUVO_TEST_PG"))
        GTEST_SKIP() << "the head office is a PostgreSQL database of the test run";
    TestDatabase ho(QStringLiteral("psql"), QStringLiteral("ruvo_ho"));
    ASSERT_TRUE(ho.Ok()) << ho.Error().toStdString();
    const ConnectionSettings &merkez = ho.Settings();
    QString error;
    // The demo's head office becomes the database of this run.
    ASSERT_TRUE(
        m_x.UseHeadOffice(merkez.server, merkez.database, merkez.user, merkez.password, error))
        << error.toStdString();

    // This till receives: its name with its task number is GETINFOTERMINAL.
    const QString settings = QDir(m_x.Home()).filePath(QStringLiteral("BVSettings.cfg"));
    // The register's code is read from the store's own settings, not written here, so the jobs
    // below are addressed to whatever register the demo store sets up.
    QString kasa;
    ASSERT_TRUE(AyarDosyasi(settings).DegerVar(QStringLiteral("TerminalAyarlari"),
                                               QStringLiteral("KSCODE"), kasa));
    kasa = kasa.trimmed();
    // The task number is set in the files, so the till will not ask for it; that is why
    // OpenSalesScreen is called with false further down. The returned name goes into both
    // settings, since the till receives when the two agree.
    const QString terminal = m_x.SetTaskNumber(QStringLiteral("7"));
    for (const char *key : {"TERMINALNAME", "GETINFOTERMINAL"})
        ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("TerminalAyarlari"),
                                          QLatin1String(key), terminal));
    ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("GenelParametreler"),
                                      QStringLiteral("MSGCONTPERIOD"), QStringLiteral("1")));
    // The value comes back as BRANCH in the heartbeat row, which proves that the row was filled
    // from this till's settings.
    ASSERT_TRUE(AyarDosyasinaMetinYaz(settings, QStringLiteral("LogoParametreleri"),
                                      QStringLiteral("BRANCH"), QStringLiteral("4")));

    // Two jobs for this register, one of a type the till never takes, and
    // one for another register.
    const auto is = [&](const QString &k, int tip, int dakika) {
        // Inserts one waiting job and returns its key. The last argument is the minute of creation
        // within one fixed hour, which is how the test sets the age of a job.
        Query q(ho.Db());
        const std::optional<qint64> ref = q.InsertReturningKey(
            QStringLiteral("INSERT INTO CLNT_POSKSMESSAGE (KSCODE, TYPE_, STATUS, RESULTTEXT, "
                           "CREATEDDATE) VALUES (:K, :T, 1, '', :C)"),
            {{QStringLiteral("K"), k},
             {QStringLiteral("T"), tip},
             {QStringLiteral("C"), QDateTime(QDate(2026, 3, 1), QTime(8, dakika))}});
        // EXPECT and not ASSERT, because ASSERT leaves with a bare return and this lambda has to
        // give back a number. On failure it returns 0.
        EXPECT_TRUE(ref) << q.LastError().toStdString();
        return ref.value_or(0);
    };
    const qint64 ilk = is(kasa, 3, 10);
    const qint64 sonraki = is(kasa, 4, 20);
    // The two jobs that must stay untouched are made the oldest, at minute 0, ahead of minutes 10
    // and 20. A till that simply took the oldest row, without looking at type and register, would
    // take one of them and fail the test.
    const qint64 yabanci = is(kasa, 23, 0);
    const qint64 baska = is(kasa + QStringLiteral("X"), 3, 0);
    // Asks the head office afresh on each call, so it can be used inside a wait as well as for a
    // single look.
    const auto durum = [&](qint64 ref) {
        Query q(ho.Db());
        q.OpenSql(QStringLiteral("SELECT STATUS FROM CLNT_POSKSMESSAGE WHERE LOGICALREF = :R"),
                  {{QStringLiteral("R"), ref}});
        return q.FieldByName(QStringLiteral("STATUS")).Value().toInt();
    };

    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(false));
    // The sale goes on while the poll works beside it.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    // The receipt has to be open before the job arrives. With an idle sales screen the job would
    // be applied at once and status 2 could not be watched.
    ASSERT_TRUE(WaitForJournalLines(1));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return durum(ilk) == 2; }))
        << "the oldest job is taken";

    Query beat(ho.Db());
    ASSERT_TRUE(beat.OpenSql(QStringLiteral("SELECT BRANCH, CODE, CREATEDDATE, VERS, "
                                            "FILE_HASH_VERSION, LASTSIGNAL FROM CLNT_POSKS")));
    // Exactly one row: repeated signals must update the register's row and not add another.
    ASSERT_EQ(beat.RecordCount(), 1) << "one heartbeat row for this register";
    EXPECT_EQ(beat.FieldByName(QStringLiteral("BRANCH")).Value().toInt(), 4);
    EXPECT_EQ(beat.FieldByName(QStringLiteral("CODE")).Value().toString(), kasa);
    EXPECT_TRUE(beat.FieldByName(QStringLiteral("CREATEDDATE")).Value().toDateTime().isValid());
    // Two dots mean a version of three parts, such as 1.2.3. The number itself is left open so
    // that a new release does not break the test.
    EXPECT_EQ(beat.FieldByName(QStringLiteral("VERS")).Value().toString().count(QLatin1Char('.')),
              2);
    EXPECT_FALSE(
        beat.FieldByName(QStringLiteral("FILE_HASH_VERSION")).Value().toString().isEmpty());
    // Kept to compare after the pause. If the poll were still running, a later signal would have
    // replaced this time.
    const QVariant sinyal = beat.FieldByName(QStringLiteral("LASTSIGNAL")).Value();

    // While the taken job's data waits for the open sale the poll stays off.
    m_x.Settle(3000);
    EXPECT_EQ(durum(ilk), 2);
    EXPECT_EQ(durum(sonraki), 1);
    EXPECT_EQ(durum(yabanci), 1);
    EXPECT_EQ(durum(baska), 1);
    Query sonra(ho.Db());
    ASSERT_TRUE(sonra.OpenSql(QStringLiteral("SELECT LASTSIGNAL FROM CLNT_POSKS")));
    EXPECT_EQ(sonra.FieldByName(QStringLiteral("LASTSIGNAL")).Value(), sinyal)
        << "no heartbeat after the job was staged";
    Query claimed(ho.Db());
    ASSERT_TRUE(claimed.OpenSql(QStringLiteral("SELECT RESULTTEXT, PROCESSENDDATE FROM "
                                               "CLNT_POSKSMESSAGE WHERE LOGICALREF = :R"),
                                {{QStringLiteral("R"), ilk}}));
    EXPECT_EQ(claimed.FieldByName(QStringLiteral("RESULTTEXT")).Value().toString(), QString());
    // The time is already set when the job is taken, so it does not tell that the job was applied;
    // the status does.
    EXPECT_TRUE(
        claimed.FieldByName(QStringLiteral("PROCESSENDDATE")).Value().toDateTime().isValid());

    // The save applies it; then the next job of this register comes and, the
    // sales screen being idle, is applied at once. The others stay.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    }));
    // The longer limit covers the saving, the applying of the job and, for the second wait,
    // another round of the poll.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return durum(ilk) == 3; }, 30000));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return durum(sonraki) == 3; }, 30000));
    ASSERT_TRUE(WaitForEmptyEntry());
    EXPECT_EQ(durum(yabanci), 1);
    EXPECT_EQ(durum(baska), 1);
    // The head office database is a local of this test and is destroyed when the body ends, before
    // the fixture and its XSession. The till has to be stopped first so that it does not outlive
    // the database it is connected to.
    m_x.StopTill();
}

// Ten per cent of 89,90 is 8,99, which leaves 80,91. The same three figures are checked on the
// screen, in the net total and in the discount's own line.
TEST_P(TillAtDesignSize, ACashierGivesALineDiscountAndSaves)
{
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010037"))); // 89,90
    ASSERT_TRUE(WaitForJournalLines(1));
    ASSERT_TRUE(WaitForEmptyEntry());

    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Indirim")));
    ASSERT_TRUE(m_x.WaitForFocus(kDiscount, kEntry)) << "the discount box takes the keys";
    ExpectOnScreen(m_x.LastMap());
    m_x.Screenshot(QStringLiteral("04-discount"));
    // The typed number has no meaning of its own; the key clicked next makes it a percentage. It
    // goes into the discount box's field, which has the same name as the one on the sales screen.
    ASSERT_TRUE(m_x.Type(QStringLiteral("10")));
    ASSERT_TRUE(m_x.Click(kDiscount, QStringLiteral("lblMenu_MlzYuzdeIndirim")));
    ASSERT_TRUE(WaitForJournalLines(2)) << "the discount line";
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kSales, QStringLiteral("edtToplam")) == QLatin1String("80,91");
    }));
    ASSERT_TRUE(WaitForEmptyEntry()) << "the entry field after the discount";
    m_x.Screenshot(QStringLiteral("05-discounted"));

    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    }));
    EXPECT_DOUBLE_EQ(m_x.StoreValue(QStringLiteral("SELECT NETTOTAL FROM BV_STFICHE")).toDouble(),
                     80.91);
    // One line for the item and one for the discount. The discount is stored as a positive 8,99
    // and its line type tells that it is to be taken off.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STLINE")).toInt(), 2);
    EXPECT_DOUBLE_EQ(
        m_x.StoreValue(QStringLiteral("SELECT TOTAL FROM BV_STLINE WHERE LINETYPE = 2")).toDouble(),
        8.99);
    EXPECT_EQ(JournalLines(), 0);
}

// The surcharge works like the discount with the sign turned: 89,90 plus 25,00 makes 114,90, with
// the fee on a line of its own that carries the chosen code.
TEST_P(TillAtDesignSize, ACashierAddsADeliveryFeeFromTheDemoCodesAndSaves)
{
    const QString surcharge = QStringLiteral("formSurcharge");
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010037"))); // 89,90
    ASSERT_TRUE(WaitForJournalLines(1));
    ASSERT_TRUE(WaitForEmptyEntry());

    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Masraf")));
    ASSERT_TRUE(m_x.WaitForFocus(surcharge, kEntry)) << "the surcharge box takes the keys";
    ExpectOnScreen(m_x.LastMap());
    ASSERT_TRUE(m_x.Type(QStringLiteral("25")));
    // The codes in code order after the empty row: HEDIYEPAKET, MONTAJ, POSET, TESLIMAT.
    ASSERT_TRUE(m_x.Click(surcharge, QStringLiteral("lkpEdtMasrafKodu")));
    // The first Down leaves the empty row for HEDIYEPAKET and the fourth reaches TESLIMAT. The
    // choice depends on the demo store's list, so a new code that sorts before TESLIMAT needs one
    // more Down; the code compared at the end would show the slip.
    ASSERT_TRUE(m_x.Key(QStringLiteral("Down Down Down Down Return")));
    m_x.Screenshot(QStringLiteral("04-surcharge"));
    ASSERT_TRUE(m_x.Click(surcharge, QStringLiteral("lblMenu_MlzTutarMasraf")));
    ASSERT_TRUE(WaitForJournalLines(2)) << "the surcharge line";
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kSales, QStringLiteral("edtToplam")) == QLatin1String("114,90");
    }));
    ASSERT_TRUE(WaitForEmptyEntry()) << "the entry field after the surcharge";
    m_x.Screenshot(QStringLiteral("05-surcharged"));

    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    }));
    EXPECT_DOUBLE_EQ(m_x.StoreValue(QStringLiteral("SELECT NETTOTAL FROM BV_STFICHE")).toDouble(),
                     114.90);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT DISC1CODE FROM BV_STLINE WHERE LINETYPE = 4"))
                  .toString(),
              QStringLiteral("TESLIMAT"));
    EXPECT_DOUBLE_EQ(
        m_x.StoreValue(QStringLiteral("SELECT TOTAL FROM BV_STLINE WHERE LINETYPE = 4")).toDouble(),
        25.0);
    EXPECT_EQ(JournalLines(), 0);
}

// Splits a receipt over two kinds of payment: 57,50 becomes 10,00 in cash, typed on the dialog's
// keypad, and 47,50 on a card, taken over as the dialog offers it.
TEST_P(TillAtDesignSize, AReceiptIsPaidWithCashAndACardThroughTheMixedPayment)
{
    const QString screen = QStringLiteral("formPartialPaying");
    const QString amount = QStringLiteral("formMakePayment");
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010020")));
    ASSERT_TRUE(WaitForJournalLines(2));
    ASSERT_TRUE(WaitForEmptyEntry());
    // Taken from the open lines and not written as a number, so the card's share below follows the
    // demo prices. It must be read before the save, which empties the table.
    const double total =
        m_x.StoreValue(QStringLiteral("SELECT SUM(TOTAL) FROM BV_TMPSTLINE")).toDouble();
    // A receipt of ten or less would be settled by the cash alone, and there would be nothing left
    // for the card step.
    ASSERT_GT(total, 10);

    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_EvraklaOdeme")));
    ASSERT_TRUE(m_x.WaitForActive(screen));
    ExpectOnScreen(m_x.LastMap());
    EXPECT_EQ(m_x.LastMap().Text(screen, QStringLiteral("lblButtons_Cash1")),
              QStringLiteral("Türk Lirası"));
    m_x.Screenshot(QStringLiteral("04-mixed-payment"));

    // Ten lira in cash, touched on the dialog's keypad: the amount dialog starts
    // with the whole rest, selected, and the amounts stay in sight.
    ASSERT_TRUE(m_x.Click(screen, QStringLiteral("lblButtons_Cash1")));
    ASSERT_TRUE(m_x.WaitForFocus(amount, QStringLiteral("currEdtTutar")));
    // Remembered before a key is touched. The rest must still read the same once 10 is typed,
    // because an amount counts when it is entered and not while it is being typed.
    const QString rest = m_x.LastMap().Text(amount, QStringLiteral("currEdtKalan"));
    EXPECT_FALSE(rest.isEmpty());
    ASSERT_TRUE(m_x.Click(amount, QStringLiteral("lblNormal_1")));
    // This key adds the digit 0 in spite of the number in its name: after keys 1 and 10 the field
    // reads "10". The first digit replaces the selected amount, so nothing has to be cleared
    // beforehand.
    ASSERT_TRUE(m_x.Click(amount, QStringLiteral("lblNormal_10")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Text(amount, QStringLiteral("currEdtTutar")) == QLatin1String("10");
    }));
    // Checked while an amount is being typed, the moment at which the cashier needs both the
    // keypad and the figures.
    ExpectDialogReadable(m_x.LastMap(), amount);
    EXPECT_EQ(m_x.LastMap().Text(amount, QStringLiteral("currEdtKalan")), rest)
        << "the rest is shown whole";
    m_x.Screenshot(QStringLiteral("05-amount-on-keypad"));
    ASSERT_TRUE(m_x.Click(amount, QStringLiteral("lblOzel_Enter")));
    ASSERT_TRUE(m_x.WaitForActive(screen));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Rows(screen, QStringLiteral("grdParcaliOdeme")) == 1;
    }));
    m_x.Screenshot(QStringLiteral("05-cash-taken"));

    // The rest on the first card: the screen closes by itself.
    ASSERT_TRUE(m_x.Click(screen, QStringLiteral("lblButtons_Credit1")));
    ASSERT_TRUE(m_x.WaitForFocus(amount, QStringLiteral("currEdtTutar")));
    // The dialog opens with the whole rest filled in, so Return alone accepts it. With nothing
    // left to pay the mixed payment closes and the sales screen becomes active.
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    ASSERT_TRUE(m_x.WaitForActive(kSales));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt() == 2;
    }));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    }));
    m_x.Screenshot(QStringLiteral("06-saved"));
    EXPECT_DOUBLE_EQ(
        m_x.StoreValue(QStringLiteral("SELECT TOTAL FROM BV_STPAYMENT WHERE TYPE_ = 0")).toDouble(),
        10.0);
    // Compared with a small tolerance because the expected value is itself the result of a
    // subtraction of floating-point numbers.
    EXPECT_NEAR(
        m_x.StoreValue(QStringLiteral("SELECT TOTAL FROM BV_STPAYMENT WHERE TYPE_ = 1")).toDouble(),
        total - 10.0, 0.001);
    EXPECT_EQ(
        m_x.StoreValue(QStringLiteral("SELECT BNACCREF FROM BV_STPAYMENT WHERE TYPE_ = 1")).toInt(),
        201);
}

TEST_P(TillAtDesignSize, ACashierPicksACustomerByPartOfHisNameAndSavesHisReceipt)
{
    // This till sends the store's e-archive invoices, every two seconds here,
    // to the postbox stand-in over TLS.
    QString error;
    // Builds the store again, this time with e-archive invoices. It has to come before PointAt, so
    // that the addresses are written into the store the till is started on.
    ASSERT_TRUE(m_x.MakeDemoStore(error, {QStringLiteral("--earchive")})) << error.toStdString();
    TestCertificates certificates;
    ASSERT_TRUE(certificates.Ok()) << certificates.Error().toStdString();
    FakeIntegratorProcess postbox(QStringLiteral("postbox"), R"({"userName": "", "password": ""})",
                                  certificates.ServerCertificate(), certificates.ServerKey());
    ASSERT_TRUE(postbox.Ok()) << postbox.Errors().toStdString();
    ASSERT_NO_FATAL_FAILURE(
        PointAt(certificates, {{QStringLiteral("PostBoxServiceAddress"),
                                postbox.Address() + QStringLiteral("/PostBoxService.svc")}}));
    // A started program gets a copy of the environment, so the interval must be set before
    // OpenSalesScreen starts the till. The guard removes it again on each way out, a failed ASSERT
    // included, so that later tests in this process do not inherit it.
    qputenv("RUVO_EDOCUMENT_INTERVAL_MS", "2000");
    const auto interval = qScopeGuard([] { qunsetenv("RUVO_EDOCUMENT_INTERVAL_MS"); });
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    // The trailing star is the wildcard, and it must leave one customer in the list. The sale
    // counts as the first because the store was just rebuilt.
    ASSERT_NO_FATAL_FAILURE(
        SellToCustomer(QStringLiteral("Meh*"), QStringLiteral("Mehmet Öztürk"), 1, "shots"));
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT CUSTCARDNO FROM BV_STFICHE")).toString(),
              QStringLiteral("900000000002"));
    m_x.Screenshot(QStringLiteral("07-saved"));

    // The invoice of a customer is an e-archive invoice: the send run builds
    // it into the e-document folder while the cashier goes on.
    const QString number =
        m_x.StoreValue(QStringLiteral("SELECT RECEIPTNR FROM BV_STFICHE")).toString();
    ASSERT_FALSE(number.isEmpty());
    // The file is named after the receipt number, so the saved receipt has to be read from the
    // store before the test can know what to wait for.
    const QString file =
        QDir(m_x.Home()).filePath(QStringLiteral("EBelge/") + number + QStringLiteral(".xml"));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) { return QFile::exists(file); }, 30000))
        << file.toStdString() << " was not built";
    QFile built(file);
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    const QByteArray bytes = built.readAll();
    // The three bytes are the UTF-8 byte order mark and must come right before the root element.
    // The hex escape ends at "<" because that is no hex digit; a letter from a to f there would be
    // taken into the escape.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<Invoice"));
    EXPECT_TRUE(bytes.contains("<cbc:ProfileID>EARSIVFATURA</cbc:ProfileID>"));
    EXPECT_TRUE(bytes.contains(("<cbc:ID>" + number + "</cbc:ID>").toUtf8()));
    // Decoded as UTF-8 before the search, so the check also fails if the Turkish letters were
    // written in another encoding.
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("Mehmet Öztürk")));
    EXPECT_VALID_UBL(file);
    // The postbox books it: sent, and exactly one SendDocument carried its file.
    ASSERT_TRUE(m_x.WaitFor(
        [&](const ControlMapView &) {
            // The status turns to 2 when the invoice has been sent. This is separate from the file
            // check above: the file is built first and sent afterwards, possibly in a later run.
            return m_x.StoreValue(QStringLiteral("SELECT SENDEINV FROM BV_STFICHE")).toInt() == 2;
        },
        30000))
        << "the e-archive invoice was not sent";
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT EINVERRDESC FROM BV_STFICHE")).toString(),
              QString());
    const QList<QJsonObject> sends = postbox.RequestsFor(QStringLiteral("SendDocument"));
    // The send run comes round every two seconds here, so one request also shows that it did not
    // send the invoice again in the time it took to get this far.
    ASSERT_EQ(sends.size(), 1);
    EXPECT_FALSE(sends[0].contains(QStringLiteral("violation")))
        << sends[0].value(QStringLiteral("violation")).toString().toStdString();
    EXPECT_EQ(sends[0].value(QStringLiteral("booked")).toInt(), 1);
    const QString body = sends[0].value(QStringLiteral("body")).toString();
    const qsizetype from = body.indexOf(QStringLiteral("<Value>"));
    const qsizetype to = body.indexOf(QStringLiteral("</Value>"));
    // indexOf gives -1 when a tag is not found, and the cut below would then take the wrong part
    // of the body. The end must also come after the start.
    ASSERT_TRUE(from > 0 && to > from);
    // "<Value>" is 7 characters long, so the content starts at from + 7 and is to - from - 7 long.
    // With the tags at 100 and 507 that is 400 characters from 107. They are the zip in Base64.
    const QByteArray zip = QByteArray::fromBase64(body.mid(from + 7, to - from - 7).toLatin1());
    QTemporaryDir unpacked;
    QFile archive(unpacked.filePath(QStringLiteral("sent.zip")));
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly) && archive.write(zip) == zip.size());
    // Closed before unzip starts, so that the whole archive is on the disk and not partly in the
    // buffer of this process.
    archive.close();
    QProcess unzip;
    // With -p the entry goes to standard output and no file is written. Asking for it by name also
    // checks that the entry in the zip is called after the receipt number.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), archive.fileName(), number + QStringLiteral(".xml")});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    EXPECT_EQ(unzip.readAllStandardOutput(), bytes) << "the zip holds the built file";
}

// Follows an item from the search to the receipt: the list is narrowed by typing, Return takes the
// one row left, and the barcode and the price of 74,90 show that it was the right one.
TEST_P(TillAtDesignSize, ACashierFindsAnItemByPartOfItsNameAndRingsItUp)
{
    const QString picker = QStringLiteral("formItemList");
    const QString grid = QStringLiteral("grdItemList");
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_Urun")));
    ASSERT_TRUE(m_x.WaitForFocus(picker, QStringLiteral("edtMalzemeAciklamasi")))
        << "the item list opens with the description field focused";
    ExpectOnScreen(m_x.LastMap());
    // The unfiltered list is measured first, so that the single row after typing is known to come
    // from the search.
    const int all = m_x.LastMap().Rows(picker, grid);
    EXPECT_GE(all, 20);
    m_x.Screenshot(QStringLiteral("04-item-list"));

    // Part of the name in any case; the list follows a second after the last key.
    ASSERT_TRUE(m_x.Type(QStringLiteral("KAHVES")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) { return m.Rows(picker, grid) == 1; }));
    m_x.Screenshot(QStringLiteral("05-item-found"));
    // Return is pressed without choosing a row, so it must act on the one that was found, and the
    // focus has to go back to the entry field afterwards.
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitForJournalLines(1));
    EXPECT_EQ(
        m_x.StoreValue(QStringLiteral("SELECT BARCODE FROM BV_TMPSTLINE")).toString().toStdString(),
        "8691234010075");
    ASSERT_TRUE(WaitForEmptyEntry()) << "the entry field takes the next scan";
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kSales, QStringLiteral("edtToplam")) == QLatin1String("74,90");
    }));
    m_x.Screenshot(QStringLiteral("06-item-on-receipt"));
}

// A scan of an item with serial numbers does not ring it up directly but opens a list to tick
// from. The number of ticks becomes the quantity, and each serial is then tracked from the open
// receipt to the saved one.
TEST_P(TillAtDesignSize, ACashierTicksTheSerialsOfAPhoneAndSellsThem)
{
    const QString dialog = QStringLiteral("formSerialNoEntrance");
    const QString grid = QStringLiteral("grdSeriNo");
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    // The head office does not answer here: the store's own serials are offered.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234013014")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Active() == dialog && m.Rows(dialog, grid) == 4;
    })) << "the serials in stock";
    ExpectOnScreen(m_x.LastMap());
    // Rows count from 0. The first and the third are ticked, with one left out between them, so a
    // list that marks a whole range would give three phones and fail.
    ASSERT_TRUE(m_x.ClickRow(dialog, grid, 0));
    ASSERT_TRUE(m_x.ClickRow(dialog, grid, 2));
    m_x.Screenshot(QStringLiteral("04-serials-ticked"));
    ASSERT_TRUE(m_x.Click(dialog, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(WaitForJournalLines(1));
    // There is one journal line but two phones: 2 times 12.999,00 is 25.998,00. Here the dot
    // groups the thousands and the comma marks the decimals.
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.Text(kSales, QStringLiteral("edtToplam")) == QLatin1String("25.998,00");
    })) << "two phones, one per ticked serial";
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSLTRANS")).toInt(), 2);
    ASSERT_TRUE(WaitForEmptyEntry());
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Nakit")));
    ASSERT_TRUE(WaitForEmptyEntry());
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_Kaydet")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    }));
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_SLTRANS")).toInt(), 2);
    // Counts over the whole store, so it shows both that the two serials were marked as sold and
    // that the other two in the list were left alone.
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_ITMSERIALS WHERE STATUS = 1"))
                  .toInt(),
              2);
}

// A common number parser reads "1e9" as one thousand million, so a tender taken that way would
// book an absurd sum and its change. The test wants the text refused, with no receipt and no
// payment written.
TEST_P(TillAtDesignSize, ATenderTypedWithAnExponentIsRefusedAndNothingIsPosted)
{
    const QString tender = QStringLiteral("formPayment");
    const QString paid = QStringLiteral("dbFltEdtPaidTotal");
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(WaitForJournalLines(1));
    ASSERT_TRUE(WaitForEmptyEntry());

    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_AraToplam")));
    ASSERT_TRUE(m_x.WaitForFocus(tender, paid));
    ASSERT_TRUE(m_x.Type(QStringLiteral("1e9")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage)) << "the tender is refused";
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Geçersiz tutar."));
    m_x.Screenshot(QStringLiteral("04-invalid-tender"));
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(m_x.WaitForFocus(tender, paid)) << "the dialog stays for a new amount";
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt(), 0);
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt(), 0);

    // The cashier types what was handed over: the sale is paid and saved once.
    ASSERT_TRUE(m_x.Key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(m_x.Type(QStringLiteral("20")));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Return")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE")).toInt() == 1;
    }));
    // The bread costs 15,00 and 20 is handed over, so the change is 5,00. Return in this dialog
    // both pays and saves, which is why the save key is not clicked in this test.
    EXPECT_DOUBLE_EQ(
        m_x.StoreValue(QStringLiteral("SELECT CHANGETOTAL FROM BV_STPAYMENT")).toDouble(), 5.0);
    EXPECT_EQ(JournalLines(), 0);
}

// A message box must keep the keyboard to itself. The test first provokes one with a barcode
// nobody has, then scans a real item into it and looks for traces underneath.
TEST_P(TillAtDesignSize, AScanWhileADialogIsOpenNeverTypesIntoTheScreenBeneath)
{
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("1234")));
    ASSERT_TRUE(m_x.WaitForActive(kMessage)) << "unknown barcode";
    EXPECT_EQ(m_x.LastMap().Text(kMessage, QStringLiteral("lbMessage")),
              QStringLiteral("Bu barkoda sahip malzeme bulunamadı."));
    ExpectOnScreen(m_x.LastMap());
    m_x.Screenshot(QStringLiteral("04-message"));

    // The next scan arrives while the message is still up: the box takes it
    // (a scanner's Enter does not dismiss this message) and the entry field
    // beneath gets none of it.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    // There is no event to wait for when nothing should happen, so the till gets a fixed time in
    // which a stray key would show.
    m_x.Settle(500);
    EXPECT_EQ(m_x.LastMap().Active(), kMessage);
    // The refused code is still there, unchanged. Had the second scan reached the field, its
    // digits would follow the 1234 or stand in its place.
    EXPECT_EQ(m_x.LastMap().Text(kSales, kEntry).toStdString(), "1234");
    ASSERT_TRUE(m_x.Click(kMessage, QStringLiteral("lblButtons_Tamam")));
    ASSERT_TRUE(WaitForEmptyEntry()) << "the entry field after the dialog";
    // Looked at again after the message is gone, so a scan that was held back and rung up late
    // would be noticed as well.
    EXPECT_EQ(JournalLines(), 0);

    // The screen takes the next scan as usual.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(WaitForJournalLines(1));
}

// Logs in by itself instead of using OpenSalesScreen, because that helper opens the sales screen
// with a single click and this test needs two.
TEST_P(TillAtDesignSize, ASecondClickOnAMenuKeyOpensItsScreenOnce)
{
    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(kConfig));
    ASSERT_TRUE(m_x.Click(kConfig, QStringLiteral("btnOk")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    // Code and password go in as one run of ten characters. It works because the focus changes by
    // itself after the fourth and the login follows the last.
    ASSERT_TRUE(m_x.Type(QStringLiteral("0001123456")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu));
    const QRect key = m_x.LastMap().Control(kMenu, QStringLiteral("lblMenu_SatisIslemleri"));
    // The key's place is taken from the map beforehand and both clicks go to that point, since the
    // first one may already have covered the menu.
    ASSERT_TRUE(m_x.ClickAt(key.center(), 2));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    m_x.Settle(1500); // whatever the second click did has happened
    // Both checks are needed: the count finds a second copy of the screen, and the active window
    // shows that the extra click did not bring something else to the front.
    EXPECT_EQ(m_x.LastMap().WindowCount(kSales), 1);
    EXPECT_EQ(m_x.LastMap().Active(), kSales);
}

TEST_P(TillThroughX, TheChosenDocumentTypeReadsWholeBesideTheEntryField)
{
    const QString types = QStringLiteral("formDocTypes");
    const QString label = QStringLiteral("lblBelgeTipi");
    ASSERT_NO_FATAL_FAILURE(
        OpenSalesScreen(true, QStringLiteral("9999"), QStringLiteral("999999")));
    // The supervisor's login is used for this story. The type chosen here has a long name, which
    // is what puts the label's space to the test.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_BelgeTipi")));
    ASSERT_TRUE(m_x.WaitForActive(types));
    m_x.Screenshot(QStringLiteral("04-document-types"));
    ASSERT_TRUE(m_x.Click(types, QStringLiteral("lblMenu_TopSatFat")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Text(kSales, label).contains(QStringLiteral("Toptan Satış Faturası"));
    })) << m_x.LastMap().Text(kSales, label).toStdString()
        << "\n"
        << QJsonDocument(m_x.LastMap().ControlObject(kSales, label)).toJson().toStdString();
    // The whole text, at the label's own font, within the room it has.
    const QJsonObject o = m_x.LastMap().ControlObject(kSales, label);
    // The program reports the drawn size of the text as "tw" and "th" and the space for it as
    // "room", width first and then height. One pixel more is allowed.
    const QJsonArray room = o.value(QStringLiteral("room")).toArray();
    // A key that is not in a QJsonObject reads as 0, and 0 would fit into any room. The text width
    // must really be there before it is compared.
    ASSERT_TRUE(o.contains(QStringLiteral("tw")));
    EXPECT_LE(o.value(QStringLiteral("tw")).toInt(), room.at(0).toInt() + 1)
        << m_x.LastMap().Text(kSales, label).toStdString();
    EXPECT_LE(o.value(QStringLiteral("th")).toInt(), room.at(1).toInt() + 1);
    // Sets a floor, so that a label which fits because its font was shrunk does not pass.
    EXPECT_GE(o.value(QStringLiteral("font")).toInt(), 8) << "a size a cashier can read";
    m_x.Screenshot(QStringLiteral("05-wholesale-invoice"));
}

// Opens one dialog after another over an open receipt. Each is left again and the entry field must
// have the focus back before the next is opened, so a failure points to the dialog that kept the
// keys.
TEST_P(TillThroughX, TheSalesScreensDialogsOpenReadableAndGiveTheKeysBack)
{
    const QString details = QStringLiteral("formItemDetails");
    const QString price = QStringLiteral("formPriceCheck");
    const QString keys = QStringLiteral("formShortcutKeyList");
    const QString payment = QStringLiteral("formPartialPaying");
    const QString cheque = QStringLiteral("formGiftChequePayment");
    ASSERT_NO_FATAL_FAILURE(OpenSalesScreen(true));
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234019023"))); // Zeytinyağı 1 L
    // One scan gives two lines here, because the demo store has a price reduction on this item and
    // it is written as a line of its own. The same count at the end proves that none of the
    // dialogs touched the sale.
    ASSERT_TRUE(WaitForJournalLines(2)) << "the line and its 50 TL off";
    ASSERT_TRUE(WaitForEmptyEntry());

    // "Ürün Detayı" names the item of the line and shows its text.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_UrunDetayi")));
    ASSERT_TRUE(m_x.WaitForActive(details));
    EXPECT_TRUE(m_x.LastMap()
                    .Text(details, QStringLiteral("lblMalzemeAdi"))
                    .contains(QStringLiteral("Zeytinyağı")))
        << m_x.LastMap().Text(details, QStringLiteral("lblMalzemeAdi")).toStdString();
    m_x.Screenshot(QStringLiteral("04-item-details"));
    ASSERT_TRUE(m_x.Click(details, QStringLiteral("lblButtons_Kapat")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));

    // "Fiyat Gör": a barcode scanned into it shows the item.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblOperation_FiyatGor")));
    ASSERT_TRUE(m_x.WaitForFocus(price, QStringLiteral("edtBarkod")));
    // The scan goes to the dialog's barcode field, not to the receipt. If it were sold as well,
    // the journal would hold three lines at the end.
    ASSERT_TRUE(m_x.Scan(QStringLiteral("8691234010013")));
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &m) {
        return m.Text(price, QStringLiteral("edtMalzemeAciklamasi")) ==
               QLatin1String("Ekmek 350 g");
    }));
    m_x.Screenshot(QStringLiteral("05-price-check"));
    ASSERT_TRUE(m_x.Click(price, QStringLiteral("lblButtons_Kapat")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));

    // F1: the function keys of the demo store.
    ASSERT_TRUE(m_x.Key(QStringLiteral("F1")));
    ASSERT_TRUE(m_x.WaitForActive(keys));
    EXPECT_GE(m_x.LastMap().Rows(keys, QStringLiteral("grdKisayolTus")), 10);
    m_x.Screenshot(QStringLiteral("06-function-keys"));
    ASSERT_TRUE(m_x.Click(keys, QStringLiteral("lblButtons_Kapat")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));

    // "Evrakla Ödeme", then "Hediye Çeki": titled and framed, and given up.
    ASSERT_TRUE(m_x.Click(kSales, QStringLiteral("lblPayment_EvraklaOdeme")));
    ASSERT_TRUE(m_x.WaitForActive(payment));
    ASSERT_TRUE(m_x.Click(payment, QStringLiteral("lblButtons_HediyeCeki")));
    ASSERT_TRUE(m_x.WaitForActive(cheque));
    // As in ExpectDialogReadable, this is the name of the title control; its text is looked up
    // with it two checks further down.
    const QString title =
        m_x.LastMap().Window(cheque).value(QStringLiteral("dialogTitle")).toString();
    EXPECT_FALSE(title.isEmpty()) << "the gift cheque dialog names its title";
    EXPECT_FALSE(m_x.LastMap().Text(cheque, title).isEmpty());
    m_x.Screenshot(QStringLiteral("07-gift-cheque"));
    // The dialogs are nested, so they are closed from the inside out: the cheque gives the input
    // back to the mixed payment and that one to the sales screen. No payment may be left behind by
    // either.
    ASSERT_TRUE(m_x.Click(cheque, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(payment));
    ASSERT_TRUE(m_x.Click(payment, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForFocus(kSales, kEntry));
    EXPECT_EQ(m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")).toInt(), 0);
    EXPECT_EQ(JournalLines(), 2) << "the sale is as it was";
}

// Goes two windows deep, from the main menu to the operations menu to the password change, and
// back. It guards the handing over of the input, with a window manager and without one.
TEST_P(TillThroughX, AMenuOpenedFromAMenuTakesTheInputAndGivesItBack)
{
    QString error;
    ASSERT_TRUE(m_x.StartTill(error)) << error.toStdString();
    ASSERT_TRUE(m_x.WaitForActive(kConfig));
    ASSERT_TRUE(m_x.Click(kConfig, QStringLiteral("btnOk")));
    ASSERT_TRUE(m_x.WaitForFocus(kLogin, QStringLiteral("edtKasiyerKodu")));
    // The ten nines are the code 9999 followed by the password 999999, typed in one go.
    ASSERT_TRUE(m_x.Type(QStringLiteral("9999999999"))); // the supervisor
    ASSERT_TRUE(m_x.WaitForActive(kMenu));
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_Islemler")));
    const QString operations = QStringLiteral("formOperationsMenu");
    ASSERT_TRUE(m_x.WaitForActive(operations));
    ExpectOnScreen(m_x.LastMap());
    m_x.Screenshot(QStringLiteral("01-operations-menu"));
    ASSERT_TRUE(m_x.Click(operations, QStringLiteral("lblMenu_SifreDegistir")));
    const QString password = QStringLiteral("formPwdChange");
    ASSERT_TRUE(m_x.WaitForFocus(password, QStringLiteral("edtEskiSifre")));
    ExpectOnScreen(m_x.LastMap());
    m_x.Screenshot(QStringLiteral("02-password-change"));
    // Two characters are enough to see that the field keeps the focus while it is typed into;
    // nothing is submitted.
    ASSERT_TRUE(m_x.Type(QStringLiteral("12")));
    ASSERT_TRUE(m_x.WaitFor(
        [](const ControlMapView &m) { return m.Focus() == QLatin1String("edtEskiSifre"); }));
    // The operations menu closes with the password change it opened.
    ASSERT_TRUE(m_x.Click(password, QStringLiteral("lblButtons_Vazgec")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu));
    // The active window alone would not tell whether the two closed windows are gone or merely
    // hidden behind the menu, so they are counted.
    EXPECT_EQ(m_x.LastMap().WindowCount(operations), 0);
    EXPECT_EQ(m_x.LastMap().WindowCount(password), 0);
    // The main menu takes the input again: its operations menu opens once more.
    ASSERT_TRUE(m_x.Click(kMenu, QStringLiteral("lblMenu_Islemler")));
    ASSERT_TRUE(m_x.WaitForActive(operations));
    ASSERT_TRUE(m_x.Click(operations, QStringLiteral("lblMenu_Cikis")));
    ASSERT_TRUE(m_x.WaitForActive(kMenu));
}

// Checks a moved key at three stages: right after the drag, as stored in the database, and on the
// screen of a new process. The key and the frame that holds it have to agree at each look.
TEST_P(TillThroughX, ASupervisorMovesAKeyInDesignModeAndItStaysThereAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(
        OpenSalesScreen(true, QStringLiteral("9999"), QStringLiteral("999999")));
    const QString key = QStringLiteral("lblOperation_Vazgec");
    const QString frame = QStringLiteral("PnlSOperation_Vazgec"); // the key's holder
    // The starting rectangle is the measure for everything that follows: the size must not change
    // and the height of the move is counted from here.
    const QRect before = m_x.LastMap().Control(kSales, key);
    ASSERT_FALSE(before.isEmpty());
    const QRect screen = m_x.LastMap().Screen();

    // The screen's menu: a right click on its title, "Ekran Tasarımı", "Tasarım Moduna Geç".
    const QRect title = m_x.LastMap().Control(kSales, QStringLiteral("imgInheritedMenuBar"));
    ASSERT_TRUE(m_x.RightClickAt(title.center()));
    ASSERT_TRUE(m_x.ClickMenuItem(QStringLiteral("Ekran Tasarımı")));
    ASSERT_TRUE(m_x.ClickMenuItem(QStringLiteral("Tasarım Moduna Geç")));
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.WindowCount(QStringLiteral("frmObjectInspector")) == 1;
    })) << "the object inspector";
    m_x.Screenshot(QStringLiteral("04-design-mode"));

    // Dragged by the mouse up and out past the left edge of its frame and of
    // the screen: the key carries its frame along, stops at the screen's edge
    // and lands on the design grid upwards.
    const QPoint from = before.center();
    // The pointer holds the key at its centre and is taken to one pixel from the left edge. For a
    // key 120 wide that would put its left side about 59 pixels off the screen, so the stop at the
    // edge is really put to use.
    ASSERT_TRUE(m_x.Drag(from, QPoint(screen.left() + 1, from.y() - 45)));
    m_x.Settle(500); // the drag has ended: the map shows where it let go
    const QRect moved = m_x.LastMap().Control(kSales, key);
    const QRect movedFrame = m_x.LastMap().Control(kSales, frame);
    // Shared by both looks, before and after the restart; `when` tells them apart in a failure.
    // The frame's left side must be exactly at the screen's edge, while the height may be 4 pixels
    // off the 45 because of the design grid, so a move of 41 to 49 passes.
    const auto expectVisible = [&](const QRect &k, const QRect &holder, const char *when) {
        EXPECT_EQ(k.size(), before.size()) << when;
        EXPECT_TRUE(holder.contains(k)) << when << ": the key lies inside its frame";
        EXPECT_TRUE(screen.contains(holder)) << when << ": the frame lies on the screen";
        EXPECT_EQ(holder.left(), screen.left()) << when << ": stopped at the screen's edge";
        EXPECT_NEAR(k.y() - before.y(), -45, 4) << when;
    };
    expectVisible(moved, movedFrame, "after the drag");

    ASSERT_TRUE(m_x.RightClickAt(moved.center()));
    ASSERT_TRUE(m_x.ClickMenuItem(QStringLiteral("Tasarımı Kaydet")));
    // The row in the store is awaited before the design mode is left, since the kill below gives
    // the program no other chance to write it.
    ASSERT_TRUE(m_x.WaitFor([&](const ControlMapView &) {
        return m_x.StoreValue(QStringLiteral("SELECT COUNT(*) FROM BV_DESIGN WHERE TYPE_ = 9 AND "
                                             "NAME_ = 'TformSalesTransactions'"))
                   .toInt() == 1;
    }));
    ASSERT_TRUE(m_x.Key(QStringLiteral("Escape"))); // leaves the design mode
    ASSERT_TRUE(m_x.WaitFor([](const ControlMapView &m) {
        return m.WindowCount(QStringLiteral("frmObjectInspector")) == 0;
    }));
    m_x.Screenshot(QStringLiteral("05-designed"));

    m_x.KillTill();
    ASSERT_NO_FATAL_FAILURE(
        OpenSalesScreen(false, QStringLiteral("9999"), QStringLiteral("999999")));
    // Compared for equality with the place after the drag, so stored values that are rounded or
    // scaled differently on loading would show even when the key is still visible.
    EXPECT_EQ(m_x.LastMap().Control(kSales, key), moved) << "the stored design after a restart";
    EXPECT_EQ(m_x.LastMap().Control(kSales, frame), movedFrame);
    // The map gives the position the program believes in; the screenshot after it makes sure that
    // the key is also painted there.
    expectVisible(m_x.LastMap().Control(kSales, key), m_x.LastMap().Control(kSales, frame),
                  "after a restart");
    // Drawn where it stands: the screen shows the key's picture there.
    ExpectKeyLike(QImage(m_x.Screenshot(QStringLiteral("06-after-restart"))), key,
                  QStringLiteral("ButtonOperationsUp"));
}

// Five stories on four displays. The sizes reach from the smallest to a wide one, with the window
// manager on for two and off for two.
INSTANTIATE_TEST_SUITE_P(Displays, TillThroughX,
                         ::testing::Values(Display{1024, 768, true}, Display{1024, 768, false},
                                           Display{1280, 1024, true}, Display{1920, 1080, false}),
                         DisplayName);
// TillAtDesignSize adds nothing to its base; it exists so that its eleven stories can have this
// shorter list. A test moves between the lists by changing the fixture name in its TEST_P.
INSTANTIATE_TEST_SUITE_P(Displays, TillAtDesignSize,
                         ::testing::Values(Display{1024, 768, true}, Display{1024, 768, false}),
                         DisplayName);
