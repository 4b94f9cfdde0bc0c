#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class MemTable;
class QIODevice;

// Reads the rows of a serialized .NET DataSet as a stream (no document of the
// whole answer is built): an element holding the XML schema first and the
// diffgram second; the diffgram's first element is the dataset element and its
// elements are the rows (one per row, named after its table), with one element
// per column. Positions count elements only, so blanks and comments between
// them change nothing.
namespace DataSetReader {

struct Result
{
    int rows = 0;    // rows appended to the table
    bool ok = false; // the whole input was read without a fault
    QString error;   // why not
};

// Reads the DataSet a SOAP answer carries as its operation's result: the
// envelope, its Body found by name (a Header before it is passed over), the
// body's first element (the answer), its first element (the result), then the
// schema and the diffgram at element positions 0 and 1. Appends the rows named
// `rowName` (every row when empty) to `target`. A table without fields gets
// `columns` as text fields (the schema's for that table, else the first row's,
// when none are given); a table with fields is filled by field name, numbers,
// dates and booleans read in their XML form. A column whose element is missing
// stays empty. A missing level gives no rows; a fault anywhere in the input
// gives no rows either (nothing half read is appended).
Result ReadAnswer(const QByteArray &answer, MemTable &target, const QString &rowName = QString(),
                  const QStringList &columns = QStringList());
Result ReadAnswer(QIODevice &answer, MemTable &target, const QString &rowName = QString(),
                  const QStringList &columns = QStringList());

// The same for a document whose root element is the holder (the result element).
Result ReadResult(const QByteArray &result, MemTable &target, const QString &rowName = QString(),
                  const QStringList &columns = QStringList());

} // namespace DataSetReader
