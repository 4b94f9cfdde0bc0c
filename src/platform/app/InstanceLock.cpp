#include "InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include "PrivateFiles.h"

InstanceLock::InstanceLock(const QString &folder)
{
    QString dir = folder;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    PrivateFiles::MakeFolder(dir);
    m_path = QDir(dir).filePath(QStringLiteral("Brv_Ruvo.lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Age never makes the lock stale (a till runs for days); a dead owner does,
    // since QLockFile checks the owner's process id.
    m_lock->setStaleLockTime(0);
}

InstanceLock::~InstanceLock()
{
    if (m_held)
        m_lock->unlock();
}

bool InstanceLock::TryAcquire()
{
    if (m_held)
        return true;
    m_held = m_lock->tryLock(0);
    return m_held;
}
