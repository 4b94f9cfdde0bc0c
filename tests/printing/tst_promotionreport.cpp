/*
 * Checks the promotion report from stored rows to printed page. Rules and items are inserted
 * straight into their tables, then either the report data is built and read cell by cell, or the
 * whole print path is run and the page text searched. Both tests rely on the fixed discount rate,
 * begin date and start time that the insert helper gives to every rule. Dropping the rule table
 * comes last in its test, since nothing can be built from it afterwards.
 */
#include "ModalHelpers.h"
#include "PrintingFixture.h"
#include "PromotionReport.h"
#include "UnitUserReportsList.h"
#include "report/ReportBuiltIn.h"

// The promotion report: the active rules with their coded columns as texts,
// the names of the items they take and give, through the chooser to a page.
class PromotionReport : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        BaskiEkranlariniKaydet();
    }
    // The codes are plain integers taken by position, so two swapped arguments would compile and
    // store a different rule. ItemRef and giveItemRef may name an item that does not exist; the
    // row is stored all the same.
    void Kural(int type, int lineType, int paymentType, int discType, int groupType,
               int freeGroupType, int limitType, int itemRef, int giveItemRef,
               const QString &description)
    {
        Query q(Store());
        // A fatal assertion leaves just this helper, not the calling test, which then goes on with
        // the row missing.
        ASSERT_TRUE(q.ExecSql(
            QStringLiteral("INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, PAYMENTTYPE, DISCTYPE, "
                           "GROUPTYPE, FREEGROUPTYPE, LIMITTYPE, ITEMREF, GIVEITEMREF, "
                           "DESCRIPTION_, DISCRATE, BEGDATE, STARTTIME) VALUES (:T, :L, :P, :D, "
                           ":G, :F, :LT, :I, :GI, :DS, 12.5, :B, :ST)"),
            {{QStringLiteral("T"), type},
             {QStringLiteral("L"), lineType},
             {QStringLiteral("P"), paymentType},
             {QStringLiteral("D"), discType},
             {QStringLiteral("G"), groupType},
             {QStringLiteral("F"), freeGroupType},
             {QStringLiteral("LT"), limitType},
             {QStringLiteral("I"), itemRef},
             {QStringLiteral("GI"), giveItemRef},
             {QStringLiteral("DS"), description},
             {QStringLiteral("B"), QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
             {QStringLiteral("ST"), QDateTime(QDate(1899, 12, 30), QTime(9, 30))}}))
            << q.LastError().toStdString();
    }
    void Malzeme(int ref, const char *name)
    {
        Query q(Store());
        ASSERT_TRUE(q.ExecSql(
            QStringLiteral("INSERT INTO BV_ITEMS (ITEMREF, ITEMNAME) VALUES (:R, :N)"),
            {{QStringLiteral("R"), ref}, {QStringLiteral("N"), QString::fromUtf8(name)}}));
    }
};

TEST_P(PromotionReport, TheActiveRulesWithTheirTextsAndItemNames)
{
    Malzeme(501, "Çay 1 kg");
    Malzeme(502, "Bardak");
    // A second item row with the same reference must not double the rule that gives it; the count
    // of three rows below would become four.
    Malzeme(502, "Bardak ikinci kayıt");
    Kural(1, 2, 1, 0, 3, 11, 1, 501, 502, "İlk kural");
    // Neither 0 nor 777 has an item row, so both names are expected empty while the rule itself
    // stays in the report. The quotes in the description have to come through unchanged, as the
    // rows are found by it.
    Kural(1, 125, 3, 1, 10, 10, 0, 0, 777, "O'Brien \"indirim\"");
    Kural(1, 77, 9, 5, 12, 12, 4, 501, 0, "Bilinmeyen kodlar");
    // Stored with type 2 so that the report has something to leave out.
    Kural(2, 1, 0, 0, 1, 1, 0, 501, 502, "Başka tip");

    bool ok = false;
    const TRaporTasarimi r = PromosyonRaporu(Store(), &ok);
    ASSERT_TRUE(ok);
    const report::Pipeline *p = r.Veri.Find(QStringLiteral("Promosyon_Raporu"));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->fields.size(), 39);
    EXPECT_EQ(p->fields.at(0).alias, QStringLiteral("Satır Tipi"));
    ASSERT_EQ(p->rows.size(), 3) << "only the rules of type 1";
    // Finds the row by description, so the test does not depend on the order of the rules. A
    // missing row is reported with ADD_FAILURE because the fatal assertions cannot be used in a
    // function that returns a value.
    const auto v = [&](const QString &description, const char *field) {
        const int d = p->FieldIndex(QStringLiteral("DESCRIPTION_"));
        for (const QVariantList &row : p->rows) {
            if (row.at(d).toString() == description)
                return row.at(p->FieldIndex(QString::fromLatin1(field))).toString();
        }
        ADD_FAILURE() << description.toStdString();
        return QString();
    };
    // The same code reads differently from column to column: 1 is cash under PAYMENTTYPE, all
    // customers under DISCTYPE and an amount under LIMITTYPE. A mix-up of the code tables
    // therefore shows up as a wrong text.
    const struct
    {
        const char *rule, *field, *text;
    } cases[] = {
        {"İlk kural", "LINETYPESTR", "Malzeme Bazında İndirim"},
        {"İlk kural", "PAYMENTTYPESTR", "Nakit Ödemeler"},
        {"İlk kural", "DISCTYPESTR", "Kartlı Müşteriler"},
        {"İlk kural", "GROUPTYPESTR", "ÖzelKod"},
        {"İlk kural", "FREEGROUPTYPESTR", "Gruptaki Malzemeler"},
        {"İlk kural", "LIMITTYPESTR", "Tutar"},
        {"İlk kural", "ITEMNAME", "Çay 1 kg"},
        {"İlk kural", "GIVEITEMNAME", "Bardak"},
        {"İlk kural", "STARTTIME", "09:30:00"},
        {"O'Brien \"indirim\"", "LINETYPESTR", "Grup Bazında Hediye Çeki Promosyonu"},
        {"O'Brien \"indirim\"", "PAYMENTTYPESTR", "Çek Ödemeleri"},
        {"O'Brien \"indirim\"", "DISCTYPESTR", "Tüm Müşteriler"},
        {"O'Brien \"indirim\"", "GROUPTYPESTR", "Tedarikçi Kodu"},
        {"O'Brien \"indirim\"", "FREEGROUPTYPESTR", "Tedarikçi Kodu"},
        {"O'Brien \"indirim\"", "LIMITTYPESTR", "Oran"},
        {"O'Brien \"indirim\"", "ITEMNAME", ""},
        {"O'Brien \"indirim\"", "GIVEITEMNAME", ""},
        // Codes outside the tables show as their digits.
        {"Bilinmeyen kodlar", "LINETYPESTR", "77"},
        {"Bilinmeyen kodlar", "PAYMENTTYPESTR", "9"},
        {"Bilinmeyen kodlar", "DISCTYPESTR", "5"},
        {"Bilinmeyen kodlar", "GROUPTYPESTR", "12"},
        {"Bilinmeyen kodlar", "FREEGROUPTYPESTR", "12"},
        {"Bilinmeyen kodlar", "LIMITTYPESTR", "4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.field);
        EXPECT_EQ(v(QString::fromUtf8(c.rule), c.field), QString::fromUtf8(c.text));
    }
    // Has to stand before the table is dropped: with no message up to here, the single one counted
    // at the end must come from the failed report.
    EXPECT_TRUE(m_messages.All().isEmpty());

    // A broken table: its message, an empty report.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_PROMOTION")));
    // The flag still holds true from the first report, so finding it false proves that the failing
    // call wrote it.
    const TRaporTasarimi broken = PromosyonRaporu(Store(), &ok);
    EXPECT_FALSE(ok);
    // The pipeline is declared even when its query fails, so it is found and simply has no rows.
    EXPECT_TRUE(broken.Veri.Find(QStringLiteral("Promosyon_Raporu"))->rows.isEmpty());
    EXPECT_EQ(m_messages.All().size(), 1);
}

TEST_P(PromotionReport, TheBuiltInPageListsTheRules)
{
    // Line type 4 has to appear on the page as "Reyon Bazında İndirim"; the rate 12.5 and the date
    // 1 March 2026 come from the insert helper and print as 12,50 and 01.03.2026.
    Kural(1, 4, 0, 1, 1, 1, 0, 0, 0, "Reyon indirimi");
    Dizayn(25, QStringLiteral("Aktif Promosyon Raporu"),
           report::BuiltInLayoutXml(QStringLiteral("promotion")));
    // The single design goes straight on; with Ctrl held to the printer.
    CtrlDurumunuSabitle(true);
    PromosyonRaporuYazdir();
    const QStringList printed = BasilanMetinler();
    ASSERT_EQ(printed.size(), 1);
    // Searches for fragments and not for the full page, so the layout may move them about; on a
    // miss the whole page text is written out.
    for (const char *text : {"Aktif Promosyon Raporu", "Rapor Tarihi", "Reyon Bazında İndirim",
                             "Reyon indirimi", "12,50", "01.03.2026"})
        EXPECT_TRUE(printed.constFirst().contains(QString::fromUtf8(text)))
            << text << "\n"
            << printed.constFirst().toStdString();
}

RUVO_ENGINE_TEST_SUITE(PromotionReport);
