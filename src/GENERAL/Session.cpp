/*
 * Keeps the UI thread's editable session values and an immutable copy, which PublishSession
 * replaces atomically and SessionSnapshot hands to workers.
 */
#include "Session.h"

#include <atomic>

namespace {
SessionValues g_session;
std::shared_ptr<const SessionValues> g_snapshot = std::make_shared<const SessionValues>();
} // namespace

SessionValues &Session()
{
    return g_session;
}

void PublishSession()
{
    std::atomic_store(&g_snapshot, std::make_shared<const SessionValues>(g_session));
}

std::shared_ptr<const SessionValues> SessionSnapshot()
{
    return std::atomic_load(&g_snapshot);
}
