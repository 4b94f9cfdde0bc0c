/*
 * Turns a column list and a set of rows into the dataset of an ERP request document, then writes
 * that dataset as an XML file. The list is parsed against the store's table definitions, and both
 * ways of building a dataset pass their values through the same conversion, so a column's kind
 * decides the type of its values. A bad column list is remembered rather than thrown, and comes
 * out when a dataset is built from a query's result. The folder object has to be prepared before
 * it can write, and cleaning up comes after the call that used the files.
 */
#include "ErpRequests.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include "DocumentTables.h"
#include "Logs.h"
#include "RoutinesXmlDataset.h"
#include "StoreTables.h"
#include "app/PrivateFiles.h"
#include "app/ProgramFolder.h"
#include "memdata/MemTable.h"

namespace {

// Every table of the store, by name, for the kinds of their columns.
const QHash<QString, TableDef> &Tablolar()
{
    static const QHash<QString, TableDef> tablolar = [] {
        QHash<QString, TableDef> h;
        // A table name found in both lists ends up with its sales definition, because a later
        // insert replaces the earlier one.
        for (const TableDef &t : CoreStoreTables() + SalesStoreTables())
            h.insert(t.name, t);
        return h;
    }();
    return tablolar;
}

// Codes are case-sensitive: "d" keeps the time of day, "D" also sets SadeceTarih to drop it. An
// unknown code returns false and leaves the kind at its String default.
bool TurOku(const QString &kod, TErpIstekKolonlari::Kolon &k)
{
    if (kod == QLatin1String("i"))
        k.Tur = FieldType::Integer;
    else if (kod == QLatin1String("l"))
        k.Tur = FieldType::LargeInt;
    else if (kod == QLatin1String("f"))
        k.Tur = FieldType::Float;
    else if (kod == QLatin1String("t") || kod == QLatin1String("g"))
        k.Tur = FieldType::String;
    else if (kod == QLatin1String("d"))
        k.Tur = FieldType::DateTime;
    else if (kod == QLatin1String("D")) {
        k.Tur = FieldType::DateTime;
        k.SadeceTarih = true;
    } else
        return false;
    return true;
}

// Folds the declared column types into the kinds a request uses; a type without a case of its own
// goes out as text.
FieldType YazimTuru(FieldType declared)
{
    switch (declared) {
    case FieldType::Small:
    case FieldType::Integer:
        return FieldType::Integer;
    case FieldType::LargeInt:
        return FieldType::LargeInt;
    case FieldType::Float:
        return FieldType::Float;
    case FieldType::DateTime:
        return FieldType::DateTime;
    default:
        return FieldType::String; // GUIDs as the store keeps them: braced, upper case
    }
}

// Text has to match a format as a whole: "2024-03-05 14:30" fails the four formats with seconds,
// matches the fifth and gets 0 seconds. Text that fits none, nor the ISO form at the end, gives an
// invalid date, which Donustur turns into null.
QDateTime TarihOku(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    static const char *const bicimler[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss",
                                           "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                                           "yyyy-MM-dd HH:mm",        "yyyy-MM-dd"};
    for (const char *b : bicimler) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(b));
        if (dt.isValid())
            return dt;
    }
    return QDateTime::fromString(s, Qt::ISODateWithMs);
}

QVariant Donustur(const TErpIstekKolonlari::Kolon &k, const QVariant &v)
{
    // Null stays null whatever the kind, so a missing number does not turn into 0.
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (k.Tur) {
    case FieldType::Integer:
    case FieldType::LargeInt: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (ok)
            return n;
        // Text such as "12.6" is not a whole number, so ok is false here; it is read as a double
        // and rounded to 13. Text that is no number at all gives 0.
        return qlonglong(qRound64(v.toDouble()));
    }
    case FieldType::Float:
        return v.toDouble();
    case FieldType::DateTime: {
        QDateTime dt = TarihOku(v);
        if (!dt.isValid())
            return QVariant();
        // With SadeceTarih, 2024-03-05 14:30 becomes 2024-03-05 00:00.
        if (k.SadeceTarih)
            dt = QDateTime(dt.date(), QTime(0, 0));
        return dt;
    }
    default:
        if (v.metaType().id() == QMetaType::QUuid)
            return v.toUuid().toString(QUuid::WithBraces).toUpper();
        return v.toString();
    }
}

std::unique_ptr<MemTable> BosTablo(const TErpIstekKolonlari &kolonlar)
{
    // Fields are added in list order, so a field's index equals its column's place in the list.
    // The rows appended later carry no names and depend on that.
    auto t = std::make_unique<MemTable>();
    for (const TErpIstekKolonlari::Kolon &k : kolonlar.Kolonlar())
        t->AddField(k.Ad, k.Tur);
    t->Open();
    return t;
}

} // namespace

TErpIstekKolonlari::TErpIstekKolonlari(const QString &liste, const QStringList &tablolar)
{
    // A range stands for several columns: "NAME9-11" gives NAME9, NAME10 and NAME11. The lazy
    // first group leaves all the digits to the start number; a greedy one would split "NAME10-12"
    // into "NAME1" and 0.
    static const QRegularExpression aralik(QStringLiteral("^(.*?)(\\d+)-(\\d+)$"));
    for (const QString &parca : liste.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList p = parca.simplified().split(QLatin1Char(' '));
        QStringList adlar;
        const QRegularExpressionMatch m = aralik.match(p.value(0));
        if (m.hasMatch()) {
            for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
                adlar << m.captured(1) + QString::number(i);
        } else {
            adlar << p.value(0);
        }
        for (const QString &ad : std::as_const(adlar)) {
            Kolon k;
            k.Ad = ad;
            bool bulundu = false;
            // A written kind wins over the table definitions and holds for all the names of a
            // range.
            if (p.size() == 2) {
                bulundu = TurOku(p[1], k);
            } else if (ad == QLatin1String("LOGICALREF")) {
                k.Tur = FieldType::Integer;
                bulundu = true;
            } else {
                for (const QString &tablo : tablolar) {
                    const auto t = Tablolar().constFind(tablo);
                    const ColumnDef *c = t != Tablolar().constEnd() ? t->Column(ad) : nullptr;
                    if (c) {
                        k.Tur = YazimTuru(c->type);
                        bulundu = true;
                        break;
                    }
                }
            }
            // The first column without a kind is the one reported. The column is still added, as
            // text, so the places of the others do not shift.
            if (!bulundu && m_hata.isEmpty())
                m_hata = QStringLiteral("request column %1 has no kind").arg(parca.simplified());
            m_kolonlar << k;
        }
    }
}

QStringList TErpIstekKolonlari::Adlar() const
{
    QStringList adlar;
    for (const Kolon &k : m_kolonlar)
        adlar << k.Ad;
    return adlar;
}

std::unique_ptr<MemTable> IstekTablosuYap(const TErpIstekKolonlari &kolonlar, MemTable &kaynak,
                                          const QVariantMap &sabitler, QString &hata)
{
    if (!kolonlar.Hata().isEmpty()) {
        hata = kolonlar.Hata();
        return nullptr;
    }
    const QList<TErpIstekKolonlari::Kolon> &k = kolonlar.Kolonlar();
    QList<int> indeks;
    for (const TErpIstekKolonlari::Kolon &kolon : k) {
        // -1 marks a column to be filled from sabitler. When both have the column the source wins,
        // even where its value is null. The check runs before the rows are read, so a missing
        // column fails on an empty result too.
        const int i = kaynak.FieldIndex(kolon.Ad);
        if (i < 0 && !sabitler.contains(kolon.Ad)) {
            hata = QStringLiteral("the request has no value for column %1").arg(kolon.Ad);
            return nullptr;
        }
        indeks << i;
    }
    QList<QVariantList> satirlar;
    // A source that is not open counts as having no rows and gives an empty dataset, not an error.
    const int n = kaynak.Active() ? kaynak.RecordCount() : 0;
    satirlar.reserve(n);
    for (int r = 0; r < n; ++r) {
        QVariantList satir;
        satir.reserve(k.size());
        for (int c = 0; c < k.size(); ++c)
            satir << (indeks[c] >= 0 ? kaynak.ValueAt(r, indeks[c]) : sabitler.value(k[c].Ad));
        satirlar << std::move(satir);
    }
    return IstekTablosuYap(kolonlar, satirlar);
}

// Values are matched to columns by position: a row that is too short gets nulls at its end, and
// surplus values are dropped. Hata() is not looked at here, so a caller with a doubtful list has
// to check it first.
std::unique_ptr<MemTable> IstekTablosuYap(const TErpIstekKolonlari &kolonlar,
                                          const QList<QVariantList> &satirlar)
{
    std::unique_ptr<MemTable> t = BosTablo(kolonlar);
    const QList<TErpIstekKolonlari::Kolon> &k = kolonlar.Kolonlar();
    QList<QVariantList> donusen;
    donusen.reserve(satirlar.size());
    for (const QVariantList &satir : satirlar) {
        QVariantList d;
        d.reserve(k.size());
        for (int c = 0; c < k.size(); ++c)
            d << Donustur(k[c], satir.value(c));
        donusen << std::move(d);
    }
    t->AppendRows(std::move(donusen));
    return t;
}

// A missing column is passed over silently. The value is set as given, without Donustur, so it
// should already suit the column's kind. The cursor ends on the first row.
void IstekKolonunuDegistir(MemTable &tablo, const QString &kolon, const QVariant &deger)
{
    if (!tablo.HasField(kolon))
        return;
    for (tablo.First(); !tablo.Eof(); tablo.Next()) {
        tablo.Edit();
        tablo.FieldByName(kolon).SetValue(deger);
        tablo.Post();
    }
    tablo.First();
}

// QTemporaryDir deletes its folder and contents when destroyed, so the fallback folder lives
// exactly as long as this object holds it, even when files are to be kept.
struct TErpIstekKlasoru::Gecici
{
    QTemporaryDir dir;
};

TErpIstekKlasoru::TErpIstekKlasoru(bool sakla)
    : m_sakla(sakla)
{
}

// Defaulted here and not in the header, because unique_ptr needs the complete Gecici to delete it.
TErpIstekKlasoru::~TErpIstekKlasoru() = default;

bool TErpIstekKlasoru::Hazirla(QString &hata)
{
    const QString yol = ProgramFolder::File(QStringLiteral("Temp/ERPAktarim"));
    const QFileInfo info(yol);
    // The link test comes first, since setting permissions on a link would change the folder it
    // points to. If any of the three conditions fails, the temporary folder is used instead.
    if (!info.isSymLink() && PrivateFiles::MakeFolder(yol) &&
        QFile::setPermissions(yol, PrivateFiles::FolderMode())) {
        // Yaz and Temizle append the file name directly, so the path has to end in a slash. A path
        // that is still empty tells them the folder was not prepared.
        m_yol = yol + QLatin1Char('/');
        // A run killed mid-call leaves its files: they go unless they are kept.
        if (!m_sakla) {
            QDir d(yol);
            for (const QString &f : d.entryList({QStringLiteral("*.xml")}, QDir::Files))
                d.remove(f);
        }
        return true;
    }
    WriteDebugLog(QStringLiteral("ERP aktarımı: istek klasörü kullanılamıyor: ") + yol);
    m_gecici = std::make_unique<Gecici>();
    if (!m_gecici->dir.isValid()) {
        hata = QStringLiteral("cannot make a folder for the request files: ") +
               m_gecici->dir.errorString();
        m_gecici.reset();
        return false;
    }
    QFile::setPermissions(m_gecici->dir.path(), PrivateFiles::FolderMode());
    m_yol = m_gecici->dir.path() + QLatin1Char('/');
    return true;
}

bool TErpIstekKlasoru::Yaz(const QString &ad, const MemTable &tablo, QString &metin, QString &hata)
{
    if (m_yol.isEmpty()) {
        hata = QStringLiteral("the request folder is not ready");
        return false;
    }
    metin = TBVXMLFileCreator::XmlText(tablo, QString(), nullptr, true);
    const QString yol = m_yol + ad;
    // A scratch copy of what goes out: written whole, without waiting for the disk.
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        hata = QStringLiteral("cannot write %1: %2").arg(yol, f.errorString());
        return false;
    }
    // Permissions are narrowed while the file is still empty, before any customer data is in it.
    f.setPermissions(PrivateFiles::FileMode());
    const QByteArray baytlar = metin.toLatin1();
    if (f.write(baytlar) != baytlar.size()) {
        hata = QStringLiteral("cannot write %1: %2").arg(yol, f.errorString());
        return false;
    }
    return true;
}

void TErpIstekKlasoru::Temizle(const QStringList &adlar)
{
    // Without the test for an empty path, the bare names would be looked up in the working
    // directory.
    if (m_sakla || m_yol.isEmpty())
        return;
    for (const QString &ad : adlar)
        QFile::remove(m_yol + ad);
}
