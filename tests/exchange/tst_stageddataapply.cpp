/*
 * Tests how staged head-office rows (BV_TMP tables) are applied to the store's live BV_ tables,
 * job type by job type. Hazirla generates CLNT_ rows and stages them, Uygula or IsTipiniUygula
 * applies them, and Satirlar turns the live and staged rows into sorted text so that they can be
 * compared as lists. Other tests insert a few staged rows by hand to follow single customers,
 * items or sound files. The rest cover rollback, error texts and the indexes after a large insert.
 * Staging has to come before applying, and the fixture holds the settings that both ways of
 * applying use.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include "Connections.h"
#include "DataModule.h"
#include "ExchangePorts.h"
#include "ExchangeWorkers.h"
#include "HeadOfficeGenerator.h"
#include "MesajKontrol.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "StagedValues.h"
#include "StagedDataApply.h"
#include "Staging.h"
#include "StagingCatalogue.h"
#include "StoreCreator.h"
#include "TestFixtures.h"

namespace {

// Looks up the staging table's definition by its name without prefix. Both results are static
// objects, so the returned reference stays valid; an unknown name gives an empty definition, whose
// columns are then all compared as text.
const TableDef &Tipler(const QString &taban)
{
    static const QList<TableDef> asama = AsamaTablolari();
    for (const TableDef &t : asama) {
        if (t.name == QStringLiteral("BV_TMP") + taban)
            return t;
    }
    static const TableDef bos;
    return bos;
}

// The rows of `tablo` that meet `kosul`, each as one text over `sutunlar`, sorted.
QStringList Satirlar(Database &db, const QString &tablo, const QString &taban,
                     const QStringList &sutunlar, const QString &kosul = {})
{
    Query q(db);
    const QString sql = QStringLiteral("SELECT ") + sutunlar.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM ") + tablo +
                        (kosul.isEmpty() ? QString() : QStringLiteral(" WHERE ") + kosul);
    // EXPECT is used because ASSERT needs a function returning void. After a failed query the loop
    // finds what it can and the test goes on.
    EXPECT_TRUE(q.OpenSql(sql)) << sql.toStdString() << ": " << q.LastError().toStdString();
    const TableDef &tipler = Tipler(taban);
    QStringList sonuc;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList s;
        // A name without a dot gives index -1, so the cut starts at 0 and keeps it whole; in
        // "C.CARDNO" the dot is at 1 and the cut starts at 2.
        for (const QString &c : sutunlar) {
            // "C.CARDNO" comes back as CARDNO.
            const QString ad = c.mid(c.indexOf(QLatin1Char('.')) + 1);
            const ColumnDef *cd = tipler.Column(ad);
            // The type comes from the staging definition for live and staged tables alike, so one
            // value has one text whichever table it was read from.
            s << AsamaDegeri(q.FieldByName(ad).Value(), cd ? cd->type : FieldType::String);
        }
        sonuc << s.join(QLatin1Char('|'));
    }
    // The query has no ORDER BY, so the rows are sorted here. Duplicates are kept, and a row
    // applied twice therefore makes the lists differ.
    sonuc.sort();
    return sonuc;
}

// Takes the columns the head office sends as the columns to compare. ISDEFAULT is left out, so a
// comparison through this list says nothing about that column.
QStringList Sutunlar(const QString &taban)
{
    QStringList s = MerkezSutunlari(QStringLiteral("CLNT_") + taban);
    s.removeAll(QStringLiteral("ISDEFAULT"));
    return s;
}

// Reads the first column of the first row as a number. No row gives -1, which keeps a missing row
// apart from a count of 0, while a NULL reads as 0.
int Sayi(Database &db, const QString &sql)
{
    Query q(db);
    EXPECT_TRUE(q.OpenSql(sql)) << sql.toStdString() << ": " << q.LastError().toStdString();
    return q.IsEmpty() ? -1 : q.FieldByName(q.Fields().first().name).Value().toInt();
}

class StagedDataApply : public EngineTest
{
protected:
    // The base set-up has to come first, and both databases are requested before any test body
    // runs.
    void SetUp() override
    {
        EngineTest::SetUp();
        Store();
        HeadOffice();
        // VerileriIsle is given no database, so it has to reach the store through these connection
        // settings.
        m_ayarlar.magaza = Store().Settings();
        m_ayarlar.sesKlasoru = m_folder.File(QStringLiteral("Sounds/"));
        // The store's one parameter row, with a counter no job may touch.
        ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_PARAMETERS (SOUNDNAME, DOCSEQ, "
                                                "FICHELIMIT) VALUES ('eski.wav', 41, 7)")));
    }

    // ASSERT leaves just this helper, not the test that called it. A caller that must stop on a
    // failed insert has to wrap the call in ASSERT_NO_FATAL_FAILURE, as the tests do for Hazirla.
    void Ekle(Database &db, const QString &tablo, const QStringList &sutunlar,
              const QList<QVariantList> &satirlar)
    {
        QString error;
        ASSERT_TRUE(InsertRows(db, tablo, sutunlar, satirlar, error))
            << tablo.toStdString() << ": " << error.toStdString();
    }
    void Calistir(Database &db, const QString &sql)
    {
        QString error;
        ASSERT_TRUE(db.Exec(sql, {}, &error)) << sql.toStdString() << ": " << error.toStdString();
    }

    // Fills the head-office tables of job `tip` afresh and stages them.
    void Hazirla(int tip, int satir, quint32 tohum)
    {
        // Checked before use, because an unknown job type would otherwise be dereferenced on the
        // next line.
        const IsTipiTanimi *is = IsTipiBul(tip);
        ASSERT_TRUE(is);
        // A copy, since the tables of job 7, the exchange rates, are added to it when the job also
        // brings the rates.
        QList<AsamaTablosu> tablolar = is->tablolar;
        if (is->kurlarDa)
            tablolar += IsTipiBul(7)->tablolar;
        QString error;
        // Each table gets its own seed: Hazirla(0, 40, 100) fills the first table with seed 100,
        // the second with 101, and so on. A caller that wants fresh rows must start beyond the
        // seeds already used.
        for (const AsamaTablosu &t : tablolar) {
            Calistir(HeadOffice(), QStringLiteral("DELETE FROM ") + t.kaynak);
            ASSERT_TRUE(FillHeadOfficeTable(HeadOffice(), t.kaynak, satir, tohum++, error))
                << error.toStdString();
        }
        // The generator's names hold no path, but some are NULL beside a sound.
        Calistir(HeadOffice(), QStringLiteral("UPDATE CLNT_PARAMETERS SET SOUNDNAME = 'bip.wav', "
                                              "SOUNDNAME2 = 'dit.wav'"));
        QString hata;
        // A false result means success here, the opposite of Uygula below.
        ASSERT_FALSE(MerkezVerisiniAktar(tip, HeadOffice(), Store(), hata)) << hata.toStdString();
    }

    // Takes the route through VerileriIsle, which also applies the rates after an items job. Tests
    // that call IsTipiniUygula hand over the open store themselves.
    bool Uygula(int tip, QString &hata) { return VerileriIsle(tip, m_ayarlar, hata); }

    TVeriIslemeAyarlari m_ayarlar;
};

// A table by its name without BV_ or BV_TMP, and the rows the job may replace in it. An empty
// condition means the whole table; any other is used as it stands for the staged and live rows,
// and negated for the rows that must stay.
struct Degisim
{
    const char *taban;
    const char *kosul;
};
struct IsDurumu
{
    int tip;
    std::vector<Degisim> tablolar;
};

// The jobs run in this order on one store, so each starts from what the one before it left. Jobs
// 0, 2, 3 and 4 are applied in other tests, and job 0 also fills the store at the start of this
// one.
const IsDurumu kDegistirenIsler[] = {
    {1,
     {{"ACTITEMS", ""},
      {"BARCODE", ""},
      {"ITMCASE", ""},
      {"ITEMLIMITS", ""},
      {"ITEMS", ""},
      {"SHORTKEYDEF", "TYPE_ IN (1,2)"},
      {"VARIANT", ""},
      {"VRNTCHARASGN", ""},
      {"EXCHANGE", ""}}}, // the rates follow the items
    {5, {{"CUSTPRICES", ""}, {"CARDS", "TYPE_ IN (11)"}}},
    {6, {{"ITMSPECODES", ""}}},
    {7, {{"EXCHANGE", ""}}},
    {8, {{"CURRENCYLIST", ""}}},
    {9, {{"CARDS", "TYPE_ = 3"}}},
    {10, {{"CARDS", "TYPE_ IN (4,6)"}}}, // the staged type 13 stays out
    {11, {{"CITY", ""}, {"COUNTRY", ""}, {"TOWN", ""}}},
    {12, {{"CARDS", "TYPE_ IN (1,2,5)"}}},
    {13, {{"SHORTKEYDEF", "TYPE_ = 0"}}},
    {14, {{"PROMOTION", "TYPE_ = 0"}}},
    {15, {{"PROMOTION", "TYPE_ = 1"}}},
    {16, {{"HEADER", "TYPE_ = 3"}}},
    {17, {{"PAYLINES", ""}, {"PAYPLANS", ""}}},
    {18, {{"ITMSERIALS", ""}}},
    {19, {{"USERS", "TYPE_ = 2"}}},
    {20, {{"SHORTKEYDEF", "TYPE_ = 3"}}},
    {22,
     {{"HEADER", "TYPE_ IN (0,1,2)"},
      {"SALESDEF", "TYPE_ IN (0,1,2)"},
      {"DEPARTMENT", ""},
      {"DESIGN", "TYPE_ IN (7,10,22)"},
      {"CARDS", "TYPE_ IN (7,9,10,12)"}}},
    {24, {{"EINVUSERS", ""}}},
};

// After the all-data job every job type's staged rows replace the rows it names,
// and every other row of its tables stays as it was.
TEST_P(StagedDataApply, EveryJobReplacesTheRowsItNamesAndKeepsTheRest)
{
    // Filling all tables first gives the later jobs both rows to replace and rows to keep; on an
    // empty store the check of the remaining rows would prove nothing.
    ASSERT_NO_FATAL_FAILURE(Hazirla(0, 40, 100));
    QString hata;
    ASSERT_TRUE(Uygula(0, hata)) << hata.toStdString();

    // The first job starts at seed 500 and the next at 550. The step of 50 leaves room for one
    // seed per table, so a job's new rows are generated from other seeds than the rows already in
    // the store.
    quint32 tohum = 500;
    for (const IsDurumu &d : kDegistirenIsler) {
        SCOPED_TRACE(d.tip);
        // The rows outside the condition must be read before the job is applied, as they are the
        // expected value afterwards. Tables replaced whole have no such rows and get no entry.
        QMap<QString, QStringList> digerleri;
        for (const Degisim &t : d.tablolar) {
            const QString taban = QLatin1String(t.taban);
            const QString kosul = QLatin1String(t.kosul);
            if (!kosul.isEmpty())
                digerleri[taban] = Satirlar(Store(), QStringLiteral("BV_") + taban, taban,
                                            Sutunlar(taban), QStringLiteral("NOT (") + kosul + ')');
        }
        ASSERT_NO_FATAL_FAILURE(Hazirla(d.tip, 40, tohum));
        tohum += 50;
        ASSERT_TRUE(Uygula(d.tip, hata)) << hata.toStdString();
        EXPECT_TRUE(hata.isEmpty());
        for (const Degisim &t : d.tablolar) {
            const QString taban = QLatin1String(t.taban);
            const QString kosul = QLatin1String(t.kosul);
            const QStringList sutunlar = Sutunlar(taban);
            const QStringList staged =
                Satirlar(Store(), QStringLiteral("BV_TMP") + taban, taban, sutunlar, kosul);
            // Two empty lists would compare equal, so the condition must match at least one staged
            // row for the next check to mean anything.
            EXPECT_FALSE(staged.isEmpty()) << t.taban;
            EXPECT_EQ(Satirlar(Store(), QStringLiteral("BV_") + taban, taban, sutunlar, kosul),
                      staged)
                << t.taban;
            if (!kosul.isEmpty()) {
                EXPECT_EQ(Satirlar(Store(), QStringLiteral("BV_") + taban, taban, sutunlar,
                                   QStringLiteral("NOT (") + kosul + ')'),
                          digerleri.value(taban))
                    << t.taban << " outside " << t.kosul;
            }
        }
    }
}

// The all-data job empties what the head office sends and keeps what the
// till made: its own customers, cards of type 8, users and designs of other kinds.
TEST_P(StagedDataApply, TheAllDataJobKeepsWhatTheTillMade)
{
    // KASA1 and KASA2 show that a CRM reference of 0 and a missing one both mark a customer made
    // at the till, while 77 marks ESKI as coming from the head office.
    Ekle(Store(), QStringLiteral("BV_CUSTOMER"), {"CARDNO", "LOGOCRMREF"},
         {{QStringLiteral("KASA1"), 0},
          {QStringLiteral("KASA2"), QVariant()},
          {QStringLiteral("ESKI"), 77}});
    Ekle(Store(), QStringLiteral("BV_CARDS"), {"TYPE_", "CODE"},
         {{8, QStringLiteral("K8")}, {3, QStringLiteral("K3")}});
    Ekle(Store(), QStringLiteral("BV_USERS"), {"TYPE_", "CODE"},
         {{1, QStringLiteral("U1")}, {2, QStringLiteral("U2")}});
    Ekle(Store(), QStringLiteral("BV_DESIGN"), {"TYPE_", "NAME_"},
         {{5, QStringLiteral("Fatura")}, {10, QStringLiteral("Izgara")}});
    Ekle(Store(), QStringLiteral("BV_EINVUSERS"), {"TAXNR"}, {{QStringLiteral("111")}});
    ASSERT_NO_FATAL_FAILURE(Hazirla(0, 32, 11));
    // These changes come after Hazirla has staged the tables, so the data must be staged a second
    // time below. The emptied list lets the test see what job 0 does when no taxpayers are sent.
    Calistir(HeadOffice(), QStringLiteral("DELETE FROM CLNT_EINVUSERS"));
    // Every head-office customer has its CRM reference.
    Calistir(HeadOffice(),
             QStringLiteral("UPDATE CLNT_CUSTOMER SET LOGOCRMREF = LOGICALREF + 1000"));
    QString hata;
    ASSERT_FALSE(MerkezVerisiniAktar(0, HeadOffice(), Store(), hata)) << hata.toStdString();
    ASSERT_TRUE(Uygula(0, hata)) << hata.toStdString();

    // This finds just the till's two customers because all head-office customers were given a
    // reference of LOGICALREF + 1000.
    EXPECT_EQ(
        Satirlar(Store(), "BV_CUSTOMER", "CUSTOMER", {"CARDNO"}, "COALESCE(LOGOCRMREF, 0) = 0"),
        (QStringList{"KASA1", "KASA2"}));
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_CUSTOMER WHERE CARDNO = 'ESKI'"), 0);
    // The total catches what the names above cannot: a staged customer that was lost or applied
    // twice. The 2 stands for KASA1 and KASA2.
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_CUSTOMER"),
              2 + Sayi(Store(), "SELECT COUNT(*) FROM BV_TMPCUSTOMER"));
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_CARDS WHERE CODE = 'K8'"), 1);
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_CARDS WHERE CODE = 'K3'"), 0);
    // Cards of type 8 are left out on both sides, as K8 stays in the store without being staged.
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_CARDS WHERE TYPE_ <> 8"),
              Sayi(Store(), "SELECT COUNT(*) FROM BV_TMPCARDS WHERE TYPE_ <> 8"));
    EXPECT_EQ(Satirlar(Store(), "BV_USERS", "USERS", {"CODE"}, "TYPE_ = 1 AND CODE = 'U1'"),
              QStringList{"U1"});
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_USERS WHERE CODE = 'U2'"), 0);
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_DESIGN WHERE NAME_ = 'Fatura'"), 1);
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_DESIGN WHERE NAME_ = 'Izgara'"), 0);
    // Type 5 is left out because Fatura stays. The staged side has no condition, so a staged
    // design of type 5 would make the lists differ.
    EXPECT_EQ(Satirlar(Store(), "BV_DESIGN", "DESIGN", Sutunlar("DESIGN"), "TYPE_ <> 5"),
              Satirlar(Store(), "BV_TMPDESIGN", "DESIGN", Sutunlar("DESIGN")));
    // An all-data job sends the whole taxpayer list, even an empty one.
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_EINVUSERS"), 0);
    EXPECT_EQ(Satirlar(Store(), "BV_PROMOTION", "PROMOTION", Sutunlar("PROMOTION")),
              Satirlar(Store(), "BV_TMPPROMOTION", "PROMOTION", Sutunlar("PROMOTION")));
    // The parameter row is updated rather than replaced, so the counter that SetUp put there has
    // to survive.
    EXPECT_EQ(Sayi(Store(), "SELECT DOCSEQ FROM BV_PARAMETERS"), 41);
}

// The customers of the head office and their references; a store without
// customers of its own is emptied whole, so no reference is left twice.
TEST_P(StagedDataApply, CustomersComeWithTheirReferencesOnTheStoresKeys)
{
    // The last case runs the same data through job 0, which has to treat customers and references
    // as job 3 does.
    const struct
    {
        const char *ad;
        bool kasaMusterisi;
        int tip;
    } kDurumlar[] = {{"with till customers", true, 3},
                     {"without till customers", false, 3},
                     {"all data", true, 0}};
    for (const auto &d : kDurumlar) {
        SCOPED_TRACE(d.ad);
        // The rounds share one store, so the live and staged tables of the round before have to be
        // cleared.
        for (const char *t :
             {"BV_CUSTOMER", "BV_CUSREFERENCE", "BV_TMPCUSTOMER", "BV_TMPCUSREFERENCE"})
            Calistir(Store(), QStringLiteral("DELETE FROM ") + QLatin1String(t));
        Ekle(Store(), QStringLiteral("BV_CUSTOMER"), {"CARDNO", "LOGOCRMREF"},
             {{QStringLiteral("ESKI"), 5}});
        if (d.kasaMusterisi)
            Ekle(Store(), QStringLiteral("BV_CUSTOMER"), {"CARDNO", "LOGOCRMREF"},
                 {{QStringLiteral("KASA"), 0}});
        Query q(Store());
        // The database assigns LOGICALREF, so the keys are read back before references can be
        // attached. Every customer present gets one reference named Eski, which should survive for
        // the till's customer alone.
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER")));
        QList<QVariantList> eskiRef;
        for (q.First(); !q.Eof(); q.Next())
            eskiRef << QVariantList{q.FieldByName("LOGICALREF").Value(), QStringLiteral("Eski")};
        Ekle(Store(), QStringLiteral("BV_CUSREFERENCE"), {"CUSTOMERREF", "NAME"}, eskiRef);
        Ekle(Store(), QStringLiteral("BV_TMPCUSTOMER"), {"CARDNO", "LOGOCRMREF", "NAME_"},
             {{QStringLiteral("M5"), 5, QStringLiteral("Ayşe")},
              {QStringLiteral("M6"), 6, QStringLiteral("Şükrü")}});
        // Staged references name their customer by CRM reference, not by the store's key. Those
        // with 0 and 9 match no staged customer and must not arrive; a reference of 0 must not be
        // joined to KASA either, whose own value is 0.
        Ekle(Store(), QStringLiteral("BV_TMPCUSREFERENCE"), {"LOGOCRMREF", "NAME", "LINENR"},
             {{5, QStringLiteral("Kefil A"), 1},
              {5, QStringLiteral("Kefil B"), 2},
              {6, QStringLiteral("Kefil C"), 1},
              {0, QStringLiteral("Sahipsiz"), 1},
              {9, QStringLiteral("Müşterisiz"), 1}});
        QString hata;
        ASSERT_TRUE(IsTipiniUygula(d.tip, Store(), m_ayarlar, hata)) << hata.toStdString();

        EXPECT_EQ(Satirlar(Store(), "BV_CUSTOMER", "CUSTOMER", {"CARDNO"}),
                  d.kasaMusterisi ? (QStringList{"KASA", "M5", "M6"}) : (QStringList{"M5", "M6"}));
        // Each reference on the new key of its customer; the till customer's own stay.
        EXPECT_EQ(Satirlar(Store(),
                           "BV_CUSREFERENCE R INNER JOIN BV_CUSTOMER C ON C.LOGICALREF = "
                           "R.CUSTOMERREF",
                           "CUSREFERENCE", {"C.CARDNO", "R.NAME"}),
                  d.kasaMusterisi
                      ? (QStringList{"KASA|Eski", "M5|Kefil A", "M5|Kefil B", "M6|Kefil C"})
                      : (QStringList{"M5|Kefil A", "M5|Kefil B", "M6|Kefil C"}));
        // The join above hides references whose customer is gone, so the plain count looks for
        // leftovers: three staged ones, plus KASA's own in the cases that have it.
        EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_CUSREFERENCE"), d.kasaMusterisi ? 4 : 3);
    }
}

// The customer delta: changed customers by their card numbers, removed ones
// (STATUS other than 0) never come back, nor do their references.
TEST_P(StagedDataApply, TheCustomerDeltaReplacesByCardAndRemovesWhatItMarks)
{
    Ekle(Store(), QStringLiteral("BV_CUSTOMER"), {"CARDNO", "LOGOCRMREF", "NAME_"},
         {{QStringLiteral("A"), 1, QStringLiteral("eski A")},
          {QStringLiteral("B"), 2, QStringLiteral("eski B")},
          {QStringLiteral("C"), 3, QStringLiteral("eski C")}});
    Query q(Store());
    // The old references are named after the CRM reference, R1 for customer A, so that the later
    // checks can tell whose they were whatever key they had.
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT LOGICALREF, LOGOCRMREF FROM BV_CUSTOMER")));
    QList<QVariantList> refs;
    for (q.First(); !q.Eof(); q.Next())
        refs << QVariantList{q.FieldByName("LOGICALREF").Value(),
                             QStringLiteral("R%1").arg(q.FieldByName("LOGOCRMREF").AsString())};
    Ekle(Store(), QStringLiteral("BV_CUSREFERENCE"), {"CUSTOMERREF", "NAME"}, refs);
    // Status 0 replaces A and adds D, status 1 removes B, and C is not in the delta at all.
    Ekle(Store(), QStringLiteral("BV_TMPCUSTOMERCHANGE"),
         {"CARDNO", "LOGOCRMREF", "STATUS", "NAME_"},
         {{QStringLiteral("A"), 1, 0, QStringLiteral("yeni A")},
          {QStringLiteral("B"), 2, 1, QStringLiteral("silinen B")},
          {QStringLiteral("D"), 4, 0, QStringLiteral("yeni D")}});
    // B's reference is staged although B is being removed, and C's is staged although its card did
    // not change. The first must be dropped and the second applied.
    Ekle(Store(), QStringLiteral("BV_TMPCUSREFERENCECHANGE"), {"LOGOCRMREF", "NAME"},
         {{1, QStringLiteral("R1 yeni")},
          {2, QStringLiteral("R2 yeni")},
          {3, QStringLiteral("R3 yeni")},
          {4, QStringLiteral("R4 yeni")}});
    QString hata;
    ASSERT_TRUE(IsTipiniUygula(4, Store(), m_ayarlar, hata)) << hata.toStdString();
    EXPECT_EQ(Satirlar(Store(), "BV_CUSTOMER", "CUSTOMER", {"CARDNO", "NAME_"}),
              (QStringList{"A|yeni A", "C|eski C", "D|yeni D"}));
    // C kept its card; only its references changed.
    EXPECT_EQ(Satirlar(Store(),
                       "BV_CUSREFERENCE R INNER JOIN BV_CUSTOMER C ON C.LOGICALREF = "
                       "R.CUSTOMERREF",
                       "CUSREFERENCE", {"C.CARDNO", "R.NAME"}),
              (QStringList{"A|R1 yeni", "C|R3 yeni", "D|R4 yeni"}));
    // The pattern matches both the old "R2" and the staged "R2 yeni", and the query has no join,
    // so a reference left without a customer would be counted too.
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_CUSREFERENCE WHERE NAME LIKE 'R2%'"), 0)
        << "the removed customer's references go and never come back";
}

// The items delta touches the items it names, in every item table, and only the
// item keys among the shortcut keys.
TEST_P(StagedDataApply, TheItemDeltaReplacesTheItemsItNames)
{
    // Item 1 is in the delta, item 2 is not, and item 3 is new.
    Ekle(Store(), QStringLiteral("BV_ITEMS"), {"ITEMREF", "ITEMNAME"},
         {{1, QStringLiteral("bir")}, {2, QStringLiteral("iki")}});
    // Item 1 has two barcodes and the delta brings one. Ending with 113 alone shows that old
    // barcodes go by item and are not matched by their own value.
    Ekle(Store(), QStringLiteral("BV_BARCODE"), {"ITEMREF", "BARCODE"},
         {{1, QStringLiteral("111")}, {1, QStringLiteral("112")}, {2, QStringLiteral("222")}});
    Ekle(Store(), QStringLiteral("BV_SHORTKEYDEF"), {"TYPE_", "ITEMREF", "LINENR"},
         {{0, 1, 1}, {1, 1, 2}, {2, 2, 3}});
    Ekle(Store(), QStringLiteral("BV_ITMCASE"), {"MAINITEMREF", "ITEMREF"}, {{9, 9}});
    Ekle(Store(), QStringLiteral("BV_TMPITEMSCHANGE"), {"ITEMREF", "ITEMNAME"},
         {{1, QStringLiteral("bir yeni")}, {3, QStringLiteral("üç")}});
    Ekle(Store(), QStringLiteral("BV_TMPBARCODECHANGE"), {"ITEMREF", "BARCODE"},
         {{1, QStringLiteral("113")}});
    Ekle(Store(), QStringLiteral("BV_TMPSHORTKEYDEFCHANGE"), {"TYPE_", "ITEMREF", "LINENR"},
         {{1, 1, 7}});
    // Cases come from the full staging table, not from one ending in CHANGE, and replace the live
    // table whole: the row for item 9 goes although the delta does not name that item.
    Ekle(Store(), QStringLiteral("BV_TMPITMCASE"), {"MAINITEMREF", "ITEMREF"}, {{1, 3}});
    QString hata;
    ASSERT_TRUE(IsTipiniUygula(2, Store(), m_ayarlar, hata)) << hata.toStdString();
    EXPECT_EQ(Satirlar(Store(), "BV_ITEMS", "ITEMS", {"ITEMREF", "ITEMNAME"}),
              (QStringList{"1|bir yeni", "2|iki", "3|üç"}));
    EXPECT_EQ(Satirlar(Store(), "BV_BARCODE", "BARCODE", {"ITEMREF", "BARCODE"}),
              (QStringList{"1|113", "2|222"}));
    EXPECT_EQ(Satirlar(Store(), "BV_SHORTKEYDEF", "SHORTKEYDEF", {"TYPE_", "ITEMREF", "LINENR"}),
              (QStringList{"0|1|1", "1|1|7", "2|2|3"}));
    EXPECT_EQ(Satirlar(Store(), "BV_ITMCASE", "ITMCASE", {"MAINITEMREF", "ITEMREF"}),
              QStringList{"1|3"});
}

TEST_P(StagedDataApply, AnEmptyTaxpayerListKeepsTheStoresOwn)
{
    Ekle(Store(), QStringLiteral("BV_EINVUSERS"), {"TAXNR"}, {{QStringLiteral("111")}});
    QString hata;
    // Nothing is staged yet. Unlike job 0, this job takes an empty list as nothing received, so it
    // succeeds and leaves 111 in place.
    ASSERT_TRUE(IsTipiniUygula(24, Store(), m_ayarlar, hata)) << hata.toStdString();
    EXPECT_EQ(Satirlar(Store(), "BV_EINVUSERS", "EINVUSERS", {"TAXNR"}), QStringList{"111"});
    Ekle(Store(), QStringLiteral("BV_TMPEINVUSERS"), {"TAXNR"},
         {{QStringLiteral("222")}, {QStringLiteral("333")}});
    // With rows staged the list is replaced, not merged, so 111 is gone.
    ASSERT_TRUE(IsTipiniUygula(24, Store(), m_ayarlar, hata)) << hata.toStdString();
    EXPECT_EQ(Satirlar(Store(), "BV_EINVUSERS", "EINVUSERS", {"TAXNR"}),
              (QStringList{"222", "333"}));
}

// Every staged parameter reaches the store's row in one statement; the sound
// files go into the sounds folder under plain names only.
TEST_P(StagedDataApply, ParametersAndSoundFiles)
{
    const QStringList sutunlar = Sutunlar(QStringLiteral("PARAMETERS"));
    QString error;
    // Three staged rows make it possible to see below that the one with the highest LOGICALREF is
    // applied.
    ASSERT_TRUE(FillHeadOfficeTable(HeadOffice(), QStringLiteral("CLNT_PARAMETERS"), 3, 9, error))
        << error.toStdString();
    QString hata;
    ASSERT_FALSE(MerkezVerisiniAktar(22, HeadOffice(), Store(), hata)) << hata.toStdString();
    // The length is given because the contents hold a zero byte, at which a QByteArray built from
    // the plain literal would end. It also shows whether the contents survive the database and the
    // file as binary.
    const QByteArray ses("RIFF\0\1\2ses", 10);
    const QByteArray ses2("RIFF\0ikinci", 11);

    const struct
    {
        const char *ad;
        // A name is judged only where there are contents to write: "../x.wav" without contents
        // passes, while an empty name with contents fails. A NULL name without contents is simply
        // no sound.
        QVariant ad1, icerik1, ad2, icerik2;
        bool tamam;
    } kDurumlar[] = {
        {"two files", QStringLiteral("bip.wav"), ses, QStringLiteral("Çan sesi.wav"), ses2, true},
        {"no second file", QStringLiteral("bip2.wav"), ses, QStringLiteral("../x.wav"),
         QVariant(QMetaType::fromType<QByteArray>()), true},
        {"parent folder", QStringLiteral("../bip.wav"), ses, QVariant(), QVariant(), false},
        {"a path", QStringLiteral("alt/bip.wav"), ses, QVariant(), QVariant(), false},
        {"a back slash", QStringLiteral("..\\bip.wav"), ses, QVariant(), QVariant(), false},
        {"a drive", QStringLiteral("C:bip.wav"), ses, QVariant(), QVariant(), false},
        {"no name", QStringLiteral(""), ses, QVariant(), QVariant(), false},
        {"no name at all", QVariant(QMetaType::fromType<QString>()), QVariant(), QVariant(),
         QVariant(), true},
    };
    for (const auto &d : kDurumlar) {
        SCOPED_TRACE(d.ad);
        // Removing the folder keeps the files of the round before out of the count, and a
        // successful round shows that the job creates it again.
        QDir(m_ayarlar.sesKlasoru).removeRecursively();
        Calistir(Store(), "UPDATE BV_PARAMETERS SET FICHELIMIT = 7, SOUNDNAME = 'eski.wav'");
        // A plain QVariant has no type, so a null is replaced by a typed one and bound as text or
        // as binary to match its column.
        const auto bos = [](const QVariant &v, QMetaType tip) {
            return v.isNull() ? QVariant(tip) : v;
        };
        const QMetaType metin = QMetaType::fromType<QString>();
        const QMetaType ikili = QMetaType::fromType<QByteArray>();
        Query p(Store());
        // All staged rows get the same sounds and limit, so it does not matter here which of them
        // the job picks. The 123.5 differs from the 7 in the live row, which makes an update
        // visible.
        ASSERT_TRUE(p.ExecSql(QStringLiteral("UPDATE BV_TMPPARAMETERS SET SOUNDNAME = :A1, "
                                             "SOUNDBINARY = :I1, SOUNDNAME2 = :A2, "
                                             "SOUNDBINARY2 = :I2, FICHELIMIT = 123.5"),
                              {{"A1", bos(d.ad1, metin)},
                               {"I1", bos(d.icerik1, ikili)},
                               {"A2", bos(d.ad2, metin)},
                               {"I2", bos(d.icerik2, ikili)}}))
            << p.LastError().toStdString();
        const bool tamam = IsTipiniUygula(0, Store(), m_ayarlar, hata);
        EXPECT_EQ(tamam, d.tamam) << hata.toStdString();
        if (!d.tamam) {
            EXPECT_TRUE(hata.startsWith(QStringLiteral("Ses dosyası adı geçersiz")))
                << hata.toStdString();
            // Still 7 and not 123.5, so a rejected file name undoes the database part of the job
            // as well.
            EXPECT_EQ(Sayi(Store(), "SELECT FICHELIMIT FROM BV_PARAMETERS"), 7) << "rolled back";
            // The folder may be missing or empty after a rejected name, but must not hold a file.
            EXPECT_FALSE(QDir(m_ayarlar.sesKlasoru).exists() &&
                         !QDir(m_ayarlar.sesKlasoru).isEmpty());
            // Nothing reached the folder above the sounds.
            EXPECT_FALSE(QFile::exists(m_folder.File(QStringLiteral("bip.wav"))));
            continue;
        }
        // The last staged row's values, every listed column but the sounds' contents.
        QStringList beklenen = sutunlar;
        // The contents go to files, so these two columns are not expected in the live row; the
        // names are still compared.
        beklenen.removeAll(QStringLiteral("SOUNDBINARY"));
        beklenen.removeAll(QStringLiteral("SOUNDBINARY2"));
        EXPECT_EQ(Satirlar(Store(), "BV_PARAMETERS", "PARAMETERS", beklenen),
                  Satirlar(Store(), "BV_TMPPARAMETERS", "PARAMETERS", beklenen,
                           "LOGICALREF = (SELECT MAX(LOGICALREF) FROM BV_TMPPARAMETERS)"));
        EXPECT_EQ(Sayi(Store(), "SELECT DOCSEQ FROM BV_PARAMETERS"), 41);
        if (!d.icerik1.isNull()) {
            QFile f(QDir(m_ayarlar.sesKlasoru).filePath(d.ad1.toString()));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            EXPECT_EQ(f.readAll(), d.icerik1.toByteArray());
        }
        const QStringList dosyalar = QDir(m_ayarlar.sesKlasoru).entryList(QDir::Files);
        // One file per sound with contents, so the second case must leave one file although it has
        // two names. A folder that does not exist lists no files, which fits the last case.
        EXPECT_EQ(dosyalar.size(), int(!d.icerik1.isNull()) + int(!d.icerik2.isNull()))
            << dosyalar.join(',').toStdString();
    }
}

// A failing statement rolls the whole job back, and its text reaches the head
// office without the driver's tags; after an items job the rates fail alone.
TEST_P(StagedDataApply, AFailureRollsTheJobBackWithACleanText)
{
    // One item and one rate that are in no staged data, so a rollback can be told from a job that
    // was applied.
    Ekle(Store(), QStringLiteral("BV_ITEMS"), {"ITEMREF"}, {{1}});
    Ekle(Store(), QStringLiteral("BV_EXCHANGE"), {"CURCODE"}, {{QStringLiteral("EUR")}});
    ASSERT_NO_FATAL_FAILURE(Hazirla(1, 6, 31));
    // Makes inserts into a table fail with a text that begins with driver tags. On SQLite, FAIL
    // leaves the earlier changes and the transaction in place, so undoing them is left to the job.
    // On PostgreSQL the function is created without OR REPLACE and stays after unlocking, so a
    // table can be locked just once per database.
    const auto kilitle = [&](const char *tablo) {
        const QString t = QLatin1String(tablo);
        if (Store().GetBackend() == Backend::SQLite) {
            Calistir(Store(), QStringLiteral("CREATE TRIGGER NO_") + t +
                                  QStringLiteral(" BEFORE INSERT ON ") + t +
                                  QStringLiteral(" BEGIN SELECT RAISE(FAIL, "
                                                 "'[FireDAC][Phys][ODBC]") +
                                  t + QStringLiteral(" is locked'); END"));
        } else {
            Calistir(Store(), QStringLiteral("CREATE FUNCTION NO_") + t +
                                  QStringLiteral("() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                                 "'[FireDAC][Phys][ODBC]") +
                                  t + QStringLiteral(" is locked'; END $$ LANGUAGE plpgsql"));
            Calistir(Store(), QStringLiteral("CREATE TRIGGER NO_") + t +
                                  QStringLiteral(" BEFORE INSERT ON ") + t +
                                  QStringLiteral(" FOR EACH STATEMENT EXECUTE FUNCTION NO_") + t +
                                  QStringLiteral("()"));
        }
    };
    // PostgreSQL needs the table's name to drop a trigger, while SQLite does not accept it.
    const auto kilidiAc = [&](const char *tablo) {
        const QString t = QLatin1String(tablo);
        Calistir(Store(),
                 Store().GetBackend() == Backend::SQLite
                     ? QStringLiteral("DROP TRIGGER NO_") + t
                     : QStringLiteral("DROP TRIGGER NO_") + t + QStringLiteral(" ON ") + t);
    };
    // The variants come after the items: the items are back as they were.
    kilitle("BV_VARIANT");
    QString hata;
    EXPECT_FALSE(Uygula(1, hata));
    EXPECT_TRUE(hata.contains(QStringLiteral("BV_VARIANT is locked"))) << hata.toStdString();
    EXPECT_FALSE(hata.contains(QStringLiteral("[FireDAC]"))) << hata.toStdString();
    EXPECT_FALSE(hata.contains(QStringLiteral("[ODBC]"))) << hata.toStdString();
    // Back to the one item inserted at the start, not the staged ones, although the items had been
    // replaced before the variants failed.
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_ITEMS"), 1);
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_BARCODE"), 0);
    EXPECT_GT(Sayi(Store(), "SELECT COUNT(*) FROM BV_TMPITEMS"), 0) << "the staged rows stay";
    // The lock has to go before the next run, which would otherwise fail at the variants again and
    // never reach the rates.
    kilidiAc("BV_VARIANT");

    // The rates fail after the items were applied: the items stay, the job fails.
    kilitle("BV_EXCHANGE");
    // The result is false although the items are kept: the rates are applied after the items have
    // been committed, so their failure cannot undo them. The old EUR rate comes back by the
    // rollback of the rates alone.
    EXPECT_FALSE(Uygula(1, hata));
    EXPECT_TRUE(hata.contains(QStringLiteral("BV_EXCHANGE is locked"))) << hata.toStdString();
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_ITEMS"),
              Sayi(Store(), "SELECT COUNT(*) FROM BV_TMPITEMS"));
    EXPECT_EQ(Satirlar(Store(), "BV_EXCHANGE", "EXCHANGE", {"CURCODE"}), QStringList{"EUR"});
    kilidiAc("BV_EXCHANGE");

    // A job type the till does not apply says so.
    EXPECT_FALSE(IsTipiniUygula(23, Store(), m_ayarlar, hata));
    EXPECT_FALSE(hata.isEmpty());
}

// A large insert may build the table's indexes afresh: they are all there
// afterwards, and a failure after them still rolls everything back.
TEST_P(StagedDataApply, ALargeJobLeavesEveryIndexOfItsTables)
{
    // Reads the index names from the engine's own catalogue, in upper case because PostgreSQL
    // stores unquoted names in lower case. The names are compared, not the definitions.
    const auto indeksler = [&] {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(
            Store().GetBackend() == Backend::SQLite
                ? QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'index' AND "
                                 "tbl_name IN ('BV_ITEMS', 'BV_BARCODE') ORDER BY name")
                : QStringLiteral("SELECT UPPER(indexname) AS name FROM pg_indexes WHERE tablename "
                                 "IN ('bv_items', 'bv_barcode') ORDER BY 1")));
        QStringList ad;
        for (q.First(); !q.Eof(); q.Next())
            ad << q.FieldByName("name").Value().toString().toUpper();
        return ad;
    };
    const QStringList once = indeksler();
    // A minimum number guards against a query that finds nothing, since two empty lists would be
    // equal.
    ASSERT_GE(once.size(), 4);
    QList<QVariantList> urunler, barkodlar;
    // The counter serves as item reference and as the end of the barcode, so looking up B17777
    // must give 17777. That single query checks the pairing, and the count of 20001 shows that no
    // item was lost.
    for (int i = 1; i <= 20001; ++i) {
        urunler << QVariantList{i, QStringLiteral("U%1").arg(i)};
        barkodlar << QVariantList{i, QStringLiteral("B%1").arg(i)};
    }
    Ekle(Store(), QStringLiteral("BV_TMPITEMS"), {"ITEMREF", "ITEMCODE"}, urunler);
    Ekle(Store(), QStringLiteral("BV_TMPBARCODE"), {"ITEMREF", "BARCODE"}, barkodlar);
    QString hata;
    ASSERT_TRUE(IsTipiniUygula(1, Store(), m_ayarlar, hata)) << hata.toStdString();
    EXPECT_EQ(indeksler(), once);
    EXPECT_EQ(Sayi(Store(), "SELECT ITEMREF FROM BV_BARCODE WHERE BARCODE = 'B17777'"), 17777);
    EXPECT_EQ(Sayi(Store(), "SELECT COUNT(*) FROM BV_ITEMS"), 20001);
}

// Gives the TEST_P bodies above the engines to run on; a new test in this suite needs no further
// registration.
RUVO_ENGINE_TEST_SUITE(StagedDataApply);

} // namespace
