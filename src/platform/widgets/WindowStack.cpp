#include "WindowStack.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Popups, tool tips and the like come and go with their owner; they neither
// own windows nor take the input away from one.
bool IsStackedWindow(const QWidget *w)
{
    if (!w || !w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SubWindow:
        return false;
    default:
        return true;
    }
}

bool TakesFocus(const QWidget *w)
{
    return w->windowType() != Qt::Tool && w->windowType() != Qt::SplashScreen &&
           !w->testAttribute(Qt::WA_ShowWithoutActivating) &&
           !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

bool StaysOnTop(const QWidget *w)
{
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
           (w->windowHandle() && w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// True when `ancestor` is `w` or lies on its chain of parents and owners.
bool IsOwnedBy(const QWidget *w, const QWidget *ancestor)
{
    if (!w || !ancestor)
        return false;
    if (const QWindow *a = ancestor->windowHandle()) {
        for (const QWindow *h = w->windowHandle(); h;
             h = h->parent() ? h->parent() : h->transientParent()) {
            if (h == a)
                return true;
        }
    }
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

// As the windowing system blocks input: everything but the newest modal
// window and the windows opened from it.
bool IsBlocked(const QWidget *w)
{
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && !IsOwnedBy(w, modal);
}

// The windows in the order they were shown, newest last. Raising or activating
// a window does not move it: a window beneath that the system activated by
// mistake stays beneath.
QList<QPointer<QWidget>> &Order()
{
    static QList<QPointer<QWidget>> order;
    return order;
}

void Forget(const QWidget *w)
{
    Order().removeIf([w](const QPointer<QWidget> &p) { return p.isNull() || p == w; });
}

QWidget *TopLevelOf(const QWindow *handle)
{
    if (!handle)
        return nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == handle)
            return top;
    }
    return nullptr;
}

bool IsScreen(const QWidget *w)
{
    return w && w->isVisible() && IsStackedWindow(w) && TakesFocus(w) && !IsBlocked(w);
}

// The newest open screen over `w` that was opened from it; `w` itself when
// there is none. A modal window waits beneath the screens shown over it.
QWidget *TopOf(QWidget *w)
{
    if (!w)
        return nullptr;
    const QList<QPointer<QWidget>> order = Order();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        QWidget *c = *it;
        if (c == w)
            break;
        if (IsScreen(c) && IsOwnedBy(c, w))
            return c;
    }
    return w;
}

void Activate(QWidget *w)
{
    if (!w || !w->isVisible())
        return;
    w->raise();
    w->activateWindow();
}

// Once a window has gone or the wrong one was activated: the input stays
// where it is when that window takes it rightly (not blocked, nothing of its
// own over it); otherwise it goes to the screen given, else the topmost one.
void GiveInputTo(QWidget *preferred)
{
    QWidget *active = QApplication::activeWindow();
    if (active && active->isVisible() && !IsBlocked(active) && TopOf(active) == active)
        return;
    QWidget *next = IsScreen(preferred) ? TopOf(preferred) : WindowStack::TopmostScreen();
    if (!next)
        next = QApplication::activeModalWidget();
    if (next && next != active)
        Activate(next);
}

class Watcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!IsStackedWindow(w))
            return false;
        if (type == QEvent::Show)
            Shown(w);
        else if (type == QEvent::Hide)
            Hidden(w);
        else
            Activated(w);
        return false;
    }

private:
    static void Shown(QWidget *w)
    {
        QWindow *handle = w->windowHandle();
        QWidget *owner = WindowStack::OwnerFor(w);
        Forget(w);
        Order().append(w);
        if (handle && owner && owner->windowHandle() && !IsOwnedBy(owner, w)) {
            // A window with a parent is owned by it already, unless the parent
            // lies beneath a screen opened over it: then it joins that screen.
            const QWidget *parent = w->parentWidget() ? w->parentWidget()->window() : nullptr;
            if (!parent || (parent != owner && IsOwnedBy(owner, parent)))
                handle->setTransientParent(owner->windowHandle());
        }
        // Window managers keep a window that stays on top above every other
        // layer, its own dialogs included; a dialog over it joins it.
        if (handle && w->isModal() && owner && StaysOnTop(owner))
            handle->setFlag(Qt::WindowStaysOnTopHint, true);
        // Qt activates a modal window itself, a plain screen only a window
        // manager does, and there may be none; either way the newest takes it.
        if (TakesFocus(w)) {
            QPointer<QWidget> shown(w);
            QTimer::singleShot(0, w, [shown] {
                if (shown && shown->isVisible() && !IsBlocked(shown) && TopOf(shown) == shown &&
                    QApplication::activeWindow() != shown)
                    Activate(shown);
            });
        }
    }

    static void Hidden(QWidget *w)
    {
        Forget(w);
        if (!TakesFocus(w))
            return;
        QPointer<QWidget> owner =
            w->windowHandle() ? TopLevelOf(w->windowHandle()->transientParent()) : nullptr;
        if (!owner && w->parentWidget())
            owner = w->parentWidget()->window();
        // The input goes back where the window was opened from, once it has gone.
        QTimer::singleShot(0, qApp, [owner] { GiveInputTo(owner); });
    }

    // A window beneath one opened from it (the modal main menu under the
    // sales screen), or one blocked by a modal window, never keeps the input.
    static void Activated(QWidget *w)
    {
        if (!TakesFocus(w))
            return;
        if (TopOf(w) == w && !IsBlocked(w))
            return;
        QPointer<QWidget> wrong(w);
        QTimer::singleShot(0, qApp, [wrong] {
            if (wrong && QApplication::activeWindow() == wrong)
                GiveInputTo(nullptr);
        });
    }
};

QPointer<Watcher> g_watcher;

} // namespace

namespace WindowStack {

void Install()
{
    if (g_watcher || !qApp)
        return;
    g_watcher = new Watcher(qApp);
    qApp->installEventFilter(g_watcher);
    // Windows already on the screen count in the order Qt knows them.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && IsStackedWindow(w))
            Order().append(w);
    }
}

bool Installed()
{
    return !g_watcher.isNull();
}

QWidget *TopmostScreen(const QWidget *except)
{
    const QList<QPointer<QWidget>> order = Order();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        QWidget *c = *it;
        if (c && c != except && IsScreen(c) && !IsOwnedBy(c, except))
            return c;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != except && modal->isVisible() && !IsOwnedBy(modal, except))
        return modal;
    return nullptr;
}

QWidget *OwnerFor(const QWidget *window)
{
    if (window && window->isModal()) {
        // Over a splash or a wait panel shown last, a question stays with it.
        const QList<QPointer<QWidget>> order = Order();
        for (auto it = order.crbegin(); it != order.crend(); ++it) {
            QWidget *c = *it;
            if (!c || c == window || !c->isVisible() || IsOwnedBy(c, window))
                continue;
            if (StaysOnTop(c))
                return c;
            break;
        }
    }
    return TopmostScreen(window);
}

} // namespace WindowStack
