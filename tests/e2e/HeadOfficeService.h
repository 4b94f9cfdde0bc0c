#pragma once

#include <QThread>

#include "FakeIntegrationService.h"

// The head office's integration service where the demo store looks for it, on
// a thread of its own: the story blocks in its waits while the till calls it.
class HeadOfficeService
{
public:
    HeadOfficeService() { m_service.moveToThread(&m_thread); }
    ~HeadOfficeService()
    {
        if (m_thread.isRunning()) {
            On([this] { m_service.Stop(); });
            m_thread.quit();
            m_thread.wait();
        }
    }
    bool Start()
    {
        m_thread.start();
        bool listening = false;
        On([&] { listening = m_service.Start(8089); });
        return listening;
    }
    // Runs `f` on the service's thread and waits for it.
    template <typename F> void On(F f)
    {
        QMetaObject::invokeMethod(&m_service, f, Qt::BlockingQueuedConnection);
    }
    FakeIntegrationService &Service() { return m_service; }

private:
    QThread m_thread;
    FakeIntegrationService m_service;
};
