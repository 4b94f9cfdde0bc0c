/*
 * Checks the wait panel by calling its free functions and then reading the widget that
 * AcikBeklemePaneli() hands back, or null when none is open. The first half opens, widens and
 * closes the panel directly; the second half renames a real SQLite file away under a live session,
 * so that EnsureLocalConnection() puts up the panel itself. The panel, the layout direction, the
 * local connection and the reconnect pause are shared by the whole process, so the fixtures put
 * them back after each test.
 */
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include "Connections.h"
#include "LabelButton.h"
#include "UnitWaitPanel.h"
#include "db/Database.h"

namespace {

// Hidden top-level widgets are in the list too, so zero after a close means the window is really
// gone and not just out of sight.
int OpenPanels()
{
    int n = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        n += qobject_cast<TformWaitPanel *>(w) != nullptr;
    return n;
}

// Reads the live label instead of a fixed number, so the result holds for any font: a caption at x
// 10 that is 200 wide, with margin 30, gives 240.
int ExpectedWidth(TformWaitPanel *p, int margin)
{
    return p->LabelCaption()->x() + p->LabelCaption()->width() + margin;
}

// Counts the paints of the panel's text.
struct PaintCounter : QObject
{
    int paints = 0;
    // A filter on the application sees the events of widgets that do not exist yet, so the counter
    // can be set up before the panel is made.
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("LabelCaption"))
            ++paints;
        return false;
    }
};

class WaitPanelTest : public ::testing::Test
{
protected:
    // Runs after a failed ASSERT as well, so a test that stops half way leaves no panel and no
    // right-to-left layout to the next one.
    void TearDown() override
    {
        BeklemePaneliKapat();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

} // namespace

TEST_F(WaitPanelTest, OneWindowThatWidensToItsTextAndIsPaintedAtOnce)
{
    PaintCounter counter;
    BeklemePaneliGoster(QStringLiteral("Kısa"));
    TformWaitPanel *panel = AcikBeklemePaneli();
    ASSERT_NE(panel, nullptr);
    // No event loop runs between the call and this line, so the paint can only have come from
    // inside BeklemePaneliGoster().
    EXPECT_GT(counter.paints, 0) << "the text is on the screen before the caller's work";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(panel->height(), 53);
    EXPECT_EQ(panel->width(), ExpectedWidth(panel, 30));
    const int shortWidth = panel->width();

    const QString longText = QStringLiteral("Belge yazdırılıyor. Lütfen bekleyin...");
    BeklemePaneliGoster(longText);
    EXPECT_EQ(AcikBeklemePaneli(), panel);
    EXPECT_EQ(OpenPanels(), 1);
    EXPECT_EQ(panel->LabelCaption()->text(), longText);
    EXPECT_EQ(panel->windowTitle(), longText);
    EXPECT_EQ(panel->LabelCaption()->x(), 10);
    EXPECT_EQ(panel->width(), ExpectedWidth(panel, 30));
    EXPECT_GT(panel->width(), shortWidth);
    EXPECT_EQ(panel->Panel1()->geometry(), panel->rect());
}

TEST_F(WaitPanelTest, LargeVariantKeepsItsSizeUntilTheClose)
{
    BeklemePaneliBuyukGoster(QStringLiteral("Fiş kaydediliyor..."));
    TformWaitPanel *panel = AcikBeklemePaneli();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->height(), 200);
    EXPECT_EQ(panel->LabelCaption()->font().pointSize(), 40);
    EXPECT_EQ(panel->width(), ExpectedWidth(panel, 60));

    BeklemePaneliGoster(QStringLiteral("Lütfen bekleyin..."));
    EXPECT_EQ(AcikBeklemePaneli(), panel);
    EXPECT_EQ(panel->height(), 200);
    EXPECT_EQ(panel->LabelCaption()->font().pointSize(), 40);
    // The margin follows the latest call (30, not 60) while height and font stay those of the
    // large panel.
    EXPECT_EQ(panel->width(), ExpectedWidth(panel, 30));

    BeklemePaneliKapat();
    BeklemePaneliGoster(QStringLiteral("Lütfen bekleyin..."));
    ASSERT_NE(AcikBeklemePaneli(), nullptr);
    EXPECT_EQ(AcikBeklemePaneli()->height(), 53);
    // QFont gives -1 for the unit its size was not set in, so the small panel is asked for pixels
    // and the large one for points.
    EXPECT_EQ(AcikBeklemePaneli()->LabelCaption()->font().pixelSize(), 20);
}

TEST_F(WaitPanelTest, ClosesOnEveryPathAndASecondCloseDoesNothing)
{
    BeklemePaneliGoster(QStringLiteral("Lütfen bekleyin..."));
    BeklemePaneliKapat();
    EXPECT_EQ(AcikBeklemePaneli(), nullptr);
    EXPECT_EQ(OpenPanels(), 0);
    BeklemePaneliKapat();
    EXPECT_EQ(OpenPanels(), 0);

    // The guard opens the panel in its constructor and closes it at the end of the scope. On the
    // second path a plain call changes the text in between, and the guard has to close that panel
    // too.
    const auto early = [](bool leave) {
        BeklemePaneliKapatici panel(QStringLiteral("Merkeze bağlanılıyor..."));
        if (leave)
            return true;
        BeklemePaneliGoster(QStringLiteral("Merkezden cevap bekleniyor..."));
        return false;
    };
    EXPECT_TRUE(early(true));
    EXPECT_EQ(OpenPanels(), 0);
    EXPECT_FALSE(early(false));
    EXPECT_EQ(OpenPanels(), 0);

    // The guard's destructor runs while the exception unwinds, before EXPECT_THROW catches it, so
    // the checks below already see the closed panel.
    EXPECT_THROW(
        {
            BeklemePaneliKapatici panel(QStringLiteral("Yazdırılıyor..."), true);
            EXPECT_EQ(OpenPanels(), 1);
            throw std::runtime_error("yazıcı yok");
        },
        std::runtime_error);
    EXPECT_EQ(AcikBeklemePaneli(), nullptr);
    EXPECT_EQ(OpenPanels(), 0);
}

TEST_F(WaitPanelTest, ReadsLeftToRightAndSwallowsTypedKeys)
{
    // Set before the panel is made, so that a panel which just inherits the application's
    // direction would come out mirrored and fail.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    BeklemePaneliGoster(QStringLiteral("Lütfen bekleyin..."));
    TformWaitPanel *panel = AcikBeklemePaneli();
    ASSERT_NE(panel, nullptr);
    for (QWidget *w : {static_cast<QWidget *>(panel), static_cast<QWidget *>(panel->Panel1()),
                       static_cast<QWidget *>(panel->LabelCaption())})
        EXPECT_EQ(w->layoutDirection(), Qt::LeftToRight) << w->objectName().toStdString();
    EXPECT_EQ(panel->LabelCaption()->x(), 10);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // A key event is born accepted; cleared here, the flag is true afterwards only if something
    // took the key.
    key.ignore();
    QCoreApplication::sendEvent(panel, &key);
    EXPECT_TRUE(key.isAccepted()) << "a typed character goes nowhere";
}

TEST_F(WaitPanelTest, WorkersCannotOpenIt)
{
    QThread *t = QThread::create([] { BeklemePaneliGoster(QStringLiteral("işçi")); });
    t->start();
    t->wait();
    delete t;
    EXPECT_EQ(AcikBeklemePaneli(), nullptr);
}

namespace {

// The store of the session is a file that goes away and comes back.
class StoreWaitTest : public WaitPanelTest
{
protected:
    void SetUp() override
    {
        m_settings.server = QStringLiteral("sqlite:Store.db");
        m_settings.baseFolder = m_dir.path();
        // "Vazgeç" is offered after the connect time-out.
        m_settings.connectTimeoutSeconds = 1;
        QString error;
        {
            // Only this copy sets the flag that creates the file. Were the session to create one
            // too, a reconnect could make an empty store and end the wait before the real one is
            // back.
            ConnectionSettings maker = m_settings;
            maker.createMissingFile = true;
            auto db = Database::Connect(maker, error);
            ASSERT_TRUE(db) << error.toStdString();
            ASSERT_TRUE(db->Exec(QStringLiteral("CREATE TABLE T (A INTEGER)")));
        }
        m_db = Database::Connect(m_settings, error);
        ASSERT_TRUE(m_db) << error.toStdString();
        // m_db keeps the ownership, so TearDown has to take the pointer back before it frees the
        // object.
        SetLocalConnection(m_db.get());
        m_pause = ReconnectPauseMs();
        SetReconnectPauseMs(50);
    }
    void TearDown() override
    {
        SetReconnectPauseMs(m_pause);
        SetLocalConnection(nullptr);
        m_db.reset();
        WaitPanelTest::TearDown();
    }
    QString Store() const { return m_dir.filePath(QStringLiteral("Store.db")); }
    void GoAway()
    {
        // An open file survives its rename on Unix, so without this close the session would simply
        // go on with the renamed store.
        m_db->Handle().close();
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::rename(Store() + QLatin1String(suffix),
                          Store() + QLatin1String(suffix) + QStringLiteral(".away"));
    }
    void ComeBack()
    {
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::rename(Store() + QLatin1String(suffix) + QStringLiteral(".away"),
                          Store() + QLatin1String(suffix));
    }

    // Declared before m_db and so destroyed after it: the folder outlives the connection to the
    // file in it.
    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    std::unique_ptr<Database> m_db;
    int m_pause = 0;
};

} // namespace

TEST_F(StoreWaitTest, TheWaitNamesItsStoreOffersVazgecAndEndsOnIt)
{
    QWidget beneath;
    beneath.show();
    BeklemePaneliBuyukGoster(QStringLiteral("Belge kaydediliyor. Lütfen bekleyin..."));
    GoAway();

    // What the cashier sees while the store is away, and his "Vazgeç".
    QString text;
    bool blocksBeneath = false, offeredAtOnce = false, offered = false, pressed = false;
    QTimer watch;
    // Ticks only if EnsureLocalConnection() runs events while it waits. The caller's own panel
    // cannot be left and is passed over, so what is recorded belongs to the connection wait.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TformWaitPanel *panel = AcikBeklemePaneli();
        if (!panel || !panel->Birakilabilir())
            return;
        if (text.isEmpty()) {
            text = panel->LabelCaption()->text();
            offeredAtOnce = panel->pnlButtons_Vazgec()->isVisible();
        }
        blocksBeneath = QGuiApplication::modalWindow() == panel->windowHandle() &&
                        QApplication::activeModalWidget() == panel;
        if (panel->pnlButtons_Vazgec()->isVisible() && !pressed) {
            offered = true;
            pressed = true;
            QTest::mouseClick(panel->lblButtons_Vazgec(), Qt::LeftButton);
        }
    });
    watch.start(20);
    EXPECT_FALSE(EnsureLocalConnection());
    watch.stop();

    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Veritabanı bağlantısı kesildi. Yeniden bağlanılıyor...")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(Store())) || text.contains(Store()))
        << text.toStdString();
    EXPECT_FALSE(offeredAtOnce) << "offered after the connect time-out";
    EXPECT_TRUE(offered);
    EXPECT_TRUE(blocksBeneath) << "the screen beneath takes no input meanwhile";
    // The panel of the caller is back as it was.
    QString after;
    bool large = false;
    EXPECT_TRUE(BeklemePaneliAcikMi(&after, &large));
    EXPECT_EQ(after, QStringLiteral("Belge kaydediliyor. Lütfen bekleyin..."));
    EXPECT_TRUE(large);
    ASSERT_NE(AcikBeklemePaneli(), nullptr);
    EXPECT_FALSE(AcikBeklemePaneli()->Birakilabilir());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Back again: the next check opens a new session without a wait, and the
    // statement runs on it.
    ComeBack();
    bool waited = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        waited = waited || (AcikBeklemePaneli() && AcikBeklemePaneli()->Birakilabilir());
    });
    watch.start(20);
    EXPECT_TRUE(EnsureLocalConnection());
    watch.stop();
    EXPECT_FALSE(waited);
    QString error;
    EXPECT_TRUE(m_db->Exec(QStringLiteral("INSERT INTO T VALUES (1)"), {}, &error))
        << error.toStdString();
}

TEST_F(StoreWaitTest, AStoreThatComesBackEndsTheWaitByItself)
{
    GoAway();
    // Fires from the events the wait runs. At 300 ms with a 50 ms pause a few tries can fail
    // first, and the 1 s after which the button is offered is not reached.
    QTimer::singleShot(300, [this] { ComeBack(); });
    EXPECT_TRUE(EnsureLocalConnection());
    EXPECT_EQ(AcikBeklemePaneli(), nullptr);
    EXPECT_TRUE(m_db->Exec(QStringLiteral("INSERT INTO T VALUES (2)")));
}
