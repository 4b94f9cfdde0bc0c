#pragma once

#include <QString>

// The per-user registry: an INI file under the user's config folder,
// organisation "Brevon Ruvo"; a key path such as "SOFTWARE\Brevon Ruvo" is its group.
namespace UserRegistry {

QString FilePath();
void SetFilePath(const QString &path); // tests point it at a private file

QString Read(const QString &keyPath, const QString &valueName);
bool Write(const QString &keyPath, const QString &valueName, const QString &value);

} // namespace UserRegistry
