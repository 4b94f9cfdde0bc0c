/*
 * Creates folders and files with owner-only modes, and sets the process umask so that files made
 * elsewhere get no group or other access. Both creating functions judge success by what stands at
 * the path afterwards, so losing a race to another process still counts as success.
 */
#include "PrivateFiles.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

QFileDevice::Permissions PrivateFiles::FileMode()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

QFileDevice::Permissions PrivateFiles::FolderMode()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
}

void PrivateFiles::RestrictNewFiles()
{
    ::umask(S_IRWXG | S_IRWXO);
}

bool PrivateFiles::MakeFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    // Climbs until a folder exists, putting parents in front: with only "/a" present, "/a/b/c"
    // gives "/a/b", "/a/b/c", the order mkdir needs.
    for (QString p = target; !QFileInfo::exists(p);) {
        missing.prepend(p);
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            break;
        p = parent;
    }
    const QDir root;
    for (const QString &folder : std::as_const(missing)) {
        // Another process may make it at the same moment: being there is enough.
        if (!root.mkdir(folder, FolderMode()) && !QFileInfo(folder).isDir())
            return false;
    }
    return QFileInfo(target).isDir();
}

bool PrivateFiles::EnsureFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return QFileInfo(path).isFile();
    QFile file(path);
    // NewOnly fails when the file appeared after the check above, so an existing file is never
    // truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, FileMode()))
        return QFileInfo(path).isFile();
    return true;
}
