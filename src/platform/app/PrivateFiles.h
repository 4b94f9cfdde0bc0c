#pragma once

#include <QFileDevice>
#include <QString>

// Folders and files the program makes belong to its user alone, whatever the
// umask: folders 0700, files 0600. The store, the logs and the settings hold
// the sales and the cashiers' passwords.
namespace PrivateFiles {

QFileDevice::Permissions FileMode();
QFileDevice::Permissions FolderMode();

// For the whole process: whatever a writer makes without a mode of its own
// (saved files, journals, exports) is the user's alone too. Called first in main.
void RestrictNewFiles();

// Makes `path` and every missing parent, each new one 0700; true when `path` is
// a folder afterwards. Folders that were there keep their mode.
bool MakeFolder(const QString &path);
// Creates `path` empty with mode 0600 when it is missing; true when it is a file
// afterwards. Writers that replace a file keep its mode, so they start from here.
bool EnsureFile(const QString &path);

} // namespace PrivateFiles
