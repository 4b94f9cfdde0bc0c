#pragma once

#include <functional>

#include "BASICFORM.h"
#include "PencereSuruklemesi.h"

class DeviceWorker;
class QFrame;
class QLabel;
class QTimer;

// The base of the device wait forms: a small light-blue box on top of every
// window with the operation's caption, shown modally while a device worker
// runs. The worker starts at the first 100 ms tick after the form is shown,
// so that the caption is painted first; the form closes when the worker has
// ended, on every path, and not before: neither keys nor Alt+F4 close it.
class DeviceWaitForm : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit DeviceWaitForm(const QString &caption, QWidget *parent = nullptr);
    ~DeviceWaitForm() override;

    bool pbl_boolResult = false;

    QFrame *Panel1 = nullptr;
    QLabel *LabelCaption = nullptr;
    QTimer *tmrFormShow = nullptr;

    void FormShow() override;
    void tmrFormShowTimer();
    // The device's error as the cashier sees it: code, " - ", message.
    void WarnPOSMessage(const QString &hataKodu, const QString &hataMesaji);
    // Ignored while the worker runs (Escape, the window's close).
    void reject() override;

    // True once the worker has started (tests).
    bool WorkerStarted() const { return m_workerStarted; }
    // Whether the caption had been painted when the worker started (tests).
    bool CaptionPaintedBeforeStart() const { return m_paintedBeforeStart; }

protected:
    // The worker component and the body it runs. The body runs on the worker
    // thread; it may write the form's result fields and hand notices to the
    // UI thread, never touch a control.
    virtual DeviceWorker &Worker() = 0;
    virtual void WorkerBody() = 0;
    // The cancel and connect forms take no keys at all.
    void SetKeysIgnored(bool on) { m_keysIgnored = on; }

    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void WorkerEnded();

    PencereSuruklemesi m_drag;
    bool m_keysIgnored = false;
    bool m_workerStarted = false;
    bool m_workerEnded = false;
    bool m_captionPainted = false;
    bool m_paintedBeforeStart = false;
};
