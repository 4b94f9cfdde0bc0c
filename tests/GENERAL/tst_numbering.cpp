/*
 * Checks how document and card numbers are put together, counted up and saved. A template is a set
 * of BV_DESIGN rows whose parts, such as fixed text, session values and counters, are joined into
 * one number. Document counters live in BV_PARAMETERS, card counters in BV_SEQNO with a row per
 * KSCODE. The Numbering tests start from the parameter row that SetUp inserts and compare both the
 * returned text and the stored values, while the plain TEST cases cover number text, barcodes and
 * line counting without a database.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QSet>

#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "DocumentNumbers.h"
#include "Session.h"
#include "db/Query.h"

namespace {

// A negative lineType and a null value are stored as NULL. Type 1 is fixed text cut to textLen, 8
// a stored counter, and 9 a number that continues from saved documents.
struct Part
{
    int lineType;
    int textLen;
    const char *value;
};

class Numbering : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues();
        Session().KSCODE = QStringLiteral("01");
        Session().CashierCode = QStringLiteral("0001");
        Session().BRANCH = 5;
        PublishSession();
        Sql("INSERT INTO BV_PARAMETERS (DOCSEQ, DOCSEQ2, LASTINVSERIES, LASTINVNR, LASTFICHENR,"
            " LASTEINVNR) VALUES (41, 7, 'A', '000123', '', 'E0009')");
    }
    void TearDown() override
    {
        // A line-count reader installed by a test would outlive it, so it is removed here.
        FaturaSatirSayisiOkuyucusunuKur(nullptr);
        Session() = SessionValues();
        PublishSession();
        EngineTest::TearDown();
    }
    void Sql(const char *sql, const SqlParams &params = {})
    {
        QString error;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Store().Exec(QString::fromUtf8(sql), params, &error)) << error.toStdString();
    }
    QVariant Scalar(const char *sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(QString::fromUtf8(sql))) << q.LastError().toStdString();
        // Without a row the result is an invalid QVariant, whose toInt() is 0.
        return q.IsEmpty() ? QVariant() : q.FieldByIndex(0).Value();
    }
    // Adds to the rows already there, so a test that replaces a template of the same type deletes
    // the old rows first.
    void Template(int type, std::initializer_list<Part> parts)
    {
        for (const Part &p : parts) {
            Sql("INSERT INTO BV_DESIGN (TYPE_, LINETYPE, TEXTLEN, VALUE_) VALUES (:T, :L, :W, :V)",
                {{"T", type},
                 {"L", p.lineType < 0 ? QVariant() : QVariant(p.lineType)},
                 {"W", p.textLen},
                 {"V", p.value ? QVariant(QString::fromUtf8(p.value)) : QVariant()}});
        }
    }
    void DocNo(const char *docNo)
    {
        Sql("INSERT INTO BV_STFICHE (DOCNO) VALUES (:D)", {{"D", QString::fromUtf8(docNo)}});
    }
    ScriptedMessages messages;
};

// The caller owns the table. The fields are added in the order in which Line() lists its values,
// so the two must change together.
MemTable *Lines(QList<QVariantList> rows)
{
    auto *t = new MemTable;
    t->setObjectName(QStringLiteral("dxMemSatis"));
    for (const char *name : {"LINETYPE", "ITEMREF", "VARIANTREF", "iTartiliUrun"})
        t->AddField(QLatin1String(name), FieldType::Integer);
    for (const char *name : {"ITEMNAME", "UNITCODE", "VATDEPCODE", "ITEMCODE"})
        t->AddField(QLatin1String(name), FieldType::String, 50);
    t->AddField(QStringLiteral("PRICE"), FieldType::Float);
    t->AddField(QStringLiteral("NETAMOUNT"), FieldType::Float);
    t->Open();
    t->AppendRows(rows);
    return t;
}

// LINETYPE, ITEMREF, weighed, PRICE, NETAMOUNT
QVariantList Line(int type, int item, int weighed, double price, double net)
{
    return {type,
            item,
            0,
            weighed,
            QStringLiteral("Ürün"),
            QStringLiteral("ADET"),
            QStringLiteral("1"),
            QStringLiteral("M"),
            price,
            net};
}

} // namespace

// Counting starts at the right, and a character that wraps carries to its left: in AZ9 the 9
// becomes 0, Z becomes A and A becomes B. A carry out of the first character is lost, so 999 gives
// 000. Lower case is raised, signs wrap within their own block (@ returns to : and carries), and
// control and non-ASCII characters are dropped.
TEST(DocumentNumberText, NextNumber)
{
    struct Case
    {
        const char *in, *out;
    };
    for (const Case &c :
         {Case{"A0009", "A0010"}, Case{"A9", "B0"}, Case{"Z", "A"}, Case{"AZ9", "BA0"},
          Case{"ab1", "AB2"}, Case{"999", "000"}, Case{"", ""}, Case{"A/", "A0"}, Case{"A?", "A@"},
          Case{"A@", "B:"}, Case{"_", "`"}, Case{"`", "["}, Case{"A 9", "A!0"},
          Case{"A\x01"
               "B",
               "AC"},
          Case{"\xc3\xa9"
               "1",
               "2"}}) {
        EXPECT_EQ(BelgeNoArttir(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
}

// Pages are rounded up, 41 lines at 20 giving 3, and are at least 1 even for no lines or a page
// size of 0. The escape sign ! is itself doubled in a pattern.
TEST(DocumentNumberText, PagesAndPatterns)
{
    EXPECT_EQ(SayfaSayisiBul(41, 20), 3);
    EXPECT_EQ(SayfaSayisiBul(40, 20), 2);
    EXPECT_EQ(SayfaSayisiBul(41, 0), 1);
    EXPECT_EQ(SayfaSayisiBul(0, 20), 1);
    EXPECT_EQ(BelgeNoDeseniKacir(QStringLiteral("A%B_C[D!E")), QStringLiteral("A!%B!_C![D!!E"));
}

TEST(DocumentNumberText, ReceiptBarcodes)
{
    FixedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    Clock::Install(&clock);
    // Both ends of a day and a time with single-digit parts, where a missing leading zero would
    // shorten the barcode.
    for (const QTime &t : {QTime(0, 0), QTime(23, 59, 59, 999), QTime(12, 30, 5, 7)}) {
        clock.Set(QDateTime(QDate(2026, 12, 31), t));
        for (int i = 0; i < 50; ++i) {
            const QString first = FisBarkoduUret();
            const QString second = FisBarkodu2Uret();
            EXPECT_EQ(first.size(), 16) << first.toStdString();
            EXPECT_EQ(second.size(), 14) << second.toStdString();
            bool ok = false;
            first.toULongLong(&ok);
            EXPECT_TRUE(ok) << first.toStdString();
            second.toULongLong(&ok);
            EXPECT_TRUE(ok) << second.toStdString();
        }
    }
    // The clock is a local variable, so it is withdrawn before it goes out of scope.
    Clock::Install(nullptr);
}

TEST_P(Numbering, TemplateWithCounter)
{
    // A row without a line type (a grid layout of the same type) adds nothing.
    Template(7, {{1, 2, "FXY"}, {5, 0, nullptr}, {-1, 0, "<grid/>"}, {8, 6, nullptr}});
    // FXY is cut to its width of 2, type 5 gives 2026, and DOCSEQ goes from 41 to 42, padded to
    // six digits.
    EXPECT_EQ(BelgeNumarasiUret(&Store()), QStringLiteral("FX2026000042"));
    EXPECT_EQ(Scalar("SELECT DOCSEQ FROM BV_PARAMETERS").toInt(), 42);
    EXPECT_EQ(BelgeNumarasiUret(&Store()), QStringLiteral("FX2026000043"));
    EXPECT_EQ(Scalar("SELECT DOCSEQ2 FROM BV_PARAMETERS").toInt(), 7);

    // The session's parts; the cash-transaction counter is DOCSEQ2, cut to its width.
    Sql("UPDATE BV_PARAMETERS SET DOCSEQ2 = 1233");
    Template(22, {{2, 0, nullptr},
                  {3, 0, nullptr},
                  {4, 0, nullptr},
                  {6, 0, nullptr},
                  {7, 0, nullptr},
                  {8, 3, nullptr}});
    // Branch 5, register 01 and cashier 0001 come first, then 35 from types 6 and 7. The counter
    // becomes 1234, of which a width of 3 keeps 123; the full value is saved.
    EXPECT_EQ(KasaIslemNoOlustur(&Store()), QStringLiteral("501000135123"));
    EXPECT_EQ(Scalar("SELECT DOCSEQ2 FROM BV_PARAMETERS").toInt(), 1234);
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST_P(Numbering, TemplateWithoutRowsGivesNothing)
{
    EXPECT_EQ(BelgeNumarasiUret(&Store()), QString());
    EXPECT_EQ(KasaIslemNoOlustur(&Store()), QString());
    // Without a template the counter is not touched, so no value is used up.
    EXPECT_EQ(Scalar("SELECT DOCSEQ FROM BV_PARAMETERS").toInt(), 41);
    // No template table at all: the failure is shown, the number stays empty.
    EXPECT_EQ(BelgeNumarasiUret(&Empty()), QString());
    EXPECT_EQ(messages.All().size(), 1);
}

TEST_P(Numbering, RunningPartContinuesTheLargestNumber)
{
    Template(22, {{1, 2, "K-"}, {3, 0, nullptr}, {9, 4, nullptr}});
    EXPECT_EQ(KasaIslemNoOlustur(&Store()), QStringLiteral("K-010001"));
    DocNo("K-010099");
    DocNo("K-010042");
    DocNo("K-020500"); // another register
    DocNo("K-01005");  // another width
    // Only K-01 followed by exactly four characters counts, so 0099 is the largest and 0100
    // follows.
    EXPECT_EQ(KasaIslemNoOlustur(&Store()), QStringLiteral("K-010100"));
    EXPECT_EQ(Scalar("SELECT DOCSEQ2 FROM BV_PARAMETERS").toInt(), 7);

    // Wildcards of the fixed text are matched literally.
    Template(7, {{1, 3, "K_%"}, {9, 2, nullptr}, {1, 1, "["}});
    DocNo("KX%99[");
    DocNo("K_%41[");
    DocNo("K_%50X");
    EXPECT_EQ(BelgeNumarasiUret(&Store()), QStringLiteral("K_%42["));
    // Here the underscores do act as wildcards. K-010100 was returned above but not stored as a
    // document, so K-010099 is still the largest.
    EXPECT_EQ(EnBuyukBelgeNoGetir(QStringLiteral("K-01____"), &Store()),
              QStringLiteral("K-010099"));
    EXPECT_EQ(EnBuyukBelgeNoGetir(QStringLiteral("Z%"), &Store()), QString());
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST_P(Numbering, TwoTillsNeverShareACounterValue)
{
    Template(7, {{3, 0, nullptr}, {8, 8, nullptr}});
    QStringList numbers[2];
    const auto till = [this, &numbers](int index) {
        QString error;
        // Each thread has its own connection and fills its own list, which leaves the counter in
        // the database as the contested value.
        std::unique_ptr<Database> db = Database::Connect(Store().Settings(), error);
        if (!db)
            return; // the size check below reports it
        for (int i = 0; i < 100; ++i)
            numbers[index] << BelgeNumarasiUret(db.get());
    };
    std::thread a(till, 0), b(till, 1);
    a.join();
    b.join();
    const QStringList all = numbers[0] + numbers[1];
    ASSERT_EQ(all.size(), 200);
    EXPECT_FALSE(all.contains(QString()));
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 200);
    // 41 plus 200 numbers is 241: no increment was lost.
    EXPECT_EQ(Scalar("SELECT DOCSEQ FROM BV_PARAMETERS").toInt(), 241);
}

TEST_P(Numbering, CustomerCardNumbers)
{
    EXPECT_EQ(MusteriKartNoUret(&Store()), QString());
    EXPECT_EQ(MusteriKartSayaciArttir(&Store()), QStringLiteral("1"));
    EXPECT_EQ(MusteriKartSayaciArttir(&Store()), QStringLiteral("2"));
    Session().KSCODE = QStringLiteral("02");
    EXPECT_EQ(MusteriKartSayaciArttir(&Store()), QStringLiteral("1"));
    Session().KSCODE = QStringLiteral("01");

    // Grid layouts share the type; numbers that a customer has are skipped.
    Template(10, {{-1, 0, "<grid/>"}, {1, 2, "MK"}, {8, 4, nullptr}});
    Sql("INSERT INTO BV_CUSTOMER (CARDNO) VALUES ('MK0003'), ('MK0004')");
    // The counter for 01 stands at 2. Customers hold 3 and 4, so it moves on to 5, and the skipped
    // values stay used.
    EXPECT_EQ(MusteriKartNoUret(&Store()), QStringLiteral("MK0005"));
    EXPECT_EQ(Scalar("SELECT LASTNR FROM BV_SEQNO WHERE KSCODE = '01'").toInt(), 5);
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST_P(Numbering, ACardCounterThatOutgrowsItsWidthStops)
{
    Template(10, {{1, 2, "MK"}, {8, 1, nullptr}});
    Sql("INSERT INTO BV_SEQNO (TYPE_, KSCODE, LASTNR) VALUES (1, '01', 7)");
    Sql("INSERT INTO BV_CUSTOMER (CARDNO) VALUES ('MK8'), ('MK9')");
    // From 7 the counter tries 8 and 9, both taken, and then 10, which does not fit a width of 1.
    // The search ends with a notice instead of shortening the number, and 10 remains saved.
    EXPECT_EQ(MusteriKartNoUret(&Store()), QString());
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_EQ(messages.All().first().kind, QStringLiteral("notice"));
    EXPECT_EQ(Scalar("SELECT LASTNR FROM BV_SEQNO").toInt(), 10);

    // A template without a counter row is its fixed text.
    Sql("DELETE FROM BV_DESIGN");
    Template(10, {{1, 3, "ABC"}, {9, 4, nullptr}});
    EXPECT_EQ(MusteriKartNoUret(&Store()), QStringLiteral("ABC"));
}

TEST_P(Numbering, CountersAndSeries)
{
    EXPECT_EQ(SonFaturaSerisiGetir(&Store()), QStringLiteral("A"));
    EXPECT_EQ(SonFaturaNoGetir(&Store()), QStringLiteral("000123"));
    EXPECT_EQ(FaturaBelgeNoGetir(QString(), &Store()), QStringLiteral("A000123"));
    EXPECT_EQ(FaturaBelgeNoGetir(QStringLiteral("-"), &Store()), QStringLiteral("A-000123"));
    EXPECT_EQ(FisBelgeNoGetir(QString(), &Store()), QString()); // no series, no number
    EXPECT_EQ(SonIadeNoGetir(&Store()), QString());

    // Only the number and series columns can be written; values stay values.
    EXPECT_TRUE(
        ParametreGuncelle(QStringLiteral("LASTFICHESERIES"), QStringLiteral("F'1"), &Store()));
    EXPECT_EQ(SonFisSerisiGetir(&Store()), QStringLiteral("F'1"));
    // A column name cannot be bound as a parameter, so it has to match a permitted name as a
    // whole; text that merely begins with LASTINVNR is refused.
    EXPECT_FALSE(ParametreGuncelle(QStringLiteral("DOCSEQ"), QStringLiteral("1"), &Store()));
    EXPECT_FALSE(ParametreGuncelle(QStringLiteral("LASTINVNR = '1', DOCSEQ"), QStringLiteral("1"),
                                   &Store()));
    EXPECT_EQ(Scalar("SELECT DOCSEQ FROM BV_PARAMETERS").toInt(), 41);
    EXPECT_EQ(SonFaturaNoGetir(&Store()), QStringLiteral("000123"));

    // A failing read gives an empty text.
    EXPECT_EQ(SonFaturaNoGetir(&Empty()), QString());
    EXPECT_EQ(FaturaBelgeNoGetir(QString(), &Empty()), QString());
}

TEST_P(Numbering, NumbersAdvanceByPrintedPages)
{
    QList<QVariantList> rows;
    // Each line has its own item, so grouping equal lines cannot lower the count of 41.
    for (int i = 0; i < 41; ++i)
        rows << Line(0, i + 1, 0, 1.0, 1.0);
    rows << Line(2, 1, 0, 1.0, 1.0) << Line(0, 99, 0, 1.0, 0.0); // neither counts
    std::unique_ptr<MemTable> lines(Lines(rows));

    FaturaSatirSayisiOkuyucusunuKur([] { return 20; });
    EXPECT_TRUE(FaturaNoIlerlet(*lines, &Store()));
    // 41 lines at 20 a page make 3 pages, so 000123 moves on by 3. With the reader's 0 further
    // down it moves by one.
    EXPECT_EQ(SonFaturaNoGetir(&Store()), QStringLiteral("000126"));
    EXPECT_TRUE(EFaturaNoIlerlet(*lines, &Store())); // always one
    EXPECT_EQ(SonEFaturaNoGetir(&Store()), QStringLiteral("E0010"));
    EXPECT_FALSE(FisNoIlerlet(*lines, &Store())); // an empty number stays empty
    EXPECT_EQ(SonFisNoGetir(&Store()), QString());

    FaturaSatirSayisiOkuyucusunuKur([] { return 0; });
    EXPECT_TRUE(FaturaNoIlerlet(*lines, &Store()));
    EXPECT_EQ(SonFaturaNoGetir(&Store()), QStringLiteral("000127"));
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST(DocumentLineCount, GroupedOrEveryLine)
{
    // Three equal lines, one other price, two weighed ones, one discount line.
    std::unique_ptr<MemTable> lines(
        Lines({Line(0, 1, 0, 5, 5), Line(0, 1, 0, 5, 5), Line(0, 1, 0, 5, 5), Line(0, 1, 0, 6, 6),
               Line(3, 2, 1, 7, 7), Line(3, 2, 1, 7, 7), Line(2, 1, 0, 5, 5)}));
    lines->SetRecNo(2);
    Session().DOCPRINTROW = 1;
    EXPECT_EQ(BelgeSatirSayisiBul(*lines, false), 6);
    Session().DOCPRINTROW = 2;
    // The three equal lines become one, the other price stays apart and the weighed lines are not
    // merged: 1 + 1 + 2 = 4.
    EXPECT_EQ(BelgeSatirSayisiBul(*lines, false), 4);
    EXPECT_EQ(BelgeSatirSayisiBul(*lines, true), 6); // returns count every line
    // Counting must leave the caller's current record where it was.
    EXPECT_EQ(lines->RecNo(), 2);
    // A plain TEST has no fixture to reset the session, so it is done here.
    Session() = SessionValues();
}

// TEST_P cases run only for a suite that has been instantiated.
RUVO_ENGINE_TEST_SUITE(Numbering);
