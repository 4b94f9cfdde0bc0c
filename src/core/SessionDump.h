#pragma once

#include <QStringList>

struct SessionValues;

// The session values as "NAME=value" lines; passwords and keys show as "******".
QStringList OturumDegerleriniListele(const SessionValues &values);

// Connects to the store named by "DBConn.cfg" in the program folder, loads the
// parameters and lists the session values, so a till's set-up can be checked
// without its screens. False with the reason in `error`.
bool OturumDokumuAl(QStringList &lines, QString &error);
