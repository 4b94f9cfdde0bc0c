#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct SessionValues;

// Loads the general parameters ("BVSettings.cfg", `BV_PARAMETERS`, `BV_SQLPARAMS`,
// `BV_EINVPARAMS`, `BV_ECRDEF`, the device rows and the shortcut keys) into the
// session values and publishes them for the workers. UI thread only. On a failure
// the "Hata :" warning has been shown, `error` says why, the session keeps its
// previous values and the caller ends the program.
bool LoadParameters(QString *error = nullptr);

// The name of a function key by its number: 1-11 "F2" to "F12", 12-22 "CTRL+F2" to
// "CTRL+F12", 23-33 "SHIFT+F2" to "SHIFT+F12"; empty for any other number.
QString FonksiyonTusuAdi(int keyNumber);

// Reads the shortcut-key rows (`BV_SHORTKEYDEF` TYPE_ 3) on a connection of its own
// and gives each listed operation its key. False when the rows could not be read.
bool KisayolTuslariniYukle();

// The same in two steps: the (ITEMREF, LINENR) rows, then the assignment.
bool KisayolSatirlariniOku(QList<QPair<int, int>> &rows, QString *error = nullptr);
void KisayollariAta(SessionValues &values, const QList<QPair<int, int>> &rows);
