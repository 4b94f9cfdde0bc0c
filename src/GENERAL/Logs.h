#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The daily logs: "EcrLog" + ddmmyy + ".txt" (traffic with the fiscal devices,
// terminals and device services) and "DebugLog" + ddmmyy + ".txt" (step
// markers), in the session's log folder. Safe on any thread; a failing write
// is dropped and never reaches the caller. The fiscal-server login key and
// the device, database and service passwords of the session are written as
// "******".
void WriteEcrLog(const QString &text);
// Only when DEBUGLOG is on; otherwise no file is made at all.
void WriteDebugLog(const QString &text);

// The application log: "AppLog" + ddmmyy + ".txt" in the program folder's
// "Log" folder (made when missing), always on: the start and stop, logins,
// every message the till shows (the cause in Turkish first, the technical
// detail after it) and the failures nobody is shown. Masked as the others.
void WriteAppLog(const QString &text);
// Each application log line also goes to the error stream (unattended runs,
// and under systemd, whose journal takes the stream).
void SetAppLogToErrorStream(bool on);
bool AppLogToErrorStream();
// Whether this process runs as a systemd unit.
bool SystemdAltindaMi();
// The days a daily log is kept ("LogRetentionDays" of Deployment.cfg, 30 by default).
int LogSaklamaGunu();
// Removes the daily logs (AppLog, EcrLog, DebugLog) of `folder` older than
// `days` days before `today`; the number removed. Other files stay.
int EskiLoglariSil(const QString &folder, int days, const QDate &today);

// The file of one day's log: folder + prefix + ddmmyy + ".txt".
QString GunlukLogDosyasiAdi(const QString &folder, const QString &prefix, const QDate &day);
// `text` with every occurrence of the login key masked, and each secret
// wherever it stands alone (not inside a longer word or number).
QString LogMetniniMaskele(const QString &text, const QString &loginKey, const QStringList &secrets);

// "v" + major + "." + minor + "." + release + "." + build of the program's
// version, the last three in two digits ("v3.01.02.45").
QString ProgramVersiyonuGetir();
QString ProgramVersiyonuBicimle(int major, int minor, int release, int build);
