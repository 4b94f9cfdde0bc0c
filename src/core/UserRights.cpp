/*
 * Decides whether the logged-in cashier may do an action and reads a few single values from the
 * local database. The loaders turn two text columns of the cashier's BV_USERS row into shared
 * lists with one place per right or rule number, counted from 1, and the checks look only at those
 * lists. Session().CashierCode must be set before the loaders run, and they must run again for
 * another cashier, since the lists keep the last values loaded.
 */
#include "UserRights.h"

#include <exception>

#include <QList>
#include <QStringList>

#include "MessageHelpers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

QList<qint16> g_yetkiler;
QList<qint16> g_zorunluluklar;

Port<bool(qint16)> &YetkiliSifreSorusu()
{
    static Port<bool(qint16)> soru("YetkiliSifreSorusu", false);
    return soru;
}

constexpr qint16 kYok = -1; // a character that is not a digit

// The cashier's row, or an empty text when there is none or the read fails.
QString KasiyerAlaniOku(Database *connection, const QString &column)
{
    Database *db = connection ? connection : LocalConnection();
    if (!db)
        return QString();
    Query q(*db);
    // `column` is one of the two code constants below, never input.
    if (!OpenQuery(QStringLiteral("SELECT ") + column +
                       QStringLiteral(" FROM BV_USERS XXNOLOCKXX WHERE TYPE_ = 2 AND CODE = :CODE"),
                   q, {{QStringLiteral("CODE"), Session().CashierCode}}))
        return QString();
    return q.FieldByIndex(0).AsString();
}

// The rights that pass when AUTH holds no 0, 1 or 2 for them, for example because it is shorter
// than the number.
bool VarsayilanIzinli(qint16 rightNumber)
{
    return rightNumber == 50 || rightNumber == 51 || rightNumber == 121 || rightNumber == 128;
}

// Returns true when the action is refused. With AUTH "012" right 1 passes, right 2 is refused,
// right 3 depends on the password question, and right 4, past the end, is refused by default.
// Group "Z" skips all of this unless `force` is set.
bool YetkiyiDenetle(qint16 rightNumber, bool force, bool showMessage)
{
    if (Session().AuthGroup.trimmed() == QLatin1String("Z") && !force)
        return false;

    if (rightNumber >= 1 && rightNumber <= g_yetkiler.size()) {
        switch (g_yetkiler.at(rightNumber - 1)) {
        case 0:
            return false;
        case 1:
            if (showMessage)
                ShowNoticeMessage(Tr("Bu işlem için yetkili değilsiniz."));
            return true;
        case 2:
            return !YetkiliSifreSorusu()(rightNumber);
        default:
            break;
        }
    }
    if (VarsayilanIzinli(rightNumber))
        return false;
    if (showMessage)
        ShowNoticeMessage(Tr("Bu işlem için yetkili değilsiniz."));
    return true;
}

} // namespace

bool YetkiliSifresiIste(qint16 rightNumber)
{
    return YetkiliSifreSorusu()(rightNumber);
}

void YetkiliSifreSorusunuKur(std::function<bool(qint16 rightNumber)> soru)
{
    YetkiliSifreSorusu() = std::move(soru);
}

void YetkileriYukle(Database *connection)
{
    g_yetkiler.clear();
    const QString auth = KasiyerAlaniOku(connection, QStringLiteral("AUTH"));
    // A character that is not a digit still takes its place, as dropping it would shift every
    // later right by one.
    for (QChar c : auth)
        g_yetkiler.append(c >= QLatin1Char('0') && c <= QLatin1Char('9') ? qint16(c.unicode() - '0')
                                                                         : kYok);
}

void ZorunluluklariYukle(Database *connection)
{
    g_zorunluluklar.clear();
    const QString compulsory = KasiyerAlaniOku(connection, QStringLiteral("COMPULSORY"));
    if (compulsory.isEmpty())
        return;
    for (const QString &item : compulsory.split(QLatin1Char(';'))) {
        bool ok = false;
        const int value = item.trimmed().toInt(&ok);
        // An unreadable part is stored as 0 so that later rules keep their numbers: "1;;1" gives
        // 1, 0, 1, which makes rules 1 and 3 compulsory.
        g_zorunluluklar.append(ok ? qint16(value) : qint16(0));
    }
}

bool CheckUserRight(qint16 rightNumber, bool force, bool showMessage)
{
    try {
        return YetkiyiDenetle(rightNumber, force, showMessage);
    } catch (const std::exception &) {
        // True means refused, so a check that fails with an exception denies the action.
        return true;
    } catch (...) {
        return true;
    }
}

bool ZorunlulukVarMi(int ruleNumber)
{
    return ruleNumber >= 1 && ruleNumber <= g_zorunluluklar.size() &&
           g_zorunluluklar.at(ruleNumber - 1) == 1;
}

QString EkranMesajiGetir()
{
    Database *db = LocalConnection();
    if (!db)
        return QString();
    Query q(*db);
    if (!OpenQuery(QStringLiteral("SELECT DESCRIPTION FROM BV_HEADER XXNOLOCKXX WHERE TYPE_ = 3 "
                                  "ORDER BY LOGICALREF"),
                   q, {}, true, false))
        return QString();
    return q.FieldByIndex(0).AsString();
}

QString MusteriGrupKoduGetir(const QString &cardNo)
{
    Database *db = LocalConnection();
    if (!db)
        return QString();
    Query q(*db);
    if (!OpenQuery(
            QStringLiteral("SELECT GRPCODE FROM BV_CUSTOMER XXNOLOCKXX WHERE CARDNO = :CARDNO "
                           "ORDER BY LOGICALREF"),
            q, {{QStringLiteral("CARDNO"), cardNo}}, true, false))
        return QString();
    return q.FieldByIndex(0).AsString().trimmed();
}
