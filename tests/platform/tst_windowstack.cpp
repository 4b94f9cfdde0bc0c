#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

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
