/*
 * Fills the session with the program's settings, merged from the settings file and several
 * database tables. LoadParameters runs Yukle, which takes a copy of the session, opens its
 * queries, reads the settings file, then the parameter rows through Satir, and puts the copy in
 * place only once the mandatory reads have succeeded. Settings that find no usable value fall back
 * on a default or keep what the copied session held, so the outcome of a reload can depend on the
 * load before it. Steps that work from the session itself, such as the device loaders and the list
 * of log secrets, come after that replacement, and PublishSession comes last. The shortcut keys
 * can also be reloaded on their own, through the same reader and the same assignment.
 */
#include "Parameters.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include <QDir>

#include "CardLookups.h"
#include "CurrencyLookups.h"
#include "DeviceParameters.h"
#include "DocumentNumbers.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesCrypto.h"
#include "RoutinesMachine.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "SqlHelpers.h"
#include "app/Text.h"

namespace {

// A failure of the load; `shown` when its message is already on the screen.
struct Hata
{
    // May stay empty on a failure; LoadParameters then fills in its general connection message.
    QString text;
    bool shown = false;
};

// How a guarded column read: a value, NULL, or missing or not convertible.
enum class Okuma { Deger, Bos, Okunamaz };

// Reads the columns of the first row of a query (NULL everywhere when it has none).
class Satir
{
public:
    // The query is held by reference and `table` as a bare pointer, so both must outlive this
    // object. The table name serves only the error texts of Reddet.
    Satir(Query &query, const char *table)
        : m_query(query)
        , m_table(table)
    {
    }

    // `out` is left alone for NULL, a missing column or a refused floating value, but a text that
    // does not convert sets it to 0. Callers must therefore go by the returned state and not by
    // `out`.
    Okuma Sayi(const char *column, int &out) const
    {
        QVariant v;
        const Okuma r = Ham(column, v);
        if (r != Okuma::Deger)
            return r;
        bool ok = false;
        switch (v.metaType().id()) {
        // Floating columns are rounded, halves away from zero: 2.5 gives 3 and -2.5 gives -3. The
        // range is tested first because a NaN or a number too large for an int has no defined
        // result in the conversion.
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (!std::isfinite(d) || std::fabs(d) > 2147483647.0)
                return Okuma::Okunamaz;
            out = int(std::llround(d));
            return Okuma::Deger;
        }
        case QMetaType::Bool:
            out = v.toBool() ? 1 : 0;
            return Okuma::Deger;
        default:
            // Integers and texts both pass through here: " 12 " gives 12, while "12.0", an empty
            // text or a number beyond the int range is unreadable. An empty text is thus not the
            // same as NULL.
            out = v.toString().trimmed().toInt(&ok);
            return ok ? Okuma::Deger : Okuma::Okunamaz;
        }
    }

    // Converted through text with the decimal point of the C locale, so "1.5" is read and "1,5" is
    // refused. `out` changes only when Deger is returned, and some callers rely on that to keep an
    // earlier value.
    Okuma Ondalik(const char *column, double &out) const
    {
        QVariant v;
        const Okuma r = Ham(column, v);
        if (r != Okuma::Deger)
            return r;
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return Okuma::Okunamaz;
        out = d;
        return Okuma::Deger;
    }

    // A text needs no conversion, so Okunamaz can only mean that the column is missing. The value
    // is passed on untrimmed.
    Okuma Metin(const char *column, QString &out) const
    {
        QVariant v;
        const Okuma r = Ham(column, v);
        if (r == Okuma::Deger)
            out = v.toString();
        return r;
    }

    // An unguarded integer: NULL reads 0, anything else unreadable ends the load.
    bool SayiZorunlu(const char *column, int &out, Hata &error) const
    {
        // A query without rows reads as NULL too, so an empty table gives 0 here and no error.
        // What fails is a missing column or a value that is no integer.
        const Okuma r = Sayi(column, out);
        if (r == Okuma::Bos)
            out = 0;
        return r != Okuma::Okunamaz || Reddet(column, error);
    }

    // NULL or an empty table clears `out`, so no text of an earlier load remains; only a missing
    // column ends the load.
    bool MetinZorunlu(const char *column, QString &out, Hata &error) const
    {
        const Okuma r = Metin(column, out);
        if (r == Okuma::Bos)
            out.clear();
        return r != Okuma::Okunamaz || Reddet(column, error);
    }

    // A guarded integer: `fallback` when NULL or unreadable.
    int SayiVarsayilan(const char *column, int fallback) const
    {
        // A local variable takes the read, so the 0 that a failed conversion leaves behind never
        // reaches the caller in place of `fallback`.
        int n = 0;
        return Sayi(column, n) == Okuma::Deger ? n : fallback;
    }

    QString MetinVarsayilan(const char *column) const
    {
        QString text;
        return Metin(column, text) == Okuma::Deger ? text : QString();
    }

private:
    // The one place that touches the query. The column is checked before the row, so a table that
    // lacks the column is reported even while it is empty.
    Okuma Ham(const char *column, QVariant &out) const
    {
        const QString name = QLatin1String(column);
        if (!m_query.HasField(name))
            return Okuma::Okunamaz;
        if (m_query.IsEmpty())
            return Okuma::Bos;
        const MemField f = m_query.FieldByName(name);
        if (f.IsNull())
            return Okuma::Bos;
        out = f.Value();
        return Okuma::Deger;
    }

    // Always answers false, so that the mandatory readers can use it as the right side of `||`. It
    // asks for the column again, since Okunamaz alone does not tell a missing column from a bad
    // value.
    bool Reddet(const char *column, Hata &error) const
    {
        const bool missing = !m_query.HasField(QLatin1String(column));
        error.text = QLatin1String(m_table) + QLatin1Char('.') + QLatin1String(column) +
                     QStringLiteral(": ") +
                     (missing ? Tr("Alan bulunamadı.") : Tr("Geçersiz değer."));
        return false;
    }

    Query &m_query;
    const char *m_table;
};

// Opens one of the load's queries with the error shown; false on a failure.
bool Ac(const QString &sql, Query &query, Hata &error)
{
    // Success is judged by this text alone: it starts empty, and any message OpenQuery leaves in
    // it means failure.
    QString text;
    OpenQuery(sql, query, {}, true, true, &text);
    if (text.isEmpty())
        return true;
    error.text = text;
    // Keeps LoadParameters from showing the same message a second time.
    error.shown = true;
    return false;
}

// Turns the number stored in the settings file into the one the session uses: 1 becomes 2, 2
// becomes 3 and 3 becomes 1, while 5 to 9 and 11 stay. Anything else gives 0. It must be applied
// once only, as a second pass would turn the 2 made from 1 into 3.
int MapCashRegisterType(int value)
{
    switch (value) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 1;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
        return value;
    default:
        return 0;
    }
}

// An unlisted number, including the 0 a NULL column reads as, gives an empty name; the caller then
// leaves the provider already in the session copy.
QString ProviderName(int value)
{
    switch (value) {
    case 1:
        return QStringLiteral("SQLOLEDB.1");
    case 2:
        return QStringLiteral("SQLNCLI");
    case 3:
        return QStringLiteral("SQLNCLI10");
    case 4:
        return QStringLiteral("SQLNCLI1.1");
    case 5:
        return QStringLiteral("SQLNCLI11");
    default:
        return QString();
    }
}

// Builds two sections parted by a semicolon, the second with the minus sign: 2 decimals give
// ",0.00;-,0.00" and 0 decimals give ",0;-,0" without a point.
QString DisplayFormat(int decimals)
{
    const QString fraction =
        decimals > 0 ? QLatin1Char('.') + QString(decimals, QLatin1Char('0')) : QString();
    return QStringLiteral(",0") + fraction + QStringLiteral(";-,0") + fraction;
}

const QString kGenel = QStringLiteral("GenelParametreler");
const QString kLogo = QStringLiteral("LogoParametreleri");
const QString kTerminal = QStringLiteral("TerminalAyarlari");

// The settings-file part of the load; `bankFromFile` tells whether the file
// named the default bank account. A value out of its range is clamped to the
// nearer end, or where the values are a list refused for its default or the
// previous value; `duzeltmeler` receives what was done, for the log.
void AyarDosyasiniOku(const AyarDosyasi &f, SessionValues &v, bool &bankFromFile,
                      QStringList &duzeltmeler)
{
    // A text that is no integer (or too long for one) gives the key's default, noted.
    const auto sayi = [&f, &duzeltmeler](const QString &section, const char *key,
                                         const char *fallback) {
        QString gecersiz;
        const int value = f.SayiOku(section, QLatin1String(key), QLatin1String(fallback), gecersiz);
        if (!gecersiz.isEmpty())
            duzeltmeler << Tr("%1 = \"%2\" bir tamsayı değil; %3 kullanılıyor.")
                               .arg(AyarYeri(f.Yol(), section, QLatin1String(key)), gecersiz)
                               .arg(value);
        return value;
    };
    // Without the file every integer is 0 as it should be: nothing to correct.
    const auto not_ = [&](const QString &section, const char *key, int stored,
                          const QString &done) {
        if (f.Var())
            duzeltmeler << Tr("%1 = %2 geçersiz; %3")
                               .arg(AyarYeri(f.Yol(), section, QLatin1String(key)))
                               .arg(stored)
                               .arg(done);
    };
    const auto sinirla = [&](const QString &section, const char *key, const char *fallback, int low,
                             int high) {
        const int stored = sayi(section, key, fallback);
        // With the bounds 0 and 6, a stored 9 becomes 6 and a stored -1 becomes 0, each with a
        // note; a value within the bounds passes silently.
        const int used = qBound(low, stored, high);
        if (used != stored)
            not_(section, key, stored,
                 Tr("%1 kullanılıyor (%2 - %3).").arg(used).arg(low).arg(high));
        return used;
    };
    // A value of a list outside it: `fallback` read as a number, or nothing
    // changed when `keep` (the previous value stays).
    const auto listede = [&](const QString &section, const char *key, const char *fallback,
                             std::initializer_list<int> allowed, bool keep, int &target) {
        // A text that is no integer has already become the key's default here, so it counts as a
        // listed value and does not keep the previous one. With `keep`, ASKUNITPRICE = 7 leaves
        // `target` as it was; without it, SENDMATERIALSLIP = 7 gives 0.
        const int stored = sayi(section, key, fallback);
        if (std::find(allowed.begin(), allowed.end(), stored) != allowed.end()) {
            target = stored;
            return;
        }
        if (keep) {
            not_(section, key, stored, Tr("önceki değer (%1) korunuyor.").arg(target));
            return;
        }
        target = QString::fromLatin1(fallback).toInt();
        not_(section, key, stored, Tr("%1 kullanılıyor.").arg(target));
    };
    const auto metin = [&f](const QString &section, const char *key, QString &out) {
        f.MetinOku(section, QLatin1String(key), QString(), out);
    };

    // The operating mode decides what the device keys below mean.
    v.KantinModu = sayi(kGenel, "KANTINMODU", "0") == 1;
    // Only exactly 1 switches a mode on. MaliSunucuModu has to be known before CASHREGISTERTYPE is
    // set further down, which is 0 without it.
    v.MaliSunucuModu = sayi(kGenel, "MALISUNUCUMODU", "0") == 1;
    v.CashBoxModu = sayi(kGenel, "CASHBOXMODU", "0") == 1;
    v.CashBoxMaliRaporModu = sayi(kGenel, "CASHBOXMALIRAPORMODU", "0") == 1;
    v.Vuk507Modu = sayi(kGenel, "VUK507MODU", "0") == 1;
    v.Vuk509Modu = sayi(kGenel, "VUK509MODU", "0") == 1;

    // Display decimals: none up to the finest rounding the sums use.
    v.TOTALPENNYDIGIT = sinirla(kGenel, "TOTALPENNYDIGIT", "2", 0, 6);
    v.AMOUNTPENNYDIGIT = sinirla(kGenel, "AMOUNTPENNYDIGIT", "2", 0, 6);
    v.ROUNDMTD = sayi(kGenel, "ROUNDMTD", "0");
    v.CUSTCARDCUTFIRST = sinirla(kGenel, "CUSTCARDCUTFIRST", "0", 0, INT_MAX);
    v.CUSTCARDCUTLAST = sinirla(kGenel, "CUSTCARDCUTLAST", "0", 0, INT_MAX);

    v.FIRMNR = sayi(kLogo, "FIRMNR", "-1");
    v.PERIODNR = sayi(kLogo, "PERIODNR", "-1");
    v.BRANCH = sayi(kLogo, "BRANCH", "-1");
    v.WHOUSE = sayi(kLogo, "WHOUSE", "-1");
    v.FACTORY = sayi(kLogo, "FACTORY", "-1");
    v.DEPARTMENT = sayi(kLogo, "DEPARTMENT", "-1");
    metin(kLogo, "DIVNAME", v.DIVNAME);

    // Seconds to milliseconds must stay an integer.
    v.MSGCONTPERIOD =
        sinirla(kGenel, "MSGCONTPERIOD", "-1", -(INT_MAX / 1000), INT_MAX / 1000) * 1000;
    // Already in milliseconds: 30 in the file is 30000 here. Zero or a negative number, such as
    // the default -1 turned into -1000, leaves MesajKontrolAraligi at its previous value.
    if (v.MSGCONTPERIOD > 0)
        v.MesajKontrolAraligi = v.MSGCONTPERIOD;

    metin(kTerminal, "KSCODE", v.KSCODE);
    metin(kTerminal, "TERMINALNAME", v.TERMINALNAME);
    metin(kTerminal, "SETINFOTERMINAL", v.SETINFOTERMINAL);
    metin(kTerminal, "GETINFOTERMINAL", v.GETINFOTERMINAL);
    v.KSCODE = v.KSCODE.trimmed();
    v.TERMINALNAME = v.TERMINALNAME.trimmed();
    v.SETINFOTERMINAL = v.SETINFOTERMINAL.trimmed();
    v.GETINFOTERMINAL = v.GETINFOTERMINAL.trimmed();

    metin(kGenel, "ELTERMINALDIR", v.ELTERMINALDIR);
    // Makes the folder end in a separator, so "C:/el" becomes "C:/el/". A blank setting is left
    // out, because the added slash would turn it into the root folder.
    if (!v.ELTERMINALDIR.trimmed().isEmpty() && !v.ELTERMINALDIR.endsWith(QLatin1Char('/')) &&
        !v.ELTERMINALDIR.endsWith(QLatin1Char('\\')))
        v.ELTERMINALDIR += QLatin1Char('/');
    metin(kGenel, "WEBSERVICEADDR", v.WEBSERVICEADDR);
    listede(kGenel, "DEFAULTDOCTYPE", "0", {0, 1, 2, 3, 4, 5, 6, 7}, true, v.DEFAULTDOCTYPE);
    // Reversed switches: 0 means on for this key and the next. ASKPRINTER below is on for any
    // number but 1, and 1 is its default.
    v.PrintYesNoAcik = sayi(kGenel, "PRINTYESNO", "0") == 0;
    v.AskOpenCloseAcik = sayi(kGenel, "ASKOPENCLOSE", "0") == 0;
    listede(kGenel, "ASKUNITPRICE", "0", {0, 1, 2}, true, v.ASKUNITPRICE);
    listede(kGenel, "SENDMATERIALSLIP", "0", {0, 1, 2}, false, v.SENDMATERIALSLIP);
    listede(kGenel, "DESIGNRESOURCE", "0", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false, v.DESIGNRESOURCE);
    v.AskPrinterAcik = sayi(kGenel, "ASKPRINTER", "1") != 1;
    // Any number but 1 counts as 0 here, without a note in the log.
    v.IMGPLACE = sayi(kGenel, "IMGPLACE", "0") == 1 ? 1 : 0;
    listede(kGenel, "LANGUAGEID", "0", {0, 1, 2, 3, 4, 5, 6, 7, 8}, false, v.LANGUAGEID);
    listede(kGenel, "CALENDARTYPE", "0", {0, 1, 2}, true, v.CALENDARTYPE);
    v.SagdanSolaGorunum = sayi(kGenel, "VIEWTYPE", "0") == 1;
    v.INVDISCCALCTYPE = sayi(kGenel, "INVDISCCALCTYPE", "0");
    v.PROMOTIONSTYLE = sayi(kGenel, "PROMOTIONSTYLE", "0");

    // The file's bank account wins unless it names a card the store does not have.
    bankFromFile = false;
    const int bank = sayi(kLogo, "DEFAULTBNACCREF1", "0");
    // The card is looked up only for a positive reference. A negative number is taken as it stands
    // and still counts as given by the file, while 0 or an unknown card leaves the choice to the
    // table.
    if (bank != 0 && !(bank > 0 && !BankaKartiVarMi(bank))) {
        v.DEFAULTBNACCREF = bank;
        bankFromFile = true;
    }
    // Follows the settings file alone: an account that comes from BV_PARAMETERS does not switch
    // this on.
    v.OtomatikKrediKartiModu = bankFromFile;

    int storedKind = 0;
    listede(kGenel, "CASHREGISTERTYPE", "0", {0, 1, 2, 3, 5, 6, 7, 8, 9, 11}, false, storedKind);
    const int deviceKind = MapCashRegisterType(storedKind);
    // Holds the mapped number, not the stored one: with the mode on, 1 in the file ends up as 2.
    // With the mode off it is 0 whatever the file says.
    v.CASHREGISTERTYPE = v.MaliSunucuModu ? deviceKind : 0;
    v.CashRegisterVatMapAcik = sayi(kGenel, "CASHREGISTERVATMAP", "0") != 1;
    listede(kGenel, "CASHREGISTERCONTYPE", "1", {1, 2}, true, v.CASHREGISTERCONTYPE);
    metin(kGenel, "CASHREGISTERIP", v.CASHREGISTERIP);
    v.CASHREGISTERPORT = sayi(kGenel, "CASHREGISTERPORT", "59000");
    // Checked only when there is a file. A port outside 1 to 65535 goes back to the default and
    // not to the nearer end, so 70000 becomes 59000.
    if (f.Var() && (v.CASHREGISTERPORT < 1 || v.CASHREGISTERPORT > 65535)) {
        not_(kGenel, "CASHREGISTERPORT", v.CASHREGISTERPORT, Tr("59000 kullanılıyor."));
        v.CASHREGISTERPORT = 59000;
    }
    v.ECRSENDDATATYPE = sayi(kGenel, "ECRSENDDATATYPE", "0");
    metin(kGenel, "CASHREGISTERXZPASSWORD", v.CASHREGISTERXZPASSWORD);
    QString text;
    metin(kGenel, "CASHREGISTERCASHIERNO", text);
    // A blank cashier number or password keeps what the session had before, unlike the
    // administrator password and the register number below, which a blank setting empties.
    if (!text.trimmed().isEmpty())
        v.CASHREGISTERCASHIERNO = text.trimmed();
    // `text` is shared by several keys, so it is emptied before each read to keep one key's value
    // from passing to the next.
    text.clear();
    metin(kGenel, "CASHREGISTERCASHIERPWD", text);
    if (!text.trimmed().isEmpty())
        v.CASHREGISTERCASHIERPWD = text.trimmed();
    // Kept as text but read as a number first, so that a negative entry becomes "0".
    v.CASHREGISTERCOMPORT =
        QString::number(sinirla(kGenel, "CASHREGISTERCOMPORT", "0", 0, INT_MAX));
    text.clear();
    metin(kGenel, "CASHREGISTERADMINPWD", text);
    v.CASHREGISTERADMINPWD = text.trimmed();
    text.clear();
    metin(kGenel, "CASHREGISTERREGNO", text);
    v.CASHREGISTERREGNO = text.trimmed();
    // This switch and the next are on unless the key is exactly 1; ECRLOGFILE is the other way
    // round, on only for 1, and its default 2 leaves it off.
    v.EcrSendFicheBarcodeAcik = sayi(kGenel, "ECRSENDFICHEBARCODE", "0") != 1;
    v.EcrSendItemBarcodeAcik = sayi(kGenel, "ECRSENDITEMBARCODE", "0") != 1;
    v.EcrLogAcik = sayi(kGenel, "ECRLOGFILE", "2") == 1;
}

// `BV_PARAMETERS` after DEBUGLOG; each guarded column falls back on its own.
bool ParametreleriOku(const Satir &p, SessionValues &v, bool bankFromFile, Hata &error)
{
    // The readers ending in Zorunlu can stop the load; the others cannot. On an early return `v`
    // is only partly filled, which does no harm as long as the caller drops it, as Yukle does.
    int n = 0;
    // An account taken from the settings file must not be overwritten by the table's.
    if (!bankFromFile)
        v.DEFAULTBNACCREF = p.SayiVarsayilan("DEFAULTBNACCREF", -1);
    v.DEFAULTFINKSREF = p.SayiVarsayilan("DEFAULTFINKSREF", -1);
    v.DEFAULTCLREF = p.SayiVarsayilan("DEFAULTCLREF", -1);
    v.CLOSEWAIT = p.SayiVarsayilan("CLOSEWAIT", 1);
    v.DEFAULTDELIVERYCHECK = p.SayiVarsayilan("DEFAULTDELIVERYCHECK", 0);

    // The pointers lead into `v`, so the loop below writes the values in place. These columns are
    // mandatory: one that is missing from the table ends the load, while NULL gives 0.
    const struct
    {
        const char *column;
        int *target;
    } integers[] = {{"ITEMPUANCARD", &v.ITEMPUANCARD},     {"BNFICHETYPE", &v.BNFICHETYPE},
                    {"SCALECOMPORT", &v.SCALECOMPORT},     {"BAUDRATE", &v.BAUDRATE},
                    {"DEFAULTCRMTYPE", &v.DEFAULTCRMTYPE}, {"ENTRYCHARCASE", &v.ENTRYCHARCASE},
                    {"INSSRVCARDREF", &v.INSSRVCARDREF}};
    for (const auto &i : integers) {
        if (!p.SayiZorunlu(i.column, *i.target, error))
            return false;
    }
    const struct
    {
        const char *column;
        QString *target;
    } texts[] = {
        {"DEFAULTBNACCCODE", &v.DEFAULTBNACCCODE}, {"DEFAULTFINKSCODE", &v.DEFAULTFINKSCODE},
        {"DEFAULTCLCODE", &v.DEFAULTCLCODE},       {"ROUNDDISCCODE", &v.ROUNDDISCCODE},
        {"PROMODISCCODE", &v.PROMODISCCODE},       {"POINTDISCCODE", &v.POINTDISCCODE},
        {"POINTKSCODE", &v.POINTKSCODE},           {"INSSRVCARDCODE", &v.INSSRVCARDCODE},
        {"INSSRVCARDDEF", &v.INSSRVCARDDEF},       {"INSSRVCARDUNIT", &v.INSSRVCARDUNIT}};
    for (const auto &t : texts) {
        if (!p.MetinZorunlu(t.column, *t.target, error))
            return false;
    }
    v.GIFTCHQDISCCODE = p.MetinVarsayilan("GIFTCHQDISCCODE");
    v.SOUNDNAME = p.MetinVarsayilan("SOUNDNAME");
    v.SOUNDNAME2 = p.MetinVarsayilan("SOUNDNAME2");
    v.DEFAULTCOUNTRYCODE = p.MetinVarsayilan("DEFAULTCOUNTRYCODE");
    v.DEFAULTCITYCODE = p.MetinVarsayilan("DEFAULTCITYCODE");
    v.DEFTOWNCODE = p.MetinVarsayilan("DEFTOWNCODE");
    // The exact text NONE stands for no code; other spellings are kept as they are.
    if (v.DEFTOWNCODE == QLatin1String("NONE"))
        v.DEFTOWNCODE.clear();
    // The results are ignored on purpose of these two reads: when a column is NULL or unreadable,
    // the rate already in `v` stays.
    p.Ondalik("INSSRVCARDVAT", v.INSSRVCARDVAT);
    p.Ondalik("INSDUERATE", v.INSDUERATE);

    const auto onlyWhen = [&p](const char *column, int on) {
        return p.SayiVarsayilan(column, on - 1) == on; // NULL or unreadable: off
    };
    const auto unless = [&p](const char *column, int off) {
        return p.SayiVarsayilan(column, off - 1) != off; // NULL or unreadable: on
    };
    // With 2 as the off value the fallback is 1, so NULL leaves this on and only a stored 2
    // switches it off. With 1 as the on value in the lines below the fallback is 0, which can
    // never match and so means off.
    v.InsSalesPointAcik = unless("INSSALESPOINT", 2);
    v.SalePriceActListAcik = onlyWhen("SALEPRICEACTLIST", 1);
    v.FreePriceListAcik = onlyWhen("FREEPRICELIST", 1);
    v.SellerListAcik = onlyWhen("SELLERLIST", 1);
    v.CustChangeAcik = onlyWhen("CUSTCHANGE", 1);
    v.TaxNrCntAcik = onlyWhen("TAXNRCNT", 1);
    v.EInvCustFicheTypeAcik = onlyWhen("EINVCUSTFICHETYPE", 1);
    v.TemlikAcik = onlyWhen("TEMLIK", 1);
    v.EArchiveUserAcik = onlyWhen("EARCHIVEUSER", 1);
    v.WTransferStatusAcik = onlyWhen("WTRANSFERSTATUS", 1);
    v.CreditViewTypeAcik = onlyWhen("CREDITVIEWTYPE", 2);
    v.PointPaymentTypeAcik = onlyWhen("POINTPAYMENTTYPE", 2);
    v.AppCustProAcik = onlyWhen("APPCUSTPRO", 2);
    v.ApproveTypeAcik = unless("APPROVETYPE", 1);
    v.PointInfCntAcik = unless("POINTINFCNT", 2);
    v.PointNegReturnAcik = unless("POINTNEGRETURN", 1);
    v.CustomerScrAcik = unless("CUSTOMERSCR", 1);
    v.ListAllBarcodesAcik = unless("LISTALLBARCODES", 1);

    v.POINTKSREF = p.SayiVarsayilan("POINTKSREF", -1);
    v.INSCOUNT = p.SayiVarsayilan("INSCOUNT", 5);
    v.INSBEGDAY = p.SayiVarsayilan("INSBEGDAY", 1);
    v.INSBEGMONTH = p.SayiVarsayilan("INSBEGMONTH", 1);
    v.INSMISSINGPYMTYPE = p.SayiVarsayilan("INSMISSINGPYMTYPE", 4);
    v.INSCASHRATE = p.SayiVarsayilan("INSCASHRATE", 0);
    // A number outside the list takes the default and not the nearest end: DOCPRINTROWSORT = 7
    // gives 1, not 3. Nothing is logged for these.
    n = p.SayiVarsayilan("INVPRICETYPE", 1);
    v.INVPRICETYPE = n == 0 || n == 1 ? n : 1;
    v.DOCPRINTROW = p.SayiVarsayilan("DOCPRINTROW", 1) == 2 ? 2 : 1;
    n = p.SayiVarsayilan("DOCPRINTROWSORT", 1);
    v.DOCPRINTROWSORT = n >= 1 && n <= 3 ? n : 1;

    if (!p.SayiZorunlu("RDCURRTYPE", v.RDCURRTYPE, error))
        return false;
    // Zero, which NULL reads as too, stands for the local currency. It has to be replaced before
    // the look-up of the currency code below. YerelParaBirimiTipi is not read by this load but
    // comes with the copied session.
    if (v.RDCURRTYPE == 0)
        v.RDCURRTYPE = v.YerelParaBirimiTipi;
    v.RaporParaBirimiKodu = ParaBirimiKoduGetir(v.RDCURRTYPE);
    v.SALERDCURRTYPE = p.SayiVarsayilan("SALERDCURRTYPE", v.YerelParaBirimiTipi);
    if (v.SALERDCURRTYPE == 0)
        v.SALERDCURRTYPE = v.YerelParaBirimiTipi;
    v.SatisRaporParaBirimiKodu = ParaBirimiKoduGetir(v.SALERDCURRTYPE);
    // Three outcomes: NULL or unreadable takes the local currency, a positive number is used, and
    // 0 or less leaves the previous value.
    if (p.Sayi("LOCALCURRTYPE", n) != Okuma::Deger)
        v.LOCALCURRTYPE = v.YerelParaBirimiTipi;
    else if (n > 0)
        v.LOCALCURRTYPE = n;
    n = p.SayiVarsayilan("NEGLEVELCTRL", 0);
    // Only 1 to 3 are accepted; anything else, including NULL, counts as 0.
    v.NEGLEVELCTRL = n >= 1 && n <= 3 ? n : 0;

    // NULL switches these on, an unreadable value off.
    for (const auto &[column, target] : {std::pair{"PRINTTRSUPPORT", &v.PrintTrSupportAcik},
                                         std::pair{"DOCTRANSCLOSE", &v.DocTransCloseAcik}}) {
        const Okuma r = p.Sayi(column, n);
        *target = r == Okuma::Bos || (r == Okuma::Deger && n == 0);
    }
    v.CloseWindowAcik = onlyWhen("CLOSEWINDOW", 1);

    if (!p.SayiZorunlu("RECEIVEDATATYPE", n, error))
        return false;
    v.RECEIVEDATATYPE = n == 2 ? 2 : 1;
    for (const auto &[column, target] : {std::pair{"LOCALDATAPROVIDER", &v.LOCALDATAPROVIDER},
                                         std::pair{"SRVDATAPROVIDER", &v.SRVDATAPROVIDER}}) {
        // A number that ProviderName does not know is no error, but a missing column or a value
        // that is no integer ends the load.
        if (!p.SayiZorunlu(column, n, error))
            return false;
        const QString provider = ProviderName(n);
        if (!provider.isEmpty())
            *target = provider;
    }
    double limit = 0;
    v.FICHELIMIT = p.Ondalik("FICHELIMIT", limit) == Okuma::Deger ? RoundAmount(-6, limit) : 0;
    // The default applies to NULL or a missing column only; a stored empty text stays empty.
    QString codePage;
    v.DATACODEPAGE = p.Metin("DATACODEPAGE", codePage) == Okuma::Deger ? codePage.trimmed()
                                                                       : QStringLiteral("1254");
    // The stored number is turned round: 0 gives 1, and anything else, NULL included, gives 0. The
    // fallback -1 is there so that NULL is not taken for a stored 0; ASKDOCTYPE below uses it the
    // same way.
    v.CONVUSETYPE = p.SayiVarsayilan("CONVUSETYPE", -1) == 0 ? 1 : 0;
    v.CashPriceAppAcik = p.SayiVarsayilan("CASHPRICEAPP", 1) != 0;
    v.AskDocTypeAcik = p.SayiVarsayilan("ASKDOCTYPE", -1) == 0;

    for (const auto &[column, target] :
         {std::pair{"PLUVIEWTYPE", &v.PLUVIEWTYPE}, std::pair{"RISKLIMITTYPE", &v.RISKLIMITTYPE}}) {
        if (!p.SayiZorunlu(column, n, error))
            return false;
        *target = n == 1 || n == 2 ? n : 0;
    }
    if (!p.SayiZorunlu("SCALETYPE", n, error))
        return false;
    v.SCALETYPE = n == 1 || n == 4 || n == 5 ? n : 0;
    // NULL or unreadable sets 0 and a positive number is taken; 0 or less changes nothing.
    // DEFPRCLINENR below differs in that it also takes a stored 0.
    if (p.Sayi("QUICKRTRNDAYLIMIT", n) != Okuma::Deger)
        v.QUICKRTRNDAYLIMIT = 0;
    else if (n > 0)
        v.QUICKRTRNDAYLIMIT = n;
    n = p.SayiVarsayilan("ASKQUICKRTRN", 0);
    v.ASKQUICKRTRN = n >= 0 && n <= 3 ? n : 0;
    if (p.Sayi("DEFPRCLINENR", n) != Okuma::Deger)
        v.DEFPRCLINENR = 0;
    else if (n >= 0)
        v.DEFPRCLINENR = n;
    v.IsSendErpAcik = p.SayiVarsayilan("ISSENDERP", 1) != 0;
    return true;
}

bool SunucuOku(const Satir &row, SqlSunucuParametreleri &target, Hata &error)
{
    // Stops at the first column that fails, so `error` names that one. Without a row the four
    // texts become empty, which is not an error.
    return row.MetinZorunlu("SQLSRVNAME", target.SQLSRVNAME, error) &&
           row.MetinZorunlu("SQLDBNAME", target.SQLDBNAME, error) &&
           row.MetinZorunlu("SQLUSERNAME", target.SQLUSERNAME, error) &&
           row.MetinZorunlu("SQLUSERPWD", target.SQLUSERPWD, error);
}

// Reads the raw columns first and derives the sending switches afterwards. The order counts:
// SENDMODE and INTEGRATORTYPE can switch both off again, so they must be applied after
// EARCHIVEUSER and EINVOICEUSER have set them.
bool EFaturaOku(const Satir &row, SessionValues &v, Hata &error)
{
    EFaturaParametreleri &e = v.EInv;
    const struct
    {
        const char *column;
        QString *target;
    } texts[] = {{"WEBSITE", &e.WEBSITE},
                 {"MERSISNO", &e.MERSISNO},
                 {"TAXNR", &e.TAXNR},
                 {"TAXOFFICE", &e.TAXOFFICE},
                 {"DEFINITION_", &e.DEFINITION_},
                 {"NAME_", &e.NAME_},
                 {"SURNAME", &e.SURNAME},
                 {"ADDRESS", &e.ADDRESS},
                 {"POSTCODE", &e.POSTCODE},
                 {"TELNO", &e.TELNO},
                 {"EMAIL", &e.EMAIL},
                 {"TRADEREGISNO", &e.TRADEREGISNO},
                 {"EARCHIVECOUNTRY", &e.EARCHIVECOUNTRY},
                 {"EARCHIVECITY", &e.EARCHIVECITY},
                 {"EARCHIVETOWN", &e.EARCHIVETOWN},
                 {"EARCHIVEXSLT", &e.EARCHIVEXSLT},
                 {"EINVOICEXSLT", &e.EINVOICEXSLT},
                 {"SENDERLABELCODE", &e.SENDERLABELCODE},
                 {"USERNAME", &e.USERNAME}};
    for (const auto &t : texts) {
        if (!row.MetinZorunlu(t.column, *t.target, error))
            return false;
    }
    QString password;
    int archive = 0, invoice = 0, sendMode = 0, integrator = 0;
    if (!row.SayiZorunlu("CUSTTYPE", e.CUSTTYPE, error) ||
        !row.MetinZorunlu("USERPWD", password, error) ||
        !row.SayiZorunlu("EARCHIVEUSER", archive, error) ||
        !row.SayiZorunlu("EINVOICEUSER", invoice, error) ||
        !row.SayiZorunlu("SENDMODE", sendMode, error) ||
        !row.SayiZorunlu("INTEGRATORTYPE", integrator, error))
        return false;
    e.USERPWD = ParametreSifresiniCoz(password);
    // Set when decoding gave back the stored text unchanged; a blank password never sets it.
    v.EInvSifresiAcikMetin = !password.trimmed().isEmpty() && e.USERPWD == password;

    // NULL reads as 0 through SayiZorunlu, but NULL sends nothing.
    int value = 0;
    // Here 0 means on. With EARCHIVEUSER 0, EINVOICEUSER 1, SENDMODE 2 and INTEGRATORTYPE 3,
    // archive sending is on, invoice sending is off, the mode is ELEKTRONIK and the integrator is
    // 3.
    v.EArsivGonderimAcik = row.Sayi("EARCHIVEUSER", value) == Okuma::Deger && archive == 0;
    v.EFaturaGonderimAcik = row.Sayi("EINVOICEUSER", value) == Okuma::Deger && invoice == 0;
    // NULL or an empty table arrives as 0 and switches both kinds of sending off. A number other
    // than 0, 1 or 2 changes neither the mode nor the switches.
    if (sendMode == 1)
        v.EFaturaGonderimModu = QStringLiteral("KAGIT");
    else if (sendMode == 2)
        v.EFaturaGonderimModu = QStringLiteral("ELEKTRONIK");
    else if (sendMode == 0)
        v.EArsivGonderimAcik = v.EFaturaGonderimAcik = false;
    // Works like the mode above: 0 switches sending off, and an unlisted number such as 5 leaves
    // the previous EntegratorTipi.
    if (integrator == 1 || integrator == 2 || integrator == 3 || integrator == 4 || integrator == 6)
        v.EntegratorTipi = integrator;
    else if (integrator == 0)
        v.EArsivGonderimAcik = v.EFaturaGonderimAcik = false;
    return true;
}

bool BankaTerminaliOku(Query &q, SessionValues &v, Hata &error)
{
    BankaTerminaliAyarlari &b = v.BankaTerminali;
    // Without a row only Tipi is reset. The other fields keep what the session had, so Tipi has to
    // be looked at before they are used.
    if (q.IsEmpty()) {
        b.Tipi = 0;
        return true;
    }
    const Satir row(q, "BV_ECRDEF");
    int kind = 0, delay = 0;
    QString account;
    if (!row.SayiZorunlu("POSTYPE", kind, error) ||
        !row.MetinZorunlu("CURRCODE", b.CURRCODE, error) ||
        !row.MetinZorunlu("TERMINALID", b.TERMINALID, error) ||
        !row.MetinZorunlu("MERCHANTID", b.MERCHANTID, error) ||
        !row.MetinZorunlu("IPNO", b.IPNO, error) || !row.MetinZorunlu("PORTNO", b.PORTNO, error) ||
        !row.MetinZorunlu("BANKACCCODE", account, error) ||
        !row.SayiZorunlu("EMQDELAY", delay, error))
        return false;
    b.BANKACCCODE = account;
    // Derived from the bank account code just read, and needed before Tipi is decided below.
    b.OdemeTusNo = OdemeTusNoGetir(account);
    // A delay outside 15 to 300 becomes 15 even when it is too large: 400 gives 15, not 300.
    b.EMQDELAY = delay >= 15 && delay <= 300 ? delay : 15;
    // The terminal counts only when its kind is 1 to 3 and a payment key was found for its
    // account; otherwise the kind is 0 although a row exists.
    b.Tipi = kind >= 1 && kind <= 3 && b.OdemeTusNo != 0 ? kind : 0;
    return true;
}

// Collects the passwords and the merchant number the log has to mask, leaving out empty texts and
// duplicates. The list is built anew, so a value replaced by this load is no longer in it. A new
// secret setting must be added here as well.
void GizliDegerleriListele(SessionValues &v)
{
    QStringList secrets;
    for (const QString *s :
         {&v.CASHREGISTERCASHIERPWD, &v.CASHREGISTERADMINPWD, &v.CASHREGISTERXZPASSWORD,
          &v.CashBox.ECRPWD, &v.CashBox.MERCHANTID, &v.ErpSql.SQLUSERPWD, &v.MerkezSql.SQLUSERPWD,
          &v.EInv.USERPWD, &v.Local_Password}) {
        if (!s->isEmpty() && !secrets.contains(*s))
            secrets << *s;
    }
    v.LogMaskedSecrets = secrets;
}

bool Yukle(Hata &error)
{
    // The work is done on a copy: a failure before the assignment further down leaves the session
    // as it was, and settings that keep their previous value find it here.
    SessionValues v = Session();

    std::unique_ptr<Database> connection = YeniLokalBaglantiAc(&error.text);
    if (!connection)
        return false;
    Database *local = LocalConnection();
    if (!local) {
        error.text = Tr("Bağlantı Başarısız");
        return false;
    }
    // Declared after `connection`, so that the queries are destroyed before the connection they
    // use. The bank terminal is read over the shared local connection, which is not owned here.
    Query parameters(*connection), erp(*connection), headOffice(*connection),
        eDocuments(*connection), bankTerminal(*local);
    // The queries are opened before the settings file is read, so a database failure ends the load
    // before any warning about the file. Where several rows share a TYPE_, the one with the lowest
    // LOGICALREF counts, because Satir reads the first row only.
    if (!Ac(QStringLiteral("SELECT * FROM BV_PARAMETERS XXNOLOCKXX"), parameters, error) ||
        !Ac(QStringLiteral("SELECT * FROM BV_SQLPARAMS XXNOLOCKXX WHERE TYPE_ = 0 "
                           "ORDER BY LOGICALREF"),
            erp, error) ||
        !Ac(QStringLiteral("SELECT * FROM BV_SQLPARAMS XXNOLOCKXX WHERE TYPE_ = 2 "
                           "ORDER BY LOGICALREF"),
            headOffice, error) ||
        !Ac(QStringLiteral("SELECT * FROM BV_EINVPARAMS XXNOLOCKXX"), eDocuments, error) ||
        !Ac(QStringLiteral("SELECT * FROM BV_ECRDEF XXNOLOCKXX WHERE TYPE_ = 2 "
                           "ORDER BY LOGICALREF"),
            bankTerminal, error))
        return false;

    bool bankFromFile = false;
    QStringList duzeltmeler;
    const AyarDosyasi ayarlar(AyarDosyasiYolu());
    // A settings file that is there but unreadable counts as missing, as its
    // defaults do, and says so instead of passing silently.
    if (!ayarlar.Hata().isEmpty()) {
        duzeltmeler << ayarlar.Hata();
        ShowWarningMessage(ayarlar.Hata() + QLatin1Char('\n') +
                           Tr("Ayarların varsayılan değerleri kullanılıyor."));
    }
    // Must run before ParametreleriOku, which needs `bankFromFile` to know whether the table's
    // bank account is wanted.
    AyarDosyasiniOku(ayarlar, v, bankFromFile, duzeltmeler);

    // The table's own defaults hold for a store whose parameters never came.
    QStringList notlar;
    if (parameters.IsEmpty())
        notlar << Tr("BV_PARAMETERS tablosunda satır yok; parametrelerin varsayılan değerleri "
                     "kullanılıyor.");

    // Read as text: a typed read turns a stored "abc" into 0 before it can be seen.
    QString debugText;
    {
        Query debug(*connection);
        if (!Ac(QStringLiteral("SELECT CAST(DEBUGLOG AS VARCHAR(40)) AS DEBUGLOG FROM "
                               "BV_PARAMETERS XXNOLOCKXX"),
                debug, error))
            return false;
        if (!debug.IsEmpty())
            debugText = debug.FieldByIndex(0).AsString().trimmed();
        // No row or a blank text counts as a plain 0 and causes no note.
        if (debugText.isEmpty())
            debugText = QStringLiteral("0");
    }
    // Only a switch: a value that is no number leaves the log off and says so.
    bool sayiMi = false;
    int debugLog = debugText.trimmed().toInt(&sayiMi);
    if (!sayiMi) {
        // A second try for numbers that are no int: "0.5" and "3000000000" both switch the log on,
        // "0.0" leaves it off. "abc" fails both tries, gives 0 and is noted below.
        const double d = debugText.trimmed().toDouble(&sayiMi);
        sayiMi = sayiMi && std::isfinite(d);
        debugLog = sayiMi ? (d != 0 ? 1 : 0) : 0;
    }
    if (!sayiMi)
        notlar << Tr("BV_PARAMETERS.DEBUGLOG = \"%1\" bir tamsayı değil; 0 kullanılıyor "
                     "(hata günlüğü kapalı).")
                      .arg(debugText);
    v.DebugLogAcik = debugLog != 0;
    if (!ParametreleriOku(Satir(parameters, "BV_PARAMETERS"), v, bankFromFile, error) ||
        !SunucuOku(Satir(erp, "BV_SQLPARAMS"), v.ErpSql, error) ||
        !SunucuOku(Satir(headOffice, "BV_SQLPARAMS"), v.MerkezSql, error) ||
        !EFaturaOku(Satir(eDocuments, "BV_EINVPARAMS"), v, error) ||
        !BankaTerminaliOku(bankTerminal, v, error))
        return false;

    QList<QPair<int, int>> shortcuts;
    QString shortcutError;
    // Read before the session is replaced, so a failure here also leaves the old settings in
    // force.
    if (!KisayolSatirlariniOku(shortcuts, &shortcutError)) {
        error.text = shortcutError;
        error.shown = true;
        return false;
    }

    v.TempFolder = QDir::tempPath() + QLatin1Char('/');
    // Built from the digit counts of the settings file, so they have to follow AyarDosyasiniOku.
    // The third format always has two decimals.
    v.TutarGosterimFormati = DisplayFormat(v.TOTALPENNYDIGIT);
    v.MiktarGosterimFormati = DisplayFormat(v.AMOUNTPENNYDIGIT);
    v.SabitTutarGosterimFormati = DisplayFormat(2);
    KisayollariAta(v, shortcuts);
    // The point of no return: nothing after it fails the load. The calls below are given no
    // values, so the session must hold the new ones first.
    Session() = v;
    // Logged only now, when the session carries this load's DebugLogAcik. A load that failed
    // earlier writes none of these notes.
    for (const QString &d : std::as_const(duzeltmeler)) {
        qWarning("BVSettings.cfg: %s", qPrintable(d));
        WriteDebugLog(QStringLiteral("LoadParameters BVSettings.cfg : ") + d);
    }
    for (const QString &n : std::as_const(notlar)) {
        qWarning("BV_PARAMETERS: %s", qPrintable(n));
        WriteDebugLog(QStringLiteral("LoadParameters BV_PARAMETERS : ") + n);
    }

    MerkezBaglantiCumlesiOlustur();
    FormatAyarlariniUygula();
    // The device loaders report their own failures; they do not stop the load.
    CashBoxParametreleriniYukle();
    if (Session().Vuk507Modu)
        Vuk507ParametreleriniYukle();
    if (Session().Vuk509Modu)
        Vuk509ParametreleriniYukle();
    // Comes last so that secrets the device loaders have put into the session are covered too.
    GizliDegerleriListele(Session());
    return true;
}

} // namespace

bool LoadParameters(QString *error)
{
    Hata failure;
    const bool loaded = Yukle(failure);
    if (!loaded) {
        // Makes sure that the caller never gets false with an empty text.
        if (failure.text.isEmpty())
            failure.text = Tr("Bağlantı Başarısız");
        if (!failure.shown)
            ShowWarningMessage(HataMetni(failure.text));
        if (error)
            *error = failure.text;
        return false;
    }
    // A text left from an earlier failed call must not remain after a success.
    if (error)
        error->clear();
    // The invoice page size lives in the settings file, which only core reads.
    FaturaSatirSayisiOkuyucusunuKur([] {
        // The lambda holds no value of its own: the key is looked up whenever the reader is
        // called, with 0 as its default.
        return AyarDosyasindanSayiOku(QStringLiteral("GenelParametreler"),
                                      QStringLiteral("INVLINECOUNT"), QStringLiteral("0"));
    });
    // Reached only after a complete load, so a failed one publishes nothing.
    PublishSession();
    return true;
}

// Three groups of eleven keys, each running from F2 to F12: 1 is F2, 11 is F12, 12 is CTRL+F2, 22
// is CTRL+F12, 23 is SHIFT+F2 and 33 is SHIFT+F12. F1 is never given out, and a number outside 1
// to 33 gives an empty name.
QString FonksiyonTusuAdi(int keyNumber)
{
    if (keyNumber >= 1 && keyNumber <= 11)
        return QStringLiteral("F%1").arg(keyNumber + 1);
    if (keyNumber >= 12 && keyNumber <= 22)
        return QStringLiteral("CTRL+F%1").arg(keyNumber - 10);
    if (keyNumber >= 23 && keyNumber <= 33)
        return QStringLiteral("SHIFT+F%1").arg(keyNumber - 21);
    return QString();
}

bool KisayolSatirlariniOku(QList<QPair<int, int>> &rows, QString *error)
{
    // Emptied first, so after a failure the caller holds no rows of an earlier read.
    rows.clear();
    QString err;
    // Opens a connection of its own, so it works the same within Yukle and for a reload of the
    // shortcuts alone.
    std::unique_ptr<Database> db = YeniLokalBaglantiAc(&err);
    if (!db) {
        ShowWarningMessage(HataMetni(err));
        if (error)
            *error = err;
        return false;
    }
    Query q(*db);
    OpenQuery(QStringLiteral("SELECT ITEMREF, LINENR FROM BV_SHORTKEYDEF XXNOLOCKXX "
                             "WHERE TYPE_ = 3 AND LINENR > 0 ORDER BY LOGICALREF"),
              q, {}, false, true, &err);
    // Written on success too, which clears the caller's text.
    if (error)
        *error = err;
    if (!err.isEmpty())
        return false;
    // Each pair is the operation first and the key number second, the order KisayollariAta
    // unpacks. The rows come by ascending LOGICALREF, which decides between duplicates there.
    for (q.First(); !q.Eof(); q.Next())
        rows.append({q.FieldByName(QStringLiteral("ITEMREF")).AsInteger(),
                     q.FieldByName(QStringLiteral("LINENR")).AsInteger()});
    return true;
}

void KisayollariAta(SessionValues &v, const QList<QPair<int, int>> &rows)
{
    // The position in these arrays is the operation number less the first of its range, so the
    // order must not change: operation 12 is console[2], the menu key. The lengths, 16, 8 and 5,
    // must match the ranges tested in `target`, or the index runs past the end.
    QString *const console[] = {
        &v.Kisayol_SatisKonsolu_Urun,           &v.Kisayol_SatisKonsolu_Cari,
        &v.Kisayol_SatisKonsolu_Menu,           &v.Kisayol_SatisKonsolu_OdemeleriSil,
        &v.Kisayol_SatisKonsolu_UrunIptal,      &v.Kisayol_SatisKonsolu_SonUrunIptal,
        &v.Kisayol_SatisKonsolu_Indirim,        &v.Kisayol_SatisKonsolu_HizliIade,
        &v.Kisayol_SatisKonsolu_HareketOzelkod, &v.Kisayol_SatisKonsolu_Masraf,
        &v.Kisayol_SatisKonsolu_Satici,         &v.Kisayol_SatisKonsolu_AraToplam,
        &v.Kisayol_SatisKonsolu_EvraklaOdeme,   &v.Kisayol_SatisKonsolu_KrediKarti,
        &v.Kisayol_SatisKonsolu_Nakit,          &v.Kisayol_SatisKonsolu_Kaydet};
    QString *const menu[] = {&v.Kisayol_Menu_BelgeBeklet,     &v.Kisayol_Menu_BelgeGetir,
                             &v.Kisayol_Menu_BelgeIptali,     &v.Kisayol_Menu_HediyeKarti,
                             &v.Kisayol_Menu_HediyeKartiIade, &v.Kisayol_Menu_KasaNakitGiris,
                             &v.Kisayol_Menu_KasaNakitCikis,  &v.Kisayol_Menu_SatisKopyala};
    QString *const payment[] = {&v.Kisayol_EvraklaOdeme_PuanlaOdeme, &v.Kisayol_EvraklaOdeme_Cek,
                                &v.Kisayol_EvraklaOdeme_AcikHesap,
                                &v.Kisayol_EvraklaOdeme_SiparisAcikHesap,
                                &v.Kisayol_EvraklaOdeme_HediyeCeki};
    // Gives the session field of an operation, or null when the operation has none.
    const auto target = [&](int operation) -> QString * {
        if (operation == 1)
            return &v.Kisayol_Genel_Tamam;
        if (operation == 2)
            return &v.Kisayol_Genel_Vazgec;
        if (operation >= 10 && operation <= 25)
            return console[operation - 10];
        if (operation >= 26 && operation <= 33)
            return menu[operation - 26];
        if (operation == 34)
            return &v.Kisayol_SatisKonsolu_Adet;
        if (operation == 35)
            return &v.Kisayol_SatisKonsolu_FiyatGor;
        if (operation >= 102 && operation <= 106)
            return payment[operation - 102];
        return nullptr;
    };
    // A reload replaces the whole assignment: a key the head office took away goes.
    v.KisayolTuslari.clear();
    // These four fields stand outside the arrays and are cleared singly; `target` is never null
    // for them.
    for (int operation : {1, 2, 34, 35})
        target(operation)->clear();
    for (QString *s : console)
        s->clear();
    for (QString *s : menu)
        s->clear();
    for (QString *s : payment)
        s->clear();
    for (const auto &[operation, key] : rows) {
        // Operations 100 and 101 have no field and live only in KisayolTuslari. Any other number
        // without a field, such as 50, is skipped.
        const bool stored = target(operation) || operation == 100 || operation == 101;
        if (!stored)
            continue;
        // A key number above 33 gives an empty name, which is stored all the same. When an
        // operation occurs twice, the later row overwrites the field.
        const QString name = FonksiyonTusuAdi(key);
        v.KisayolTuslari.insert(operation, name);
        if (QString *field = target(operation))
            *field = name;
    }
}

bool KisayolTuslariniYukle()
{
    // The rows are read into a local list first, so a failed read leaves the present shortcuts in
    // use.
    QList<QPair<int, int>> rows;
    if (!KisayolSatirlariniOku(rows))
        return false;
    // Written straight into the live session and then published; the other settings are not read
    // again.
    KisayollariAta(Session(), rows);
    PublishSession();
    return true;
}
