/*
 * Checks how stored print designs are listed, how a default design is chosen, and what a direct
 * print leaves on disk. Designs go into the store through the fixture's Dizayn, are read back by
 * the listing and selection calls, or are printed to PDF files whose text is then extracted and
 * compared. Settings, the session flags, the print folder and the system printer are shared state,
 * so each test sets what it needs before the call under test. The last test works without the
 * fixture's store and prints into a freshly created demo store.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "PrintOutput.h"
#include "PrintingPorts.h"
#include "PrintingFixture.h"
#include "StoreCreator.h"
#include "app/ProgramFolder.h"

// The design list, the default designs and the direct print, on each engine.
class Designs : public PrintingTest
{
};

// The type 24 design is inserted between the two of type 0, so a listing that ignored the type
// would return three rows. The later insert, b, has to come first.
TEST_P(Designs, ListsTheTypesDesignsNewestFirst)
{
    const int a = Dizayn(0, QStringLiteral("Fiş A"), Sablon(QStringLiteral("A")));
    Dizayn(24, QStringLiteral("İptal"), Sablon(QStringLiteral("İ")));
    const int b = Dizayn(0, QStringLiteral("Fiş B"), Sablon(QStringLiteral("B")));
    QList<TDizaynSatiri> rows;
    QString error;
    ASSERT_TRUE(DizaynlariListele(0, rows, error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].LOGICALREF, b);
    EXPECT_EQ(rows[0].NAME_, QStringLiteral("Fiş B"));
    EXPECT_EQ(rows[1].LOGICALREF, a);
    // The list still holds two rows here. A type without designs is a success, and the call has to
    // empty the list.
    ASSERT_TRUE(DizaynlariListele(5, rows, error));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(Designs, AFailingListShowsTheDatabaseText)
{
    Dizayn(0, QStringLiteral("Fiş A"), Sablon(QStringLiteral("A")));
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_DESIGN")));
    // Starts with an old row, so the emptiness check below proves that a failing call clears the
    // caller's list.
    QList<TDizaynSatiri> rows{{1, QStringLiteral("eski")}};
    QString error;
    EXPECT_FALSE(DizaynlariListele(0, rows, error));
    EXPECT_TRUE(rows.isEmpty());
    // Case is ignored because engines may fold the table name differently in their error text.
    EXPECT_TRUE(error.contains(QStringLiteral("BV_DESIGN"), Qt::CaseInsensitive))
        << error.toStdString();
    // The user sees one message, made of the prefix and the same text that the caller gets in
    // error.
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_EQ(m_messages.All()[0].text, QStringLiteral("Hata :") + error);
}

TEST_P(Designs, SelectionLineNamesTheDesignAndItsDate)
{
    const int dated = Dizayn(0, QStringLiteral("Fiş A"), Sablon(QStringLiteral("A")),
                             QDateTime(QDate(2026, 3, 4), QTime(10, 20)));
    const int undated = Dizayn(0, QStringLiteral("Fiş B"), Sablon(QStringLiteral("B")), {});
    EXPECT_EQ(DizaynSecimMetni(dated, QStringLiteral("Fiş A")),
              QStringLiteral("[Fiş A] ,04.03.2026 ,Fiş A"));
    // Without a stored date the date part still appears, as 30.12.1899.
    EXPECT_EQ(DizaynSecimMetni(undated, QStringLiteral("Fiş B")),
              QStringLiteral("[Fiş B] ,30.12.1899 ,Fiş B"));
    // Deleted since the listing.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_DESIGN WHERE LOGICALREF = :R"),
                             {{QStringLiteral("R"), dated}}));
    // The name in brackets comes from the argument and survives the deletion. The name at the end
    // comes from the stored row, so it is empty now.
    EXPECT_EQ(DizaynSecimMetni(dated, QStringLiteral("Fiş A")),
              QStringLiteral("[Fiş A] ,30.12.1899 ,"));
}

TEST_P(Designs, DefaultDesignRules)
{
    const struct
    {
        const char *key;
        // Every key has its own number, so a wrong result tells which key was read instead.
        int value;
    } settings[] = {
        {"EINVOICEDEFDSGN", 41},    {"FICHEDEFDSGN", 11},      {"EARCHIVEDEFDSGN", 51},
        {"RTLINVDEFDSGN", 100},     {"WHLINVDEFDSGN", 101},    {"RTLRTNINVDEFDSGN", 102},
        {"WHLRTNINVDEFDSGN", 103},  {"RTLDISPDEFDSGN", 104},   {"WHLDISPDEFDSGN", 105},
        {"RTLRTNDISPDEFDSGN", 106}, {"WHLRTNDISPDEFDSGN", 107}};
    for (const auto &s : settings)
        Ayar(QStringLiteral("OndegerDizaynlar"), QLatin1String(s.key), QString::number(s.value));
    // The order of the rules shows in the numbers: kind 4 gives 41 even when card and flag would
    // allow 51, and kind 1 gives 11 although type 3 has its own key. Type 0 with kind 2 gives 51
    // only while card and flag are both on; dropping either one gives 100.
    const struct
    {
        int type, kind;
        bool card, eArchive;
        int expected;
    } cases[] = {
        {0, 4, true, true, 41},   // e-invoice first
        {3, 1, false, false, 11}, // a receipt whatever the type
        {0, 2, true, true, 51},   // e-archive: type 0 or 1, an invoice, a card sale
        {1, 2, true, true, 51},    {0, 2, false, true, 100}, // no card: by type
        {0, 2, true, false, 100},                            // flag off: by type
        {2, 2, true, true, 102},                             // a return is not e-archive's
        {1, 0, false, false, 101}, {3, 0, false, false, 103}, {4, 0, false, false, 104},
        {5, 0, false, false, 105}, {6, 0, false, false, 106}, {7, 0, false, false, 107},
        {8, 0, false, false, 0}, // no key for other types
        {11, 2, true, true, 0},
    };
    for (const auto &c : cases) {
        // The flag is not an argument of the call but session state, so it has to be set before
        // each one.
        Session().EArchiveUserAcik = c.eArchive;
        EXPECT_EQ(VarsayilanDizaynGetir(c.type, c.kind, c.card), c.expected)
            << "type " << c.type << " kind " << c.kind << " card " << c.card;
    }
}

TEST_P(Designs, DefaultsAreZeroWithoutTheSettings)
{
    EXPECT_EQ(VarsayilanDizaynGetir(0, 1, false), 0);
    Ayar(QStringLiteral("OndegerDizaynlar"), QStringLiteral("FICHEDEFDSGN"), QStringLiteral("x"));
    // A value that is not a number counts as no design, the same as a missing key.
    EXPECT_EQ(VarsayilanDizaynGetir(0, 1, false), 0);
}

TEST_P(Designs, DirectPrintLoadsTheStoredTemplate)
{
    const int ref =
        Dizayn(0, QStringLiteral("Fiş A"), Sablon(QStringLiteral("Şık Güzel Fiş İçin")));
    QString error;
    ASSERT_TRUE(DizaynlaDogrudanYazdir(ref, 0, Rapor(), &error)) << error.toStdString();
    const QStringList texts = BasilanMetinler();
    ASSERT_EQ(texts.size(), 1);
    // Static labels print folded; data prints as it is.
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Sik Guzel Fis Icin"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("F-000123")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Program Adi:tst_printing")))
        << texts[0].toStdString();
    // Searched without the Turkish letter because labels are folded on this path. Its absence
    // shows that the built-in layout was not used.
    EXPECT_FALSE(texts[0].contains(QStringLiteral("Yerlesik")));
    EXPECT_TRUE(QFileInfo(Basilanlar()[0])
                    .fileName()
                    .startsWith(QStringLiteral("Rapor0_20260305_143000_")));
}

TEST_P(Designs, UnusableDesignsPrintTheBuiltInLayout)
{
    const int deleted = Dizayn(0, QStringLiteral("Silinen"), Sablon(QStringLiteral("S")));
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_DESIGN WHERE LOGICALREF = :R"),
                             {{QStringLiteral("R"), deleted}}));
    // No stored design can be used in these cases. The foreign bytes contain a zero byte, so their
    // length of 16 is passed along; without it the array would end after 14 bytes.
    const struct
    {
        const char *what;
        int ref;
    } cases[] = {
        {"deleted", deleted},
        {"no row", 99999},
        {"NULL", Dizayn(0, QStringLiteral("Boş"), QVariant(QMetaType(QMetaType::QByteArray)))},
        {"foreign", Dizayn(0, QStringLiteral("RB"), QByteArray("TPF0\x0bTppReport\0\x01", 16))},
        {"damaged", Dizayn(0, QStringLiteral("Bozuk"), QByteArray("<report version=\"1\"><band"))},
    };
    // Files of earlier cases stay in the folder, so the expected count grows by one with each
    // case.
    int printed = 0;
    for (const auto &c : cases) {
        // The log also keeps the lines of earlier cases, so only the increase of one is checked.
        const int before = LogSatirlari(QStringLiteral("kendi düzeniyle")).size();
        QString error;
        // Falling back to the built-in layout counts as success, and the log line is what tells it
        // apart from a normal print.
        ASSERT_TRUE(DizaynlaDogrudanYazdir(c.ref, 0, Rapor(), &error)) << c.what;
        ++printed;
        ASSERT_EQ(Basilanlar().size(), printed) << c.what;
        const QString text = PdfMetni(Basilanlar().constLast());
        EXPECT_TRUE(text.contains(QStringLiteral("Yerlesik Duzen")))
            << c.what << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("F-000123"))) << c.what;
        EXPECT_EQ(LogSatirlari(QStringLiteral("kendi düzeniyle")).size(), before + 1) << c.what;
    }
}

TEST_P(Designs, ASecondJobOfTheSameSecondKeepsItsOwnFile)
{
    const int ref = Dizayn(0, QStringLiteral("Fiş A"), Sablon(QStringLiteral("Bir")));
    ASSERT_TRUE(DizaynlaDogrudanYazdir(ref, 0, Rapor()));
    ASSERT_TRUE(DizaynlaDogrudanYazdir(ref, 0, Rapor()));
    const QStringList files = Basilanlar();
    ASSERT_EQ(files.size(), 2);
    EXPECT_NE(files[0], files[1]);
    // The running number at the end of the name separates jobs whose report name and time are
    // equal.
    EXPECT_TRUE(files[1].endsWith(QStringLiteral("_002.pdf"))) << files[1].toStdString();
}

TEST_P(Designs, APrintThatCannotBeWrittenFails)
{
    const int ref = Dizayn(0, QStringLiteral("Fiş A"), Sablon(QStringLiteral("Bir")));
    // A file where the folder should be.
    QFile blocker(Klasor());
    // Opening for writing creates the file, and its name then blocks a folder of the same path.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(DizaynlaDogrudanYazdir(ref, 0, Rapor(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(Designs, WithoutTheFolderTheSystemPrinterIsAsked)
{
    // A program without the printing screens has no system printer.
    const auto printer = SistemYazicisi();
    // The printer is shared by the whole process, so it is saved above and put back at the end.
    // Only EXPECT checks stand in between, since an ASSERT would leave the test before the
    // restore.
    SistemYazicisi() = {};
    Deployment::SetValue(QStringLiteral("PrintPdfFolder"), QString());
    EXPECT_TRUE(YazdirmaKlasoru().isEmpty());
    const int ref = Dizayn(0, QStringLiteral("Fiş A"), Sablon(QStringLiteral("Bir")));
    QString error;
    EXPECT_FALSE(DizaynlaDogrudanYazdir(ref, 0, Rapor(), &error));
    EXPECT_EQ(error, QStringLiteral("Yazıcı bulunamadı."));
    EXPECT_TRUE(Basilanlar().isEmpty());
    SistemYazicisi() = printer;
}

RUVO_ENGINE_TEST_SUITE(Designs);

TEST(DemoStorePrints, LandAsPdfFilesInItsPrintsFolder)
{
    TempProgramFolder folder;
    const QString home = folder.Path() + QStringLiteral("demo");
    QString error;
    ASSERT_TRUE(CreateDemoStore(home, false, error)) << error.toStdString();
    ProgramFolder::Set(home);
    EXPECT_EQ(YazdirmaKlasoru(), QDir::cleanPath(home + QStringLiteral("/Prints")));
    // Rapor and PdfMetni are static, so this plain test can use them without a fixture object or
    // an engine.
    const TRaporTasarimi r = PrintingTest::Rapor();
    TYazdirmaIstegi istek;
    istek.BelgeAdi = QStringLiteral("Rapor0");
    QString file;
    EXPECT_TRUE(RaporuYazdir(report::LayOut(r.Yerlesik, r.Veri), istek, error, &file))
        << error.toStdString();
    EXPECT_TRUE(file.startsWith(home + QStringLiteral("/Prints/Rapor0_"))) << file.toStdString();
    // Here the label keeps its Turkish letters, unlike in the direct print of a design, where it
    // comes out folded.
    EXPECT_TRUE(PrintingTest::PdfMetni(file).contains(QStringLiteral("Yerleşik Düzen")));
    ProgramFolder::Set(folder.Path());
}
