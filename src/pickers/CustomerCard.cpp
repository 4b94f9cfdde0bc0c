/*
 * Reads, checks and saves a customer card, which is one BV_CUSTOMER row plus up to four
 * BV_CUSREFERENCE rows: one family row (TYPE_ 2) and three reference rows (TYPE_ 1, LINENR 1 to
 * 3). Rows travel as maps from column name to value, with their LOGICALREF kept beside them; a
 * reference of 0 means the row is not stored yet. The SQL for writing is built from the table
 * definitions. MusteriKartiniKaydet does not call MusteriKartiniDenetle, so a caller that wants
 * the field checks must run them before saving.
 */
#include "CustomerCard.h"

#include "CustomerLookups.h"
#include "DocumentNumbers.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "RoutinesCrypto.h"
#include "RoutinesText.h"
#include "Session.h"
#include "StoreTables.h"
#include "UserRights.h"
#include "WaitPanel.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

// The definitions are built on the first call and kept for the life of the program, so the
// returned reference stays valid. An unknown name gives an empty definition without columns, not
// an error.
const TableDef &Tablo(const char *ad)
{
    static const QList<TableDef> tablolar = CoreStoreTables();
    for (const TableDef &t : tablolar) {
        if (t.name == QLatin1String(ad))
            return t;
    }
    static const TableDef bos;
    return bos;
}

bool MetinMi(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo;
}

// Columns the card writes: every column of the table but those it never touches.
QStringList YazilacakKolonlar(const TableDef &t)
{
    static const QStringList dokunulmaz{QStringLiteral("CUSTIMAGE1"),
                                        QStringLiteral("SHIPLOC_CODE")};
    QStringList kolonlar;
    for (const ColumnDef &c : t.columns) {
        if (!dokunulmaz.contains(c.name))
            kolonlar << c.name;
    }
    return kolonlar;
}

// Reads the first row of the result, so the ORDER BY of the query decides which of several rows is
// taken. False stands for a failed query and for no row alike, and then neither `satir` nor `ref`
// is touched.
bool SatiriOku(Database &db, const QString &sql, const SqlParams &params, QVariantMap &satir,
               int &ref)
{
    Query q(db);
    if (!q.OpenSql(sql, params) || q.Eof())
        return false;
    satir.clear();
    for (const FieldDef &f : q.Fields())
        satir.insert(f.name.toUpper(), q.FieldByName(f.name).Value());
    // The key leaves the map, so the data holds no second copy of it and DoluMu does not take it
    // for an entered value.
    ref = satir.value(QStringLiteral("LOGICALREF")).toInt();
    satir.remove(QStringLiteral("LOGICALREF"));
    return true;
}

QString Kirp(const QVariantMap &m, const char *kolon)
{
    return m.value(QLatin1String(kolon)).toString().trimmed();
}

// NULL texts become empty text, values are cut to the column's width.
SqlParams Parametreler(const TableDef &t, const QStringList &kolonlar, const QVariantMap &satir)
{
    SqlParams p;
    for (const QString &k : kolonlar) {
        // A column missing from the map is still written, as empty text or NULL. An update
        // therefore needs the complete row as read, not just the changed fields.
        const ColumnDef *c = t.Column(k);
        QVariant v = satir.value(k);
        if (c && MetinMi(c->type)) {
            QString s = v.isNull() ? QString(QLatin1String("")) : v.toString();
            // A width of 0 means no limit. Text over the width is shortened without any message.
            if (c->size > 0)
                s = s.left(c->size);
            v = s;
        }
        p.insert(k, v);
    }
    return p;
}

// Updates the row when `ref` is positive; otherwise inserts it and puts the new key into `ref`,
// which the caller needs for the dependent rows. On failure `ref` stays as it was and `hata` takes
// the database's message.
bool SatiriYaz(Database &db, const TableDef &t, const QVariantMap &satir, int &ref, QString &hata)
{
    const QStringList kolonlar = YazilacakKolonlar(t);
    SqlParams p = Parametreler(t, kolonlar, satir);
    Query q(db);
    if (ref > 0) {
        QStringList atamalar;
        for (const QString &k : kolonlar)
            atamalar << k + QStringLiteral(" = :") + k;
        // The key has a parameter name of its own, apart from those named after the columns.
        p.insert(QStringLiteral("KEYREF"), ref);
        if (!q.ExecSql(QStringLiteral("UPDATE %1 SET %2 WHERE LOGICALREF = :KEYREF")
                           .arg(t.name, atamalar.join(QStringLiteral(", "))),
                       p)) {
            hata = q.LastError();
            return false;
        }
        return true;
    }
    QStringList degerler;
    for (const QString &k : kolonlar)
        degerler << QLatin1Char(':') + k;
    const auto key = q.InsertReturningKey(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(t.name, kolonlar.join(QStringLiteral(", ")), degerler.join(QStringLiteral(", "))),
        p);
    if (!key) {
        hata = q.LastError();
        return false;
    }
    ref = int(*key);
    return true;
}

// Tells whether the user entered anything in a family or reference row. The three skipped columns
// are filled in by the save itself and prove nothing. Blank text counts as empty, but a numeric 0
// counts as filled.
bool DoluMu(const QVariantMap &satir)
{
    for (auto it = satir.cbegin(); it != satir.cend(); ++it) {
        if (it.key() == QLatin1String("TYPE_") || it.key() == QLatin1String("LINENR") ||
            it.key() == QLatin1String("CUSTOMERREF"))
            continue;
        if (!it.value().isNull() && !it.value().toString().trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace

bool MusteriKartiniOku(int customerRef, TMusteriKartiKaydi &kayit, Database *baglanti)
{
    Database *db = OkunacakBaglanti(baglanti);
    if (!db || customerRef <= 0)
        return false;
    // Emptied once the arguments are accepted, so a card that is not found leaves an empty record,
    // while a bad reference or no connection leaves the caller's record alone.
    kayit = TMusteriKartiKaydi();
    int ref = 0;
    if (!SatiriOku(*db,
                   QStringLiteral("SELECT * FROM BV_CUSTOMER XXNOLOCKXX WHERE LOGICALREF = :REF"),
                   {{QStringLiteral("REF"), customerRef}}, kayit.Musteri, ref))
        return false;
    kayit.iCustomerRef = ref;
    // Family and reference rows are optional: their results are ignored, and a missing row leaves
    // its map empty.
    SatiriOku(*db,
              QStringLiteral("SELECT * FROM BV_CUSREFERENCE XXNOLOCKXX WHERE CUSTOMERREF = :REF "
                             "AND TYPE_ = 2 ORDER BY LOGICALREF"),
              {{QStringLiteral("REF"), customerRef}}, kayit.Aile, kayit.AileRef);
    for (int i = 0; i < 3; ++i)
        SatiriOku(*db,
                  QStringLiteral("SELECT * FROM BV_CUSREFERENCE XXNOLOCKXX WHERE CUSTOMERREF = "
                                 ":REF AND TYPE_ = 1 AND LINENR = :NR ORDER BY LOGICALREF"),
                  {{QStringLiteral("REF"), customerRef}, {QStringLiteral("NR"), i + 1}},
                  kayit.Referanslar[size_t(i)], kayit.ReferansRef[size_t(i)]);
    return true;
}

// Returns the first problem found, with its message, the page to open and the column to focus; a
// default-constructed result means the card passed. Name, card number and town are checked on
// every call, the rules in the table just when ZorunlulukVarMi requires them.
TMusteriKartiHatasi MusteriKartiniDenetle(const TMusteriKartiKaydi &kayit, bool otomatikKartNo,
                                          bool yeniKayit, bool dogumTarihiBos, Database *baglanti)
{
    using S = TMusteriKartiSayfasi;
    const QVariantMap &m = kayit.Musteri;
    const auto hata = [](const char *metin, S sayfa, const char *kolon) {
        return TMusteriKartiHatasi{Tr(metin), sayfa, QLatin1String(kolon)};
    };
    if (m.value(QStringLiteral("NAME_")).toString().isEmpty())
        return hata("Genel bilgiler sekmesinden ad bilgisi girilmelidir.", S::GenelBilgiler,
                    "NAME_");
    if (m.value(QStringLiteral("CARDNO")).toString().isEmpty() && !otomatikKartNo)
        return hata("Genel bilgiler sekmesinden müşteri kart no bilgisi girilmelidir.",
                    S::GenelBilgiler, "CARDNO");
    if (m.value(QStringLiteral("TOWNCODE")).toString() == QLatin1String("NONE"))
        return hata("Adres bilgileri sekmesinden ikametgah ilçe bilgisi girilmelidir.",
                    S::AdresBilgileri, "TOWNCODE");

    struct Kural
    {
        int no;
        const char *kolon; // nullptr: a check of its own
        const char *metin;
        S sayfa;
    };
    // The order of the rows is the order in which problems are reported, not that of the numbers.
    // A row with nullptr needs its own case in the switch below, since the default branch reads
    // the column by that name.
    static const Kural kurallar[] = {
        {3, "SURNAME", "Soyadı girilmelidir.", S::GenelBilgiler},
        {4, "FATHERNAME", "Baba adı girilmelidir.", S::KimlikBilgileri},
        {10, "ADDR", "İkametgah adresi girilmelidir.", S::AdresBilgileri},
        {11, nullptr, "İkametgah adres şehri girilmelidir.", S::AdresBilgileri},
        {12, "MOBILETEL", "İkametgah adres cep tel girilmelidir.", S::AdresBilgileri},
        {13, "MOBILETEL3", "İkametgah adres cep tel.2 girilmelidir.", S::AdresBilgileri},
        {14, "MOBILETEL4", "İkametgah adres cep tel.3 girilmelidir.", S::AdresBilgileri},
        {9, "ADDR2", "Teslimat adresi girilmelidir.", S::AdresBilgileri},
        {5, nullptr, "Doğum tarihi girilmelidir.", S::KimlikBilgileri},
        {6, nullptr, "Cinsiyeti girilmelidir.", S::KisiselBilgiler},
        {7, "EMAILADDR", "E-mail girilmelidir.", S::KisiselBilgiler},
        {8, nullptr, "Bizi nereden buldunuz girilmelidir.", S::GenelBilgiler},
        {21, "SPECODE", "Özelkod girilmelidir.", S::OzelkodBilgileri},
        {22, "SPECODE1", "Özelkod - 1 girilmelidir.", S::OzelkodBilgileri},
        {23, "SPECODE2", "Özelkod - 2 girilmelidir.", S::OzelkodBilgileri},
        {24, "SPECODE3", "Özelkod - 3 girilmelidir.", S::OzelkodBilgileri},
        {25, "SPECODE4", "Özelkod - 4 girilmelidir.", S::OzelkodBilgileri},
        {15, "SPECODE5", "Özelkod - 5 girilmelidir.", S::OzelkodBilgileri},
        {19, "TAXOFFICE", "Vergi dairesi girilmelidir.", S::GenelBilgiler},
        {20, "TAXNR", "Vergi No / T.C. No girilmelidir.", S::GenelBilgiler},
    };
    for (const Kural &k : kurallar) {
        if (!ZorunlulukVarMi(k.no))
            continue;
        bool eksik = false;
        const char *odak = k.kolon;
        switch (k.no) {
        case 11:
            eksik = m.value(QStringLiteral("CITYCODE")).isNull();
            odak = "CITYCODE";
            break;
        case 5:
            // The birth date comes as a flag from the caller, not from the record, and is demanded
            // just when CALENDARTYPE is 0.
            eksik = Session().CALENDARTYPE == 0 && dogumTarihiBos;
            odak = "BIRTHDATE";
            break;
        case 6:
            eksik = m.value(QStringLiteral("GENDER")).isNull();
            odak = "GENDER";
            break;
        case 8: {
            // One nonzero answer among HOWTOFIND1 to HOWTOFIND7 is enough; the focus goes to the
            // first of them.
            eksik = true;
            for (int i = 1; i <= 7; ++i) {
                if (m.value(QStringLiteral("HOWTOFIND%1").arg(i)).toInt() != 0)
                    eksik = false;
            }
            odak = "HOWTOFIND1";
            break;
        }
        default:
            eksik = Kirp(m, k.kolon).isEmpty();
        }
        if (eksik)
            return TMusteriKartiHatasi{Tr(k.metin), k.sayfa, QLatin1String(odak)};
    }

    if (!Session().CashBoxModu) {
        const QString vergiNo = m.value(QStringLiteral("TAXNR")).toString();
        const int tip = m.value(QStringLiteral("LOGOCRMTYPE")).toInt();
        if (!SadeceRakamMi(vergiNo))
            return hata("Vergi No / T.C. No sayısal olmalıdır.", S::GenelBilgiler, "TAXNR");
        if (!vergiNo.trimmed().isEmpty()) {
            // The length depends on LOGOCRMTYPE: 0 wants 11 characters, 1 to 3 want 10, other
            // types accept any length. A null type reads as 0, so a 10-digit number is then
            // refused. The size is taken from the untrimmed text.
            if (tip == 0 && vergiNo.size() != 11)
                return hata("Vergi No / T.C. No 11 karakter olmalıdır.", S::GenelBilgiler, "TAXNR");
            if (tip >= 1 && tip <= 3 && vergiNo.size() != 10)
                return hata("Vergi No / T.C. No 10 karakter olmalıdır.", S::GenelBilgiler, "TAXNR");
        }
    }
    // Covers numbers typed for a new card. A generated number does not exist yet at this point and
    // gets the same check in MusteriKartiniKaydet.
    if (yeniKayit && !otomatikKartNo &&
        KartNoMusteriVarMi(Kirp(m, "CARDNO"), OkunacakBaglanti(baglanti)))
        return hata("Aynı müşteri kart noya ait bir kayıt daha var.", S::GenelBilgiler, "CARDNO");
    return {};
}

// Writes all rows in one transaction and returns the customer's LOGICALREF, or 0 with the reason
// in `hata`.
int MusteriKartiniKaydet(TMusteriKartiKaydi &kayit, bool otomatikKartNo, QString &hata,
                         Database *baglanti)
{
    hata.clear();
    Database *db = OkunacakBaglanti(baglanti);
    if (!db) {
        hata = HataMetni(Tr("Veritabanı bağlantısı yok."));
        return 0;
    }
    const bool yeni = kayit.iCustomerRef <= 0;
    // The work is done on a copy. Keys and stamps set along the way reach the caller's record only
    // after the commit, so after a failure a new card still counts as new and can be saved again.
    TMusteriKartiKaydi yazilan = kayit;
    Transaction tx(*db);
    if (!tx.IsActive()) {
        hata = HataMetni(db->LastError());
        return 0;
    }
    QVariantMap &m = yazilan.Musteri;
    if (otomatikKartNo && yeni) {
        QString kartNo;
        {
            // The inner block closes the wait panel as soon as the number is there, before a
            // problem with it is handled.
            BeklemePaneliKapatici panel(Tr("Müşteri kart no üretiliyor. Lütfen bekleyin..."));
            kartNo = MusteriKartNoUret(db);
        }
        if (kartNo.isEmpty())
            hata = Tr("Kart no şablon tanımı bulunamadı.");
        else if (KartNoMusteriVarMi(kartNo, db))
            hata = Tr("Aynı müşteri kart noya ait bir kayıt daha var.");
        else if (kartNo.size() > 20)
            hata = Tr("Üretilen kart numarası alan genişliğini aşmaktadır. Müşteri kart "
                      "numaralama şablonunu kontrol ediniz.");
        if (!hata.isEmpty()) {
            tx.Rollback();
            return 0;
        }
        m.insert(QStringLiteral("CARDNO"), kartNo);
    }
    const QDateTime simdi = Clock::CurrentNow();
    m.insert(QStringLiteral("TYPE_"), 1);
    m.insert(QStringLiteral("MODIFIEDDATE"), simdi);
    m.insert(QStringLiteral("TRANSFERED"), 0);
    // Trimmed to match the form in which MusteriKartiniDenetle looked for duplicates.
    m.insert(QStringLiteral("CARDNO"), m.value(QStringLiteral("CARDNO")).toString().trimmed());
    if (yeni) {
        m.insert(QStringLiteral("CONTROLGUID"), GuidOlustur());
        if (m.value(QStringLiteral("CREATEDDATE")).isNull())
            m.insert(QStringLiteral("CREATEDDATE"), simdi);
    }
    int ref = yazilan.iCustomerRef;
    QString neden;
    bool tamam = SatiriYaz(*db, Tablo("BV_CUSTOMER"), m, ref, neden);
    const TableDef &refTablo = Tablo("BV_CUSREFERENCE");
    // A stored row is written even when it has been emptied, so that cleared fields reach the
    // database. An empty row that was never stored is skipped.
    if (tamam && (yazilan.AileRef > 0 || DoluMu(yazilan.Aile))) {
        yazilan.Aile.insert(QStringLiteral("TYPE_"), 2);
        yazilan.Aile.insert(QStringLiteral("CUSTOMERREF"), ref);
        tamam = SatiriYaz(*db, refTablo, yazilan.Aile, yazilan.AileRef, neden);
    }
    for (int i = 0; tamam && i < 3; ++i) {
        QVariantMap &r = yazilan.Referanslar[size_t(i)];
        if (yazilan.ReferansRef[size_t(i)] <= 0 && !DoluMu(r))
            continue;
        r.insert(QStringLiteral("TYPE_"), 1);
        r.insert(QStringLiteral("LINENR"), i + 1);
        r.insert(QStringLiteral("CUSTOMERREF"), ref);
        tamam = SatiriYaz(*db, refTablo, r, yazilan.ReferansRef[size_t(i)], neden);
    }
    // A failed commit is handled like a failed write, so no reference is returned for a card that
    // was not kept.
    if (tamam && tx.IsActive() && !tx.Commit()) {
        tamam = false;
        neden = db->LastError();
    }
    if (!tamam) {
        if (tx.IsActive())
            tx.Rollback();
        // Nothing of the card was kept: the cashier sees why and keeps the entries.
        hata = HataMetni(neden);
        return 0;
    }
    yazilan.iCustomerRef = ref;
    kayit = yazilan;
    return ref;
}

// Looks for another customer with the same tax number. `haric` is the LOGICALREF of the card being
// edited, which would otherwise find itself. A blank number gives false without a query, so cards
// without one never count as duplicates.
bool AyniVergiNoluMusteriVarMi(const QString &vergiNo, int haric, Database *baglanti)
{
    const QString no = vergiNo.trimmed();
    if (no.isEmpty())
        return false;
    return KayitVarMi(baglanti,
                      QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER CC XXNOLOCKXX "
                                     "WHERE CC.TAXNR = :TAXNR AND CC.LOGICALREF <> :REF"),
                      {{QStringLiteral("TAXNR"), no}, {QStringLiteral("REF"), haric}});
}
