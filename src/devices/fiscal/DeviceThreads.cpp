/*
 * Moves work between the UI thread and other threads so that the window keeps repainting during
 * slow device jobs. Work from a worker thread is queued to the UI thread and waited for, while
 * slow work on the UI thread goes to a helper thread and a local event loop runs meanwhile. Off
 * the UI thread the two waiting routines simply block. Queued events can run inside these calls,
 * so callers on the UI thread must expect to be re-entered.
 */
#include "DeviceThreads.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "WaitPanel.h"

namespace {

constexpr int kPanelDelayMs = 100;

// Shows the wait panel once the wait has lasted a moment, and closes only a
// panel it opened itself.
class GecikmeliPanel
{
public:
    explicit GecikmeliPanel(const QString &text)
    {
        m_timer.setSingleShot(true);
        // The timer fires only from an event loop, so a wait that ends within 100 ms destroys it
        // first and no panel appears.
        QObject::connect(&m_timer, &QTimer::timeout, [this, text] {
            if (BeklemePaneliAcikMi())
                return;
            BeklemePaneliGoster(text);
            m_opened = true;
        });
        m_timer.start(kPanelDelayMs);
    }
    ~GecikmeliPanel()
    {
        m_timer.stop();
        if (m_opened)
            BeklemePaneliKapat();
    }

private:
    QTimer m_timer;
    bool m_opened = false;
};

} // namespace

bool UiThreadindeMi()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application object the caller counts as the UI thread, so UiThreadindeCalistir
    // works directly and never uses a null instance.
    return !app || QThread::currentThread() == app->thread();
}

void UiThreadindeCalistir(const std::function<void()> &work)
{
    if (UiThreadindeMi()) {
        work();
        return;
    }
    // Capturing `work` by reference is possible because the caller blocks until the UI thread has
    // run it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&work] {
            try {
                work();
            } catch (...) {
            }
        },
        Qt::BlockingQueuedConnection);
}

void EkranDonmadanCalistir(const std::function<void()> &work, const QString &text)
{
    if (!UiThreadindeMi() || !QCoreApplication::instance()) {
        work();
        return;
    }
    QEventLoop loop;
    QThread *thread = QThread::create([&work] {
        try {
            work();
        } catch (...) {
        }
    });
    // Queued to this thread: it quits the loop even when the work ends first.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    GecikmeliPanel panel(text);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal comes from inside the ending thread, so the object may be deleted only
    // after this wait.
    thread->wait();
    delete thread;
}

void EkranDonmadanBekle(const std::function<bool()> &tryTake, const QString &text)
{
    if (tryTake())
        return;
    if (!UiThreadindeMi() || !QCoreApplication::instance()) {
        while (!tryTake())
            QThread::msleep(10);
        return;
    }
    GecikmeliPanel panel(text);
    QEventLoop loop;
    QTimer poll;
    bool taken = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Taken once only, even when a nested loop runs the timer again.
        if (taken || !tryTake())
            return;
        taken = true;
        poll.stop();
        loop.quit();
    });
    poll.start(10);
    if (!taken)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}
