/*
 * Runs a head-office question on a thread of its own and brings the answer to the wait form that
 * asked. Start records the form and launches Run; Run lets the handler fill a private copy, then
 * under m_mutex copies the flags into the form's shared fields and queues the form's closing on
 * the UI thread. The same mutex guards the target, the thread and m_running, through which Start,
 * Stop and Run coordinate. Stop only forgets the form: the run goes on, and its answer is dropped
 * unless a form asks the same question meanwhile.
 */
#include "HeadOfficeLookups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include "Connections.h"
#include "Logs.h"
#include "MesajKontrol.h"
#include "OperatingChecks.h"
#include "Session.h"
#include "db/Dialect.h"
#include "db/Query.h"

TIdThreadComponent::TIdThreadComponent(RunHandler onRun)
    : m_onRun(std::move(onRun))
{
}

// Stop comes first, so a run that ends during the wait publishes nothing. After five seconds the
// thread object is released rather than deleted, because Qt aborts when a running QThread is
// destroyed.
TIdThreadComponent::~TIdThreadComponent()
{
    Stop();
    // A run still waiting for the head office at the program's end is left to
    // the process's exit: it has no form to write to.
    if (m_thread && !m_thread->wait(5000))
        (void)m_thread.release();
}

bool TIdThreadComponent::Stopped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_running;
}

bool TIdThreadComponent::Start(const QString &threadName, IMerkezSorguFormu &form)
{
    const std::shared_ptr<TMerkezSorguAlanlari> soru = form.SorguAlanlari();
    if (!soru)
        return false;
    std::unique_ptr<QThread> finished;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running) {
            // The running answer is this form's too when it answers the same question.
            if (m_runGuid == soru->pbl_ParentControlGuid) {
                m_target = soru;
                m_formObject = form.FormNesnesi();
                m_form = &form;
            }
            // False here means no new run, not that no answer will come: a form with the same GUID
            // has just become the target. Two questions that leave the GUID null compare equal
            // too.
            return false;
        }
        finished = std::move(m_thread);
        m_running = true;
        m_runGuid = soru->pbl_ParentControlGuid;
        m_target = soru;
        m_formObject = form.FormNesnesi();
        m_form = &form;
    }
    // m_running turns false just before Run returns, so the old thread may still be winding down;
    // it must have ended before finished destroys it.
    if (finished)
        finished->wait();
    auto thread = std::unique_ptr<QThread>(QThread::create([this, soru] { Run(soru); }));
    thread->setObjectName(threadName);
    QThread *started = thread.get();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_thread = std::move(thread);
    }
    started->start();
    return true;
}

void TIdThreadComponent::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_target.reset();
    m_formObject.clear();
    m_form = nullptr;
}

bool TIdThreadComponent::Wait(int ms)
{
    // The wait is done without m_mutex: Run needs it to publish its answer, and holding it here
    // would stall the run until the time-out.
    QThread *thread = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        thread = m_thread.get();
    }
    return !thread || thread->wait(QDeadlineTimer(ms));
}

void TIdThreadComponent::Run(std::shared_ptr<TMerkezSorguAlanlari> soru)
{
    TMerkezSorguAlanlari alanlar;
    alanlar.pbl_ParentControlGuid = soru->pbl_ParentControlGuid;
    soru.reset();
    bool failed = true;
    try {
        m_onRun(alanlar);
        failed = false;
    } catch (const std::exception &e) {
        WriteDebugLog(QStringLiteral("%1: %2").arg(QThread::currentThread()->objectName(),
                                                   QString::fromLocal8Bit(e.what())));
    } catch (...) {
        WriteDebugLog(QThread::currentThread()->objectName() + QStringLiteral(": unknown error"));
    }
    if (failed) {
        // A run that broke off has no answer.
        alanlar.pbl_boolResult = false;
        alanlar.pbl_boolNoConnection = false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_target) {
        // The close flag is set after both results, so a form that polls and sees it finds the
        // answer complete.
        m_target->pbl_boolResult = alanlar.pbl_boolResult.load();
        m_target->pbl_boolNoConnection = alanlar.pbl_boolNoConnection.load();
        // Also after an error that escaped the handler: the form closes.
        m_target->pbl_boolCloseForm = true;
        // The form is closed on the UI thread, and only while it still exists.
        const QPointer<QObject> guard = m_formObject;
        IMerkezSorguFormu *form = m_form;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [guard, form] {
                    if (guard)
                        form->FormuKapat();
                },
                Qt::QueuedConnection);
        }
    }
    m_target.reset();
    m_formObject.clear();
    m_form = nullptr;
    m_running = false;
}

void IdThreadMerkezBaglantiKontrolRun(TMerkezSorguAlanlari &alanlar)
{
    if (WebServisErisimKontrol())
        alanlar.pbl_boolResult = true;
    else
        alanlar.pbl_boolNoConnection = true;
    alanlar.pbl_boolCloseForm = true;
}

void IdThreadMerkezdeHizliIadeSorgulaRun(TMerkezSorguAlanlari &alanlar)
{
    const auto bitir = [&alanlar] { alanlar.pbl_boolCloseForm = true; };
    if (!WebServisErisimKontrol()) {
        alanlar.pbl_boolNoConnection = true;
        return bitir();
    }
    QString error;
    std::unique_ptr<Database> merkez =
        MerkezBaglantisiAc(SessionSnapshot()->MerkezBaglantiAyarlari, &error);
    if (merkez) {
        Query query(*merkez);
        const bool var = BaglantidaSorguAc(
            QStringLiteral("SELECT LOGICALREF FROM CLNT_STFICHE XXNOLOCKXX "
                           "WHERE PARENTCONTROLGUID = :G"),
            query, {{QStringLiteral("G"), Dialect::GuidText(alanlar.pbl_ParentControlGuid)}},
            &error);
        // A false var alone does not tell a missing row from a failed query; the empty error text
        // does. Only an answered question may leave both pbl_boolResult and pbl_boolNoConnection
        // false here.
        if (error.isEmpty()) {
            alanlar.pbl_boolResult = var;
            return bitir();
        }
    }
    // The head office could not be asked: the caller's no-connection path, so
    // that a sale already returned there is not returned again.
    WriteDebugLog(QStringLiteral("MerkezdeHizliIadeSorgula: ") + error);
    alanlar.pbl_boolNoConnection = true;
    bitir();
}

TMerkezSorguBilesenleri &MerkezSorguBilesenleri()
{
    // Built at the first call and destroyed at program exit, where each component can wait up to
    // five seconds for its run.
    static TMerkezSorguBilesenleri bilesenler;
    return bilesenler;
}
