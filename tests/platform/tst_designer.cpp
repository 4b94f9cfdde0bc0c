/*
 * Lays a FormDesigner over a real, shown window, drives it with synthetic mouse and key events,
 * and checks which control ends up selected and where its geometry lands. The fixture rebuilds the
 * same small window for its tests and switches the designer on last. Drags go through the native
 * window, keys go straight to the overlay, found by its object name, and the results are read back
 * from the controls and from signal counts. Grid snapping is on by default, so tests that count
 * single pixels in drags switch it off first. A closing test without the fixture converts colours
 * to text and back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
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
        // Has no object name, so it must be missing from Controls(), and a click on it at 5,5 must
        // select nothing.
        auto *unnamed = new QLabel(&window);
        unnamed->setGeometry(0, 0, 10, 10);
        designer = new FormDesigner(&window);
        window.show();
        // The drags need the native window handle, and the layout must have placed the edit,
        // before any test starts. A failed ASSERT here in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        designer->SetActive(true);
    }

    // A drag with the left button held, through the window as a user would.
    void Drag(const QPoint &from, const QPoint &to)
    {
        // Events enter at the native window, so Qt picks the receiving widget itself. That lets
        // the same helper show both that the overlay takes the mouse and that an inactive designer
        // does not.
        QWindow *w = window.windowHandle();
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        // The halfway stop gives two moves per drag, so the end position has to follow from the
        // whole distance and not from one single jump.
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }

    // Owns the controls below through Qt's parent links, so the raw pointers must not be deleted
    // by a test.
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
    // Depth first in order of creation: lblIc follows its panel, before pnlKutu. The overlay sits
    // in the same window and has an object name as well, yet must not be listed.
    EXPECT_EQ(names, (QStringList{QStringLiteral("lblEtiket"), QStringLiteral("pnlPanel"),
                                  QStringLiteral("lblIc"), QStringLiteral("pnlKutu"),
                                  QStringLiteral("edtKod")}));
}

TEST_F(DesignerWindow, ClickSelectsTheInnermostNamedControl)
{
    // The label inside the panel covers 320,120 to 380,140 of the window, so 330,130 hits it while
    // 450,250 hits only the panel around it. The last point is bare window.
    struct Case
    {
        QPoint at;
        const char *selected; // null: nothing
    } cases[] = {{{60, 60}, "lblEtiket"}, {{330, 130}, "lblIc"}, {{450, 250}, "pnlPanel"},
                 {{100, 280}, "edtKod"},  {{5, 5}, nullptr},     {{580, 380}, nullptr}};
    for (const Case &c : cases) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, c.at);
        // The two null cases run after edtKod was selected, so they also show that a click on
        // nothing clears the selection.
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
    // One signal for the whole drag, although the mouse moved twice.
    EXPECT_EQ(changed.count(), 1);

    using H = FormDesigner::Handle;
    // The cases build on each other, starting from 80,65 100x30. Left ignores the vertical 50 and
    // keeps the right edge at 200: x 70, width 130. TopLeft then pushes 200 to the right, but the
    // right edge still stays at 200, so x ends at 196 with width 4.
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
        // Asked afresh for each case, because the handles move with the selected control.
        const QPoint at = designer->HandleRect(c.handle).center();
        Drag(at, at + c.by);
        EXPECT_EQ(label->geometry(), c.expected) << int(c.handle);
    }
}

TEST_F(DesignerWindow, MovesAndDraggedEdgesLandOnTheWindowsGrid)
{
    // The expected numbers below hold only for a grid of 8 with snapping on.
    ASSERT_TRUE(designer->SnapToGrid());
    ASSERT_EQ(designer->GridSize(), 8);
    Drag({60, 60}, {90, 75}); // to 80,65
    EXPECT_EQ(label->geometry(), QRect(80, 64, 100, 30));

    using H = FormDesigner::Handle;
    // Again each case starts from the last result. The raw right edge 180 + 21 = 201 snaps to 200
    // and the bottom 94 + 9 = 103 to 104; then the left edge 80 - 13 = 67 snaps to 64, and the
    // width grows to 136.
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
    // Compared in window coordinates: within the panel the label now stands at 35,27, which is off
    // any grid of 8.
    EXPECT_EQ(inner->mapTo(&window, QPoint(0, 0)), QPoint(336, 128));
}

TEST_F(DesignerWindow, DragsPastTheHoldersEdgeStopAtIt)
{
    designer->SetSnapToGrid(false);
    using H = FormDesigner::Handle;
    // The panel is 200x200, so a 60x20 label can go no further than 140,180. A dragged corner
    // stops at the edge while the opposite corner stays put. In the last case only 100 pixels of
    // the panel are visible, which gives x = 100 - 60 = 40.
    struct Case
    {
        const char *what;
        QWidget *control;
        QPoint panelAt; // where the inner label's holder stands
        H handle;       // None: a drag on the body
        QPoint by;
        QRect expected; // in the holder
    } cases[] = {
        {"past the bottom right", inner, {300, 100}, H::None, {200, 250}, {140, 180, 60, 20}},
        {"past the top left", inner, {300, 100}, H::None, {-250, -100}, {0, 0, 60, 20}},
        {"a corner past the far edges",
         inner,
         {300, 100},
         H::BottomRight,
         {200, 250},
         {20, 20, 180, 180}},
        {"a corner past the near edges",
         inner,
         {300, 100},
         H::TopLeft,
         {-100, -100},
         {0, 0, 80, 40}},
        {"off the window", label, {300, 100}, H::None, {495, 330}, {500, 370, 100, 30}},
        // Half the holder lies outside the window: only the visible half counts.
        {"out of sight in its holder", inner, {500, 100}, H::None, {60, 0}, {40, 20, 60, 20}},
    };
    for (const Case &c : cases) {
        // Puts everything back, so unlike the tables above these cases do not depend on their
        // order.
        panel->move(c.panelAt);
        inner->setGeometry(20, 20, 60, 20);
        label->setGeometry(50, 50, 100, 30);
        // Must come before HandleRect, which gives the handles of the selected control.
        designer->Select(c.control);
        const QPoint from = c.handle == H::None ? c.control->mapTo(&window, QPoint(10, 10))
                                                : designer->HandleRect(c.handle).center();
        Drag(from, from + c.by);
        EXPECT_EQ(c.control->geometry(), c.expected) << c.what;
        EXPECT_TRUE(c.control->parentWidget()->rect().contains(c.control->geometry())) << c.what;
    }

    // The arrow keys stop at the edge too.
    panel->move(300, 100);
    // Touches the panel's left and bottom edges (180 + 20 = 200), so moving left, moving down and
    // growing downwards are all blocked.
    inner->setGeometry(0, 180, 60, 20);
    designer->Select(inner);
    QSignalSpy changed(designer, &FormDesigner::ControlChanged);
    auto *overlay = window.findChild<QWidget *>(QStringLiteral("designerOverlay"));
    QTest::keyClick(overlay, Qt::Key_Left);
    QTest::keyClick(overlay, Qt::Key_Down);
    QTest::keyClick(overlay, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(inner->geometry(), QRect(0, 180, 60, 20));
    // A key press that changes nothing must not report a change.
    EXPECT_EQ(changed.count(), 0);
    // Growing to the right still has room, which proves that the keys do reach the designer.
    QTest::keyClick(overlay, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(inner->geometry(), QRect(0, 180, 61, 20));
}

TEST_F(DesignerWindow, AKeyThatFillsItsFrameCarriesTheFrame)
{
    designer->SetSnapToGrid(false);
    auto *frame = new QFrame(&window);
    frame->setObjectName(QStringLiteral("pnlTus"));
    frame->setGeometry(50, 120, 90, 44);
    auto *key = new QLabel(QStringLiteral("Tuş"), frame);
    key->setObjectName(QStringLiteral("lblTus"));
    // Leaves one pixel on each side of the 90x44 frame, so the label has no room of its own to
    // move.
    key->setGeometry(1, 1, 88, 42);
    frame->show();
    designer->Refresh(); // the overlay back on top of the new frame
    EXPECT_EQ(designer->DragTarget(key), frame);
    EXPECT_EQ(designer->DragTarget(inner), inner); // room to move in its panel

    Drag({60, 130}, {90, 150});
    // The label stays the selected control even though the frame is what moves.
    EXPECT_EQ(designer->Selected(), key);
    EXPECT_EQ(frame->geometry(), QRect(80, 140, 90, 44));
    EXPECT_EQ(key->geometry(), QRect(1, 1, 88, 42));
    Drag({90, 150}, {0, 150}); // past the window's left edge
    EXPECT_EQ(frame->geometry(), QRect(0, 140, 90, 44));
    const QPoint corner = designer->HandleRect(FormDesigner::Handle::BottomRight).center();
    Drag(corner, corner + QPoint(10, 6));
    EXPECT_EQ(frame->geometry(), QRect(0, 140, 100, 50));
    // Both grow by 10 and 6, which keeps the one pixel border.
    EXPECT_EQ(key->geometry(), QRect(1, 1, 98, 48));
}

TEST_F(DesignerWindow, ControlsInALayoutAreSelectedButNotMoved)
{
    const QRect before = edit->geometry();
    // The drag starts on the edit, so the press selects it, but its place belongs to the layout.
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
    // Arrows move by one pixel and Shift with an arrow resizes by one. Snapping is still on here,
    // so keys do not follow the grid: 51 is no multiple of 8.
    EXPECT_EQ(label->geometry(), QRect(51, 51, 101, 30));
    QTest::keyClick(overlay, Qt::Key_Escape);
    EXPECT_EQ(exit.count(), 1);
}

TEST_F(DesignerWindow, InactiveDesignerLeavesTheMouseToTheControls)
{
    designer->SetActive(false);
    EXPECT_EQ(designer->Selected(), nullptr);
    // The same drag moves the label to 80,65 when the designer is active without snapping.
    Drag({60, 60}, {90, 75});
    EXPECT_EQ(label->geometry(), QRect(50, 50, 100, 30));
}

TEST(DesignColours, NamesFirstElseBlueGreenRed)
{
    // Colours without a name are written as hex with blue first: 215,107,0 is D7, 6B, 00, which
    // gives $00006BD7.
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
    // Names are matched without regard to case.
    EXPECT_TRUE(DesignTextToColour(QStringLiteral("CLRED"), colour));
    EXPECT_EQ(colour, QColor(255, 0, 0));
    // A plain decimal number is read in the same byte order: 27607 is hex 6BD7, so red is D7 and
    // green 6B.
    EXPECT_TRUE(DesignTextToColour(QStringLiteral("27607"), colour));
    EXPECT_EQ(colour, QColor(215, 107, 0));
    // $1000000 is one above the largest three-byte colour, and 12x shows that trailing characters
    // are not ignored.
    for (const char *bad : {"", "clNoSuch", "$1000000", "-1", "12x"})
        EXPECT_FALSE(DesignTextToColour(QLatin1String(bad), colour)) << bad;
}

} // namespace
