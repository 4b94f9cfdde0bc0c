#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include <QPointer>
#include <QString>
#include <QUuid>

class QObject;
class QThread;

// The two head-office questions asked behind the small wait forms of the sales
// menu: is the integration web service reachable, and does the head office
// hold a return of a sale. Each runs once per start on a thread component of
// the data module; the form polls the result fields and closes itself.

// The result fields of a wait form for one question. They are shared by the
// form and the look-up, so a look-up that outlives its form (after the form's
// time-out) writes into fields that nobody reads any more.
struct TMerkezSorguAlanlari
{
    std::atomic<bool> pbl_boolResult{false};
    std::atomic<bool> pbl_boolNoConnection{false};
    std::atomic<bool> pbl_boolCloseForm{false};
    // The sale whose return is in question; written before the look-up starts.
    QUuid pbl_ParentControlGuid;
};

// What a wait form gives the look-up behind it. Every call is made on the UI
// thread: the fields and the object when the form starts the look-up, the
// close when the look-up has its answer.
class IMerkezSorguFormu
{
public:
    virtual ~IMerkezSorguFormu() = default;
    // The fields of the question the form asks now.
    virtual std::shared_ptr<TMerkezSorguAlanlari> SorguAlanlari() = 0;
    // The form as a Qt object living as long as the form: a close handed over
    // after it is gone is dropped.
    virtual QObject *FormNesnesi() = 0;
    virtual void FormuKapat() = 0;
};

// A thread component of the data module: not looping, it runs its handler once
// per start on a thread of its own, then hands its answer to the form that
// waits for it. One run at a time.
class TIdThreadComponent
{
public:
    // Fills the result fields of the run (its own copy, published at the end).
    using RunHandler = std::function<void(TMerkezSorguAlanlari &alanlar)>;

    explicit TIdThreadComponent(RunHandler onRun);
    ~TIdThreadComponent();
    TIdThreadComponent(const TIdThreadComponent &) = delete;
    TIdThreadComponent &operator=(const TIdThreadComponent &) = delete;

    bool Stopped() const;
    // UI thread. Starts a run for the form's question on a thread named
    // `threadName`; true when it started. While a run is going nothing starts
    // a second time: a form asking the same question gets that run's answer,
    // one asking another waits for its own time-out.
    bool Start(const QString &threadName, IMerkezSorguFormu &form);
    // UI thread. The form gives up (its time-out, or it closes): what the run
    // finds afterwards goes to no form.
    void Stop();
    // Waits for the running run to end; false when it did not within `ms`.
    bool Wait(int ms);

private:
    void Run(std::shared_ptr<TMerkezSorguAlanlari> soru);

    RunHandler m_onRun;
    mutable std::mutex m_mutex;
    std::unique_ptr<QThread> m_thread;
    bool m_running = false;
    QUuid m_runGuid;
    // The form waiting for the answer, cleared by Stop.
    std::shared_ptr<TMerkezSorguAlanlari> m_target;
    QPointer<QObject> m_formObject;
    IMerkezSorguFormu *m_form = nullptr;
};

// The data module's run handlers. The reachability check asks the integration
// web service's probe (WebServisErisimKontrol): pbl_boolResult when it answers,
// else pbl_boolNoConnection. The quick-return check asks the probe first (no
// answer: pbl_boolNoConnection, and the database is not asked), then the
// head-office database for a CLNT_STFICHE row whose PARENTCONTROLGUID is
// pbl_ParentControlGuid: pbl_boolResult when one exists. A head-office database
// that cannot be asked is no connection too, never "no earlier return", so that
// one sale is not returned twice. Both end with pbl_boolCloseForm.
void IdThreadMerkezBaglantiKontrolRun(TMerkezSorguAlanlari &alanlar);
void IdThreadMerkezdeHizliIadeSorgulaRun(TMerkezSorguAlanlari &alanlar);

// The data module's two components, inactive until a form starts them; the
// forms name the threads "MerkezBaglantiKontrol" and "MerkezdeHizliIadeSorgula".
struct TMerkezSorguBilesenleri
{
    TIdThreadComponent IdThreadMerkezBaglantiKontrol{IdThreadMerkezBaglantiKontrolRun};
    TIdThreadComponent IdThreadMerkezdeHizliIadeSorgula{IdThreadMerkezdeHizliIadeSorgulaRun};
};
TMerkezSorguBilesenleri &MerkezSorguBilesenleri();
