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

// The file of one day's log: folder + prefix + ddmmyy + ".txt".
QString GunlukLogDosyasiAdi(const QString &folder, const QString &prefix, const QDate &day);
// `text` with every occurrence of the login key masked, and each secret
// wherever it stands alone (not inside a longer word or number).
QString LogMetniniMaskele(const QString &text, const QString &loginKey, const QStringList &secrets);

// "v" + major + "." + minor + "." + release + "." + build of the program's
// version, the last three in two digits ("v3.01.02.45").
QString ProgramVersiyonuGetir();
QString ProgramVersiyonuBicimle(int major, int minor, int release, int build);
