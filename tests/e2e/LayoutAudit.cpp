/*
 * Judges one window of the till's control map, a JSON description of windows and controls, and
 * returns what is wrong as a list of findings. Audit looks the window up, checks its place on the
 * screen and over its owner, then goes through its controls for position, cut edges and text
 * width, and ends with overlaps, the title and the font scale. The rectangles are compared with a
 * few pixels of slack, because rescaling and halving round. A value that the map leaves out turns
 * into an empty rectangle or a default, and the check that needs it is then skipped or falls back
 * to another value. Nothing is kept between calls, so the same map gives the same findings.
 */
#include "LayoutAudit.h"

#include <algorithm>
#include <cmath>

#include <QJsonArray>
#include <QRect>

namespace LayoutAudit {

namespace {

// Every kind of finding fails a test.
struct Rule
{
    Check check;
    const char *name;
    // Read through Fails(): the caller turns a finding into a test failure when this is true and
    // merely prints it otherwise.
    bool fails;
};

// One row for each value of Check. A new kind needs its row here, since RuleOf falls back to the
// first row and would report it as "overlap".
constexpr Rule kRules[] = {
    {Check::Overlap, "overlap", true},
    {Check::OutsideWindow, "outside-window", true},
    {Check::Clipped, "clipped", true},
    {Check::OffScreen, "off-screen", true},
    {Check::TextTooWide, "text-too-wide", true},
    {Check::TitleHidden, "title-hidden", true},
    {Check::TitleCovered, "title-covered", true},
    {Check::FontScale, "font-scale", true},
    {Check::OffCentre, "off-centre", true},
};

// Rounding of the rescale may leave a pixel either way.
constexpr int kSlack = 1;
// Slack for the font factor, as a share and not in pixels. With a geometry scaled by 1.25 x 1.40,
// font factors from 1.22 to 1.43 pass.
constexpr double kScaleSlack = 0.03;
// Halving an odd size, on each of the two rectangles.
constexpr int kCentreSlack = 2;

const Rule &RuleOf(Check check)
{
    for (const Rule &r : kRules) {
        if (r.check == check)
            return r;
    }
    return kRules[0];
}

// Reads [x, y, width, height]. Anything that is not an array of four gives a null rectangle, which
// the callers recognise with isValid() or isEmpty().
QRect RectOf(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 4)
        return {};
    return {a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()};
}

QString Size(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Inside `outer` but for the slack of the rounding.
bool Within(const QRect &inner, const QRect &outer)
{
    // The outer rectangle grows by a pixel on each side: a 100x50 window at 0,0 accepts controls
    // within -1,-1 102x52.
    return outer.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(inner);
}

// More than a shared edge.
bool Meet(const QRect &a, const QRect &b)
{
    // The common part must be more than one pixel in both directions. A control 100 wide at x 0
    // and a neighbour at x 99 share one column and do not meet; at x 98 they share two and do, if
    // they also share enough rows.
    const QRect i = a.intersected(b);
    return i.width() > kSlack && i.height() > kSlack;
}

// One control of the map in typed form. The JSON object is kept in `o` for the values that few
// controls have, such as text sizes and header sections.
struct Control
{
    QString name;
    QString parent;
    QString kind;
    QString text;
    QRect r;
    QRect shown; // the part the holders leave
    int z = -1;
    QJsonObject o;
};

// The first window of that name wins; an unknown name gives an empty object, whose values all read
// as defaults.
QJsonObject WindowOf(const QJsonObject &root, const QString &window)
{
    for (const QJsonValue &w : root.value(QStringLiteral("windows")).toArray()) {
        if (w.toObject().value(QStringLiteral("name")).toString() == window)
            return w.toObject();
    }
    return {};
}

// A JSON object is walked in key order, so the controls, and with them the findings, come sorted
// by name and not by position.
QList<Control> ControlsOf(const QJsonObject &w)
{
    QList<Control> list;
    const QJsonObject controls = w.value(QStringLiteral("controls")).toObject();
    for (auto it = controls.begin(); it != controls.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        Control c;
        c.name = it.key();
        c.parent = o.value(QStringLiteral("parent")).toString();
        c.kind = o.value(QStringLiteral("kind")).toString();
        c.text = o.value(QStringLiteral("text")).toString();
        c.r = RectOf(o.value(QStringLiteral("r")));
        // Without a "clip" entry no holder cuts the control, so its shown part is the whole
        // rectangle and the check for cut edges has nothing to report.
        c.shown =
            o.contains(QStringLiteral("clip")) ? RectOf(o.value(QStringLiteral("clip"))) : c.r;
        c.z = o.value(QStringLiteral("z")).toInt(-1);
        c.o = o;
        list.append(c);
    }
    return list;
}

// Whether `holder` is `name` or holds it, by the holder names of the map.
bool Holds(const QHash<QString, QString> &parents, const QString &holder, QString name)
{
    // Climbs from the control to its holders until it meets `holder` or runs out of names. The
    // limit of 64 steps ends the walk if the holder names ever form a circle.
    for (int depth = 0; depth < 64 && !name.isEmpty(); ++depth) {
        if (name == holder)
            return true;
        name = parents.value(name);
    }
    return false;
}

} // namespace

QString Name(Check check)
{
    return QLatin1String(RuleOf(check).name);
}

bool Fails(Check check)
{
    return RuleOf(check).fails;
}

QList<Finding> Audit(const QJsonObject &root, const QString &window)
{
    QList<Finding> found;
    const QJsonObject w = WindowOf(root, window);
    // An unknown window yields no findings, the same result as a window with nothing wrong. The
    // caller has to know that the window is in the map.
    if (w.isEmpty())
        return found;
    const auto add = [&](Check check, QStringList controls, const QString &detail) {
        found.append({check, window, std::move(controls), detail});
    };
    const QRect screen = RectOf(root.value(QStringLiteral("screen")));
    const QRect frame = RectOf(w.value(QStringLiteral("frame")));
    // The control rectangles are compared with the window's "origin" rectangle; "geometry" stands
    // in where the map has no valid one.
    QRect inside = RectOf(w.value(QStringLiteral("origin")));
    if (!inside.isValid())
        inside = RectOf(w.value(QStringLiteral("geometry")));

    if (screen.isValid() && frame.isValid() && !Within(frame, screen))
        add(Check::OffScreen, {},
            QStringLiteral("window at %1 on a screen of %2").arg(Size(frame), Size(screen)));

    // A dialog opens over the middle of the window that owns it, moved inside
    // the screen where it would reach past it.
    const QString owner = w.value(QStringLiteral("owner")).toString();
    // An owner missing from the map gives a null rectangle here, and the check for the centre is
    // then skipped.
    const QRect ownerFrame = RectOf(WindowOf(root, owner).value(QStringLiteral("frame")));
    if (w.value(QStringLiteral("dialog")).toBool() && !owner.isEmpty() && owner != window &&
        frame.isValid() && ownerFrame.isValid()) {
        // Example: an owner of 1024x768 at 0,0 has its centre at 511,383, so a dialog of 400x300
        // belongs at 311,233.
        QPoint centred = ownerFrame.center() - QPoint(frame.width() / 2, frame.height() / 2);
        if (screen.isValid()) {
            // Moves the expected place inside the screen. On a screen 1024 wide, a dialog of 400
            // may start at 624 at most. The minimum is taken first and the maximum last, so a
            // dialog wider than the screen is expected at the left edge.
            centred.setX(
                std::max(screen.left(), std::min(centred.x(), screen.right() + 1 - frame.width())));
            centred.setY(std::max(screen.top(),
                                  std::min(centred.y(), screen.bottom() + 1 - frame.height())));
        }
        if (std::abs(frame.x() - centred.x()) > kCentreSlack ||
            std::abs(frame.y() - centred.y()) > kCentreSlack)
            add(Check::OffCentre, {owner},
                QStringLiteral("at %1; over %2 at %3 it belongs at %4,%5")
                    .arg(Size(frame), owner, Size(ownerFrame))
                    .arg(centred.x())
                    .arg(centred.y()));
    }

    const QList<Control> controls = ControlsOf(w);
    // Holder of each control by name, for the title check, which has to climb through several
    // levels.
    QHash<QString, QString> parents;
    for (const Control &c : controls)
        parents.insert(c.name, c.parent);

    for (const Control &c : controls) {
        if (c.r.isEmpty())
            continue;
        // What a scroll area holds is scrolled into view, not cut off.
        const bool scrolled = c.o.value(QStringLiteral("scrolled")).toBool();
        // The two position checks exclude each other: a control outside the window is not reported
        // a second time as cut by its holder.
        if (!scrolled && inside.isValid() && !Within(c.r, inside))
            add(Check::OutsideWindow, {c.name},
                QStringLiteral("at %1, the window at %2").arg(Size(c.r), Size(inside)));
        else if (!scrolled && c.shown != c.r && !Within(c.r, c.shown))
            add(Check::Clipped, {c.name, c.parent},
                QStringLiteral("at %1, only %2 shows")
                    .arg(Size(c.r), c.shown.isEmpty() ? QStringLiteral("nothing") : Size(c.shown)));

        // Text against the room inside the control, at the control's font.
        if ((c.kind == QLatin1String("label") || c.kind == QLatin1String("key")) &&
            c.o.contains(QStringLiteral("tw"))) {
            const QJsonArray room = c.o.value(QStringLiteral("room")).toArray();
            const int tw = c.o.value(QStringLiteral("tw")).toInt();
            const int th = c.o.value(QStringLiteral("th")).toInt();
            // "room" is the space inside borders and margins where the map tells it; without it
            // the full size of the control counts.
            const int rw = room.at(0).toInt(c.r.width());
            const int rh = room.at(1).toInt(c.r.height());
            if (tw > rw + kSlack || th > rh + kSlack)
                add(Check::TextTooWide, {c.name},
                    QStringLiteral("\"%1\" needs %2x%3 at %4 px%5, has %6x%7")
                        .arg(c.text)
                        .arg(tw)
                        .arg(th)
                        .arg(c.o.value(QStringLiteral("font")).toInt())
                        .arg(c.o.value(QStringLiteral("wrap")).toBool() ? QStringLiteral(" wrapped")
                                                                        : QString())
                        .arg(rw)
                        .arg(rh));
        }
        // Header sections are measured one by one, in width alone. A section without "room" is
        // judged by its full width "w".
        for (const QJsonValue &v : c.o.value(QStringLiteral("sections")).toArray()) {
            const QJsonObject s = v.toObject();
            const int tw = s.value(QStringLiteral("tw")).toInt();
            const int room =
                s.value(QStringLiteral("room")).toInt(s.value(QStringLiteral("w")).toInt());
            if (tw > room + kSlack)
                add(Check::TextTooWide, {c.name},
                    QStringLiteral("header \"%1\" needs %2 at %3 px, has %4")
                        .arg(s.value(QStringLiteral("text")).toString())
                        .arg(tw)
                        .arg(c.o.value(QStringLiteral("font")).toInt())
                        .arg(room));
        }
    }

    // Siblings over each other; a picture drawn beneath a sibling is its backdrop.
    for (int i = 0; i < controls.size(); ++i) {
        const Control &a = controls[i];
        // Starting at i + 1 takes each pair once and leaves out a control against itself.
        for (int j = i + 1; j < controls.size(); ++j) {
            const Control &b = controls[j];
            // Just controls with the same holder are compared. A button on its panel covers the
            // panel by design.
            if (a.parent != b.parent || a.r.isEmpty() || b.r.isEmpty() || !Meet(a.r, b.r))
                continue;
            // Equal z values, for instance when the map gives none and both are -1, count the
            // earlier control of the list as the lower one.
            const Control &below = a.z <= b.z ? a : b;
            if (below.kind == QLatin1String("image"))
                continue;
            const Control &above = a.z <= b.z ? b : a;
            add(Check::Overlap, {below.name, above.name},
                QStringLiteral("%1 at %2 lies under %3 at %4")
                    .arg(below.name, Size(below.r), above.name, Size(above.r)));
        }
    }

    if (w.value(QStringLiteral("dialog")).toBool()) {
        const QString title = w.value(QStringLiteral("titleControl")).toString();
        const auto t = std::find_if(controls.begin(), controls.end(),
                                    [&](const Control &c) { return c.name == title; });
        // The steps exclude each other: a title that is missing, empty or off the dialog is
        // reported once, and only a visible one is worth testing for controls drawn over it.
        if (title.isEmpty() || t == controls.end())
            add(Check::TitleHidden, {title}, QStringLiteral("the dialog shows no title"));
        else if (t->text.trimmed().isEmpty())
            add(Check::TitleHidden, {title}, QStringLiteral("the title is empty"));
        else if (t->shown.isEmpty() || (inside.isValid() && !Meet(t->shown, inside)))
            add(Check::TitleHidden, {title},
                QStringLiteral("the title at %1 is not on the dialog").arg(Size(t->r)));
        else {
            QStringList over;
            for (const Control &c : controls) {
                // Controls higher in the drawing order count, apart from those that hold the title
                // or lie within it. The shown parts are compared, so a piece that a holder cuts
                // away covers nothing.
                if (c.z > t->z && !Holds(parents, title, c.name) &&
                    !Holds(parents, c.name, title) && Meet(c.shown, t->shown))
                    over << c.name;
            }
            // Named once, by the outermost control drawn over the title.
            for (const Control &c : controls) {
                // Skips a control when another one in the list holds it. A panel with three
                // buttons over the title gives one finding, for the panel.
                if (!over.contains(c.name) ||
                    std::any_of(over.begin(), over.end(), [&](const QString &holder) {
                        return holder != c.name && Holds(parents, holder, c.name);
                    }))
                    continue;
                add(Check::TitleCovered, {title, c.name},
                    QStringLiteral("\"%1\" at %2 lies under %3 at %4")
                        .arg(t->text, Size(t->shown), c.name, Size(c.shown)));
            }
        }
    }

    const QJsonArray geometry = w.value(QStringLiteral("geometryScale")).toArray();
    // Without both factors there is nothing to compare. A single 0 read from a missing value would
    // otherwise look like fonts that did not grow.
    if (geometry.size() == 2 && w.contains(QStringLiteral("fontScale"))) {
        const double sx = geometry[0].toDouble();
        const double sy = geometry[1].toDouble();
        const double font = w.value(QStringLiteral("fontScale")).toDouble();
        // The fonts follow one factor while width and height may have two, so the result may lie
        // anywhere between the smaller and the larger.
        if (font < std::min(sx, sy) - kScaleSlack || font > std::max(sx, sy) + kScaleSlack)
            add(Check::FontScale, {w.value(QStringLiteral("fontScaleFrom")).toString()},
                QStringLiteral("fonts scaled by %1, the geometry by %2 x %3")
                    .arg(font, 0, 'f', 3)
                    .arg(sx, 0, 'f', 3)
                    .arg(sy, 0, 'f', 3));
    }
    return found;
}

QString Describe(const Finding &finding, const QJsonObject &root)
{
    const QRect screen = RectOf(root.value(QStringLiteral("screen")));
    // Controls and detail go in last and in one call. The detail can quote a caption, and a
    // percent sign with a digit in it would otherwise be taken for a place to fill by a later
    // arg().
    return QStringLiteral("%1: %2 at %3x%4: %5: %6")
        .arg(Name(finding.check), finding.window)
        .arg(screen.width())
        .arg(screen.height())
        .arg(finding.controls.join(QStringLiteral(", ")), finding.detail);
}

} // namespace LayoutAudit
