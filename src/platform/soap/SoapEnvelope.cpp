/*
 * Builds a SOAP 1.1 or 1.2 request as one forward stream: the constructor opens Envelope and Body,
 * the Add methods write elements into the body, and ToBytes closes what is open and returns the
 * buffer. Bytes already written are not taken back, so AddXml runs a foreign document through
 * CopyDocument twice, first into a scratch buffer. StartElement and EndElement keep m_namespaces
 * in step with the writer's open body elements; that stack decides when an xmlns declaration is
 * needed. Elements have to be added before the first ToBytes call.
 */
#include "SoapEnvelope.h"

#include <QXmlStreamReader>

namespace {

const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");

// Writes an escaped text. A carriage return goes as a character reference: a
// reader turns a literal one into a line feed.
void WriteText(QXmlStreamWriter &writer, const QString &text)
{
    // Filtering comes first because the positions found below index the filtered string. For
    // "a\rb" the loop writes "a" and the reference &#13;, and the call after the loop writes "b".
    const QString safe = XmlSafeText(text);
    qsizetype from = 0;
    for (qsizetype at = safe.indexOf(QLatin1Char('\r')); at >= 0;
         at = safe.indexOf(QLatin1Char('\r'), from)) {
        writer.writeCharacters(safe.mid(from, at - from));
        writer.writeEntityReference(QStringLiteral("#13"));
        from = at + 1;
    }
    writer.writeCharacters(safe.mid(from));
}

// Copies the elements and texts of a parsed document into the writer. The
// document keeps its own namespaces: unless its root declares a default
// namespace, the root undeclares `inheritedDefault` of the enclosing element.
bool CopyDocument(QXmlStreamReader &reader, QXmlStreamWriter &writer, QString &error,
                  const QString &inheritedDefault)
{
    int depth = 0;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Depth falls back to 0 when the root closes, so a start element seen there after
            // sawRoot is a second root.
            if (depth == 0 && sawRoot) {
                error = QStringLiteral("more than one root element");
                return false;
            }
            sawRoot = true;
            ++depth;
            // The qualified name keeps the document's own prefix, and the declarations follow as
            // plain attributes. Prefixes used inside texts or attribute values, such as
            // xsi:type="a:Item", therefore still resolve.
            writer.writeStartElement(reader.qualifiedName().toString());
            bool ownDefault = false;
            for (const QXmlStreamNamespaceDeclaration &ns : reader.namespaceDeclarations()) {
                if (ns.prefix().isEmpty()) {
                    ownDefault = true;
                    writer.writeDefaultNamespace(ns.namespaceUri().toString());
                } else {
                    writer.writeAttribute(QStringLiteral("xmlns:") + ns.prefix().toString(),
                                          ns.namespaceUri().toString());
                }
            }
            if (depth == 1 && !ownDefault && !inheritedDefault.isEmpty())
                writer.writeDefaultNamespace(QString());
            for (const QXmlStreamAttribute &a : reader.attributes())
                writer.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            writer.writeEndElement();
            break;
        // CDATA sections also arrive as Characters and leave as ordinary escaped text. Whitespace
        // outside the root is dropped.
        case QXmlStreamReader::Characters:
            if (depth > 0)
                WriteText(writer, reader.text().toString());
            break;
        default:
            break; // declarations, comments and processing instructions stay out
        }
    }
    // atEnd() is also true after a parse error, so leaving the loop does not yet mean success.
    if (reader.hasError()) {
        error = reader.errorString();
        return false;
    }
    if (!sawRoot) {
        error = QStringLiteral("no root element");
        return false;
    }
    return true;
}

} // namespace

// Works in two passes: a scan that returns the given string when it reaches the end, and a
// filtering copy otherwise. The rule works on UTF-16 units, where a character above U+FFFF is a
// surrogate pair that has to be kept or dropped as a whole.
QString XmlSafeText(const QString &text)
{
    // Most texts carry nothing to leave out: they are handed back as they are.
    const auto allowed = [](const QChar *c, const QChar *end) {
        const ushort u = c->unicode();
        if (c->isHighSurrogate())
            return c + 1 < end && c[1].isLowSurrogate();
        if (c->isLowSurrogate())
            return false;
        return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xFFFD && u != 0xFFFE);
    };
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    const QChar *c = begin;
    // A valid pair is stepped over as two units; a step of one would land on its low half, which
    // `allowed` rejects.
    while (c < end && allowed(c, end))
        c += c->isHighSurrogate() ? 2 : 1;
    if (c == end)
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        // Taking both halves here moves i past the low one, so it is not judged alone. "A",
        // U+0001, "B" becomes "AB", and so does "A", a high surrogate without its partner, "B".
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append(c);
            out.append(text.at(++i));
        } else if (u == 0x9 || u == 0xA || u == 0xD ||
                   (u >= 0x20 && u <= 0xFFFD && !c.isSurrogate() && u != 0xFFFE)) {
            out.append(c);
        }
    }
    return out;
}

QString SoapEnvelopeNamespace(SoapVersion version)
{
    return version == SoapVersion::Soap12 ? kSoap12 : kSoap11;
}

SoapEnvelope::SoapEnvelope(SoapVersion version)
    : m_version(version)
    , m_buffer(&m_bytes)
{
    // The buffer must be open before the declaration is written, and the declaration must precede
    // anything from the writer, which shares the buffer.
    m_buffer.open(QIODevice::WriteOnly);
    // The declaration names the encoding as the services expect it: "utf-8".
    m_buffer.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    m_writer.setDevice(&m_buffer);
    const QString env = SoapEnvelopeNamespace(version);
    const QString prefix =
        version == SoapVersion::Soap12 ? QStringLiteral("soap12") : QStringLiteral("soap");
    // Declared before any element is started, the three namespaces land on Envelope, and their
    // prefixes are in scope throughout the body.
    m_writer.writeNamespace(env, prefix);
    m_writer.writeNamespace(kXsi, QStringLiteral("xsi"));
    m_writer.writeNamespace(kXsd, QStringLiteral("xsd"));
    m_writer.writeStartElement(env, QStringLiteral("Envelope"));
    // Envelope and Body are not entered in m_namespaces, so EndElement cannot close them; ToBytes
    // does that.
    m_writer.writeStartElement(env, QStringLiteral("Body"));
}

QString SoapEnvelope::CurrentNamespace() const
{
    return m_namespaces.isEmpty() ? QString() : m_namespaces.last();
}

void SoapEnvelope::StartElement(const QString &name, const QString &namespaceUri)
{
    m_writer.writeStartElement(name);
    // Null means inherit, while an empty string is a namespace choice of its own. Directly in Body
    // the current namespace is null, which compares equal to empty, so no xmlns="" is written
    // there.
    const QString ns = namespaceUri.isNull() ? CurrentNamespace() : namespaceUri;
    if (ns != CurrentNamespace())
        m_writer.writeDefaultNamespace(ns);
    // Pushed even when nothing was declared: the stack needs one entry per open element for
    // EndElement to pop.
    m_namespaces.append(ns);
}

void SoapEnvelope::EndElement()
{
    // A surplus call is ignored; passing it on would close Body.
    if (m_namespaces.isEmpty())
        return;
    m_namespaces.removeLast();
    m_writer.writeEndElement();
}

void SoapEnvelope::AddAttribute(const QString &name, const QString &value)
{
    m_writer.writeAttribute(name, XmlSafeText(value));
}

void SoapEnvelope::AddText(const QString &name, const QString &value, const QString &namespaceUri)
{
    StartElement(name, namespaceUri);
    WriteText(m_writer, value);
    EndElement();
}

void SoapEnvelope::AddOptionalText(const QString &name, const std::optional<QString> &value,
                                   const QString &namespaceUri)
{
    // A present but empty string still writes an empty element; only an absent value writes
    // nothing.
    if (value)
        AddText(name, *value, namespaceUri);
}

void SoapEnvelope::AddBase64(const QString &name, const QByteArray &bytes,
                             const QString &namespaceUri)
{
    StartElement(name, namespaceUri);
    // The Base64 alphabet holds no markup, control characters or carriage returns, so WriteText is
    // not needed.
    m_writer.writeCharacters(QString::fromLatin1(bytes.toBase64()));
    EndElement();
}

void SoapEnvelope::AddList(const QString &name, const QString &itemName, const QStringList &values,
                           const QString &namespaceUri, const QString &itemNamespace)
{
    // Opened even for an empty list. With a null itemNamespace the items inherit the namespace
    // pushed here.
    StartElement(name, namespaceUri);
    for (const QString &value : values)
        AddText(itemName, value, itemNamespace);
    EndElement();
}

bool SoapEnvelope::AddXml(const QString &name, const QString &document, QString *error,
                          const QString &namespaceUri)
{
    if (document.trimmed().isEmpty()) {
        StartElement(name, namespaceUri);
        EndElement();
        return true;
    }
    // Checked first on its own, so that a broken document leaves nothing behind.
    QString reason;
    {
        QXmlStreamReader check(document);
        QByteArray scratch;
        QBuffer sink(&scratch);
        sink.open(QIODevice::WriteOnly);
        QXmlStreamWriter dummy(&sink);
        if (!CopyDocument(check, dummy, reason, QString())) {
            if (error)
                *error = reason;
            return false;
        }
    }
    // The element must be open before CurrentNamespace() is read below, since the document's root
    // inherits this element's namespace. The copy's result is not looked at because the same text
    // has just passed the dry run.
    StartElement(name, namespaceUri);
    QXmlStreamReader reader(document);
    CopyDocument(reader, m_writer, reason, CurrentNamespace());
    EndElement();
    return true;
}

QByteArray SoapEnvelope::ToBytes()
{
    // The flag lets a repeated call return the same bytes without closing the envelope twice.
    if (!m_finished) {
        while (!m_namespaces.isEmpty())
            EndElement();
        m_writer.writeEndElement(); // Body
        m_writer.writeEndElement(); // Envelope
        m_finished = true;
    }
    return m_bytes;
}
