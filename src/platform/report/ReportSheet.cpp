/*
 * Turns laid-out pages into spreadsheet rows. SheetRowsWithin wraps SheetRows: it passes on a
 * layout error, has the texts of each page gathered into lines by their positions, and refuses a
 * row with too many cells. Each cell goes through ReadDisplayedNumber, which undoes the session's
 * number formatting, so FormatSettings::Current() must hold the separators the texts were printed
 * with. ColumnWidths works on finished rows. Nothing is kept between calls.
 */
#include "ReportSheet.h"

#include <algorithm>

#include "app/FormatSettings.h"

namespace report {

namespace {

// Texts share a line when they overlap by half the lower one's height: any
// overlap at all would chain a whole page into one line wherever texts are a
// little taller than their band.
bool OnOneLine(const QRectF &top, const QRectF &below)
{
    // Relies on the caller's sort: `below` never starts above `top`, so the difference is not
    // negative.
    if (below.top() - top.top() < 1e-6)
        return true; // side by side, even without a height
    const double overlap = std::min(top.bottom(), below.bottom()) - below.top();
    // With a seed from 10 to 15 mm, a text from 12 to 17 overlaps by 3 and joins, one from 13 to
    // 18 overlaps by 2 and does not. The test for more than zero keeps out a text of no height
    // that starts just on the seed's bottom edge.
    return overlap > 0 && overlap >= std::min(top.height(), below.height()) / 2;
}

// Beyond 15 digits a double no longer holds the text exactly.
constexpr int kMaxDigits = 15;

// ASCII digits only; QChar::isDigit would also take the digits of other scripts.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

SheetCell MakeCell(const QString &text)
{
    SheetCell cell;
    cell.text = text.left(kMaxCellChars);
    // Read from the whole text, not the clipped one, so that cutting a long text cannot make a
    // number of it.
    cell.isNumber = ReadDisplayedNumber(text, cell.number, cell.numberFormat);
    return cell;
}

} // namespace

// Works in one pass: signs, whole digits with their groups, then the fraction. With "." for
// thousands and "," for decimals, "-1.234,50" gives -1234.5 and the format "#,##0.00".
bool ReadDisplayedNumber(const QString &text, double &value, QString &numberFormat)
{
    const FormatSettings &fs = FormatSettings::Current();
    const QString s = text.trimmed();
    // A sign and a currency sign before the digits, in either order: layouts
    // print amounts as "*-10,00" and "-$1,00".
    static const QString kSymbols = QStringLiteral("*$₺€£");
    QString prefix;
    QChar symbol;
    bool negative = false;
    int i = 0;
    for (; i < s.size() && i < 2; ++i) {
        if (s[i] == QLatin1Char('-') && !negative)
            negative = true;
        else if (kSymbols.contains(s[i]) && symbol.isNull())
            symbol = s[i];
        else
            break;
        prefix += s[i];
    }
    QString digits;
    int groupLength = 0;
    bool grouped = false;
    for (; i < s.size() && s[i] != fs.decimalSeparator; ++i) {
        if (IsDigit(s[i])) {
            digits += s[i];
            ++groupLength;
        } else if (s[i] == fs.thousandSeparator && !fs.thousandSeparator.isNull()) {
            // Only "1.234.567": a first group of one to three digits, then threes.
            if (groupLength == 0 || groupLength > 3 || (grouped && groupLength != 3))
                return false;
            grouped = true;
            groupLength = 0;
        } else {
            return false;
        }
    }
    // The last group is closed here, as no separator follows it: "1.23" is refused when "."
    // separates thousands.
    if (digits.isEmpty() || (grouped && groupLength != 3))
        return false;
    if (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        return false; // a code such as "00012", not a number
    QString fraction;
    if (i < s.size()) {
        for (++i; i < s.size(); ++i) {
            if (!IsDigit(s[i]))
                return false;
            fraction += s[i];
        }
        if (fraction.isEmpty())
            return false;
    }
    if (digits.size() + fraction.size() > kMaxDigits)
        return false;
    bool ok = false;
    value = (digits + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction))
                .toDouble(&ok);
    if (!ok)
        return false;
    if (negative)
        value = -value;
    QString digitsFormat = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (!fraction.isEmpty())
        digitsFormat += QLatin1Char('.') + QString(fraction.size(), QLatin1Char('0'));
    if (symbol.isNull()) {
        numberFormat = digitsFormat;
    } else {
        // The sign's place is the layout's, so the negative section spells it.
        numberFormat = QLatin1Char('"') + symbol + QLatin1Char('"') + digitsFormat;
        if (negative)
            numberFormat += QStringLiteral(";\"") + prefix + QLatin1Char('"') + digitsFormat;
    }
    return true;
}

QList<int> ColumnWidths(const QList<SheetRow> &rows, int least, int most)
{
    QList<int> widths;
    for (const SheetRow &row : rows) {
        if (widths.size() < row.size())
            widths.resize(row.size(), least);
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Clamped to `most` before the cast, so a very long line cannot overflow int.
            for (const QStringView line : QStringView(row[c].text).split(QLatin1Char('\n')))
                widths[c] = std::max(widths[c], int(std::min<qsizetype>(line.size(), most)));
        }
    }
    return widths;
}

QList<SheetRow> SheetRows(const LayoutDocument &document)
{
    QList<SheetRow> rows;
    for (const LayoutPage &page : document.pages) {
        QList<const LayoutItem *> texts;
        for (const LayoutItem &item : page.items) {
            if (item.kind == LayoutItem::Kind::Text)
                texts << &item;
        }
        // Stable, so texts at the same height keep the order they were laid out in.
        std::stable_sort(texts.begin(), texts.end(), [](const LayoutItem *a, const LayoutItem *b) {
            return a->rect.top() < b->rect.top();
        });
        for (qsizetype first = 0; first < texts.size();) {
            const QRectF &seed = texts[first]->rect;
            qsizetype end = first + 1;
            // Compared with the seed, not with the text before: after 10 to 15 and 12 to 17, a
            // text from 14 to 19 starts a new line.
            while (end < texts.size() && OnOneLine(seed, texts[end]->rect))
                ++end;
            QList<const LayoutItem *> line(texts.begin() + first, texts.begin() + end);
            std::stable_sort(line.begin(), line.end(),
                             [](const LayoutItem *a, const LayoutItem *b) {
                                 return a->rect.left() < b->rect.left();
                             });
            SheetRow row;
            bool printsSomething = false;
            for (const LayoutItem *item : line) {
                // An empty text still takes a cell, which keeps those to its right in their
                // columns.
                row << MakeCell(item->text);
                printsSomething = printsSomething || !item->text.trimmed().isEmpty();
            }
            if (printsSomething)
                rows << row;
            first = end;
        }
    }
    return rows;
}

QString SheetWriteError(const QString &path, const QString &reason)
{
    QString text = QStringLiteral("Excel dosyası yazılamadı: ") + path;
    if (!reason.isEmpty())
        text += QStringLiteral(" (") + reason + QLatin1Char(')');
    return text;
}

bool SheetRowsWithin(const LayoutDocument &document, int maxColumns, const QString &path,
                     QList<SheetRow> &rows, QString &error)
{
    if (!document.ok()) {
        error = document.error;
        return false;
    }
    // `rows` is already filled when a long row is refused below, so callers must go by the return
    // value.
    rows = SheetRows(document);
    for (const SheetRow &row : rows) {
        if (row.size() > maxColumns) {
            error = SheetWriteError(
                path, QStringLiteral("bir satırda %1 hücreden çok metin var").arg(maxColumns));
            return false;
        }
    }
    return true;
}

} // namespace report
