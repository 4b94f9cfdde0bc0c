/*
 * Runs a body on a fresh named thread per start and hands out one shared worker for each kind of
 * device job. Start refuses a second run while the first is going, and Stop asks for an end and
 * waits a limited time. The thread object deletes itself after its run, so the worker keeps just a
 * weak pointer, which becomes null by then. HepsiniDurdur goes through the shared workers when the
 * program ends.
 */
#include "DeviceWorker.h"

#include <QThread>

#include "Logs.h"

DeviceWorker::DeviceWorker(const char *componentName, const char *threadName)
    : m_componentName(QLatin1String(componentName))
    , m_threadName(QLatin1String(threadName))
{
}

// A run still blocked when the program ends is left to the end of the process:
// its thread object is not owned here.
DeviceWorker::~DeviceWorker() = default;

bool DeviceWorker::Start(std::function<void()> body)
{
    if (IsRunning())
        return false;
    const QString name = m_threadName;
    // The lambda owns the body and a copy of the name, so the running thread needs nothing from
    // this DeviceWorker.
    QThread *thread = QThread::create([body = std::move(body), name] {
        try {
            body();
        } catch (const std::exception &e) {
            WriteDebugLog(name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        } catch (...) {
            WriteDebugLog(name + QStringLiteral(": unexpected error"));
        }
    });
    thread->setObjectName(m_threadName);
    // The thread object lives in the thread that called Start, so it is deleted there, once that
    // thread's event loop gets to it.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    m_everStarted = true;
    thread->start();
    return true;
}

bool DeviceWorker::IsRunning() const
{
    // A run is over either when the object is already gone or when it has finished and still
    // awaits deletion.
    return m_thread && !m_thread->isFinished();
}

bool DeviceWorker::Wait(int ms)
{
    if (!m_thread)
        return true;
    // An `ms` of -1 waits without limit, and 0 only asks whether the thread has ended.
    return m_thread->wait(QDeadlineTimer(ms));
}

bool DeviceWorker::Stop(int ms)
{
    if (!IsRunning())
        return true;
    // This only sets a flag that the body has to check; after a false return the run is still
    // going on.
    m_thread->requestInterruption();
    return Wait(ms);
}

namespace DeviceWorkers {

DeviceWorker &IdThreadMaliYazarkasayaBaglan()
{
    // Built on the first call and kept until the process ends, so each caller gets the same worker
    // and Start can refuse an overlapping run. The accessors below work alike.
    static DeviceWorker w("IdThreadMaliYazarkasayaBaglan", "MaliYaziciyaBaglan");
    return w;
}

DeviceWorker &IdThreadMaliFisYazdir()
{
    static DeviceWorker w("IdThreadMaliFisYazdir", "MaliFisYazdir");
    return w;
}

DeviceWorker &IdThreadMaliFisYazdirVeIptalEt()
{
    static DeviceWorker w("IdThreadMaliFisYazdirVeIptalEt", "MaliFisYazdirVeIptalEt");
    return w;
}

DeviceWorker &IdThreadMaliFisIptali()
{
    static DeviceWorker w("IdThreadMaliFisIptali", "MaliFisIptali");
    return w;
}

DeviceWorker &IdThreadOlivettiBaslikYazdir()
{
    static DeviceWorker w("IdThreadOlivettiBaslikYazdir", "OlivettiBaslikYazdir");
    return w;
}

DeviceWorker &IdThreadEftPosBankaMenusu()
{
    static DeviceWorker w("IdThreadEftPosBankaMenusu", "EftPosBankaMenusu");
    return w;
}

DeviceWorker &IdThreadEftPosPluSil()
{
    static DeviceWorker w("IdThreadEftPosPluSil", "EftPosPluSil");
    return w;
}

DeviceWorker &IdThreadEftPosSatisModundanCik()
{
    static DeviceWorker w("IdThreadEftPosSatisModundanCik", "EftPosSatisModundanCik");
    return w;
}

DeviceWorker &IdThreadUmicoGetBalance()
{
    static DeviceWorker w("IdThreadUmicoGetBalance", "UmicoGetBalance");
    return w;
}

DeviceWorker &IdThreadUmicoSatisYap()
{
    static DeviceWorker w("IdThreadUmicoSatisYap", "UmicoSatisYap");
    return w;
}

DeviceWorker &IdThreadMaliYazarkasayaBaglanCashBox()
{
    static DeviceWorker w("IdThreadMaliYazarkasayaBaglanCashBox", "MaliYaziciyaBaglanCashBox");
    return w;
}

DeviceWorker &IdThreadMaliFisYazdirCashBox()
{
    static DeviceWorker w("IdThreadMaliFisYazdirCashBox", "MaliFisYazdirCashBox");
    return w;
}

DeviceWorker &IdThreadVuk507Yazdir()
{
    static DeviceWorker w("IdThreadVuk507Yazdir", "MaliFisYazdirVuk507");
    return w;
}

DeviceWorker &IdThreadVuk509Yazdir()
{
    static DeviceWorker w("IdThreadVuk509Yazdir", "MaliFisYazdirVuk509");
    return w;
}

DeviceWorker &IdThreadBankaPOSOdemeAl()
{
    static DeviceWorker w("IdThreadBankaPOSOdemeAl", "BankaPOSOdemeAl");
    return w;
}

void HepsiniDurdur()
{
    // The workers are stopped one after the other and idle ones return at once, so with 15 workers
    // the longest wait is 15 times 2000 ms, or 30 seconds. A new accessor has to be added to this
    // list to be stopped at exit.
    for (DeviceWorker *w :
         {&IdThreadMaliYazarkasayaBaglan(), &IdThreadMaliFisYazdir(),
          &IdThreadMaliFisYazdirVeIptalEt(), &IdThreadMaliFisIptali(),
          &IdThreadOlivettiBaslikYazdir(), &IdThreadEftPosBankaMenusu(), &IdThreadEftPosPluSil(),
          &IdThreadEftPosSatisModundanCik(), &IdThreadUmicoGetBalance(), &IdThreadUmicoSatisYap(),
          &IdThreadMaliYazarkasayaBaglanCashBox(), &IdThreadMaliFisYazdirCashBox(),
          &IdThreadVuk507Yazdir(), &IdThreadVuk509Yazdir(), &IdThreadBankaPOSOdemeAl()})
        w->Stop(2000);
}

} // namespace DeviceWorkers
