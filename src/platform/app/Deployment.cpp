#include "Deployment.h"

#include <QMutex>

#include "IniFile.h"
#include "ProgramFolder.h"

namespace {

QMutex g_mutex;
const QString kSection = QStringLiteral("Deployment");

} // namespace

QString Deployment::FilePath()
{
    return ProgramFolder::File(QStringLiteral("Deployment.cfg"));
}

QString Deployment::Value(const QString &key, const QString &defaultValue)
{
    QMutexLocker lock(&g_mutex);
    IniFile ini;
    const QString path = FilePath();
    ini.Load(path);
    if (ini.HasKey(kSection, key))
        return ini.Value(kSection, key);
    ini.SetValue(kSection, key, defaultValue);
    ini.Save(path, true); // a read-only folder still gets the default
    return defaultValue;
}

bool Deployment::SetValue(const QString &key, const QString &value)
{
    QMutexLocker lock(&g_mutex);
    IniFile ini;
    const QString path = FilePath();
    ini.Load(path);
    ini.SetValue(kSection, key, value);
    return ini.Save(path, true);
}
