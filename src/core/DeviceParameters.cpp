/*
 * Copies a device row of BV_ECRDEF into the session and looks up payment key numbers. Each loader
 * opens the first row of its TYPE_, returns true without touching the session when there is none,
 * and otherwise fills the settings in place and calls PublishSession last, once the set is
 * complete. The field helpers turn NULL, padded or out-of-range values into usable ones on the
 * way.
 */
#include "DeviceParameters.h"

#include "Session.h"
#include "SqlHelpers.h"

namespace {

// Parses the trimmed text first, so a text column holding " 20 " gives 20; text that is not a
// whole number falls back to the field's own conversion, and NULL gives 0.
int IntegerOf(Query &q, const char *column)
{
    const MemField f = q.FieldByName(QLatin1String(column));
    if (f.IsNull())
        return 0;
    bool ok = false;
    const int n = f.Value().toString().trimmed().toInt(&ok);
    return ok ? n : f.AsInteger();
}

QString TextOf(Query &q, const char *column)
{
    return q.FieldByName(QLatin1String(column)).AsString();
}

// Both bounds are allowed, and a value outside is replaced rather than clamped: an EMQDELAY of 400
// becomes 15, not 300.
int Within(int value, int low, int high, int otherwise)
{
    return value >= low && value <= high ? value : otherwise;
}

// Opens the first device row of a kind; false with `found` false when there is none.
bool OpenDeviceRow(Query &q, int type, bool &found)
{
    found = false;
    QString error;
    found = OpenQuery(QStringLiteral("SELECT * FROM BV_ECRDEF XXNOLOCKXX WHERE TYPE_ = :TYPE_ "
                                     "ORDER BY LOGICALREF"),
                      q, {{QStringLiteral("TYPE_"), type}}, true, true, &error);
    // The answer rests on the error text alone, since an empty result is no failure.
    return error.isEmpty();
}

bool LoadVuk(VukAyarlari &target)
{
    Database *db = LocalConnection();
    if (!db)
        return false;
    Query q(*db);
    bool found = false;
    if (!OpenDeviceRow(q, 4, found))
        return false;
    if (!found)
        return true;
    target.ServisAdresi = TextOf(q, "IPNO") + QLatin1Char(':') + TextOf(q, "PORTNO");
    target.VukTerminalNo = TextOf(q, "TERMINALID");
    target.Gecikme = IntegerOf(q, "EMQDELAY");
    const QString width = TextOf(q, "RECEIPTWIDTH").trimmed();
    target.FisGenisligi = width.isEmpty() ? QStringLiteral("58mm") : width;
    // Here 0, and so NULL too, switches the detail log on, while the cash box loader wants a 1 in
    // the same column.
    target.DetayliLog = IntegerOf(q, "DETAILLOG") == 0;
    target.VukFisBarkoduYazdir = IntegerOf(q, "PRINTFICHEBARCODE") == 0;
    PublishSession();
    return true;
}

} // namespace

bool CashBoxParametreleriniYukle()
{
    Database *db = LocalConnection();
    if (!db)
        return false;
    Query q(*db);
    bool found = false;
    if (!OpenDeviceRow(q, 3, found))
        return false;
    if (!found)
        return true;
    SessionValues &s = Session();
    CashBoxAyarlari &c = s.CashBox;
    c.IPNO = TextOf(q, "IPNO");
    c.PORTNO = TextOf(q, "PORTNO");
    c.ECRPWD = TextOf(q, "ECRPWD");
    c.ECRLOGIN = TextOf(q, "ECRLOGIN");
    c.TERMINALID = TextOf(q, "TERMINALID");
    c.MERCHANTID = TextOf(q, "MERCHANTID");
    c.DetayliLog = IntegerOf(q, "DETAILLOG") == 1;
    c.BaslikSatirlari = IntegerOf(q, "POSTYPE") == 1;
    const int integrator = IntegerOf(q, "INTEGRATORTYPE");
    // The column counts one above the enum: 2 to 4 become 1 to 3, and every other value, NULL
    // included, falls back to tetToken1.
    c.EntegratorTipi =
        integrator >= 2 && integrator <= 4 ? TTokenEntegratorTipi(integrator - 1) : tetToken1;
    // An empty CHECKCONN does not ask for the login before each sale.
    c.SatisOncesiBaglan =
        !q.FieldByName(QStringLiteral("CHECKCONN")).IsNull() && IntegerOf(q, "CHECKCONN") == 0;
    c.EMQDELAY = Within(IntegerOf(q, "EMQDELAY"), 15, 300, 15);
    c.ENDDELAY = Within(IntegerOf(q, "ENDDELAY"), 15, 600, 60);
    const int items = IntegerOf(q, "ITEMCOUNT");
    s.CashBoxMalzemeLimiti = items > 0 ? items : 199;
    // The device workers read the settings from the published values.
    PublishSession();
    return true;
}

bool Vuk507ParametreleriniYukle()
{
    return LoadVuk(Session().Vuk507);
}

bool Vuk509ParametreleriniYukle()
{
    return LoadVuk(Session().Vuk509);
}

int OdemeTusNoGetir(const QString &code)
{
    Database *db = LocalConnection();
    if (!db)
        return 0;
    Query q(*db);
    const QString sql = db->GetDialect().FirstRows(
        QStringLiteral("SELECT KEYNO FROM BV_PAYMENTKEY XXNOLOCKXX "
                       "WHERE CODE = :CODE AND TYPE_ = 1 ORDER BY LOGICALREF"),
        1);
    if (!OpenQuery(sql, q, {{QStringLiteral("CODE"), code}}, true, false))
        return 0;
    return IntegerOf(q, "KEYNO");
}
