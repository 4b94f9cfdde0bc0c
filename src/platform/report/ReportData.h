#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "memdata/FieldType.h"

class MemTable;
class QSqlQuery;

// Pipelines: named snapshots of rows with declared fields only, in order.
namespace report {

struct PipelineField
{
    QString name;
    QString alias;
    FieldType type = FieldType::String;
    int length = 0;
    bool hidden = false;
};

struct Pipeline
{
    QString name;
    QList<PipelineField> fields;
    QList<QVariantList> rows;
    QString master;
    QList<QPair<QString, QString>> links; // master field, detail field
    bool skipWhenEmpty = true;

    int FieldIndex(const QString &field) const; // -1 when not declared
};

class ReportData
{
public:
    void Add(Pipeline pipeline);
    const Pipeline *Find(const QString &name) const; // names ignore case
    const QList<Pipeline> &Pipelines() const { return m_pipelines; }

private:
    QList<Pipeline> m_pipelines;
};

// The declared fields of the table (all of them when `fields` is empty) plus
// RecId, the 1-based record number.
Pipeline PipelineFromMemTable(const QString &name, const MemTable &table,
                              const QStringList &fields = {});
// The rows left in a finished query, from its current position on.
Pipeline PipelineFromQuery(const QString &name, QSqlQuery &query);
// {"pipelines":[{"name","fields":[{"name","alias","type","length","hidden"}],
//   "rows":[[...]], "master", "links":[["MASTERFIELD","DETAILFIELD"]],
//   "skipWhenEmpty"}]}
bool ReadDataJson(const QByteArray &json, ReportData &data, QString &error);

} // namespace report
