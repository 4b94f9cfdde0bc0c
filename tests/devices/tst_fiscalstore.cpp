/*
 * Seeds a test database with SQL rows, has MaliFisVerileriniOku read them back and compares the
 * returned record with what was inserted. The fixture resets the session and registers the store
 * as the local connection before a test body runs, and undoes both afterwards. One test passes the
 * department list it read on to DepartmanKodlariniEsle; the other follows a quick return from the
 * till's journal to the sale and its payment. The seeded rows include near misses that must not be
 * picked up.
 */
#include <gtest/gtest.h>

#include <QUuid>

#include "Connections.h"
#include "FiscalReceipt.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "db/Query.h"

// What the store adds to a fiscal receipt: the customer, the footer text, the
// VAT departments and, on an Ingenico quick return, the returned sale of this
// till's journal, on every engine.

namespace {

class FiscalStoreData : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues{};
        // Without this flag the department list comes back empty, as the end of the first test
        // shows.
        Session().CashRegisterVatMapAcik = true;
        PublishSession();
        SetLocalConnection(&Store());
    }
    void TearDown() override
    {
        // The connection is cleared before the base class tears down, so the global pointer does
        // not outlive the store it refers to.
        SetLocalConnection(nullptr);
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }
    // A failed ASSERT_TRUE leaves this helper but not the calling test, which carries on with the
    // failure recorded. The text is decoded as UTF-8 because some statements hold Turkish letters.
    void Sql(const char *sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(QString::fromUtf8(sql), params, &error)) << error.toStdString();
    }

    ScriptedMessages m_messages;
};

} // namespace

TEST_P(FiscalStoreData, TheCustomerFooterAndDepartmentsAreRead)
{
    // The angle brackets in ADDR must come back as they are: the read does no escaping for markup.
    Sql("INSERT INTO BV_CUSTOMER (NAME_, SURNAME, TAXNR, TCNO, ADDR, EINVUSER) "
        "VALUES ('Ali', 'Veli', '123456789', '', 'Cad. <1>', 1)");
    Sql("INSERT INTO BV_PARAMETERS (FOOTERDESCRIPTION) VALUES (1)");
    // A decoy: the footer has to come from the TYPE_ 2 row below, not from this one.
    Sql("INSERT INTO BV_HEADER (TYPE_, DESCRIPTION) VALUES (0, 'Başlık')");
    Sql("INSERT INTO BV_HEADER (TYPE_, DESCRIPTION) VALUES (2, 'Yine bekleriz')");
    Sql("INSERT INTO BV_CARDS (TYPE_, CODE, VAT) VALUES (8, 'D1', 20)");
    Sql("INSERT INTO BV_CARDS (TYPE_, CODE, VAT) VALUES (8, 'D2', 10)");
    // Shares the 20 rate with D1 but has another TYPE_, so it must not become a third mapping.
    Sql("INSERT INTO BV_CARDS (TYPE_, CODE, VAT) VALUES (6, 'BANK', 20)");
    // The key is looked up rather than assumed. One customer exists, so no WHERE is needed.
    Query q(Store());
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER")));
    const int ref = q.FieldByIndex(0).AsInteger();

    const TMaliFisVerileri v = MaliFisVerileriniOku(Store(), ref, false, QStringLiteral("01"));
    EXPECT_TRUE(v.Musteri.Var);
    EXPECT_EQ(v.Musteri.NAME_, QStringLiteral("Ali"));
    EXPECT_EQ(v.Musteri.ADDR, QStringLiteral("Cad. <1>"));
    EXPECT_TRUE(v.Musteri.EFaturaKullanicisi);
    EXPECT_TRUE(v.BelgeAltiAciklamaVar);
    EXPECT_EQ(v.BelgeAltiAciklama, QStringLiteral("Yine bekleriz"));
    // Asserted rather than expected, because first() on an empty list is invalid.
    ASSERT_EQ(v.DepartmanEslemeleri.size(), 2);
    EXPECT_EQ(v.DepartmanEslemeleri.first().second, QStringLiteral("D1"));

    // The departments go onto the printed lines of their VAT rate only.
    MemTable lines;
    lines.AddField(QStringLiteral("LINETYPE"), FieldType::Integer);
    lines.AddField(QStringLiteral("RATE"), FieldType::Float);
    lines.AddField(QStringLiteral("NETAMOUNT"), FieldType::Float);
    lines.AddField(QStringLiteral("TOTAL"), FieldType::Float);
    lines.AddField(QStringLiteral("VATDEPCODE"), FieldType::String, 25);
    lines.Open();
    // Types 0 and 3 take the code of their rate, whether the old code was filled (X becomes D1) or
    // empty (D2). Rate 8 has no mapping and keeps K, the line with zero amount and total keeps Z
    // although 20 is mapped, and type 2 stays empty.
    const struct
    {
        int type;
        double rate, amount, total;
        const char *before, *after;
    } rows[] = {{0, 20, 1, 5, "X", "D1"},
                {3, 10, 1, 5, "", "D2"},
                {0, 8, 1, 5, "K", "K"},
                {0, 20, 0, 0, "Z", "Z"},
                {2, 20, 1, 5, "", ""}};
    for (const auto &r : rows) {
        lines.Append();
        lines.FieldByName(QStringLiteral("LINETYPE")).SetValue(r.type);
        lines.FieldByName(QStringLiteral("RATE")).SetValue(r.rate);
        lines.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(r.amount);
        lines.FieldByName(QStringLiteral("TOTAL")).SetValue(r.total);
        lines.FieldByName(QStringLiteral("VATDEPCODE")).SetValue(QString::fromUtf8(r.before));
        lines.Post();
    }
    DepartmanKodlariniEsle(lines, v.DepartmanEslemeleri);
    for (int i = 0; i < int(std::size(rows)); ++i)
        EXPECT_EQ(lines.ValueAt(i, lines.FieldIndex(QStringLiteral("VATDEPCODE"))).toString(),
                  QString::fromUtf8(rows[i].after))
            << i;

    // With the mapping switched off no department is read; without a customer
    // nothing of one.
    Session().CashRegisterVatMapAcik = false;
    // Reference 0 stands for no customer. The flag was changed on Session() without publishing it,
    // and this read must already see the change.
    const TMaliFisVerileri off = MaliFisVerileriniOku(Store(), 0, false, QStringLiteral("01"));
    EXPECT_TRUE(off.DepartmanEslemeleri.isEmpty());
    EXPECT_FALSE(off.Musteri.Var);
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(FiscalStoreData, AQuickReturnReadsTheSaleOfThisTillsJournal)
{
    const QUuid mine = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    const QDateTime when(QDate(2026, 2, 27), QTime(18, 45));
    // The number z marks a sale twice, as ECRZNO and as the payment's POSACQID. A mix-up of the
    // tills would therefore show as 77 instead of 41, in the sale or in its payment.
    for (const auto &[guid, z] : {std::pair{mine, 41}, std::pair{other, 77}}) {
        Sql("INSERT INTO BV_STFICHE (CONTROLGUID, DATE_, ECRZNO, TYPE_) VALUES (:G, :D, :Z, 0)",
            {{QStringLiteral("G"), guid}, {QStringLiteral("D"), when}, {QStringLiteral("Z"), z}});
        Query q(Store());
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT LOGICALREF FROM BV_STFICHE WHERE ECRZNO = :Z"),
                              {{QStringLiteral("Z"), z}}));
        Sql("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, POSACQID, POSAUTHCODE, POSINSTCNT, "
            "SERIALNO, OWING, BNNAME, BNBRANCHNO) VALUES (:R, 1, :A, 'AUTH', 3, 'RRN', "
            "'MERCH', 'REF', 'STAN')",
            {{QStringLiteral("R"), q.FieldByIndex(0).AsInteger()},
             {QStringLiteral("A"), QString::number(z)}});
    }
    // Both tills' journals are marked; the other till's comes first.
    Sql("INSERT INTO BV_TMPSTFICHE (KSCODE, TYPE_, OPERATIONTYPE, PARENTCONTROLGUID) "
        "VALUES ('02', 2, 1, :G)",
        {{QStringLiteral("G"), other}});
    // The path to follow is KSCODE '01', then PARENTCONTROLGUID to the sale's CONTROLGUID, then
    // its LOGICALREF to the payment's STFICHEREF. A lookup that ignored KSCODE could stop at the
    // row of till '02'.
    Sql("INSERT INTO BV_TMPSTFICHE (KSCODE, TYPE_, OPERATIONTYPE, PARENTCONTROLGUID) "
        "VALUES ('01', 2, 1, :G)",
        {{QStringLiteral("G"), mine}});

    const TMaliFisVerileri v = MaliFisVerileriniOku(Store(), 0, true, QStringLiteral("01"));
    ASSERT_TRUE(v.HizliIade.Bulundu);
    EXPECT_EQ(v.HizliIade.ECRZNO, QStringLiteral("41"));
    EXPECT_EQ(v.HizliIade.DATE_, when);
    EXPECT_EQ(v.HizliIade.POSACQID, QStringLiteral("41"));
    // Inserted as the number 3 but handed back as text, like ECRZNO above.
    EXPECT_EQ(v.HizliIade.POSINSTCNT, QStringLiteral("3"));
    EXPECT_EQ(v.HizliIade.SERIALNO, QStringLiteral("RRN"));
    EXPECT_EQ(v.HizliIade.BNBRANCHNO, QStringLiteral("STAN"));

    // A till without a marked journal finds no returned sale: empty elements.
    const TMaliFisVerileri none = MaliFisVerileriniOku(Store(), 0, true, QStringLiteral("03"));
    EXPECT_FALSE(none.HizliIade.Bulundu);
    EXPECT_TRUE(none.HizliIade.POSACQID.isEmpty());
}

// TEST_P bodies run only once their suite is instantiated with parameters, here the engines.
RUVO_ENGINE_TEST_SUITE(FiscalStoreData);
