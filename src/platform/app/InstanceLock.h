#pragma once

#include <memory>

#include <QString>

class QLockFile;

// One till per user session: "Brv_Ruvo.lock" in the user's runtime folder.
class InstanceLock
{
public:
    explicit InstanceLock(const QString &folder = QString()); // default: the runtime folder
    ~InstanceLock();

    // False when another live instance holds the lock; stale locks are taken over.
    bool TryAcquire();
    bool IsHeld() const { return m_held; }
    QString FilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};
