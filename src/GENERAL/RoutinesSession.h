#pragma once

#include <QCoreApplication>
#include <QThread>

#include "Session.h"

// Reads session values on any thread: the UI thread its own, a worker the
// published snapshot.
template <typename Read> auto OturumDegeriOku(Read &&read)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        return read(Session());
    const std::shared_ptr<const SessionValues> snapshot = SessionSnapshot();
    return read(*snapshot);
}
