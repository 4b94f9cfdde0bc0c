#include "StagedDataApply.h"

#include <functional>

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include "Connections.h"
#include "DesignReception.h"
#include "MesajKontrol.h"
#include "PromotionPackage.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "Staging.h"
#include "StagingCatalogue.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "db/Query.h"

namespace {

using Adim = TUygulamaAdimi;

bool Calistir(Database &db, const QString &sql, QString &hata)
{
    return UygulamaSqlCalistir(db, sql, {}, hata);
}

Adim Sql(const QString &sql)
{
    return [sql](Database &db, QString &hata) { return Calistir(db, sql, hata); };
}

// The columns a staging table hands to its working table. The print designs'
// ISDEFAULT belongs to the design jobs alone; the working table has none.
QStringList Sutunlar(const QString &taban)
{
    QStringList s = MerkezSutunlari(QStringLiteral("CLNT_") + taban);
    if (taban == QLatin1String("DESIGN"))
        s.removeAll(QStringLiteral("ISDEFAULT"));
    return s;
}

QString Liste(const QStringList &sutunlar, const QString &onek = {})
{
    QStringList s;
    s.reserve(sutunlar.size());
    for (const QString &c : sutunlar)
        s << onek + c;
    return s.join(QStringLiteral(", "));
}

QString Kosul(const QString &kosul)
{
    return kosul.isEmpty() ? QString() : QStringLiteral(" WHERE ") + kosul;
}

// Staged rows from which a SQLite insert builds the table's indexes afresh.
constexpr qint64 kYenidenIndeksleme = 20000;

// SQLite keeps every index of a table current row by row; a large insert into
// a table with many of them (the customers have ten) takes a fraction of the
// time when they are built again after it. All of it is in the apply's
// transaction, so the other connections, in WAL mode, read the table as it
// was until the commit. A server keeps its indexes: there other tills read
// the table meanwhile, and would wait for the dropped ones.
Adim IndeksleriSonraKur(const QString &tablo, const QString &kaynak, const QString &kosul,
                        const Adim &ekle)
{
    return [=](Database &db, QString &hata) {
        if (db.GetBackend() != Backend::SQLite)
            return ekle(db, hata);
        Query sayi(db);
        BaglantidaSorguAc(QStringLiteral("SELECT COUNT(*) AS ADET FROM ") + kaynak + Kosul(kosul),
                          sayi, {}, &hata);
        if (!hata.isEmpty())
            return false;
        if (sayi.FieldByName(QStringLiteral("ADET")).Value().toLongLong() < kYenidenIndeksleme)
            return ekle(db, hata);
        Query indeksler(db);
        BaglantidaSorguAc(QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = "
                                         "'index' AND UPPER(tbl_name) = :T AND sql IS NOT NULL"),
                          indeksler, {{QStringLiteral("T"), tablo}}, &hata);
        if (!hata.isEmpty())
            return false;
        QStringList kurulacak;
        for (indeksler.First(); !indeksler.Eof(); indeksler.Next()) {
            const QString ad = indeksler.FieldByName(QStringLiteral("name")).Value().toString();
            if (!Calistir(db, QStringLiteral("DROP INDEX main.\"") + ad + QLatin1Char('"'), hata))
                return false;
            kurulacak << indeksler.FieldByName(QStringLiteral("sql")).Value().toString();
        }
        if (!ekle(db, hata))
            return false;
        for (const QString &sql : kurulacak) {
            if (!Calistir(db, sql, hata))
                return false;
        }
        return true;
    };
}

// Every staged row of `kaynak` (BV_TMP…) that meets `kosul` into BV_`taban`.
Adim Ekle(const QString &taban, const QString &kaynak, const QString &kosul = {})
{
    const QString sutunlar = Liste(Sutunlar(taban));
    return IndeksleriSonraKur(QStringLiteral("BV_") + taban, kaynak, kosul,
                              Sql(QStringLiteral("INSERT INTO BV_") + taban + QStringLiteral(" (") +
                                  sutunlar + QStringLiteral(") SELECT ") + sutunlar +
                                  QStringLiteral(" FROM ") + kaynak + Kosul(kosul)));
}

Adim Sil(const QString &taban, const QString &kosul = {})
{
    return Sql(QStringLiteral("DELETE FROM BV_") + taban + Kosul(kosul));
}

// Replace: the rows meeting `kosul` go, the staged rows meeting it come.
QList<Adim> Degistir(const QString &taban, const QString &kosul = {})
{
    return {Sil(taban, kosul), Ekle(taban, QStringLiteral("BV_TMP") + taban, kosul)};
}

// A delta of an item table: the rows of every item the delta names go, every
// delta row comes. `kosul` restricts both sides.
QList<Adim> Delta(const QString &taban, const QString &kosul = {})
{
    const QString delta = QStringLiteral("BV_TMP") + taban + QStringLiteral("CHANGE");
    const QString ek = kosul.isEmpty() ? QString() : kosul + QStringLiteral(" AND ");
    return {Sql(QStringLiteral("DELETE FROM BV_") + taban + QStringLiteral(" WHERE ") + ek +
                QStringLiteral("ITEMREF IN (SELECT ITEMREF FROM ") + delta + Kosul(kosul) +
                QLatin1Char(')')),
            Ekle(taban, delta, kosul)};
}

// The staged references of `kaynak` on the store's customers: the head office
// names a customer by its CRM reference, the store by its own key. `kosul`
// further restricts the references (alias R).
Adim ReferanslariEkle(const QString &kaynak, const QString &kosul = {})
{
    const QStringList sutunlar = Sutunlar(QStringLiteral("CUSREFERENCE"));
    QStringList hedef, kaynakSutun;
    for (const QString &c : sutunlar) {
        const bool anahtar = c == QLatin1String("LOGOCRMREF");
        hedef << (anahtar ? QStringLiteral("CUSTOMERREF") : c);
        kaynakSutun << (anahtar ? QStringLiteral("C.LOGICALREF") : QStringLiteral("R.") + c);
    }
    // A reference without a CRM reference would land on every customer made
    // at the till, who all have none.
    return IndeksleriSonraKur(
        QStringLiteral("BV_CUSREFERENCE"), kaynak, {},
        Sql(QStringLiteral("INSERT INTO BV_CUSREFERENCE (") + Liste(hedef) +
            QStringLiteral(") SELECT ") + Liste(kaynakSutun) + QStringLiteral(" FROM ") + kaynak +
            QStringLiteral(" R INNER JOIN BV_CUSTOMER C XXNOLOCKXX ON C.LOGOCRMREF = "
                           "R.LOGOCRMREF WHERE R.LOGOCRMREF > 0") +
            (kosul.isEmpty() ? QString() : QStringLiteral(" AND ") + kosul)));
}

const QString kMerkezMusterisi = QStringLiteral("COALESCE(LOGOCRMREF, 0) > 0");

// The head office's customers and their references; the customers made at the
// till (no CRM reference) stay. `bosaltilabilir`: when the store has none of
// those, the table is emptied whole.
QList<Adim> Musteriler(bool bosaltilabilir)
{
    QList<Adim> a;
    a << Sql(QStringLiteral("DELETE FROM BV_CUSREFERENCE WHERE CUSTOMERREF IN (SELECT LOGICALREF "
                            "FROM BV_CUSTOMER WHERE ") +
             kMerkezMusterisi + QLatin1Char(')'));
    a << [bosaltilabilir](Database &db, QString &hata) {
        if (bosaltilabilir) {
            Query q(db);
            const bool kasadaAcilan = BaglantidaSorguAc(
                db.GetDialect().FirstRows(QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER "
                                                         "WHERE COALESCE(LOGOCRMREF, 0) = 0"),
                                          1),
                q, {}, &hata);
            if (!hata.isEmpty())
                return false;
            if (!kasadaAcilan)
                return Calistir(db, QStringLiteral("DELETE FROM BV_CUSTOMER"), hata);
        }
        return Calistir(db, QStringLiteral("DELETE FROM BV_CUSTOMER WHERE ") + kMerkezMusterisi,
                        hata);
    };
    a << Ekle(QStringLiteral("CUSTOMER"), QStringLiteral("BV_TMPCUSTOMER"));
    a << ReferanslariEkle(QStringLiteral("BV_TMPCUSREFERENCE"));
    return a;
}

// The customer delta: a changed customer is removed by its card number and
// comes back only with STATUS 0; the changed references come back on customers
// that are there and that the delta does not remove.
QList<Adim> MusteriDeltasi()
{
    QList<Adim> a;
    a << Sql(QStringLiteral(
        "DELETE FROM BV_CUSREFERENCE WHERE CUSTOMERREF IN (SELECT LOGICALREF FROM BV_CUSTOMER "
        "WHERE LOGOCRMREF IN (SELECT LOGOCRMREF FROM BV_TMPCUSREFERENCECHANGE))"));
    a << Sql(QStringLiteral(
        "DELETE FROM BV_CUSTOMER WHERE CARDNO IN (SELECT CARDNO FROM BV_TMPCUSTOMERCHANGE)"));
    // The delta's STATUS stays with the delta: the customer table has none.
    a << Ekle(QStringLiteral("CUSTOMER"), QStringLiteral("BV_TMPCUSTOMERCHANGE"),
              QStringLiteral("STATUS = 0"));
    a << ReferanslariEkle(
        QStringLiteral("BV_TMPCUSREFERENCECHANGE"),
        QStringLiteral("(NOT EXISTS (SELECT 1 FROM BV_TMPCUSTOMERCHANGE D WHERE D.LOGOCRMREF = "
                       "R.LOGOCRMREF) OR EXISTS (SELECT 1 FROM BV_TMPCUSTOMERCHANGE D WHERE "
                       "D.LOGOCRMREF = R.LOGOCRMREF AND D.STATUS = 0))"));
    return a;
}

// The staged taxpayer list replaces the store's only when it holds a row: an
// empty list at the head office is no reason to forget the store's.
Adim EFaturaKullanicilari()
{
    return [](Database &db, QString &hata) {
        Query q(db);
        const bool var = BaglantidaSorguAc(
            db.GetDialect().FirstRows(QStringLiteral("SELECT LOGICALREF FROM BV_TMPEINVUSERS"), 1),
            q, {}, &hata);
        if (!hata.isEmpty())
            return false;
        if (!var)
            return true;
        for (const Adim &a : Degistir(QStringLiteral("EINVUSERS"))) {
            if (!a(db, hata))
                return false;
        }
        return true;
    };
}

QList<Adim> Tasarimlar()
{
    return Degistir(QStringLiteral("DESIGN"), QStringLiteral("TYPE_ IN (7,10,22)"));
}

QList<Adim> ParametrelerVeSesler(const QString &sesKlasoru)
{
    return {Sql(ParametreGuncellemeSql()), [sesKlasoru](Database &db, QString &hata) {
                return SesDosyalariniYaz(db, sesKlasoru, hata);
            }};
}

struct Plan
{
    QList<Adim> adimlar;
    Adim sonra; // after the commit
    bool var = false;
};

Plan PlanBul(int tip, const TVeriIslemeAyarlari &ayarlar)
{
    Plan p;
    p.var = true;
    QList<Adim> &a = p.adimlar;
    const auto hepsi = [&a](std::initializer_list<const char *> tablolar) {
        for (const char *t : tablolar)
            a << Degistir(QLatin1String(t));
    };
    const QString anaTus = QStringLiteral("TYPE_ IN (1,2)");
    switch (tip) {
    case 0:
        hepsi({"ACTITEMS", "BARCODE"});
        a << Sil(QStringLiteral("CARDS"), QStringLiteral("TYPE_ NOT IN (8)"))
          << Ekle(QStringLiteral("CARDS"), QStringLiteral("BV_TMPCARDS"));
        hepsi({"CITY", "COUNTRY", "CURRENCYLIST"});
        a << Musteriler(false);
        hepsi({"CUSTPRICES", "DEPARTMENT"});
        a << Tasarimlar();
        hepsi({"EINVUSERS", "EXCHANGE", "HEADER", "ITEMLIMITS", "ITEMS", "ITMCASE", "ITMSERIALS",
               "ITMSPECODES"});
        a << ParametrelerVeSesler(ayarlar.sesKlasoru);
        hepsi({"PAYLINES", "PAYPLANS"});
        a << [](Database &db, QString &hata) { return PromosyonKurallariniYaz(db, -1, hata); };
        p.sonra = [](Database &db, QString &) {
            PromosyonKurallariYazildi(db);
            return true;
        };
        hepsi({"SALESDEF", "SHORTKEYDEF", "TOWN"});
        a << Sil(QStringLiteral("USERS"), QStringLiteral("TYPE_ = 2"))
          << Ekle(QStringLiteral("USERS"), QStringLiteral("BV_TMPUSERS"));
        hepsi({"VARIANT", "VRNTCHARASGN"});
        break;
    case 1:
        hepsi({"ACTITEMS", "BARCODE", "ITMCASE", "ITEMLIMITS", "ITEMS"});
        a << Degistir(QStringLiteral("SHORTKEYDEF"), anaTus);
        hepsi({"VARIANT", "VRNTCHARASGN"});
        break;
    case 2:
        a << Delta(QStringLiteral("ACTITEMS")) << Delta(QStringLiteral("BARCODE"))
          << Degistir(QStringLiteral("ITMCASE")) << Delta(QStringLiteral("ITEMLIMITS"))
          << Delta(QStringLiteral("ITEMS"))
          // The item's PLU and shortcut keys of the other kinds are no item keys.
          << Delta(QStringLiteral("SHORTKEYDEF"), anaTus) << Delta(QStringLiteral("VARIANT"))
          << Delta(QStringLiteral("VRNTCHARASGN"));
        break;
    case 3:
        a << Musteriler(true);
        break;
    case 4:
        a << MusteriDeltasi();
        break;
    case 5:
        a << Degistir(QStringLiteral("CUSTPRICES"))
          << Degistir(QStringLiteral("CARDS"), QStringLiteral("TYPE_ IN (11)"));
        break;
    case 6:
        hepsi({"ITMSPECODES"});
        break;
    case 7:
        hepsi({"EXCHANGE"});
        break;
    case 8:
        hepsi({"CURRENCYLIST"});
        break;
    case 9:
        a << Degistir(QStringLiteral("CARDS"), QStringLiteral("TYPE_ = 3"));
        break;
    case 10:
        // The staged bank cards of type 13 are not the store's.
        a << Degistir(QStringLiteral("CARDS"), QStringLiteral("TYPE_ IN (4,6)"));
        break;
    case 11:
        hepsi({"CITY", "COUNTRY", "TOWN"});
        break;
    case 12:
        a << Degistir(QStringLiteral("CARDS"), QStringLiteral("TYPE_ IN (1,2,5)"));
        break;
    case 13:
        a << Degistir(QStringLiteral("SHORTKEYDEF"), QStringLiteral("TYPE_ = 0"));
        break;
    case 16:
        a << Degistir(QStringLiteral("HEADER"), QStringLiteral("TYPE_ = 3"));
        break;
    case 17:
        hepsi({"PAYLINES", "PAYPLANS"});
        break;
    case 18:
        hepsi({"ITMSERIALS"});
        break;
    case 19:
        a << Degistir(QStringLiteral("USERS"), QStringLiteral("TYPE_ = 2"));
        break;
    case 20:
        a << Degistir(QStringLiteral("SHORTKEYDEF"), QStringLiteral("TYPE_ = 3"));
        break;
    case 22:
        // Program information: receipt texts, weighed barcodes, departments,
        // parameters and sounds, designs and some card lists.
        a << Degistir(QStringLiteral("HEADER"), QStringLiteral("TYPE_ IN (0,1,2)"))
          << Degistir(QStringLiteral("SALESDEF"), QStringLiteral("TYPE_ IN (0,1,2)"));
        hepsi({"DEPARTMENT"});
        a << ParametrelerVeSesler(ayarlar.sesKlasoru) << Tasarimlar()
          << Degistir(QStringLiteral("CARDS"), QStringLiteral("TYPE_ IN (7,9,10,12)"));
        break;
    case 24:
        a << EFaturaKullanicilari();
        break;
    default:
        p.var = false;
        break;
    }
    return p;
}

} // namespace

bool UygulamaSqlCalistir(Database &magaza, const QString &sql, const SqlParams &params,
                         QString &hata)
{
    Query q(magaza);
    if (BaglantidaSqlCalistir(sql, q, params, &hata))
        return true;
    if (hata.isEmpty())
        hata = sql;
    return false;
}

bool AdimlariUygula(Database &magaza, const QList<TUygulamaAdimi> &adimlar, QString &hata,
                    const TUygulamaAdimi &sonra)
{
    hata.clear();
    const AsamaEki asama(magaza);
    if (!asama.Tamam()) {
        hata = HataMetniniTemizle(asama.Hata());
        return false;
    }
    Transaction islem(magaza);
    if (!islem.IsActive()) {
        hata = HataMetniniTemizle(magaza.LastError());
        return false;
    }
    QString neden;
    for (const TUygulamaAdimi &adim : adimlar) {
        if (!adim(magaza, neden)) {
            islem.Rollback();
            hata = HataMetniniTemizle(neden.isEmpty() ? magaza.TransactionError() : neden);
            return false;
        }
    }
    if (!islem.Commit()) {
        const QString commit = magaza.LastError();
        hata = HataMetniniTemizle(commit.isEmpty() ? magaza.TransactionError() : commit);
        return false;
    }
    if (sonra && !sonra(magaza, neden)) {
        hata = HataMetniniTemizle(neden);
        return false;
    }
    return true;
}

TVeriIslemeAyarlari VeriIslemeAyarlariniAl()
{
    TVeriIslemeAyarlari a;
    a.magaza = LocalConnectionSettings();
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    const QString ses = s ? s->SoundsFolder : Session().SoundsFolder;
    a.sesKlasoru = ses.isEmpty() ? ProgramFolder::File(QStringLiteral("Sounds/")) : ses;
    a.ayarDosyasi = AyarDosyasiYolu();
    a.guncelleme = GuncellemeAyarlariniAl();
    return a;
}

QString ParametreGuncellemeSql()
{
    QStringList atamalar;
    for (const QString &c : Sutunlar(QStringLiteral("PARAMETERS"))) {
        if (c == QLatin1String("SOUNDBINARY") || c == QLatin1String("SOUNDBINARY2"))
            continue;
        atamalar << c + QStringLiteral(" = (SELECT P.") + c +
                        QStringLiteral(" FROM BV_TMPPARAMETERS P WHERE P.LOGICALREF = "
                                       "(SELECT MAX(LOGICALREF) FROM BV_TMPPARAMETERS))");
    }
    // Without a staged row the parameters stay as they are.
    return QStringLiteral("UPDATE BV_PARAMETERS SET ") + atamalar.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE EXISTS (SELECT 1 FROM BV_TMPPARAMETERS)");
}

bool SesDosyasiAdiGecerli(const QString &ad)
{
    static const QRegularExpression surucu(QStringLiteral("^[A-Za-z]:"));
    return !ad.trimmed().isEmpty() && !ad.contains(QLatin1Char('/')) &&
           !ad.contains(QLatin1Char('\\')) && !ad.contains(QStringLiteral("..")) &&
           !surucu.match(ad).hasMatch();
}

bool SesDosyalariniYaz(Database &magaza, const QString &klasor, QString &hata)
{
    hata.clear();
    Query q(magaza);
    const bool var = BaglantidaSorguAc(
        magaza.GetDialect().FirstRows(QStringLiteral("SELECT SOUNDNAME, SOUNDNAME2, SOUNDBINARY, "
                                                     "SOUNDBINARY2 FROM BV_TMPPARAMETERS "
                                                     "ORDER BY LOGICALREF DESC"),
                                      1),
        q, {}, &hata);
    if (!var)
        return hata.isEmpty();
    for (const auto &[adSutunu, icerikSutunu] :
         {std::pair{"SOUNDNAME", "SOUNDBINARY"}, std::pair{"SOUNDNAME2", "SOUNDBINARY2"}}) {
        const QVariant icerik = q.FieldByName(QLatin1String(icerikSutunu)).Value();
        if (icerik.isNull())
            continue;
        const QString ad = q.FieldByName(QLatin1String(adSutunu)).Value().toString();
        // The head office names a file of the sounds folder, never a path.
        if (!SesDosyasiAdiGecerli(ad)) {
            hata = Tr("Ses dosyası adı geçersiz: ") + ad;
            return false;
        }
        const QDir dir(klasor);
        if (!dir.exists() && !QDir().mkpath(dir.absolutePath())) {
            hata = Tr("Ses klasörü oluşturulamadı: ") + dir.absolutePath();
            return false;
        }
        QSaveFile dosya(dir.filePath(ad));
        const QByteArray veri = icerik.toByteArray();
        if (!dosya.open(QIODevice::WriteOnly) || dosya.write(veri) != veri.size() ||
            !dosya.commit()) {
            hata = Tr("Ses dosyası yazılamadı: ") + dosya.fileName() + QStringLiteral(": ") +
                   dosya.errorString();
            return false;
        }
    }
    return true;
}

bool IsTipiniUygula(int tip, Database &magaza, const TVeriIslemeAyarlari &ayarlar, QString &hata)
{
    hata.clear();
    // The promotion packages move the rule generation on, so an open receipt
    // reads the new rules from its next line.
    if (tip == 14 || tip == 15) {
        if (PromosyonPaketiniUygula(magaza, tip - 14, hata))
            return true;
        hata = HataMetniniTemizle(hata);
        return false;
    }
    if (tip == 21)
        return ProgramGuncelle(magaza, ayarlar.guncelleme, hata);
    if (TasarimRaporTipi(tip) >= 0)
        return TasarimIsiniUygula(tip, magaza, ayarlar, hata);
    const Plan plan = PlanBul(tip, ayarlar);
    if (!plan.var) {
        hata = Tr("Bu iş tipi bu kasada uygulanamıyor: ") + QString::number(tip);
        return false;
    }
    return AdimlariUygula(magaza, plan.adimlar, hata, plan.sonra);
}

bool VerileriIsle(int tip, const TVeriIslemeAyarlari &ayarlar, QString &hata)
{
    hata.clear();
    QString neden;
    std::unique_ptr<Database> magaza = MerkezBaglantisiAc(ayarlar.magaza, &neden);
    if (!magaza) {
        hata = HataMetniniTemizle(neden);
        return false;
    }
    if (!IsTipiniUygula(tip, *magaza, ayarlar, hata))
        return false;
    // The items stay applied when the rates then fail; the job fails with them.
    if (tip == 1 || tip == 2)
        return IsTipiniUygula(7, *magaza, ayarlar, hata);
    return true;
}
