#pragma once
// The rows a design form reads and the pipelines it hands to the report: one
// declaration of fields, one conversion of stored values to the field kinds.
#include <initializer_list>

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/Database.h"
#include "memdata/FieldType.h"
#include "report/ReportData.h"
#include "report/ReportTemplate.h"

class Query;

namespace formrows {

// A row of a form's query, by upper-case column name.
using Satir = QHash<QString, QVariant>;

// One declared field: name, kind (s text, f float, i integer, l 64-bit, d date),
// text length, designer alias (the name when empty), hidden.
struct Alan
{
    const char *name;
    char kind;
    int length;
    const char *alias = nullptr;
    bool hidden = false;
};

FieldType KindOf(char kind);
report::Pipeline Declare(const char *name, std::initializer_list<Alan> alanlar,
                         const QString &master = {}, QList<QPair<QString, QString>> links = {},
                         bool skipWhenEmpty = true);
QList<Satir> Rows(const Query &q);
// A stored value as the field's kind hands it to the report (NULL stays NULL;
// GUIDs as their text).
QVariant AsType(const QVariant &v, FieldType type);
// The rows of the query; false (the shared message shown) when it failed.
bool Oku(Database &db, const QString &sql, const SqlParams &params, QList<Satir> &rows);
// The pipeline's rows from `rows`, each field by its name (or upper-cased).
void Fill(report::Pipeline &p, const QList<Satir> &rows);
// The folding for printers without Turkish letters, on the fields named.
void Fold(QList<Satir> &rows, std::initializer_list<const char *> fields);

// The store's header texts and footer text as the slip designs read them:
// "Fis_Basligi_Bilgileri" (EXP1 to EXP6 of BV_HEADER TYPE_ 0) and
// "Fis_Sonu_Bilgileri" (DESCRIPTION of TYPE_ 2).
report::Pipeline FisBasligiTanimi();
report::Pipeline FisSonuTanimi();
extern const char kFisBasligiSql[];
extern const char kFisSonuSql[];

// A plain layout for a form while no design is stored: a title and the
// pipeline's fields one under the other.
report::ReportTemplate Yerlesik(const QString &baslik, const QString &pipeline,
                                const QStringList &alanlar);
// Whether any design of the report type is stored.
bool TasarimVar(int reportType);

} // namespace formrows
