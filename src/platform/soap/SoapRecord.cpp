/*
 * Maps between records, which hold values by field name, and XML, guided by the field definitions
 * of an interface. Request opens an envelope and descends through WriteFields, WriteField and
 * WriteValue, which returns to Write for a nested record; Answer descends the same way through
 * ReadFields and ReadValue. The definitions decide order, namespaces and text forms, so a record's
 * value under an undeclared name is not written. Two distinctions run through the code: a null
 * namespace means inherit while an empty one means unqualified, and an absent field differs from
 * one present with no items.
 */
#include "SoapRecord.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>

#include "SoapEnvelope.h"
#include "SoapInterface.h"
#include "SoapXml.h"

namespace SoapFields {

namespace {
SoapFieldDef Make(const QString &name, SoapType type, bool required)
{
    SoapFieldDef f;
    f.name = name;
    f.type = type;
    f.required = required;
    return f;
}
} // namespace

SoapFieldDef Text(const QString &name, bool required)
{
    return Make(name, SoapType::Text, required);
}
SoapFieldDef Integer(const QString &name, bool required)
{
    return Make(name, SoapType::Integer, required);
}
SoapFieldDef Long(const QString &name, bool required)
{
    return Make(name, SoapType::Long, required);
}
SoapFieldDef Decimal(const QString &name, bool required)
{
    return Make(name, SoapType::Decimal, required);
}
SoapFieldDef Boolean(const QString &name, bool required)
{
    return Make(name, SoapType::Boolean, required);
}
SoapFieldDef Bytes(const QString &name, bool required)
{
    return Make(name, SoapType::Bytes, required);
}
SoapFieldDef DateTime(const QString &name, bool required)
{
    return Make(name, SoapType::DateTime, required);
}
SoapFieldDef Enumeration(const QString &name, const QString &type, bool required)
{
    // An enumeration travels as text; the type name is what lets Unset find its list of values.
    SoapFieldDef f = Make(name, SoapType::Text, required);
    f.typeName = type;
    return f;
}
SoapFieldDef Record(const QString &name, const QString &type, bool required)
{
    SoapFieldDef f = Make(name, SoapType::Record, required);
    f.typeName = type;
    return f;
}
SoapFieldDef Repeated(SoapFieldDef field, const QString &itemName)
{
    field.repeated = true;
    field.itemName = itemName;
    return field;
}
SoapFieldDef Wrapped(SoapFieldDef field, const QString &itemName, const QString &itemNamespace)
{
    // Undoes an earlier Repeated, because WriteField tests `repeated` before it writes a wrapping
    // element.
    field.repeated = false;
    field.itemName = itemName;
    field.itemNamespace = itemNamespace;
    return field;
}
SoapFieldDef In(SoapFieldDef field, const QString &namespaceUri)
{
    // A null argument becomes an empty, non-null string. FieldNamespace would take null as "not
    // set" and apply the general rule instead of leaving the field unqualified.
    field.namespaceUri = namespaceUri.isNull() ? QStringLiteral("") : namespaceUri;
    return field;
}

} // namespace SoapFields

SoapRecord &SoapRecord::Set(const QString &field, const QVariant &value)
{
    // Replaces whatever the field held, lists included, by a single item.
    m_fields[field] = {Item{value, nullptr}};
    return *this;
}

SoapRecord &SoapRecord::SetRecord(const QString &field, const SoapRecord &record)
{
    // The nested record is copied here, so later changes to the argument do not show. Copies of
    // this record share the nested one, which is harmless because it is const.
    m_fields[field] = {Item{QVariant(), std::make_shared<const SoapRecord>(record)}};
    return *this;
}

SoapRecord &SoapRecord::Append(const QString &field, const QVariant &value)
{
    m_fields[field].append(Item{value, nullptr});
    return *this;
}

SoapRecord &SoapRecord::AppendRecord(const QString &field, const SoapRecord &record)
{
    m_fields[field].append(Item{QVariant(), std::make_shared<const SoapRecord>(record)});
    return *this;
}

SoapRecord &SoapRecord::SetEmptyList(const QString &field)
{
    // Keeps the key with no items, unlike Clear, which removes it. ReadFields uses this to tell an
    // empty list from a missing one.
    m_fields[field].clear();
    return *this;
}

void SoapRecord::Clear(const QString &field)
{
    m_fields.remove(field);
}

QVariant SoapRecord::Value(const QString &field) const
{
    const auto it = m_fields.constFind(field);
    // A missing field and an empty list both give an invalid QVariant.
    return it == m_fields.cend() || it->isEmpty() ? QVariant() : it->first().value;
}

QVariantList SoapRecord::Values(const QString &field) const
{
    QVariantList out;
    // An item that holds a record contributes an invalid QVariant, so positions match the stored
    // items; Records skips plain items instead.
    for (const Item &i : m_fields.value(field))
        out << i.value;
    return out;
}

SoapRecord SoapRecord::Record(const QString &field) const
{
    const auto it = m_fields.constFind(field);
    if (it == m_fields.cend() || it->isEmpty() || !it->first().record)
        return SoapRecord();
    return *it->first().record;
}

QList<SoapRecord> SoapRecord::Records(const QString &field) const
{
    QList<SoapRecord> out;
    for (const Item &i : m_fields.value(field)) {
        if (i.record)
            out << *i.record;
    }
    return out;
}

bool SoapRecord::operator==(const SoapRecord &other) const
{
    if (m_type != other.m_type || m_fields.size() != other.m_fields.size())
        return false;
    // The sizes are equal at this point, so finding each of this record's keys in the other proves
    // the key sets the same. Items are compared in order, and nested records by content, not by
    // pointer.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        const auto o = other.m_fields.constFind(it.key());
        if (o == other.m_fields.cend() || o->size() != it->size())
            return false;
        for (qsizetype i = 0; i < it->size(); ++i) {
            const Item &a = it->at(i);
            const Item &b = o->at(i);
            if (bool(a.record) != bool(b.record))
                return false;
            if (a.record ? !(*a.record == *b.record) : a.value != b.value)
                return false;
        }
    }
    return true;
}

namespace SoapRecords {

namespace {

QString FieldNamespace(const SoapFieldDef &f, const QString &rule)
{
    return f.namespaceUri.isNull() ? rule : f.namespaceUri;
}

QString RecordFieldNamespace(const SoapInterfaceDef &service, const QString &type)
{
    return service.unqualified ? QStringLiteral("") : service.RecordNamespace(type);
}

QString TextOf(SoapType type, const QVariant &v)
{
    switch (type) {
    case SoapType::Integer:
        return QString::number(v.toInt());
    case SoapType::Long:
        return QString::number(v.toLongLong());
    case SoapType::Decimal:
        // Fixed notation with the shortest exact digits: 0.1 gives "0.1" and 1e21 gives a 1 with
        // 21 zeros, not an exponent, which xs:decimal does not permit.
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    case SoapType::Boolean:
        return QLatin1String(v.toBool() ? "true" : "false");
    case SoapType::DateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    case SoapType::Text:
    case SoapType::Bytes:
    case SoapType::Record:
        break;
    }
    return v.toString();
}

QVariant ValueOf(SoapType type, const QString &text)
{
    // The trimmed form serves the typed values; plain text is returned further down with its
    // whitespace. Text that is no number reads as 0, and a Boolean is true for "true" or "1"
    // alone, so "TRUE" reads as false.
    const QString t = text.trimmed();
    switch (type) {
    case SoapType::Integer:
        return t.toInt();
    case SoapType::Long:
        return t.toLongLong();
    case SoapType::Decimal:
        return t.toDouble();
    case SoapType::Boolean:
        return t == QLatin1String("true") || t == QLatin1String("1");
    case SoapType::Bytes:
        return QByteArray::fromBase64(t.toLatin1());
    case SoapType::DateTime:
        return QDateTime::fromString(t, Qt::ISODateWithMs);
    case SoapType::Text:
    case SoapType::Record:
        break;
    }
    return text;
}

// The value a required field goes with when it was not given.
QVariant Unset(const SoapInterfaceDef &service, const SoapFieldDef &f)
{
    // An empty text is rarely a member of an enumeration, so the first declared value stands in
    // when the type is known and has values.
    if (f.type == SoapType::Text && !f.typeName.isEmpty()) {
        const SoapRecordDef *e = service.Record(f.typeName);
        if (e && e->enumeration && !e->values.isEmpty())
            return e->values.first();
    }
    switch (f.type) {
    case SoapType::Integer:
    case SoapType::Long:
        return 0;
    case SoapType::Decimal:
        return 0.0;
    case SoapType::Boolean:
        return false;
    case SoapType::DateTime:
        return QDateTime();
    // For a Bytes field the empty string becomes an empty array, hence an empty element. For a
    // Record field WriteValue ignores this value.
    default:
        return QString();
    }
}

void WriteValue(SoapEnvelope &e, const SoapInterfaceDef &service, const SoapFieldDef &f,
                const QString &name, const QString &ns, const QVariant &value,
                const SoapRecord *record)
{
    if (f.type == SoapType::Record) {
        // Without a record an empty one of the declared type is written, whose required fields are
        // in turn filled by Unset. With a record, Write goes by the record's own type, so an
        // extending record brings its additional fields along.
        Write(e, service, name, ns, record ? *record : SoapRecord(f.typeName));
        return;
    }
    if (f.type == SoapType::Bytes) {
        e.AddBase64(name, value.toByteArray(), ns);
        return;
    }
    e.AddText(name, TextOf(f.type, value), ns);
}

void WriteField(SoapEnvelope &e, const SoapInterfaceDef &service, const SoapFieldDef &f,
                const QString &rule, const SoapRecord &values)
{
    const QString ns = FieldNamespace(f, rule);
    const bool given = values.Has(f.name);
    // An optional field that was not given leaves no element; a required one continues and gets a
    // default or an empty list.
    if (!given && !f.required)
        return;
    const QVariantList plain = values.Values(f.name);
    const QList<SoapRecord> records = values.Records(f.name);
    // The plain list has an entry for every item, records too, so a record field has to count its
    // records for the index below to stay in range.
    const qsizetype count = f.type == SoapType::Record ? records.size() : plain.size();
    if (!f.IsList()) {
        // A single field that is present without items falls to the else branch and is written
        // with its unset value, even when it is optional.
        if (given && count > 0)
            WriteValue(e, service, f, f.name, ns, plain.value(0),
                       records.isEmpty() ? nullptr : &records.first());
        else
            WriteValue(e, service, f, f.name, ns, Unset(service, f), nullptr);
        return;
    }
    // The items stand directly in the parent under the field's own name, so an empty list writes
    // nothing at all.
    if (f.repeated) {
        for (qsizetype i = 0; i < count; ++i)
            WriteValue(e, service, f, f.name, ns, plain.value(i),
                       f.type == SoapType::Record ? &records.at(i) : nullptr);
        return;
    }
    // The wrapping element is written even with no items, which keeps an empty list visible to the
    // receiver.
    e.StartElement(f.name, ns);
    // Null and empty both mean the list's namespace here, unlike for the field itself.
    const QString itemNs = f.itemNamespace.isEmpty() ? ns : f.itemNamespace;
    for (qsizetype i = 0; i < count; ++i)
        WriteValue(e, service, f, f.itemName, itemNs, plain.value(i),
                   f.type == SoapType::Record ? &records.at(i) : nullptr);
    e.EndElement();
}

void ReadValue(const SoapInterfaceDef &service, const SoapFieldDef &f, const QDomElement &element,
               SoapRecord &into)
{
    // Appending suits single and list fields alike, as ReadFields starts from a new record and
    // stops after the first match of a single one.
    if (f.type == SoapType::Record)
        into.AppendRecord(f.name, Read(service, f.typeName, element));
    else
        into.Append(f.name, ValueOf(f.type, element.text()));
}

} // namespace

QList<SoapFieldDef> Fields(const SoapInterfaceDef &service, const QString &type)
{
    QList<SoapFieldDef> out;
    QSet<QString> seen; // a base chain that loops ends
    // Walks from the type to its bases and puts each base's fields in front. If C extends B and B
    // extends A, the list grows from C to B, C to A, B, C. An undeclared type or base ends the
    // walk.
    for (const SoapRecordDef *r = service.Record(type); r && !seen.contains(r->name);
         r = r->base.isEmpty() ? nullptr : service.Record(r->base)) {
        seen.insert(r->name);
        out = r->fields + out;
    }
    return out;
}

void WriteFields(SoapEnvelope &envelope, const SoapInterfaceDef &service,
                 const QList<SoapFieldDef> &fields, const QString &fieldNamespace,
                 const SoapRecord &values)
{
    for (const SoapFieldDef &f : fields)
        WriteField(envelope, service, f, fieldNamespace, values);
}

void Write(SoapEnvelope &envelope, const SoapInterfaceDef &service, const QString &element,
           const QString &namespaceUri, const SoapRecord &record)
{
    envelope.StartElement(element, namespaceUri);
    // A record whose type is not declared has no fields and becomes an empty element.
    WriteFields(envelope, service, Fields(service, record.Type()),
                RecordFieldNamespace(service, record.Type()), record);
    envelope.EndElement();
}

SoapRecord ReadFields(const SoapInterfaceDef &service, const QList<SoapFieldDef> &fields,
                      const QDomElement &element, const QString &type)
{
    SoapRecord out(type);
    for (const SoapFieldDef &f : fields) {
        // Each field searches the children from the start, so the order in the answer does not
        // matter. Names are compared without namespaces, children that match no field are passed
        // over, and a field without a child stays absent from the record.
        for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (SoapXml::LocalName(c) != f.name)
                continue;
            if (f.IsList() && !f.repeated) {
                // Set before the items are read, so a wrapper without items still leaves the field
                // present.
                out.SetEmptyList(f.name);
                for (QDomElement i = c.firstChildElement(); !i.isNull();
                     i = i.nextSiblingElement()) {
                    if (SoapXml::LocalName(i) == f.itemName)
                        ReadValue(service, f, i, out);
                }
                break;
            }
            ReadValue(service, f, c, out);
            // The first match wins for a single field: with <Id>1</Id><Id>2</Id> the value is 1. A
            // repeated field goes on and collects both.
            if (!f.repeated)
                break;
        }
    }
    return out;
}

SoapRecord Read(const SoapInterfaceDef &service, const QString &type, const QDomElement &element)
{
    return ReadFields(service, Fields(service, type), element, type);
}

QByteArray Request(const SoapInterfaceDef &service, const QString &operation,
                   const SoapRecord &request)
{
    SoapEnvelope envelope(service.version);
    const SoapOperationDef *op = service.Operation(operation);
    // An operation that is not declared has no parts; in the wrapped style its body element is
    // then empty.
    const QList<SoapFieldDef> parts = op ? op->parameters : QList<SoapFieldDef>();
    const QString partNamespace =
        service.unqualified ? QStringLiteral("") : service.targetNamespace;
    // Wrapped style takes its fields from the operation's parameters. Bare style ignores them and
    // goes by the type of `request`, which must therefore be a declared record for its fields to
    // be written.
    if (service.style == SoapStyle::Wrapped) {
        envelope.StartElement(service.RequestElement(operation), service.targetNamespace);
        WriteFields(envelope, service, parts, partNamespace, request);
        envelope.EndElement();
    } else {
        // The request record is the body element itself.
        Write(envelope, service, service.RequestElement(operation), service.targetNamespace,
              request);
    }
    return envelope.ToBytes();
}

bool Answer(const SoapInterfaceDef &service, const QString &operation, const QDomElement &content,
            SoapRecord &answer)
{
    // On a null element or another name, such as a fault's, `answer` keeps its previous content.
    // On a match it is replaced as a whole.
    if (content.isNull() || SoapXml::LocalName(content) != service.AnswerElement(operation))
        return false;
    const SoapOperationDef *op = service.Operation(operation);
    answer = ReadFields(service, op ? op->answers : QList<SoapFieldDef>(), content);
    return true;
}

} // namespace SoapRecords
