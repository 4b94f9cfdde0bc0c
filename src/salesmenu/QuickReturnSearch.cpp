/*
 * Builds one SELECT over the head-office receipts from the filters that are filled in, and copies
 * the rows into a memory table. Typed values travel as bound parameters, while the SQL text grows
 * by one condition per filter, so the text and the parameter map must be extended together.
 */
#include "QuickReturnSearch.h"

#include "DocumentCodes.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

// A number column compared with typed text: a text that is no number matches nothing.
void SayiKosulu(const QString &metin, const QString &kosul, const QString &ad, QString &sql,
                SqlParams &p)
{
    bool sayi = false;
    const qlonglong deger = metin.toLongLong(&sayi);
    if (!sayi) {
        // For "12a" the search returns no rows; leaving the condition out would widen it to every
        // receipt instead.
        sql += QStringLiteral(" AND 1 = 0");
        return;
    }
    sql += QStringLiteral(" AND ") + kosul;
    p.insert(ad, deger);
}

} // namespace

bool HizliIadeFisleriniListele(Database &merkez, const THizliIadeFisAramasi &arama, MemTable &liste,
                               QString &hata)
{
    QString sql = QStringLiteral(
        "SELECT LOGICALREF, DATE_, TYPE_, FICHENO, DOCNO, CUSTCARDNO, NETTOTAL, FICHEBARCODE "
        "FROM CLNT_STFICHE XXNOLOCKXX WHERE CANCELLED = 0 AND TYPE_ IN (0, 1, 4, 5) "
        "AND DATE_ >= :ILK AND DATE_ < :SON");
    // The upper bound is the start of the day after SonTarih, exclusive. With both days on 5 March
    // the range runs from 5 March 00:00 to before 6 March 00:00, so sales at any hour of the last
    // day count.
    SqlParams p{{QStringLiteral("ILK"), arama.IlkTarih.startOfDay()},
                {QStringLiteral("SON"), arama.SonTarih.addDays(1).startOfDay()}};
    const auto metin = [&](const QString &deger, const char *kolon, const char *ad) {
        if (deger.trimmed().isEmpty())
            return;
        sql += QStringLiteral(" AND %1 = :%2").arg(QLatin1String(kolon), QLatin1String(ad));
        p.insert(QLatin1String(ad), deger.trimmed());
    };
    metin(arama.KasaKodu, "KSCODE", "KASA");
    metin(arama.SicilNo, "ECRREGISTERCODE", "SICIL");
    if (!arama.FisNo.trimmed().isEmpty())
        SayiKosulu(arama.FisNo.trimmed(), QStringLiteral("(ECRFICHENO = :FIS OR FICHENO = :FIS)"),
                   QStringLiteral("FIS"), sql, p);
    if (!arama.ZNo.trimmed().isEmpty())
        SayiKosulu(arama.ZNo.trimmed(), QStringLiteral("ECRZNO = :Z"), QStringLiteral("Z"), sql, p);
    metin(arama.KartNo, "CUSTCARDNO", "KART");
    Query q(merkez);
    // Emptied before the query runs, so a failure cannot leave the rows of an earlier search on
    // show.
    liste.Close();
    if (!q.OpenSql(
            merkez.GetDialect().FirstRows(sql + QStringLiteral(" ORDER BY LOGICALREF DESC"), 100),
            p)) {
        hata = q.LastError();
        return false;
    }
    liste.CopyFrom(q);
    return true;
}

QString HizliIadeFisTipiAdi(int belgeTipi)
{
    // Types 8, 9 and 10 get their names here; the rest go to the shared BelgeTipiAdi.
    switch (belgeTipi) {
    case 8:
        return Tr("Satış Siparişi");
    case 9:
        return Tr("Tadilat Giriş Fişi");
    case 10:
        return Tr("Tadilat Teslimat Fişi");
    default:
        return BelgeTipiAdi(belgeTipi);
    }
}
