#pragma once

#include <QList>
#include <QPair>
#include <QString>

class JsonValue;

// The PashaBank NBA terminal service: the pieces of its requests and replies
// that stand on their own. The operations are methods of TECRUtility.

// A request body: one line, every value a JSON string, members in the order
// given, separated by a blank and a tab as the service's own samples are.
QString NbaIstekGovdesi(const QList<QPair<QString, QString>> &members);

// The amount as the service takes it: minor units as text (12.50 → "1250").
QString NbaTutarMetni(double amount);

// The lines of receipt-line arrays ({"font", "line"}) joined with CR LF, the
// "logo" lines left out, then cleaned of the printer codes. Each text is the
// JSON of one array; one that is not an array adds nothing.
QString NbaFisMetni(const QStringList &arrays);

// The reply text of a status call made parseable: the single backslashes of
// the receipt lines become literal ones, escaped quotes stay escaped.
QString NbaDurumMetniniHazirla(const QString &text);
