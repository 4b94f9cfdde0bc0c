/*
 * Tests LayoutAudit on control maps built by hand and on the map that ControlMap::Snapshot() makes
 * of real Qt widgets. The hand-made maps start from Dialog(), which has no fault, and With() or
 * OverItsOwner() changes what a case is about. Cases() pairs the maps with the checks they must
 * raise, and whole lists are compared, so a surplus finding fails a case just as a missing one
 * does. The second test keeps one dialog alive and takes a new snapshot after each change to its
 * widgets. Rectangles in the hand-made maps are in screen coordinates, also for nested controls.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QTest>

#include "LayoutAudit.h"
#include "widgets/ControlMap.h"

using LayoutAudit::Check;

namespace {

// The last two values are width and height, not the far corner: R(240, 210, 150, 24) ends at x 390
// and y 234.
QJsonArray R(int x, int y, int w, int h)
{
    return {x, y, w, h};
}

// The parent gives the nesting, while r stays in screen coordinates. A higher z is drawn later:
// the edit at 4 lies over the title at 2 wherever they meet.
QJsonObject Control(const QString &parent, const QJsonArray &r, int z,
                    const QString &kind = QStringLiteral("label"))
{
    return {{QStringLiteral("parent"), parent},
            {QStringLiteral("r"), r},
            {QStringLiteral("z"), z},
            {QStringLiteral("kind"), kind}};
}

// A 1024 x 768 screen with a 400 x 300 dialog at (100, 100): its title on the
// title panel, a caption and an edit beneath, all fitting.
QJsonObject Dialog()
{
    // The title fills the lowest 25 px of the 97 px panel, directly below the 72 px image, so they
    // touch without overlapping. "tw" and "th" are the size of the text and "room" is the space
    // for it: 60 x 23 in 400 x 25 fits.
    QJsonObject title = Control(QStringLiteral("pnlInheritedMenuBar"), R(100, 172, 400, 25), 2);
    title[QStringLiteral("text")] = QStringLiteral("Ödeme");
    title[QStringLiteral("tw")] = 60;
    title[QStringLiteral("th")] = 23;
    title[QStringLiteral("room")] = QJsonArray{400, 25};
    // Ends at x 230, 10 px before the edit begins at 240. Its text needs 50 x 14 of the 120 x 20
    // available, so a case can cause a fault by changing one of these numbers.
    QJsonObject caption = Control(QStringLiteral("formTest"), R(110, 210, 120, 20), 3);
    caption[QStringLiteral("text")] = QStringLiteral("Toplam");
    caption[QStringLiteral("tw")] = 50;
    caption[QStringLiteral("th")] = 14;
    caption[QStringLiteral("room")] = QJsonArray{120, 20};
    const QJsonObject controls{
        {QStringLiteral("pnlInheritedMenuBar"),
         Control(QStringLiteral("formTest"), R(100, 100, 400, 97), 0, QStringLiteral("panel"))},
        {QStringLiteral("imgInheritedMenuBar"),
         Control(QStringLiteral("pnlInheritedMenuBar"), R(100, 100, 400, 72), 1,
                 QStringLiteral("image"))},
        {QStringLiteral("lblInheritedMenuBar"), title},
        {QStringLiteral("lblToplam"), caption},
        {QStringLiteral("edtTutar"),
         Control(QStringLiteral("formTest"), R(240, 210, 150, 24), 4, QStringLiteral("edit"))},
    };
    // The frame and the origin are the same, as for a window without decoration. Both scales are
    // 1, so the fonts match the geometry until a case changes one of them.
    const QJsonObject window{
        {QStringLiteral("name"), QStringLiteral("formTest")},
        {QStringLiteral("frame"), R(100, 100, 400, 300)},
        {QStringLiteral("origin"), R(100, 100, 400, 300)},
        {QStringLiteral("dialog"), true},
        {QStringLiteral("titleControl"), QStringLiteral("lblInheritedMenuBar")},
        {QStringLiteral("fontScale"), 1.0},
        {QStringLiteral("geometryScale"), QJsonArray{1.0, 1.0}},
        {QStringLiteral("controls"), controls},
    };
    return {{QStringLiteral("screen"), R(0, 0, 1024, 768)},
            {QStringLiteral("active"), QStringLiteral("formTest")},
            {QStringLiteral("windows"), QJsonArray{window}}};
}

// Changes one control (or the window, for an empty name) of the dialog's map.
QJsonObject With(const QString &control, const std::function<void(QJsonObject &)> &change)
{
    // toObject() and toArray() return copies, so a change reaches the result only because each
    // level is put back: the control into the controls, those into the window, the window into the
    // root.
    QJsonObject root = Dialog();
    QJsonObject window = root[QStringLiteral("windows")].toArray().at(0).toObject();
    if (control.isEmpty()) {
        change(window);
    } else {
        QJsonObject controls = window[QStringLiteral("controls")].toObject();
        // A name that the dialog does not have gives an empty object here, so a misspelt one would
        // add a new control instead of changing an existing one.
        QJsonObject c = controls[control].toObject();
        change(c);
        // A change that empties the object takes the control out of the map; the case of the
        // dialog without its title relies on this.
        if (c.isEmpty())
            controls.remove(control);
        else
            controls[control] = c;
        window[QStringLiteral("controls")] = controls;
    }
    root[QStringLiteral("windows")] = QJsonArray{window};
    return root;
}

// The dialog over a screen that owns it, the dialog's frame at `at`.
QJsonObject OverItsOwner(const QRect &owner, const QPoint &at)
{
    QJsonObject root = Dialog();
    QJsonObject dialog = root[QStringLiteral("windows")].toArray().at(0).toObject();
    // In a 1024 x 768 owner the middle is at (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234. For
    // the owner at (700, 500) sized 300 x 200 it would be x 650, but the dialog would then end at
    // 1050, so 624 is the furthest position that stays on the screen. Its y of 449 comes from a
    // centre at 599, as QRect::center() rounds it.
    const QRect frame(at, QSize(400, 300));
    dialog[QStringLiteral("frame")] = R(frame.x(), frame.y(), frame.width(), frame.height());
    dialog[QStringLiteral("origin")] = dialog[QStringLiteral("frame")];
    dialog[QStringLiteral("owner")] = QStringLiteral("formSalesTransactions");
    // The dialog's controls move with it.
    QJsonObject controls = dialog[QStringLiteral("controls")].toObject();
    // For `at` (312, 234) the title goes from (100, 172) to (312, 306). Controls left at their old
    // places would lie partly outside the moved frame and raise findings that the case is not
    // about.
    for (auto it = controls.begin(); it != controls.end(); ++it) {
        QJsonObject c = it.value().toObject();
        const QJsonArray r = c[QStringLiteral("r")].toArray();
        c[QStringLiteral("r")] =
            R(r[0].toInt() - 100 + at.x(), r[1].toInt() - 100 + at.y(), r[2].toInt(), r[3].toInt());
        // it.value() refers to the entry inside `controls`, so this assignment writes the moved
        // control back.
        it.value() = c;
    }
    dialog[QStringLiteral("controls")] = controls;
    const QJsonObject screen{
        {QStringLiteral("name"), QStringLiteral("formSalesTransactions")},
        {QStringLiteral("frame"), R(owner.x(), owner.y(), owner.width(), owner.height())},
        {QStringLiteral("controls"), QJsonObject{}},
    };
    // The dialog names its owner and the audit is asked for the dialog by name. The owner has no
    // controls, so it adds only its frame.
    root[QStringLiteral("windows")] = QJsonArray{dialog, screen};
    return root;
}

// One map with what the audit must say about it.
struct Case
{
    const char *what;
    QJsonObject map;
    // In the order in which Audit reports them; an empty list means that no finding is allowed.
    QList<Check> expected;
    QStringList names; // the controls the last finding names
};

QList<Case> Cases()
{
    // In the first cases the edit at (200, 205) covers 30 x 19 px of the caption, which spans x
    // 110 to 230 and y 210 to 230. Moved to x 420 it ends at 570, past the window's edge at 500.
    // With a clip 60 px wide only part of its 150 px shows, and the finding names the holder as
    // well as the edit.
    return {
        {"a tidy dialog", Dialog(), {}, {}},
        {"an edit over its caption",
         With(QStringLiteral("edtTutar"),
              [](QJsonObject &c) { c[QStringLiteral("r")] = R(200, 205, 150, 24); }),
         {Check::Overlap},
         {QStringLiteral("lblToplam"), QStringLiteral("edtTutar")}},
        {"a picture beneath a caption is its backdrop",
         With(QStringLiteral("lblToplam"),
              [](QJsonObject &c) {
                  // The caption becomes a sibling of the image and lies wholly within it, from
                  // (110, 110) to (230, 130). This is an overlap in numbers only, and the audit
                  // must let it pass.
                  c[QStringLiteral("parent")] = QStringLiteral("pnlInheritedMenuBar");
                  c[QStringLiteral("r")] = R(110, 110, 120, 20);
              }),
         {},
         {}},
        {"a control past the window's edge",
         With(QStringLiteral("edtTutar"),
              [](QJsonObject &c) { c[QStringLiteral("r")] = R(420, 210, 150, 24); }),
         {Check::OutsideWindow},
         {QStringLiteral("edtTutar")}},
        {"a key its holder cuts",
         With(QStringLiteral("edtTutar"),
              [](QJsonObject &c) { c[QStringLiteral("clip")] = R(240, 210, 60, 24); }),
         {Check::Clipped},
         {QStringLiteral("edtTutar"), QStringLiteral("formTest")}},
        {"a scroll area's page larger than the window is scrolled, not cut",
         With(QStringLiteral("edtTutar"),
              [](QJsonObject &c) {
                  // The page runs down to y 1110 in a window that ends at 400, and the clip shows
                  // only 180 px of it. Without the "scrolled" mark this would look like the two
                  // faults of the cases above.
                  c[QStringLiteral("r")] = R(240, 210, 150, 900);
                  c[QStringLiteral("clip")] = R(240, 210, 150, 180);
                  c[QStringLiteral("scrolled")] = true;
              }),
         {},
         {}},
        {"a window off the screen",
         With({},
              [](QJsonObject &w) {
                  // From x 800 a width of 400 reaches 1200 on a screen 1024 wide.
                  w[QStringLiteral("frame")] = R(800, 100, 400, 300);
                  w[QStringLiteral("origin")] = R(800, 100, 400, 300);
                  // The controls would still be at their old places, outside the moved frame, so
                  // they are dropped to leave one fault.
                  QJsonObject controls;
                  w[QStringLiteral("controls")] = controls;
                  // With the title gone too, a window still marked as a dialog would be reported
                  // for its hidden title.
                  w[QStringLiteral("dialog")] = false;
              }),
         {Check::OffScreen},
         {}},
        {"a caption wider than its label",
         With(QStringLiteral("lblToplam"),
              [](QJsonObject &c) {
                  c[QStringLiteral("text")] = QStringLiteral("Belge Tipi : Toptan Satış Faturası");
                  // The label and its room stay 120 px wide, so 230 px of text cannot fit.
                  c[QStringLiteral("tw")] = 230;
              }),
         {Check::TextTooWide},
         {QStringLiteral("lblToplam")}},
        {"a wrapped caption taller than its label",
         With(QStringLiteral("lblToplam"),
              [](QJsonObject &c) {
                  // For a wrapped caption the height decides: 42 px of text against 20 px of room,
                  // while the width of 50 still fits. The same check reports it.
                  c[QStringLiteral("wrap")] = true;
                  c[QStringLiteral("th")] = 42;
              }),
         {Check::TextTooWide},
         {QStringLiteral("lblToplam")}},
        {"a grid header cut",
         With(QStringLiteral("edtTutar"),
              [](QJsonObject &c) {
                  c[QStringLiteral("kind")] = QStringLiteral("grid");
                  // Each header section is measured by itself: "Miktar" needs 50 of its 72 px, the
                  // second needs 130 and has 52. The finding names the grid, not the section.
                  c[QStringLiteral("sections")] = QJsonArray{
                      QJsonObject{{QStringLiteral("text"), QStringLiteral("Miktar")},
                                  {QStringLiteral("w"), 80},
                                  {QStringLiteral("room"), 72},
                                  {QStringLiteral("tw"), 50}},
                      QJsonObject{{QStringLiteral("text"), QStringLiteral("Malzeme Açıklaması")},
                                  {QStringLiteral("w"), 60},
                                  {QStringLiteral("room"), 52},
                                  {QStringLiteral("tw"), 130}}};
              }),
         {Check::TextTooWide},
         {QStringLiteral("edtTutar")}},
        {"an edit drawn over the title",
         With(QStringLiteral("edtTutar"),
              [](QJsonObject &c) { c[QStringLiteral("r")] = R(240, 180, 150, 24); }),
         {Check::Overlap, Check::TitleCovered},
         {QStringLiteral("lblInheritedMenuBar"), QStringLiteral("edtTutar")}},
        {"a keypad over the title is named once, not by each of its keys",
         With({},
              [](QJsonObject &w) {
                  // The keypad spans x 400 to 490 and y 160 to 360, over the title at y 172 to 197
                  // but clear of the edit that ends at x 390. Its key also lies over the title,
                  // yet only the outermost control is to be named, or a full keypad would give one
                  // finding per key.
                  QJsonObject controls = w[QStringLiteral("controls")].toObject();
                  controls[QStringLiteral("frmNumpad1")] = Control(
                      QStringLiteral("formTest"), R(400, 160, 90, 200), 5, QStringLiteral("panel"));
                  controls[QStringLiteral("lblNormal_7")] = Control(
                      QStringLiteral("frmNumpad1"), R(410, 170, 50, 50), 6, QStringLiteral("key"));
                  w[QStringLiteral("controls")] = controls;
              }),
         {Check::Overlap, Check::TitleCovered},
         {QStringLiteral("lblInheritedMenuBar"), QStringLiteral("frmNumpad1")}},
        {"a dialog without its title",
         With(QStringLiteral("lblInheritedMenuBar"), [](QJsonObject &c) { c = {}; }),
         {Check::TitleHidden},
         {QStringLiteral("lblInheritedMenuBar")}},
        {"a dialog with an empty title",
         With(QStringLiteral("lblInheritedMenuBar"),
              [](QJsonObject &c) { c[QStringLiteral("text")] = QString(); }),
         {Check::TitleHidden},
         {QStringLiteral("lblInheritedMenuBar")}},
        {"fonts left at the design size on a large screen",
         With({},
              [](QJsonObject &w) {
                  // These are the factors from 1024 x 768 to 1920 x 1080. The font scale stays at
                  // 1, and that mismatch is the fault; the frame is left alone, because the check
                  // goes by the scales.
                  w[QStringLiteral("geometryScale")] = QJsonArray{1.875, 1.40625};
              }),
         {Check::FontScale},
         {}},
        {"a dialog over the middle of its owner",
         OverItsOwner(QRect(0, 0, 1024, 768), {312, 234}),
         {},
         {}},
        {"a box in the top-left corner of the screen that owns it",
         OverItsOwner(QRect(0, 0, 1024, 768), {0, 0}),
         {Check::OffCentre},
         {QStringLiteral("formSalesTransactions")}},
        {"over the middle of an owner near the edge, moved inside the screen",
         OverItsOwner(QRect(700, 500, 300, 200), {624, 449}),
         {},
         {}},
        {"fonts grown with the height",
         With({},
              [](QJsonObject &w) {
                  w[QStringLiteral("geometryScale")] = QJsonArray{1.875, 1.40625};
                  // Close to the vertical factor of 1.40625 and far from the horizontal 1.875: the
                  // fonts are expected to follow the height, and a small difference is accepted.
                  w[QStringLiteral("fontScale")] = 1.4;
              }),
         {},
         {}},
    };
}

} // namespace

TEST(LayoutAudit, EachFaultOfAHandMadeMapIsFoundAndNothingElse)
{
    for (const Case &c : Cases()) {
        // All cases fail at the same source lines, so the trace is what tells which one it was.
        SCOPED_TRACE(c.what);
        const QList<LayoutAudit::Finding> found =
            LayoutAudit::Audit(c.map, QStringLiteral("formTest"));
        QList<Check> checks;
        for (const LayoutAudit::Finding &f : found)
            checks.append(f.check);
        // Compares the order as well as the contents, so the lists in Cases() depend on the
        // sequence in which Audit runs its checks.
        EXPECT_EQ(checks, c.expected);
        // Only the last finding's controls are compared. Where an edit lies over the title, that
        // is the TitleCovered finding, not the Overlap before it.
        if (!found.isEmpty() && !c.names.isEmpty()) {
            EXPECT_EQ(found.last().controls.join(QLatin1Char(' ')).toStdString(),
                      c.names.join(QLatin1Char(' ')).toStdString());
            // The description has to carry the window's name and the screen size taken from the
            // map.
            const QString line = LayoutAudit::Describe(found.last(), c.map);
            EXPECT_TRUE(line.contains(QLatin1String("formTest at 1024x768"))) << line.toStdString();
        }
    }
}

// The map the till writes from real widgets carries what the checks read.
TEST(LayoutAudit, TheTillsControlMapOfRealWidgetsShowsTheirFaults)
{
    // Declared on the stack and parent of all the widgets below, so they are deleted with it.
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("formTest"));
    dialog.resize(400, 300);
    auto *panel = new QFrame(&dialog);
    panel->setObjectName(QStringLiteral("pnlInheritedMenuBar"));
    panel->setGeometry(0, 0, 400, 97);
    auto *title = new QLabel(QStringLiteral("Fiyat Gör"), panel);
    title->setObjectName(QStringLiteral("lblInheritedMenuBar"));
    QFont big(QStringLiteral("Arial"));
    // Set in pixels rather than points, so the size in the map does not depend on the screen's
    // resolution.
    big.setPixelSize(20);
    title->setFont(big);
    title->setGeometry(0, 62, 400, 35);
    auto *type = new QLabel(QStringLiteral("Belge Tipi : Toptan Satış Faturası"), &dialog);
    type->setObjectName(QStringLiteral("lblBelgeTipi"));
    // Only 8 px wide, so the text is too wide whatever font the test machine has.
    type->setGeometry(10, 110, 8, 20);
    auto *wrapped = new QLabel(QStringLiteral("Kalan tutar nakit olarak ödenecek"), &dialog);
    wrapped->setObjectName(QStringLiteral("lblKalan"));
    wrapped->setWordWrap(true);
    // Roomy enough for now: this label must raise nothing in the first audit and is narrowed
    // further down.
    wrapped->setGeometry(10, 140, 300, 40);
    // Created after the title panel: drawn over the title.
    auto *edit = new QLineEdit(&dialog);
    // Spans y 80 to 104, so it covers the lower part of the title and crosses the panel's edge at
    // 97. This gives two findings: an overlap with the panel, which is its sibling, and a covered
    // title.
    edit->setObjectName(QStringLiteral("edtTutar"));
    edit->setGeometry(100, 80, 150, 24);
    auto *key = new QLabel(QStringLiteral("Tamam"), &dialog);
    key->setObjectName(QStringLiteral("lblButtons_Tamam"));
    // The property is what makes the map list this label as a "key"; its class is the same as that
    // of the other labels.
    key->setProperty("ruvoLabelButtonRole", true);
    key->setGeometry(30, 200, 120, 40);
    auto *over = new QLabel(QStringLiteral("Vazgeç"), &dialog);
    over->setObjectName(QStringLiteral("lblButtons_Vazgec"));
    // Starts at x 120 while the first button reaches 150, so the two share a strip of 30 x 30 px.
    over->setGeometry(120, 210, 120, 40);
    dialog.show();
    // The snapshot has to show widgets that are visible on the screen, so it waits until the
    // window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // The dialog is the only window here, so the first entry is the one wanted.
    const QJsonObject root = QJsonDocument::fromJson(ControlMap::Snapshot()).object();
    const QJsonObject map = root[QStringLiteral("windows")].toArray().at(0).toObject();
    const QJsonObject controls = map[QStringLiteral("controls")].toObject();
    EXPECT_TRUE(map[QStringLiteral("dialog")].toBool());
    EXPECT_EQ(map[QStringLiteral("titleControl")].toString(),
              QStringLiteral("lblInheritedMenuBar"));
    EXPECT_DOUBLE_EQ(map[QStringLiteral("fontScale")].toDouble(), 1.0) << "20 px: the design's";
    EXPECT_EQ(controls[QStringLiteral("lblInheritedMenuBar")][QStringLiteral("parent")].toString(),
              QStringLiteral("pnlInheritedMenuBar"));
    EXPECT_EQ(controls[QStringLiteral("lblButtons_Tamam")][QStringLiteral("kind")].toString(),
              QStringLiteral("key"));
    EXPECT_EQ(controls[QStringLiteral("lblInheritedMenuBar")][QStringLiteral("font")].toInt(), 20);

    QStringList found;
    for (const LayoutAudit::Finding &f : LayoutAudit::Audit(root, QStringLiteral("formTest"))) {
        if (f.check != Check::FontScale) // the offscreen screen is not 1024 x 768
            found << LayoutAudit::Name(f.check) + QLatin1Char(' ') +
                         f.controls.join(QLatin1Char(' '));
    }
    // Sorted so that the comparison does not depend on the order of the checks; the expected list
    // below must therefore stay in alphabetical order.
    found.sort();
    const QStringList expected{QStringLiteral("overlap lblButtons_Tamam lblButtons_Vazgec"),
                               QStringLiteral("overlap pnlInheritedMenuBar edtTutar"),
                               QStringLiteral("text-too-wide lblBelgeTipi"),
                               QStringLiteral("title-covered lblInheritedMenuBar edtTutar")};
    EXPECT_EQ(found.join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());

    // Grown to its text, the label passes; the wrapped one is short enough to wrap.
    type->setGeometry(10, 110, type->sizeHint().width() + 2, 20);
    wrapped->setGeometry(10, 140, 120, 20);
    // A snapshot is a fixed picture of the widgets, so the new sizes show only in a new one.
    const QJsonObject after = QJsonDocument::fromJson(ControlMap::Snapshot()).object();
    QStringList wide;
    for (const LayoutAudit::Finding &f : LayoutAudit::Audit(after, QStringLiteral("formTest"))) {
        // The overlaps and the covered title are still there; only the text findings matter for
        // this step.
        if (f.check == Check::TextTooWide)
            wide << f.controls;
    }
    EXPECT_EQ(wide.join(QLatin1Char(' ')).toStdString(), "lblKalan")
        << "three lines need more than 20 px";

    // A window that keeps its design size grows by nothing: its design fonts fit it.
    dialog.setProperty("ruvoUnscaled", true);
    const QJsonObject unscaled = QJsonDocument::fromJson(ControlMap::Snapshot()).object();
    // Must be exactly 1 on both axes whatever the size of the test screen. The extra parentheses
    // keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(unscaled[QStringLiteral("windows")]
                  .toArray()
                  .at(0)[QStringLiteral("geometryScale")]
                  .toArray(),
              (QJsonArray{1.0, 1.0}));
    // The font check, left out of the first audit because of the screen's size, can be tested
    // here, as the scale no longer depends on the screen.
    for (const LayoutAudit::Finding &f : LayoutAudit::Audit(unscaled, QStringLiteral("formTest")))
        EXPECT_NE(f.check, Check::FontScale) << LayoutAudit::Describe(f, unscaled).toStdString();
}
