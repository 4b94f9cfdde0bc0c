#pragma once

#include <QByteArray>
#include <QString>

// The packaging of a built e-document for the integrators that take it zipped
// (Izibiz e-archive, the postbox and Veriban).

// Packs the built document at `belgeYolu` into a zip archive beside it, named
// as the file with ".zip" for its extension (INV2023000000001.xml gives
// INV2023000000001.zip), holding one entry named as the file without folder
// with its bytes unchanged (the byte-order mark included); an older archive
// is replaced. The archive's bytes in `arsiv`. False with the reason, and
// `arsiv` empty, when the file is missing or the archive cannot be written:
// nothing half-written is sent.
bool BelgeyiZiple(const QString &belgeYolu, QByteArray &arsiv, QString &hata);

// The MD5 digest of an archive as the integrators want it: 32 upper-case
// hexadecimal characters.
QString ArsivOzeti(const QByteArray &arsiv);
