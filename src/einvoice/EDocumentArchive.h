#pragma once

#include <QByteArray>
#include <QString>

#include "EDocumentSenders.h"

// The zipped document of a sender that takes an archive (the postbox, Veriban).
struct TBelgeArsivi
{
    QByteArray Baytlar; // the archive
    QString Ozet;       // its MD5, upper-case hexadecimal
    QString Ad;         // the file's name without folder and extension + ".zip"
};

// Packs the built file of `girdi` (BelgeyiZiple) with its digest. On a repeat
// the archive left beside the file by the earlier attempt goes again as it is
// when it still holds exactly that file, so the integrator sees the same
// bytes and digest; otherwise a new one is packed. False with the reason when
// the file is missing or cannot be packed.
bool BelgeArsiviHazirla(const TGonderimGirdisi &girdi, TBelgeArsivi &arsiv, QString &hata);
