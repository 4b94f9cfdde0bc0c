#pragma once

#include <QString>

// The deployment settings of one till: "Deployment.cfg" in the program folder
// (built-in keys and service addresses). The file is private to the user (0600);
// its values are never logged or shown.
namespace Deployment {

// The value of `key`; when the file lacks it, `defaultValue` is written there
// and returned, so an installation can replace it later.
QString Value(const QString &key, const QString &defaultValue);
// Replaces a value (installation and tests).
bool SetValue(const QString &key, const QString &value);
// The file's full path.
QString FilePath();

} // namespace Deployment
