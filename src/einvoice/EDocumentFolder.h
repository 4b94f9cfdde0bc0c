#pragma once

#include <QByteArray>
#include <QString>

// The private folder of the e-documents: "EBelge" under the program folder,
// the user's alone (0700). The built documents stay there as RECEIPTNR + ".xml".
QString EBelgeKlasoru();
// Makes the folder (or narrows its mode to 0700); refuses a link. The folder
// with a trailing "/" in `klasor`; false with the reason.
bool EBelgeKlasoruHazirla(QString &klasor, QString &hata);

// Replaces the file at `yol` with `baytlar` whole: a reader never finds half a file.
bool BelgeDosyasiniYaz(const QString &yol, const QByteArray &baytlar, QString &hata);

// Writes `baytlar` to `yol` through a file beside it and renames it into
// place, each step on the disk before the next (mode 0600): after a power
// cut the file is there whole or not at all.
bool DiskeKaliciYaz(const QString &yol, const QByteArray &baytlar, QString &hata);
