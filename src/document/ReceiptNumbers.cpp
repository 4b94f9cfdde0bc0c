#include "ReceiptNumbers.h"

#include "DocumentNumbers.h"
#include "EInvoiceUsers.h"
#include "SalesDocument.h"
#include "Session.h"

TBelgeSerisiSecimi BelgeSerisiSec(int belgeTipi, int evrakTipi, bool musteriKartiVar,
                                  bool eFaturaKullanicisi)
{
    const SessionValues &s = Session();
    const bool satis01 = belgeTipi == 0 || belgeTipi == 1;
    if (s.EInvCustFicheTypeAcik && satis01 && eFaturaKullanicisi)
        return {TBelgeSerisi::EFatura, TEFaturaPaneli::EFatura};
    if (satis01 && evrakTipi == evFis)
        return {TBelgeSerisi::Fis, TEFaturaPaneli::Yok};
    if (s.EArchiveUserAcik) {
        if (satis01 && evrakTipi == evFatura && musteriKartiVar)
            return {TBelgeSerisi::EArsiv, TEFaturaPaneli::EArsiv};
        if (belgeTipi == 0 && evrakTipi == evFatura)
            return {TBelgeSerisi::Fatura, TEFaturaPaneli::Yok};
        if (belgeTipi == 1 && evrakTipi == evFatura)
            return {TBelgeSerisi::ToptanFatura, TEFaturaPaneli::Yok};
    } else {
        if (belgeTipi == 0 && evrakTipi == evFatura)
            return {TBelgeSerisi::Fatura, TEFaturaPaneli::Yok};
        if (belgeTipi == 1 && evrakTipi == evFatura)
            return {TBelgeSerisi::ToptanFatura, TEFaturaPaneli::Yok};
    }
    if (belgeTipi == 4 || belgeTipi == 5)
        return {TBelgeSerisi::Irsaliye, TEFaturaPaneli::Yok};
    if (IadeBelgeTipiMi(belgeTipi))
        return {TBelgeSerisi::Iade, TEFaturaPaneli::Yok};
    return {};
}

TBelgeSerisiSecimi BelgeSerisiSec(const TSatisBelgesi &belge)
{
    const bool satis01 = belge.FBelgeTipi == 0 || belge.FBelgeTipi == 1;
    // The registry look-up only matters for the first rule.
    const bool eFatura = Session().EInvCustFicheTypeAcik && satis01 &&
                         belge.iMusteriKartReferansi > 0 &&
                         EFaturaKullanicisiMi(belge.iMusteriKartReferansi);
    return BelgeSerisiSec(belge.FBelgeTipi, belge.FEvrakTipi, belge.iMusteriKartReferansi > 0,
                          eFatura);
}

QString SeriBelgeNoGetir(TBelgeSerisi seri, Database *connection, QString *error)
{
    if (error)
        error->clear();
    const QString ayrac; // the series and the counter are joined directly
    switch (seri) {
    case TBelgeSerisi::Fis:
        return FisBelgeNoGetir(ayrac, connection, error);
    case TBelgeSerisi::EFatura:
        return EFaturaBelgeNoGetir(ayrac, connection, error);
    case TBelgeSerisi::EArsiv:
        return EArsivBelgeNoGetir(ayrac, connection, error);
    case TBelgeSerisi::Fatura:
        return FaturaBelgeNoGetir(ayrac, connection, error);
    case TBelgeSerisi::ToptanFatura:
        return ToptanFaturaBelgeNoGetir(ayrac, connection, error);
    case TBelgeSerisi::Irsaliye:
        return IrsaliyeBelgeNoGetir(ayrac, connection, error);
    case TBelgeSerisi::Iade:
        return IadeBelgeNoGetir(ayrac, connection, error);
    case TBelgeSerisi::Yok:
        break;
    }
    return QString();
}

bool SeriNoIlerlet(TBelgeSerisi seri, MemTable &lines, Database *connection, QString *error)
{
    if (error)
        error->clear();
    switch (seri) {
    case TBelgeSerisi::Fis:
        return FisNoIlerlet(lines, connection, error);
    case TBelgeSerisi::EFatura:
        return EFaturaNoIlerlet(lines, connection, error);
    case TBelgeSerisi::EArsiv:
        return EArsivNoIlerlet(lines, connection, error);
    case TBelgeSerisi::Fatura:
        return FaturaNoIlerlet(lines, connection, error);
    case TBelgeSerisi::ToptanFatura:
        return ToptanFaturaNoIlerlet(lines, connection, error);
    case TBelgeSerisi::Irsaliye:
        return IrsaliyeNoIlerlet(lines, connection, error);
    case TBelgeSerisi::Iade:
        return IadeNoIlerlet(lines, connection, error);
    case TBelgeSerisi::Yok:
        break;
    }
    return false;
}

QString BelgeNumarasiBelirle(const TSatisBelgesi &belge, Database *connection)
{
    return SeriBelgeNoGetir(BelgeSerisiSec(belge).Seri, connection);
}

TFaturaNoBilgisi FaturaNoBilgisiniGetir(const TSatisBelgesi &belge, Database *connection)
{
    const TBelgeSerisiSecimi secim = BelgeSerisiSec(belge);
    TFaturaNoBilgisi bilgi;
    bilgi.Panel = secim.Panel;
    if (secim.Seri != TBelgeSerisi::Yok) {
        bilgi.NumaraVar = true;
        bilgi.Numara = SeriBelgeNoGetir(secim.Seri, connection);
    }
    return bilgi;
}
