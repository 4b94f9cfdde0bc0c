#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "SolarCalendar.h"

// Date texts of the shared routines: solar dates "dd.mm.yyyy", the ERP web
// service's "yyyymmdd" and "yyyy-mm-dd". A reader that fails gives an invalid
// date and, in `error`, the conversion error for the caller to show.

// The solar date text of a Gregorian date; empty when it has no solar date.
QString ShamsiTariheCevir(const QDate &date);
QString ShamsiTariheCevir(const QDateTime &date);
QDate ShamsiTarihiCoz(const QString &text, QString *error = nullptr);
bool ShamsiTarihGecerliMi(const QString &text);
// Year from characters 1-4, month 6-7, day 9-10 ("2026-03-05T10:00:00" too).
QDate TireliTarihMetniniCoz(const QVariant &text, QString *error = nullptr);
// Year from characters 1-4, month 5-6, day 7-8.
QDate BitisikTarihMetniniCoz(const QVariant &text, QString *error = nullptr);
// "yyyymmdd"; empty for a null or non-date value.
QString TarihiBitisikMetneCevir(const QVariant &date);
