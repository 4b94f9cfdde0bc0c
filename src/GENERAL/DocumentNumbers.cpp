#include "DocumentNumbers.h"

#include <cmath>

#include <QRandomGenerator>

#include "CustomerLookups.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "RoutinesMemorySql.h"
#include "RoutinesSession.h"
#include "SqlHelpers.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

const QString kCardMarker = QStringLiteral("XXCARDSEQXX");
const QChar kPlaceholder = QLatin1Char('{');

using SablonSatiri = TNumaraSablonSatiri;

struct NumaraBaglami
{
    QString KSCODE;
    QString CashierCode;
    int BRANCH = -1;
    int DOCPRINTROW = 1;
};

NumaraBaglami Baglam()
{
    return OturumDegeriOku([](const SessionValues &s) {
        return NumaraBaglami{s.KSCODE, s.CashierCode, s.BRANCH, s.DOCPRINTROW};
    });
}

// The readers below show their failure themselves only when the caller does not
// take it in `error`: a caller that does shows it once, in its own words.
bool Gosterilsin(const QString *error)
{
    return error == nullptr && MesajGosterilebilir();
}

QList<SablonSatiri> SablonuOku(int type, Database *connection, QString *error = nullptr,
                               bool show = MesajGosterilebilir())
{
    QList<SablonSatiri> rows;
    Database *db = OkunacakBaglanti(connection);
    if (!db)
        return rows;
    Query q(*db);
    if (!OpenQuery(QStringLiteral("SELECT LINETYPE, TEXTLEN, VALUE_ FROM BV_DESIGN XXNOLOCKXX"
                                  " WHERE TYPE_ = :TYPE_ ORDER BY LOGICALREF"),
                   q, {{QStringLiteral("TYPE_"), type}}, connection == nullptr, show, error))
        return rows;
    for (q.First(); !q.Eof(); q.Next()) {
        rows.append({q.FieldByIndex(0).AsInteger(), q.FieldByIndex(1).AsInteger(),
                     q.FieldByIndex(2).IsNull() ? QString() : q.FieldByIndex(2).AsString()});
    }
    return rows;
}

// The fixed parts of a template row (line types 1 to 7); false for other types.
bool SabitParcaEkle(const SablonSatiri &row, const NumaraBaglami &context, const QDate &today,
                    QString &number)
{
    switch (row.LineType) {
    case 1:
        number += row.Value.left(qMax(0, row.TextLen));
        return true;
    case 2:
        number += QString::number(context.BRANCH);
        return true;
    case 3:
        number += context.KSCODE;
        return true;
    case 4:
        number += context.CashierCode;
        return true;
    case 5:
        number += QString::number(today.year()).rightJustified(4, QLatin1Char('0'));
        return true;
    case 6:
        number += QString::number(today.month());
        return true;
    case 7:
        number += QString::number(today.day());
        return true;
    default:
        return false;
    }
}

QString SayaciGenisliktenYaz(qint64 counter, int width)
{
    return QString::number(counter)
        .rightJustified(qMax(0, width), QLatin1Char('0'))
        .left(qMax(0, width));
}

// Raises a counter in one statement and hands back its new value, so that two
// tills raising it at once get different values. `update` is "UPDATE T SET C = ..."
// and `where` the row's condition; the dialect places the returned column.
bool SayaciArttir(Database &db, bool session, const QString &update, const QString &column,
                  const QString &where, const SqlParams &params, qint64 &value,
                  QString *failure = nullptr, bool show = MesajGosterilebilir())
{
    const QString sql = db.GetBackend() == Backend::SqlServer
                            ? update + QStringLiteral(" OUTPUT inserted.") + column + where
                            : update + where + QStringLiteral(" RETURNING ") + column;
    Query q(db);
    QString error;
    if (!OpenQuery(sql, q, params, session, show, &error)) {
        if (failure)
            *failure = error.isEmpty() ? Tr("Sayaç satırı bulunamadı: ") + column : error;
        return false;
    }
    value = q.FieldByIndex(0).AsLargeInt();
    return true;
}

bool ParametreSayaciArttir(Database *connection, const QString &column, qint64 &value,
                           QString *error, bool show)
{
    Database *db = OkunacakBaglanti(connection);
    if (!db) {
        if (error)
            *error = Tr("Veritabanı bağlantısı yok.");
        return false;
    }
    // BV_PARAMETERS holds one row; the lowest key stands for it should there be more.
    return SayaciArttir(
        *db, connection == nullptr,
        QStringLiteral("UPDATE BV_PARAMETERS SET %1 = COALESCE(%1, 0) + 1").arg(column), column,
        QStringLiteral(" WHERE LOGICALREF = (SELECT MIN(LOGICALREF)"
                       " FROM BV_PARAMETERS)"),
        {}, value, error, show);
}

QString EnBuyukBelgeNoOku(const QString &likePattern, Database *connection, QString *error,
                          bool show)
{
    if (error)
        error->clear();
    Database *db = OkunacakBaglanti(connection);
    if (!db) {
        if (error)
            *error = Tr("Veritabanı bağlantısı yok.");
        return QString();
    }
    Query q(*db);
    const bool rows = OpenQuery(QStringLiteral("SELECT MAX(DOCNO) FROM BV_STFICHE XXNOLOCKXX"
                                               " WHERE DOCNO LIKE :PATTERN ESCAPE '!'"),
                                q, {{QStringLiteral("PATTERN"), likePattern}},
                                connection == nullptr, show, error);
    if (!rows || q.FieldByIndex(0).IsNull())
        return QString();
    return q.FieldByIndex(0).AsString();
}

QString SablonuBicimle(const QList<SablonSatiri> &rows, qint64 counter, Database *connection,
                       QString *error, bool show);

// The template numbers of document and cash-transaction templates.
QString SablonNumarasiUret(int type, const QString &counterColumn, Database *connection,
                           QString *error)
{
    QString failure;
    const bool show = Gosterilsin(error);
    const QList<SablonSatiri> rows = SablonuOku(type, connection, &failure, show);
    bool hasCounter = false;
    for (const SablonSatiri &row : rows)
        hasCounter = hasCounter || row.LineType == 8;
    qint64 counter = 0;
    // A number without its counter could repeat another till's.
    if (failure.isEmpty() && hasCounter)
        ParametreSayaciArttir(connection, counterColumn, counter, &failure, show);
    if (error)
        *error = failure;
    if (!failure.isEmpty())
        return QString();
    return SablonuBicimle(rows, counter, connection, error, show);
}

QString SablonuBicimle(const QList<SablonSatiri> &rows, qint64 counter, Database *connection,
                       QString *error, bool show)
{
    QString failure;
    const NumaraBaglami context = Baglam();
    const QDate today = Clock::CurrentNow().date();
    QString number;
    int runStart = -1;
    int runWidth = 0;
    for (const SablonSatiri &row : rows) {
        if (SabitParcaEkle(row, context, today, number))
            continue;
        if (row.LineType == 8) {
            number += SayaciGenisliktenYaz(counter, row.TextLen);
        } else if (row.LineType == 9 && runStart < 0 && row.TextLen > 0) {
            runStart = number.size();
            runWidth = row.TextLen;
            number += QString(runWidth, kPlaceholder);
        }
    }
    if (runStart < 0)
        return number;

    // The running part continues the largest existing number of the same shape.
    const QString pattern = BelgeNoDeseniKacir(number.left(runStart)) +
                            QString(runWidth, QLatin1Char('_')) +
                            BelgeNoDeseniKacir(number.mid(runStart + runWidth));
    QString piece = EnBuyukBelgeNoOku(pattern, connection, &failure, show).mid(runStart, runWidth);
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return QString();
    }
    if (piece.trimmed().isEmpty())
        piece = QString(runWidth, QLatin1Char('0'));
    piece = BelgeNoArttir(piece).left(runWidth);
    number.replace(runStart, runWidth, piece.leftJustified(runWidth, QLatin1Char('0')));
    return number;
}

// The column of the parameter row; `error` tells a failed read from an empty value.
QString ParametreMetniOku(const char *column, Database *connection, QString *error = nullptr,
                          bool show = MesajGosterilebilir())
{
    Database *db = OkunacakBaglanti(connection);
    if (!db) {
        if (error)
            *error = Tr("Veritabanı bağlantısı yok.");
        return QString();
    }
    Query q(*db);
    QString err;
    const bool rows = OpenQuery(
        db->GetDialect().FirstRows(QStringLiteral("SELECT %1 FROM BV_PARAMETERS XXNOLOCKXX"
                                                  " ORDER BY LOGICALREF")
                                       .arg(QLatin1String(column)),
                                   1),
        q, {}, connection == nullptr, show, &err);
    if (error)
        *error = err;
    if (!rows || q.FieldByIndex(0).IsNull())
        return QString();
    return q.FieldByIndex(0).AsString();
}

QString BelgeNoBirlestir(const char *seriesColumn, const char *numberColumn,
                         const QString &separator, Database *connection, QString *error = nullptr)
{
    QString seriesError, numberError;
    const bool show = Gosterilsin(error);
    const QString series = ParametreMetniOku(seriesColumn, connection, &seriesError, show);
    const QString number = ParametreMetniOku(numberColumn, connection, &numberError, show);
    if (error)
        *error = seriesError.isEmpty() ? numberError : seriesError;
    if (series.trimmed().isEmpty() || number.trimmed().isEmpty())
        return QString();
    return series + separator + number;
}

enum class Sayfalama { Sayfalara, Tek };

bool NumarayiIlerlet(const char *numberColumn, MemTable &lines, Sayfalama paging, bool isReturn,
                     Database *connection, QString *error)
{
    if (error)
        error->clear();
    QString number = ParametreMetniOku(numberColumn, connection, error, Gosterilsin(error));
    if (number.isEmpty())
        return false;
    const int pages =
        paging == Sayfalama::Tek
            ? 1
            : SayfaSayisiBul(BelgeSatirSayisiBul(lines, isReturn), FaturaSatirSayisiGetir());
    for (int i = 0; i < pages; ++i)
        number = BelgeNoArttir(number);
    return ParametreGuncelle(QLatin1String(numberColumn), number, connection, error);
}

std::function<int()> &SatirSayisiOkuyucusu()
{
    static std::function<int()> reader;
    return reader;
}

// Digits 1 to 8 appended until the barcode has its width.
QString BarkodUret(qint64 lowest, qint64 highest, int width)
{
    const QDateTime now = Clock::CurrentNow();
    const QDate d = now.date();
    const QTime t = now.time();
    const qint64 g = qint64(d.dayOfYear()) * 8 + d.month() * 4 + d.day() * 2 +
                     qint64(t.hour()) * 16777216 + qint64(t.minute()) * 65536 + t.second() * 256 +
                     t.msec() * 16;
    QRandomGenerator *random = QRandomGenerator::global();
    QString text = QString::number(g) + QString::number(random->bounded(lowest, highest + 1));
    while (text.size() < width)
        text += QLatin1Char(char('0' + random->bounded(1, 9)));
    return text.left(width);
}

} // namespace

bool SayacSatiriniKilitle(Database &db, QString *error)
{
    // An update that changes nothing still takes the row's write lock, on every engine.
    return db.Exec(QStringLiteral("UPDATE BV_PARAMETERS SET DOCSEQ = DOCSEQ WHERE LOGICALREF ="
                                  " (SELECT MIN(LOGICALREF) FROM BV_PARAMETERS)"),
                   {}, error);
}

QString BelgeNumarasiUret(Database *connection, QString *error)
{
    return SablonNumarasiUret(7, QStringLiteral("DOCSEQ"), connection, error);
}

QString BelgeNumarasiBicimle(const QList<TNumaraSablonSatiri> &rows, qint64 counter,
                             Database *connection, QString *error)
{
    if (error)
        error->clear();
    return SablonuBicimle(rows, counter, connection, error, Gosterilsin(error));
}

QString KasaIslemNoOlustur(Database *connection, QString *error)
{
    return SablonNumarasiUret(22, QStringLiteral("DOCSEQ2"), connection, error);
}

QString MusteriKartSayaciArttir(Database *connection)
{
    Database *db = OkunacakBaglanti(connection);
    if (!db)
        return QString();
    const QString ksCode = Baglam().KSCODE;
    const SqlParams key{{QStringLiteral("KSCODE"), ksCode.isNull() ? BosMetin() : ksCode}};
    const QString update = QStringLiteral("UPDATE BV_SEQNO SET LASTNR = COALESCE(LASTNR, 0) + 1");
    const QString where = QStringLiteral(" WHERE TYPE_ = 1 AND KSCODE = :KSCODE");
    const bool session = connection == nullptr;
    qint64 value = 0;
    // The unique key on (TYPE_, KSCODE) makes a second till's insert fail; it
    // then raises the row the first one made.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (SayaciArttir(*db, session, update, QStringLiteral("LASTNR"), where, key, value))
            return QString::number(value);
        Query probe(*db);
        QString error;
        OpenQuery(
            QStringLiteral("SELECT LASTNR FROM BV_SEQNO WHERE TYPE_ = 1 AND KSCODE = :KSCODE"),
            probe, key, false, false, &error);
        if (!error.isEmpty() || !probe.IsEmpty())
            return QString(); // the update itself failed
        if (ExecuteSql(QStringLiteral("INSERT INTO BV_SEQNO (TYPE_, KSCODE, LASTNR)"
                                      " VALUES (1, :KSCODE, 1)"),
                       key, db, false, false))
            return QStringLiteral("1");
    }
    return QString();
}

QString MusteriKartNoUret(Database *connection)
{
    const NumaraBaglami context = Baglam();
    const QDate today = Clock::CurrentNow().date();
    QString text;
    int width = -1;
    for (const SablonSatiri &row : SablonuOku(10, connection)) {
        // The same type holds the grid layouts, whose rows carry no line type.
        if (SabitParcaEkle(row, context, today, text))
            continue;
        if (row.LineType == 8) {
            text += kCardMarker;
            width = row.TextLen;
        }
    }
    if (width < 0)
        return text;
    for (;;) {
        const QString counter = MusteriKartSayaciArttir(connection);
        if (counter.isEmpty())
            return QString();
        if (counter.size() > width) {
            // Cutting would only give numbers already handed out.
            if (MesajGosterilebilir())
                ShowNoticeMessage(Tr("Müşteri kart numarası sayacı şablondaki uzunluğu aştı. "
                                     "Yeni kart numarası üretilemedi."));
            return QString();
        }
        const QString number =
            QString(text).replace(kCardMarker, SayaciGenisliktenYaz(counter.toLongLong(), width));
        if (!KartNoMusteriVarMi(number, connection))
            return number;
    }
}

QString BelgeNoDeseniKacir(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') ||
            c == QLatin1Char('!'))
            out += QLatin1Char('!');
        out += c;
    }
    return out;
}

QString EnBuyukBelgeNoGetir(const QString &likePattern, Database *connection, QString *error)
{
    return EnBuyukBelgeNoOku(likePattern, connection, error, Gosterilsin(error));
}

QString BelgeNoArttir(const QString &number)
{
    QString out;
    bool carry = true;
    for (int i = number.size() - 1; i >= 0; --i) {
        ushort c = number.at(i).unicode();
        if (c >= 'a' && c <= 'z')
            c = ushort(c - 'a' + 'A');
        if (c < ' ' || c > '`')
            continue;
        if (carry) {
            if (c == '9')
                c = '0';
            else if (c == 'Z')
                c = 'A';
            else if (c == '@')
                c = ':';
            else if (c == '`')
                c = '[';
            else {
                ++c;
                carry = false;
            }
        }
        out.prepend(QChar(c));
    }
    return out;
}

QString SonFisSerisiGetir(Database *c)
{
    return ParametreMetniOku("LASTFICHESERIES", c);
}
QString SonFisNoGetir(Database *c)
{
    return ParametreMetniOku("LASTFICHENR", c);
}
QString SonFaturaSerisiGetir(Database *c)
{
    return ParametreMetniOku("LASTINVSERIES", c);
}
QString SonFaturaNoGetir(Database *c)
{
    return ParametreMetniOku("LASTINVNR", c);
}
QString SonToptanFaturaSerisiGetir(Database *c)
{
    return ParametreMetniOku("LASTWHOLEINVSERIES", c);
}
QString SonToptanFaturaNoGetir(Database *c)
{
    return ParametreMetniOku("LASTWHOLEINVNR", c);
}
QString SonIadeSerisiGetir(Database *c)
{
    return ParametreMetniOku("LASTRETURNSERIES", c);
}
QString SonIadeNoGetir(Database *c)
{
    return ParametreMetniOku("LASTRETURNNR", c);
}
QString SonEFaturaSerisiGetir(Database *c)
{
    return ParametreMetniOku("LASTEINVSERIES", c);
}
QString SonEFaturaNoGetir(Database *c)
{
    return ParametreMetniOku("LASTEINVNR", c);
}
QString SonEArsivSerisiGetir(Database *c)
{
    return ParametreMetniOku("LASTEARCHIVESERIES", c);
}
QString SonEArsivNoGetir(Database *c)
{
    return ParametreMetniOku("LASTEARCHIVENR", c);
}
QString SonIrsaliyeSerisiGetir(Database *c)
{
    return ParametreMetniOku("LASTDISPSERIES", c);
}
QString SonIrsaliyeNoGetir(Database *c)
{
    return ParametreMetniOku("LASTDISPNR", c);
}

QString FisBelgeNoGetir(const QString &s, Database *c, QString *e)
{
    return BelgeNoBirlestir("LASTFICHESERIES", "LASTFICHENR", s, c, e);
}
QString FaturaBelgeNoGetir(const QString &s, Database *c, QString *e)
{
    return BelgeNoBirlestir("LASTINVSERIES", "LASTINVNR", s, c, e);
}
QString ToptanFaturaBelgeNoGetir(const QString &s, Database *c, QString *e)
{
    return BelgeNoBirlestir("LASTWHOLEINVSERIES", "LASTWHOLEINVNR", s, c, e);
}
QString IadeBelgeNoGetir(const QString &s, Database *c, QString *e)
{
    return BelgeNoBirlestir("LASTRETURNSERIES", "LASTRETURNNR", s, c, e);
}
QString EFaturaBelgeNoGetir(const QString &s, Database *c, QString *e)
{
    return BelgeNoBirlestir("LASTEINVSERIES", "LASTEINVNR", s, c, e);
}
QString EArsivBelgeNoGetir(const QString &s, Database *c, QString *e)
{
    return BelgeNoBirlestir("LASTEARCHIVESERIES", "LASTEARCHIVENR", s, c, e);
}
QString IrsaliyeBelgeNoGetir(const QString &s, Database *c, QString *e)
{
    return BelgeNoBirlestir("LASTDISPSERIES", "LASTDISPNR", s, c, e);
}

bool FisNoIlerlet(MemTable &l, Database *c, QString *e)
{
    return NumarayiIlerlet("LASTFICHENR", l, Sayfalama::Sayfalara, false, c, e);
}
bool FaturaNoIlerlet(MemTable &l, Database *c, QString *e)
{
    return NumarayiIlerlet("LASTINVNR", l, Sayfalama::Sayfalara, false, c, e);
}
bool ToptanFaturaNoIlerlet(MemTable &l, Database *c, QString *e)
{
    return NumarayiIlerlet("LASTWHOLEINVNR", l, Sayfalama::Sayfalara, false, c, e);
}
bool IadeNoIlerlet(MemTable &l, Database *c, QString *e)
{
    return NumarayiIlerlet("LASTRETURNNR", l, Sayfalama::Sayfalara, true, c, e);
}
bool EFaturaNoIlerlet(MemTable &l, Database *c, QString *e)
{
    return NumarayiIlerlet("LASTEINVNR", l, Sayfalama::Tek, false, c, e);
}
bool EArsivNoIlerlet(MemTable &l, Database *c, QString *e)
{
    return NumarayiIlerlet("LASTEARCHIVENR", l, Sayfalama::Tek, false, c, e);
}
bool IrsaliyeNoIlerlet(MemTable &l, Database *c, QString *e)
{
    return NumarayiIlerlet("LASTDISPNR", l, Sayfalama::Sayfalara, false, c, e);
}

int BelgeSatirSayisiBul(MemTable &lines, bool isReturn)
{
    if (isReturn || Baglam().DOCPRINTROW != 2)
        return SatisSatiriSay(lines);
    MemTable copy;
    copy.setObjectName(QStringLiteral("dxMemTmp"));
    copy.CopyFrom(lines);
    Query q(BellekSqlMotoru());
    const QString item = QStringLiteral("LINETYPE IN (0, 3) AND NETAMOUNT > 0");
    const int rows = BellekTablolarindaSorguAc(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM (SELECT LINETYPE FROM dxMemTmp WHERE %1"
                       " AND COALESCE(iTartiliUrun, 0) = 0 GROUP BY LINETYPE, ITEMREF,"
                       " VARIANTREF, ITEMNAME, PRICE, UNITCODE, VATDEPCODE, ITEMCODE) G)"
                       " + (SELECT COUNT(*) FROM dxMemTmp WHERE %1 AND iTartiliUrun = 1) AS N")
            .arg(item),
        {&copy}, q);
    // A line table without the grouping fields is counted line by line.
    return rows > 0 ? q.FieldByIndex(0).AsInteger() : SatisSatiriSay(lines);
}

int SayfaSayisiBul(int lineCount, int pageSize)
{
    if (pageSize < 1 || lineCount <= 0)
        return 1;
    return (lineCount + pageSize - 1) / pageSize;
}

int FaturaSatirSayisiGetir()
{
    const std::function<int()> &reader = SatirSayisiOkuyucusu();
    return reader ? qMax(0, reader()) : 0;
}

void FaturaSatirSayisiOkuyucusunuKur(std::function<int()> reader)
{
    SatirSayisiOkuyucusu() = std::move(reader);
}

const QStringList &GuncellenebilirParametreler()
{
    static const QStringList columns{
        QStringLiteral("LASTFICHESERIES"),    QStringLiteral("LASTFICHENR"),
        QStringLiteral("LASTINVSERIES"),      QStringLiteral("LASTINVNR"),
        QStringLiteral("LASTWHOLEINVSERIES"), QStringLiteral("LASTWHOLEINVNR"),
        QStringLiteral("LASTRETURNSERIES"),   QStringLiteral("LASTRETURNNR"),
        QStringLiteral("LASTEINVSERIES"),     QStringLiteral("LASTEINVNR"),
        QStringLiteral("LASTEARCHIVESERIES"), QStringLiteral("LASTEARCHIVENR"),
        QStringLiteral("LASTDISPSERIES"),     QStringLiteral("LASTDISPNR")};
    return columns;
}

bool ParametreGuncelle(const QString &column, const QString &value, Database *connection,
                       QString *error)
{
    const QString name = column.trimmed().toUpper();
    if (!GuncellenebilirParametreler().contains(name)) {
        if (error)
            *error = Tr("Geçersiz parametre adı: ") + column;
        return false;
    }
    return ExecuteSql(QStringLiteral("UPDATE BV_PARAMETERS SET %1 = :VALUE").arg(name),
                      {{QStringLiteral("VALUE"), value.isNull() ? BosMetin() : value}}, connection,
                      connection == nullptr, false, error);
}

QString FisBarkoduUret()
{
    return BarkodUret(1000000, 9999998, 16);
}

QString FisBarkodu2Uret()
{
    return BarkodUret(10000, 99998, 14);
}
