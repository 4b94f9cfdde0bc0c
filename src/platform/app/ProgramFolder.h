#pragma once

#include <QString>
#include <QStringList>

// The program folder: every file "next to the program" and every working
// folder lives here. Chosen by --home DIR, else BREVONRUVO_HOME, else the
// executable's folder.
namespace ProgramFolder {

// Resolves the folder from the command line and the environment; call once at start.
void Initialise(const QStringList &arguments);
void Set(const QString &folder);
// The folder with a trailing "/".
QString Path();
// A file or folder inside it ("Log", "image/Standart/ButtonBackUp.png").
QString File(const QString &relative);

} // namespace ProgramFolder
