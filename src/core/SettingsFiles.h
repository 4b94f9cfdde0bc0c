#pragma once

#include <QString>

// The program's own reversible scrambling of the names and values in
// "DBConn.cfg" and "BVSettings.cfg"; a file format shared with the head
// office, not a secret.
QString AyarDegeriniKaristir(const QString &value);
QString AyarAdiniKaristir(const QString &name);
QString AyarDegeriniCoz(const QString &scrambled);

// Writes one scrambled value into a settings file (created with mode 0600,
// since it can hold the database password).
bool AyarDosyasinaMetinYaz(const QString &filePath, const QString &section, const QString &key,
                           const QString &value);
