/*
 * Tests who counts as an e-invoice user, which postbox label a customer gets, and how the label
 * list is read from XML and stored. The EInvoiceUsers cases run on a database engine, with the
 * fixture's store installed as the global local connection that the look-ups use; the PostboxList
 * cases need no database. Rows go in through the Customer and Run helpers, and messages meant for
 * the user end up in m_messages, where the tests read them.
 */
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Connections.h"
#include "EInvoiceUsers.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "db/Query.h"
#include "export/XlsxExport.h"
#include "memdata/MemTable.h"
#include "memdata/MemTableModel.h"

namespace {

class EInvoiceUsers : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base comes first, because its store becomes the global connection. TearDown goes the
        // other way round and withdraws the connection before the base ends.
        EngineTest::SetUp();
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
    }
    void TearDown() override
    {
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        EngineTest::TearDown();
    }
    // Returns the new row's key, or 0 after recording a failure. EXPECT is used because gtest's
    // ASSERT needs a function that returns void. An empty QVariant goes in as NULL, unlike "", and
    // the cases tell the two apart.
    int Customer(const QVariant &einvUser, const QVariant &taxNr)
    {
        Query q(Store());
        const auto key = q.InsertReturningKey(
            QStringLiteral("INSERT INTO BV_CUSTOMER (EINVUSER, TAXNR) VALUES (:E, :T)"),
            {{"E", einvUser}, {"T", taxNr}});
        EXPECT_TRUE(key.has_value()) << q.LastError().toStdString();
        return key ? int(*key) : 0;
    }
    // A failed ASSERT leaves just this helper; the calling test goes on with the failure recorded.
    void Run(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, {}, &error)) << error.toStdString();
    }
    QStringList Labels()
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql("SELECT TAXNR, POSTLABELCODE FROM BV_EINVUSERSPK ORDER BY TAXNR"));
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName("TAXNR").AsString() + '=' +
                       q.FieldByName("POSTLABELCODE").AsString();
        return out;
    }
    ScriptedMessages m_messages;
};

// The reader takes a device, so the bytes are wrapped in a buffer. The tests pass the same labels
// from call to call, which shows whether old entries are dropped.
bool Read(const QByteArray &xml, QList<PostaKutusuEtiketi> &labels, bool &found)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return PostaKutusuListesiniOku(buffer, labels, found);
}

} // namespace

TEST_P(EInvoiceUsers, RegisteredUsersByFlagOrTaxNumber)
{
    Run("INSERT INTO BV_EINVUSERS (TYPE_, TAXNR) VALUES (1, '1111111111')");
    Run("INSERT INTO BV_EINVUSERS (TYPE_, TAXNR) VALUES (2, '2222222222')");
    // A listed row without a tax number. If it were not there, the customer with the empty number
    // would find no match anyway and that case would prove nothing.
    Run("INSERT INTO BV_EINVUSERS (TYPE_, TAXNR) VALUES (1, '')");
    // user is true for a set flag or a listing with type 1, registered for the listing alone. Flag
    // 1 without a tax number gives true and false; flag 0 with 1111111111 gives true twice.
    struct Case
    {
        const char *name;
        QVariant flag;
        QVariant taxNr;
        bool user;
        bool registered;
    } cases[] = {
        {"flag without tax number", 1, QVariant(), true, false},
        {"listed with type 1", 0, "1111111111", true, true},
        {"listed with another type only", 0, "2222222222", false, false},
        {"empty tax number never matches", 0, "", false, false},
        {"NULL flag and NULL tax number", QVariant(), QVariant(), false, false},
        {"unlisted", 0, "3333333333", false, false},
    };
    for (const Case &c : cases) {
        const int ref = Customer(c.flag, c.taxNr);
        EXPECT_EQ(EFaturaKullanicisiMi(ref), c.user) << c.name;
        EXPECT_EQ(MusteriEFaturaKayitliMi(ref), c.registered) << c.name;
    }
    EXPECT_FALSE(EFaturaKullanicisiMi(987654)); // no such customer
    EXPECT_TRUE(VergiNoEFaturaKayitliMi("1111111111"));
    EXPECT_FALSE(VergiNoEFaturaKayitliMi("2222222222"));
    EXPECT_FALSE(VergiNoEFaturaKayitliMi(""));
    // The quotes belong to the value. Pasted into the statement text, they would make its
    // condition hold for every row and turn the answer to true.
    EXPECT_FALSE(VergiNoEFaturaKayitliMi("1' OR '1'='1"));
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(EInvoiceUsers, PostboxLabelOfTheCustomer)
{
    // Two labels for one tax number: the one inserted first is the answer.
    Run("INSERT INTO BV_EINVUSERSPK (TAXNR, POSTLABELCODE) VALUES ('1111111111', 'urn:mail:ilk')");
    Run("INSERT INTO BV_EINVUSERSPK (TAXNR, POSTLABELCODE) VALUES ('1111111111', "
        "'urn:mail:ikinci')");
    Run("INSERT INTO BV_EINVUSERSPK (TAXNR, POSTLABELCODE) VALUES ('', 'urn:mail:bos')");
    EXPECT_EQ(PostaKutusuEtiketiGetir(Customer(0, "1111111111")), "urn:mail:ilk");
    // The table has a row with an empty number, yet a customer without a number gets no label.
    // NULL, an unlisted number and an unknown customer end the same way.
    EXPECT_EQ(PostaKutusuEtiketiGetir(Customer(0, "")), "");
    EXPECT_EQ(PostaKutusuEtiketiGetir(Customer(1, QVariant())), "");
    EXPECT_EQ(PostaKutusuEtiketiGetir(Customer(0, "5")), "");
    EXPECT_EQ(PostaKutusuEtiketiGetir(424242), "");
}

TEST_P(EInvoiceUsers, LookUpErrorsAreShownAndAnswerNo)
{
    // The look-ups fail on this store. Each then answers as if nothing had been found, and the
    // reason comes up as a message.
    SetLocalConnection(&Empty());
    EXPECT_FALSE(EFaturaKullanicisiMi(1));
    EXPECT_EQ(PostaKutusuEtiketiGetir(1), "");
    ASSERT_FALSE(m_messages.All().isEmpty());
    EXPECT_TRUE(m_messages.All().first().text.startsWith("Hata :"));
}

TEST_P(EInvoiceUsers, LabelsReplaceTheTableInOneTransaction)
{
    Run("INSERT INTO BV_EINVUSERSPK (TAXNR, POSTLABELCODE) VALUES ('999', 'urn:mail:eski')");
    QList<PostaKutusuEtiketi> labels;
    for (int i = 0; i < 1203; ++i) // more than one insert batch
        labels.append({QString::number(1000000000 + i), QStringLiteral("urn:mail:%1@x").arg(i)});
    QString error;
    ASSERT_TRUE(PostaKutusuEtiketleriniYaz(Store(), labels, &error)) << error.toStdString();
    Query q(Store());
    ASSERT_TRUE(q.OpenSql("SELECT COUNT(*) AS N FROM BV_EINVUSERSPK WHERE TAXNR = '999'"));
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 0);
    ASSERT_TRUE(
        q.OpenSql("SELECT COUNT(*) AS N FROM BV_EINVUSERSPK WHERE CREATEDDATE IS NOT NULL"));
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 1203);

    // A row the database refuses rolls everything back: the old list stays.
    if (Store().GetBackend() == Backend::SQLite) {
        Run("CREATE TRIGGER REFUSE_BOOM BEFORE INSERT ON BV_EINVUSERSPK WHEN NEW.TAXNR = 'BOOM' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
        // A PostgreSQL trigger calls a function, which has to exist before the trigger names it.
        Run("CREATE FUNCTION REFUSE_BOOM() RETURNS trigger AS $$ BEGIN "
            "IF NEW.TAXNR = 'BOOM' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
            "LANGUAGE plpgsql");
        Run("CREATE TRIGGER REFUSE_BOOM BEFORE INSERT ON BV_EINVUSERSPK FOR EACH ROW "
            "EXECUTE FUNCTION REFUSE_BOOM()");
    }
    // 700 good rows stand before the refused one. The count must still be 1203 afterwards: 700
    // would mean a partial write, and 0 that the removal of the old list was kept.
    QList<PostaKutusuEtiketi> bad = labels.mid(0, 700);
    bad.append({QStringLiteral("BOOM"), QStringLiteral("x")});
    EXPECT_FALSE(PostaKutusuEtiketleriniYaz(Store(), bad, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Store().InTransaction());
    ASSERT_TRUE(q.OpenSql("SELECT COUNT(*) AS N FROM BV_EINVUSERSPK"));
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 1203);
}

TEST(PostboxList, ReadsOneLabelPerTaxNumber)
{
    QList<PostaKutusuEtiketi> labels;
    bool found = false;
    // The first user's number is trimmed and then equals the second's, so one entry is left, with
    // the later label d. The number of 24 digits is cut to 20, and the escaped ampersand is
    // decoded. Users without a label, without a number or below Other yield nothing.
    const QByteArray xml =
        "<?xml version=\"1.0\"?><UserList xmlns=\"urn:gib\">"
        "<User><Identifier> 1111111111 </Identifier><Documents>"
        "<Document type=\"Invoice\"><Alias><Name>urn:mail:b</Name></Alias>"
        "<Alias><Name>urn:mail:c</Name></Alias></Document>"
        "<Document type=\"DespatchAdvice\"><Alias><Name>urn:mail:a</Name></Alias></Document>"
        "</Documents></User>"
        "<User><Identifier>1111111111</Identifier><Documents><Document><Alias>"
        "<Name>urn:mail:d</Name></Alias></Document></Documents></User>"
        "<User><Identifier>123456789012345678901234</Identifier><Documents><Document><Alias>"
        "<Name>urn:mail:&amp;uzun</Name></Alias></Document></Documents></User>"
        "<User><Identifier>5</Identifier></User>"
        "<User><Documents><Document><Alias><Name>urn:mail:kimliksiz</Name></Alias></Document>"
        "</Documents></User>"
        "<Other><User><Identifier>7</Identifier><Documents><Document><Alias><Name>x</Name>"
        "</Alias></Document></Documents></User></Other>"
        "</UserList>";
    ASSERT_TRUE(Read(xml, labels, found));
    EXPECT_TRUE(found);
    QStringList out;
    for (const PostaKutusuEtiketi &l : labels)
        out << l.TAXNR + '=' + l.POSTLABELCODE;
    EXPECT_EQ(out, (QStringList{"1111111111=urn:mail:d", "12345678901234567890=urn:mail:&uzun"}));

    // The return value tells whether the XML could be read, found whether it held a user list with
    // users in it. An empty UserList and a different root are readable but leave found false.
    ASSERT_TRUE(Read("<UserList/>", labels, found));
    EXPECT_FALSE(found);
    ASSERT_TRUE(Read("<Liste><User><Identifier>1</Identifier></User></Liste>", labels, found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(Read("<UserList><User>", labels, found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(labels.isEmpty());
    EXPECT_FALSE(Read("", labels, found));
}

TEST(PostboxList, FileNamesFromOutsideBecomeBaseNames)
{
    // Slash and backslash both separate folders, and the part after the last one is kept. "a/.."
    // leaves "..", which is no file name, so the result is empty.
    const QList<QPair<QString, QString>> cases = {
        {"PKLIST.zip", "PKLIST.zip"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\x.zip", "x.zip"},
        {"/abs/list.zip", "list.zip"},
        {"..", ""},
        {"a/..", ""},
        {"dir/", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GuvenliDosyaAdi(c.first), c.second) << c.first.toStdString();
}

RUVO_ENGINE_TEST_SUITE(EInvoiceUsers);

// The postbox list's archives are read and the grids' spreadsheets written in
// one till: the zip routines of the one never take the place of the other's.
TEST(PostboxList, TheSpreadsheetExportWorksInTheProgramThatReadsTheArchives)
{
    MemTable t;
    t.AddField(QStringLiteral("TAXNR"), FieldType::String, 20);
    t.Open();
    t.Append();
    t.FieldByName(QStringLiteral("TAXNR")).SetValue(QStringLiteral("1111111111"));
    ASSERT_TRUE(t.Post());
    MemTableModel model(&t);
    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(ExportModelToXlsx(model, dir.filePath(QStringLiteral("Liste.xlsx")),
                                  QStringLiteral("Liste"), error))
        << error.toStdString();
    QFile f(dir.filePath(QStringLiteral("Liste.xlsx")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, and such an archive begins with the letters PK.
    EXPECT_TRUE(f.read(2) == "PK");
}
