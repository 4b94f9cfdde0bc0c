/*
 * Turns the device menus' report calls into one TMaliRaporIstegi and hands it to a single
 * dispatcher. The four print routines fill the fields their report reads, set Rutin to the
 * matching name and call RaporIste, which runs the installed service or, without one,
 * RaporuCalistir on the local database. The outcome comes back as an error text, empty for
 * success, and ZRaporuYazdir is the routine that passes it on to its caller. The remaining
 * routines look for unfinished receipts and convert header lines for the printer.
 */
#include "PrintRequests.h"

#include "Connections.h"
#include "RoutinesText.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "ZCounters.h"
#include "ZReports.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

MaliRaporHizmeti &RaporHizmeti()
{
    // A function-local static exists from its first use, so a service can be installed at any
    // point of start-up. An empty function means that none is installed.
    static MaliRaporHizmeti hizmet;
    return hizmet;
}

// The report itself unless another service was installed (the device menus'
// tests record the requests instead).
QString RaporuCalistir(const TMaliRaporIstegi &istek)
{
    Database *db = LocalConnection();
    if (!db)
        return Tr("Veritabanı bağlantısı yok.");
    const TZRaporOrtami ortam = TZRaporOrtami::Oturumdan();
    TZRaporArgumanlari arg;
    arg.strNKAUretimNo = istek.strNKAUretimNo;
    arg.strEMQVergiNo = istek.strEMQVergiNo;
    arg.strNKAKayitNo = istek.strNKAKayitNo;
    arg.dtAktivasyonTarihi = istek.dtAktivasyonTarihi;
    arg.strEMQNo = istek.strEMQNo;
    arg.strCashBoxClosureGuid = istek.strCashBoxClosureGuid;
    arg.iZNo = istek.iZNo;
    arg.boolYazdir = istek.boolYazdir;
    if (istek.Rutin == QLatin1String("ZRaporuYazdir"))
        return ZRaporuCalistir(*db, arg, ortam);
    if (istek.Rutin == QLatin1String("XRaporuYazdir"))
        return XRaporuCalistir(*db, arg, ortam);
    if (istek.Rutin == QLatin1String("AylikZRaporuYazdir"))
        return AylikZRaporuCalistir(*db, istek.dtIlkTarih, istek.dtSonTarih, ortam);
    if (istek.Rutin == QLatin1String("KontrolBandiYazdir"))
        return KontrolBandiCalistir(istek.BaslikSatirlari, istek.dxMemControlTape,
                                    istek.dxMemControlTapeData, ortam);
    // A Rutin outside the four names ends here with an empty text, which callers read as success,
    // so a new routine needs its own branch above.
    return QString();
}

QString RaporIste(const TMaliRaporIstegi &istek)
{
    return RaporHizmeti() ? RaporHizmeti()(istek) : RaporuCalistir(istek);
}

} // namespace

void MaliRaporHizmetiniKur(MaliRaporHizmeti hizmet)
{
    // RaporIste tests the slot on each call, so installing an empty function brings RaporuCalistir
    // back.
    RaporHizmeti() = std::move(hizmet);
}

bool ZRaporuYazdir(const QString &strNKAUretimNo, const QString &strEMQVergiNo,
                   const QString &strNKAKayitNo, const QDateTime &dtAktivasyonTarihi,
                   const QString &strEMQNo, const QString &strCashBoxClosureGuid, int iZNo,
                   bool boolYazdir, QString *hata)
{
    TMaliRaporIstegi istek;
    istek.Rutin = QStringLiteral("ZRaporuYazdir");
    istek.strNKAUretimNo = strNKAUretimNo;
    istek.strEMQVergiNo = strEMQVergiNo;
    istek.strNKAKayitNo = strNKAKayitNo;
    istek.dtAktivasyonTarihi = dtAktivasyonTarihi;
    istek.strEMQNo = strEMQNo;
    istek.strCashBoxClosureGuid = strCashBoxClosureGuid;
    istek.iZNo = iZNo;
    istek.boolYazdir = boolYazdir;
    const QString error = RaporIste(istek);
    if (hata)
        *hata = error;
    return error.isEmpty();
}

void XRaporuYazdir(const QString &strNKAUretimNo, const QString &strEMQVergiNo,
                   const QString &strNKAKayitNo, const QDateTime &dtAktivasyonTarihi,
                   const QString &strEMQNo)
{
    TMaliRaporIstegi istek;
    istek.Rutin = QStringLiteral("XRaporuYazdir");
    istek.strNKAUretimNo = strNKAUretimNo;
    istek.strEMQVergiNo = strEMQVergiNo;
    istek.strNKAKayitNo = strNKAKayitNo;
    istek.dtAktivasyonTarihi = dtAktivasyonTarihi;
    istek.strEMQNo = strEMQNo;
    RaporIste(istek);
}

void AylikZRaporuYazdir(const QDate &dtIlkTarih, const QDate &dtSonTarih)
{
    TMaliRaporIstegi istek;
    istek.Rutin = QStringLiteral("AylikZRaporuYazdir");
    istek.dtIlkTarih = dtIlkTarih;
    istek.dtSonTarih = dtSonTarih;
    RaporIste(istek);
}

void KontrolBandiYazdir(const MemTable &dxMemControlTape, const MemTable &dxMemControlTapeData)
{
    TMaliRaporIstegi istek;
    istek.Rutin = QStringLiteral("KontrolBandiYazdir");
    // The request holds bare pointers to the caller's tables. They stay valid because RaporIste
    // returns before this routine does.
    istek.dxMemControlTape = &dxMemControlTape;
    istek.dxMemControlTapeData = &dxMemControlTapeData;
    if (Database *db = LocalConnection()) {
        Query q(*db);
        if (OpenQuery(QStringLiteral("SELECT EXP1, EXP2, EXP3, EXP4, EXP5, EXP6 FROM BV_HEADER "
                                     "XXNOLOCKXX WHERE TYPE_ = 0 ORDER BY LOGICALREF"),
                      q, {}, true, false)) {
            // The query is ordered, so the header row with the lowest LOGICALREF supplies the six
            // lines. Without a connection or a row the list stays empty here, and the three codes
            // added below then start at position 0 instead of 6.
            for (int i = 0; i < 6; ++i)
                istek.BaslikSatirlari << q.FieldByIndex(i).AsString();
        }
    }
    // This has to come before the codes are appended: the header lines are converted for the
    // printer, while the branch, till and cashier codes go out as they are stored.
    RaporSatirlariniHazirla(istek.BaslikSatirlari);
    const SessionValues &s = Session();
    istek.BaslikSatirlari << QString::number(s.BRANCH) << s.KSCODE << s.CashierCode;
    RaporIste(istek);
}

bool ZRaporuKapanmamisBelgeVarMi()
{
    Database *db = LocalConnection();
    // With no connection the answer is the same as for no open receipt.
    if (!db)
        return false;
    Query q(*db);
    // The result of OpenQuery is itself the answer, no field is read. The Z number limits the
    // first half of the union; in the second half a row counts whatever its Z.
    return OpenQuery(QStringLiteral("SELECT LOGICALREF FROM BV_STFICHE XXNOLOCKXX "
                                    "WHERE ZNO = :ZNO AND CANCELLED = 2 "
                                    "UNION ALL SELECT LOGICALREF FROM BV_TMPSTFICHE XXNOLOCKXX"),
                     q, {{QStringLiteral("ZNO"), ZNoGetir(db)}});
}

QString RaporSatiriniHazirla(const QString &satir)
{
    // The same session flag sets turkceKarakterleriDonustur for the receipt designs.
    return Session().PrintTrSupportAcik ? TurkceKarakterleriDonustur(satir) : satir;
}

void RaporSatirlariniHazirla(QStringList &satirlar)
{
    for (QString &s : satirlar)
        s = RaporSatiriniHazirla(s);
}
