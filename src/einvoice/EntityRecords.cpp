/*
 * Turns the fields of the integrators' shared SOAP records into XML elements and back. The field
 * writers all end in the Metin that takes a QString, which adds one unqualified text element;
 * their overloads for optionals add nothing when no value is set. The single-value readers look a
 * child up by name and give nullopt when it is missing or its text does not parse. A record's Yaz
 * opens its element, writes the content and closes it, while its Oku finds fields by name, so
 * their order in a reply does not matter.
 */
#include "EntityRecords.h"

#include <QTimeZone>

#include "RoutinesCrypto.h"
#include "app/Text.h"
#include "soap/SoapEnvelope.h"
#include "soap/SoapXml.h"

namespace Kayit {

// The local static is built on first use and lives to the end of the program, so callers can hold
// the reference.
const QString &Yalin()
{
    static const QString yalin = QStringLiteral("");
    return yalin;
}

QString TarihSaatMetni(const QDateTime &zaman)
{
    // The sign comes from the seconds and the digits from their absolute value: 10800 gives 180
    // minutes and "+03:00", -12600 gives 210 minutes and "-03:30". UTC is written as "+00:00", not
    // as "Z".
    const int saniye = zaman.offsetFromUtc();
    const int dakika = qAbs(saniye) / 60;
    return zaman.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (saniye < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(dakika / 60, 2, 10, QLatin1Char('0'))
               .arg(dakika % 60, 2, 10, QLatin1Char('0'));
}

// An invalid date gives an empty text, which TarihOku reads back as nullopt.
QString TarihMetni(const QDate &gun)
{
    return gun.toString(QStringLiteral("yyyy-MM-dd"));
}

QString EntegratorYanitiOkunamadiMetni()
{
    return Tr("Entegratör yanıtı okunamadı.");
}

QString YeniGuidMetni()
{
    // QUuid writes its hex digits in lower case, so they are raised here.
    return GuidOlustur().toString(QUuid::WithoutBraces).toUpper();
}

void Metin(SoapEnvelope &e, const char *ad, const QString &deger)
{
    e.AddText(QLatin1String(ad), deger, Yalin());
}

// Unset leaves the element out; a set but empty string still goes to the writer. Callers that must
// omit a field therefore need an unset optional, not an empty text.
void Metin(SoapEnvelope &e, const char *ad, const std::optional<QString> &deger)
{
    if (deger)
        Metin(e, ad, *deger);
}

void Tamsayi(SoapEnvelope &e, const char *ad, qint64 deger)
{
    Metin(e, ad, QString::number(deger));
}

void Tamsayi(SoapEnvelope &e, const char *ad, const std::optional<qint64> &deger)
{
    if (deger)
        Tamsayi(e, ad, *deger);
}

void TarihSaat(SoapEnvelope &e, const char *ad, const std::optional<QDateTime> &deger)
{
    if (deger)
        Metin(e, ad, TarihSaatMetni(*deger));
}

// For a required date: the element is written even when the date is invalid. The overload below is
// the one that can leave it out.
void Tarih(SoapEnvelope &e, const char *ad, const QDate &deger)
{
    Metin(e, ad, TarihMetni(deger));
}

void Tarih(SoapEnvelope &e, const char *ad, const std::optional<QDate> &deger)
{
    if (deger)
        Tarih(e, ad, *deger);
}

void Mantiksal(SoapEnvelope &e, const char *ad, bool deger)
{
    Metin(e, ad, deger ? QStringLiteral("true") : QStringLiteral("false"));
}

void Mantiksal(SoapEnvelope &e, const char *ad, const std::optional<bool> &deger)
{
    if (deger)
        Mantiksal(e, ad, *deger);
}

// Repeats the element once per string in list order; an empty list writes nothing, not even a
// wrapper.
void Metinler(SoapEnvelope &e, const char *ad, const QStringList &degerler)
{
    for (const QString &d : degerler)
        Metin(e, ad, d);
}

QDomElement Alt(const QDomElement &ust, const char *ad)
{
    return SoapXml::Child(ust, QLatin1String(ad));
}

// Looks at direct children only and keeps document order. Names are compared without their prefix,
// so a reply may qualify them as it likes.
QList<QDomElement> Altlar(const QDomElement &ust, const char *ad)
{
    QList<QDomElement> out;
    for (QDomElement c = ust.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (SoapXml::LocalName(c) == QLatin1String(ad))
            out << c;
    }
    return out;
}

// Tells a missing element (nullopt) from an empty one (a set, empty string); the typed readers
// below build on this.
std::optional<QString> MetinOku(const QDomElement &ust, const char *ad)
{
    const QDomElement c = Alt(ust, ad);
    if (c.isNull())
        return std::nullopt;
    return c.text();
}

std::optional<qint64> TamsayiOku(const QDomElement &ust, const char *ad)
{
    const std::optional<QString> m = MetinOku(ust, ad);
    bool ok = false;
    // The flag stays false for a missing element and turns true only for a whole number that fits
    // 64 bits: " 12 " gives 12, while "", "1.5" and an overflowing number give nullopt, never 0.
    const qint64 v = m ? m->trimmed().toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

std::optional<QDateTime> TarihSaatOku(const QDomElement &ust, const char *ad)
{
    const std::optional<QString> m = MetinOku(ust, ad);
    if (!m)
        return std::nullopt;
    // This format takes texts with or without fractional seconds and honours a trailing offset or
    // "Z".
    const QDateTime t = QDateTime::fromString(m->trimmed(), Qt::ISODateWithMs);
    return t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
}

std::optional<QDate> TarihOku(const QDomElement &ust, const char *ad)
{
    const std::optional<QString> m = MetinOku(ust, ad);
    if (!m)
        return std::nullopt;
    // An xs:date may carry a zone after the day; the first ten characters drop it, so
    // "2026-12-19+03:00" reads as 19 December 2026.
    const QDate d = QDate::fromString(m->trimmed().left(10), Qt::ISODate);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Accepts the four xs:boolean spellings, case-sensitively: "TRUE" or an empty text gives nullopt,
// not false.
std::optional<bool> MantiksalOku(const QDomElement &ust, const char *ad)
{
    const std::optional<QString> m = MetinOku(ust, ad);
    if (!m)
        return std::nullopt;
    const QString v = m->trimmed();
    if (v == QLatin1String("true") || v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("false") || v == QLatin1String("0"))
        return false;
    return std::nullopt;
}

QStringList MetinlerOku(const QDomElement &ust, const char *ad)
{
    QStringList out;
    for (const QDomElement &c : Altlar(ust, ad))
        out << c.text();
    return out;
}

} // namespace Kayit

using namespace Kayit;

QString base64Binary::XmlMimeNamespace()
{
    return QStringLiteral("http://www.w3.org/2005/05/xmlmime");
}

// The namespace is declared before the attribute so that the writer uses the prefix xmime instead
// of making one up. Both must come before the characters, because text closes the start tag and no
// attribute can follow it.
void base64Binary::Yaz(SoapEnvelope &e, const char *ad) const
{
    e.StartElement(QLatin1String(ad), Yalin());
    if (contentType) {
        e.Writer().writeNamespace(XmlMimeNamespace(), QStringLiteral("xmime"));
        e.Writer().writeAttribute(XmlMimeNamespace(), QStringLiteral("contentType"),
                                  XmlSafeText(*contentType));
    }
    e.Writer().writeCharacters(QString::fromLatin1(Deger.toBase64()));
    e.EndElement();
}

base64Binary base64Binary::Oku(const QDomElement &e)
{
    base64Binary b;
    // The decoder skips characters outside the Base64 alphabet, so line breaks in the text do no
    // harm, and damaged text raises no error here.
    b.Deger = QByteArray::fromBase64(e.text().toLatin1());
    if (e.hasAttributeNS(XmlMimeNamespace(), QStringLiteral("contentType")))
        b.contentType = e.attributeNS(XmlMimeNamespace(), QStringLiteral("contentType"));
    return b;
}

void CHANGE_INFOType::Yaz(SoapEnvelope &e, const char *ad) const
{
    e.StartElement(QLatin1String(ad), Yalin());
    Tarih(e, "CDATE", CDATE);
    Tamsayi(e, "CPOSITION_ID", CPOSITION_ID);
    Tamsayi(e, "CUSER_ID", CUSER_ID);
    Tarih(e, "UDATE", UDATE);
    Tamsayi(e, "UPOSITION_ID", UPOSITION_ID);
    Tamsayi(e, "UUSER_ID", UUSER_ID);
    e.EndElement();
}

// Required fields that are missing or unreadable fall back to a null date or 0; optional ones stay
// unset, so writing the record again omits them.
CHANGE_INFOType CHANGE_INFOType::Oku(const QDomElement &e)
{
    CHANGE_INFOType c;
    c.CDATE = TarihOku(e, "CDATE").value_or(QDate());
    c.CPOSITION_ID = TamsayiOku(e, "CPOSITION_ID").value_or(0);
    c.CUSER_ID = TamsayiOku(e, "CUSER_ID").value_or(0);
    c.UDATE = TarihOku(e, "UDATE");
    c.UPOSITION_ID = TamsayiOku(e, "UPOSITION_ID");
    c.UUSER_ID = TamsayiOku(e, "UUSER_ID");
    return c;
}

void ATTRIBUTESTYPE::Yaz(SoapEnvelope &e, const char *ad) const
{
    e.StartElement(QLatin1String(ad), Yalin());
    e.AddAttribute(QStringLiteral("NAME"), NAME_);
    e.EndElement();
}

ATTRIBUTESTYPE ATTRIBUTESTYPE::Oku(const QDomElement &e)
{
    // Without the attribute NAME_ becomes a null string.
    return ATTRIBUTESTYPE{e.attribute(QStringLiteral("NAME"))};
}

// Fields go out in the order the struct declares them. Keep a new field in the same place in both,
// and add it to Oku as well, or it is lost on reading.
void REQUEST_HEADERType::Yaz(SoapEnvelope &e, const char *ad) const
{
    e.StartElement(QLatin1String(ad), Yalin());
    Metin(e, "SESSION_ID", SESSION_ID);
    Metin(e, "CLIENT_TXN_ID", CLIENT_TXN_ID);
    Tamsayi(e, "INTL_TXN_ID", INTL_TXN_ID);
    Tamsayi(e, "INTL_PARENT_TXN_ID", INTL_PARENT_TXN_ID);
    TarihSaat(e, "ACTION_DATE", ACTION_DATE);
    if (CHANGE_INFO)
        CHANGE_INFO->Yaz(e, "CHANGE_INFO");
    Metin(e, "REASON", REASON);
    Metin(e, "APPLICATION_NAME", APPLICATION_NAME);
    Metin(e, "HOSTNAME", HOSTNAME);
    Metin(e, "CHANNEL_NAME", CHANNEL_NAME);
    Metin(e, "SIMULATION_FLAG", SIMULATION_FLAG);
    Metin(e, "COMPRESSED", COMPRESSED);
    Metin(e, "SIGN_STATUS", SIGN_STATUS);
    for (const ATTRIBUTESTYPE &a : ATTRIBUTES)
        a.Yaz(e, "ATTRIBUTES");
    e.EndElement();
}

REQUEST_HEADERType REQUEST_HEADERType::Oku(const QDomElement &e)
{
    REQUEST_HEADERType h;
    h.SESSION_ID = MetinOku(e, "SESSION_ID");
    h.CLIENT_TXN_ID = MetinOku(e, "CLIENT_TXN_ID");
    h.INTL_TXN_ID = TamsayiOku(e, "INTL_TXN_ID");
    h.INTL_PARENT_TXN_ID = TamsayiOku(e, "INTL_PARENT_TXN_ID");
    h.ACTION_DATE = TarihSaatOku(e, "ACTION_DATE");
    // The test keeps an absent record unset; reading it regardless would yield a set record of
    // zeros and null dates.
    const QDomElement change = Alt(e, "CHANGE_INFO");
    if (!change.isNull())
        h.CHANGE_INFO = CHANGE_INFOType::Oku(change);
    h.REASON = MetinOku(e, "REASON");
    h.APPLICATION_NAME = MetinOku(e, "APPLICATION_NAME");
    h.HOSTNAME = MetinOku(e, "HOSTNAME");
    h.CHANNEL_NAME = MetinOku(e, "CHANNEL_NAME");
    h.SIMULATION_FLAG = MetinOku(e, "SIMULATION_FLAG");
    h.COMPRESSED = MetinOku(e, "COMPRESSED");
    h.SIGN_STATUS = MetinOku(e, "SIGN_STATUS");
    for (const QDomElement &a : Altlar(e, "ATTRIBUTES"))
        h.ATTRIBUTES << ATTRIBUTESTYPE::Oku(a);
    return h;
}

void REQUEST_RETURNType::Yaz(SoapEnvelope &e, const char *ad) const
{
    e.StartElement(QLatin1String(ad), Yalin());
    Tamsayi(e, "INTL_TXN_ID", INTL_TXN_ID);
    Metin(e, "CLIENT_TXN_ID", CLIENT_TXN_ID);
    Tamsayi(e, "RETURN_CODE", RETURN_CODE);
    Metinler(e, "WARNINGS", WARNINGS);
    e.EndElement();
}

// A missing or unreadable RETURN_CODE becomes 0 and cannot be told from a 0 that was sent.
REQUEST_RETURNType REQUEST_RETURNType::Oku(const QDomElement &e)
{
    REQUEST_RETURNType r;
    r.INTL_TXN_ID = TamsayiOku(e, "INTL_TXN_ID").value_or(0);
    r.CLIENT_TXN_ID = MetinOku(e, "CLIENT_TXN_ID");
    r.RETURN_CODE = TamsayiOku(e, "RETURN_CODE").value_or(0);
    r.WARNINGS = MetinlerOku(e, "WARNINGS");
    return r;
}

void REQUEST_ERRORType::Yaz(SoapEnvelope &e, const char *ad, const QString &ns) const
{
    // A null namespace, the default argument, means unqualified. Only the outer element takes ns;
    // the fields inside stay unqualified either way.
    e.StartElement(QLatin1String(ad), ns.isNull() ? Yalin() : ns);
    Tamsayi(e, "INTL_TXN_ID", INTL_TXN_ID);
    Metin(e, "TXN_ID", TXN_ID);
    Metin(e, "CLIENT_TXN_ID", CLIENT_TXN_ID);
    Tamsayi(e, "ERROR_CODE", ERROR_CODE);
    Metin(e, "ERROR_SHORT_DES", ERROR_SHORT_DES);
    Metin(e, "ERROR_LONG_DES", ERROR_LONG_DES);
    Metin(e, "STACKTRACE", STACKTRACE);
    Tamsayi(e, "ERROR_ELEMENT_INDEX", ERROR_ELEMENT_INDEX);
    e.EndElement();
}

REQUEST_ERRORType REQUEST_ERRORType::Oku(const QDomElement &e)
{
    REQUEST_ERRORType r;
    r.INTL_TXN_ID = TamsayiOku(e, "INTL_TXN_ID").value_or(0);
    r.TXN_ID = MetinOku(e, "TXN_ID");
    r.CLIENT_TXN_ID = MetinOku(e, "CLIENT_TXN_ID");
    r.ERROR_CODE = TamsayiOku(e, "ERROR_CODE").value_or(0);
    // Required, so an absent text becomes an empty string. The Izibiz archive sender shows this
    // field to the caller as its error message.
    r.ERROR_SHORT_DES = MetinOku(e, "ERROR_SHORT_DES").value_or(QString());
    r.ERROR_LONG_DES = MetinOku(e, "ERROR_LONG_DES");
    r.STACKTRACE = MetinOku(e, "STACKTRACE");
    r.ERROR_ELEMENT_INDEX = TamsayiOku(e, "ERROR_ELEMENT_INDEX");
    return r;
}
