#pragma once

#include <QList>
#include <QString>

// Reading zip archives (minizip). Nothing is written outside the target a
// caller names: entries are looked up by name, never unpacked by their paths.

struct TZipGirdisi
{
    QString ad;            // as stored: may hold folders, ".." or a leading "/"
    bool baglanti = false; // a symbolic link (a Unix archive's file mode)
    bool klasor = false;   // a folder entry (its name ends in "/")
    qint64 boyut = 0;      // unpacked size
};

// The archive's entries in their order; false with the reason for an archive
// that cannot be read.
bool ZipGirdileriniOku(const QString &arsiv, QList<TZipGirdisi> &girdiler, QString &hata);

// Unpacks the first entry whose stored name equals `ad` into the file `hedef`
// (replaced). False with the reason for an unreadable archive or a damaged
// entry (the target is then removed); `bulundu` tells whether the entry was there.
bool ZipGirdisiniCikar(const QString &arsiv, const QString &ad, const QString &hedef, bool &bulundu,
                       QString &hata, Qt::CaseSensitivity harf = Qt::CaseSensitive);
