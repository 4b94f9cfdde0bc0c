/*
 * Checks how staged designs in BV_TMPDESIGN become designs of the store in BV_DESIGN, and how the
 * default design's key reaches the settings file. One test pins the table from job number to
 * report type and default key. The others stage rows with Ekle, run TasarimIsiniUygula for one
 * job, then read the designs through Tasarimlar and the setting through Varsayilan. The store is
 * committed before the settings file is written, so both have to be looked at after a run.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "DesignReception.h"
#include "SettingsFiles.h"
#include "TestFixtures.h"
#include "db/Query.h"

namespace {

// Jobs 50 to 64 map to report types that are not consecutive, so the table is spelled out: 52
// gives 3 but 53 gives 5. The last three rows are job numbers that are no design jobs, 49 and 65
// just outside the range, and they must give -1 and an empty key.
TEST(DesignReception, EveryDesignJobHasItsReportTypeAndTwoHaveADefault)
{
    const struct
    {
        int is, rapor;
        const char *anahtar;
    } kTipler[] = {{50, 0, "FICHEDEFDSGN"},
                   {51, 2, ""},
                   {52, 3, ""},
                   {53, 5, ""},
                   {54, 6, ""},
                   {55, 8, ""},
                   {56, 11, ""},
                   {57, 12, ""},
                   {58, 13, ""},
                   {59, 15, ""},
                   {60, 16, ""},
                   {61, 18, ""},
                   {62, 24, "CANCELDEFDSGN"},
                   {63, 27, ""},
                   {64, 28, ""},
                   {49, -1, ""},
                   {65, -1, ""},
                   {22, -1, ""}};
    for (const auto &t : kTipler) {
        EXPECT_EQ(TasarimRaporTipi(t.is), t.rapor) << t.is;
        EXPECT_EQ(VarsayilanTasarimAnahtari(t.is), QLatin1String(t.anahtar)) << t.is;
    }
}

class DesignJobs : public EngineTest
{
protected:
    // The default starts as 999, so a run that wrongly rewrites or clears the setting shows up as
    // a different number.
    void SetUp() override
    {
        EngineTest::SetUp();
        m_ayarlar.magaza = Store().Settings();
        m_ayarlar.sesKlasoru = m_folder.File(QStringLiteral("Sounds/"));
        m_ayarlar.ayarDosyasi = m_folder.File(QStringLiteral("BVSettings.cfg"));
        ASSERT_TRUE(AyarDosyasinaMetinYaz(m_ayarlar.ayarDosyasi, QStringLiteral("OndegerDizaynlar"),
                                          QStringLiteral("FICHEDEFDSGN"), QStringLiteral("999")));
    }
    void Ekle(const QString &tablo, const QStringList &sutunlar, const QList<QVariantList> &rows)
    {
        QString error;
        ASSERT_TRUE(InsertRows(Store(), tablo, sutunlar, rows, error)) << error.toStdString();
    }
    // "type|name|template" of every design, by key.
    QStringList Tasarimlar()
    {
        // TEMPLATE is part of each entry because names can repeat; the sort by LOGICALREF puts
        // designs of one name in the order of their keys.
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(QStringLiteral(
            "SELECT TYPE_, NAME_, TEMPLATE FROM BV_DESIGN ORDER BY TYPE_, NAME_, LOGICALREF")));
        QStringList s;
        for (q.First(); !q.Eof(); q.Next())
            s << q.FieldByName("TYPE_").AsString() + '|' + q.FieldByName("NAME_").AsString() + '|' +
                     QString::fromUtf8(q.FieldByName("TEMPLATE").Value().toByteArray());
        return s;
    }
    // Of several designs with one name MAX gives the highest key. Without a match the aggregate
    // still returns one row holding NULL, which reads as 0.
    qint64 Ref(int tip, const QString &ad)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT MAX(LOGICALREF) AS R FROM BV_DESIGN WHERE "
                                             "TYPE_ = :T AND NAME_ = :N"),
                              {{"T", tip}, {"N", ad}}));
        return q.FieldByName("R").Value().toLongLong();
    }
    // Opens the file anew at each call, so it sees what the job has just written; an absent key
    // reads as 0.
    int Varsayilan(const char *anahtar)
    {
        return AyarDosyasi(m_ayarlar.ayarDosyasi)
            .SayiOku(QStringLiteral("OndegerDizaynlar"), QLatin1String(anahtar),
                     QStringLiteral("0"));
    }
    TVeriIslemeAyarlari m_ayarlar;
};

// Designs of a staged name replace the store's of that name and report type;
// two staged rows of one name both come; the default points at the new row.
TEST_P(DesignJobs, ReplaceByNameAndNameTheNewDefaultAfterTheCommit)
{
    Ekle(QStringLiteral("BV_DESIGN"), {"TYPE_", "NAME_", "TEMPLATE"},
         {{0, QStringLiteral("Fiş"), QByteArray("eski fiş")},
          {0, QStringLiteral("Dar"), QByteArray("dar")},
          {2, QStringLiteral("Fiş"), QByteArray("fatura")}});
    // Rows of jobs 50 and 61 are staged side by side to show that a run takes those of its own
    // job. Both have a design named Fiş, which also exists in the store under report types 0 and
    // 2.
    Ekle(QStringLiteral("BV_TMPDESIGN"), {"TYPE_", "NAME_", "TEMPLATE", "ISDEFAULT"},
         {{50, QStringLiteral("Fiş"), QByteArray("yeni fiş"), 0},
          {50, QStringLiteral("Geniş"), QByteArray("geniş 1"), 1},
          {50, QStringLiteral("Geniş"), QByteArray("geniş 2"), 0},
          {61, QStringLiteral("Fiş"), QByteArray("başka iş"), 1}});
    QString hata;
    ASSERT_TRUE(TasarimIsiniUygula(50, Store(), m_ayarlar, hata)) << hata.toStdString();
    EXPECT_EQ(Tasarimlar(), (QStringList{"0|Dar|dar", "0|Fiş|yeni fiş", "0|Geniş|geniş 1",
                                         "0|Geniş|geniş 2", "2|Fiş|fatura"}));
    // The staged mark sits on "geniş 1", yet the default is the highest key named Geniş, which
    // belongs to "geniş 2": the new default is found by name.
    EXPECT_EQ(Varsayilan("FICHEDEFDSGN"), Ref(0, QStringLiteral("Geniş")));

    // Jobs whose kind has no default leave the settings alone, and so does an
    // empty job; 61 stores report type 18.
    ASSERT_TRUE(TasarimIsiniUygula(61, Store(), m_ayarlar, hata)) << hata.toStdString();
    // No row is staged for job 62 at this point, so this is the empty job; it succeeds and
    // CANCELDEFDSGN stays absent, read as 0.
    ASSERT_TRUE(TasarimIsiniUygula(62, Store(), m_ayarlar, hata)) << hata.toStdString();
    EXPECT_EQ(Tasarimlar().filter(QStringLiteral("18|")), QStringList{"18|Fiş|başka iş"});
    EXPECT_EQ(Varsayilan("FICHEDEFDSGN"), Ref(0, QStringLiteral("Geniş")));
    EXPECT_EQ(Varsayilan("CANCELDEFDSGN"), 0);

    // A receipt job without a default keeps the one named before.
    Store().Exec(QStringLiteral("DELETE FROM BV_TMPDESIGN"));
    Ekle(QStringLiteral("BV_TMPDESIGN"), {"TYPE_", "NAME_", "TEMPLATE", "ISDEFAULT"},
         {{50, QStringLiteral("Dar"), QByteArray("dar 2"), 0},
          {62, QStringLiteral("İptal"), QByteArray("iptal"), 1}});
    // Kept before the run, since the key to be preserved belongs to Geniş while the job replaces
    // another design, Dar.
    const int once = Varsayilan("FICHEDEFDSGN");
    ASSERT_TRUE(TasarimIsiniUygula(50, Store(), m_ayarlar, hata)) << hata.toStdString();
    EXPECT_EQ(Varsayilan("FICHEDEFDSGN"), once);
    ASSERT_TRUE(TasarimIsiniUygula(62, Store(), m_ayarlar, hata)) << hata.toStdString();
    EXPECT_EQ(Varsayilan("CANCELDEFDSGN"), Ref(24, QStringLiteral("İptal")));
}

// A settings file that cannot be written after the commit fails the job with
// the reason; the designs are in.
TEST_P(DesignJobs, ASettingsFileThatCannotBeWrittenFailsTheJobAfterTheDesigns)
{
    Ekle(QStringLiteral("BV_TMPDESIGN"), {"TYPE_", "NAME_", "TEMPLATE", "ISDEFAULT"},
         {{50, QStringLiteral("Yeni"), QByteArray("yeni"), 1}});
    // The folder "yok" does not exist, so the file cannot be created in it.
    m_ayarlar.ayarDosyasi = m_folder.File(QStringLiteral("yok/BVSettings.cfg"));
    QString hata;
    EXPECT_FALSE(TasarimIsiniUygula(50, Store(), m_ayarlar, hata));
    EXPECT_TRUE(hata.contains(QStringLiteral("BVSettings.cfg"))) << hata.toStdString();
    EXPECT_EQ(Tasarimlar(), QStringList{"0|Yeni|yeni"});
}

RUVO_ENGINE_TEST_SUITE(DesignJobs);

} // namespace
