#include "UserRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

namespace {
QMutex g_mutex;
QString g_path;

QString Group(QString keyPath)
{
    keyPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return keyPath;
}
} // namespace

QString UserRegistry::FilePath()
{
    QMutexLocker lock(&g_mutex);
    if (g_path.isEmpty()) {
        g_path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                 + QStringLiteral("/Brevon Ruvo/BrevonRuvo.ini");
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
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(Group(keyPath));
    s.setValue(valueName, value);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}
