/*
 * Turns what a cashier typed into one bound SQL condition on `STF` and runs it, within the shared
 * document scope, to find a past document. AramaKosuluOlustur picks the field and AlanKosulu
 * writes its condition; BelgeyiBul and BelgeTipiniBul then wrap that condition with the scope and
 * take the newest match. BelgeyiAra chains these steps and shows the notices. The remaining
 * queries fill the display fields and the latest-documents list from the same scope. Placeholder
 * names in the SQL text and keys in the parameter map must stay in step, since nothing else ties
 * them together.
 */
#include "DocumentSearch.h"

#include <QDateTime>

#include "CurrencyLookups.h"
#include "DocumentCodes.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "app/Text.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

// The text has no leading or trailing AND, so each query joins it itself. The extern declaration
// in the header gives this const array external linkage; without it the array would be private to
// this unit.
const char kBelgeKapsami[] = "STF.CANCELLED = 0 AND STF.TYPE_ IN (0,1,2,3,4,5,6,7)";

namespace {

QString Kapsam()
{
    return QLatin1String(kBelgeKapsami);
}

// A half-open day: for 5 March the bounds are 5 March 00:00 (included) and 6 March 00:00
// (excluded), so a document stamped 23:59:59 still counts and one stamped at the next midnight
// does not.
SqlParams GunAraligi(const QDate &bugun)
{
    return {{QStringLiteral("GUNBASI"), QDateTime(bugun, QTime(0, 0))},
            {QStringLiteral("GUNSONU"), QDateTime(bugun.addDays(1), QTime(0, 0))}};
}

// Needs both values of GunAraligi; a query that uses this text must bind that map or one built on
// it.
const char kBugun[] = "STF.DATE_ >= :GUNBASI AND STF.DATE_ < :GUNSONU";

// The first row of a query in scope; false when none or on a failure (shown).
bool IlkSatir(Database &db, const QString &sql, const SqlParams &params, Query &q)
{
    // The error text is not passed on, so a caller sees the same false for no row and for a failed
    // query.
    QString error;
    return OpenQuery(db.GetDialect().FirstRows(sql, 1), q, params, false, true, &error);
}

} // namespace

// Uses the same trimming as AramaKosuluOlustur, so it is true exactly when that function would
// return false.
bool TBelgeAramasi::BosMu() const
{
    return FisNo.trimmed().isEmpty() && FisBarkodu.trimmed().isEmpty() &&
           BelgeNoSablon.trimmed().isEmpty() && BelgeNo.trimmed().isEmpty();
}

// Every field but FisNo is bound as it comes, so the caller must trim first, as AramaKosuluOlustur
// does.
TAramaKosulu AlanKosulu(TAramaAlani alan, const QString &deger, const QDate &bugun)
{
    TAramaKosulu k;
    switch (alan) {
    case TAramaAlani::FisNo: {
        bool ok = false;
        // The conversion fails for text such as "12a" and for numbers beyond 64 bits; both then
        // bind -1.
        const qlonglong no = deger.trimmed().toLongLong(&ok);
        k.Sql = QStringLiteral("STF.FICHENO = :FISNO AND ") + QLatin1String(kBugun);
        // This assignment replaces the whole map, so it has to come before FISNO is inserted.
        k.Degerler = GunAraligi(bugun);
        // A number no receipt can have finds nothing.
        k.Degerler.insert(QStringLiteral("FISNO"), ok ? no : -1);
        break;
    }
    case TAramaAlani::FisBarkodu:
        // The length alone picks the column: 14 characters go to FICHEBARCODE2, 13 or 15 to
        // FICHEBARCODE. A blank left at the end would count and could switch the column.
        k.Sql = deger.size() == 14 ? QStringLiteral("STF.FICHEBARCODE2 = :DEGER")
                                   : QStringLiteral("STF.FICHEBARCODE = :DEGER");
        k.Degerler.insert(QStringLiteral("DEGER"), deger);
        break;
    case TAramaAlani::BelgeNoSablon:
        k.Sql = QStringLiteral("STF.DOCNO = :DEGER");
        k.Degerler.insert(QStringLiteral("DEGER"), deger);
        break;
    case TAramaAlani::BelgeNo:
        k.Sql = QStringLiteral("STF.RECEIPTNR = :DEGER");
        k.Degerler.insert(QStringLiteral("DEGER"), deger);
        break;
    }
    return k;
}

bool AramaKosuluOlustur(const TBelgeAramasi &arama, const QDate &bugun, TAramaKosulu &kosul)
{
    // The order of this table is the priority of the search. With a FisNo of two blanks, a
    // FisBarkodu and a BelgeNo, the barcode is used and BelgeNo is ignored. The entries refer to
    // the strings in `arama` and do not copy them.
    const struct
    {
        TAramaAlani alan;
        const QString &deger;
    } alanlar[] = {{TAramaAlani::FisNo, arama.FisNo},
                   {TAramaAlani::FisBarkodu, arama.FisBarkodu},
                   {TAramaAlani::BelgeNoSablon, arama.BelgeNoSablon},
                   {TAramaAlani::BelgeNo, arama.BelgeNo}};
    for (const auto &a : alanlar) {
        const QString deger = a.deger.trimmed();
        if (!deger.isEmpty()) {
            kosul = AlanKosulu(a.alan, deger, bugun);
            return true;
        }
    }
    return false;
}

// The result is above 0 on every path, so callers can divide by it without a check of their own.
double CalismaDovizKuru(Database *connection)
{
    const SessionValues &s = Session();
    // A LOCALCURRTYPE of 0 or below means no separate working currency; the local type then takes
    // its place and the next test returns 1 without a rate lookup.
    const int tip = s.LOCALCURRTYPE > 0 ? s.LOCALCURRTYPE : s.YerelParaBirimiTipi;
    if (tip == s.YerelParaBirimiTipi)
        return 1;
    const double kur = DovizTipiKuruGetir(tip, connection);
    return kur > 0 ? kur : 1;
}

// Each field is filled independently of failures elsewhere, except that the type needs the receipt
// number first. Whatever is not found stays an empty string.
TSonBelgeNumaralari SonBelgeNumaralariniOku(Database &db, const QDate &bugun)
{
    TSonBelgeNumaralari out;
    const SqlParams gun = GunAraligi(bugun);
    // The greatest values through their indexes, newest first; NULLs are left
    // out, as MAX leaves them out.
    Query q(db);
    if (IlkSatir(db,
                 QStringLiteral("SELECT STF.FICHENO FROM BV_STFICHE STF XXNOLOCKXX WHERE ") +
                     Kapsam() + QStringLiteral(" AND ") + QLatin1String(kBugun) +
                     QStringLiteral(" AND STF.FICHENO IS NOT NULL ORDER BY STF.FICHENO DESC"),
                 gun, q)) {
        const qlonglong no = q.FieldByName(QStringLiteral("FICHENO")).AsLargeInt();
        out.SonFisNo = QString::number(no);
        // Starts from a copy of the day bounds, because the number alone could also match
        // documents of other days. If types 0 and 3 both carry today's greatest number, the
        // descending order gives the name of type 3.
        SqlParams p = gun;
        p.insert(QStringLiteral("FISNO"), no);
        Query t(db);
        if (IlkSatir(db,
                     QStringLiteral("SELECT STF.TYPE_ FROM BV_STFICHE STF XXNOLOCKXX WHERE ") +
                         Kapsam() + QStringLiteral(" AND ") + QLatin1String(kBugun) +
                         QStringLiteral(" AND STF.FICHENO = :FISNO ORDER BY STF.TYPE_ DESC"),
                     p, t))
            out.SonBelgeTipi = BelgeTipiAdi(t.FieldByName(QStringLiteral("TYPE_")).AsInteger());
    }
    Query d(db);
    // Runs without the day condition, hence the empty parameter map.
    if (IlkSatir(db,
                 QStringLiteral("SELECT STF.DOCNO FROM BV_STFICHE STF XXNOLOCKXX WHERE ") +
                     Kapsam() +
                     QStringLiteral(" AND STF.DOCNO IS NOT NULL ORDER BY STF.DOCNO DESC"),
                 {}, d))
        out.SonBelgeNo = d.FieldByName(QStringLiteral("DOCNO")).AsString();
    return out;
}

bool SonBelgeleriListele(Database &db, const QString &kasiyerKodu, double kur, MemTable &liste)
{
    // Fields are defined on the first call only, so the same table can be passed again for a
    // refresh. They must exist before Open, and their order is the order of the values in each row
    // appended below.
    if (liste.FieldCount() == 0) {
        const struct
        {
            const char *name;
            FieldType type;
            int size;
        } alanlar[] = {{"SEC", FieldType::String, 20},
                       {"ONIZLEME", FieldType::String, 20},
                       {"LOGICALREF", FieldType::Integer, 0},
                       {"DATE_", FieldType::DateTime, 0},
                       {"FICHENO", FieldType::Integer, 0},
                       {"DOCNO", FieldType::String, 50},
                       {"FICHEBARCODE", FieldType::String, 50},
                       {"FICHEBARCODE2", FieldType::String, 50},
                       {"TYPE_", FieldType::String, 50},
                       {"CASHIERCODE", FieldType::String, 50},
                       {"CUSTCARDNO", FieldType::String, 50},
                       {"NETTOTAL", FieldType::Float, 0},
                       {"NETTOTAL_DISPLAY", FieldType::Float, 0},
                       {"RECEIPTNR", FieldType::String, 50},
                       {"CURRCODE", FieldType::String, 20},
                       {"REPORTNETTOTAL", FieldType::Float, 0}};
        for (const auto &a : alanlar)
            liste.AddField(QLatin1String(a.name), a.type, a.size);
    }
    if (!liste.Active())
        liste.Open();
    // Old rows go before the query runs, so a failure leaves an empty list and not a stale one.
    liste.EmptyTable();
    QString sql =
        QStringLiteral("SELECT STF.LOGICALREF, STF.DATE_, STF.FICHENO, STF.DOCNO, "
                       "STF.FICHEBARCODE, STF.FICHEBARCODE2, STF.TYPE_, STF.CASHIERCODE, "
                       "STF.CUSTCARDNO, STF.NETTOTAL, STF.RECEIPTNR, "
                       "(SELECT MIN(CL.CURRCODE) FROM BV_CURRENCYLIST CL XXNOLOCKXX "
                       "WHERE CL.TYPE_ = 1 AND CL.CURRTYPE = STF.LOCALREPORTCURRTYPE) AS CURRCODE, "
                       "STF.REPORTNETTOTAL FROM BV_STFICHE STF XXNOLOCKXX WHERE ") +
        Kapsam();
    SqlParams p;
    // The cashier filter has to be added before the ORDER BY text, which must close the statement.
    if (!kasiyerKodu.isEmpty()) {
        sql += QStringLiteral(" AND STF.CASHIERCODE = :KASIYER");
        p.insert(QStringLiteral("KASIYER"), kasiyerKodu);
    }
    sql += QStringLiteral(" ORDER BY STF.LOGICALREF DESC");
    Query q(db);
    QString error;
    // The return value is ignored and the error text decides, since a list without documents is a
    // valid result here.
    OpenQuery(db.GetDialect().FirstRows(sql, 10), q, p, false, true, &error);
    if (!error.isEmpty())
        return false;
    // A rate of 0 or below is replaced by 1: a NETTOTAL of 200 shows as 5 with a rate of 40, and
    // as 200 with a rate of 0.
    const double bolen = kur > 0 ? kur : 1;
    QList<QVariantList> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        const auto f = [&q](const char *name) { return q.FieldByName(QLatin1String(name)); };
        const double net = f("NETTOTAL").AsFloat();
        rows << QVariantList{Tr("Seç"),
                             Tr("Önizleme"),
                             f("LOGICALREF").Value(),
                             f("DATE_").Value(),
                             f("FICHENO").Value(),
                             f("DOCNO").Value(),
                             f("FICHEBARCODE").Value(),
                             f("FICHEBARCODE2").Value(),
                             BelgeTipiAdi(f("TYPE_").AsInteger()),
                             f("CASHIERCODE").Value(),
                             f("CUSTCARDNO").Value(),
                             f("NETTOTAL").Value(),
                             net / bolen,
                             f("RECEIPTNR").Value(),
                             f("CURRCODE").Value(),
                             f("REPORTNETTOTAL").Value()};
    }
    liste.AppendRows(std::move(rows));
    liste.First();
    return true;
}

// `belge` is reset first, so nothing of an earlier search survives when no row is found.
bool BelgeyiBul(Database &db, const TAramaKosulu &kosul, TBulunanBelge &belge)
{
    belge = TBulunanBelge();
    Query q(db);
    // The parentheses keep the scope applied to the whole condition even if it contains an OR.
    // Blank card numbers are excluded, otherwise a document without a card could pick up a
    // customer without one; for a shared card number the lowest reference is taken.
    if (!IlkSatir(db,
                  QStringLiteral("SELECT STF.LOGICALREF, STF.TYPE_, STF.ECRFICHENO, STF.ECRZNO, "
                                 "STF.EXTID, (SELECT MIN(CUS.LOGICALREF) FROM BV_CUSTOMER CUS "
                                 "XXNOLOCKXX WHERE CUS.CARDNO = STF.CUSTCARDNO AND "
                                 "COALESCE(CUS.CARDNO, '') <> '') AS CUSTREF "
                                 "FROM BV_STFICHE STF XXNOLOCKXX WHERE (") +
                      kosul.Sql + QStringLiteral(") AND ") + Kapsam() +
                      QStringLiteral(" ORDER BY STF.LOGICALREF DESC"),
                  kosul.Degerler, q))
        return false;
    const auto f = [&q](const char *name) { return q.FieldByName(QLatin1String(name)); };
    belge.LOGICALREF = f("LOGICALREF").AsInteger();
    belge.TYPE_ = f("TYPE_").AsInteger();
    belge.ECRFICHENO = f("ECRFICHENO").AsString();
    belge.ECRZNO = f("ECRZNO").AsString();
    belge.EXTID = f("EXTID").AsString();
    belge.CUSTREF = f("CUSTREF").AsInteger();
    return belge.LOGICALREF > 0;
}

bool BelgeyiAra(Database *db, const TBelgeAramasi &arama, const QDate &bugun, TBulunanBelge &belge)
{
    TAramaKosulu kosul;
    if (!AramaKosuluOlustur(arama, bugun, kosul)) {
        ShowNoticeMessage(Tr("Fiş no girilmelidir."));
        return false;
    }
    // A null connection, a failed query and a search without a match all end in this same notice.
    if (!db || !BelgeyiBul(*db, kosul, belge)) {
        ShowNoticeMessage(Tr("Aranan fiş bulunamadı veya fiş başka kasaya ait."));
        return false;
    }
    return true;
}

// Uses the condition, scope and order of BelgeyiBul, so the name belongs to the same newest
// document.
QString BelgeTipiniBul(Database &db, const TAramaKosulu &kosul)
{
    Query q(db);
    if (!IlkSatir(db,
                  QStringLiteral("SELECT STF.TYPE_ FROM BV_STFICHE STF XXNOLOCKXX WHERE (") +
                      kosul.Sql + QStringLiteral(") AND ") + Kapsam() +
                      QStringLiteral(" ORDER BY STF.LOGICALREF DESC"),
                  kosul.Degerler, q))
        return QString();
    return BelgeTipiAdi(q.FieldByName(QStringLiteral("TYPE_")).AsInteger());
}
