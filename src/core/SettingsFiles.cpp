#include "SettingsFiles.h"

#include <QRandomGenerator>

#include "app/IniFile.h"

namespace {

// Characters all distinct, so a marker never overlaps itself. The shift moves
// every character out of ASCII, so no scrambled name holds "=", ";" or "[".
const QString kStartMarker = QStringLiteral("#%&!*+=?");
const QString kEndMarker = QStringLiteral("?$@;:<>^");
constexpr int kShift = 256;

QString Shift(const QString &text, int by)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += QChar(char16_t(c.unicode() + by));
    return out;
}

QString RandomChars(int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QChar(char16_t(QRandomGenerator::global()->bounded(33, 103)));
    return out;
}

} // namespace

QString AyarDegeriniKaristir(const QString &value)
{
    return Shift(RandomChars(6) + kStartMarker + value.trimmed() + kEndMarker + RandomChars(6),
                 kShift);
}

QString AyarAdiniKaristir(const QString &name)
{
    return Shift(name.trimmed() + kEndMarker, kShift);
}

QString AyarDegeriniCoz(const QString &scrambled)
{
    const QString plain = Shift(scrambled.trimmed(), -kShift);
    const int start = plain.indexOf(kStartMarker);
    if (start < 0)
        return QString();
    const int from = start + kStartMarker.size();
    const int end = plain.indexOf(kEndMarker, from);
    return end < 0 ? plain.mid(from) : plain.mid(from, end - from);
}

bool AyarDosyasinaMetinYaz(const QString &filePath, const QString &section, const QString &key,
                           const QString &value)
{
    IniFile ini;
    ini.Load(filePath);
    ini.SetValue(AyarAdiniKaristir(section), AyarAdiniKaristir(key), AyarDegeriniKaristir(value));
    return ini.Save(filePath, true);
}
