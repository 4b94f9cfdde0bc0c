#pragma once

#include <QByteArray>
#include <QString>

// The DOS Turkish code page 857, which Qt has no codec for: one byte per
// character, ASCII below 0x80 and the table of the code page above.
namespace CodePage857 {

// Characters the code page lacks become "?".
QByteArray Encode(const QString &text);
// The five bytes the code page leaves undefined read as U+FFFD.
QString Decode(const QByteArray &bytes);

} // namespace CodePage857
