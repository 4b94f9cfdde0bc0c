/*
 * Moves a blocking job onto a worker thread while a local event loop keeps the windows painted.
 */
#include "WorkerWait.h"

#include <memory>

#include <QEventLoop>
#include <QThread>

#include "Logs.h"

bool IsParcacigindaBekle(const std::function<void()> &is)
{
    bool tamam = false;
    QEventLoop dongu;
    std::unique_ptr<QThread> is_parcacigi(QThread::create([&] {
        try {
            is();
            tamam = true;
        } catch (const std::exception &e) {
            WriteDebugLog(QStringLiteral("IsParcacigindaBekle: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            WriteDebugLog(QStringLiteral("IsParcacigindaBekle: unexpected error"));
        }
    }));
    // Queued, so a job that ends before exec starts still has its quit waiting in the UI thread
    // and the loop cannot miss it.
    QObject::connect(is_parcacigi.get(), &QThread::finished, &dongu, &QEventLoop::quit,
                     Qt::QueuedConnection);
    is_parcacigi->start();
    dongu.exec(QEventLoop::ExcludeUserInputEvents);
    is_parcacigi->wait();
    return tamam;
}
