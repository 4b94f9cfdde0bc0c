/*
 * Gathers report rows into pipelines, named tables held wholly in memory, from a memory table, an
 * SQL query or a JSON document. Each row keeps its values in the order of the pipeline's fields,
 * so a position from FieldIndex also picks the value in a row. The JSON reader adds its pipelines
 * to a ReportData itself, while the other two return one for the caller to add. Look-ups by
 * pipeline or field name ignore letter case.
 */
#include "ReportData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "db/ColumnKinds.h"
#include "memdata/MemTable.h"

namespace report {

// When two fields share a name, as a joined query can produce, the first one wins; -1 means no
// match.
int Pipeline::FieldIndex(const QString &field) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ReportData::Add(Pipeline pipeline)
{
    // A pipeline of the same name is replaced where it stands, so names stay unique and the order
    // of the others does not change.
    for (Pipeline &p : m_pipelines) {
        if (p.name.compare(pipeline.name, Qt::CaseInsensitive) == 0) {
            p = std::move(pipeline);
            return;
        }
    }
    m_pipelines << std::move(pipeline);
}

// The pointer leads into m_pipelines: a later Add may overwrite or move what it points to, so it
// should not be kept across one.
const Pipeline *ReportData::Find(const QString &name) const
{
    for (const Pipeline &p : m_pipelines) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

Pipeline PipelineFromMemTable(const QString &name, const MemTable &table, const QStringList &fields)
{
    Pipeline p;
    p.name = name;
    QList<int> columns;
    const QStringList names = fields.isEmpty() ? [&] {
        QStringList all;
        for (const FieldDef &d : table.Fields())
            all << d.name;
        return all;
    }()
                                               : fields;
    for (const QString &f : names) {
        const int i = table.FieldIndex(f);
        // Unknown names are dropped from the fields and the columns alike, which keeps the two in
        // step: asking for A, X, B without an X in the table gives two columns.
        if (i < 0)
            continue;
        const FieldDef &d = table.Fields().at(i);
        p.fields << PipelineField{d.name, d.name, d.type, d.size, false};
        columns << i;
    }
    p.fields << PipelineField{QStringLiteral("RecId"), QStringLiteral("RecId"), FieldType::Integer,
                              0, false};
    const int count = table.RecordCount();
    p.rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QVariantList row;
        row.reserve(columns.size() + 1);
        for (int c : columns)
            row << table.ValueAt(r, c);
        // The record's id goes last, matching the RecId field appended after the chosen ones.
        row << table.RecIdAt(r);
        p.rows << std::move(row);
    }
    return p;
}

namespace {

FieldType TypeNamed(const QString &name)
{
    static const QHash<QString, FieldType> types{
        {QStringLiteral("string"), FieldType::String},
        {QStringLiteral("memo"), FieldType::Memo},
        {QStringLiteral("integer"), FieldType::Integer},
        {QStringLiteral("largeint"), FieldType::LargeInt},
        {QStringLiteral("float"), FieldType::Float},
        {QStringLiteral("datetime"), FieldType::DateTime},
        {QStringLiteral("guid"), FieldType::Guid},
        {QStringLiteral("boolean"), FieldType::Boolean},
    };
    // A missing or unknown type name reads as String.
    return types.value(name.toLower(), FieldType::String);
}

QVariant FromJson(const QJsonValue &v, FieldType type)
{
    if (v.isNull() || v.isUndefined())
        return QVariant();
    switch (type) {
    case FieldType::Integer:
    case FieldType::Small:
    case FieldType::LargeInt:
        // Text keeps every digit of a large integer, whereas a JSON number passes through a
        // double, exact only up to 2^53, and loses its fraction: 2.7 becomes 2. Text that is no
        // number becomes 0.
        return v.isString() ? QVariant(v.toString().toLongLong()) : QVariant(qint64(v.toDouble()));
    case FieldType::Float:
        return v.isString() ? QVariant(v.toString().toDouble()) : QVariant(v.toDouble());
    case FieldType::DateTime:
        return QDateTime::fromString(v.toString(), Qt::ISODate);
    case FieldType::Boolean:
        return v.toBool();
    default:
        return v.isString() ? v.toString() : v.toVariant().toString();
    }
}

} // namespace

Pipeline PipelineFromQuery(const QString &name, QSqlQuery &query)
{
    Pipeline p;
    p.name = name;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        p.fields << PipelineField{rec.fieldName(i), rec.fieldName(i),
                                  FieldTypeOfMeta(rec.field(i).metaType().id()), 0, false};
    // A query already standing on a row is read from that row on, so a caller that called next()
    // to test for data does not lose it. Afterwards the query is past its last row.
    if (query.isValid() || query.next()) {
        do {
            QVariantList row;
            row.reserve(rec.count());
            for (int i = 0; i < rec.count(); ++i)
                row << query.value(i);
            p.rows << std::move(row);
        } while (query.next());
    }
    return p;
}

bool ReadDataJson(const QByteArray &json, ReportData &data, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        error = QStringLiteral("Veri okunamadı: ") + parseError.errorString();
        return false;
    }
    // Without a pipelines array the loop does nothing and the call still succeeds.
    for (const auto &pv : doc.object().value(QStringLiteral("pipelines")).toArray()) {
        const QJsonObject po = pv.toObject();
        Pipeline p;
        p.name = po.value(QStringLiteral("name")).toString();
        for (const auto &fv : po.value(QStringLiteral("fields")).toArray()) {
            PipelineField f;
            if (fv.isString()) {
                f.name = f.alias = fv.toString();
            } else {
                const QJsonObject fo = fv.toObject();
                f.name = fo.value(QStringLiteral("name")).toString();
                f.alias = fo.value(QStringLiteral("alias")).toString(f.name);
                f.type = TypeNamed(fo.value(QStringLiteral("type")).toString());
                f.length = fo.value(QStringLiteral("length")).toInt();
                f.hidden = fo.value(QStringLiteral("hidden")).toBool();
            }
            p.fields << f;
        }
        for (const auto &rv : po.value(QStringLiteral("rows")).toArray()) {
            QVariantList row;
            for (int i = 0; i < p.fields.size(); ++i) {
                // A row is either an array, matched by position, or an object, matched by the
                // exact field name. A missing cell is undefined and turns into a null value, so
                // with three fields the row [1] still gets three values.
                const QJsonValue cell =
                    rv.isArray() ? rv.toArray().at(i) : rv.toObject().value(p.fields[i].name);
                row << FromJson(cell, p.fields[i].type);
            }
            p.rows << std::move(row);
        }
        p.master = po.value(QStringLiteral("master")).toString();
        for (const auto &lv : po.value(QStringLiteral("links")).toArray()) {
            const QJsonArray pair = lv.toArray();
            p.links << qMakePair(pair.at(0).toString(), pair.at(1).toString());
        }
        // Left out of the document, this counts as true.
        p.skipWhenEmpty = po.value(QStringLiteral("skipWhenEmpty")).toBool(true);
        data.Add(std::move(p));
    }
    return true;
}

} // namespace report
