#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "memdata/FieldType.h"

// What one statement run on the engine's own client library gave back.
struct DirectResult
{
    bool ok = false;
    QString error;
    QList<FieldDef> fields; // the columns as a memory table keeps them (read rows only)
    QList<QVariantList> rows;
    int rowsAffected = 0;
    std::optional<qint64> key; // the first column of the first row, if any
    QByteArray state;          // the server's code of a failure (PostgreSQL's SQLSTATE)
};

// How much of a statement's answer is read.
enum class DirectRead {
    Key,  // the first column of the first row only
    Rows, // every row, with the columns described
};

// Values already in PostgreSQL's text form, one after another in one buffer,
// for a statement with very many of them: no QVariant per value on the way.
class DirectTexts
{
public:
    void Reserve(qsizetype values, qsizetype bytes);
    void AddNull();
    void AddInteger(qint64 value);
    // A NaN or an infinite number is never written: the statement that gets
    // these values is refused, naming its placeholder.
    void AddNumber(double value);
    // The same for a DOUBLE PRECISION target: the shortest text that reads back
    // as `value`, which the server keeps exactly as it keeps the longer one.
    void AddDouble(double value);
    // Any other value, as the dialect's ToParameter gave it.
    void AddValue(const QVariant &value);

    qsizetype Count() const { return qsizetype(m_starts.size()); }
    // The place of the first number refused, -1 when none was.
    qsizetype Refused() const { return m_refused; }
    // The text of each value, null for a null one; valid while this is unchanged.
    std::vector<const char *> Pointers() const;

private:
    void Refuse();

    std::string m_buffer;            // each text ends with its zero
    std::vector<qsizetype> m_starts; // -1 for a null
    qsizetype m_refused = -1;
};

// One row of a streamed read: its values by column, as the engine holds them,
// with no QVariant on the way.
class DirectRow
{
public:
    virtual ~DirectRow() = default;
    virtual bool IsNull(int column) const = 0;
    virtual qint64 Integer(int column) const = 0;
    virtual double Number(int column) const = 0;
    virtual QString Text(int column) const = 0;
};

// One statement of a batch: its text with its :NAME values by name, in the
// order they first appear, or as texts written beforehand (PostgreSQL only).
struct DirectStatement
{
    enum class Values { ByName, InOrder, AsTexts };
    QString sql;
    Values kind = Values::ByName;
    QVariantMap params;
    QVariantList values;
    DirectTexts texts;
    DirectRead read = DirectRead::Key;
};

// The statements of the hot loops straight on the engine's client library, on
// the connection Qt opened: one round trip, no per-value bookkeeping, values
// going in and coming out as Qt's driver gives them. A Database owns one on
// SQLite and on PostgreSQL; it keeps the statements it prepared until the
// connection closes or opens again.
class DirectStatements
{
public:
    virtual ~DirectStatements() = default;

    // `sql` with its :NAME values (names the text does not use are left out).
    virtual DirectResult Exec(const QString &sql, const QVariantMap &params, DirectRead read) = 0;
    // `sql` with the values of its :NAME placeholders in the order they first appear.
    virtual DirectResult ExecValues(const QString &sql, const QVariantList &values,
                                    DirectRead read) = 0;
    // `sql` with its :NAME values, each row handed to `onRow` as it is read;
    // false with the engine's message in `error`. SQLite and PostgreSQL.
    virtual bool Stream(const QString &sql, const QVariantMap &params,
                        const std::function<void(const DirectRow &)> &onRow, QString &error)
    {
        Q_UNUSED(sql)
        Q_UNUSED(params)
        Q_UNUSED(onRow)
        error = QStringLiteral("no streamed rows on this engine");
        return false;
    }
    // The statements one after another, each with its own answer; the first
    // that fails ends the batch, the ones after it are not run. PostgreSQL
    // sends them all at once and waits once; outside a transaction it runs
    // them as one, so a failure there takes back the ones before it too.
    virtual std::vector<DirectResult> ExecBatch(const std::vector<DirectStatement> &batch)
    {
        std::vector<DirectResult> out;
        out.reserve(batch.size());
        for (const DirectStatement &s : batch) {
            if (!out.empty() && !out.back().ok) {
                out.push_back(NotRun());
                continue;
            }
            switch (s.kind) {
            case DirectStatement::Values::ByName:
                out.push_back(Exec(s.sql, s.params, s.read));
                break;
            case DirectStatement::Values::InOrder:
                out.push_back(ExecValues(s.sql, s.values, s.read));
                break;
            case DirectStatement::Values::AsTexts:
                out.push_back(ExecTexts(s.sql, s.texts, s.read));
                break;
            }
        }
        return out;
    }
    static DirectResult NotRun()
    {
        DirectResult r;
        r.error = QStringLiteral("not run: an earlier statement of its batch failed");
        return r;
    }
    // The same with the values' texts written beforehand; PostgreSQL only.
    virtual DirectResult ExecTexts(const QString &sql, const DirectTexts &texts, DirectRead read)
    {
        Q_UNUSED(sql)
        Q_UNUSED(texts)
        Q_UNUSED(read)
        DirectResult r;
        r.error = QStringLiteral("values as texts on PostgreSQL only");
        return r;
    }
};
