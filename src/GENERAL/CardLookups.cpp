#include "CardLookups.h"

#include "Connections.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "RoutinesSession.h"
#include "app/Text.h"

namespace {

FiyatTipiOdemeKisitlari g_kisitlar;

QString Metin(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Any row of a slip-kind list whose name is not blank.
bool AdliSatirVarMi(int type, Database *connection)
{
    return KayitVarMi(
        connection,
        QStringLiteral("SELECT LOGICALREF FROM BV_CARDS XXNOLOCKXX"
                       " WHERE TYPE_ = :TYPE_ AND LTRIM(RTRIM(COALESCE(NAME, ''))) <> ''"),
        {{QStringLiteral("TYPE_"), type}});
}

} // namespace

bool SaticiKoduVarMi(const QString &code, Database *connection)
{
    return KayitVarMi(connection,
                      QStringLiteral("SELECT LOGICALREF FROM BV_CARDS XXNOLOCKXX"
                                     " WHERE TYPE_ = 3 AND CODE = :CODE"),
                      {{QStringLiteral("CODE"), code}});
}

QString MasrafKartAdiGetir(const QString &code, Database *connection)
{
    return Metin(IlkDegeriGetir(connection,
                                QStringLiteral("SELECT NAME FROM BV_CARDS XXNOLOCKXX"
                                               " WHERE TYPE_ = 5 AND CODE = :CODE"
                                               " ORDER BY LOGICALREF"),
                                {{QStringLiteral("CODE"), code}}));
}

bool GirisFisTuruVarMi(Database *connection)
{
    return AdliSatirVarMi(9, connection);
}

bool CikisFisTuruVarMi(Database *connection)
{
    return AdliSatirVarMi(10, connection);
}

bool BankaKartiVarMi(int cardRef, Database *connection)
{
    std::unique_ptr<Database> own;
    if (!connection) {
        QString error;
        own = YeniLokalBaglantiAc(&error);
        if (!own) {
            if (MesajGosterilebilir())
                ShowWarningMessage(HataMetni(error));
            return false;
        }
        connection = own.get();
    }
    return KayitVarMi(connection,
                      QStringLiteral("SELECT LOGICALREF FROM BV_CARDS XXNOLOCKXX"
                                     " WHERE CARDREF = :CARDREF AND TYPE_ IN (4, 6)"),
                      {{QStringLiteral("CARDREF"), cardRef}});
}

QString FiyatTipiAdiGetir(int priceType, Database *connection)
{
    return Metin(IlkDegeriGetir(connection,
                                QStringLiteral("SELECT NAME FROM BV_CARDS XXNOLOCKXX"
                                               " WHERE TYPE_ = 11 AND CARDTYPE = :CARDTYPE"
                                               " ORDER BY LOGICALREF"),
                                {{QStringLiteral("CARDTYPE"), priceType}}));
}

QString OdemePlaniKoduGetir(int payPlanRef, Database *connection)
{
    return Metin(IlkDegeriGetir(connection,
                                QStringLiteral("SELECT CODE FROM BV_PAYPLANS XXNOLOCKXX"
                                               " WHERE TYPE_ = 1 AND LOGOPAYPLANREF = :REF"
                                               " ORDER BY LOGICALREF"),
                                {{QStringLiteral("REF"), payPlanRef}}))
        .trimmed();
}

const FiyatTipiOdemeKisitlari &OdemeKisitlari()
{
    return g_kisitlar;
}

void FiyatTipiOdemeKisitlariniYukle(int priceType, Database *connection)
{
    g_kisitlar = FiyatTipiOdemeKisitlari();
    g_kisitlar.FiyatTipi = priceType;
    bool found = false;
    const QVariant code =
        IlkDegeriGetir(connection,
                       QStringLiteral("SELECT CODE FROM BV_CARDS XXNOLOCKXX"
                                      " WHERE TYPE_ = 11 AND CARDTYPE = :CARDTYPE"
                                      " ORDER BY LOGICALREF"),
                       {{QStringLiteral("CARDTYPE"), priceType}}, true, nullptr, &found);
    if (!found)
        return; // no such price type, or unreadable: nothing is restricted
    const QString digits = Metin(code);
    for (int i = 0; i < int(g_kisitlar.Bayraklar.size()); ++i) {
        const QChar c = i < digits.size() ? digits.at(i) : QChar();
        g_kisitlar.Bayraklar[i] =
            c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
    }
}

bool OdemeFiyatTipindeYasakMi(int paymentKind, Database *connection)
{
    if (OturumDegeriOku([](const SessionValues &s) { return s.CashPriceAppAcik; }))
        return false;
    if (paymentKind < 1 || paymentKind > 9 || g_kisitlar.Bayraklar[paymentKind - 1] != 1)
        return false;
    const QString name =
        Metin(IlkDegeriGetir(connection,
                             QStringLiteral("SELECT NAME FROM BV_CARDS XXNOLOCKXX"
                                            " WHERE TYPE_ = 11"
                                            " AND CARDTYPE = :CARDTYPE"
                                            " ORDER BY LOGICALREF"),
                             {{QStringLiteral("CARDTYPE"), g_kisitlar.FiyatTipi}}, false));
    ShowNoticeMessage(
        Tr("%s fiyat tipi için bu ödeme kullanılamaz.").replace(QLatin1String("%s"), name));
    return true;
}
