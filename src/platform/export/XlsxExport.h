#pragma once

#include <QString>

class QAbstractItemModel;

// Writes what a grid shows into a ".xlsx" workbook: a bold header row of the
// column captions, then one row per model row; numbers and dates keep their
// kind so the spreadsheet can compute with them.
bool ExportModelToXlsx(const QAbstractItemModel &model, const QString &path,
                       const QString &sheetName, QString &error);
