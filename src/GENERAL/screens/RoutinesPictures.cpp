/*
 * Recognises a picture by its leading bytes and puts the displayable formats from a blob field on
 * a label.
 */
#include "RoutinesPictures.h"

#include <QIODevice>
#include <QLabel>
#include <QPixmap>

#include "memdata/MemTable.h"

int ResimTuruBul(const QByteArray &bytes)
{
    if (bytes.size() < 5)
        return 0;
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return 1;
    if (bytes.startsWith("GIF"))
        return 2;
    if (bytes.startsWith("\x89PNG"))
        return 4;
    if (bytes.startsWith("BM"))
        return 3;
    if (bytes.startsWith("II*"))
        return 5;
    return 0;
}

int ResimTuruBul(QIODevice &stream)
{
    if (!stream.isReadable())
        return 0;
    // A sequential device cannot seek back, so its first bytes are only peeked at and stay there
    // for the next reader.
    if (stream.isSequential())
        return ResimTuruBul(stream.peek(8));
    const qint64 position = stream.pos();
    stream.seek(0);
    const QByteArray head = stream.read(8);
    stream.seek(position);
    return ResimTuruBul(head);
}

void ResimAlaniniGoster(MemTable &query, const QString &blobFieldName, QLabel *picture)
{
    if (!picture || !query.Active() || !query.HasField(blobFieldName))
        return;
    const QByteArray bytes = query.FieldByName(blobFieldName).AsBytes();
    const char *format = nullptr;
    switch (ResimTuruBul(bytes)) {
    case 1:
        format = "JPG";
        break;
    case 3:
        format = "BMP";
        break;
    case 4:
        format = "PNG";
        break;
    // GIF, TIFF and unknown data end here before the label is touched; data that fails to decode
    // leaves it alone as well.
    default:
        return;
    }
    QPixmap pixmap;
    if (pixmap.loadFromData(bytes, format))
        picture->setPixmap(pixmap);
}
