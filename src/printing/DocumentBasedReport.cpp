/*
 * Builds the in-memory list of a period's sales and return documents, one table row for each row
 * of the document query. BelgeBazliTablosunuKur sets up and opens the table;
 * BelgeBazliSatirlariOku then fills it, so it has to be called second. The filling makes two bulk
 * reads: the payments, joined into one text per document and held in a hash by document number,
 * then the documents, which pick their text from that hash. Values go in by position, so the field
 * list and the row list must change together.
 */
#include "DocumentBasedReport.h"

#include <QHash>

#include "DocumentCodes.h"
#include "LargeReads.h"
#include "app/Text.h"
#include "db/Database.h"
#include "memdata/MemTable.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Can be called again on an open table, which is closed before its fields are replaced. The order
// of the 17 fields is the order in which BelgeBazliSatirlariOku lists its values; a field added or
// moved here needs the same change there.
void BelgeBazliTablosunuKur(MemTable &t)
{
    t.setObjectName(S("dxMemLogView"));
    if (t.Active())
        t.Close();
    const QString amount = S(",0.00;-,0.00");
    t.SetFields({{S("TYPE_"), FieldType::Small},
                 {S("DATE_"), FieldType::DateTime},
                 {S("TIME_"), FieldType::String, 20},
                 {S("CASHIERCODE"), FieldType::String, 20},
                 {S("CUSTOMERNAMESURNAME"), FieldType::String, 200},
                 {S("RECEIPTNR"), FieldType::String, 100},
                 {S("TOTALDISCOUNTS"), FieldType::Float, 0, amount},
                 {S("TOTALSURCHARGE"), FieldType::Float, 0, amount},
                 {S("NETTOTAL"), FieldType::Float, 0, amount},
                 {S("CURRCODE"), FieldType::String, 10},
                 {S("REPORTNETTOTAL"), FieldType::Float, 0, amount},
                 {S("CANCELLED"), FieldType::Small},
                 {S("PAYMENTTYPES"), FieldType::String, 1000},
                 {S("LOGICALREF"), FieldType::Integer},
                 {S("TYPENAME"), FieldType::String, 50},
                 {S("DATETEXT"), FieldType::String, 20},
                 {S("ONIZLEME"), FieldType::String, 1}});
    t.Open();
}

// An empty name means that the payment is left out of the joined text; 5, 7, 8 and 9 fall there
// along with unknown numbers.
QString BelgeBazliOdemeTipiAdi(int paymentType)
{
    switch (paymentType) {
    case 0:
        return Tr("Nakit");
    case 1:
        return Tr("Banka Kredi Kartı");
    case 2:
        return Tr("Müşteri Çeki");
    case 3:
        return Tr("Müşteri Senedi");
    case 4:
        return Tr("Puan ile Ödenen");
    case 6:
        return Tr("Hediye Çeki ile Ödenen");
    case 10:
        return Tr("Açık Hesap");
    case 11:
        return Tr("Sipariş Açık Hesap");
    default:
        return QString();
    }
}

// The two reads fail differently. If the payments cannot be read, it returns at once and the table
// is untouched; if the document read fails, the rows it did deliver are still added and sorted,
// and false is returned. Nothing here empties the table first.
bool BelgeBazliSatirlariOku(Database &db, const QDateTime &baslangic, const QDateTime &bitis,
                            bool gunesTakvimi, MemTable &t)
{
    // Shared by both reads, so payments and documents cover the same period. BETWEEN includes both
    // ends, so `bitis` has to carry the last moment wanted.
    const SqlParams params{{S("BASLANGIC"), baslangic}, {S("BITIS"), bitis}};
    // The payment types of the whole period at once, each document's in the
    // database's order.
    TToptanOkuma pays;
    if (!pays.Oku(db,
                  S("SELECT P.STFICHEREF, P.TYPE_ FROM BV_STPAYMENT P XXNOLOCKXX INNER JOIN "
                    "BV_STFICHE STF ON STF.LOGICALREF = P.STFICHEREF WHERE STF.TYPE_ IN "
                    "(0,1,2,3,4,5,6,7) AND STF.DATE_ BETWEEN :BASLANGIC AND :BITIS "
                    "ORDER BY P.STFICHEREF, P.LOGICALREF"),
                  params))
        return false;
    // Most documents are paid one way or two: their joined names made once each.
    QHash<qint64, QString> names;
    {
        // Groups by watching the document number change, which works because the query sorts by
        // STFICHEREF. Rows (5, type 0), (5, type 1), (7, type 4) give 5 "Nakit,Banka Kredi Kartı"
        // and 7 "Puan ile Ödenen", before translation. Repeats are kept: two cash payments give
        // "Nakit,Nakit".
        const int payDoc = pays.FieldIndex(S("STFICHEREF"));
        const int payType = pays.FieldIndex(S("TYPE_"));
        QHash<int, QString> typeNames;
        qint64 doc = 0;
        QString joined;
        // Stores the text collected for `doc`. Documents with no named payment get no entry, and
        // the lookup further down then yields an empty string.
        const auto keep = [&] {
            if (!joined.isEmpty())
                names.insert(doc, joined);
        };
        for (int r = 0; r < pays.RecordCount(); ++r) {
            const qint64 key = pays.Value(r, payDoc).toLongLong();
            if (r == 0 || key != doc) {
                // Has to come before `doc` and `joined` are reset, as it stores the previous
                // document. On the first row `joined` is still empty, so nothing is stored.
                keep();
                doc = key;
                joined.clear();
            }
            const int type = pays.Value(r, payType).toInt();
            auto it = typeNames.find(type);
            if (it == typeNames.end())
                it = typeNames.insert(type, BelgeBazliOdemeTipiAdi(type));
            if (!it->isEmpty())
                joined = joined.isEmpty() ? *it : joined + QLatin1Char(',') + *it;
        }
        // The loop stores a document when the next one begins, so the last one needs this call.
        keep();
    }

    // The outer joins keep documents that have no customer card or no matching currency; their
    // name or currency code is then null. The result of the read is held in `read` and returned at
    // the end, so that a partial result can still be shown.
    TToptanOkuma q;
    const bool read = q.Oku(
        db,
        S("SELECT STF.LOGICALREF, STF.TYPE_, ") + GunSutunu(db, S("STF.DATE_"), S("DATE_")) +
            S(", STF.STOPTIME, STF.CASHIERCODE, STF.RECEIPTNR, STF.CANCELLED, STF.TOTALDISCOUNTS, "
              "STF.TOTALSURCHARGE, STF.NETTOTAL, STF.REPORTNETTOTAL, CST.NAME_, CST.SURNAME, "
              "CUR.CURRCODE FROM BV_STFICHE STF LEFT OUTER JOIN BV_CUSTOMER CST ON CST.CARDNO = "
              "STF.CUSTCARDNO LEFT OUTER JOIN BV_CURRENCYLIST CUR XXNOLOCKXX ON CUR.TYPE_ = 1 "
              "AND CUR.CURRTYPE = STF.LOCALREPORTCURRTYPE WHERE STF.TYPE_ IN (0,1,2,3,4,5,6,7) "
              "AND STF.DATE_ BETWEEN :BASLANGIC AND :BITIS ORDER BY STF.LOGICALREF"),
        params);
    // Column positions are looked up once, before the loop, rather than by name for each row.
    // DATE_ is found under the alias passed to GunSutunu.
    const auto at = [&q](const char *f) { return q.FieldIndex(QLatin1String(f)); };
    const int ref = at("LOGICALREF"), type = at("TYPE_"), date = at("DATE_"), stop = at("STOPTIME"),
              cashier = at("CASHIERCODE"), receipt = at("RECEIPTNR"), cancelled = at("CANCELLED"),
              disc = at("TOTALDISCOUNTS"), surch = at("TOTALSURCHARGE"), net = at("NETTOTAL"),
              rep = at("REPORTNETTOTAL"), name = at("NAME_"), surname = at("SURNAME"),
              curr = at("CURRCODE");
    // A month has a few days and eight types: their texts made once each.
    TGunler gunler(gunesTakvimi);
    QHash<int, QString> typeNames;
    const auto typeName = [&](int docType) {
        auto it = typeNames.find(docType);
        if (it == typeNames.end())
            it = typeNames.insert(docType, BelgeTipiAdi(docType));
        return *it;
    };
    // Applies the return sign but leaves a null amount null instead of turning it into 0. A net
    // total of 100 on a return becomes -100.
    const auto isaretli = [&q](int r, int field, double sign) {
        const QVariant &v = q.Value(r, field);
        return v.isNull() ? QVariant() : QVariant(v.toDouble() * sign);
    };
    QList<QVariantList> rows;
    rows.reserve(q.RecordCount());
    for (int r = 0; r < q.RecordCount(); ++r) {
        const int docType = q.Value(r, type).toInt();
        const double sign = IadeBelgeTipiMi(docType) ? -1 : 1;
        const QDate day = gunler.Gun(q.Value(r, date));
        // Both parts null give an empty name rather than a lone space. If one is null, it reads as
        // empty text and the separating space remains.
        const QString customer =
            q.Value(r, name).isNull() && q.Value(r, surname).isNull()
                ? QString()
                : q.Value(r, name).toString() + QLatin1Char(' ') + q.Value(r, surname).toString();
        const qint64 key = q.Value(r, ref).toLongLong();
        // Same order as the fields in BelgeBazliTablosunuKur. Just NETTOTAL and REPORTNETTOTAL get
        // the return sign; discounts and surcharges go in as stored. An invalid day leaves DATE_
        // null, and ONIZLEME stays empty because it carries no data.
        rows << QVariantList{docType,
                             day.isValid() ? gunler.Baslangic(day) : QVariant(),
                             q.Value(r, stop),
                             q.Value(r, cashier),
                             customer,
                             q.Value(r, receipt),
                             q.Value(r, disc),
                             q.Value(r, surch),
                             isaretli(r, net, sign),
                             q.Value(r, curr),
                             isaretli(r, rep, sign),
                             q.Value(r, cancelled),
                             names.value(key),
                             key,
                             typeName(docType),
                             gunler.Metin(day),
                             QString()};
    }
    // Rows are collected first and added in one call, then sorted once. First comes after the
    // sort, so that the table stands on the top row of the sorted list.
    t.AppendRows(std::move(rows));
    t.SortBy({S("TYPE_")});
    t.First();
    return read;
}
