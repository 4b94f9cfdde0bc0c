/*
 * Exercises the design mode of screens from end to end: dragging controls, storing the layout in
 * the database or in a file, and getting it back at the next open. The DesignMode fixture opens
 * one small screen at a time, drives its menus and dialogs with simulated input, and reads the
 * result from widget geometry, the stored row count and the recorded messages. Much of the state
 * is global (session, local connection, form services, object inspector), so SetUp installs it and
 * TearDown takes it down in a fixed order. The last two suites check captured rows and file names
 * without a database.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "BASICFORM.h"
#include "Connections.h"
#include "DesignMode.h"
#include "GridLayouts.h"
#include "Logs.h"
#include "LabelButton.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitObjectProperties.h"
#include "app/ProgramFolder.h"
#include "db/Query.h"
#include "widgets/FormDesigner.h"

namespace {

// A screen that offers design mode (its name is one of the design screens).
class TformTasarimDeneme : public TfmBasicForm
{
    Q_OBJECT

public:
    // The object name and the class name play separate parts. Design files take their prefix from
    // the object name (formCustomerList gives CustomerList_), while stored rows carry the class
    // name TformTasarimDeneme. Changing either one breaks different tests.
    explicit TformTasarimDeneme(const QString &name = QStringLiteral("formCustomerList"))
    {
        setObjectName(name);
        setWindowTitle(QStringLiteral("Deneme"));
        // The tests compare exact pixel rectangles, so the resize kit is switched off before the
        // screen gets its size.
        SetResizeKitEnabled(false);
        resize(800, 600);
        lblBilgi = new QLabel(QStringLiteral("Bilgi"), this);
        // Design rows refer to a control by its object name, so every control a test expects to
        // find again needs one.
        lblBilgi->setObjectName(QStringLiteral("lblBilgi"));
        lblBilgi->setGeometry(100, 200, 120, 30);
        edtKod = new QLineEdit(this);
        edtKod->setObjectName(QStringLiteral("edtKod"));
        edtKod->setGeometry(100, 300, 150, 24);
        // This is a QLabel just like lblBilgi, yet it is captured with Image and Stretch rows
        // where the other gives Caption and font rows.
        imgLogo = new QLabel(this);
        imgLogo->setObjectName(QStringLiteral("imgLogo"));
        imgLogo->setGeometry(400, 200, 40, 40);
        QPixmap picture(8, 8);
        // Red is the starting colour, so the inspector test can tell that its blue picture really
        // replaced this one.
        picture.fill(Qt::red);
        imgLogo->setPixmap(picture);
        lblButtons_Tamam = new LabelButton(QStringLiteral("Tamam"), this);
        lblButtons_Tamam->setObjectName(QStringLiteral("lblButtons_Tamam"));
        lblButtons_Tamam->setGeometry(500, 400, 120, 40);
        lblButtons_Tamam->SetClickHandler([] {});
        pnlAlt = new QFrame(this);
        pnlAlt->setObjectName(QStringLiteral("pnlAlt"));
        pnlAlt->setGeometry(0, 500, 800, 100);
        // Runs last, when all the children exist and have their names and designed places.
        FormCreate();
    }

    QLabel *lblBilgi, *imgLogo;
    QLineEdit *edtKod;
    LabelButton *lblButtons_Tamam;
    QFrame *pnlAlt;
};

// Has the same controls as its base but another class name and an object name that is a prefix of
// the base's. It shows that neither stored designs nor design files are matched by the beginning
// of a name.
class TformBaskaEkran : public TformTasarimDeneme
{
    Q_OBJECT

public:
    // The base constructor already runs FormCreate, and at that moment metaObject() still reports
    // the base class, not this one.
    TformBaskaEkran()
        : TformTasarimDeneme(QStringLiteral("formCustomer"))
    {
    }
};

// A screen wider than the screen it runs on, with a key in a panel.
class TformTutucuDeneme : public TfmBasicForm
{
    Q_OBJECT

public:
    TformTutucuDeneme()
    {
        setObjectName(QStringLiteral("formTutucu"));
        SetResizeKitEnabled(false);
        // 1200 is wider than the 1024 of the screen size the fixture reports, so a control can lie
        // inside the window and still be off the screen.
        resize(1200, 700);
        lblBilgi = new QLabel(QStringLiteral("Bilgi"), this);
        lblBilgi->setObjectName(QStringLiteral("lblBilgi"));
        lblBilgi->setGeometry(100, 200, 120, 30);
        pnlTuslar = new QFrame(this);
        pnlTuslar->setObjectName(QStringLiteral("pnlTuslar"));
        pnlTuslar->setGeometry(100, 400, 400, 150);
        // The key is a child of the panel, so its Left and Top count from the panel's corner: (10,
        // 10) here is (110, 410) in the window.
        lblTus = new LabelButton(QStringLiteral("Tuş"), pnlTuslar);
        lblTus->setObjectName(QStringLiteral("lblTus"));
        lblTus->setGeometry(10, 10, 100, 40);
        FormCreate();
    }

    QLabel *lblBilgi;
    QFrame *pnlTuslar;
    LabelButton *lblTus;
};

// Acts on the first modal dialog of type T once it is on the screen.
template <typename T> class WhenModal
{
public:
    // Create this before the action that opens the dialog. A modal dialog holds the caller in its
    // own event loop, so the code after the trigger waits until it closes; the timer keeps firing
    // inside that loop and is what gets to work the dialog.
    explicit WhenModal(std::function<void(T *)> act)
        : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            // A modal widget of another type gives null in the cast, and the timer simply tries
            // again 5 ms later.
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the action runs, because the action may itself process events, and
            // another tick would then start it a second time on the same dialog.
            m_timer.stop();
            m_seen = true;
            m_act(dialog);
        });
        m_timer.start();
    }
    // Stays false when no dialog of type T came up. Callers check it, since otherwise the
    // expectations inside the action would be skipped silently.
    bool Seen() const { return m_seen; }

private:
    std::function<void(T *)> m_act;
    QTimer m_timer;
    bool m_seen = false;
};

// Compares the whole text, so an item must be given exactly as the menu shows it. Returns null
// when there is none.
QAction *MenuAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// Holds the one open screen and the recorded messages for a test, with helpers that work the
// screen through its menus, as a user would.
class DesignMode : public EngineTest
{
protected:
    // The base runs first because Store() is used for the connection and its settings. The
    // services of design mode are installed last, over a prepared folder, session and connection.
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        // Group Z is the one that gets design mode. Tests of other groups change this before they
        // open a screen.
        Session().AuthGroup = QStringLiteral("Z");
        ProgramFolder::Set(m_folder.Path());
        QDir().mkpath(m_folder.File(QStringLiteral("Design")));
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        // Reports the design size in place of the real display's size, so the places put back do
        // not depend on the machine the tests run on.
        TfmBasicForm::Services().EkranBoyutu = [] { return TfmBasicForm::TasarimBoyutu(); };
        EkranTasarimServisleriniKur();
    }
    // Goes from the users of the shared state to the state itself: the form, then the inspector,
    // then pending deferred deletes, and after that the services and the connection. The
    // connection is cleared before the base tears down, so no global pointer to the store outlives
    // this step.
    void TearDown() override
    {
        // m_form is a QPointer, so it is null when the test has already deleted the form, and
        // deleting null does nothing.
        delete m_form;
        frmObjectInspector()->Incele(nullptr, nullptr);
        frmObjectInspector()->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TfmBasicForm::VarsayilanServisleriKur();
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        EngineTest::TearDown();
    }
    // Closing and opening again is how the tests see a stored design being applied. The previous
    // form is deleted first, so a pointer from an earlier call dangles and has to be assigned
    // anew.
    template <typename F = TformTasarimDeneme> F *Open()
    {
        delete m_form;
        auto *f = new F;
        m_form = f;
        f->show();
        f->activateWindow();
        // Drag needs the window handle, which exists once the window has been shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // Looked up through m_form on each call, so it belongs to the screen open now and not to an
    // earlier one.
    TasarimModu *Mode() { return TasarimModu::Bul(m_form); }
    // "Ekran Tasarımı" → an item, as the cashier picks it.
    void PickDesignMenu(const QString &item)
    {
        QAction *a = MenuAction(m_form->MenuItemInheritedEkranTasarim, item);
        // In a helper, ASSERT leaves just the helper: the test is marked as failed but goes on
        // with its next line.
        ASSERT_NE(a, nullptr) << item.toStdString();
        a->trigger();
    }
    void PickDesignerMenu(const QString &item)
    {
        QAction *a = MenuAction(Mode()->pmDesign(), item);
        ASSERT_NE(a, nullptr) << item.toStdString();
        a->trigger();
    }
    // Both points are in window coordinates. The events go to the native window and not to a
    // control, so Qt delivers them to whatever lies on top at that point, as with a real mouse.
    void Drag(const QPoint &from, const QPoint &to)
    {
        QWindow *w = m_form->windowHandle();
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }
    // Counts rows for TformTasarimDeneme alone, so designs of the other screens do not show up
    // here. A screen has one row for its whole design, even when the design holds no property
    // rows.
    int StoredDesigns()
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM BV_DESIGN WHERE TYPE_ = 9 "
                                             "AND NAME_ = 'TformTasarimDeneme'")))
            << q.LastError().toStdString();
        return q.FieldByName(QStringLiteral("N")).AsInteger();
    }
    QString DesignFile(const QString &name) const
    {
        return m_folder.File(QStringLiteral("Design/") + name);
    }
    // Design mode must be on when this is called, and a successful save leaves it. Anything else a
    // test wants from the designer menu has to come before.
    void SaveToFile(const QString &name)
    {
        WhenModal<TformDesignNamePrompt> prompt([name](TformDesignNamePrompt *d) {
            d->edtDizaynAdi->setText(name);
            QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
        });
        PickDesignerMenu(QStringLiteral("Tasarımı Dosyaya Kaydet"));
        EXPECT_TRUE(prompt.Seen());
    }
    // Loads a design through the load dialog; false when it did not list it.
    bool LoadFromFile(const QString &name, QStringList *listed = nullptr)
    {
        bool found = false;
        WhenModal<TformDesignLoad> load([&](TformDesignLoad *d) {
            QStringList names;
            for (int i = 0; i < d->lstDizaynlar->count(); ++i)
                names.append(d->lstDizaynlar->item(i)->text());
            if (listed)
                *listed = names;
            const auto items = d->lstDizaynlar->findItems(name, Qt::MatchExactly);
            // Nothing is selected yet, so the choose button has to be disabled at this point.
            EXPECT_FALSE(d->btnSec->isEnabled());
            if (items.isEmpty()) {
                QTest::mouseClick(d->btnKapat, Qt::LeftButton);
                return;
            }
            found = true;
            d->lstDizaynlar->setCurrentItem(items.first());
            QTest::mouseClick(d->btnSec, Qt::LeftButton);
        });
        PickDesignerMenu(QStringLiteral("Tasarımı Yükle"));
        EXPECT_TRUE(load.Seen());
        return found;
    }

    ScriptedMessages m_messages;
    QPointer<TfmBasicForm> m_form;
};

// Walks through the whole life of a stored design: move, resize, save twice, reopen, and reset to
// the designed layout.
TEST_P(DesignMode, MovedControlIsStoredAndAppliedAtTheNextOpen)
{
    auto *f = Open();
    PickDesignMenu(QStringLiteral("Tasarım Moduna Geç"));
    ASSERT_TRUE(Mode()->Aktif());
    EXPECT_TRUE(frmObjectInspector()->isVisible());
    EXPECT_EQ(frmObjectInspector()->InceleneEkran(), f);

    // The drag is (50, 40), which takes the corner from (100, 200) to (150, 240). On the 8 pixel
    // grid 150 becomes 152, while 240 is a multiple of 8 already.
    Drag({110, 210}, {160, 250}); // the label's body: a move, onto the grid
    EXPECT_EQ(f->lblBilgi->geometry(), QRect(152, 240, 120, 30));
    EXPECT_EQ(frmObjectInspector()->SeciliKontrol(), f->lblBilgi);
    const QPoint corner =
        Mode()->cmpFormDesigner()->HandleRect(FormDesigner::Handle::BottomRight).center();
    // The width goes from 120 to 150 and snaps to 152; the height goes from 30 to 40 and needs no
    // snapping.
    Drag(corner, corner + QPoint(30, 10)); // its corner handle: a resize, onto the grid
    EXPECT_EQ(f->lblBilgi->geometry(), QRect(152, 240, 152, 40));

    PickDesignerMenu(QStringLiteral("Tasarımı Kaydet"));
    EXPECT_EQ(StoredDesigns(), 1);
    EXPECT_TRUE(Mode()->Aktif()); // saving keeps the mode
    PickDesignerMenu(QStringLiteral("Tasarımı Kaydet"));
    EXPECT_EQ(StoredDesigns(), 1); // the row is updated, not doubled

    // The key goes to the overlay that covers the screen in design mode, found by its object name.
    QTest::keyClick(f->findChild<QWidget *>(QStringLiteral("designerOverlay")), Qt::Key_Escape);
    EXPECT_FALSE(Mode()->Aktif());
    EXPECT_FALSE(frmObjectInspector()->isVisible());

    f = Open();
    EXPECT_EQ(f->lblBilgi->geometry(), QRect(152, 240, 152, 40));
    EXPECT_EQ(f->edtKod->geometry(), QRect(100, 300, 150, 24));
    EXPECT_TRUE(m_messages.All().isEmpty())
        << m_messages.Texts().join(QLatin1Char('|')).toStdString();

    // Back to the designed layout at the following open; the open screen keeps its look.
    PickDesignMenu(QStringLiteral("Tasarımı Varsayılana Getir"));
    EXPECT_EQ(StoredDesigns(), 0);
    EXPECT_EQ(f->lblBilgi->geometry(), QRect(152, 240, 152, 40));
    f = Open();
    EXPECT_EQ(f->lblBilgi->geometry(), QRect(100, 200, 120, 30));
}

// Stores designs with impossible places directly, without the designer, then opens the screen and
// compares both the corrected geometry and the log lines.
TEST_P(DesignMode, AStoredPlaceOutsideTheHolderOrTheScreenIsPutBackAndLogged)
{
    const QString logFolder = m_folder.File(QStringLiteral("Log/"));
    // The test reads the log back from its own temporary folder, so the folder is created before
    // logging is turned on.
    QDir().mkpath(logFolder);
    Session().LogFolder = logFolder;
    Session().DebugLogAcik = true;
    PublishSession();
    // Collects the lines of all matching log files. Lines end with CR LF, and the empty piece
    // after the last one is dropped so that the count equals the number of entries.
    const auto logLines = [&logFolder] {
        QStringList lines;
        for (const QString &name : QDir(logFolder).entryList({QStringLiteral("DebugLog*.txt")})) {
            QFile file(logFolder + name);
            if (file.open(QIODevice::ReadOnly))
                lines += QString::fromUtf8(file.readAll())
                             .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        }
        return lines;
    };
    struct Place
    {
        const char *control;
        QRect geometry;
    };
    // The screen is 1024 x 768, the window 1200 x 700; the panel 400 x 150.
    struct Case
    {
        const char *what;
        QList<std::pair<const char *, const char *>> rows; // lblTus unless named "x.Left"
        // A child is kept within its parent: Left 450 becomes 400 - 100 = 300. A top-level control
        // is kept within the smaller of window and screen in each direction: Left 1100 becomes
        // 1024 - 120 = 904, and Top 5000 becomes 700 - 30 = 670. A control larger than its panel
        // takes the panel's size at (0, 0).
        QList<Place> expected;
        // One entry for each corrected control, not for each property: a key with both Width and
        // Height too large is logged once. The panel comes before the key inside it.
        QStringList logged;
    } cases[] = {
        {"right of its panel",
         {{"lblTus.Left", "450"}},
         {{"lblTus", {300, 10, 100, 40}}},
         {"lblTus"}},
        {"above its panel", {{"lblTus.Top", "-80"}}, {{"lblTus", {10, 0, 100, 40}}}, {"lblTus"}},
        {"larger than its panel",
         {{"lblTus.Width", "900"}, {"lblTus.Height", "500"}},
         {{"lblTus", {0, 0, 400, 150}}},
         {"lblTus"}},
        {"in the window but off the screen",
         {{"lblBilgi.Left", "1100"}},
         {{"lblBilgi", {904, 200, 120, 30}}},
         {"lblBilgi"}},
        {"below everything",
         {{"lblBilgi.Top", "5000"}},
         {{"lblBilgi", {100, 670, 120, 30}}},
         {"lblBilgi"}},
        {"a panel off the screen with its key off the panel",
         {{"lblTus.Left", "350"}, {"pnlTuslar.Left", "900"}},
         {{"pnlTuslar", {624, 400, 400, 150}}, {"lblTus", {300, 10, 100, 40}}},
         {"pnlTuslar", "lblTus"}},
        {"inside: left where the design puts it",
         {{"lblTus.Left", "50"}, {"lblBilgi.Top", "600"}},
         {{"lblTus", {50, 10, 100, 40}}, {"lblBilgi", {100, 600, 120, 30}}},
         {}},
    };
    for (const Case &c : cases) {
        // Removes the lines of the case before, because the counts below are for one case alone.
        for (const QString &name : QDir(logFolder).entryList(QDir::Files))
            QFile::remove(logFolder + name);
        QList<EkranTasarimSatiri> rows;
        for (const auto &[name, value] : c.rows) {
            // "lblTus.Left" gives the component lblTus and the property Left.
            const QStringList parts = QString::fromLatin1(name).split(QLatin1Char('.'));
            rows.append({QStringLiteral("TformTutucuDeneme"),
                         parts[0],
                         parts[1],
                         QLatin1String(value),
                         {}});
        }
        // Saving replaces the earlier design as a whole. The second case relies on it: it expects
        // Left to be 10 again after the first case stored 450.
        ASSERT_TRUE(EkranTasarimiKaydet(QStringLiteral("TformTutucuDeneme"), rows));
        auto *f = Open<TformTutucuDeneme>();
        for (const Place &p : c.expected) {
            auto *w = f->findChild<QWidget *>(QLatin1String(p.control));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->geometry(), p.geometry) << c.what << " " << p.control;
        }
        const QStringList lines = logLines();
        EXPECT_EQ(lines.size(), c.logged.size())
            << c.what << ": " << lines.join(QLatin1Char('|')).toStdString();
        // EXPECT_EQ does not stop on a size mismatch, so the loop ends at the shorter list to stay
        // within both.
        for (int i = 0; i < std::min(lines.size(), c.logged.size()); ++i)
            EXPECT_TRUE(lines[i].contains(QStringLiteral("formTutucu.") + c.logged[i]))
                << c.what << ": " << lines[i].toStdString();
    }
    EXPECT_TRUE(m_messages.All().isEmpty());
    // TearDown resets the session but does not publish it, so the log is switched off and
    // published here.
    Session().DebugLogAcik = false;
    PublishSession();
}

// Plays two tills in one process by swapping the global connection and the session values between
// opens.
TEST_P(DesignMode, ADesignStoredOnOneTillAppliesOnEveryTillOfTheStore)
{
    // Till 1: a supervisor moves a label and stores the design.
    Session().KSCODE = QStringLiteral("KASA1");
    Session().TERMINALNAME = QStringLiteral("T1");
    Session().CashierCode = QStringLiteral("9999");
    auto *f = Open();
    PickDesignMenu(QStringLiteral("Tasarım Moduna Geç"));
    Drag({110, 210}, {160, 250});
    ASSERT_EQ(f->lblBilgi->geometry(), QRect(152, 240, 120, 30));
    PickDesignerMenu(QStringLiteral("Tasarımı Kaydet"));
    Mode()->mniCloseDesignClick();
    // The first till's form goes away before the connection under it is exchanged.
    delete m_form;

    // Till 2 of the same store, with its own connection, name and cashier,
    // one not allowed to design: it shows the stored design all the same.
    QString error;
    std::unique_ptr<Database> till2 = Database::Connect(Store().Settings(), error);
    ASSERT_TRUE(till2) << error.toStdString();
    SetLocalConnection(till2.get());
    Session().KSCODE = QStringLiteral("KASA2");
    Session().TERMINALNAME = QStringLiteral("T2");
    Session().CashierCode = QStringLiteral("0001");
    Session().AuthGroup = QStringLiteral("A");
    f = Open();
    EXPECT_EQ(f->lblBilgi->geometry(), QRect(152, 240, 120, 30));
    // Another screen, whose name begins alike, keeps its own layout.
    EXPECT_EQ(Open<TformBaskaEkran>()->lblBilgi->geometry(), QRect(100, 200, 120, 30));

    // A reset on till 2 gives every till the designed layout again.
    Session().AuthGroup = QStringLiteral("Z");
    f = Open();
    PickDesignMenu(QStringLiteral("Tasarımı Varsayılana Getir"));
    delete m_form;
    // till2 is a local and is destroyed at the end of this body, before TearDown runs, so the
    // global connection has to point back to the store by then.
    SetLocalConnection(&Store());
    Session().KSCODE = QStringLiteral("KASA1");
    EXPECT_EQ(StoredDesigns(), 0);
    EXPECT_EQ(Open()->lblBilgi->geometry(), QRect(100, 200, 120, 30));
    EXPECT_TRUE(m_messages.All().isEmpty());
}

// Hiding the menu is one barrier and the check inside the operations is another; the services are
// called directly to reach the second.
TEST_P(DesignMode, OnlyGroupZGetsTheMenusAndTheOperations)
{
    Session().AuthGroup = QStringLiteral("A");
    auto *f = Open();
    EXPECT_FALSE(f->MenuItemInheritedEkranTasarim->menuAction()->isVisible());
    TfmBasicForm::Services().TasarimModunaGec(f); // even when reached another way
    EXPECT_FALSE(Mode()->Aktif());
    // Without a row to lose, a refused reset and a completed one would both leave a count of 0.
    ASSERT_TRUE(EkranTasarimiKaydet(QStringLiteral("TformTasarimDeneme"), {}));
    TfmBasicForm::Services().TasarimiVarsayilanaGetir(f);
    EXPECT_EQ(StoredDesigns(), 1);

    Session().AuthGroup = QStringLiteral("Z");
    f = Open();
    EXPECT_TRUE(f->MenuItemInheritedEkranTasarim->menuAction()->isVisible());
}

// Follows one design out to a file and back in, and checks at each step what the database holds.
TEST_P(DesignMode, FileRoundTripThroughTheDialogs)
{
    auto *f = Open();
    PickDesignMenu(QStringLiteral("Tasarım Moduna Geç"));
    // The drag of (20, 10) gives (120, 210), which the grid turns into (120, 208).
    Drag({110, 210}, {130, 220});
    SaveToFile(QStringLiteral("  Kasa 1 "));
    // The spaces around the typed name are trimmed and the inner one is kept; "form" is dropped
    // from the screen's name.
    EXPECT_TRUE(QFile::exists(DesignFile(QStringLiteral("CustomerList_Kasa 1.bvdesign"))));
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Dosya kaydedildi.")));
    EXPECT_FALSE(Mode()->Aktif()); // writing the file leaves the mode
    EXPECT_EQ(StoredDesigns(), 0); // a file is not the stored design

    f = Open();
    EXPECT_EQ(f->lblBilgi->pos(), QPoint(100, 200));
    PickDesignMenu(QStringLiteral("Tasarım Moduna Geç"));
    ASSERT_TRUE(LoadFromFile(QStringLiteral("Kasa 1")));
    EXPECT_EQ(f->lblBilgi->pos(), QPoint(120, 208));
    EXPECT_FALSE(Mode()->Aktif());
    EXPECT_EQ(StoredDesigns(), 1); // a loaded file becomes the stored design
}

// All the names are tried in one showing of the prompt, which proves that a refusal does not close
// it.
TEST_P(DesignMode, NamePromptRefusesBadNamesAndStaysOpen)
{
    Open();
    PickDesignMenu(QStringLiteral("Tasarım Moduna Geç"));
    const QStringList tried = {QStringLiteral("a/b"), QStringLiteral("   "), QStringLiteral(".."),
                               QStringLiteral("x\\y")};
    QStringList notices;
    WhenModal<TformDesignNamePrompt> prompt([&](TformDesignNamePrompt *d) {
        for (const QString &name : tried) {
            // Cleared for each name, so a notice belongs to the name just tried. The name of three
            // spaces gets the notice for an empty name because it is trimmed first.
            m_messages.Clear();
            d->edtDizaynAdi->setText(name);
            QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
            EXPECT_TRUE(d->isVisible()) << name.toStdString();
            notices.append(m_messages.Texts().join(QLatin1Char('|')));
        }
        m_messages.Clear();
        QTest::mouseClick(d->btnVazgec, Qt::LeftButton);
    });
    PickDesignerMenu(QStringLiteral("Tasarımı Dosyaya Kaydet"));
    ASSERT_TRUE(prompt.Seen());
    EXPECT_EQ(notices, (QStringList{QStringLiteral("Geçersiz dosya adı."),
                                    QStringLiteral("Dosya adı girilmelidir."),
                                    QStringLiteral("Geçersiz dosya adı."),
                                    QStringLiteral("Geçersiz dosya adı.")}));
    // Vazgeç: the empty name is told and nothing is written.
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Dosya adı girilmelidir.")});
    EXPECT_TRUE(QDir(m_folder.File(QStringLiteral("Design"))).isEmpty());
    EXPECT_TRUE(Mode()->Aktif());
}

// A refused file must change nothing: one error message, controls in place, mode still on, no row
// stored. A good file would have ended the mode and stored a row.
TEST_P(DesignMode, BadOrForeignFilesLeaveTheScreenAsItIs)
{
    // Another screen's design, renamed as if it were this one's.
    auto *other = Open<TformBaskaEkran>();
    // Moved away from (100, 200), so rows applied by mistake would be visible in the position
    // check.
    other->lblBilgi->move(10, 10);
    QFile foreign(DesignFile(QStringLiteral("CustomerList_baska.bvdesign")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // The file name fits the open screen but the rows inside carry the other class name, so the
    // refusal has to come from the contents.
    foreign.write(EkranTasariminiYaz(EkranTasariminiTopla(*other)));
    // Closing writes out the buffered data, which the load dialog reads later through a file
    // object of its own.
    foreign.close();
    QFile corrupt(DesignFile(QStringLiteral("CustomerList_bozuk.bvdesign")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // The JSON breaks off inside the array, so it cannot be parsed.
    corrupt.write("{\"BrevonRuvoScreenDesign\": 1, \"Rows\": [1, 2");
    corrupt.close();

    for (const char *name : {"baska", "bozuk"}) {
        auto *f = Open();
        PickDesignMenu(QStringLiteral("Tasarım Moduna Geç"));
        m_messages.Clear();
        ASSERT_TRUE(LoadFromFile(QLatin1String(name)));
        EXPECT_EQ(f->lblBilgi->pos(), QPoint(100, 200)) << name;
        ASSERT_EQ(m_messages.All().size(), 1) << name;
        EXPECT_TRUE(m_messages.All().first().text.startsWith(QStringLiteral("Hata :"))) << name;
        EXPECT_TRUE(Mode()->Aktif()) << name;
        EXPECT_EQ(StoredDesigns(), 0) << name;
    }
}

// A file is listed when it is the screen's prefix, an underscore, a name that is not empty and the
// .bvdesign ending. The files are created with b before a, and the list comes back sorted.
TEST_P(DesignMode, LoadListsOnlyThisScreensDesigns)
{
    for (const char *file :
         {"CustomerList_b.bvdesign", "CustomerList_a.bvdesign", "Customer_kart.bvdesign",
          "CustomerList_c.txt", "CustomerList_.bvdesign", "CustomerListx_d.bvdesign"}) {
        QFile f(DesignFile(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(DizaynAdlariniListele(QStringLiteral("formCustomerList")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(DizaynAdlariniListele(QStringLiteral("formCustomer")),
              QStringList{QStringLiteral("kart")});

    Open();
    PickDesignMenu(QStringLiteral("Tasarım Moduna Geç"));
    QStringList listed;
    EXPECT_FALSE(LoadFromFile(QStringLiteral("kart"), &listed)); // "Kapat": nothing happens
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(Mode()->Aktif());
    EXPECT_TRUE(m_messages.All().isEmpty());
}

// Edits a caption and a picture through the inspector and checks that both controls get the tag
// that marks them as edited.
TEST_P(DesignMode, InspectorEditTagsTheControlSoTheButtonKeepsItsColour)
{
    auto *f = Open();
    PickDesignMenu(QStringLiteral("Tasarım Moduna Geç"));
    TfrmObjectInspector *inspector = frmObjectInspector();
    EXPECT_GE(inspector->cmbObjectInspector->findText(QStringLiteral("lblButtons_Tamam")), 0);
    EXPECT_LT(inspector->cmbObjectInspector->findText(QStringLiteral("designerOverlay")), 0);
    // The point lies inside the button at (500, 400), so this selects the button and does not
    // press it.
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, QPoint(510, 410));
    ASSERT_EQ(inspector->SeciliKontrol(), f->lblButtons_Tamam);
    EXPECT_EQ(inspector->cmbObjectInspector->currentText(), QStringLiteral("lblButtons_Tamam"));

    QTableWidget *table = inspector->cmpObjectInspector;
    QTableWidgetItem *caption = nullptr;
    // Column 0 holds the property name and column 1 its value. The row is searched by name, as its
    // position depends on the control's properties.
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 0)->text() == QLatin1String("Caption"))
            caption = table->item(r, 1);
    }
    ASSERT_NE(caption, nullptr);
    caption->setText(QStringLiteral("Onayla"));
    QCoreApplication::processEvents();
    EXPECT_EQ(f->lblButtons_Tamam->text(), QStringLiteral("Onayla"));
    EXPECT_EQ(TagDegeri(f->lblButtons_Tamam), kTagTasarimdaDuzenlendi);

    // A picture chosen for an image from the list of controls.
    const QString png = m_folder.File(QStringLiteral("yeni.png"));
    QPixmap blue(6, 6);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(png, "PNG"));
    // Stands in for the file dialog and returns the prepared picture at once.
    inspector->ResimDosyasiSec = [png](QWidget *) { return png; };
    const int logo = inspector->cmbObjectInspector->findText(QStringLiteral("imgLogo"));
    inspector->cmbObjectInspector->setCurrentIndex(logo);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit inspector->cmbObjectInspector->activated(logo);
    ASSERT_EQ(Mode()->cmpFormDesigner()->Selected(), f->imgLogo);
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 0)->text() != QLatin1String("Image"))
            continue;
        const QPoint at = table->visualItemRect(table->item(r, 1)).center();
        // Item views take mouse input on their viewport, and visualItemRect gives the cell in the
        // same coordinates.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(f->imgLogo->pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(TagDegeri(f->imgLogo), kTagTasarimdaDuzenlendi);

    Mode()->mniCloseDesignClick();
    const QColor before = f->lblButtons_Tamam->palette().color(QPalette::WindowText);
    QTest::mousePress(f->lblButtons_Tamam, Qt::LeftButton);
    // Read between press and release, while the button is held down: a tagged button keeps its
    // colour there.
    EXPECT_EQ(f->lblButtons_Tamam->palette().color(QPalette::WindowText), before);
    QTest::mouseRelease(f->lblButtons_Tamam, Qt::LeftButton);
}

// Stores the key's click as off in both places, then turns the stored design on again, so the file
// is left as the single source of the off state.
TEST_P(DesignMode, AKeysClickSwitchedOffInTheInspectorStaysOffInTheStoreAndTheFile)
{
    int clicks = 0;
    auto *f = Open();
    f->lblButtons_Tamam->SetClickHandler([&clicks] { ++clicks; });
    PickDesignMenu(QStringLiteral("Tasarım Moduna Geç"));
    TfrmObjectInspector *inspector = frmObjectInspector();
    // Selected through the designer without a mouse click; the inspector then shows the properties
    // of this control.
    Mode()->cmpFormDesigner()->Select(f->lblButtons_Tamam);
    auto *list =
        inspector->cmpObjectInspector->findChild<QComboBox *>(QStringLiteral("cmbOlay_OnClick"));
    ASSERT_NE(list, nullptr) << "the event property offers its values";
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ShowYes"), QStringLiteral("ShowNo")}));
    EXPECT_EQ(list->currentText(), QStringLiteral("ShowYes"));
    list->setCurrentIndex(1);
    emit list->activated(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->lblButtons_Tamam->ClickOn());
    EXPECT_EQ(TagDegeri(f->lblButtons_Tamam), kTagTasarimdaDuzenlendi);
    PickDesignerMenu(QStringLiteral("Tasarımı Kaydet"));
    // Comes after the save to the store, because writing a file leaves design mode and with it the
    // designer menu.
    SaveToFile(QStringLiteral("Kapalı"));

    // The next open applies the stored design: the key presses but does nothing.
    f = Open();
    // The reopened screen is a new object whose constructor set an empty handler. Without this
    // line clicks would stay 0 even if the switch had no effect.
    f->lblButtons_Tamam->SetClickHandler([&clicks] { ++clicks; });
    QTest::mouseClick(f->lblButtons_Tamam, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(TasarimOzellikDegeri(f->lblButtons_Tamam, QStringLiteral("OnClick")),
              QStringLiteral("ShowNo"));

    // Back on, stored again; the file still holds it off and gives it back so.
    TfmBasicForm::TasarimOzelliginiUygula(f->lblButtons_Tamam, QStringLiteral("OnClick"),
                                          QStringLiteral("ShowYes"));
    QTest::mouseClick(f->lblButtons_Tamam, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    PickDesignMenu(QStringLiteral("Tasarım Moduna Geç"));
    PickDesignerMenu(QStringLiteral("Tasarımı Kaydet"));
    f = Open();
    f->lblButtons_Tamam->SetClickHandler([&clicks] { ++clicks; });
    EXPECT_TRUE(f->lblButtons_Tamam->ClickOn());
    PickDesignMenu(QStringLiteral("Tasarım Moduna Geç"));
    ASSERT_TRUE(LoadFromFile(QStringLiteral("Kapalı")));
    EXPECT_FALSE(f->lblButtons_Tamam->ClickOn());
}

// TEST_P bodies run only for an instantiated suite. The suites below use TEST_F and TEST and do
// not depend on this.
RUVO_ENGINE_TEST_SUITE(DesignMode);

// Captured rows by kind of control, without a database.
class DesignCapture : public ::testing::Test
{
protected:
    // Session is global, so it is reset on both sides to keep values of other tests out of the
    // capture.
    void SetUp() override { Session() = SessionValues{}; }
    void TearDown() override { Session() = SessionValues{}; }
};

// Checks which properties each kind of control gives, then sends the rows through the file format
// and applies them to a second screen.
TEST_F(DesignCapture, EachKindGivesItsPropertiesAndRoundTrips)
{
    TformTasarimDeneme form;
    const QList<EkranTasarimSatiri> rows = EkranTasariminiTopla(form);
    QMap<QString, QStringList> properties;
    for (const EkranTasarimSatiri &r : rows) {
        EXPECT_EQ(r.FormName, QStringLiteral("TformTasarimDeneme"));
        properties[r.ComponentName].append(r.Property);
    }
    // The lists are compared in order, so this is also the order in which the capture writes the
    // properties.
    const QStringList common = {"Left", "Width", "Height", "Top", "Tag", "Visible"};
    const QStringList font = {"Font.Name", "Font.Size", "Font.Color", "Font.Style"};
    EXPECT_EQ(properties.value("pnlAlt"), common);
    EXPECT_EQ(properties.value("edtKod"), common + font);
    EXPECT_EQ(properties.value("lblBilgi"), (common + QStringList{"Caption"} + font));
    EXPECT_EQ(properties.value("lblButtons_Tamam"),
              (common + QStringList{"Caption"} + font + QStringList{"OnClick"}));
    EXPECT_EQ(properties.value("imgLogo"), (common + QStringList{"Image", "Stretch"}));
    EXPECT_FALSE(properties.contains("designerOverlay"));

    // Values as the design writes them, and the stored picture is a PNG.
    QFont f = form.lblBilgi->font();
    f.setPointSize(12);
    f.setBold(true);
    f.setItalic(true);
    form.lblBilgi->setFont(f);
    // The form is never shown, so isVisible() is false for all its controls. The design still
    // expects "True" for lblBilgi and "False" for this panel, so the value must follow the
    // explicit hide and not what is on the screen.
    form.pnlAlt->hide();
    const struct
    {
        QWidget *control;
        const char *property;
        const char *value;
    } values[] = {{form.lblBilgi, "Left", "100"},     {form.lblBilgi, "Caption", "Bilgi"},
                  {form.lblBilgi, "Font.Size", "12"}, {form.lblBilgi, "Font.Style", "BoldItalic"},
                  {form.pnlAlt, "Visible", "False"},  {form.imgLogo, "Stretch", "False"},
                  {form.lblBilgi, "Visible", "True"}};
    for (const auto &v : values)
        EXPECT_EQ(TasarimOzellikDegeri(v.control, QLatin1String(v.property)),
                  QLatin1String(v.value))
            << v.property;
    QList<EkranTasarimSatiri> again = EkranTasariminiTopla(form);
    QList<EkranTasarimSatiri> back;
    ASSERT_TRUE(EkranTasariminiCoz(EkranTasariminiYaz(again), back));
    ASSERT_EQ(back.size(), again.size());
    // Counted so that the PNG check cannot pass merely because no image row came back.
    int pictures = 0;
    for (const EkranTasarimSatiri &r : back) {
        if (r.Property == QLatin1String("Image") && r.ComponentName == QLatin1String("imgLogo")) {
            // The hex escape ends before P, which is not a hex digit, so the text is the byte 0x89
            // followed by PNG.
            EXPECT_TRUE(r.Image.startsWith("\x89PNG"));
            ++pictures;
        }
    }
    EXPECT_EQ(pictures, 1);

    // Applying the rows to a fresh screen gives the same looks.
    TformTasarimDeneme fresh;
    fresh.EkranTasarimSatirlariniUygula(back);
    // isHidden() tells an explicit hide apart from a form that has not been shown.
    EXPECT_TRUE(fresh.pnlAlt->isHidden());
    EXPECT_TRUE(fresh.lblBilgi->font().bold());
    EXPECT_TRUE(fresh.lblBilgi->font().italic());
    EXPECT_EQ(fresh.lblBilgi->font().pointSize(), 12);
    EXPECT_EQ(EkranTasariminiTopla(fresh).size(), again.size());
}

// The name becomes part of a path, so separators, "..", wildcards and control characters are
// refused by an empty result. The screen's name is checked too: "../formX" gives nothing even with
// the plain name "a".
TEST(DesignNames, FileNamesAreBuiltFromPlainNamesOnly)
{
    const struct
    {
        const char *screen;
        const char *name;
        const char *file; // empty: refused
    } cases[] = {
        {"formSalesTransactions", "Kasa 1", "SalesTransactions_Kasa 1.bvdesign"},
        {"formCustomerList", "Öğle", "CustomerList_Öğle.bvdesign"},
        {"formCustomer", "a", "Customer_a.bvdesign"},
        {"formSalesTransactions", "../x", ""},
        {"formSalesTransactions", "a/b", ""},
        {"formSalesTransactions", "a\\b", ""},
        {"formSalesTransactions", "..", ""},
        {"formSalesTransactions", "a:b", ""},
        {"formSalesTransactions", "a*", ""},
        {"formSalesTransactions", "", ""},
        {"formSalesTransactions", "a\tb", ""},
        {"../formX", "a", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DizaynDosyaAdi(QString::fromUtf8(c.screen), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.file))
            << c.name;
    // The limit is 50 characters: 51 give the notice, 50 give an empty text, which means accepted.
    EXPECT_EQ(DizaynAdiHatasi(QString(51, QLatin1Char('a'))),
              QStringLiteral("Geçersiz dosya adı."));
    EXPECT_EQ(DizaynAdiHatasi(QString(50, QLatin1Char('a'))), QString());
}

} // namespace

#include "tst_designmode.moc"
