/*
 * Runs head-office staging jobs against real databases and compares the rows that land in the
 * store's staging tables with rows read straight from the head office. The fixture pairs the
 * engine test's store with a second, head-office database; most tests fill that one, run a job by
 * its number and then read both sides through the same text conversion. Other tests break a
 * column, block a delete or end a session in mid-read and check which staged rows survive. The
 * plain tests check the catalogue, the schema text, the staging file's path and the choice of copy
 * method without the fixture. The transfer call returns true on failure, so success is asserted
 * with ASSERT_FALSE.
 */
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "Connections.h"
#include "DataModule.h"
#include "HeadOfficeGenerator.h"
#include "MesajKontrol.h"
#include "PromotionPackage.h"
#include "Session.h"
#include "StagedValues.h"
#include "Staging.h"
#include "StagingCatalogue.h"
#include "StoreCreator.h"
#include "TestFixtures.h"

namespace {

// Built once and kept for the whole run, because Bul hands out pointers into the list and the
// fixture helpers go on using them.
const QList<TableDef> &Merkezler()
{
    static const QList<TableDef> l = MerkezAnaTablolari();
    return l;
}
const QList<TableDef> &Asamalar()
{
    static const QList<TableDef> l = AsamaTablolari();
    return l;
}

// Returns a pointer into the list it was given, so that list must outlive the result; a temporary
// list would leave it dangling. The name must match exactly, case included, and an unknown name
// gives null.
const TableDef *Bul(const QList<TableDef> &tablolar, const QString &ad)
{
    for (const TableDef &t : tablolar) {
        if (t.name == ad)
            return &t;
    }
    return nullptr;
}

// A value of one column in a form both engines give back alike.
QString Metin(const QVariant &v, const ColumnDef &c)
{
    // Both sides of a comparison go through this one conversion, chosen by the declared column
    // type and not by the type the driver happened to return.
    return AsamaDegeri(v, c.type);
}

// The ASSERT is the reason this returns void: GoogleTest leaves the function with a plain return.
// It leaves this helper alone, so after a failed fill the calling test is marked as failed but
// still runs on.
void MerkeziDoldur(Database &merkez, int satir, quint32 tohum)
{
    QString error;
    ASSERT_TRUE(FillHeadOffice(merkez, satir, tohum, error)) << error.toStdString();
}

// Store() comes from EngineTest and receives the staged rows; Merkez() is the source. Each test
// starts with an empty head-office schema and fills it itself, so row counts can be chosen per
// test.
class Staging : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Store();
        // The head office's engine depends on the environment variable alone: unset or empty gives
        // SQLite, any text gives PostgreSQL. The store's engine is not looked at here.
        m_ho = std::make_unique<TestDatabase>(qEnvironmentVariableIsEmpty("RUVO_TEST_PG")
                                                  ? QStringLiteral("sqlite")
                                                  : QStringLiteral("psql"),
                                              QStringLiteral("ruvo_ho"));
        ASSERT_TRUE(m_ho->Ok()) << m_ho->Error().toStdString();
        QString error;
        ASSERT_TRUE(CreateSchema(m_ho->Db(), SchemaSet::HeadOffice, false, error))
            << error.toStdString();
    }
    void TearDown() override
    {
        // Released before the base class tears down, the reverse of the order in SetUp.
        m_ho.reset();
        EngineTest::TearDown();
    }
    Database &Merkez() { return m_ho->Db(); }

    // The rows of `sql` with the columns of `tablo`, one text per row.
    static QStringList Satirlar(Database &db, const QString &sql, const QStringList &sutunlar,
                                const TableDef &tablo, bool tasarim22 = false)
    {
        Query q(db);
        // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal
        // form. A failed query is therefore recorded here and the helper carries on.
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        QStringList sonuc;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList s;
            for (const QString &c : sutunlar) {
                QVariant v = q.FieldByName(c).Value();
                // Applies to expected rows the renumbering that the job does for entries marked
                // tasarim22: a head-office row with TYPE_ 18 is expected in staging as 22, while a
                // row with TYPE_ 7 stays 7.
                if (tasarim22 && c == QStringLiteral("TYPE_") && !v.isNull() && v.toInt() == 18)
                    v = 22;
                // Each name in sutunlar must be a column of tablo, since the definition found here
                // is dereferenced at once.
                s << Metin(v, *tablo.Column(c));
            }
            // One row becomes one string, so TYPE_ 1 with MAJVERS 9 reads "1|9" and a whole table
            // can be compared as a list.
            sonuc << s.join(QLatin1Char('|'));
        }
        return sonuc;
    }

    // What job `tip` should leave in each of its staging tables, in staging order.
    QMap<QString, QStringList> Beklenen(const IsTipiTanimi &is)
    {
        // Keyed by staging table and not by source, since that is what the tests read back
        // afterwards.
        QMap<QString, QStringList> beklenen;
        QList<AsamaTablosu> tablolar = is.tablolar;
        // Jobs flagged kurlarDa also bring the exchange rates, whose tables are listed under job
        // 7. They are appended last, after the job's own tables.
        if (is.kurlarDa)
            tablolar += IsTipiBul(7)->tablolar;
        for (const AsamaTablosu &t : tablolar) {
            const TableDef *td = Bul(Merkezler(), t.kaynak);
            QString sql = QStringLiteral("SELECT * FROM ") + t.kaynak;
            if (!t.kosul.isEmpty())
                sql += QStringLiteral(" WHERE ") + t.kosul;
            // Appends and does not assign: when two entries of a job feed the same staging table,
            // their rows follow each other in catalogue order, each group sorted by its own
            // LOGICALREF. The filter in kosul limits the rows just as the job is expected to.
            beklenen[t.Hedef()] += Satirlar(Merkez(), sql + QStringLiteral(" ORDER BY LOGICALREF"),
                                            t.sutunlar, *td, t.tasarim22);
        }
        return beklenen;
    }
    QStringList Asama(const QString &hedef, const QStringList &sutunlar)
    {
        const TableDef *td = Bul(Asamalar(), hedef);
        EXPECT_TRUE(td) << hedef.toStdString();
        // Sorted by the key of the staged row, so the comparison also covers the order in which
        // the rows were staged, not just their content.
        return Satirlar(Store(),
                        QStringLiteral("SELECT * FROM ") + hedef +
                            QStringLiteral(" ORDER BY LOGICALREF"),
                        sutunlar, *td);
    }
    int Sayi(Database &db, const QString &sql)
    {
        Query q(db);
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        // Reads the first column of the first row under whatever name the engine gave it, because
        // the COUNT(*) queries set no alias and engines name that column differently.
        return q.FieldByName(q.Fields().first().name).Value().toInt();
    }

    // Owns the head-office database of one test; SetUp creates it and TearDown drops it.
    std::unique_ptr<TestDatabase> m_ho;
};

TEST(StagingCatalogue, JobTypesTablesAndColumns)
{
    const QList<TableDef> merkez = MerkezAnaTablolari();
    const QList<TableDef> asama = AsamaTablolari();
    int degisiklik = 0;
    // CLNT_EXCHANGE ends in the same letters as the delta tables but holds exchange rates, so it
    // is left out of the count.
    for (const TableDef &t : merkez)
        degisiklik += t.name.endsWith(QStringLiteral("CHANGE")) && t.name != "CLNT_EXCHANGE";
    EXPECT_EQ(merkez.size(), 39);
    EXPECT_EQ(degisiklik, 9);
    EXPECT_EQ(asama.size(), 39);

    // A sample of the job types, not the full list: 3, 7, 8 and 15 are run by tests further down
    // but have no row here. The last number is how many tables the job's own list holds.
    const struct
    {
        int tip;
        const char *baslik;
        int tablo;
    } kTipler[] = {
        {0, "Tüm bilgiler alınıyor. Lütfen bekleyin...", 31},
        {1, "Malzeme bilgileri alınıyor. Lütfen bekleyin...", 8},
        {2, "Malzeme bilgileri alınıyor. Lütfen bekleyin...", 8},
        {4, "Müşteri bilgileri alınıyor. Lütfen bekleyin...", 2},
        {11, "Ülke, Şehir ve İlçe bilgileri alınıyor. Lütfen bekleyin...", 3},
        {21, "", 1},
        {22, "Program bilgileri alınıyor. Lütfen bekleyin...", 6},
        {24, "e-Fatura Mükellef Bilgileri. Lütfen bekleyin...", 1},
        {50, "Dizayn bilgileri alınıyor. Lütfen bekleyin...", 1},
        {64, "Dizayn bilgileri alınıyor. Lütfen bekleyin...", 1},
    };
    for (const auto &c : kTipler) {
        const IsTipiTanimi *is = IsTipiBul(c.tip);
        ASSERT_TRUE(is) << c.tip;
        // The titles are UTF-8 literals with Turkish letters, so they must be decoded as UTF-8; a
        // Latin-1 conversion would garble them and fail the comparison.
        EXPECT_EQ(is->baslik, QString::fromUtf8(c.baslik)) << c.tip;
        EXPECT_EQ(is->tablolar.size(), c.tablo) << c.tip;
    }
    // Numbers without a job give null and not some default job. Both probes sit next to numbers
    // that do exist, 22, 24 and 64.
    EXPECT_FALSE(IsTipiBul(23));
    EXPECT_FALSE(IsTipiBul(65));
    // Job 0 lists 31 tables but empties 29 in advance. BV_TMPOTHERDEF must stay off that list, as
    // it can hold rows that a job does not replace.
    EXPECT_EQ(IsTipiBul(0)->onceBosaltilan.size(), 29);
    EXPECT_FALSE(IsTipiBul(0)->onceBosaltilan.contains(QStringLiteral("BV_TMPOTHERDEF")));

    // Every column a job reads exists on both sides with the same type.
    for (const IsTipiTanimi &is : IsTipleri()) {
        for (const AsamaTablosu &t : is.tablolar) {
            const TableDef *m = Bul(merkez, t.kaynak);
            const TableDef *a = Bul(asama, t.Hedef());
            // Fatal, because both pointers are dereferenced in the loop below.
            ASSERT_TRUE(m && a) << t.kaynak.toStdString();
            for (const QString &c : t.sutunlar) {
                ASSERT_TRUE(m->Column(c) && a->Column(c))
                    << t.kaynak.toStdString() << "." << c.toStdString();
                // Equal types matter beyond the copy itself: the fixture converts head-office
                // values by the head-office type and staged values by the staging type, so a
                // mismatch here could make equal data look different.
                EXPECT_EQ(m->Column(c)->type, a->Column(c)->type);
            }
        }
    }
    // The ERP transfer's ship-to code survives a customers job; the delta has its STATUS.
    EXPECT_EQ(MerkezSutunlari(QStringLiteral("CLNT_CUSTOMER")).last(),
              QStringLiteral("SHIPLOC_CODE"));
    // The position is checked along with the presence: the list must begin with these three in
    // this order.
    EXPECT_EQ(MerkezSutunlari(QStringLiteral("CLNT_CUSTOMERCHANGE")).mid(0, 3),
              (QStringList{"TYPE_", "STATUS", "CARDNO"}));
    // This delta table has no columns to copy, and the answer is an empty list.
    EXPECT_TRUE(MerkezSutunlari(QStringLiteral("CLNT_ITMCASECHANGE")).isEmpty());
}

TEST(StagingCatalogue, ErrorTextLosesDriverTags)
{
    EXPECT_EQ(HataMetniniTemizle(QStringLiteral(
                  "[FireDAC][Phys][ODBC][Microsoft][SQL Server Native Client 11.0][SQL Server]"
                  "Invalid column name 'X'.")),
              QStringLiteral("Invalid column name 'X'."));
    // Native Client goes before the shorter tag it holds.
    EXPECT_EQ(HataMetniniTemizle(QStringLiteral("a [SQL Server Native Client 11.0]b")),
              QStringLiteral("a b"));
}

TEST(StagingSchema, StoreDdlOnEveryEngineHasTheStagingTables)
{
    // The schema is checked as text, so SQL Server can be covered without a server to connect to.
    for (Backend b : {Backend::SQLite, Backend::PostgreSQL, Backend::SqlServer}) {
        const QString ddl = SchemaDdl(SchemaSet::Store, b);
        const QString ho = SchemaDdl(SchemaSet::HeadOffice, b);
        // The name is counted with a blank or a bracket after it, because one table name can begin
        // another: a bare search for BV_TMPCUSTOMER would also hit BV_TMPCUSTOMERCHANGE. The two
        // counts must add up to exactly one, so a table created twice fails as well.
        for (const TableDef &t : AsamaTablolari())
            EXPECT_EQ(ddl.count(QStringLiteral("CREATE TABLE ") + t.name + QLatin1Char(' ')) +
                          ddl.count(QStringLiteral("CREATE TABLE ") + t.name + QLatin1Char('(')),
                      1)
                << t.name.toStdString();
        for (const TableDef &t : MerkezAnaTablolari())
            EXPECT_TRUE(ho.contains(t.name)) << t.name.toStdString();
        // On SQLite they come last, under the file they belong in.
        const qsizetype dosya = ddl.indexOf(QStringLiteral("Store.staging.db"));
        // indexOf gives -1 when the marker is absent, so this demands the marker on SQLite and its
        // absence on the other two engines.
        EXPECT_EQ(dosya >= 0, b == Backend::SQLite);
        if (dosya >= 0) {
            // Here the bare name is enough. If the first hit, even one inside a longer name, lies
            // behind the marker, then every later hit does too.
            for (const TableDef &t : AsamaTablolari())
                EXPECT_GT(ddl.indexOf(QStringLiteral("CREATE TABLE ") + t.name), dosya)
                    << t.name.toStdString();
            // This table shares the BV_TMP prefix but belongs to the store file, so its definition
            // has to come before the marker.
            EXPECT_LT(ddl.indexOf(QStringLiteral("CREATE TABLE BV_TMPSTFICHE")), dosya);
        }
    }
}

TEST_P(Staging, EveryJobTypeStagesItsFilteredTables)
{
    MerkeziDoldur(Merkez(), 64, 76);
    // All jobs run in turn on the same store with nothing cleared between them, so a job that
    // failed to replace the rows of an earlier one would show up as a difference.
    for (const IsTipiTanimi &is : IsTipleri()) {
        QString hata;
        // True means the step failed, with the reason in hata.
        ASSERT_FALSE(MerkezVerisiniAktar(is.tip, Merkez(), Store(), hata))
            << is.tip << ": " << hata.toStdString();
        EXPECT_TRUE(hata.isEmpty());
        QMap<QString, QStringList> beklenen = Beklenen(is);
        QList<AsamaTablosu> tablolar = is.tablolar;
        if (is.kurlarDa)
            tablolar += IsTipiBul(7)->tablolar;
        for (const AsamaTablosu &t : tablolar) {
            // take() below removes a target once it has been compared. A second entry for the same
            // staging table is skipped here, since the expected list already held the rows of
            // both.
            if (!beklenen.contains(t.Hedef()))
                continue;
            const QStringList staged = Asama(t.Hedef(), t.sutunlar);
            // Without this, a filter that matches nothing would pass by comparing two empty lists.
            EXPECT_FALSE(staged.isEmpty()) << is.tip << " " << t.Hedef().toStdString();
            EXPECT_EQ(staged, beklenen.take(t.Hedef())) << is.tip << " " << t.Hedef().toStdString();
        }
    }
}

TEST_P(Staging, LongTextsAndLargeBinariesArriveByteForByte)
{
    // 5,242,880 bytes from a fixed seed, so each run sends the same data. The values span 0 to
    // 255, which brings in zero bytes and sequences that are not valid UTF-8; a copy that passed
    // through text would damage them.
    QByteArray blob(5 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator r(5);
    for (char &c : blob)
        c = char(r.bounded(256));
    // 4000 characters but 8000 bytes in UTF-8, so a limit counted in bytes would cut the text
    // where one counted in characters would not.
    const QString uzun = QString(4000, QChar(u'ş'));
    QString error;
    // The second row carries typed nulls for the binary and the text. They must arrive as null and
    // not as empty values, which is checked after q.Next() below.
    ASSERT_TRUE(InsertRows(Merkez(), QStringLiteral("CLNT_DESIGN"),
                           {"TYPE_", "TEMPLATE", "NAME_", "VALUE_"},
                           {{18, blob, QStringLiteral("Fiş"), uzun},
                            {7, QVariant(QMetaType::fromType<QByteArray>()), QStringLiteral("İ"),
                             QVariant(QMetaType::fromType<QString>())}},
                           error))
        << error.toStdString();
    ASSERT_TRUE(InsertRows(Merkez(), QStringLiteral("CLNT_OTHERDEF"), {"TYPE_", "FILEBINARY"},
                           {{1, blob}}, error));
    QString hata;
    // Two jobs are needed: 22 brings the design rows, 21 the binary in BV_TMPOTHERDEF.
    ASSERT_FALSE(MerkezVerisiniAktar(22, Merkez(), Store(), hata)) << hata.toStdString();
    ASSERT_FALSE(MerkezVerisiniAktar(21, Merkez(), Store(), hata)) << hata.toStdString();
    Query q(Store());
    ASSERT_TRUE(q.OpenSql(QStringLiteral(
        "SELECT TYPE_, TEMPLATE, NAME_, VALUE_ FROM BV_TMPDESIGN ORDER BY LOGICALREF")));
    ASSERT_EQ(q.RecordCount(), 2);
    // Stored at the head office as 18; the design job stages it as 22.
    EXPECT_EQ(q.FieldByName(QStringLiteral("TYPE_")).Value().toInt(), 22);
    EXPECT_EQ(q.FieldByName(QStringLiteral("TEMPLATE")).Value().toByteArray(), blob);
    EXPECT_EQ(q.FieldByName(QStringLiteral("NAME_")).Value().toString(), QStringLiteral("Fiş"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("VALUE_")).Value().toString(), uzun);
    q.Next();
    EXPECT_TRUE(q.FieldByName(QStringLiteral("TEMPLATE")).Value().isNull());
    EXPECT_TRUE(q.FieldByName(QStringLiteral("VALUE_")).Value().isNull());
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT FILEBINARY FROM BV_TMPOTHERDEF")));
    EXPECT_EQ(q.FieldByName(QStringLiteral("FILEBINARY")).Value().toByteArray(), blob);
}

// Pages of three over keys with gaps: short last page, exact multiple, one row, none.
TEST_P(Staging, CustomersComeInPagesWithoutRepeatOrGap)
{
    // satir is the number of rows left after the gaps are made. With pages of three, 7 rows come
    // as 3, 3 and 1, 6 rows as 3 and 3, and 0 rows must still count as success.
    const struct
    {
        int satir;
        int tip;
        const char *tablo;
    } kDurumlar[] = {{7, 3, "CLNT_CUSTOMER"},
                     {6, 3, "CLNT_CUSTOMER"},
                     {1, 4, "CLNT_CUSTOMERCHANGE"},
                     {0, 4, "CLNT_CUSTOMERCHANGE"},
                     {7, 0, "CLNT_CUSTOMER"}};
    for (const auto &d : kDurumlar) {
        const QString tablo = QString::fromLatin1(d.tablo);
        // Clears what the previous case left, as the cases share one head office.
        ASSERT_TRUE(Merkez().Exec(QStringLiteral("DELETE FROM ") + tablo));
        QList<QVariantList> rows;
        // Twice the rows are inserted and the even ones deleted: for satir 7, C0 to C13 go in and
        // C1, C3 up to C13 remain. The remaining keys are not consecutive, so a page taken as a
        // range of three key values would come up short.
        for (int i = 0; i < 2 * d.satir; ++i)
            rows << QVariantList{QStringLiteral("C%1").arg(i)};
        QString error;
        ASSERT_TRUE(InsertRows(Merkez(), tablo, {"CARDNO"}, rows, error)) << error.toStdString();
        // Gaps: every second key goes.
        for (int i = 0; i < 2 * d.satir; i += 2)
            ASSERT_TRUE(Merkez().Exec(QStringLiteral("DELETE FROM ") + tablo +
                                          QStringLiteral(" WHERE CARDNO = :C"),
                                      {{QStringLiteral("C"), QStringLiteral("C%1").arg(i)}}));
        ASSERT_EQ(Sayi(Merkez(), QStringLiteral("SELECT COUNT(*) FROM ") + tablo), d.satir);
        QString hata;
        ASSERT_FALSE(MerkezVerisiniAktar(d.tip, Merkez(), Store(), hata, 3)) << hata.toStdString();
        // Drops the five characters of "CLNT_": CLNT_CUSTOMER becomes BV_TMPCUSTOMER.
        const QString hedef = QStringLiteral("BV_TMP") + tablo.mid(5);
        const TableDef *td = Bul(Merkezler(), tablo);
        EXPECT_EQ(Asama(hedef, {"CARDNO"}), Satirlar(Merkez(),
                                                     QStringLiteral("SELECT CARDNO FROM ") + tablo +
                                                         QStringLiteral(" ORDER BY LOGICALREF"),
                                                     {"CARDNO"}, *td))
            << d.satir << " rows, type " << d.tip;
    }
}

TEST_P(Staging, AMissingHeadOfficeColumnFailsAndKeepsTheStagedRows)
{
    MerkeziDoldur(Merkez(), 4, 1);
    QString hata;
    ASSERT_FALSE(MerkezVerisiniAktar(1, Merkez(), Store(), hata)) << hata.toStdString();
    const int urun = Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_TMPITEMS"));
    const int kur = Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_TMPEXCHANGE"));
    // The final check needs a count above zero, or a wrongly emptied table would look the same as
    // a kept one.
    ASSERT_GT(urun, 0);
    ASSERT_TRUE(Merkez().Exec(QStringLiteral("ALTER TABLE CLNT_EXCHANGE DROP COLUMN RATES1")));
    // With the source now empty, a copy that stayed in place would leave BV_TMPITEMS at 0 and not
    // at urun.
    ASSERT_TRUE(Merkez().Exec(QStringLiteral("DELETE FROM CLNT_ITEMS")));
    // The items copy works, the exchange rates after it fail: nothing of the step stays.
    EXPECT_TRUE(MerkezVerisiniAktar(1, Merkez(), Store(), hata));
    // Case is ignored because PostgreSQL folds unquoted names to lower case and may report the
    // column as rates1.
    EXPECT_TRUE(hata.contains(QStringLiteral("RATES1"), Qt::CaseInsensitive)) << hata.toStdString();
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_TMPITEMS")), urun);
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_TMPEXCHANGE")), kur);
}

TEST_P(Staging, AFailedEmptyingFailsTheStep)
{
    MerkeziDoldur(Merkez(), 3, 2);
    QString hata;
    // A good run first, so that there are cities to lose and towns to delete. SQLite triggers fire
    // per row, so the one below needs rows in BV_TMPTOWN to act at all.
    ASSERT_FALSE(MerkezVerisiniAktar(11, Merkez(), Store(), hata)) << hata.toStdString();
    const int sehir = Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_TMPCITY"));
    if (Store().GetBackend() == Backend::SQLite) {
        // A trigger sits in the file of its table, here the staging file.
        ASSERT_TRUE(Store().Exec(QStringLiteral("CREATE TRIGGER ") + QLatin1String(kAsamaSemasi) +
                                 QStringLiteral(".NO_EMPTY BEFORE DELETE ON BV_TMPTOWN BEGIN "
                                                "SELECT RAISE(FAIL, 'town copy is locked'); END")));
    } else {
        // PostgreSQL triggers call a function, which has to exist before the trigger is made. This
        // one fires once per statement, even when no row is deleted.
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("CREATE FUNCTION NO_EMPTY() RETURNS trigger AS $$ BEGIN "
                           "RAISE EXCEPTION 'town copy is locked'; END $$ LANGUAGE plpgsql")));
        ASSERT_TRUE(
            Store().Exec(QStringLiteral("CREATE TRIGGER NO_EMPTY BEFORE DELETE ON BV_TMPTOWN "
                                        "FOR EACH STATEMENT EXECUTE FUNCTION NO_EMPTY()")));
    }
    // The head office now has no cities, so a city copy that outlived the failed step would change
    // the count from sehir to 0.
    ASSERT_TRUE(Merkez().Exec(QStringLiteral("DELETE FROM CLNT_CITY")));
    EXPECT_TRUE(MerkezVerisiniAktar(11, Merkez(), Store(), hata));
    EXPECT_TRUE(hata.contains(QStringLiteral("town copy is locked"))) << hata.toStdString();
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_TMPCITY")), sehir);
}

TEST_P(Staging, EmptyTableAndProgramUpdateRows)
{
    QString error;
    // A leftover row with no counterpart at the head office: job 8 must clear it, because an empty
    // source table means an empty copy and not an error.
    ASSERT_TRUE(InsertRows(Store(), QStringLiteral("BV_TMPCURRENCYLIST"), {"CURRCODE"},
                           {{QStringLiteral("USD")}}, error));
    // Job 21 replaces the TYPE_ 1 row alone. MAJVERS goes from 1 to 9 there, while TYPE_ 2 keeps
    // its 2 although the head office offers 8, and TYPE_ 5 stays without any source row.
    ASSERT_TRUE(InsertRows(Store(), QStringLiteral("BV_TMPOTHERDEF"), {"TYPE_", "MAJVERS"},
                           {{1, 1}, {2, 2}, {5, 5}}, error));
    ASSERT_TRUE(InsertRows(Merkez(), QStringLiteral("CLNT_OTHERDEF"), {"TYPE_", "MAJVERS"},
                           {{1, 9}, {2, 8}}, error));
    QString hata;
    ASSERT_FALSE(MerkezVerisiniAktar(8, Merkez(), Store(), hata)) << hata.toStdString();
    EXPECT_TRUE(hata.isEmpty());
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_TMPCURRENCYLIST")), 0);
    ASSERT_FALSE(MerkezVerisiniAktar(21, Merkez(), Store(), hata)) << hata.toStdString();
    const TableDef *td = Bul(Asamalar(), QStringLiteral("BV_TMPOTHERDEF"));
    EXPECT_EQ(Satirlar(Store(),
                       QStringLiteral("SELECT TYPE_, MAJVERS FROM BV_TMPOTHERDEF ORDER BY TYPE_"),
                       {"TYPE_", "MAJVERS"}, *td),
              (QStringList{"1|9", "2|2", "5|5"}));
}

TEST_P(Staging, ThePollStagesThroughItsOwnStoreConnection)
{
    MerkeziDoldur(Merkez(), 5, 3);
    // The poll takes its settings from process-wide state and not from the fixture. Each change to
    // Session() in this test is followed by PublishSession() before the next poll.
    Session() = SessionValues{};
    Session().BRANCH = 3;
    Session().KSCODE = QStringLiteral("K1");
    Session().MerkezBaglantiAyarlari = m_ho->Settings();
    PublishSession();
    SetLocalConnectionSettings(Store().Settings());
    // Connects the transfer to the poll; the cleanup at the end takes the handler out again.
    MerkezVerisiAktariminiKur();
    Query q(Merkez());
    // Posts a head-office message with STATUS 1 that asks for job tip and returns its key, or an
    // empty optional when the insert fails. KSCODE has to match the session's K1.
    const auto is = [&](int tip) {
        return q.InsertReturningKey(
            QStringLiteral("INSERT INTO CLNT_POSKSMESSAGE (KSCODE, TYPE_, STATUS, CREATEDDATE) "
                           "VALUES ('K1', :T, 1, :C)"),
            {{QStringLiteral("T"), tip}, {QStringLiteral("C"), m_clock.Now()}});
    };
    const std::optional<qint64> ref = is(7);
    ASSERT_TRUE(ref) << q.LastError().toStdString();
    const Yoklama y = MesajKontrolEt(MerkezAlimAyarlariniAl());
    EXPECT_EQ(y.sonuc, YoklamaSonucu::Hazirlandi) << y.hata.toStdString();
    EXPECT_EQ(y.referans, *ref);
    // The five rates arrived although the test made no transfer call itself; the poll did the
    // staging.
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_TMPEXCHANGE")), 5);

    QString error;
    // The first message is reported as received before another is posted, so that the next poll
    // deals with the new one.
    ASSERT_TRUE(VeriAlindiBilgisiniYaz(MerkezAlimAyarlariniAl().merkez, *ref, true, {}, &error));
    ASSERT_TRUE(Merkez().Exec(QStringLiteral("ALTER TABLE CLNT_COUNTRY DROP COLUMN NAME_")));
    const std::optional<qint64> kotu = is(11);
    const Yoklama f = MesajKontrolEt(MerkezAlimAyarlariniAl());
    EXPECT_EQ(f.sonuc, YoklamaSonucu::Basarisiz);
    EXPECT_TRUE(f.hata.contains(QStringLiteral("NAME_"), Qt::CaseInsensitive))
        << f.hata.toStdString();
    // A failed step is also recorded at the head office: the message went in with STATUS 1 and
    // must now read 4.
    ASSERT_TRUE(
        q.OpenSql(QStringLiteral("SELECT STATUS FROM CLNT_POSKSMESSAGE WHERE LOGICALREF = :R"),
                  {{QStringLiteral("R"), *kotu}}));
    EXPECT_EQ(q.FieldByName(QStringLiteral("STATUS")).Value().toInt(), 4);

    // The store's copy method reaches the poll: the package way keeps the item
    // tables loaded before the variants failed, the batch copy would not.
    Session().RECEIVEDATATYPE = 2;
    PublishSession();
    ASSERT_TRUE(Merkez().Exec(QStringLiteral("ALTER TABLE CLNT_VARIANT DROP COLUMN VARIANTNAME")));
    // Zero staged items before the poll and more than zero at the source: together they make the
    // equal counts at the end proof that the failed step kept its item rows.
    ASSERT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_TMPITEMS")), 0);
    ASSERT_GT(Sayi(Merkez(), QStringLiteral("SELECT COUNT(*) FROM CLNT_ITEMS")), 0);
    ASSERT_TRUE(is(1));
    const Yoklama p = MesajKontrolEt(MerkezAlimAyarlariniAl());
    EXPECT_EQ(p.sonuc, YoklamaSonucu::Basarisiz);
    EXPECT_TRUE(p.hata.contains(QStringLiteral("VARIANTNAME"), Qt::CaseInsensitive))
        << p.hata.toStdString();
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_TMPITEMS")),
              Sayi(Merkez(), QStringLiteral("SELECT COUNT(*) FROM CLNT_ITEMS")));

    // All of this is process-wide and the fixture's TearDown does not touch it, so it is put back
    // by hand; otherwise later tests would inherit the handler, the connection settings and the
    // pending message.
    IsHazirlayiciKur(nullptr);
    SetLocalConnectionSettings({});
    Session() = SessionValues{};
    PublishSession();
    boolAlinanVeriVar = false;
    iBekleyenMesajTipi = 255;
    iBekleyenMesajReferansi = 0;
}

// The package way stages what the batch copy stages, but commits each package
// table: a failure keeps the tables loaded before it.
TEST_P(Staging, ThePackageWayCommitsEachPackageTable)
{
    MerkeziDoldur(Merkez(), 6, 9);
    // Six customers with a page size of four give one full page and one short one.
    for (int tip : {0, 1, 2, 3, 15, 24}) {
        const IsTipiTanimi &is = *IsTipiBul(tip);
        QString hata;
        ASSERT_FALSE(MerkezVerisiniAktar(tip, Merkez(), Store(), hata, 4, AktarimYontemi::Paket))
            << tip << ": " << hata.toStdString();
        QMap<QString, QStringList> beklenen = Beklenen(is);
        for (auto it = beklenen.cbegin(); it != beklenen.cend(); ++it) {
            QStringList sutunlar;
            // The expected map holds only table names, so the columns are looked up again. Job 7's
            // tables are added for every job, which does no harm: a target that is not in the map
            // is never asked for.
            for (const AsamaTablosu &t : is.tablolar + IsTipiBul(7)->tablolar) {
                if (t.Hedef() == it.key())
                    sutunlar = t.sutunlar;
            }
            EXPECT_EQ(Asama(it.key(), sutunlar), it.value())
                << tip << " " << it.key().toStdString();
        }
    }

    QString hata;
    // A batch run sets a known starting point, with all tables of job 1 and the exchange rates
    // filled.
    ASSERT_FALSE(MerkezVerisiniAktar(1, Merkez(), Store(), hata)) << hata.toStdString();
    const int kur = Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_TMPEXCHANGE"));
    const int urun = Sayi(Merkez(), QStringLiteral("SELECT COUNT(*) FROM CLNT_ITEMS"));
    ASSERT_GT(kur, 0);
    // Empties the source of one table that loads before the failure. Its staged copy dropping to 0
    // shows that the new load was committed and not just that old rows were left alone.
    ASSERT_TRUE(Merkez().Exec(QStringLiteral("DELETE FROM CLNT_ACTITEMS")));
    ASSERT_TRUE(Merkez().Exec(QStringLiteral("ALTER TABLE CLNT_VARIANT DROP COLUMN VARIANTNAME")));
    EXPECT_TRUE(MerkezVerisiniAktar(1, Merkez(), Store(), hata, 4, AktarimYontemi::Paket));
    EXPECT_TRUE(hata.contains(QStringLiteral("VARIANTNAME"), Qt::CaseInsensitive))
        << hata.toStdString();
    // The expected state of each staging table after the failure. A batch copy that fails would
    // instead have left them all at their earlier counts.
    const struct
    {
        const char *tablo;
        int satir;
    } kSonra[] = {{"BV_TMPACTITEMS", 0}, // loaded (empty) before the failure
                  {"BV_TMPITEMS", urun}, // the same
                  {"BV_TMPVARIANT", 0},  // emptied first, its load undone
                  {"BV_TMPVRNTCHARASGN", 0},
                  {"BV_TMPEXCHANGE", kur}}; // never reached
    for (const auto &d : kSonra)
        EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(d.tablo)),
                  d.satir)
            << d.tablo;
}

// The head office goes away while the second customer page is read: the step
// fails and the staged customers stay the old ones.
TEST_P(Staging, AHeadOfficeLostInAPageLeavesTheOldRows)
{
    // Ending a session relies on pg_terminate_backend, which SQLite, having no server, cannot
    // offer.
    if (Merkez().GetBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs a head-office server whose session can be ended";
    MerkeziDoldur(Merkez(), 7, 4);
    QString hata;
    ASSERT_FALSE(MerkezVerisiniAktar(3, Merkez(), Store(), hata, 3)) << hata.toStdString();
    const QStringList onceki = Asama(QStringLiteral("BV_TMPCUSTOMER"), {"CARDNO"});
    ASSERT_EQ(onceki.size(), 7);
    // The eighth customer. If any of the failed step were kept, the staged list would differ from
    // the seven rows in onceki.
    ASSERT_TRUE(
        Merkez().Exec(QStringLiteral("INSERT INTO CLNT_CUSTOMER (CARDNO) VALUES ('YENI')")));
    // Every customer row a read looks at counts (a sequence: the count survives
    // the session's end); the first look past the first
    // page's reads ends the session, on every try.
    for (const char *sql :
         {"CREATE SEQUENCE KES_SAYAC",
          "CREATE FUNCTION KES(v TEXT) RETURNS TEXT AS $$ DECLARE n BIGINT; BEGIN "
          "n := nextval('KES_SAYAC'); "
          "IF n > 8 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; "
          "RETURN v; END $$ LANGUAGE plpgsql VOLATILE",
          "ALTER TABLE CLNT_CUSTOMER RENAME TO CLNT_CUSTOMER_T"}) {
        ASSERT_TRUE(Merkez().Exec(QString::fromLatin1(sql))) << sql;
    }
    // The view takes over the table's old name, so the job's own SQL runs unchanged, but each
    // CARDNO it reads now passes through the counting function.
    QStringList sutunlar = MerkezSutunlari(QStringLiteral("CLNT_CUSTOMER"));
    sutunlar.replace(sutunlar.indexOf(QStringLiteral("CARDNO")),
                     QStringLiteral("KES(CARDNO) AS CARDNO"));
    ASSERT_TRUE(Merkez().Exec(QStringLiteral("CREATE VIEW CLNT_CUSTOMER AS SELECT ") +
                              sutunlar.join(QStringLiteral(", ")) +
                              QStringLiteral(", LOGICALREF FROM CLNT_CUSTOMER_T")));
    QString error;
    // A connection of its own, because its session is going to be ended. Merkez() has to live on
    // to read the counter afterwards.
    std::unique_ptr<Database> kesilen = Database::Connect(m_ho->Settings(), error);
    ASSERT_TRUE(kesilen) << error.toStdString();
    // A sort over every remaining row: the first page looks at all eight, the
    // second page's first look is the ninth.
    ASSERT_TRUE(kesilen->Exec(QStringLiteral("SET enable_indexscan = off")));
    ASSERT_TRUE(kesilen->Exec(QStringLiteral("SET enable_bitmapscan = off")));
    EXPECT_TRUE(MerkezVerisiniAktar(3, *kesilen, Store(), hata, 3));
    EXPECT_FALSE(hata.isEmpty());
    // The first page was read whole before the session went.
    EXPECT_GT(Sayi(Merkez(), QStringLiteral("SELECT last_value FROM KES_SAYAC")), 8)
        << hata.toStdString();
    EXPECT_EQ(Asama(QStringLiteral("BV_TMPCUSTOMER"), {"CARDNO"}), onceki);
}

// What a step staged reaches the working table through a store connection
// that was never told about the staging file.
TEST_P(Staging, ThePromotionPackageIsAppliedFromTheStagedRows)
{
    MerkeziDoldur(Merkez(), 5, 15);
    QString error;
    // The step writes through a connection opened for staging, while the apply below uses an
    // ordinary one. Rows that were not committed, or not in the shared place, would be missing
    // there.
    std::unique_ptr<Database> asama = AsamaBaglantisiAc(Store().Settings(), error);
    ASSERT_TRUE(asama) << error.toStdString();
    QString hata;
    ASSERT_FALSE(MerkezVerisiniAktar(15, Merkez(), *asama, hata)) << hata.toStdString();
    const int kural =
        Sayi(Merkez(), QStringLiteral("SELECT COUNT(*) FROM CLNT_PROMOTION WHERE TYPE_ = 1"));
    // Guards against a fill without such rows, where 0 would equal 0 below.
    ASSERT_GT(kural, 0);
    std::unique_ptr<Database> uygula = Database::Connect(Store().Settings(), error);
    ASSERT_TRUE(uygula) << error.toStdString();
    // This call reports success as true, the opposite of MerkezVerisiniAktar.
    ASSERT_TRUE(PromosyonPaketiniUygula(*uygula, 1, hata)) << hata.toStdString();
    EXPECT_EQ(Sayi(Store(), QStringLiteral("SELECT COUNT(*) FROM BV_PROMOTION WHERE TYPE_ = 1")),
              kural);
}

TEST(StagingFile, SitsBesideASqliteStoreOnly)
{
    // A trailing .db is replaced: Store.db in /var/ruvo gives /var/ruvo/Store.staging.db. An
    // absolute path ignores the base folder, a name without an extension just gets the suffix, and
    // a memory database or a server has no staging file, which is reported as an empty string.
    const struct
    {
        const char *server;
        const char *klasor;
        const char *dosya;
    } kDurumlar[] = {
        {"sqlite:Store.db", "/var/ruvo", "/var/ruvo/Store.staging.db"},
        {"sqlite:/a/b/test.db", "/elsewhere", "/a/b/test.staging.db"},
        {"sqlite:Magaza", "/m", "/m/Magaza.staging.db"},
        {"sqlite::memory:", "/m", ""},
        {"psql:localhost:5432", "/m", ""},
        {"mssql:SERVER", "/m", ""},
    };
    for (const auto &d : kDurumlar) {
        ConnectionSettings cs;
        cs.server = QString::fromLatin1(d.server);
        cs.baseFolder = QString::fromLatin1(d.klasor);
        EXPECT_EQ(AsamaDosyasi(cs), QString::fromLatin1(d.dosya)) << d.server;
    }
}

TEST(StagingMethod, OnlyTwoChoosesThePackages)
{
    // Values outside the known settings, such as -1 or 255, are not errors; they fall back to the
    // batch copy.
    const struct
    {
        int deger;
        AktarimYontemi yontem;
    } kDurumlar[] = {{0, AktarimYontemi::Toplu},  {1, AktarimYontemi::Toplu},
                     {2, AktarimYontemi::Paket},  {3, AktarimYontemi::Toplu},
                     {-1, AktarimYontemi::Toplu}, {255, AktarimYontemi::Toplu}};
    for (const auto &d : kDurumlar)
        EXPECT_EQ(AktarimYontemiBul(d.deger), d.yontem) << d.deger;
}

TEST_P(Staging, OnSqliteTheStagingTablesHaveAFileOfTheirOwn)
{
    // Empty on a server engine, where the staging tables share the store's database and the rest
    // of the test has nothing to check.
    const QString dosya = AsamaDosyasi(Store().Settings());
    if (Store().GetBackend() != Backend::SQLite) {
        EXPECT_TRUE(dosya.isEmpty());
        GTEST_SKIP() << "one database holds everything";
    }
    ASSERT_TRUE(QFile::exists(dosya)) << dosya.toStdString();
    QString error;
    // A plain store connection, as the sales open it, sees only the store file.
    std::unique_ptr<Database> magaza = Database::Connect(Store().Settings(), error);
    ASSERT_TRUE(magaza) << error.toStdString();
    const QStringList kendi = magaza->Tables();
    std::unique_ptr<Database> asama = AsamaBaglantisiAc(Store().Settings(), error);
    ASSERT_TRUE(asama) << error.toStdString();
    const QStringList asamadaki = asama->Tables();
    // Both directions are checked for each table: absent from the plain connection and present in
    // the staging one. A table created in both files would fail the first check.
    for (const TableDef &t : Asamalar()) {
        EXPECT_FALSE(kendi.contains(t.name)) << t.name.toStdString();
        EXPECT_TRUE(asamadaki.contains(t.name)) << t.name.toStdString();
    }
    EXPECT_TRUE(kendi.contains(QStringLiteral("BV_ITEMS")));
    // The receipt journal is no head-office staging: it stays with the sales.
    EXPECT_TRUE(kendi.contains(QStringLiteral("BV_TMPSTFICHE")));
    EXPECT_FALSE(asamadaki.contains(QStringLiteral("BV_ITEMS")));
}

// A staging transaction must not hold up a sale: the sale's write goes through
// at once while the step is still open, on both engines.
TEST_P(Staging, ASaleIsSavedWhileAStepHoldsItsTransaction)
{
    QString error;
    ConnectionSettings kisa = Store().Settings();
    // A short wait turns a lock conflict into a quick failure, so a sale that had to queue behind
    // the step fails the test and does not merely slow it down.
    kisa.busyWaitMilliseconds = 100;
    std::unique_ptr<Database> asama = AsamaBaglantisiAc(kisa, error);
    ASSERT_TRUE(asama) << error.toStdString();
    std::unique_ptr<Database> satis = Database::Connect(kisa, error);
    ASSERT_TRUE(satis) << error.toStdString();
    {
        Transaction adim(*asama);
        ASSERT_TRUE(adim.IsActive());
        // The write matters, not just the open transaction: on SQLite it makes this connection
        // hold the write lock on the staging file.
        ASSERT_TRUE(InsertRows(*asama, QStringLiteral("BV_TMPITEMS"), {"ITEMCODE"},
                               {{QStringLiteral("A1")}}, error))
            << error.toStdString();
        // Opened, written and committed while adim is still open, which is the situation under
        // test.
        Transaction kayit(*satis);
        ASSERT_TRUE(kayit.IsActive()) << satis->TransactionError().toStdString();
        ASSERT_TRUE(InsertRows(*satis, QStringLiteral("BV_USERS"), {"CODE"},
                               {{QStringLiteral("0042")}}, error))
            << error.toStdString();
        ASSERT_TRUE(kayit.Commit()) << satis->TransactionError().toStdString();
        if (Store().GetBackend() == Backend::SQLite) {
            // The staging file itself is locked, so the test above means something.
            std::unique_ptr<Database> ikinci = AsamaBaglantisiAc(kisa, error);
            ASSERT_TRUE(ikinci) << error.toStdString();
            Transaction diger(*ikinci);
            // The conflict may surface at the begin, the delete or the commit, so the three are
            // chained and it is enough that one of them fails.
            EXPECT_FALSE(diger.IsActive() &&
                         ikinci->Exec(QStringLiteral("DELETE FROM BV_TMPITEMS")) && diger.Commit());
        }
        ASSERT_TRUE(adim.Commit()) << asama->TransactionError().toStdString();
    }

    // The apply side reads the staged rows through a store connection...
    std::unique_ptr<Database> uygula = Database::Connect(kisa, error);
    ASSERT_TRUE(uygula) << error.toStdString();
    {
        // Makes the staging tables reachable on a plain store connection for as long as the object
        // lives. The scope around it is deliberate, since the last part of the test needs the file
        // released.
        AsamaEki ek(*uygula);
        ASSERT_TRUE(ek.Tamam()) << ek.Hata().toStdString();
        EXPECT_EQ(Sayi(*uygula, QStringLiteral("SELECT COUNT(*) FROM BV_TMPITEMS")), 1);
        // ...and twice on one connection is no error.
        AsamaEki yine(*uygula);
        EXPECT_TRUE(yine.Tamam()) << yine.Hata().toStdString();
    }
    if (Store().GetBackend() != Backend::SQLite)
        return;
    // ...and lets the file go again, so its own write transactions leave the
    // next staging step free.
    Transaction sonra(*uygula);
    ASSERT_TRUE(sonra.IsActive());
    Transaction adim(*asama);
    EXPECT_TRUE(adim.IsActive() && asama->Exec(QStringLiteral("DELETE FROM BV_TMPITEMS")) &&
                adim.Commit())
        << asama->TransactionError().toStdString();
}

// TEST_P bodies run only for a suite that is instantiated with parameters, which this line does
// for Staging. The plain TEST suites above need no such line.
RUVO_ENGINE_TEST_SUITE(Staging);

} // namespace
