#pragma once

#include <QString>
#include <QVariant>

#include "db/Database.h"

class Query;

// The one-statement reads behind the shared look-ups. They read `connection`
// (the session's store connection when null), show a failing query as
// "Hata :" + the driver's message when `showErrors` (never on a worker thread)
// and report the failure in `failed`; nothing raises.

// The first column of the first row of `select`, Null when there is none;
// `found` tells a row holding NULL from no row.
QVariant IlkDegeriGetir(Database *connection, const QString &select, const SqlParams &params,
                        bool showErrors = true, bool *failed = nullptr, bool *found = nullptr);
// The first row of `select` in `q` (a query on the connection read); false when none.
bool IlkSatiriGetir(Database *connection, const QString &select, const SqlParams &params, Query &q,
                    bool showErrors = true, bool *failed = nullptr);
// Whether `select` gives at least one row.
bool KayitVarMi(Database *connection, const QString &select, const SqlParams &params,
                bool showErrors = true, bool *failed = nullptr);

// The connection a look-up reads: the given one, or the session's store connection.
Database *OkunacakBaglanti(Database *connection);
// Whether messages may be shown here (the UI thread).
bool MesajGosterilebilir();
// An empty text that binds as '' rather than NULL.
QString BosMetin();
