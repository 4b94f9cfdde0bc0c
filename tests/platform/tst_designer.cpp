#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "widgets/FormDesigner.h"

namespace {

// A window with a free-placed label, a panel with a child, and a laid-out edit.
class DesignerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(600, 400);
        label = new QLabel(QStringLiteral("Etiket"), &window);
        label->setObjectName(QStringLiteral("lblEtiket"));
        label->setGeometry(50, 50, 100, 30);
        panel = new QWidget(&window);
        panel->setObjectName(QStringLiteral("pnlPanel"));
        panel->setGeometry(300, 100, 200, 200);
        inner = new QLabel(QStringLiteral("İç"), panel);
        inner->setObjectName(QStringLiteral("lblIc"));
        inner->setGeometry(20, 20, 60, 20);
        boxed = new QWidget(&window);
        boxed->setObjectName(QStringLiteral("pnlKutu"));
        boxed->setGeometry(50, 250, 200, 60);
        auto *layout = new QVBoxLayout(boxed);
        edit = new QLineEdit(boxed);
        edit->setObjectName(QStringLiteral("edtKod"));
        layout->addWidget(edit);
        auto *unnamed = new QLabel(&window);
        unnamed->setGeometry(0, 0, 10, 10);
        designer = new FormDesigner(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        designer->SetActive(true);
    }

    // A drag with the left button held, through the window as a user would.
    void Drag(const QPoint &from, const QPoint &to)
    {
        QWindow *w = window.windowHandle();
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }

    QWidget window;
    QLabel *label, *inner;
    QWidget *panel, *boxed;
    QLineEdit *edit;
    FormDesigner *designer;
};

TEST_F(DesignerWindow, ListsNamedControlsOnlyAndHidesItsOverlayFromThem)
{
    QStringList names;
    for (QWidget *w : designer->Controls())
        names.append(w->objectName());
    EXPECT_EQ(names, (QStringList{QStringLiteral("lblEtiket"), QStringLiteral("pnlPanel"),
                                  QStringLiteral("lblIc"), QStringLiteral("pnlKutu"),
                                  QStringLiteral("edtKod")}));
}

TEST_F(DesignerWindow, ClickSelectsTheInnermostNamedControl)
{
    struct Case
    {
        QPoint at;
        const char *selected; // null: nothing
    } cases[] = {{{60, 60}, "lblEtiket"}, {{330, 130}, "lblIc"}, {{450, 250}, "pnlPanel"},
                 {{100, 280}, "edtKod"},  {{5, 5}, nullptr},     {{580, 380}, nullptr}};
    for (const Case &c : cases) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, c.at);
        QWidget *s = designer->Selected();
        if (c.selected)
            EXPECT_EQ(s ? s->objectName() : QString(), QLatin1String(c.selected)) << c.at.x();
        else
            EXPECT_EQ(s, nullptr) << c.at.x();
    }
}

TEST_F(DesignerWindow, DragMovesAndHandlesResize)
{
    designer->SetSnapToGrid(false); // free placement, pixel by pixel
    QSignalSpy changed(designer, &FormDesigner::ControlChanged);
    Drag({60, 60}, {90, 75});
    EXPECT_EQ(label->geometry(), QRect(80, 65, 100, 30));
    EXPECT_EQ(changed.count(), 1);

    using H = FormDesigner::Handle;
    struct Case
    {
        H handle;
        QPoint by;
        QRect expected;
    } cases[] = {
        {H::BottomRight, {20, 10}, QRect(80, 65, 120, 40)},
        {H::Left, {-10, 50}, QRect(70, 65, 130, 40)},
        {H::Top, {0, 5}, QRect(70, 70, 130, 35)},
        {H::TopLeft, {200, 0}, QRect(196, 70, 4, 35)}, // stops at the smallest width
    };
    for (const Case &c : cases) {
        const QPoint at = designer->HandleRect(c.handle).center();
        Drag(at, at + c.by);
        EXPECT_EQ(label->geometry(), c.expected) << int(c.handle);
    }
}

TEST_F(DesignerWindow, MovesAndDraggedEdgesLandOnTheWindowsGrid)
{
    ASSERT_TRUE(designer->SnapToGrid());
    ASSERT_EQ(designer->GridSize(), 8);
    Drag({60, 60}, {90, 75}); // to 80,65
    EXPECT_EQ(label->geometry(), QRect(80, 64, 100, 30));

    using H = FormDesigner::Handle;
    struct Case
    {
        H handle;
        QPoint by;
        QRect expected;
    } cases[] = {
        {H::BottomRight, {21, 9}, QRect(80, 64, 120, 40)}, // right edge 200, bottom 104
        {H::Left, {-13, 0}, QRect(64, 64, 136, 40)},       // only the dragged edge moves
        {H::Top, {0, 3}, QRect(64, 64, 136, 40)},          // too little to reach the next line
    };
    for (const Case &c : cases) {
        const QPoint at = designer->HandleRect(c.handle).center();
        Drag(at, at + c.by);
        EXPECT_EQ(label->geometry(), c.expected) << int(c.handle);
    }

    // A control inside a panel snaps to the window's grid, not the panel's.
    panel->move(301, 101);
    Drag({331, 131}, {344, 137}); // the inner label from 321,121 to 334,127
    EXPECT_EQ(inner->mapTo(&window, QPoint(0, 0)), QPoint(336, 128));
}

TEST_F(DesignerWindow, ControlsInALayoutAreSelectedButNotMoved)
{
    const QRect before = edit->geometry();
    Drag({100, 280}, {150, 330});
    EXPECT_EQ(designer->Selected(), edit);
    EXPECT_FALSE(designer->IsMovable(edit));
    EXPECT_EQ(edit->geometry(), before);
}

TEST_F(DesignerWindow, KeysMoveResizeAndEscAsksToLeave)
{
    designer->Select(label);
    QSignalSpy exit(designer, &FormDesigner::ExitRequested);
    auto *overlay = window.findChild<QWidget *>(QStringLiteral("designerOverlay"));
    ASSERT_NE(overlay, nullptr);
    QTest::keyClick(overlay, Qt::Key_Right);
    QTest::keyClick(overlay, Qt::Key_Down);
    QTest::keyClick(overlay, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(label->geometry(), QRect(51, 51, 101, 30));
    QTest::keyClick(overlay, Qt::Key_Escape);
    EXPECT_EQ(exit.count(), 1);
}

TEST_F(DesignerWindow, InactiveDesignerLeavesTheMouseToTheControls)
{
    designer->SetActive(false);
    EXPECT_EQ(designer->Selected(), nullptr);
    Drag({60, 60}, {90, 75});
    EXPECT_EQ(label->geometry(), QRect(50, 50, 100, 30));
}

TEST(DesignColours, NamesFirstElseBlueGreenRed)
{
    struct Case
    {
        QColor colour;
        const char *text;
    } cases[] = {{QColor(255, 255, 255), "clWhite"},
                 {QColor(0, 0, 0), "clBlack"},
                 {QColor(215, 107, 0), "$00006BD7"},
                 {QColor(33, 208, 239), "$00EFD021"}};
    for (const Case &c : cases) {
        EXPECT_EQ(ColourToDesignText(c.colour), QLatin1String(c.text));
        QColor back;
        ASSERT_TRUE(DesignTextToColour(QLatin1String(c.text), back)) << c.text;
        EXPECT_EQ(back.rgb(), c.colour.rgb()) << c.text;
    }
    QColor colour;
    EXPECT_TRUE(DesignTextToColour(QStringLiteral("CLRED"), colour));
    EXPECT_EQ(colour, QColor(255, 0, 0));
    EXPECT_TRUE(DesignTextToColour(QStringLiteral("27607"), colour));
    EXPECT_EQ(colour, QColor(215, 107, 0));
    for (const char *bad : {"", "clNoSuch", "$1000000", "-1", "12x"})
        EXPECT_FALSE(DesignTextToColour(QLatin1String(bad), colour)) << bad;
}

} // namespace
