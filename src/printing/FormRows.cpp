/*
 * Turns query results into typed rows for report pipelines. Declare builds a pipeline's field
 * list, Oku runs the SQL and hands back rows keyed by upper-case column name, Fold can then fold
 * the text of chosen columns, and Fill converts the rows to the declared kinds in field order.
 * Fold has to run before Fill, because it works on the keyed rows and not on the pipeline. The
 * remaining functions supply the slip header and footer declarations and a generated layout built
 * from field names.
 */
#include "FormRows.h"

#include <QDateTime>
#include <QUuid>

#include "DesignChooser.h"
#include "RoutinesText.h"
#include "SqlHelpers.h"
#include "db/Dialect.h"
#include "db/Query.h"

using report::Pipeline;
using report::PipelineField;

namespace formrows {

// 's' has no case of its own: it reaches the default with all unlisted letters, so a mistyped kind
// gives a text field.
FieldType KindOf(char kind)
{
    switch (kind) {
    case 'f':
        return FieldType::Float;
    case 'i':
        return FieldType::Integer;
    case 'l':
        return FieldType::LargeInt;
    case 'd':
        return FieldType::DateTime;
    default:
        return FieldType::String;
    }
}

Pipeline Declare(const char *name, std::initializer_list<Alan> alanlar, const QString &master,
                 QList<QPair<QString, QString>> links, bool skipWhenEmpty)
{
    Pipeline p;
    p.name = QString::fromLatin1(name);
    for (const Alan &a : alanlar) {
        const QString n = QString::fromLatin1(a.name);
        // A null or empty alias falls back to the field name. Names are read as Latin-1 but
        // aliases as UTF-8, since aliases carry Turkish letters.
        const QString alias = a.alias && *a.alias ? QString::fromUtf8(a.alias) : n;
        p.fields << PipelineField{n, alias, KindOf(a.kind), a.length, a.hidden};
    }
    p.master = master;
    p.links = std::move(links);
    p.skipWhenEmpty = skipWhenEmpty;
    return p;
}

QList<Satir> Rows(const Query &q)
{
    QList<Satir> out;
    const int n = q.RecordCount();
    out.reserve(n);
    for (int r = 0; r < n; ++r) {
        Satir row;
        // Columns whose names differ only in case share one key, and the later column wins.
        for (int c = 0; c < q.Fields().size(); ++c)
            row.insert(q.Fields().at(c).name.toUpper(), q.ValueAt(r, c));
        out << row;
    }
    return out;
}

QVariant AsType(const QVariant &v, FieldType type)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    switch (type) {
    case FieldType::Float:
        return v.toDouble();
    case FieldType::Integer:
    case FieldType::LargeInt:
        return v.toLongLong();
    case FieldType::DateTime:
        if (v.metaType().id() == QMetaType::QDateTime)
            return v;
        if (v.metaType().id() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        // The first 23 characters reach to the milliseconds: "2024-01-31T10:20:30.1234567" is cut
        // to "2024-01-31T10:20:30.123".
        return QDateTime::fromString(v.toString().left(23), Qt::ISODateWithMs);
    default:
        if (v.metaType().id() == QMetaType::QUuid)
            return Dialect::GuidText(v.toUuid());
        return v.toString();
    }
}

void Fill(Pipeline &p, const QList<Satir> &rows)
{
    p.rows.clear();
    p.rows.reserve(rows.size());
    for (const Satir &row : rows) {
        QVariantList out;
        out.reserve(p.fields.size());
        // Values are stored by position, so each output row has exactly as many entries as
        // p.fields, in the same order. A column absent under both spellings gives a null, which
        // lets an empty Satir become a row of nulls.
        for (const PipelineField &f : p.fields) {
            const auto it = row.constFind(f.name);
            out << AsType(it != row.cend() ? *it : row.value(f.name.toUpper()), f.type);
        }
        p.rows << std::move(out);
    }
}

bool Oku(Database &db, const QString &sql, const SqlParams &params, QList<Satir> &rows)
{
    // Emptied first, so a failed query leaves no rows of an earlier read behind.
    rows.clear();
    Query q(db);
    QString error;
    OpenQuery(sql, q, params, false, true, &error);
    if (!error.isEmpty())
        return false;
    rows = Rows(q);
    return true;
}

void Fold(QList<Satir> &rows, std::initializer_list<const char *> fields)
{
    for (Satir &row : rows) {
        for (const char *f : fields) {
            const QString name = QString::fromLatin1(f);
            // The lookup is exact, without Fill's upper-case fallback, so callers name the columns
            // in upper case. NULL values are left alone and do not become empty text.
            const auto it = row.find(name);
            if (it != row.end() && !it->isNull() && it->isValid())
                *it = TurkceKarakterleriDonustur(it->toString());
        }
    }
}

Pipeline FisBasligiTanimi()
{
    return Declare("Fis_Basligi_Bilgileri", {{"EXP1", 's', 40, "Açıklama 1", false},
                                             {"EXP2", 's', 40, "Açıklama 2", false},
                                             {"EXP3", 's', 40, "Açıklama 3", false},
                                             {"EXP4", 's', 40, "Açıklama 4", false},
                                             {"EXP5", 's', 40, "Açıklama 5", false},
                                             {"EXP6", 's', 40, "Açıklama 6", false}});
}

Pipeline FisSonuTanimi()
{
    return Declare("Fis_Sonu_Bilgileri", {{"DESCRIPTION", 's', 200, "Belge Sonu Mesajı", false}});
}

const char kFisBasligiSql[] = "SELECT EXP1, EXP2, EXP3, EXP4, EXP5, EXP6 FROM BV_HEADER "
                              "XXNOLOCKXX WHERE TYPE_ = 0 ORDER BY LOGICALREF";
const char kFisSonuSql[] =
    "SELECT DESCRIPTION FROM BV_HEADER XXNOLOCKXX WHERE TYPE_ = 2 ORDER BY LOGICALREF";

// A plain layout for the form while no design is stored: its fields one under
// the other.
report::ReportTemplate Yerlesik(const QString &baslik, const QString &pipeline,
                                const QStringList &alanlar)
{
    QString texts;
    // Fields start below the title, which is 6 high, and step by 6: 5 for the text and 1 for the
    // gap.
    int y = 8;
    for (const QString &a : alanlar) {
        texts += QString::fromUtf8("    <text name=\"txt%1\" pipeline=\"%2\" field=\"%1\" x=\"0\" "
                                   "y=\"%3\" width=\"100\" height=\"5\"/>\n")
                     .arg(a, pipeline)
                     .arg(y);
        y += 6;
    }
    // With three fields y ends at 26, so the band is 28 high and the page 40. The field elements
    // are inserted last, so no later arg call scans them for place markers.
    const QString xml = QString::fromUtf8(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="%1">
  <page width="110" height="%4" marginLeft="5" marginTop="5" marginRight="5" marginBottom="5"/>
  <band type="detail" height="%3">
    <label name="lblBaslik" caption="%2" x="0" y="0" width="100" height="6"/>
%5  </band>
</report>)")
                            .arg(pipeline, baslik.toHtmlEscaped())
                            .arg(y + 2)
                            .arg(y + 14)
                            .arg(texts);
    report::TemplateResult t = report::ReadTemplate(xml.toUtf8());
    // A layout that cannot be read gives an empty template instead of a null access.
    return t.report ? *t.report : report::ReportTemplate();
}

bool TasarimVar(int reportType)
{
    QList<TDizaynSatiri> rows;
    QString error;
    // A failed listing counts as no design, and its error text is dropped.
    return DizaynlariListele(reportType, rows, error) && !rows.isEmpty();
}

} // namespace formrows
