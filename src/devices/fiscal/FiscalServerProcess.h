#pragma once

#include <QString>
#include <QStringList>

// The fiscal server program on this computer: found, started directly (no
// shell) as the cashier's own user, and at exit stopped by the process id of
// the instance this till started; a server found running is left alone.
namespace FiscalServerProcess {

enum class Baslatma { ZatenCalisiyor, Baslatildi, Bulunamadi };

// "FiscalServerProgram" of Deployment.cfg, relative to the program folder
// unless absolute ("EftPos/Zeltrix" by default).
QString ProgramYolu();
// "FiscalServerArguments" of Deployment.cfg (split like a command line, no
// shell), then "--socket" and the socket name the till connects to.
QStringList ProgramArgumanlari(const QString &serverName);

// Running: the server this till started is alive, or a server of this user
// answers the till's socket. Otherwise the program is started in its own
// folder, without waiting. `error` tells why it could not be started.
Baslatma CalistigindanEminOl(QString *error = nullptr);

// The process id of the server this till started; 0 when none.
qint64 BaslatilanSurecNo();
// Ends the server this till started (by its id, after checking that the id
// still belongs to that program of this user); nothing when it started none.
void BaslatilaniDurdur();

} // namespace FiscalServerProcess
