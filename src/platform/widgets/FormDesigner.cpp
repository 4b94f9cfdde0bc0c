/*
 * Lays a transparent child over a live window; it catches mouse and keys and asks the designer
 * what lies under a point, what may move and where it may go. Each step of a drag takes the start
 * rectangle plus the mouse's travel, then applies the grid, the smallest size and last the visible
 * part of the holder. The overlay covers the window's rectangle, so its coordinates are the
 * window's, while control geometries are in their holder's. The selection lives in the designer,
 * the drag state in the overlay. The free functions below need no designer.
 */
#include "FormDesigner.h"
#include "WidgetPlacement.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QMargins>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

// Odd, so that a handle has a middle pixel: 7 / 2 = 3 pixels lie on each side of the point it
// marks.
constexpr int kHandleSize = 7;
constexpr int kMinimumSize = 4;
// A key this close to every edge of its holder is that holder's face.
constexpr int kFrameInset = 4;
const char *const kOverlayName = "designerOverlay";

// Painting, pressing and the cursor walk this order. Where handles of a tiny selection overlap,
// the first match wins, so the top-left one comes before the rest.
const std::array<FormDesigner::Handle, 8> kHandles = {
    FormDesigner::Handle::TopLeft,     FormDesigner::Handle::Top,
    FormDesigner::Handle::TopRight,    FormDesigner::Handle::Right,
    FormDesigner::Handle::BottomRight, FormDesigner::Handle::Bottom,
    FormDesigner::Handle::BottomLeft,  FormDesigner::Handle::Left};

struct NamedColour
{
    const char *name;
    QRgb rgb;
};

// Searched from the top in both directions. qRgb sets the alpha byte to 255, which is why
// comparisons with these values mask it off.
const std::array<NamedColour, 20> kColourNames = {{
    {"clBlack", qRgb(0, 0, 0)},
    {"clMaroon", qRgb(128, 0, 0)},
    {"clGreen", qRgb(0, 128, 0)},
    {"clOlive", qRgb(128, 128, 0)},
    {"clNavy", qRgb(0, 0, 128)},
    {"clPurple", qRgb(128, 0, 128)},
    {"clTeal", qRgb(0, 128, 128)},
    {"clGray", qRgb(128, 128, 128)},
    {"clSilver", qRgb(192, 192, 192)},
    {"clRed", qRgb(255, 0, 0)},
    {"clLime", qRgb(0, 255, 0)},
    {"clYellow", qRgb(255, 255, 0)},
    {"clBlue", qRgb(0, 0, 255)},
    {"clFuchsia", qRgb(255, 0, 255)},
    {"clAqua", qRgb(0, 255, 255)},
    {"clWhite", qRgb(255, 255, 255)},
    {"clMoneyGreen", qRgb(192, 220, 192)},
    {"clSkyBlue", qRgb(166, 202, 240)},
    {"clCream", qRgb(255, 251, 240)},
    {"clMedGray", qRgb(160, 160, 164)},
}};

} // namespace

// Sits on top of the window while the designer is active: draws the grid and
// the selection, and turns mouse and keys into selection, moves and resizes.
class DesignOverlay : public QWidget
{
public:
    explicit DesignOverlay(FormDesigner *designer, QWidget *form)
        : QWidget(form)
        , m_designer(designer)
    {
        setObjectName(QLatin1String(kOverlayName));
        // Without a background of its own the overlay lets the controls beneath show through.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
        // Moves must arrive with no button held too, or the cursor would not change over the
        // handles.
        setMouseTracking(true);
        // An explicit hide keeps the overlay down when the window is shown; a child that was never
        // hidden by a call would appear together with its parent.
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QColor(0, 0, 0, 70));
        // The points start at the window's origin, the same origin Snapped rounds to, so dragged
        // edges land on the drawn grid.
        const int step = m_designer->GridSize();
        for (int x = 0; x < width(); x += step) {
            for (int y = 0; y < height(); y += step)
                p.drawPoint(x, y);
        }
        const QRect sel = m_designer->SelectionRect();
        if (sel.isNull())
            return;
        p.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the width and height; taking
        // one off keeps the line inside the selection.
        p.drawRect(sel.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        // Grey handles mark a control that can be selected but is placed by a layout, so it cannot
        // be dragged.
        p.setBrush(m_designer->IsMovable(m_designer->Selected()) ? Qt::black : Qt::gray);
        for (FormDesigner::Handle h : kHandles)
            p.drawRect(m_designer->HandleRect(h).adjusted(0, 0, -1, -1));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint pos = event->position().toPoint();
        m_handle = FormDesigner::Handle::None;
        QWidget *selected = m_designer->Selected();
        // Handles are tested before controls: they stick out up to three pixels beyond the
        // selection, where a press would otherwise pick the neighbour or clear the selection.
        if (selected && m_designer->IsMovable(selected)) {
            for (FormDesigner::Handle h : kHandles) {
                if (m_designer->HandleRect(h).contains(pos)) {
                    m_handle = h;
                    break;
                }
            }
        }
        if (m_handle == FormDesigner::Handle::None) {
            // Null over an empty part of the window, and selecting null clears the selection.
            QWidget *hit = m_designer->ControlAt(pos);
            if (hit != selected)
                m_designer->Select(hit);
        }
        setFocus(Qt::MouseFocusReason);
        // Worked out after the selection may have changed, so one press both selects a control and
        // starts to drag it. With no handle hit the drag moves the whole control.
        m_dragging = event->button() == Qt::LeftButton && m_designer->Selected() &&
                     m_designer->IsMovable(m_designer->Selected());
        m_start = pos;
        if (m_dragging) {
            // The start rectangle stays fixed for the whole drag and each move is reckoned from
            // it, so the rounding to the grid does not add up. The insets must be read now, while
            // key and frame still have their old sizes.
            m_target = m_designer->DragTarget(m_designer->Selected());
            m_startGeometry = m_target->geometry();
            m_insets = Insets(m_designer->Selected(), m_target);
        }
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPoint pos = event->position().toPoint();
        // The target can be destroyed during a drag; the guarded pointer is then null and the move
        // only updates the cursor.
        if (!m_dragging || !m_designer->Selected() || !m_target) {
            UpdateCursor(pos);
            return;
        }
        // A difference of two window points holds in the holder's coordinates as well, since the
        // two differ by a shift.
        const QPoint d = pos - m_start;
        QRect r = m_startGeometry;
        using H = FormDesigner::Handle;
        // The QRect setters move one edge or corner and leave the opposite one fixed, so width and
        // height can turn negative here; the size checks below mend that.
        switch (m_handle) {
        case H::None:
            r.translate(d);
            break;
        case H::TopLeft:
            r.setTopLeft(r.topLeft() + d);
            break;
        case H::Top:
            r.setTop(r.top() + d.y());
            break;
        case H::TopRight:
            r.setTopRight(r.topRight() + d);
            break;
        case H::Right:
            r.setRight(r.right() + d.x());
            break;
        case H::BottomRight:
            r.setBottomRight(r.bottomRight() + d);
            break;
        case H::Bottom:
            r.setBottom(r.bottom() + d.y());
            break;
        case H::BottomLeft:
            r.setBottomLeft(r.bottomLeft() + d);
            break;
        case H::Left:
            r.setLeft(r.left() + d.x());
            break;
        }
        // The order matters: snapping can squeeze the rectangle below the smallest size, so that
        // is checked next, and the bounds come last so that the border wins over the grid.
        r = m_designer->Snapped(m_target, r, m_handle);
        // A handle dragged past the opposite edge stops at the smallest size.
        if (r.width() < kMinimumSize) {
            // A changed left edge means the left side is being dragged, so the right one must
            // stay. With the right edge at 49 and the left pulled to 60, the left stops at 49 - 4
            // + 1 = 46, which leaves 4 pixels.
            if (r.left() != m_startGeometry.left())
                r.setLeft(r.right() - kMinimumSize + 1);
            else
                r.setWidth(kMinimumSize);
        }
        if (r.height() < kMinimumSize) {
            if (r.top() != m_startGeometry.top())
                r.setTop(r.bottom() - kMinimumSize + 1);
            else
                r.setHeight(kMinimumSize);
        }
        r = m_designer->Bounded(m_target, r, m_handle);
        // Small mouse moves often snap to the same place. Marking a move only on a real change
        // keeps a plain click from being reported on release.
        if (r != m_target->geometry()) {
            Place(m_designer->Selected(), m_target, r, m_insets);
            m_moved = true;
            update();
        }
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Listeners hear of a drag once, at its end, not at each step.
        if (m_dragging && m_moved && m_designer->Selected())
            emit m_designer->ControlChanged(m_designer->Selected());
        m_dragging = false;
        m_moved = false;
        event->accept();
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (QWidget *hit = m_designer->ControlAt(event->pos()))
            m_designer->Select(hit);
        // popup returns at once, so the menu's actions run after this handler has finished.
        if (QMenu *menu = m_designer->PopupMenu())
            menu->popup(event->globalPos());
        event->accept();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            // This is a request: the overlay stays up until SetActive(false) is called.
            emit m_designer->ExitRequested();
            return;
        }
        QWidget *w = m_designer->Selected();
        QPoint d;
        switch (event->key()) {
        case Qt::Key_Left:
            d = {-1, 0};
            break;
        case Qt::Key_Right:
            d = {1, 0};
            break;
        case Qt::Key_Up:
            d = {0, -1};
            break;
        case Qt::Key_Down:
            d = {0, 1};
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
        }
        // Arrow keys are taken even when nothing can move, so they do not travel on to the window.
        event->accept();
        if (!w || !m_designer->IsMovable(w))
            return;
        QWidget *target = m_designer->DragTarget(w);
        const QMargins insets = Insets(w, target);
        QRect r = target->geometry();
        // Shift moves the right and bottom edges: Shift+Left makes the control one pixel narrower,
        // down to the smallest size. Neither branch snaps, so the keys can reach places between
        // grid points.
        if (event->modifiers() & Qt::ShiftModifier) {
            r.setWidth(std::max(kMinimumSize, r.width() + d.x()));
            r.setHeight(std::max(kMinimumSize, r.height() + d.y()));
            r = m_designer->Bounded(target, r, FormDesigner::Handle::BottomRight);
        } else {
            r = m_designer->Bounded(target, r.translated(d), FormDesigner::Handle::None);
        }
        // At the border the bounds give back the old rectangle; nothing is placed and no change is
        // reported.
        if (r == target->geometry())
            return;
        Place(w, target, r, insets);
        update();
        // Unlike a drag, each key step that changes something is reported by itself.
        emit m_designer->ControlChanged(w);
    }

    bool focusNextPrevChild(bool) override { return false; } // Tab stays with the designer

private:
    // How far a key sits inside the frame that a drag carries.
    static QMargins Insets(const QWidget *control, const QWidget *target)
    {
        if (control == target)
            return {};
        const QRect g = control->geometry();
        // QRect::right() is the last pixel inside, hence the extra 1. A key at (2, 2) sized 86 x
        // 26 in a 90 x 30 frame has right 87 and bottom 27, which gives insets of 2 on all four
        // sides.
        return {g.left(), g.top(), target->width() - g.right() - 1,
                target->height() - g.bottom() - 1};
    }

    // The target to `r`; a key carried in its frame keeps its place inside it.
    static void Place(QWidget *control, QWidget *target, const QRect &r, const QMargins &insets)
    {
        target->setGeometry(r);
        // The key's geometry is relative to its frame, so it is built from the new size at (0, 0).
        // With insets of 2, a frame grown to 100 x 40 gives the key 96 x 36 at (2, 2).
        if (control != target)
            control->setGeometry(QRect(QPoint(0, 0), r.size()).marginsRemoved(insets));
    }

    void UpdateCursor(const QPoint &pos)
    {
        using H = FormDesigner::Handle;
        Qt::CursorShape shape = Qt::ArrowCursor;
        // With nothing selected IsMovable gets null and answers false, which leaves the arrow.
        if (m_designer->IsMovable(m_designer->Selected())) {
            for (H h : kHandles) {
                if (!m_designer->HandleRect(h).contains(pos))
                    continue;
                if (h == H::TopLeft || h == H::BottomRight)
                    shape = Qt::SizeFDiagCursor;
                else if (h == H::TopRight || h == H::BottomLeft)
                    shape = Qt::SizeBDiagCursor;
                else if (h == H::Top || h == H::Bottom)
                    shape = Qt::SizeVerCursor;
                else
                    shape = Qt::SizeHorCursor;
                break;
            }
        }
        setCursor(shape);
    }

    FormDesigner *m_designer;
    // The edge or corner being dragged; None during a drag means the whole control moves.
    FormDesigner::Handle m_handle = FormDesigner::Handle::None;
    bool m_dragging = false;
    bool m_moved = false;
    // In window coordinates, whereas the start geometry below is in those of the target's holder.
    QPoint m_start;
    QRect m_startGeometry;
    // The control itself or the frame it fills, as DragTarget chose at the press.
    QPointer<QWidget> m_target;
    QMargins m_insets;
};

// The window owns both the designer and the overlay as children, so they go when it goes. The
// event filter lets the overlay follow the window's size.
FormDesigner::FormDesigner(QWidget *form)
    : QObject(form)
    , m_form(form)
{
    setObjectName(QStringLiteral("cmpFormDesigner"));
    m_overlay = new DesignOverlay(this, form);
    form->installEventFilter(this);
}

FormDesigner::~FormDesigner() = default;

void FormDesigner::SetActive(bool on)
{
    // A repeated call with the same state does nothing, so it neither takes the focus again nor
    // drops the selection.
    if (!m_form || on == Active())
        return;
    if (on) {
        // Resizes are not followed while the designer is off, so the size is taken afresh; raising
        // puts the overlay above controls added in the meantime.
        m_overlay->setGeometry(m_form->rect());
        m_overlay->raise();
        m_overlay->show();
        m_overlay->setFocus(Qt::OtherFocusReason);
    } else {
        m_overlay->hide();
        // Leaving drops the selection, and listeners are told of it with a null control if there
        // was one.
        Select(nullptr);
    }
}

QRect FormDesigner::Snapped(const QWidget *control, const QRect &geometry, Handle handle) const
{
    if (!m_snapToGrid || !control || !control->parentWidget() || !m_form)
        return geometry;
    // The grid is drawn over the window, so edges snap in the window's coordinates.
    const QPoint origin = control->parentWidget()->mapTo(m_form, QPoint(0, 0));
    const int step = GridSize();
    // Dividing as double rounds to the nearest grid line on both sides of zero; integer division
    // would cut towards zero. Halves go away from zero: 12 becomes 16 and -12 becomes -16.
    const auto snap = [step](int v) { return int(std::lround(double(v) / step)) * step; };
    // Into window coordinates, round, and back. In a holder that starts at x = 5, a left edge of 6
    // is 11 in the window, snaps to 8 and returns as 3.
    const auto snapX = [&](int x) { return snap(x + origin.x()) - origin.x(); };
    const auto snapY = [&](int y) { return snap(y + origin.y()) - origin.y(); };
    QRect r = geometry;
    if (handle == Handle::None) {
        // A move snaps the top-left corner and keeps the size, so the right and bottom edges may
        // lie off the grid.
        r.moveTopLeft(QPoint(snapX(r.left()), snapY(r.top())));
        return r;
    }
    const bool left =
        handle == Handle::TopLeft || handle == Handle::Left || handle == Handle::BottomLeft;
    const bool right =
        handle == Handle::TopRight || handle == Handle::Right || handle == Handle::BottomRight;
    const bool top =
        handle == Handle::TopLeft || handle == Handle::Top || handle == Handle::TopRight;
    const bool bottom =
        handle == Handle::BottomLeft || handle == Handle::Bottom || handle == Handle::BottomRight;
    if (left)
        r.setLeft(snapX(r.left()));
    if (right)
        r.setRight(snapX(r.right() + 1) - 1);
    if (top)
        r.setTop(snapY(r.top()));
    if (bottom)
        r.setBottom(snapY(r.bottom() + 1) - 1);
    return r;
}

QRect FormDesigner::Bounded(const QWidget *control, const QRect &geometry, Handle handle) const
{
    if (!control || !m_form)
        return geometry;
    // Stays invalid for a window embedded in another, and HolderArea then cuts nothing for the
    // screen.
    QRect screen;
    if (m_form->isWindow() && m_form->screen()) {
        const QRect g = m_form->screen()->geometry();
        screen = QRect(m_form->mapFromGlobal(g.topLeft()), g.size());
    }
    const QRect area = HolderArea(m_form, control, screen);
    // An unknown area leaves the rectangle as it was, because KeptInside returns its input for an
    // empty one.
    if (!area.isValid() || handle == Handle::None)
        return KeptInside(geometry, area);
    // A dragged edge stops at the border; the edges left alone stay.
    const QRect cut = geometry.intersected(area);
    // With an area from 0 to 99, a control from 40 whose right edge is pulled to 120 ends at 99. A
    // rectangle wholly outside leaves no overlap and is moved inside instead.
    return cut.isValid() ? cut : KeptInside(geometry, area);
}

QWidget *FormDesigner::DragTarget(QWidget *control) const
{
    if (!control)
        return nullptr;
    QWidget *frame = control->parentWidget();
    // The window itself is never carried, and both key and frame must be free of a layout, since
    // both get a new geometry.
    if (!frame || frame == m_form || !IsMovable(frame) || !IsMovable(control))
        return control;
    const QRect g = control->geometry();
    const QRect f = frame->rect();
    // The containment test is needed because a key sticking out of its frame has negative
    // distances, which would pass the comparisons. In a 90 x 30 frame, a key at (4, 4) sized 82 x
    // 22 leaves exactly 4 on each side and still fills it.
    const bool fills = f.contains(g) && g.left() <= kFrameInset && g.top() <= kFrameInset &&
                       f.right() - g.right() <= kFrameInset &&
                       f.bottom() - g.bottom() <= kFrameInset;
    return fills ? frame : control;
}

bool FormDesigner::Active() const
{
    // Asks for the overlay's own hidden state, not its visibility, so the designer still counts as
    // active while its window is hidden.
    return m_overlay && !m_overlay->isHidden();
}

bool IsDesignableControl(const QWidget *form, const QWidget *w)
{
    if (!w || !form || w == form || w->isWindow() || w->objectName().isEmpty() ||
        w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    // The walk begins at the widget itself, so it rules out the overlay, whatever lies inside it,
    // and controls of a separate window opened from this one.
    for (const QWidget *p = w; p && p != form; p = p->parentWidget()) {
        if (dynamic_cast<const DesignOverlay *>(p) || p->isWindow())
            return false;
    }
    // The walk also ends when the parents run out without meeting the form; this last test rejects
    // such a widget.
    return form->isAncestorOf(w);
}

QList<QWidget *> DesignableControls(const QWidget *form)
{
    QList<QWidget *> out;
    if (!form)
        return out;
    // The search goes through all levels, so controls inside panels are listed as well as the
    // panels.
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (IsDesignableControl(form, w))
            out.append(w);
    }
    return out;
}

bool FormDesigner::IsDesignable(const QWidget *w) const
{
    return IsDesignableControl(m_form, w);
}

bool FormDesigner::IsMovable(const QWidget *w) const
{
    // The order matters: PlacedByGeometry reads through the pointer, and IsDesignable has turned
    // null away before that.
    return IsDesignable(w) && PlacedByGeometry(w);
}

QList<QWidget *> FormDesigner::Controls() const
{
    return DesignableControls(m_form);
}

void FormDesigner::Select(QWidget *control)
{
    // A control that cannot be designed counts as no control, so asking for one clears the
    // selection.
    if (control && !IsDesignable(control))
        control = nullptr;
    // No signal for an unchanged selection, so a listener may call Select with the same control
    // without starting a loop.
    if (control == m_selected)
        return;
    // Stored before the signal goes out, so listeners that read the selection or its rectangle get
    // the new one.
    m_selected = control;
    m_overlay->update();
    emit SelectionChanged(control);
}

QRect FormDesigner::SelectionRect() const
{
    if (!m_selected || !m_form)
        return {};
    // The control may sit several holders deep, so its corner is mapped to the window rather than
    // read from its geometry.
    return QRect(m_selected->mapTo(m_form.data(), QPoint(0, 0)), m_selected->size());
}

QRect FormDesigner::HandleRect(Handle handle) const
{
    const QRect r = SelectionRect();
    if (r.isNull() || handle == Handle::None)
        return {};
    const int h = kHandleSize / 2;
    QPoint c;
    switch (handle) {
    case Handle::TopLeft:
        c = r.topLeft();
        break;
    case Handle::Top:
        c = {r.center().x(), r.top()};
        break;
    case Handle::TopRight:
        c = {r.right(), r.top()};
        break;
    case Handle::Right:
        c = {r.right(), r.center().y()};
        break;
    case Handle::BottomRight:
        c = r.bottomRight();
        break;
    case Handle::Bottom:
        c = {r.center().x(), r.bottom()};
        break;
    case Handle::BottomLeft:
        c = {r.left(), r.bottom()};
        break;
    case Handle::Left:
        c = {r.left(), r.center().y()};
        break;
    case Handle::None:
        break;
    }
    // The handle is centred on its point. A selection at (10, 10) sized 50 x 20 has its top-right
    // pixel at (59, 10), so that handle spans 56 to 62 across and 7 to 13 down.
    return QRect(c.x() - h, c.y() - h, kHandleSize, kHandleSize);
}

QWidget *FormDesigner::ControlAtHelper(QWidget *parent, const QPoint &formPos) const
{
    // Children later in the list are drawn on top: look at them first.
    const QObjectList &children = parent->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *w = qobject_cast<QWidget *>(*it);
        // The overlay covers the whole window and would otherwise be the hit at each point.
        if (!w || w == m_overlay || w->isWindow() || w->isHidden())
            continue;
        const QRect r(w->mapTo(m_form.data(), QPoint(0, 0)), w->size());
        if (!r.contains(formPos))
            continue;
        // The deepest match wins: a key on a panel is found before the panel. When the inner
        // search gives null, this widget is tried next.
        if (QWidget *inner = ControlAtHelper(w, formPos))
            return inner;
        if (IsDesignable(w))
            return w;
        // An unnamed inner part belongs to the nearest named control round it.
        return nullptr;
    }
    return nullptr;
}

QWidget *FormDesigner::ControlAt(const QPoint &formPos) const
{
    return m_form ? ControlAtHelper(m_form.data(), formPos) : nullptr;
}

void FormDesigner::Refresh()
{
    if (!Active())
        return;
    // Controls created or raised since the last call may lie above the overlay, so it is raised
    // again as well as resized and repainted.
    m_overlay->setGeometry(m_form->rect());
    m_overlay->raise();
    m_overlay->update();
}

bool FormDesigner::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes are merely watched: the event goes on to the window as usual.
    if (watched == m_form && event->type() == QEvent::Resize && Active())
        m_overlay->setGeometry(m_form->rect());
    return QObject::eventFilter(watched, event);
}

QRect HolderArea(const QWidget *form, const QWidget *control, const QRect &screen)
{
    const QWidget *holder = control ? control->parentWidget() : nullptr;
    // mapFrom needs a real ancestor, so a holder outside the form ends here with an empty area.
    if (!holder || !form || (holder != form && !form->isAncestorOf(holder)))
        return {};
    QRect area = holder->rect();
    for (const QWidget *p = holder; p != form; p = p->parentWidget()) {
        const QWidget *outer = p->parentWidget();
        // Each outer holder is expressed in the holder's own coordinates. A holder 200 wide at x =
        // 10 in an outer one 150 wide sees that one from -10 to 139, which leaves 0 to 139
        // visible.
        area = area.intersected(QRect(holder->mapFrom(outer, QPoint(0, 0)), outer->size()));
    }
    if (screen.isValid())
        area = area.intersected(screen.translated(holder->mapFrom(form, QPoint(0, 0))));
    return area.isValid() ? area : QRect();
}

QRect KeptInside(const QRect &r, const QRect &area)
{
    if (!area.isValid())
        return r;
    // Shrinking comes first, so that the upper limits below cannot fall under the lower ones,
    // which std::clamp requires.
    QRect out(r.topLeft(), r.size().boundedTo(area.size()));
    // In an area from 0 to 99, a rectangle 30 wide at 90 is moved back to 99 - 30 + 1 = 70.
    out.moveLeft(std::clamp(out.left(), area.left(), area.right() - out.width() + 1));
    out.moveTop(std::clamp(out.top(), area.top(), area.bottom() - out.height() + 1));
    return out;
}

QString ColourToDesignText(const QColor &colour)
{
    // Alpha is dropped, so a half-transparent white is still written as "clWhite".
    const QRgb rgb = colour.rgb() & 0xFFFFFF;
    for (const NamedColour &c : kColourNames) {
        if ((c.rgb & 0xFFFFFF) == rgb)
            return QLatin1String(c.name);
    }
    // Red goes into the lowest byte. Red 1, green 2, blue 3 gives 0x030201, written with eight
    // digits as "$00030201".
    const uint bgr = uint(colour.blue()) << 16 | uint(colour.green()) << 8 | uint(colour.red());
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

bool DesignTextToColour(const QString &text, QColor &colour)
{
    const QString t = text.trimmed();
    for (const NamedColour &c : kColourNames) {
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            colour = QColor(c.rgb);
            return true;
        }
    }
    bool ok = false;
    // A leading "$" means hexadecimal, anything else decimal. Empty or malformed text fails the
    // parse and leaves the caller's colour untouched.
    const qlonglong v =
        t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    // Values above three bytes are refused rather than cut down to a colour.
    if (!ok || v < 0 || v > 0xFFFFFF)
        return false;
    // The lowest byte is red: "255" gives pure red and "$00FF0000" pure blue.
    colour = QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    return true;
}
