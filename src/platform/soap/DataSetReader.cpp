#include "DataSetReader.h"

#include <QDateTime>
#include <QLocale>

#include "SoapXml.h"
#include "memdata/MemTable.h"

namespace {

QVariant XmlValue(FieldType type, const QString &text)
{
    bool ok = false;
    switch (type) {
    case FieldType::Small:
    case FieldType::Integer: {
        const int value = text.trimmed().toInt(&ok);
        if (ok)
            return value;
        const double d = text.trimmed().toDouble(&ok);
        return ok ? QVariant(int(qRound64(d))) : QVariant();
    }
    case FieldType::LargeInt: {
        const qint64 value = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    case FieldType::Float: {
        const double value = text.trimmed().toDouble(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    case FieldType::Boolean: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        return QVariant();
    }
    case FieldType::DateTime: {
        // xs:dateTime, with or without an offset; kept as the local wall time.
        QString t = text.trimmed();
        QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(t, Qt::ISODate);
        if (!dt.isValid())
            return QVariant();
        return QDateTime(dt.date(), dt.time());
    }
    default:
        return text;
    }
}

} // namespace

QDomElement DataSetReader::DataSetElement(const QDomElement &holder)
{
    const QDomElement diffgram = SoapXml::ChildAt(holder, 1);
    if (diffgram.isNull() || SoapXml::LocalName(diffgram) != QLatin1String("diffgram"))
        return QDomElement();
    return diffgram.firstChildElement();
}

QStringList DataSetReader::SchemaColumns(const QDomElement &holder, const QString &rowName)
{
    QStringList columns;
    const QDomElement schema = SoapXml::ChildAt(holder, 0);
    if (SoapXml::LocalName(schema) != QLatin1String("schema"))
        return columns;
    // The tables are the elements inside the dataset element's choice or sequence.
    const QDomNodeList elements = schema.elementsByTagNameNS(
        QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("element"));
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement table = elements.at(i).toElement();
        const QDomElement complex = SoapXml::Child(table, QStringLiteral("complexType"));
        const QDomElement sequence = SoapXml::Child(complex, QStringLiteral("sequence"));
        if (sequence.isNull())
            continue;
        if (!rowName.isEmpty() && table.attribute(QStringLiteral("name")) != rowName)
            continue;
        for (QDomElement c = sequence.firstChildElement(); !c.isNull();
             c = c.nextSiblingElement()) {
            if (SoapXml::LocalName(c) == QLatin1String("element"))
                columns << c.attribute(QStringLiteral("name"));
        }
        break;
    }
    return columns;
}

int DataSetReader::ReadRows(const QDomElement &holder, MemTable &target, const QString &rowName,
                            const QStringList &columns)
{
    const QDomElement dataset = DataSetElement(holder);
    QDomElement first = dataset.firstChildElement();
    while (!first.isNull() && !rowName.isEmpty() && SoapXml::LocalName(first) != rowName)
        first = first.nextSiblingElement();

    if (target.FieldCount() == 0) {
        QStringList names = columns;
        if (names.isEmpty())
            names = SchemaColumns(holder, rowName.isEmpty() ? SoapXml::LocalName(first) : rowName);
        if (names.isEmpty()) {
            for (QDomElement c = first.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                names << SoapXml::LocalName(c);
        }
        for (const QString &name : names)
            target.AddField(name, FieldType::Memo);
    }
    if (!target.Active())
        target.Open();
    if (dataset.isNull())
        return 0;

    // Field index → column element name, looked up once.
    const QList<FieldDef> &fields = target.Fields();
    QList<QVariantList> rows;
    for (QDomElement row = first; !row.isNull(); row = row.nextSiblingElement()) {
        if (!rowName.isEmpty() && SoapXml::LocalName(row) != rowName)
            continue;
        QVariantList values;
        values.reserve(fields.size());
        for (const FieldDef &field : fields) {
            const QDomElement cell = SoapXml::Child(row, field.name);
            values << (cell.isNull() ? QVariant()
                                     : MemTable::Coerce(field, XmlValue(field.type, cell.text())));
        }
        rows << values;
    }
    target.AppendRows(rows);
    return int(rows.size());
}
