#pragma once

#include <optional>

#include <QByteArray>
#include <QBuffer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>

enum class SoapVersion { Soap11, Soap12 };

// `text` without the characters XML 1.0 cannot carry (control characters
// other than tab, line feed and carriage return, lone surrogates).
QString XmlSafeText(const QString &text);

// The envelope namespace of a SOAP version.
QString SoapEnvelopeNamespace(SoapVersion version);

// Writes one request envelope in UTF-8. Every text value goes through the XML
// writer, which escapes it; markup enters only through AddXml, which parses the
// document it is given and writes it again, so the envelope stays well-formed.
class SoapEnvelope
{
public:
    explicit SoapEnvelope(SoapVersion version = SoapVersion::Soap11);
    SoapEnvelope(const SoapEnvelope &) = delete;
    SoapEnvelope &operator=(const SoapEnvelope &) = delete;

    SoapVersion Version() const { return m_version; }

    // Starts an element of the body; a namespace other than the enclosing
    // element's is declared as the element's default namespace (an empty, not
    // null, one makes the element unqualified: xmlns=""). The body element
    // itself is the operation's wrapper or, in the bare style, the record.
    void StartElement(const QString &name, const QString &namespaceUri = QString());
    void EndElement();
    // An attribute of the element just started, before its content.
    void AddAttribute(const QString &name, const QString &value);
    // An element holding an escaped text.
    void AddText(const QString &name, const QString &value,
                 const QString &namespaceUri = QString());
    // The same only when the field was given a value.
    void AddOptionalText(const QString &name, const std::optional<QString> &value,
                         const QString &namespaceUri = QString());
    // An element holding the Base64 text of the bytes.
    void AddBase64(const QString &name, const QByteArray &bytes,
                   const QString &namespaceUri = QString());
    // A list: an element `name` with one element `itemName` per value, the
    // items in `itemNamespace` (the list's own when null).
    void AddList(const QString &name, const QString &itemName, const QStringList &values,
                 const QString &namespaceUri = QString(), const QString &itemNamespace = QString());
    // An element whose content is the whole XML document `document`, root
    // element included; an empty text gives an empty element. False (and nothing
    // written) when the document is not well-formed.
    bool AddXml(const QString &name, const QString &document, QString *error = nullptr,
                const QString &namespaceUri = QString());

    // The writer inside the body, for content the helpers above do not cover.
    QXmlStreamWriter &Writer() { return m_writer; }

    // Closes the open elements and the envelope; the bytes to post.
    QByteArray ToBytes();

private:
    QString CurrentNamespace() const;

    SoapVersion m_version;
    QByteArray m_bytes;
    QBuffer m_buffer;
    QXmlStreamWriter m_writer;
    QList<QString> m_namespaces; // default namespace of each open body element
    bool m_finished = false;
};
