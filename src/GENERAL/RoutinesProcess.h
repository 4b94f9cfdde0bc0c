#pragma once

#include <QString>

class QWidget;

// Processes are started, found and ended only for the current user.

// Runs the program with the parameters (split like a command line, no shell)
// and waits without limit until it ends. True when it could be started; the
// reason otherwise in `error`. The hidden flag is kept for the callers: a
// program started here has no console window to hide.
bool ProgramCalistirBekle(const QString &programPath, const QString &parameters, int hidden,
                          QString *error = nullptr);
// Starts the file with the parameters and returns once it has started (it is
// not waited for). Nothing runs elevated: the program runs as the cashier's user.
bool YoneticiOlarakCalistir(QWidget *owner, const QString &file, const QString &parameters);
// Ends every process of this user whose executable name or full path equals the
// name, ignoring case (a Windows name "Zeltrix.exe" also matches "Zeltrix");
// whether the last ending succeeded. The till itself is never ended.
bool ProgramiSonlandir(const QString &programName);
// -1 when a process of this user runs the executable (name or full path,
// ignoring case), else 0.
int ProgramCalisiyorMu(const QString &executableName);
