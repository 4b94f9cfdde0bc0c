#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "BASICFORM.h"
#include "PencereSuruklemesi.h"

class DeviceWorker;
class LabelButton;
class QFrame;
class QLabel;
class QTimer;

// The base of the device wait forms: a small light-blue box on top of every
// window with the operation's caption, shown modally while a device worker
// runs. The worker starts at the first 100 ms tick after the form is shown,
// so that the caption is painted first; the form closes when the worker has
// ended, on every path: neither keys nor Alt+F4 close it.
//
// A form made with Yeni offers "Vazgeç" once the wait has lasted 10 s (scaled
// by DeviceTiming): the cashier leaves the wait, the form closes with
// pbl_boolResult false and BeklemeBirakildi() true, and the worker goes on to
// its end on its thread. The form (whose fields the worker writes) lives until
// both the worker has ended and the caller has let go of it. A caller that
// was left must not read the worker's result fields: they are still written.
class DeviceWaitForm : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit DeviceWaitForm(const QString &caption, QWidget *parent = nullptr);
    ~DeviceWaitForm() override;

    // Lets go of a form made with Yeni: freed now when its worker is not
    // running, else when the worker ends.
    struct Birakici
    {
        void operator()(DeviceWaitForm *form) const;
    };
    template <class T> using Sahip = std::unique_ptr<T, Birakici>;

    // Makes a wait form that may be left while its worker runs:
    //   auto sahip = DeviceWaitForm::Yeni<TformX>();
    //   TformX &form = *sahip;
    //   form.exec();
    //   if (form.BeklemeBirakildi()) return false;
    template <class T, class... A> static Sahip<T> Yeni(A &&...args)
    {
        Sahip<T> form(new T(std::forward<A>(args)...));
        static_cast<DeviceWaitForm *>(form.get())->m_birakilabilir = true;
        return form;
    }

    bool pbl_boolResult = false;

    QFrame *Panel1 = nullptr;
    QLabel *LabelCaption = nullptr;
    QTimer *tmrFormShow = nullptr;
    // "Vazgeç", shown after the wait has lasted long enough.
    QFrame *pnlButtons_Vazgec = nullptr;
    LabelButton *lblButtons_Vazgec = nullptr;
    QTimer *tmrVazgec = nullptr;

    void FormShow() override;
    void tmrFormShowTimer();
    // The device's error as the cashier sees it: code, " - ", message. With
    // neither, what to check, unless the cashier has been told why meanwhile;
    // nothing once the cashier has left the wait.
    void WarnPOSMessage(const QString &hataKodu, const QString &hataMesaji);
    // Ignored while the worker runs (Escape, the window's close).
    void reject() override;

    // True once the cashier has left the wait; read from any thread (the
    // worker asks it before it books an answer that came too late).
    bool BeklemeBirakildi() const { return m_beklemeBirakildi.load(); }
    // Leaves the wait as "Vazgeç" does (no effect once the worker has ended).
    void BeklemeyiBirak();
    // What the cashier is told when he leaves the wait; forms whose request is
    // written down as an attempt say that the document stays open.
    void SetBirakmaMetni(const QString &text) { m_birakmaMetni = text; }
    static QString BeklemeBirakildiMetni();
    static QString BelgeAcikKaldiMetni();
    // How long the wait lasts before "Vazgeç" is offered, in milliseconds.
    static int VazgecBeklemesiMs();
    // Left-behind workers that are still running: a new device operation
    // starts only after they have ended, one device operation at a time.
    static int BirakilanCalisanSayisi();

    // True once the worker has started (tests).
    bool WorkerStarted() const { return m_workerStarted; }
    bool WorkerEndedOnUiThread() const { return m_workerEnded; }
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
    void VazgecGoster();

    PencereSuruklemesi m_drag;
    bool m_keysIgnored = false;
    bool m_workerStarted = false;
    bool m_workerEnded = false;
    bool m_captionPainted = false;
    bool m_paintedBeforeStart = false;
    bool m_birakilabilir = false; // made by Yeni: may outlive its caller
    bool m_sahipBirakti = false;  // the caller has let go of it
    bool m_sayildi = false;       // counted among the left-behind workers
    std::atomic<bool> m_beklemeBirakildi{false};
    quint64 m_mesajlarBaslangicta = 0;
    int m_bitisBeklemesi = 0;
    QString m_birakmaMetni;
};
