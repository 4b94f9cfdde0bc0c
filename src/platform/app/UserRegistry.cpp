/*
 * Stores string values in a per-user INI file, with registry-style key paths as groups. Read and
 * Write each open the settings anew on the path that FilePath returns, which is worked out on
 * first use and then kept under the mutex.
 */
#include "UserRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include "PrivateFiles.h"

namespace {
QMutex g_mutex;
QString g_path;

QString Group(QString keyPath)
{
    // QSettings separates nested groups with "/", so "SOFTWARE\Brevon Ruvo" becomes group
    // "SOFTWARE/Brevon Ruvo".
    keyPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return keyPath;
}
} // namespace

QString UserRegistry::FilePath()
{
    QMutexLocker lock(&g_mutex);
    if (g_path.isEmpty()) {
        g_path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/Brevon Ruvo/BrevonRuvo.ini");
    }
    return g_path;
}

void UserRegistry::SetFilePath(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    g_path = path;
}

QString UserRegistry::Read(const QString &keyPath, const QString &valueName)
{
    QSettings s(FilePath(), QSettings::IniFormat);
    s.beginGroup(Group(keyPath));
    return s.value(valueName).toString();
}

bool UserRegistry::Write(const QString &keyPath, const QString &valueName, const QString &value)
{
    const QString path = FilePath();
    // The settings writer keeps the mode of the file it replaces.
    PrivateFiles::MakeFolder(QFileInfo(path).absolutePath());
    PrivateFiles::EnsureFile(path);
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(Group(keyPath));
    s.setValue(valueName, value);
    s.endGroup();
    // Forces the write now; without it status() could not yet report a failed save.
    s.sync();
    // Also narrows a file that already existed with a wider mode, which EnsureFile leaves alone.
    QFile::setPermissions(path, PrivateFiles::FileMode());
    return s.status() == QSettings::NoError;
}
