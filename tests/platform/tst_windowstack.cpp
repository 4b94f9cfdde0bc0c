#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "widgets/WindowFrame.h"
#include "widgets/WindowStack.h"

namespace {

// Counts the times the windowing system blocks a window's input.
class BlockCounter : public QObject
{
public:
    int blocked = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            ++blocked;
        return false;
    }
};

// Runs `step` inside the event loop of the modal dialog once it is up, then closes it.
void WhileModalIsUp(QDialog &modal, const std::function<void()> &step)
{
    QTimer::singleShot(0, &modal, [&modal, step] {
        step();
        modal.reject();
    });
    modal.exec();
}

class WindowStackTest : public ::testing::Test
{
protected:
    void SetUp() override { WindowStack::Install(); }
};

} // namespace

TEST_F(WindowStackTest, AScreenShownOverAModalOneTakesTheInput)
{
    QDialog menu;
    menu.setObjectName(QStringLiteral("menu"));
    QWidget screen;
    BlockCounter counter;
    screen.installEventFilter(&counter);
    WhileModalIsUp(menu, [&] {
        screen.show();
        QApplication::processEvents();
        EXPECT_EQ(counter.blocked, 0) << "the screen is usable while the menu waits beneath it";
        ASSERT_TRUE(screen.windowHandle());
        EXPECT_EQ(screen.windowHandle()->transientParent(), menu.windowHandle());
        // A dialog of the screen blocks it, and lies over it.
        QDialog dialog;
        WhileModalIsUp(dialog, [&] {
            EXPECT_EQ(dialog.windowHandle()->transientParent(), screen.windowHandle());
        });
        screen.hide();
    });
    EXPECT_EQ(counter.blocked, 1) << "only by its own dialog";
}

TEST_F(WindowStackTest, ADialogOverAWindowThatStaysOnTopStaysOnTopToo)
{
    QWidget splash(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    splash.show();
    QDialog question;
    WhileModalIsUp(question, [&] {
        EXPECT_EQ(question.windowHandle()->transientParent(), splash.windowHandle());
        EXPECT_TRUE(question.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    });
    QDialog later; // no longer over anything that stays on top
    splash.hide();
    WhileModalIsUp(later, [&] {
        EXPECT_FALSE(later.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    });
}

TEST_F(WindowStackTest, ClosingAScreenGivesTheInputBackToTheOneBeneath)
{
    QDialog menu;
    WhileModalIsUp(menu, [&] {
        QPointer<QWidget> screen = new QWidget;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        screen->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &menu; }));
    });
}

namespace {

// Types `text` as the keyboard does: into the window that has the focus.
void TypeIntoFocusWindow(const QString &text)
{
    for (const QChar c : text) {
        QWindow *focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, c.toLatin1());
    }
}

// The sales screen of the story: a plain window with an entry field.
struct Screen
{
    QWidget window;
    QLineEdit *entry = new QLineEdit(&window);
    Screen()
    {
        window.setObjectName(QStringLiteral("screen"));
        entry->setObjectName(QStringLiteral("entry"));
    }
};

QWidget *TransientOwner(const QWidget &w)
{
    const QWindow *parent = w.windowHandle() ? w.windowHandle()->transientParent() : nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (parent && top->windowHandle() == parent)
            return top;
    }
    return nullptr;
}

} // namespace

TEST_F(WindowStackTest, ParentlessWindowsAfterAWaitFormBelongToTheScreenNotTheMenuBeneath)
{
    QDialog menu;
    menu.setObjectName(QStringLiteral("menu"));
    Screen screen;
    QStringList owners;
    WhileModalIsUp(menu, [&] {
        screen.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen.window));
        screen.entry->setFocus();
        // A wait form and the two notices after it, none with a parent, each
        // shown while nothing is active for a moment.
        const auto modal = [&](const QString &name, Qt::WindowFlags flags) {
            QDialog box(nullptr, flags);
            box.setObjectName(name);
            WhileModalIsUp(box, [&] {
                QWidget *owner = TransientOwner(box);
                owners << (owner ? owner->objectName() : QStringLiteral("-"));
            });
        };
        const Qt::WindowFlags onTop =
            Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
        modal(QStringLiteral("wait"), onTop);
        // As after a wait form, when no window is active for a moment.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        QApplication::setActiveWindow(nullptr);
#endif
        modal(QStringLiteral("notice1"), onTop);
        modal(QStringLiteral("notice2"), onTop);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen.window; }))
            << "the input goes back to the screen the notices came from";
        EXPECT_EQ(QApplication::focusWidget(), screen.entry);
        TypeIntoFocusWindow(QStringLiteral("869"));
        EXPECT_EQ(screen.entry->text(), QStringLiteral("869"));
        screen.window.hide();
    });
    EXPECT_EQ(owners, (QStringList{"screen", "screen", "screen"}));
}

TEST_F(WindowStackTest, AModalMenuActivatedBeneathItsScreenGivesTheInputBack)
{
    QDialog menu;
    Screen screen;
    WhileModalIsUp(menu, [&] {
        screen.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen.window));
        screen.entry->setFocus();
        // As a window manager's focus fallback or a click on the menu would.
        menu.activateWindow();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen.window; }));
        TypeIntoFocusWindow(QStringLiteral("12"));
        EXPECT_EQ(screen.entry->text(), QStringLiteral("12"));
        // A dialog of the screen still takes the input from it.
        QDialog dialog;
        WhileModalIsUp(dialog, [&] {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
            screen.window.activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }))
                << "a blocked screen does not keep the input";
        });
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen.window; }));
        screen.window.hide();
    });
}

TEST_F(WindowStackTest, ADialogWhoseParentIsTheMenuBeneathJoinsTheScreenOverIt)
{
    QDialog menu;
    Screen screen;
    WhileModalIsUp(menu, [&] {
        screen.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen.window));
        QDialog dialog(&menu);
        WhileModalIsUp(dialog, [&] {
            EXPECT_EQ(dialog.windowHandle()->transientParent(), screen.window.windowHandle());
        });
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen.window; }));
        EXPECT_EQ(WindowStack::TopmostScreen(), &screen.window);
        screen.window.hide();
    });
}

TEST(WindowFrame, AFrameSmallerThanItsWindowGivesWayToTheWindow)
{
    const struct
    {
        const char *name;
        QRect frame, window, sound;
    } cases[] = {
        {"framed", {10, 10, 1280, 1050}, {10, 36, 1280, 1024}, {10, 10, 1280, 1050}},
        {"frameless", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        // Margins read while the window manager's frame was still 1 x 1.
        {"read half way", {0, 0, 1, 1}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        {"not yet shown", {0, 0, 0, 0}, {}, {0, 0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowFrame::Sound(c.frame, c.window), c.sound) << c.name;
}
