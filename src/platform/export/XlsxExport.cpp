/*
 * Turns an item model into a one-sheet workbook through libxlsxwriter, choosing how to write each
 * cell by the kind of its value. The cells are gathered first and the file is put together when
 * the workbook is closed, so an error of saving shows up only at the end.
 */
#include "XlsxExport.h"

#include <xlsxwriter.h>

#include <QAbstractItemModel>
#include <QDateTime>

#include "memdata/MemTableModel.h"

namespace {

lxw_datetime ToLxw(const QDateTime &dt)
{
    lxw_datetime out{};
    out.year = dt.date().year();
    out.month = dt.date().month();
    out.day = dt.date().day();
    out.hour = dt.time().hour();
    out.min = dt.time().minute();
    // Milliseconds become a fraction of the seconds: 5 s and 250 ms give 5.25.
    out.sec = dt.time().second() + dt.time().msec() / 1000.0;
    return out;
}

} // namespace

bool ExportModelToXlsx(const QAbstractItemModel &model, const QString &path,
                       const QString &sheetName, QString &error)
{
    const QByteArray file = path.toLocal8Bit();
    lxw_workbook *book = workbook_new(file.constData());
    if (!book) {
        error = QStringLiteral("cannot create ") + path;
        return false;
    }
    // Excel allows 31 characters in a sheet name and none of those removed below. "Sales 01/02"
    // becomes "Sales 0102"; a name left empty falls back to Sheet1.
    QString name = sheetName.left(31);
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.remove(c);
    const QByteArray sheetUtf8 = (name.isEmpty() ? QStringLiteral("Sheet1") : name).toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetUtf8.constData());
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *dateFormat = workbook_add_format(book);
    // A date is a plain number in the sheet; without this format it would show as one.
    format_set_num_format(dateFormat, "dd.mm.yyyy hh:mm:ss");

    const int columns = model.columnCount();
    for (int c = 0; c < columns; ++c) {
        const QByteArray caption = model.headerData(c, Qt::Horizontal).toString().toUtf8();
        worksheet_write_string(sheet, 0, lxw_col_t(c), caption.constData(), bold);
    }
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model.index(r, c);
            // ValueRole gives the typed value; a model that has none there is read through
            // EditRole.
            const QVariant value = model.data(index, MemTableModel::ValueRole).isValid()
                                       ? model.data(index, MemTableModel::ValueRole)
                                       : model.data(index, Qt::EditRole);
            const lxw_row_t row = lxw_row_t(r + 1);
            const lxw_col_t col = lxw_col_t(c);
            // A null cell stays blank instead of turning into 0 or empty text.
            if (value.isNull() || !value.isValid())
                continue;
            switch (value.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Short:
                worksheet_write_number(sheet, row, col, value.toDouble(), nullptr);
                break;
            case QMetaType::QDateTime: {
                lxw_datetime dt = ToLxw(value.toDateTime());
                worksheet_write_datetime(sheet, row, col, &dt, dateFormat);
                break;
            }
            // Other kinds, text and booleans among them, are written as the model displays them.
            default: {
                const QByteArray text = model.data(index, Qt::DisplayRole).toString().toUtf8();
                worksheet_write_string(sheet, row, col, text.constData(), nullptr);
            }
            }
        }
    }
    // Closing also frees the book with its sheet and formats, even on failure, so none of them may
    // be used after this.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}
