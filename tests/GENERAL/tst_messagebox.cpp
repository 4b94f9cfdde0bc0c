/*
 * Plays the cashier against real message boxes and checks what the calls return, show and play.
 * These calls block until their box closes, so a test first creates a Cashier, whose timer fires
 * inside the box's own event loop, finds the box and runs the test's checks and closing action
 * there. The call then returns and its result can be compared. Session, sound player and language
 * are shared by the whole process, so the fixture replaces them before a test and resets them
 * afterwards.
 */
#include <functional>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <QWindow>

#include "LabelButton.h"
#include "MessageHelpers.h"
#include "MessagesBox.h"
#include "Session.h"
#include "TestFixtures.h"
#include "localizer/Localizer.h"
#include "sound/SilentSoundPlayer.h"
#include "widgets/WindowStack.h"

namespace {

// With an error sound set up, this text discards queued keys and plays the sound; without one it
// still ignores Enter.
const QString kBarkodYok = QStringLiteral("Bu barkoda sahip malzeme bulunamadı.");
// Ignores Enter too, but plays nothing and discards nothing even when a sound file is set.
const QString kCariKart = QStringLiteral("Cari kartı seçilmelidir.");

// Waits for the touch box to be on the screen, then acts on it as the cashier.
class Cashier
{
public:
    // Create it before the blocking call, since nothing after that call runs until the box is
    // closed. The action has to close the box itself, or the call does not return.
    explicit Cashier(std::function<void(TfmMessageBox *)> act)
        : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<TfmMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopped before the action runs: actions process events themselves, and a further
            // tick would start the action again on the same box.
            m_timer.stop();
            m_sawBox = true;
            m_act(box);
        });
        m_timer.start();
    }
    // False means that the call returned without a box, in which case the checks inside the action
    // never ran.
    bool SawBox() const { return m_sawBox; }

private:
    std::function<void(TfmMessageBox *)> m_act;
    QTimer m_timer;
    bool m_sawBox = false;
};

// Null when the box has no child of that name and type. Shown() counts such a widget as not shown;
// the other callers expect the name to exist.
template <typename T> T *Child(QWidget *box, const char *name)
{
    return box->findChild<T *>(QString::fromLatin1(name));
}

// Visibility is judged relative to the box, so it depends on the widget and its parents inside the
// box, not on the box being on the screen.
bool Shown(QWidget *box, const char *name)
{
    QWidget *w = Child<QWidget>(box, name);
    return w && w->isVisibleTo(box);
}

void Click(QWidget *box, const char *label)
{
    QTest::mouseClick(Child<LabelButton>(box, label), Qt::LeftButton);
}

// The key goes to the box itself, whichever child has the focus.
void Enter(QWidget *box)
{
    QTest::keyClick(box, Qt::Key_Return);
}

void Esc(QWidget *box)
{
    QTest::keyClick(box, Qt::Key_Escape);
}

class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy is taken before the first change, because Session() hands out the shared values
        // by reference.
        m_saved = Session();
        Session().SoundsFolder = m_folder.Path();
        SoundPlayer::Install(&m_sound);
        Localizer::SetLanguage(Localizer::NativeLanguage());
    }
    void TearDown() override
    {
        // The installed player is a member of this fixture, so it is withdrawn before the fixture
        // is destroyed.
        SoundPlayer::Install(nullptr);
        Session() = m_saved;
        Localizer::SetFolder(QString());
        Localizer::SetLanguage(Localizer::NativeLanguage());
    }
    QString ErrorSound()
    {
        // The tests look at the path handed to the player and not at the contents, so four bytes
        // will do.
        QFile f(m_folder.File(QStringLiteral("hata.wav")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
        Session().SOUNDNAME = QStringLiteral("hata.wav");
        return QFileInfo(f).absoluteFilePath();
    }

    TempProgramFolder m_folder;
    SilentSoundPlayer m_sound;
    SessionValues m_saved;
};

} // namespace

// Enter and the left button answer yes, the right button no. Esc gives mrCancel, so a caller can
// tell a refusal from a dismissed question.
TEST_F(MessageBoxTest, QuestionsAnswerByKeyAndTouch)
{
    struct Case
    {
        const char *name;
        std::function<int(const QString &)> ask;
        std::function<void(QWidget *)> answer;
        int expected;
    };
    const QList<Case> cases{
        {"confirm Enter", AskConfirmation, Enter, mrYes},
        {"confirm Tamam", AskConfirmation, [](QWidget *b) { Click(b, "lblButtons_Tamam"); }, mrYes},
        {"confirm Vazgeç", AskConfirmation, [](QWidget *b) { Click(b, "lblButtons_Vazgec"); },
         mrNo},
        {"confirm Esc", AskConfirmation, Esc, mrCancel},
        {"yes/no Enter", EvetHayirSor, Enter, mrYes},
        {"yes/no Evet", EvetHayirSor, [](QWidget *b) { Click(b, "lblButtons_Tamam"); }, mrYes},
        {"yes/no Hayır", EvetHayirSor, [](QWidget *b) { Click(b, "lblButtons_Vazgec"); }, mrNo},
        {"yes/no Esc", EvetHayirSor, Esc, mrCancel},
        {"other keys are ignored", AskConfirmation,
         [](QWidget *b) {
             QTest::keyClick(b, Qt::Key_A);
             QTest::keyClick(b, Qt::Key_Space);
             // Neither key may close the box. The mrCancel expected below fits Esc and neither of
             // the buttons.
             EXPECT_TRUE(b->isVisible());
             Esc(b);
         },
         mrCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Cashier cashier([&](TfmMessageBox *box) { c.answer(box); });
        EXPECT_EQ(c.ask(QStringLiteral("Devam edilsin mi?")), c.expected);
        EXPECT_TRUE(cashier.SawBox());
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The title label changes with the kind while the window title stays "Dikkat". Picture names do
// not follow the function names: the notice shows imgWarn and the warning imgInformation.
TEST_F(MessageBoxTest, EachKindShowsItsTitlePictureAndButtons)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> show;
        QString title;
        const char *picture;
        QString left;
        QString right; // empty: one button only
    };
    const QList<Case> cases{
        {"notice",
         ShowNoticeMessage,
         QStringLiteral("Dikkat"),
         "imgWarn",
         QStringLiteral("Tamam"),
         {}},
        {"warning",
         ShowWarningMessage,
         QStringLiteral("Uyarı"),
         "imgInformation",
         QStringLiteral("Tamam"),
         {}},
        {"confirmation", [](const QString &t) { AskConfirmation(t); }, QStringLiteral("Uyarı"),
         "imgSoru", QStringLiteral("Tamam"), QStringLiteral("Vazgeç")},
        {"yes/no", [](const QString &t) { EvetHayirSor(t); }, QStringLiteral("Uyarı"), "imgSoru",
         QStringLiteral("Evet"), QStringLiteral("Hayır")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Cashier cashier([&](TfmMessageBox *box) {
            EXPECT_EQ(Child<QLabel>(box, "pnlInheritedMenuBar")->text(), c.title);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Dikkat"));
            // Exactly one of the three pictures may show, so the other two are checked for being
            // hidden.
            for (const char *p : {"imgWarn", "imgInformation", "imgSoru"})
                EXPECT_EQ(Shown(box, p), qstrcmp(p, c.picture) == 0) << p;
            EXPECT_EQ(Child<QLabel>(box, "lblButtons_Tamam")->text(), c.left);
            // The right button consists of three widgets that must appear and vanish together.
            for (const char *b : {"pnlButtons_Vazgec", "imgButtons_Vazgec", "lblButtons_Vazgec"})
                EXPECT_EQ(Shown(box, b), !c.right.isEmpty()) << b;
            if (!c.right.isEmpty()) {
                EXPECT_EQ(Child<QLabel>(box, "lblButtons_Vazgec")->text(), c.right);
            }
            EXPECT_EQ(Child<QLabel>(box, "lbMessage")->text(), QStringLiteral("satır 1\nsatır 2"));
            EXPECT_TRUE(box->windowFlags() & Qt::FramelessWindowHint);
            EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_EQ(box->size(), QSize(584, 284));
            Enter(box);
        });
        c.show(QStringLiteral("satır 1\nsatır 2"));
        EXPECT_TRUE(cashier.SawBox());
    }
}

// An Enter is already waiting for the entry field when the box opens. It must be thrown away: it
// may neither reach the field nor close the box.
TEST_F(MessageBoxTest, ScannerErrorSwallowsThePendingEnterAndPlaysTheSound)
{
    const QString sound = ErrorSound();
    QLineEdit entry;
    entry.show();
    int keysAtEntry = 0;
    struct Counter : QObject
    {
        int *count;
        explicit Counter(int *c)
            : count(c)
        {
        }
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress)
                ++*count;
            // Returning false passes the event on, so counting does not change what the field
            // receives.
            return false;
        }
    } counter(&keysAtEntry);
    entry.installEventFilter(&counter);

    // The scanner's Enter is still queued when the error is shown.
    QCoreApplication::postEvent(&entry, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return,
                                                      Qt::NoModifier, QStringLiteral("\r")));
    Cashier cashier([&](TfmMessageBox *box) {
        // The sound may start after the box has become visible, so this waits for it while events
        // keep running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_sound.Played().isEmpty(); }));
        EXPECT_EQ(m_sound.Played(), QStringList{sound});
        Enter(box);
        QCoreApplication::processEvents();
        EXPECT_TRUE(box->isVisible()) << "Enter must not close this message";
        // The sound is left alone while the box is open; the one stop is counted after it has
        // closed.
        EXPECT_EQ(m_sound.StopCount(), 0);
        Click(box, "lblButtons_Tamam");
    });
    ShowNoticeMessage(kBarkodYok);
    EXPECT_TRUE(cashier.SawBox());
    EXPECT_EQ(keysAtEntry, 0);
    EXPECT_EQ(m_sound.Played().size(), 1);
    EXPECT_EQ(m_sound.StopCount(), 1);

    // Afterwards keys reach the entry field again.
    QTest::keyClick(&entry, Qt::Key_1);
    EXPECT_EQ(keysAtEntry, 1);
}

// The first two texts have a sound file at hand and still must not play it. AskConfirmation is
// used because its result tells the keys apart: Enter would give mrYes, Esc gives mrCancel.
TEST_F(MessageBoxTest, EnterIsIgnoredForTheSixMessagesWithoutSwallowingOrSound)
{
    struct Case
    {
        QString text;
        bool withSoundFile;
    };
    const QList<Case> cases{
        {kCariKart, true},
        {QStringLiteral("Öğrenci kartı seçilmelidir."), true},
        // Without SOUNDNAME the sound messages only ignore Enter.
        {kBarkodYok, false},
        {QStringLiteral("Hatalı KDV departmanı."), false},
        {QStringLiteral("Fiyat sıfır olduğu için satış yapılamaz."), false},
        {QStringLiteral("Girilen miktar tamsayı olmalıdır."), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // An earlier row may have set SOUNDNAME through ErrorSound(), and the player is shared by
        // the rows, so both are reset each time.
        Session().SOUNDNAME.clear();
        if (c.withSoundFile)
            ErrorSound();
        m_sound.Clear();
        QLineEdit entry;
        bool entryGotKey = false;
        struct Spy : QObject
        {
            bool *got;
            explicit Spy(bool *g)
                : got(g)
            {
            }
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::KeyPress)
                    *got = true;
                return false;
            }
        } spy(&entryGotKey);
        entry.installEventFilter(&spy);
        // postEvent takes ownership of the event, hence the new. It stays queued until events are
        // processed and then reaches the field, as nothing discards it here.
        QCoreApplication::postEvent(&entry, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return,
                                                          Qt::NoModifier, QStringLiteral("\r")));
        Cashier cashier([&](TfmMessageBox *box) {
            Enter(box);
            QCoreApplication::processEvents();
            EXPECT_TRUE(box->isVisible());
            Esc(box);
        });
        EXPECT_EQ(AskConfirmation(c.text), mrCancel);
        EXPECT_TRUE(entryGotKey) << "nothing is swallowed without the error sound";
        EXPECT_TRUE(m_sound.Played().isEmpty());
        EXPECT_EQ(m_sound.StopCount(), 0);
    }
}

// The texts that ignore Enter are recognised in their translated form, so under EN the English
// sentence is special and its Turkish source is not.
TEST_F(MessageBoxTest, ComparisonsUseTheTranslatedTexts)
{
    QDir().mkpath(m_folder.File(QStringLiteral("Resource")));
    QFile f(m_folder.File(QStringLiteral("Resource/BrevonRuvo.EN.lng")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "Uyarı" and "Evet" are translated by their text, lblButtons_Vazgec by its widget name under
    // the form's section. "Tamam" has no entry, so the left button keeps it.
    f.write("[Strings]\nCari kartı seçilmelidir.=A customer card must be selected.\n"
            "Evet=Yes\nUyarı=Warning\n[Form TfmMessageBox]\nlblButtons_Vazgec=Cancel\n");
    // Closing writes out the buffered text before SetLanguage reads the file.
    f.close();
    ASSERT_TRUE(Localizer::SetLanguage(QStringLiteral("EN")));

    Cashier cashier([&](TfmMessageBox *box) {
        EXPECT_EQ(Child<QLabel>(box, "pnlInheritedMenuBar")->text(), QStringLiteral("Warning"));
        EXPECT_EQ(Child<QLabel>(box, "lblButtons_Tamam")->text(), QStringLiteral("Tamam"));
        EXPECT_EQ(Child<QLabel>(box, "lblButtons_Vazgec")->text(), QStringLiteral("Cancel"));
        Enter(box);
        QCoreApplication::processEvents();
        EXPECT_TRUE(box->isVisible());
        Click(box, "lblButtons_Vazgec");
    });
    EXPECT_EQ(AskConfirmation(QStringLiteral("A customer card must be selected.")), mrNo);

    Cashier second([&](TfmMessageBox *box) {
        EXPECT_EQ(Child<QLabel>(box, "lblButtons_Tamam")->text(), QStringLiteral("Yes"));
        Enter(box);
    });
    // The Turkish text is an ordinary message in English.
    EXPECT_EQ(EvetHayirSor(kCariKart), mrYes);
}

// The first box opens before the shared pictures exist and the second after they are saved, so an
// earlier miss must not be remembered. The widths tell the pictures apart: 20 is pressed, 30 is
// released and 135 is the button's own face.
TEST_F(MessageBoxTest, PressedLookUsesTheSharedButtonPictures)
{
    Cashier plain([&](TfmMessageBox *box) {
        // Without the shared pictures the button keeps its own face.
        auto *img = Child<QLabel>(box, "imgButtons_Tamam");
        // The key identifies the pixmap's contents, so an equal key after the press means that no
        // other picture was set.
        const qint64 face = img->pixmap().cacheKey();
        QTest::mousePress(Child<QWidget>(box, "lblButtons_Tamam"), Qt::LeftButton);
        EXPECT_EQ(img->pixmap().cacheKey(), face);
        QTest::mouseRelease(Child<QWidget>(box, "lblButtons_Tamam"), Qt::LeftButton);
    });
    ShowWarningMessage(QStringLiteral("resimsiz"));

    QDir().mkpath(m_folder.File(QStringLiteral("image/Standart")));
    QImage down(20, 10, QImage::Format_ARGB32);
    down.fill(Qt::red);
    ASSERT_TRUE(down.save(m_folder.File(QStringLiteral("image/Standart/ButtonButtonsDown.png"))));
    QImage up(30, 10, QImage::Format_ARGB32);
    up.fill(Qt::green);
    ASSERT_TRUE(up.save(m_folder.File(QStringLiteral("image/Standart/ButtonButtonsUp.png"))));
    Cashier pictured([&](TfmMessageBox *box) {
        auto *img = Child<QLabel>(box, "imgButtons_Vazgec");
        auto *label = Child<QWidget>(box, "lblButtons_Vazgec");
        QTest::mousePress(label, Qt::LeftButton);
        EXPECT_EQ(img->pixmap().width(), 20);
        // Pressing one button must leave the other alone, so Tamam stays at 135.
        EXPECT_EQ(Child<QLabel>(box, "imgButtons_Tamam")->pixmap().width(), 135);
        QTest::mouseRelease(label, Qt::LeftButton); // releasing clicks: mrNo
    });
    EXPECT_EQ(AskConfirmation(QStringLiteral("resimli")), mrNo);
}

TEST_F(MessageBoxTest, MessagesOfAnyLengthAndANestedBox)
{
    // Long enough to show any limit that would cut the text on its way to the label.
    const QString longText(200000, QLatin1Char('x'));
    int inner = -1;
    Cashier outer([&](TfmMessageBox *box) {
        EXPECT_EQ(Child<QLabel>(box, "lbMessage")->text().size(), longText.size());
        // A timer of another screen opens a second box while the first waits.
        Cashier second([](TfmMessageBox *b) { Esc(b); });
        // Blocks inside the outer action. The outer timer is already stopped, so only the second
        // cashier answers, and closing the inner box must leave the outer one open.
        inner = AskConfirmation(QStringLiteral("ikinci"));
        EXPECT_TRUE(box->isVisible());
        Enter(box);
    });
    EXPECT_EQ(AskConfirmation(longText), mrYes);
    EXPECT_EQ(inner, mrCancel);
}

// Two lines fit the base height of 284 and seven do not. The long sentence has no line break, so
// the box grows for it only if wrapping is taken into account.
TEST_F(MessageBoxTest, ALongMessageGrowsTheBoxAndStaysWholeAboveTheButtons)
{
    const struct
    {
        const char *name;
        QString text;
        bool grows;
    } cases[] = {
        {"two lines", QStringLiteral("satır 1\nsatır 2"), false},
        {"seven lines", QStringLiteral("1\n2\n3\n4\n5\n6\n7"), true},
        {"a long sentence",
         QStringLiteral("Belgenin cevabı alınamadı; belge kasada kayıtlı olabilir. ").repeated(6),
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Cashier cashier([&](TfmMessageBox *box) {
            auto *text = Child<QLabel>(box, "lbMessage");
            QWidget *area = Child<QWidget>(box, "pnlMesaj");
            QWidget *buttons = Child<QWidget>(box, "pnlButonlar");
            // heightForWidth is what the wrapped text needs at the label's present width; a lower
            // label would cut lines off.
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << "every line shows";
            EXPECT_LE(text->geometry().bottom(), area->height()) << "inside its area";
            EXPECT_GE(buttons->y(), area->geometry().bottom()) << "the buttons below the text";
            EXPECT_LE(buttons->geometry().bottom(), box->height());
            EXPECT_EQ(box->height() > 284, c.grows);
            EXPECT_EQ(box->width(), 584);
            Enter(box);
        });
        ShowNoticeMessage(c.text);
        EXPECT_TRUE(cashier.SawBox());
    }
}

TEST_F(MessageBoxTest, TheBoxIsDraggedByItsBody)
{
    Cashier cashier([&](TfmMessageBox *box) {
        const QPoint before = box->pos();
        QWidget *body = Child<QWidget>(box, "lbMessage");
        // Positions are relative to lbMessage, which travels with the box. From (10, 10) to (40,
        // 30) is a step of (30, 20); the release at the same local point must not add a second
        // step.
        QTest::mousePress(body, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(body, QPoint(40, 30));
        QTest::mouseRelease(body, Qt::LeftButton, {}, QPoint(40, 30));
        EXPECT_EQ(box->pos(), before + QPoint(30, 20));
        EXPECT_TRUE(box->isVisible());
        Esc(box);
    });
    ShowNoticeMessage(QStringLiteral("sürükle"));
}

TEST_F(MessageBoxTest, TheBoxOpensOverItsOwnerAndStaysCentredOnceTheOwnerIsPlaced)
{
    WindowStack::Install();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A list that is still at its first, small place when the box opens, as
    // before the window manager or the rescale has placed it full-screen.
    QWidget owner;
    owner.setObjectName(QStringLiteral("formListe"));
    owner.setWindowFlag(Qt::FramelessWindowHint);
    owner.setGeometry(screen.left(), screen.top(), 200, 150);
    owner.show();
    // The owner needs its native window before the box opens, since the transient parent is
    // compared with that handle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    Cashier cashier([&](TfmMessageBox *box) {
        ASSERT_NE(box->windowHandle(), nullptr);
        EXPECT_EQ(box->windowHandle()->transientParent(), owner.windowHandle())
            << "the window system knows the owner";
        owner.setGeometry(screen);
        // Distance summed over both axes, so the limit of 2 allows one pixel on each.
        const auto off = [&] {
            return (box->frameGeometry().center() - owner.frameGeometry().center())
                .manhattanLength();
        };
        // Re-centring may take several event rounds, so this polls for about a second at most: 100
        // waits of 10 ms.
        for (int i = 0; i < 100 && off() > 2; ++i)
            QTest::qWait(10);
        EXPECT_LE(off(), 2) << "centred on the owner, to a pixel";
        // A box the cashier has dragged stays where it was put.
        QWidget *body = Child<QWidget>(box, "lbMessage");
        QTest::mousePress(body, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(body, QPoint(40, 30));
        QTest::mouseRelease(body, Qt::LeftButton, {}, QPoint(40, 30));
        const QPoint dragged = box->pos();
        // Shifts the owner's centre by 10 pixels on each axis. The wait gives a re-centring time
        // to happen, and none may.
        owner.setGeometry(screen.adjusted(0, 0, -20, -20));
        QTest::qWait(20);
        EXPECT_EQ(box->pos(), dragged);
        Esc(box);
    });
    ShowNoticeMessage(QStringLiteral("Kayıt bulunamadı."));
    EXPECT_TRUE(cashier.SawBox());
}
