/*
 * Loads the recent sales that can be copied into a memory table, and filters them there by typed
 * text. KopyalanacakSatislariAc reads the database once; Uyar then tests the table's current row
 * without another query, so its field names must match the column aliases of that SELECT. Text is
 * compared through TurkceKucukHarf on both sides.
 */
#include "SaleCopyList.h"

#include <QDate>

#include "DocumentCodes.h"
#include "app/Clock.h"
#include "db/Database.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

QString TurkceKucukHarf(const QString &metin)
{
    QString s = metin;
    s.replace(QChar(0x0130), QLatin1Char('i')); // İ
    s.replace(QLatin1Char('I'), QChar(0x0131)); // ı
    return s.toLower();
}

bool TurkceIceriyor(const QString &metin, const QString &aranan)
{
    return TurkceKucukHarf(metin).contains(TurkceKucukHarf(aranan));
}

bool TSatisKopyaFiltresi::BosMu() const
{
    return KartNo.isEmpty() && MusteriAdi.isEmpty() && MusteriSoyadi.isEmpty() &&
           FisBarkodu.isEmpty() && BelgeNoSablon.isEmpty() && BelgeNo.isEmpty();
}

// Tests the row the cursor stands on, so the caller moves through the list. Filled filters must
// all match, and an empty one lets every row through.
bool TSatisKopyaFiltresi::Uyar(MemTable &liste) const
{
    const auto icerir = [&liste](const char *alan, const QString &aranan) {
        return aranan.isEmpty() ||
               TurkceIceriyor(liste.FieldByName(QLatin1String(alan)).AsString(), aranan);
    };
    if (!icerir("CUSTOMERCARDNO", KartNo) || !icerir("CUSTOMERNAME", MusteriAdi) ||
        !icerir("CUSTOMERSURNAME", MusteriSoyadi) || !icerir("RECEIPTNR", BelgeNo) ||
        !icerir("DOCNO", BelgeNoSablon))
        return false;
    if (FisBarkodu.isEmpty())
        return true;
    // The 14-digit second barcode is made apart from the first: either one finds the sale.
    return icerir("FICHEBARCODE", FisBarkodu) ||
           (FisBarkodu.size() == 14 && icerir("FICHEBARCODE2", FisBarkodu));
}

bool KopyalanacakSatislariAc(Database &db, MemTable &liste, QString &hata)
{
    // The window starts 30 days back at midnight: on 31 March it opens at 1 March 00:00.
    const QDate bugun = Clock::CurrentNow().date();
    Query q(db);
    // The test for an empty card number belongs to the join, not to WHERE, so sales without a card
    // stay in the list, with no customer name.
    if (!q.OpenSql(
            QStringLiteral(
                "SELECT F.LOGICALREF, F.DATE_, F.KSCODE, F.CASHIERCODE, F.TYPE_, F.RECEIPTNR, "
                "F.DOCNO, F.CUSTCARDNO AS CUSTOMERCARDNO, C.NAME_ AS CUSTOMERNAME, "
                "C.SURNAME AS CUSTOMERSURNAME, F.NETTOTAL, F.FICHEBARCODE, F.STARTTIME, "
                "F.STOPTIME, F.FICHEBARCODE2, F.FICHENO, F.APPROVETYPE, F.OPERATIONTYPE "
                "FROM BV_STFICHE F XXNOLOCKXX "
                "LEFT JOIN BV_CUSTOMER C XXNOLOCKXX ON C.CARDNO = F.CUSTCARDNO "
                "AND F.CUSTCARDNO <> '' "
                "WHERE F.OPERATIONTYPE = 1 AND F.CANCELLED = 0 AND F.TYPE_ IN (0, 1, 4, 5) "
                "AND F.DATE_ >= :BASLANGIC ORDER BY F.LOGICALREF DESC"),
            {{QStringLiteral("BASLANGIC"), bugun.addDays(-30).startOfDay()}})) {
        hata = q.LastError();
        return false;
    }
    // BELGETIPI is added as the last field, and each row below appends its value last too; the two
    // orders must stay the same.
    QList<FieldDef> alanlar = q.Fields();
    alanlar.append(FieldDef{QStringLiteral("BELGETIPI"), FieldType::String, 40});
    // Reached after the query has succeeded, so a failed load leaves the previous list as it was.
    liste.Close();
    liste.SetFields(alanlar);
    liste.Open();
    const int fTip = q.FieldIndex(QStringLiteral("TYPE_"));
    QList<QVariantList> satirlar;
    satirlar.reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next()) {
        QVariantList satir;
        satir.reserve(q.FieldCount() + 1);
        for (int i = 0; i < q.FieldCount(); ++i)
            satir << q.FieldByIndex(i).Value();
        const int tip = q.FieldByIndex(fTip).AsInteger();
        satir << BelgeTipiAdi(tip);
        satirlar << std::move(satir);
    }
    liste.AppendRows(std::move(satirlar));
    // Puts the cursor on the sale with the highest LOGICALREF, as the query sorts downwards.
    liste.First();
    return true;
}
