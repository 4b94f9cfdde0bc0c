#pragma once

#include <QDomElement>
#include <QString>
#include <QStringList>

class MemTable;

// Reads the rows of a serialized .NET DataSet: an element holding the XML
// schema first and the diffgram second; the diffgram's first child is the
// dataset element and its children are the rows (one element per row, named
// after its table), with one child element per column.
namespace DataSetReader {

// The dataset element under `holder`; null when a level is missing or the
// second child is not a diffgram.
QDomElement DataSetElement(const QDomElement &holder);

// The columns the schema gives for the table `rowName` (the first table when
// empty), in schema order.
QStringList SchemaColumns(const QDomElement &holder, const QString &rowName = QString());

// Appends the rows named `rowName` (every row when empty) to `target`. A table
// without fields gets `columns` as text fields (the schema's, else the first
// row's, when none are given); a table with fields is filled by field name, numbers,
// dates and booleans read in their XML form. A column whose element is missing
// stays empty. Returns the number of rows read; no dataset gives 0.
int ReadRows(const QDomElement &holder, MemTable &target, const QString &rowName = QString(),
             const QStringList &columns = QStringList());

} // namespace DataSetReader
