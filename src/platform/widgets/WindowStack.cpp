#include "WindowStack.h"

#include <QApplication>
#include <QEvent>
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

// True when `ancestor` is `w` or lies on its chain of parents and owners.
bool IsOwnedBy(const QWidget *w, const QWidget *ancestor)
{
    if (!w || !ancestor)
        return false;
    const QWindow *a = ancestor->windowHandle();
    for (const QWindow *h = w->windowHandle(); h;
         h = h->parent() ? h->parent() : h->transientParent()) {
        if (h == a)
            return true;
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

QWidget *TopmostStayingOnTop(const QWidget *except)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != except && w->isVisible() && IsStackedWindow(w) &&
            w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !IsOwnedBy(w, except))
            return w;
    }
    return nullptr;
}

void Activate(QWidget *w)
{
    if (!w || !w->isVisible())
        return;
    w->raise();
    w->activateWindow();
}

class Watcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!IsStackedWindow(w))
            return false;
        if (event->type() == QEvent::Show)
            Shown(w);
        else
            Hidden(w);
        return false;
    }

private:
    static void Shown(QWidget *w)
    {
        // A window with a parent widget is owned by it already.
        if (!w->parentWidget()) {
            QWindow *handle = w->windowHandle();
            QWidget *owner = WindowStack::OwnerFor(w);
            if (handle && owner && owner->windowHandle() && !IsOwnedBy(owner, w))
                handle->setTransientParent(owner->windowHandle());
            // Window managers keep a window that stays on top above every
            // other layer, its own dialogs included; a dialog over it joins it.
            if (handle && w->isModal() && owner &&
                owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                handle->setFlag(Qt::WindowStaysOnTopHint, true);
        }
        // Modal windows are activated by Qt itself; a plain screen only by a
        // window manager, and there may be none.
        if (!w->isModal() && TakesFocus(w)) {
            QPointer<QWidget> shown(w);
            QTimer::singleShot(0, w, [shown] {
                if (shown && !IsBlocked(shown))
                    Activate(shown);
            });
        }
    }

    static void Hidden(QWidget *w)
    {
        if (!TakesFocus(w))
            return;
        QPointer<QWidget> owner;
        if (const QWindow *handle = w->windowHandle(); handle && handle->transientParent()) {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->windowHandle() == handle->transientParent())
                    owner = top;
            }
        }
        // The input goes back where the window was opened from, once it has gone.
        QTimer::singleShot(0, qApp, [owner] {
            QWidget *active = QApplication::activeWindow();
            if (active && active->isVisible() && !IsBlocked(active))
                return;
            QWidget *next = QApplication::activeModalWidget();
            if (owner && owner->isVisible() && !IsBlocked(owner))
                next = owner;
            Activate(next);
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
}

bool Installed()
{
    return !g_watcher.isNull();
}

QWidget *OwnerFor(const QWidget *window)
{
    if (window && window->isModal()) {
        if (QWidget *onTop = TopmostStayingOnTop(window))
            return onTop;
    }
    QWidget *active = QApplication::activeWindow();
    if (active && active != window && active->isVisible() && !IsBlocked(active) &&
        !IsOwnedBy(active, window))
        return active;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window && !IsOwnedBy(modal, window))
        return modal;
    return nullptr;
}

} // namespace WindowStack
