#pragma once

#include <functional>

#include <QPointer>
#include <QString>

class QThread;

// A device thread component of the data module: not running at first, one
// run of its body per start, then stopped and ready for the next start. Its
// thread carries the component's thread name. Started and asked on the UI
// thread; the body never touches a widget.
class DeviceWorker
{
public:
    DeviceWorker(const char *componentName, const char *threadName);
    ~DeviceWorker();
    DeviceWorker(const DeviceWorker &) = delete;
    DeviceWorker &operator=(const DeviceWorker &) = delete;

    // False, without running anything, while a run is still under way. An
    // error that escapes the body ends the run like a normal end.
    bool Start(std::function<void()> body);
    bool IsRunning() const;
    bool EverStarted() const { return m_everStarted; }
    // Asks a running body to stop (the device link stops waiting) and waits
    // up to `ms` for it; true when no run is under way any more.
    bool Stop(int ms);
    bool Wait(int ms);

    const QString &ComponentName() const { return m_componentName; }
    const QString &ThreadName() const { return m_threadName; }

private:
    QString m_componentName;
    QString m_threadName;
    QPointer<QThread> m_thread;
    bool m_everStarted = false;
};

// The device thread components built so far.
namespace DeviceWorkers {
DeviceWorker &IdThreadMaliYazarkasayaBaglan();        // "MaliYaziciyaBaglan"
DeviceWorker &IdThreadMaliFisYazdir();                // "MaliFisYazdir"
DeviceWorker &IdThreadMaliFisYazdirVeIptalEt();       // "MaliFisYazdirVeIptalEt"
DeviceWorker &IdThreadMaliFisIptali();                // "MaliFisIptali"
DeviceWorker &IdThreadOlivettiBaslikYazdir();         // "OlivettiBaslikYazdir"
DeviceWorker &IdThreadEftPosBankaMenusu();            // "EftPosBankaMenusu"
DeviceWorker &IdThreadEftPosPluSil();                 // "EftPosPluSil"
DeviceWorker &IdThreadEftPosSatisModundanCik();       // "EftPosSatisModundanCik"
DeviceWorker &IdThreadUmicoGetBalance();              // "UmicoGetBalance"
DeviceWorker &IdThreadUmicoSatisYap();                // "UmicoSatisYap"
DeviceWorker &IdThreadMaliYazarkasayaBaglanCashBox(); // "MaliYaziciyaBaglanCashBox"
DeviceWorker &IdThreadMaliFisYazdirCashBox();         // "MaliFisYazdirCashBox"
DeviceWorker &IdThreadVuk507Yazdir();                 // "MaliFisYazdirVuk507"
DeviceWorker &IdThreadVuk509Yazdir();                 // "MaliFisYazdirVuk509"
DeviceWorker &IdThreadBankaPOSOdemeAl();              // "BankaPOSOdemeAl"

// At exit: stops every run still under way, waiting a moment for each.
void HepsiniDurdur();
} // namespace DeviceWorkers
