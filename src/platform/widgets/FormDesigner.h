#pragma once

#include <QColor>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class DesignOverlay;

// The run-time designer of one window: while active, a transparent overlay
// on top of the window takes the mouse and keyboard, so the controls below can
// be selected, moved by dragging and resized by the eight handles round the
// selection (arrow keys move by one pixel, Shift+arrows resize), never past
// the edges of the control's holder or of the screen. Only named
// controls placed by their own geometry can be moved; controls laid out by
// their parent can still be selected. Esc asks to leave; a right click shows
// the designer's popup menu.
class FormDesigner : public QObject
{
    Q_OBJECT

public:
    // The eight handles, clockwise from the top-left corner.
    enum class Handle {
        None,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        BottomLeft,
        Left
    };

    explicit FormDesigner(QWidget *form);
    ~FormDesigner() override;

    QWidget *Form() const { return m_form; }
    void SetActive(bool on);
    bool Active() const;

    void SetPopupMenu(QMenu *menu) { m_popup = menu; }
    QMenu *PopupMenu() const { return m_popup; }
    int GridSize() const { return 8; }
    // Moved controls and dragged edges land on the grid (on unless switched off).
    void SetSnapToGrid(bool on) { m_snapToGrid = on; }
    bool SnapToGrid() const { return m_snapToGrid; }
    // A rectangle of a control's parent with the edges that a drag moved
    // (handle None: the whole control) put on the grid of the window.
    QRect Snapped(const QWidget *control, const QRect &geometry, Handle handle) const;
    // What a drag on a control moves and resizes: a key that fills a frame of
    // its own (it could not move inside it) carries the frame, keeping its
    // place in it; any other control moves itself.
    QWidget *DragTarget(QWidget *control) const;
    // A new rectangle of a control kept where it can be seen: inside its
    // holder and the screen. A move keeps the size; a resize stops its edges.
    QRect Bounded(const QWidget *control, const QRect &geometry, Handle handle) const;

    // The controls a design can name, in creation order: named widgets below
    // the window, without the designer's own and Qt's internal ones.
    QList<QWidget *> Controls() const;
    bool IsDesignable(const QWidget *w) const;
    bool IsMovable(const QWidget *w) const;

    QWidget *Selected() const { return m_selected; }
    void Select(QWidget *control);

    // Where a handle of the selection is, in window coordinates (empty when
    // nothing is selected).
    QRect HandleRect(Handle handle) const;
    // The selection's frame in window coordinates.
    QRect SelectionRect() const;
    // The designable control under a point of the window, or null.
    QWidget *ControlAt(const QPoint &formPos) const;

    // Redraws after a control was changed from outside (the inspector).
    void Refresh();

signals:
    void SelectionChanged(QWidget *control);
    void ControlChanged(QWidget *control); // moved or resized by the user
    void ExitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class DesignOverlay;
    QWidget *ControlAtHelper(QWidget *parent, const QPoint &formPos) const;

    QPointer<QWidget> m_form;
    QPointer<QWidget> m_selected;
    QPointer<QMenu> m_popup;
    DesignOverlay *m_overlay = nullptr;
    bool m_snapToGrid = true;
};

// The controls a design of `form` can name, in creation order: named widgets
// below the window, without the designer's own and Qt's internal ones.
bool IsDesignableControl(const QWidget *form, const QWidget *w);
QList<QWidget *> DesignableControls(const QWidget *form);

// The part of a control's holder where the control can be seen, in the
// holder's coordinates: the holder's rectangle cut by every holder round it up
// to `form`, by `form` itself and by `screen` (in `form`'s coordinates; an
// empty one cuts nothing). Empty when nothing of the holder shows.
QRect HolderArea(const QWidget *form, const QWidget *control, const QRect &screen = QRect());
// `r` moved (and, when larger, shrunk) to lie inside `area`; `r` itself when
// `area` is empty.
QRect KeptInside(const QRect &r, const QRect &area);

// Colours as the stored designs write them: a colour name ("clWhite") when the
// colour has one, else "$00BBGGRR" (blue first); and back (names ignore case,
// decimal values are read too).
QString ColourToDesignText(const QColor &colour);
bool DesignTextToColour(const QString &text, QColor &colour);
