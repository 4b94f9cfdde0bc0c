#include "UserRights.h"

#include <QList>
#include <QStringList>

#include "Connections.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

QList<qint16> g_yetkiler;
QList<qint16> g_zorunluluklar;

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

// The supervisor's password dialog is not on this till yet: no password can be
// given, so a right that needs one is denied.
bool YetkiliSifreSor()
{
    return false;
}

} // namespace

void YetkileriYukle(Database *connection)
{
    g_yetkiler.clear();
    const QString auth = KasiyerAlaniOku(connection, QStringLiteral("AUTH"));
    for (QChar c : auth)
        g_yetkiler.append(c.isDigit() && c.unicode() < 128 ? qint16(c.unicode() - '0') : kYok);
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
        g_zorunluluklar.append(ok ? qint16(value) : qint16(0));
    }
}

bool CheckUserRight(qint16 rightNumber, bool force, bool showMessage)
{
    const QString group = Session().AuthGroup.trimmed();
    if ((group.isEmpty() || group == QLatin1String("Z")) && !force)
        return false;

    const bool varsayilanIzin =
        rightNumber == 50 || rightNumber == 51 || rightNumber == 121 || rightNumber == 128;
    if (rightNumber >= 1 && rightNumber <= g_yetkiler.size()) {
        switch (g_yetkiler.at(rightNumber - 1)) {
        case 0:
            return false;
        case 1:
            if (showMessage)
                ShowNoticeMessage(Tr("Bu işlem için yetkili değilsiniz."));
            return true;
        case 2:
            return !YetkiliSifreSor();
        default:
            break;
        }
    }
    if (varsayilanIzin)
        return false;
    if (showMessage)
        ShowNoticeMessage(Tr("Bu işlem için yetkili değilsiniz."));
    return true;
}

bool ZorunlulukVarMi(int ruleNumber)
{
    return ruleNumber >= 1 && ruleNumber <= g_zorunluluklar.size() &&
           g_zorunluluklar.at(ruleNumber - 1) == 1;
}
