#pragma once

#include <QByteArray>
#include <QString>

class MemTable;
class QIODevice;
class QLabel;

// The picture format by its first bytes: 1 JPEG, 2 GIF, 3 BMP, 4 PNG, 5 TIFF,
// 0 unknown or fewer than 5 bytes. A device is read from its start and left
// where it was.
int ResimTuruBul(QIODevice &stream);
int ResimTuruBul(const QByteArray &bytes);

// Shows the picture held in a blob field on the label: JPEG, PNG and BMP; any
// other format (or none) leaves the label as it was.
void ResimAlaniniGoster(MemTable &query, const QString &blobFieldName, QLabel *picture);
