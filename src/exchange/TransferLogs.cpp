/*
 * Fills one in-memory report table with the documents, payments and account slips of a period and
 * marks whether each was transferred. Both readers build SQL and pass it to Ekle with a lambda
 * that turns a result row into the first thirteen columns; Ekle adds two display columns and
 * appends the rows. Values are matched by position, so AktarimSatirTablosunuKur, which must run
 * before a reader, the lambdas and Ekle have to agree on the order. The error texts are a later
 * step that sends the GUIDs of untransferred rows to a service and writes its answers into
 * DESCRIPTION.
 */
#include "TransferLogs.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include "DocumentCodes.h"
#include "LargeReads.h"
#include "RoutinesXmlDataset.h"
#include "ServiceSoap.h"
#include "Session.h"
#include "WorkerWait.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "memdata/MemTable.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The status condition of a query: the first for "Aktarılanlar", the second
// for "Aktarılamayanlar". A reference never written counts as not transferred.
QString DurumKosulu(TAktarimDurumu durum, const char *aktarilan, const char *aktarilmayan)
{
    // Hepsi leaves the switch and yields an empty string, so the query stays unnarrowed. The
    // fragments are glued behind a WHERE clause and therefore start with " AND".
    switch (durum) {
    case TAktarimDurumu::Aktarilanlar:
        return S(aktarilan);
    case TAktarimDurumu::Aktarilamayanlar:
        return S(aktarilmayan);
    case TAktarimDurumu::Hepsi:
        break;
    }
    return QString();
}

// The outer joins give NULL names for a document without a customer; those end as a null string
// instead of a single blank.
QString Ad(const QVariant &name, const QVariant &surname)
{
    return (name.toString() + QLatin1Char(' ') + surname.toString()).trimmed().isEmpty()
               ? QString()
               : name.toString() + QLatin1Char(' ') + surname.toString();
}

// The values of a read's rows by column name, each name looked up once.
class Okunan
{
public:
    Okunan(const TToptanOkuma &q, TGunler &gunler)
        : m_q(q)
        , m_gunler(gunler)
    {
    }
    // The cache is keyed by the address of the name, not its text, so pass string literals: the
    // pointer must stay valid as long as this object. The same name at another address only costs
    // a second lookup.
    QVariant operator()(int row, const char *field) const
    {
        auto it = m_columns.find(field);
        if (it == m_columns.end())
            it = m_columns.insert(field, m_q.FieldIndex(QLatin1String(field)));
        return m_q.Value(row, *it);
    }
    // The day of a date at 00:00.
    QVariant Gun(int row, const char *field) const
    {
        return m_gunler.Baslangic(m_gunler.Gun((*this)(row, field)));
    }
    // A date and time as it is stored.
    QVariant TarihSaat(int row, const char *field) const
    {
        static const FieldDef alan{QString(), FieldType::DateTime};
        return MemTable::Coerce(alan, (*this)(row, field));
    }

private:
    // Both are borrowed: the query result and the day cache must outlive this object, as they do
    // in Ekle.
    const TToptanOkuma &m_q;
    TGunler &m_gunler;
    mutable QHash<const char *, int> m_columns;
};

// Runs one query of a screen and appends its rows; false after a database
// error (its message shown), with the rows read so far kept.
bool Ekle(Database &db, const QString &sql, const SqlParams &params, TGunler &gunler,
          MemTable &satirlar, const std::function<QVariantList(const Okunan &, int)> &satir)
{
    // The rows are collected here and appended in one go at the end, so a query that fails adds
    // nothing of its own while the rows of earlier calls stay.
    TToptanOkuma q;
    if (!q.Oku(db, sql, params))
        return false;
    // A month has a few types: their names made once each.
    QHash<int, QString> typeNames;
    QList<QVariantList> rows;
    rows.reserve(q.RecordCount());
    const Okunan okunan(q, gunler);
    for (int r = 0; r < q.RecordCount(); ++r) {
        // The lambda must put the type, possibly null, at position 0 and the date at position 1;
        // both are read again below.
        QVariantList row = satir(okunan, r);
        QString typeName;
        // A null type keeps an empty name. Without this test toInt() would turn it into 0 and the
        // row would get the name of document type 0.
        if (!row.at(0).isNull()) {
            const int type = row.at(0).toInt();
            auto it = typeNames.find(type);
            if (it == typeNames.end())
                it = typeNames.insert(type, AktarimFisTipiAdi(type));
            typeName = *it;
        }
        // FICHETYPENAME and DATETEXT, the last two fields of the table, in that order. This has to
        // happen before the row is moved away.
        row << typeName << gunler.Metin(row.at(1).toDateTime().date());
        rows << std::move(row);
    }
    satirlar.AppendRows(std::move(rows));
    return true;
}

// The documents of a period, the customer by card number and the document's
// installment plan; `extra` narrows them.
QString BelgeSorgusu(const Database &db, const QString &extra)
{
    // The installment sum is a scalar subquery, so several payment lines do not repeat their
    // document; it is NULL when no line has CASHTYPE 6. `extra` lands between WHERE and ORDER BY
    // and has to be empty or start with " AND".
    return S("SELECT STF.LOGICALREF, STF.TYPE_, ") + GunSutunu(db, S("STF.DATE_"), S("DATE_")) +
           S(", STF.STOPTIME, STF.CASHIERCODE, STF.KSCODE, STF.RECEIPTNR, STF.LOGOFICHEREF, "
             "STF.NETTOTAL, STF.CONTROLGUID, "
             "STF.SENDEINV, STF.EINVERRDESC, CST.NAME_, CST.SURNAME, "
             "(SELECT SUM(PT.TOTAL) FROM BV_PAYTRANS PT XXNOLOCKXX WHERE PT.STFICHEREF = "
             "STF.LOGICALREF AND PT.CASHTYPE = 6) AS INSTALLMENTTOTAL "
             "FROM BV_STFICHE STF XXNOLOCKXX "
             "LEFT OUTER JOIN BV_CUSTOMER CST XXNOLOCKXX ON CST.CARDNO = STF.CUSTCARDNO "
             "WHERE STF.TYPE_ IN (0,1,2,3,4,5,6,7) AND STF.CANCELLED = 0 "
             "AND STF.DATE_ BETWEEN :BASLANGIC AND :BITIS") +
           extra + S(" ORDER BY STF.LOGICALREF");
}

// A row of BelgeSorgusu with its state and error text.
QVariantList BelgeSatiri(const Okunan &V, int r, bool sent, const QString &description)
{
    // The state comes from the caller because the two reports judge it by different columns:
    // LOGOFICHEREF for one, SENDEINV for the other.
    return QVariantList{V(r, "TYPE_"),
                        V.Gun(r, "DATE_"),
                        V(r, "STOPTIME"),
                        V(r, "CASHIERCODE"),
                        V(r, "KSCODE"),
                        V(r, "RECEIPTNR"),
                        sent ? 1 : 0,
                        V(r, "NETTOTAL"),
                        description,
                        V(r, "CONTROLGUID"),
                        V(r, "LOGICALREF"),
                        V(r, "INSTALLMENTTOTAL"),
                        Ad(V(r, "NAME_"), V(r, "SURNAME"))};
}

} // namespace

void AktarimSatirTablosunuKur(MemTable &t)
{
    t.setObjectName(S("dxMemLogView"));
    if (t.Active())
        t.Close();
    // This order is the contract for every row list built here. STFICHEREF holds the document's
    // reference for documents and payments, but the slip's own LOGICALREF for rows from
    // BV_CLFICHE. The 2000 of DESCRIPTION is also the length its texts are cut to.
    t.SetFields({{S("FICHETYPE"), FieldType::Small},
                 {S("DATE_"), FieldType::DateTime},
                 {S("TIME_"), FieldType::String, 20},
                 {S("CASHIERCODE"), FieldType::String, 50},
                 {S("KSCODE"), FieldType::String, 50},
                 {S("RECEIPTNR"), FieldType::String, 100},
                 {S("ISSENT"), FieldType::Small},
                 {S("TOTAL"), FieldType::Float},
                 {S("DESCRIPTION"), FieldType::String, 2000},
                 {S("CONTROLGUID"), FieldType::Guid},
                 {S("STFICHEREF"), FieldType::Integer},
                 {S("INSTALLMENTTOTAL"), FieldType::Float},
                 {S("CUSTOMERNAMESURNAME"), FieldType::String, 200},
                 {S("FICHETYPENAME"), FieldType::String, 50},
                 {S("DATETEXT"), FieldType::String, 20}});
    t.Open();
}

QString AktarimFisTipiAdi(int ficheType)
{
    // Codes from 1000 up are not stored types: the payment and slip lambdas assign them, clear of
    // the document types 0 to 7, which fall through to BelgeTipiAdi.
    switch (ficheType) {
    case 1000:
        return Tr("Ödeme");
    case 1001:
        return Tr("Tahsilat");
    case 1002:
        return Tr("Virman");
    case 1003:
        return Tr("Cari Hesap Tahsilat Fişi");
    case 1004:
        return Tr("Kasa Fişi Nakit Tahsilat");
    case 1005:
        return Tr("Kasa Fişi Nakit Ödeme");
    default:
        return BelgeTipiAdi(ficheType);
    }
}

// Appends documents, then payments, then slips, and stops at the first query that fails, so after
// false the table may already hold the earlier groups.
bool ErpAktarimSatirlariniOku(Database &db, const TAktarimRaporuFiltresi &f, MemTable &satirlar)
{
    const SqlParams params{{S("BASLANGIC"), f.Baslangic}, {S("BITIS"), f.Bitis}};
    TGunler gunler(f.GunesTakvimi);
    const bool belgeler =
        Ekle(db,
             BelgeSorgusu(db, DurumKosulu(f.Durum, " AND STF.LOGOFICHEREF > 0",
                                          " AND COALESCE(STF.LOGOFICHEREF, 0) <= 0")),
             params, gunler, satirlar, [](const Okunan &V, int r) {
                 // A NULL reference converts to 0 and counts as not transferred, in line with the
                 // COALESCE of the condition: 4711 gives 1, while 0 and NULL give 0.
                 return BelgeSatiri(V, r, V(r, "LOGOFICHEREF").toLongLong() >= 1, QString());
             });
    if (!belgeler)
        return false;
    // The period is tested against the payment's own date, so a payment can appear although its
    // document lies outside the period. Only payments with SENDERP = 1 of uncancelled documents
    // are read.
    const bool odemeler =
        Ekle(db,
             S("SELECT PYM.PAYMENTTYPE, ") + GunSutunu(db, S("PYM.DATE_"), S("DATE_")) +
                 S(", PYM.TIME_, PYM.RECEIPTNR, PYM.LOGOFICHEREF, PYM.TOTAL, PYM.CONTROLGUID, "
                   "STF.LOGICALREF, STF.FICHETYPE, STF.CASHIERCODE, "
                   "STF.KSCODE, CST.NAME_, CST.SURNAME FROM BV_STPAYMENT PYM XXNOLOCKXX "
                   "INNER JOIN BV_STFICHE STF XXNOLOCKXX ON STF.LOGICALREF = PYM.STFICHEREF "
                   "LEFT OUTER JOIN BV_CUSTOMER CST XXNOLOCKXX ON CST.CARDNO = STF.CUSTCARDNO "
                   "WHERE STF.TYPE_ IN (0,1,2,3,4,5,6,7) AND STF.CANCELLED = 0 AND PYM.SENDERP = 1 "
                   "AND PYM.DATE_ BETWEEN :BASLANGIC AND :BITIS") +
                 DurumKosulu(f.Durum, " AND PYM.LOGOFICHEREF > 0",
                             " AND COALESCE(PYM.LOGOFICHEREF, 0) <= 0") +
                 S(" ORDER BY PYM.LOGICALREF"),
             params, gunler, satirlar, [](const Okunan &V, int r) {
                 // Payment type 1 becomes 1001 and 2 becomes 1000; others stay null and get no
                 // type name.
                 const int paymentType = V(r, "PAYMENTTYPE").toInt();
                 QVariant type = paymentType == 1   ? QVariant(1001)
                                 : paymentType == 2 ? QVariant(1000)
                                                    : QVariant();
                 // The document's FICHETYPE 3 wins over the payment type: payment type 1 on such a
                 // document ends as 1002, not 1001.
                 if (V(r, "FICHETYPE").toInt() == 3)
                     type = 1002;
                 return QVariantList{type,
                                     V.Gun(r, "DATE_"),
                                     V(r, "TIME_"),
                                     V(r, "CASHIERCODE"),
                                     V(r, "KSCODE"),
                                     V(r, "RECEIPTNR"),
                                     V(r, "LOGOFICHEREF").toLongLong() >= 1 ? 1 : 0,
                                     V(r, "TOTAL"),
                                     QString(),
                                     V(r, "CONTROLGUID"),
                                     V(r, "LOGICALREF"),
                                     0.0,
                                     Ad(V(r, "NAME_"), V(r, "SURNAME"))};
             });
    if (!odemeler)
        return false;
    // Slips find their customer by LOGOCLREF, not by card number as the other two queries do.
    return Ekle(
        db,
        S("SELECT CLF.LOGICALREF, CLF.TYPE_, CLF.PAYMENTTYPE, CLF.DATE_, CLF.TIME, "
          "CLF.CASHIERCODE, CLF.KSCODE, CLF.RECEIPTNR, CLF.LOGOFICHEREF, CLF.TOTAL, "
          "CLF.TRANSCURRRATE, CLF.CONTROLGUID, CST.NAME_, CST.SURNAME FROM BV_CLFICHE CLF "
          "XXNOLOCKXX LEFT OUTER JOIN BV_CUSTOMER CST XXNOLOCKXX ON CST.LOGOCLREF = "
          "CLF.CLIENTREF WHERE CLF.TYPE_ IN (0,1) AND CLF.DATE_ BETWEEN :BASLANGIC AND :BITIS") +
            DurumKosulu(f.Durum, " AND COALESCE(CLF.LOGOFICHEREF, 0) > 0",
                        " AND COALESCE(CLF.LOGOFICHEREF, 0) <= 0") +
            S(" ORDER BY CLF.LOGICALREF"),
        params, gunler, satirlar, [](const Okunan &V, int r) {
            const int type = V(r, "TYPE_").toInt();
            // TYPE_ 1 is 1003 whatever its payment type. For TYPE_ 0 the payment type decides: 1
            // gives 1004, 2 gives 1005, anything else null.
            const QVariant ficheType = type == 1                          ? QVariant(1003)
                                       : V(r, "PAYMENTTYPE").toInt() == 1 ? QVariant(1004)
                                       : V(r, "PAYMENTTYPE").toInt() == 2 ? QVariant(1005)
                                                                          : QVariant();
            // The total is multiplied by the rate only when there is one: 100 at 32.5 is shown as
            // 3250, while a rate of 0 or NULL leaves 100.
            const double rate = V(r, "TRANSCURRRATE").toDouble();
            const double total = V(r, "TOTAL").toDouble();
            return QVariantList{ficheType,
                                V.TarihSaat(r, "DATE_"),
                                V(r, "TIME"),
                                V(r, "CASHIERCODE"),
                                V(r, "KSCODE"),
                                V(r, "RECEIPTNR"),
                                V(r, "LOGOFICHEREF").toLongLong() >= 1 ? 1 : 0,
                                rate > 0 ? total * rate : total,
                                QString(),
                                V(r, "CONTROLGUID"),
                                V(r, "LOGICALREF"),
                                0.0,
                                Ad(V(r, "NAME_"), V(r, "SURNAME"))};
        });
}

bool EArsivAktarimSatirlariniOku(Database &db, const TAktarimRaporuFiltresi &f, MemTable &satirlar)
{
    const SqlParams params{{S("BASLANGIC"), f.Baslangic}, {S("BITIS"), f.Bitis}};
    TGunler gunler(f.GunesTakvimi);
    // Documents with a SENDEINV other than 0 or 2, NULL included, are left out even under Hepsi.
    // Only documents are read here, with no payments or slips.
    return Ekle(db,
                BelgeSorgusu(
                    db, S(" AND STF.SENDEINV IN (0,2)") +
                            DurumKosulu(f.Durum, " AND STF.SENDEINV = 2", " AND STF.SENDEINV = 0")),
                params, gunler, satirlar, [](const Okunan &V, int r) {
                    // The error text is already stored with the document, unlike the ERP rows,
                    // whose DESCRIPTION starts empty.
                    return BelgeSatiri(V, r, V(r, "SENDEINV").toInt() == 2,
                                       V(r, "EINVERRDESC").toString().left(2000));
                });
}

QString LogHataMetni(const QString &description)
{
    // "\r\n" stands first so that the pair becomes one blank, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QString text = description;
    text.replace(breaks, QStringLiteral(" "));
    // Only the text behind the first marker is kept: "Kod 5\r\nHata Mesaji: Stok yok" gives " Stok
    // yok", with its leading blank. Breaks are replaced first, so a marker split over two lines is
    // found too.
    const QString marker = QStringLiteral("Hata Mesaji:");
    const qsizetype at = text.indexOf(marker);
    return at >= 0 ? text.mid(at + marker.size()) : text;
}

// Only these two columns are asked for; the reader's result is handed on unchanged.
int LogSatirlariniOku(const QByteArray &yanit, MemTable &log)
{
    return ServiceSoap::DataSetSatirlariniOku(yanit, log, QString(),
                                              {S("CONTROLGUID"), S("DESCRIPTION")});
}

namespace {

// Each early return below comes before the first write to `satirlar`, so the report then simply
// stays without these texts.
void HataMesajlariniOku(MemTable &satirlar)
{
    // The GUIDs of the rows not transferred, as the service reads them.
    MemTable hatalar;
    hatalar.SetFields(
        {{S("CONTROLGUID"), FieldType::Guid}, {S("DESCRIPTION"), FieldType::String, 2000}});
    hatalar.Open();
    const int sent = satirlar.FieldIndex(S("ISSENT"));
    const int guid = satirlar.FieldIndex(S("CONTROLGUID"));
    QList<QVariantList> rows;
    for (int r = 0; r < satirlar.RecordCount(); ++r) {
        // With no such row the list stays empty, and the service is still asked.
        if (satirlar.NumberAt(r, sent) == 0)
            rows << QVariantList{satirlar.ValueAt(r, guid), QString()};
    }
    hatalar.AppendRows(std::move(rows));
    // Written into a folder of this run only, and gone with it.
    QTemporaryDir folder;
    if (!folder.isValid())
        return;
    const QString file = folder.filePath(QStringLiteral("LogDetay.xml"));
    if (!DatasetiXmlDosyasinaYaz(&hatalar, file, QStringLiteral("NewDataSet")))
        return;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return;
    // The service gets the XML as text, not as a path, so the file is needed only up to here.
    const QString icerik = QString::fromUtf8(in.readAll());
    in.close();

    // Off the UI thread: the wait panel stays painted while the service answers.
    PublishSession();
    // Written by the worker through a reference and read right after the wait, so it relies on
    // IsParcacigindaBekle returning only when the lambda is done.
    ServisSonucu<QByteArray> answer;
    IsParcacigindaBekle([&] {
        ServiceSoap service;
        // The connection check gets a tenth of the time limit of the log query; each limit must be
        // set before its call.
        service.SetTimeouts(120000);
        service.WebConnecitonControl(); // its answer is not looked at
        service.SetTimeouts(1200000);
        answer = service.LogodanLogBilgisiGetir(icerik);
    });
    if (!answer.Basarili)
        return;
    MemTable log;
    LogSatirlariniOku(answer.Yanit, log);
    const int logGuid = log.FieldIndex(S("CONTROLGUID"));
    const int logText = log.FieldIndex(S("DESCRIPTION"));
    if (logGuid < 0 || logText < 0)
        return;
    // The first report row of each GUID.
    QHash<QString, int> firstRow;
    // Walking backwards lets an earlier row replace a later one: if rows 2 and 5 share a GUID, 5
    // is inserted first and 2 overwrites it. The record id is stored, not the row number, because
    // GotoRecId needs it below.
    for (int r = satirlar.RecordCount() - 1; r >= 0; --r) {
        const QUuid id(satirlar.ValueAt(r, guid).toString());
        if (!id.isNull())
            firstRow.insert(Dialect::GuidText(id), satirlar.RecIdAt(r));
    }
    for (int r = 0; r < log.RecordCount(); ++r) {
        // Both sides pass through QUuid and GuidText, so a difference in letter case or braces
        // does not prevent a match.
        const QUuid id(log.ValueAt(r, logGuid).toString().trimmed());
        const auto it = firstRow.constFind(Dialect::GuidText(id));
        // Skips answers with an unreadable GUID or one not in the report. GotoRecId also makes the
        // row current, which the Edit and Post below depend on.
        if (id.isNull() || it == firstRow.constEnd() || !satirlar.GotoRecId(*it))
            continue;
        satirlar.Edit();
        // Cut to the column width after the cleaning, so the text before the marker does not use
        // up the 2000 characters.
        satirlar.FieldByName(S("DESCRIPTION"))
            .SetValue(LogHataMetni(log.ValueAt(r, logText).toString()).left(2000));
        satirlar.Post();
    }
}

} // namespace

// Call it after the rows were read. Texts posted before an exception remain, and the caller is not
// told of a failure.
void HataMesajlariniGetir(MemTable &satirlar)
{
    try {
        HataMesajlariniOku(satirlar);
    } catch (const std::exception &) {
        // Every error leaves the column as it is.
    }
}
