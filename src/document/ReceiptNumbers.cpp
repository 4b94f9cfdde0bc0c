/*
 * Chooses the number series of a sale document, then reads and advances the numbers its posting
 * needs. BelgeSerisiSec turns the document's type, kind and customer into a series, and that value
 * steers every later step, from the display number to the counter columns. BelgeNumaralariniAl is
 * the posting's entry: on PostgreSQL one statement raises and reads the counters, elsewhere
 * TekTekAl takes them in turn. Both work inside the caller's transaction, on the counters that the
 * tills share. Errors travel as text, so an empty number with an empty error means there was none
 * to give.
 */
#include "ReceiptNumbers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "DailyNumber.h"
#include "DocumentNumbers.h"
#include "EInvoiceUsers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "ZCounters.h"
#include "db/Query.h"

// The order of the tests is the rule. A registered e-invoice customer wins even when the kind is
// evFis, because that test comes before the receipt test.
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
        // Without a customer card an invoice falls through to the paper series. Type 0 with
        // evFatura gives EArsiv with a card and Fatura without one; type 1 gives EArsiv or
        // ToptanFatura.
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
    // The conditions run from cheap to costly, so the customer look-up is skipped when the
    // parameter is off, the type is not 0 or 1, or the receipt has no customer.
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
    // Cleared first because TekTekAl judges success by this text alone; a leftover message would
    // look like a failed read.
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
    // No series returns false with an empty error, which TekTekAl takes as nothing to advance, not
    // as a failure.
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
        // Set by the series, not by the number read: a series whose number comes back empty still
        // has NumaraVar true, with an empty Numara.
        bilgi.NumaraVar = true;
        bilgi.Numara = SeriBelgeNoGetir(secim.Seri, connection);
    }
    return bilgi;
}

namespace {

// Column names of one series in BV_PARAMETERS. A null `seri` stands for no series and keeps both
// columns out of the SQL.
struct TSeriKolonlari
{
    const char *seri = nullptr;
    const char *numara = nullptr;
    bool tekSayfa = false; // e-documents advance by one, whatever their pages
    bool iade = false;
};

TSeriKolonlari SeriKolonlari(TBelgeSerisi seri)
{
    switch (seri) {
    case TBelgeSerisi::Fis:
        return {"LASTFICHESERIES", "LASTFICHENR"};
    case TBelgeSerisi::EFatura:
        return {"LASTEINVSERIES", "LASTEINVNR", true};
    case TBelgeSerisi::EArsiv:
        return {"LASTEARCHIVESERIES", "LASTEARCHIVENR", true};
    case TBelgeSerisi::Fatura:
        return {"LASTINVSERIES", "LASTINVNR"};
    case TBelgeSerisi::ToptanFatura:
        return {"LASTWHOLEINVSERIES", "LASTWHOLEINVNR"};
    case TBelgeSerisi::Irsaliye:
        return {"LASTDISPSERIES", "LASTDISPNR"};
    case TBelgeSerisi::Iade:
        return {"LASTRETURNSERIES", "LASTRETURNNR", false, true};
    case TBelgeSerisi::Yok:
        break;
    }
    return {};
}

QString Metin(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// One at a time, in the order the posting always took them.
bool TekTekAl(Database &db, TBelgeSerisi seri, bool ilerlet, MemTable &satirlar, const QDate &gun,
              int fisAdedi, TBelgeNumaralari &n, QString &hata)
{
    // The number read below is advanced further down in this transaction: read
    // and advance must not interleave with another till's.
    if (seri != TBelgeSerisi::Yok && ilerlet && !SayacSatiriniKilitle(db, &hata))
        return false;
    n.ReceiptNr = SeriBelgeNoGetir(seri, &db, &hata);
    if (!hata.isEmpty())
        return false;
    // Runs after the read, so this document keeps the current number and the next one gets the
    // advanced number.
    if (ilerlet) {
        // A counter left where it was would give the next sale this number too.
        if (!SeriNoIlerlet(seri, satirlar, &db, &hata) && !hata.isEmpty())
            return false;
    }
    n.BelgeNo = BelgeNumarasiUret(&db, &hata);
    if (!hata.isEmpty())
        return false;
    n.ZNo = ZNoGetir(&db, &hata);
    if (!hata.isEmpty())
        return false;
    return GunlukFisNoAl(db, gun, n.FisNo, hata, fisAdedi);
}

} // namespace

bool BelgeNumaralariniAl(Database &db, TBelgeSerisi seri, bool ilerlet, MemTable &satirlar,
                         const QDate &gun, int fisAdedi, const QStringList &ekSecim,
                         TBelgeNumaralari &n, QList<QVariant> &ekDegerler, bool &ekOkundu,
                         QString &hata)
{
    // Results are reset before any exit, so a failed call leaves no values of an earlier posting
    // behind.
    n = TBelgeNumaralari();
    ekDegerler.clear();
    ekOkundu = false;
    hata.clear();
    if (db.GetBackend() != Backend::PostgreSQL)
        return TekTekAl(db, seri, ilerlet, satirlar, gun, fisAdedi, n, hata);

    const TSeriKolonlari k = SeriKolonlari(seri);
    QString donen = QStringLiteral("DAILYFICHENO, DOCSEQ");
    if (k.seri)
        donen += QStringLiteral(", %1 AS SERI, %2 AS NUMARA")
                     .arg(QLatin1String(k.seri), QLatin1String(k.numara));
    // The UPDATE locks the parameters row and RETURNING hands back the raised counters, so no
    // other till can take the same values in between. DOCSEQ rises only when the number template
    // has a LINETYPE 8 row; otherwise it keeps its value.
    QString sql =
        QStringLiteral("WITH P AS (UPDATE BV_PARAMETERS SET ") + GunlukSayacAtamasi(fisAdedi) +
        QStringLiteral(", DOCSEQ = CASE WHEN EXISTS (SELECT 1 FROM BV_DESIGN WHERE TYPE_ = 7 "
                       "AND LINETYPE = 8) THEN COALESCE(DOCSEQ, 0) + 1 ELSE DOCSEQ END "
                       "WHERE LOGICALREF = (SELECT MIN(LOGICALREF) FROM BV_PARAMETERS) "
                       "RETURNING ") +
        donen +
        // An item a line: the server's message quotes the line of a failing one.
        QStringLiteral(")\nSELECT P.*,\n(SELECT ZNO FROM BV_GENPARAMS ORDER BY LOGICALREF LIMIT 1) "
                       "AS ZNO,\n(SELECT CAST(json_agg(json_build_array(LINETYPE, TEXTLEN, "
                       "VALUE_) ORDER BY LOGICALREF) AS TEXT) FROM BV_DESIGN WHERE TYPE_ = 7) "
                       "AS SABLON");
    for (const QString &s : ekSecim)
        sql += QStringLiteral(",\n") + s;
    sql += QStringLiteral("\nFROM P");
    Query q(db);
    // PostgreSQL refuses further statements in a transaction after an error, so there is no
    // falling back to TekTekAl here.
    if (!q.OpenSql(sql, GunlukSayacDegerleri(gun))) {
        hata = q.LastError();
        return false;
    }
    if (q.IsEmpty()) // no parameters row: nothing was raised
        return TekTekAl(db, seri, ilerlet, satirlar, gun, fisAdedi, n, hata);
    q.First();
    const auto f = [&q](const char *ad) { return q.FieldByName(QLatin1String(ad)).Value(); };
    // The counter comes back already raised by `fisAdedi`. With 12 returned for 3 documents, the
    // first is 12 - 3 + 1 = 10 and the others are 11 and 12.
    n.FisNo = f("DAILYFICHENO").toInt() - fisAdedi + 1;
    const int z = f("ZNO").isNull() ? 0 : f("ZNO").toInt();
    n.ZNo = z == 0 ? 1 : z;

    if (k.seri) {
        const QString seriMetni = Metin(f("SERI"));
        const QString numara = Metin(f("NUMARA"));
        if (!seriMetni.trimmed().isEmpty() && !numara.trimmed().isEmpty())
            n.ReceiptNr = seriMetni + numara;
        // The next number is worked out here but not written: the caller must store it in this
        // transaction, while the row is still locked. A paper document of 3 pages steps the number
        // three times, an e-document once.
        if (ilerlet && !numara.isEmpty()) {
            const int sayfalar = k.tekSayfa ? 1
                                            : SayfaSayisiBul(BelgeSatirSayisiBul(satirlar, k.iade),
                                                             FaturaSatirSayisiGetir());
            QString sonraki = numara;
            for (int i = 0; i < sayfalar; ++i)
                sonraki = BelgeNoArttir(sonraki);
            n.IlerlemeKolonu = QLatin1String(k.numara);
            n.IlerlemeNumarasi = sonraki;
        }
    }

    QList<TNumaraSablonSatiri> sablon;
    // Without template rows json_agg yields null, which becomes an empty text, then an empty array
    // and an empty template.
    const QJsonArray satirlarJson = QJsonDocument::fromJson(Metin(f("SABLON")).toUtf8()).array();
    for (const QJsonValue &v : satirlarJson) {
        const QJsonArray a = v.toArray();
        sablon.append(
            {a.at(0).toInt(), a.at(1).toInt(), a.at(2).isNull() ? QString() : a.at(2).toString()});
    }
    n.BelgeNo = BelgeNumarasiBicimle(sablon, f("DOCSEQ").toLongLong(), &db, &hata);
    if (!hata.isEmpty())
        return false;
    // The extra items are the last columns and may have no names, so they are found by position
    // from the end. With a series there are 6 columns before them: 2 extras make 8, read at 6 and
    // 7.
    for (int i = 0; i < ekSecim.size(); ++i)
        ekDegerler << q.FieldByIndex(q.FieldCount() - int(ekSecim.size()) + i).Value();
    // Stays false on the TekTekAl paths, where `ekSecim` is not read; the caller must then fetch
    // those values itself.
    ekOkundu = true;
    return true;
}
