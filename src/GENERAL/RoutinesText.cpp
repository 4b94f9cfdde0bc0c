/*
 * Turns strings into the forms that devices, templates and checks need: padded or cut to a width,
 * folded to plain letters, split, escaped, validated or encoded. The functions change copies of
 * their input and keep no text between calls. Helpers in the unnamed namespace carry the shared
 * work: the three padding functions rest on Padded, the number checks on IsDigit and the two
 * identity-number tests also on DigitAt. MusteriKartNoKirp depends on session values, which it
 * reads through OturumDegeriOku so that it works on worker threads too, and DileGoreKaynakMetni
 * depends on Localizer.
 */
#include "RoutinesText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QUuid>

#include "RoutinesSession.h"
#include "localizer/Localizer.h"

namespace {

// The cut keeps the left part whichever side is padded: width 3 turns "12345" into "123" in both
// directions.
QString Padded(const QString &text, int width, const QString &fill, bool right)
{
    // QString::left returns the whole text for a negative count, so the width is held at 0 and a
    // negative one gives an empty text.
    if (text.size() >= width)
        return text.left(std::max(0, width));
    // The count is above 0 here. Only a one-character fill makes the result exactly `width` long;
    // an empty fill adds nothing.
    const QString padding = fill.repeated(width - text.size());
    return right ? text + padding : padding + text;
}

// ASCII digits only. QChar::isDigit would also accept the digits of other scripts, for which
// DigitAt gives no value from 0 to 9.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The index must lie inside the text and the character must have passed IsDigit: '7' is 55 - 48 =
// 7.
int DigitAt(const QString &text, int index)
{
    return text.at(index).unicode() - '0';
}

// Works in one pass over the input, so the "&" of an entity just written is not escaped again:
// "a&<" becomes "a&amp;&lt;".
QString EscapedXmlText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Both style lookups search this one table, so a name made from a code reads back as the same
// code.
struct StyleName
{
    int code;
    const char *name;
};

// Code 15 (all four) has no name of its own in the designs; it is named so
// that it reads back.
const StyleName kStyles[] = {
    {1, "Bold"},
    {2, "Italic"},
    {3, "BoldItalic"},
    {4, "UnderLine"},
    {5, "BoldUnderLine"},
    {6, "ItalicUnderLine"},
    {7, "BoldItalicUnderLine"},
    {8, "StrikeOut"},
    {9, "BoldStrike"},
    {10, "ItalicStrike"},
    {11, "BoldItalicStrike"},
    {12, "UnderLineStrike"},
    {13, "BoldStrikeUnderLine"},
    {14, "ItalicUnderLineStrike"},
    {15, "BoldItalicUnderLineStrike"},
};

// Qt's converters accept a name only when they know the encoding, so both conversions test
// isValid() before they use it.
const char *const kAnsiCodePage = "windows-1254";

} // namespace

// The result is assigned after Padded has returned, so `result` may be the same string as `text`.
void MetniHizala(const QString &side, const QString &text, int width, const QString &fill,
                 QString &result)
{
    result = Padded(text, width, fill, side == QLatin1String("R"));
}

QString SagaDoldur(const QString &text, int width, const QString &fill)
{
    return Padded(text, width, fill, true);
}

QString SolaDoldur(const QString &text, int width, const QString &fill)
{
    return Padded(text, width, fill, false);
}

// One letter replaces one letter, so the length stays the same and a width measured before the
// folding still holds.
QString TurkceKarakterleriDonustur(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x00C7:
            c = QLatin1Char('C');
            break;
        case 0x00D6:
            c = QLatin1Char('O');
            break;
        case 0x00DC:
            c = QLatin1Char('U');
            break;
        case 0x00E7:
            c = QLatin1Char('c');
            break;
        case 0x00F6:
            c = QLatin1Char('o');
            break;
        case 0x00FC:
            c = QLatin1Char('u');
            break;
        case 0x011E:
            c = QLatin1Char('G');
            break;
        case 0x011F:
            c = QLatin1Char('g');
            break;
        case 0x0130:
            c = QLatin1Char('I');
            break;
        case 0x0131:
            c = QLatin1Char('i');
            break;
        case 0x015E:
            c = QLatin1Char('S');
            break;
        case 0x015F:
            c = QLatin1Char('s');
            break;
        default:
            break;
        }
    }
    return out;
}

// With a comma as delimiter, a,"b,""c""",d gives the three parts a / b,"c" / d. An empty text
// leaves the list empty.
void MetniParcala(QChar delimiter, const QString &text, QStringList *list)
{
    Q_ASSERT_X(list, "MetniParcala", "no list to fill");
    if (!list)
        return;
    list->clear();
    const QChar quote = QLatin1Char('"');
    const int n = text.size();
    int p = 0;
    while (p < n) {
        QString part;
        // A quote groups only as the first character of a part; further in, as in ab"c, it is an
        // ordinary character.
        if (text.at(p) == quote) {
            // A quoted part ends at its closing quote; a doubled quote is one quote.
            ++p;
            while (p < n) {
                if (text.at(p) == quote) {
                    if (p + 1 < n && text.at(p + 1) == quote) {
                        part += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                // Delimiters are copied here like other characters. Without a closing quote the
                // part runs to the end of the text.
                part += text.at(p++);
            }
        } else {
            const int start = p;
            while (p < n && text.at(p) != delimiter)
                ++p;
            part = text.mid(start, p - start);
        }
        list->append(part);
        if (p < n && text.at(p) == delimiter) {
            ++p;
            // The loop stops at the end of the text, so the empty part behind a final delimiter is
            // added here: "a;" gives "a" and "".
            if (p == n)
                list->append(QString());
        }
    }
}

bool ListedeVarMi(const QString &text, const QStringList &texts, bool ignoreCase)
{
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const QString &t : texts) {
        if (text.compare(t, cs) == 0)
            return true;
    }
    return false;
}

QString SatirSonlariniDegistir(const QString &text, const QString &replacement)
{
    QString out = text;
    // The pair goes first; otherwise one CR LF would be replaced twice, once for each character.
    out.replace(QLatin1String("\r\n"), replacement);
    out.replace(QLatin1Char('\r'), replacement);
    out.replace(QLatin1Char('\n'), replacement);
    return out;
}

QString OzelKarakterleriTemizle(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '@':
        case '<':
        case '>':
        case '!':
        case '&':
        case '"':
        case '^':
        case '\'':
            break;
        case '/':
            out += QLatin1String("//");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString YildizlariYuzdeyeCevir(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('*'), QLatin1Char('%'));
    return out;
}

// Only a value that holds a QUuid is put in upper case; another value keeps the case of its own
// text. Braces are removed wherever they stand.
QString ParantezsizMetin(const QVariant &value)
{
    QString text = value.metaType().id() == QMetaType::QUuid
                       ? value.toUuid().toString(QUuid::WithBraces).toUpper()
                       : value.toString();
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    return text;
}

QString AzeriHarfleriniDuzelt(const QString &text)
{
    QString out = text;
    out.replace(QChar(0x00E8), QChar(0x0259));
    out.replace(QChar(0x00C8), QChar(0x018F));
    return out;
}

// Each character is read once and moved at most once, so a letter already placed in the U+0080
// range is not tested again. Characters outside the ranges and the table stay as they are.
QString DisplayMetniHazirla(const QString &text)
{
    // The Turkish letters are folded first: several Cyrillic letters land on
    // Latin-1 positions (ч on ç, Ў on ö) that the folding would otherwise turn
    // into plain letters.
    QString out = TurkceKarakterleriDonustur(text);
    // The order matters: the index is the offset from U+00F0, so ё (U+0451) at index 1 becomes
    // U+00F1.
    static const ushort kExtra[] = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E};
    for (QChar &c : out) {
        const ushort u = c.unicode();
        if (u >= 0x0410 && u <= 0x042F) {
            c = QChar(ushort(0x0080 + u - 0x0410));
        } else if (u >= 0x0430 && u <= 0x043F) {
            // The small letters need two ranges because their targets are not contiguous: п
            // (U+043F) lands on U+00AF, and the next letter р (U+0440) goes on at U+00E0.
            c = QChar(ushort(0x00A0 + u - 0x0430));
        } else if (u >= 0x0440 && u <= 0x044F) {
            c = QChar(ushort(0x00E0 + u - 0x0440));
        } else {
            for (int i = 0; i < 8; ++i) {
                if (u == kExtra[i]) {
                    c = QChar(ushort(0x00F0 + i));
                    break;
                }
            }
        }
    }
    return out;
}

QString MusteriKartNoKirp(const QString &cardNumber)
{
    // Both counts are taken in one read, so on a worker they come from the same snapshot even if a
    // new one is published meanwhile.
    const auto [first, last] = OturumDegeriOku([](const SessionValues &s) {
        return std::pair<int, int>(s.CUSTCARDCUTFIRST, s.CUSTCARDCUTLAST);
    });
    QString out = cardNumber;
    // The front is cut first, and the end cut is limited to what remains. With 2 and 1, "123456"
    // becomes "345"; with 3 and 2, "1234" becomes "4" and then empty. Counts of 0 or below cut
    // nothing.
    if (first > 0)
        out = out.mid(std::min<qsizetype>(first, out.size()));
    if (last > 0)
        out.chop(std::min<qsizetype>(last, out.size()));
    return out;
}

// This is a plain text search, not an XML parser: an opening tag with attributes or blanks is not
// found. When nothing matches, the template comes back unchanged.
QString XmlEtiketDegeriYaz(const QString &xml, const QString &tag, const QString &value)
{
    const QString escaped = EscapedXmlText(value);
    if (tag.startsWith(QLatin1Char('@')) && tag.endsWith(QLatin1Char('@'))) {
        QString out = xml;
        if (!tag.isEmpty())
            out.replace(tag, escaped);
        return out;
    }
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QLatin1String("</") + tag + QLatin1Char('>');
    const int start = xml.indexOf(open);
    if (start >= 0) {
        // The search starts behind the opening tag, and everything up to the closing tag is
        // replaced, child elements included.
        const int end = xml.indexOf(close, start + open.size());
        if (end >= 0) {
            QString out = xml;
            out.replace(start + open.size(), end - start - open.size(), escaped);
            return out;
        }
    }
    // Also reached when an opening tag has no closing tag after it. For the tag A, "<A/>" becomes
    // "<A>value</A>".
    const QString empty = QLatin1Char('<') + tag + QLatin1String("/>");
    const int at = xml.indexOf(empty);
    if (at < 0)
        return xml;
    QString out = xml;
    out.replace(at, empty.size(), open + escaped + close);
    return out;
}

// Code 0 and codes above 15 have no entry and give an empty text.
QString YaziStiliAdiGetir(int styleCode)
{
    for (const StyleName &s : kStyles) {
        if (s.code == styleCode)
            return QString::fromLatin1(s.name);
    }
    return QString();
}

int YaziStiliKoduGetir(const QString &styleName)
{
    // QString::toUpper ignores the system locale, so "italic" matches "Italic" on a Turkish system
    // too. An unknown name gives 0, which no style uses.
    const QString wanted = styleName.toUpper();
    for (const StyleName &s : kStyles) {
        if (QString::fromLatin1(s.name).toUpper() == wanted)
            return s.code;
    }
    return 0;
}

// Whole numbers only, with at most one sign and blanks around them: " -12 " passes, while "1.5",
// "--1" and "- 5" do not.
bool SayisalMi(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')))
        t.remove(0, 1);
    // The test for empty is needed because SadeceRakamMi accepts an empty text; without it a lone
    // "-" would count as a number.
    return !t.isEmpty() && SadeceRakamMi(t);
}

// An empty text gives true, so callers that need at least one digit test the length themselves.
bool SadeceRakamMi(const QString &text)
{
    for (const QChar c : text) {
        if (!IsDigit(c))
            return false;
    }
    return true;
}

// A blank text counts as not numeric. Otherwise the text is tested untrimmed, so "12 " gives true
// as well.
bool RakamDisiKarakterVarMi(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    return !SadeceRakamMi(text);
}

bool TCKimlikNoGecerliMi(const QString &text)
{
    // These tests come first because DigitAt below needs eleven ASCII digits.
    if (text.size() != 11 || text.startsWith(QLatin1Char('0')) || !SadeceRakamMi(text))
        return false;
    // For 12345678950 the odd places give 1+3+5+7+9 = 25 and the even ones 2+4+6+8 = 20. The tenth
    // digit is (7*25 - 20) % 10 = 5 and the eleventh (25+20+5) % 10 = 0.
    const int odd = DigitAt(text, 0) + DigitAt(text, 2) + DigitAt(text, 4) + DigitAt(text, 6) +
                    DigitAt(text, 8);
    const int even = DigitAt(text, 1) + DigitAt(text, 3) + DigitAt(text, 5) + DigitAt(text, 7);
    const int d10 = DigitAt(text, 9);
    // The remainder keeps the dividend's sign, so a negative one matches no digit.
    return (7 * odd - even) % 10 == d10 && (odd + even + d10) % 10 == DigitAt(text, 10);
}

bool TCKimlikNoKontrol(const QString &text)
{
    // Accepted ahead of the checksum, which would refuse it: nine ones call for the final digits
    // 10, not 11.
    if (text == QLatin1String("11111111111"))
        return true;
    if (text.size() != 11 || !SadeceRakamMi(text) || text.startsWith(QLatin1Char('0')))
        return false;
    const int odd = DigitAt(text, 0) + DigitAt(text, 2) + DigitAt(text, 4) + DigitAt(text, 6) +
                    DigitAt(text, 8);
    const int even = DigitAt(text, 1) + DigitAt(text, 3) + DigitAt(text, 5) + DigitAt(text, 7);
    const int c10 = (7 * odd - even) % 10;
    const int c11 = (odd + even + c10) % 10;
    // A negative c10 adds a minus sign, which makes the text longer than two characters, so it
    // cannot match.
    return text.right(2) == QString::number(c10) + QString::number(c11);
}

// True means the address is not usable, so callers must read the result the other way round from
// the checks above.
bool IpAdresiGecersizMi(const QString &text)
{
    // Keeps out signs and blanks, which toULongLong would accept.
    for (const QChar c : text) {
        if (!IsDigit(c) && c != QLatin1Char('.'))
            return true;
    }
    if (text.count(QLatin1Char('.')) != 3)
        return true;
    if (text.startsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('.')))
        return true;
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts[0].size() > 3)
        return true;
    // Only the inner parts can be empty here, as in "1..2.3", since a dot at either end was
    // refused above.
    for (int i = 1; i <= 2; ++i) {
        if (parts[i].isEmpty() || parts[i].size() > 3)
            return true;
    }
    for (int i = 0; i < 4; ++i) {
        const QString &part = parts[i];
        bool ok = false;
        const qulonglong value = part.toULongLong(&ok);
        if (!ok || value > 255)
            return true;
        if (part.startsWith(QLatin1Char('0')) && (i == 0 || value != 0))
            return true;
    }
    return false;
}

QByteArray AnsiMetneCevir(const QString &text)
{
    QStringEncoder encoder(kAnsiCodePage);
    // The Latin-1 fallback keeps Ç Ö Ü ç ö ü but cannot hold Ğ ğ İ ı Ş ş.
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

QString AnsiMetindenCevir(const QByteArray &bytes)
{
    QStringDecoder decoder(kAnsiCodePage);
    // In the fallback the byte 0xFE reads as þ, where windows-1254 has ş.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QString DileGoreKaynakMetni(const QString &text, const QString &resourceString, int language)
{
    // Turkish, English, Azerbaijani, Farsi, Arabic, Russian, Turkmen.
    static const QStringList codes{Localizer::NativeLanguage(), QStringLiteral("EN"),
                                   QStringLiteral("AZ"),        QStringLiteral("FAR"),
                                   QStringLiteral("AR"),        QStringLiteral("RUS"),
                                   QStringLiteral("TUK")};
    if (language == 0)
        return text;
    // Keeps the index below inside the seven codes: 3 takes entry 2, "AZ".
    if (language < 1 || language > 7)
        return resourceString;
    return Localizer::Text(resourceString, codes.at(language - 1));
}
