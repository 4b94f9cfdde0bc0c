/*
 * Writes the document's rows to an XLSX workbook with libxlsxwriter. The rows and column widths
 * come from the shared sheet helpers, and cells go out sheet by sheet until the first error. The
 * library works on a temporary file next to the target, which is renamed over the target once the
 * workbook has closed without error. Every early return leaves the temporary file to its own
 * automatic removal.
 */
#include "ReportXlsx.h"

#include <algorithm>
#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include "ReportSheet.h"

namespace report {

namespace {

// The library's own limits. Its row and column numbers start at 0, so the last valid one is a
// limit less one.
constexpr int kMaxRows = LXW_ROW_MAX;
constexpr int kMaxColumns = LXW_COL_MAX;

// Names count from 1 for the reader: index 0 is "Rapor", index 1 "Rapor 2".
QByteArray SheetName(int sheet)
{
    return sheet == 0 ? QByteArrayLiteral("Rapor") : "Rapor " + QByteArray::number(sheet + 1);
}

} // namespace

bool XlsxDevice::Write(const LayoutDocument &document, QString &error)
{
    QList<SheetRow> rows;
    if (!SheetRowsWithin(document, kMaxColumns, m_path, rows, error))
        return false;
    // The library writes straight to a path, so it writes beside the target
    // and the finished file takes the target's place: a failure leaves
    // neither a partial file nor a lost earlier one.
    const QFileInfo target(m_path);
    // Lies in the target's directory so that the final rename stays within one file system.
    QTemporaryFile partial(target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() +
                                                         QStringLiteral(".XXXXXX")));
    if (!partial.open()) {
        error = SheetWriteError(m_path, partial.errorString());
        return false;
    }
    // Opening created the file and fixed its unique name; closing keeps both, so the library can
    // open the path itself.
    partial.close();
    const QByteArray partialName = QFile::encodeName(partial.fileName());
    lxw_workbook *book = workbook_new(partialName.constData());
    if (!book) {
        error = SheetWriteError(m_path);
        return false;
    }
    // One format object per distinct number format, shared by all sheets. The objects belong to
    // the workbook, and workbook_close frees them.
    QHash<QString, lxw_format *> formats;
    lxw_format *lines = workbook_add_format(book);
    format_set_text_wrap(lines);
    const QList<int> widths = ColumnWidths(rows);
    // Holds the first error. All three loops test it, so writing stops there, yet control still
    // reaches workbook_close, which has to run to release the workbook.
    lxw_error failed = LXW_NO_ERROR;
    // Lines beyond a sheet's last row go on to the next sheet.
    const qsizetype sheets = std::max<qsizetype>(1, (rows.size() + kMaxRows - 1) / kMaxRows);
    for (qsizetype s = 0; s < sheets && failed == LXW_NO_ERROR; ++s) {
        lxw_worksheet *sheet = workbook_add_worksheet(book, SheetName(int(s)).constData());
        for (qsizetype c = 0; c < widths.size(); ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c] + 1, nullptr);
        const qsizetype end = std::min(rows.size(), (s + 1) * kMaxRows);
        for (qsizetype r = s * kMaxRows; r < end && failed == LXW_NO_ERROR; ++r) {
            const lxw_row_t at = lxw_row_t(r - s * kMaxRows);
            for (qsizetype c = 0; c < rows[r].size() && failed == LXW_NO_ERROR; ++c) {
                const SheetCell &cell = rows[r][c];
                if (cell.isNumber) {
                    // A new key starts as a null pointer, and the reference lets the created
                    // format be stored straight into the table.
                    lxw_format *&format = formats[cell.numberFormat];
                    if (!format) {
                        format = workbook_add_format(book);
                        format_set_num_format(format, cell.numberFormat.toUtf8().constData());
                    }
                    failed = worksheet_write_number(sheet, at, lxw_col_t(c), cell.number, format);
                } else if (!cell.text.isEmpty()) {
                    // Text with a line break needs the wrapping format to show on several lines;
                    // other text takes the default.
                    failed = worksheet_write_string(
                        sheet, at, lxw_col_t(c), cell.text.toUtf8().constData(),
                        cell.text.contains(QLatin1Char('\n')) ? lines : nullptr);
                }
            }
        }
    }
    // The file is assembled here, so disk errors may show up only now. An earlier cell error takes
    // precedence over this result.
    const lxw_error closed = workbook_close(book);
    if (failed == LXW_NO_ERROR)
        failed = closed;
    if (failed != LXW_NO_ERROR) {
        error = SheetWriteError(m_path, QString::fromUtf8(lxw_strerror(failed)));
        return false;
    }
    // A replaced file keeps its permissions; a new one is readable by all,
    // not private as a temporary file is.
    QFile::setPermissions(partial.fileName(),
                          target.exists() ? target.permissions()
                                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Replaces an existing target in one step, which QFile::rename would refuse to do. On failure
    // the automatic removal is still on and clears the temporary file.
    if (std::rename(partialName.constData(), QFile::encodeName(m_path).constData()) != 0) {
        error = SheetWriteError(m_path);
        return false;
    }
    // The temporary name no longer exists after the rename, so there is nothing left for the
    // destructor to remove.
    partial.setAutoRemove(false);
    return true;
}

} // namespace report
