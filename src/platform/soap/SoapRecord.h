#pragma once

#include <memory>

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class SoapEnvelope;
struct SoapInterfaceDef;

// The declared form of a service's records and operation parts, and record
// values written and read by that form. A record value holds the fields that
// were given a value; the writer writes a required field always (its empty or
// zero value when it was not given) and an optional one only when given.

enum class SoapType { Text, Integer, Long, Decimal, Boolean, Bytes, DateTime, Record };

struct SoapFieldDef
{
    QString name;
    SoapType type = SoapType::Text;
    bool required = false;
    QString typeName; // the record or enumeration type (a text field may name an enumeration)
    // Repeated: the element itself comes once per value. A list that is not
    // repeated is one element holding an item element per value, `itemName`.
    bool repeated = false;
    QString itemName;
    QString itemNamespace; // the items' namespace, when not the list's
    // The element's namespace when it is not the one the interface's rule
    // gives (null: the rule's; empty: unqualified).
    QString namespaceUri;
    bool nillable = false;

    bool IsList() const { return repeated || !itemName.isEmpty(); }
};

// Shorthands for the declaration tables.
namespace SoapFields {
SoapFieldDef Text(const QString &name, bool required = false);
SoapFieldDef Integer(const QString &name, bool required = false);
SoapFieldDef Long(const QString &name, bool required = false);
SoapFieldDef Decimal(const QString &name, bool required = false);
SoapFieldDef Boolean(const QString &name, bool required = false);
SoapFieldDef Bytes(const QString &name, bool required = false);
SoapFieldDef DateTime(const QString &name, bool required = false);
SoapFieldDef Enumeration(const QString &name, const QString &type, bool required = false);
SoapFieldDef Record(const QString &name, const QString &type, bool required = false);
// A field whose element comes once per value.
SoapFieldDef Repeated(SoapFieldDef field, const QString &itemName = QString());
// A list element with one `itemName` element per value.
SoapFieldDef Wrapped(SoapFieldDef field, const QString &itemName,
                     const QString &itemNamespace = QString());
SoapFieldDef In(SoapFieldDef field, const QString &namespaceUri);
} // namespace SoapFields

// One record value (or the parts of one request or answer).
class SoapRecord
{
public:
    SoapRecord() = default;
    explicit SoapRecord(const QString &type)
        : m_type(type)
    {
    }

    const QString &Type() const { return m_type; }

    // The setter of a field: stores the value and marks the field given.
    SoapRecord &Set(const QString &field, const QVariant &value);
    SoapRecord &SetRecord(const QString &field, const SoapRecord &record);
    // One more value of a list field (which is then given, even when empty).
    SoapRecord &Append(const QString &field, const QVariant &value);
    SoapRecord &AppendRecord(const QString &field, const SoapRecord &record);
    // A list field given with no values.
    SoapRecord &SetEmptyList(const QString &field);
    void Clear(const QString &field);

    bool Has(const QString &field) const { return m_fields.contains(field); }
    QStringList Fields() const { return m_fields.keys(); }
    QVariant Value(const QString &field) const;
    QString Text(const QString &field) const { return Value(field).toString(); }
    QVariantList Values(const QString &field) const;
    // The nested record; an empty one of no type when not given.
    SoapRecord Record(const QString &field) const;
    QList<SoapRecord> Records(const QString &field) const;

    bool operator==(const SoapRecord &other) const;
    bool operator!=(const SoapRecord &other) const { return !(*this == other); }

private:
    struct Item
    {
        QVariant value;
        std::shared_ptr<const SoapRecord> record;
    };

    QString m_type;
    QHash<QString, QList<Item>> m_fields;
};

namespace SoapRecords {

// The fields of a record type in wire order (a base record's first); empty
// for a type that is not declared or declares none.
QList<SoapFieldDef> Fields(const SoapInterfaceDef &service, const QString &type);

// Writes `record` as the element `element` in `namespaceUri` (null: the
// enclosing element's), its fields by the declaration of its type.
void Write(SoapEnvelope &envelope, const SoapInterfaceDef &service, const QString &element,
           const QString &namespaceUri, const SoapRecord &record);
// Writes the fields `fields` of `values` inside the element being written;
// `fieldNamespace` is the rule's namespace of the field elements.
void WriteFields(SoapEnvelope &envelope, const SoapInterfaceDef &service,
                 const QList<SoapFieldDef> &fields, const QString &fieldNamespace,
                 const SoapRecord &values);

// Reads the element as a record of `type`; unknown child elements are left out.
SoapRecord Read(const SoapInterfaceDef &service, const QString &type, const QDomElement &element);
// Reads the children of `element` as the fields `fields` (an answer's parts).
SoapRecord ReadFields(const SoapInterfaceDef &service, const QList<SoapFieldDef> &fields,
                      const QDomElement &element, const QString &type = QString());

// The envelope of a call of `operation`: in the wrapped style its element in
// the target namespace holding the parameters given in `request` (in the
// target namespace, or unqualified), in the bare style the request record.
QByteArray Request(const SoapInterfaceDef &service, const QString &operation,
                   const SoapRecord &request);
// Reads the parts of the operation's answer from the answer element
// `content`; false when `content` is not that operation's answer.
bool Answer(const SoapInterfaceDef &service, const QString &operation, const QDomElement &content,
            SoapRecord &answer);

} // namespace SoapRecords
