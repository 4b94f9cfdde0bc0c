#pragma once

#include <QList>
#include <QString>

#include "ReportLayout.h"

// What the spreadsheet devices write: the printed lines of a report as rows of
// cells, the numbers among the texts read back as numbers.
namespace report {

struct SheetCell
{
    QString text;
    bool isNumber = false;
    double number = 0;
    QString numberFormat; // in the spreadsheet's own notation: "#,##0.00"
};

using SheetRow = QList<SheetCell>;

// Every page in page order; on a page, texts whose vertical extents overlap
// by half the smaller height make one line with the line's topmost text, and
// a line's texts are its cells from left to right. A line that prints
// nothing is left out.
QList<SheetRow> SheetRows(const LayoutDocument &document);

// "Excel dosyası yazılamadı: " + the path, and the reason in brackets.
QString SheetWriteError(const QString &path, const QString &reason = QString());

// The document's rows for a sheet of at most `maxColumns` columns; false with
// the layout's error or a line that has more cells.
bool SheetRowsWithin(const LayoutDocument &document, int maxColumns, const QString &path,
                     QList<SheetRow> &rows, QString &error);

// A number as the session displays it ("-1.234,50"), with the format that
// shows it the same way; false for any other text, so codes with leading
// zeros, dates and amounts with a currency sign stay texts.
bool ReadDisplayedNumber(const QString &text, double &value, QString &numberFormat);

// Characters of the longest text line of each column, at least `least` and
// at most `most`: a spreadsheet's columns are as wide as what they show.
QList<int> ColumnWidths(const QList<SheetRow> &rows, int least = 8, int most = 60);

// The longest text a spreadsheet cell holds.
constexpr int kMaxCellChars = 32767;

} // namespace report
