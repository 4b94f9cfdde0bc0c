#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The date and time texts that the device protocols exchange. Local time is
// the computer's time zone with its daylight saving rules.

// "2024-03-05T14:07:09.250000": six fraction digits, the milliseconds times 1000.
QString TarihiIsoBicimdeYaz(const QDateTime &value);

// Reads year, month, day, hour, minute and second from the fixed places of an
// ISO text ("2024-03-05T14:07:09..."); what follows the seconds (fraction,
// zone) is ignored and the milliseconds are 0. False, with the conversion
// error in `error`, when a piece is not a number or the date does not exist.
bool IsoTarihiCoz(const QVariant &value, QDateTime &result, QString *error = nullptr);

// A date and time read as UTC, given in local time; the milliseconds stay.
QDateTime UtcZamaniYerelSaateCevir(const QDateTime &utc);

// An ISO 8601 date or date and time in extended form ("2024-03-05",
// "2024-03-05T14:07", "2024-03-05T14:07:09.123+04:00", "...Z"), given in local
// time. A text without a zone is local time already; fractions past the
// millisecond are dropped. False for anything else.
bool Iso8601Oku(const QString &text, QDateTime &localTime);
