/*
 * Converts between QDateTime and the ISO texts of the devices, with two readers of different
 * strictness. IsoTarihiCoz takes six pieces from fixed places through ParcaSayi and reports the
 * piece that failed, while Iso8601Oku walks the text, checks its separators through Rakamlar and
 * applies a zone if one is given. Both readers write the caller's date only on success, so a
 * failed read leaves the earlier value in place. No state is kept between calls.
 */
#include "DeviceDates.h"

namespace {

// A piece of the text as Delphi's StrToInt reads it: an optional sign and digits.
bool ParcaSayi(const QString &piece, int &value)
{
    int i = 0;
    bool negative = false;
    if (i < piece.size() && (piece[i] == QLatin1Char('-') || piece[i] == QLatin1Char('+')))
        negative = piece[i++] == QLatin1Char('-');
    if (i >= piece.size())
        return false;
    qint64 n = 0;
    for (; i < piece.size(); ++i) {
        // Digits of other scripts also pass isDigit, hence the test against 127. The limit is
        // tested before the multiplication, so n ends at 1000000009 at most, which still fits an
        // int.
        if (!piece[i].isDigit() || piece[i].unicode() > 127 || n > 100000000)
            return false;
        n = n * 10 + (piece[i].unicode() - u'0');
    }
    value = int(negative ? -n : n);
    return true;
}

// Reads `count` ASCII digits at `pos`.
bool Rakamlar(const QString &text, int pos, int count, int &value)
{
    // Tested before any character is read, so callers may pass a position past the end and get
    // false.
    if (pos + count > text.size())
        return false;
    value = 0;
    for (int i = pos; i < pos + count; ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return false;
        value = value * 10 + (u - u'0');
    }
    return true;
}

} // namespace

QString TarihiIsoBicimdeYaz(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.6d", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second(), t.msec() * 1000);
}

bool IsoTarihiCoz(const QVariant &value, QDateTime &result, QString *error)
{
    // The separators are never looked at: "2024/03/05 14:07:09" reads the same as the form with
    // dashes and T. The time is required, since a text of ten characters gives an empty hour piece
    // and fails there.
    const QString text = value.toString();
    // year 1-4, month 6-7, day 9-10, hour 12-13, minute 15-16, second 18-19
    static const int places[6][2] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
    int parts[6] = {};
    for (int i = 0; i < 6; ++i) {
        const QString piece = text.mid(places[i][0], places[i][1]);
        if (!ParcaSayi(piece, parts[i])) {
            if (error)
                *error = QStringLiteral("'%1' is not a valid integer value").arg(piece);
            return false;
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    if (!date.isValid() || !time.isValid()) {
        if (error)
            *error = QStringLiteral("Invalid argument to date encode");
        return false;
    }
    result = QDateTime(date, time);
    if (error)
        error->clear();
    return true;
}

QDateTime UtcZamaniYerelSaateCevir(const QDateTime &utc)
{
    // Only the clock fields of the argument count; whatever zone it carries is dropped and the
    // same fields are read again as UTC.
    return QDateTime(utc.date(), utc.time(), Qt::UTC).toLocalTime();
}

bool Iso8601Oku(const QString &text, QDateTime &localTime)
{
    int year = 0, month = 0, day = 0;
    // The order matters: the length is tested before text[4] and text[7] are indexed.
    if (!Rakamlar(text, 0, 4, year) || text.size() < 10 || text[4] != QLatin1Char('-') ||
        !Rakamlar(text, 5, 2, month) || text[7] != QLatin1Char('-') || !Rakamlar(text, 8, 2, day))
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    if (text.size() == 10) {
        localTime = QDateTime(date, QTime(0, 0));
        return true;
    }
    int hour = 0, minute = 0, second = 0, msec = 0;
    // A text that gets here has more than ten characters, so text[10] exists; text[13] is read
    // only after the length test.
    if (text[10] != QLatin1Char('T') || !Rakamlar(text, 11, 2, hour) || text.size() < 16 ||
        text[13] != QLatin1Char(':') || !Rakamlar(text, 14, 2, minute))
        return false;
    int pos = 16;
    if (pos < text.size() && text[pos] == QLatin1Char(':')) {
        if (!Rakamlar(text, pos + 1, 2, second))
            return false;
        pos += 3;
        if (pos < text.size() && (text[pos] == QLatin1Char('.') || text[pos] == QLatin1Char(','))) {
            ++pos;
            int digits = 0;
            while (pos < text.size() && text[pos] >= QLatin1Char('0') &&
                   text[pos] <= QLatin1Char('9')) {
                // Digits after the third are stepped over but not added, so ".123987" gives 123.
                if (digits < 3)
                    msec = msec * 10 + (text[pos].unicode() - u'0');
                ++digits;
                ++pos;
            }
            if (digits == 0)
                return false;
            // Scales a short fraction to milliseconds: ".5" is read as 5 and becomes 500.
            for (int d = digits; d < 3; ++d)
                msec *= 10;
        }
    }
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return false;
    if (pos == text.size()) {
        localTime = QDateTime(date, time);
        return true;
    }
    int offset = 0;
    if (text[pos] == QLatin1Char('Z') && pos + 1 == text.size()) {
        offset = 0;
    } else if (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-')) {
        const int sign = text[pos] == QLatin1Char('-') ? -1 : 1;
        int oh = 0, om = 0;
        if (!Rakamlar(text, pos + 1, 2, oh))
            return false;
        int rest = pos + 3;
        // The colon is optional and so are the minutes: "+04:00", "+0400" and "+04" all give 14400
        // seconds.
        if (rest < text.size() && text[rest] == QLatin1Char(':'))
            ++rest;
        if (rest < text.size()) {
            // The minutes must end the text; anything after them makes the whole text invalid.
            if (!Rakamlar(text, rest, 2, om) || rest + 2 != text.size())
                return false;
        }
        if (oh > 23 || om > 59)
            return false;
        offset = sign * (oh * 3600 + om * 60);
    } else {
        return false;
    }
    localTime = QDateTime(date, time, Qt::OffsetFromUTC, offset).toLocalTime();
    return true;
}
