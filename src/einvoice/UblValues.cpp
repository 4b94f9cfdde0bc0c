/*
 * Turns amounts, texts, dates and keys into the forms the invoice's XML takes, and checks which
 * numbers and keys are usable. The functions keep no state between calls. Text goes through a
 * fixed order: forbidden characters out, line breaks unified, then markup escaped; item names are
 * cleaned first and then take the same path.
 */
#include "UblValues.h"

#include <cmath>

#include <QRegularExpression>

#include "RoutinesText.h"
#include "RoutinesXmlDataset.h"

namespace {

// A name or address with a control character would make every integrator
// refuse the document on every run.
QString YasakKarakterleriAt(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character above U+FFFF is stored as two units, so the pair is judged by its joined
        // code point and kept or dropped as a whole.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t full = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (TBVXMLFileCreator::XmlKarakteriMi(full)) {
                out.append(c);
                out.append(text.at(i + 1));
            }
            ++i;
            continue;
        }
        // A surrogate without its partner is no character at all and is dropped.
        if (!c.isSurrogate() && TBVXMLFileCreator::XmlKarakteriMi(c.unicode()))
            out.append(c);
    }
    return out;
}

} // namespace

QString UblTutarMetni(double value)
{
    // The comparison also catches negative zero, which would otherwise come out as "-0".
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    // The 15 significant digits and the power of ten of the first one, then
    // written out without an exponent.
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString out;
    if (exponent < 0) {
        // 0.05 has the digits "5" and the exponent -2, so one zero goes between "0." and the
        // digits.
        out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        // 1200 has the digits "12" and the exponent 3: four places are needed, so two zeros
        // follow.
        out = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        // 12.5 has the digits "125" and the exponent 1, so the point goes after two digits.
        out = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    return value < 0 ? QLatin1Char('-') + out : out;
}

QString UblMetni(const QString &text)
{
    // The document's lines end with CR LF; a reader sees a line break inside
    // a value as LF whichever way it was stored.
    QString t = YasakKarakterleriAt(text);
    // The pair has to go first; replacing single CRs before it would turn one line break into two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // toHtmlEscaped leaves the apostrophe alone. It is replaced afterwards, because the "&" of
    // "&apos;" would otherwise be escaped in its turn.
    return t.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&apos;"));
}

QString UblUrunAdi(const QString &name)
{
    return UblMetni(OzelKarakterleriTemizle(name));
}

QString UblTarihMetni(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString UblSaatMetni(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString UblBelgeAnahtari(const QVariant &controlGuid)
{
    return ParantezsizMetin(controlGuid).trimmed().toUpper();
}

bool UblBosMu(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool BelgeNumarasiDosyaAdiOlabilirMi(const QString &receiptNr)
{
    if (receiptNr.isEmpty() || receiptNr.size() > 100)
        return false;
    for (const QChar c : receiptNr) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                        (u >= '0' && u <= '9') || u == '-' || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

bool BelgeAnahtariGecerliMi(const QString &belgeAnahtari)
{
    // Lower-case letters and braces do not match, so a key is expected in the form
    // UblBelgeAnahtari gives.
    static const QRegularExpression re(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return re.match(belgeAnahtari).hasMatch();
}
