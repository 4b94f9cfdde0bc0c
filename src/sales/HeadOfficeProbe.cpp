#include "HeadOfficeProbe.h"

#include "Logs.h"
#include "OperatingChecks.h"

TMerkezBaglantiKontrolThread::TMerkezBaglantiKontrolThread(QObject *receiver,
                                                           std::function<void(bool)> sonuc)
{
    setObjectName(QStringLiteral("TMerkezBaglantiKontrolThread"));
    // The receiver's context drops the answer when the screen is gone by then.
    connect(this, &TMerkezBaglantiKontrolThread::BaglantiDurumuBelirlendi, receiver,
            std::move(sonuc), Qt::QueuedConnection);
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start();
}

void TMerkezBaglantiKontrolThread::run()
{
    WriteDebugLog(QStringLiteral("TMerkezBaglantiKontrolThread IsRunning"));
    BaglantiDurumunuYaz();
}

void TMerkezBaglantiKontrolThread::BaglantiDurumunuYaz()
{
    // A fresh client with 10000 ms time-outs; any error counts as no connection.
    bool basarili = false;
    try {
        basarili = WebServisErisimKontrol();
    } catch (...) {
        basarili = false;
    }
    emit BaglantiDurumuBelirlendi(basarili);
}
