/*
 * Runs the customer search, card and document rules against a demo store and compares the results
 * with literal expectations. The parameterised tests share one fixture, which fills a store, makes
 * it the local connection and signs in cashier 0001 before each test. Its small helpers run SQL
 * directly, so what the tested functions wrote or found is checked against the tables themselves.
 * The plain tests at the end need no store: they feed XML texts to the reply readers or set the
 * global session and call a rule function. Session, local connection and head-office services are
 * process-wide, so whatever a test changes there has to be put back.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "PickerPorts.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "Connections.h"
#include "CustomerCard.h"
#include "CustomerSearch.h"
#include "DemoStore.h"
#include "DocumentCodes.h"
#include "Session.h"
#include "UserRights.h"
#include "db/Query.h"

// The customer look-ups without widgets, on real engines: the search boxes'
// patterns, the keyset pages, the card look-up object, the replies of the
// head office, the document-kind rules and the checks and writes of the card.

namespace {

// Holds the store set-up and the SQL helpers for the tests that need a database. A test may change
// rows freely, but global values it sets must be among those TearDown resets, or they carry over
// into the next test.
class CustomerSearch : public EngineTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines after it already use Store().
        EngineTest::SetUp();
        DemoStoreOptions options;
        options.terminalName = QStringLiteral("TILL1");
        QString error;
        ASSERT_TRUE(FillDemoStore(Store(), options, error)) << error.toStdString();
        SetLocalConnection(&Store());
        // Start from a default session, then set only the two codes. The cashier code matches the
        // BV_USERS row whose COMPULSORY text is changed in the card check test.
        Session() = SessionValues();
        Session().KSCODE = QStringLiteral("01");
        Session().CashierCode = QStringLiteral("0001");
    }
    void TearDown() override
    {
        // The look-up test installs a service whose lambda refers to local variables of that test.
        // Emptying the services here keeps a later call from reaching variables that no longer
        // exist.
        MusteriMerkezServisleri() = TMusteriMerkezServisleri{};
        SetLocalConnection(nullptr);
        Session() = SessionValues();
        // The compulsory entries are loaded into memory and outlive the table row they came from.
        // They are loaded again after the session is cleared and while the store still exists, so
        // this must stay before the base TearDown.
        ZorunluluklariYukle(&Store());
        EngineTest::TearDown();
    }

    void Exec(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        // A failed ASSERT leaves only this helper, not the calling test. The test is marked as
        // failed but runs on, so later failures in the same test may just be consequences of this
        // one.
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    QVariant Scalar(const QString &sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        // No row gives an invalid QVariant, which toInt() turns into 0. A zero from a caller can
        // therefore mean a missing row as well as a stored 0.
        return q.Eof() ? QVariant() : q.FieldByIndex(0).Value();
    }
    void Customer(const QString &name, const QString &cardNo = QString())
    {
        Exec(QStringLiteral("INSERT INTO BV_CUSTOMER (TYPE_, NAME_, SURNAME, CARDNO, TAXNR) "
                            "VALUES (1, :N, '', :C, '')"),
             {{QStringLiteral("N"), name}, {QStringLiteral("C"), cardNo}});
    }
    // The names the picker's first page shows for these box texts.
    QStringList Names(const QStringList &boxes)
    {
        SqlParams params;
        // The boxes go through the same filter builder and full query as the picker, and values
        // travel in params. The MST. prefix has to agree with the table alias in that query.
        const QString sql = TMusteriSayfaSorgusu::TamSorgu(
            Store().GetDialect(), MusteriFiltresiOlustur(boxes, QStringLiteral("MST.")), QString(),
            true, params);
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql, params)) << q.LastError().toStdString();
        QStringList names;
        for (q.First(); !q.Eof(); q.Next())
            names << q.FieldByName(QStringLiteral("NAME_")).AsString();
        // Sorting here makes the comparison independent of the order the engine returns. Expected
        // lists must therefore be written in QString order: "100 TL" stands before "100%" because
        // a space sorts below a percent sign.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Fetches one page starting at a boundary row. The boundary is the pair of sort value and key;
    // with an empty column the key alone decides and the value may be an invalid QVariant. The
    // references are returned in the order of the query, since the paging test checks first and
    // last.
    QList<qint64> Page(const QString &column, bool next, qint64 r, const QVariant &value)
    {
        SqlParams params;
        const QString sql = TMusteriSayfaSorgusu::SayfaSorgusu(Store().GetDialect(), {}, column,
                                                               next, r, value, params);
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(sql, params)) << q.LastError().toStdString();
        QList<qint64> refs;
        for (q.First(); !q.Eof(); q.Next())
            refs << q.FieldByName(QStringLiteral("LOGICALREF")).AsLargeInt();
        return refs;
    }

    ScriptedMessages m_messages;
};

TEST_P(CustomerSearch, OnlyTheStarIsAWildcard)
{
    // The names come in near pairs so that a wrongly treated character shows up as an extra match:
    // if the underscore were a wildcard, "a_b" would also find "axb", and if the percent sign were
    // one, "100%" would also find "100 TL".
    for (const char *name : {"O'Brien", "100%", "100 TL", "a_b", "axb", "Ahmet", "Ahmed", "[x]"})
        Customer(QString::fromUtf8(name));
    // Without a star the whole name must match, so "Ahm" finds nothing while "Ahm*" finds two.
    // Blanks around the text are ignored. In "*%*" the stars are wildcards and the percent sign is
    // literal, which leaves only "100%".
    const struct
    {
        const char *name;
        QStringList expected;
    } cases[] = {
        {"O'Brien", {"O'Brien"}},
        {"100%", {"100%"}},
        {"100*", {"100 TL", "100%"}},
        {"a_b", {"a_b"}},
        {"Ahm*", {"Ahmed", "Ahmet"}},
        {"Ahmet", {"Ahmet"}},
        {"  Ahmet  ", {"Ahmet"}},
        {"*%*", {"100%"}},
        {"[x]", {"[x]"}},
        {"Ahm", {}},
        {"'; DROP TABLE BV_CUSTOMER; --", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first box is left empty and so does not restrict the result; the second one searches
        // the name.
        EXPECT_EQ(Names({QString(), QString::fromUtf8(c.name)}), c.expected);
    }
    // Eight customers were added to those of the demo store, so a count above 8 shows that the
    // table and its demo rows outlasted the SQL text typed as a name.
    EXPECT_GT(Scalar(QStringLiteral("SELECT COUNT(*) FROM BV_CUSTOMER")).toInt(), 8);
    // Two boxes must both match; a line break typed into a box is dropped.
    EXPECT_EQ(Names({QStringLiteral("9000000000*"), QStringLiteral("Ay\nşe")}),
              QStringList{QStringLiteral("Ayşe")});
}

TEST_P(CustomerSearch, KeysetPagesNeverSkipOrRepeat)
{
    Exec(QStringLiteral("DELETE FROM BV_CUSTOMER"));
    // Only seven different names for 130 customers, so each name occurs 18 or 19 times. N0 and N1
    // fill 38 rows and N2 reaches row 57, which puts the end of the first 50-row page inside a run
    // of equal names. Paging by name alone would lose or repeat rows there.
    for (int i = 0; i < 130; ++i)
        Customer(QStringLiteral("N%1").arg(i % 7),
                 QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')));
    const qint64 first =
        Scalar(QStringLiteral("SELECT MIN(LOGICALREF) FROM BV_CUSTOMER")).toLongLong();

    // Pages by LOGICALREF: 50 rows, the boundary row included.
    QList<qint64> page = Page(QString(), true, first, QVariant());
    ASSERT_EQ(page.size(), 50);
    EXPECT_EQ(page.first(), first);
    // A backward page runs downwards from its boundary row, so the smallest key comes last. Going
    // back from row 50 gives the same 50 rows in reverse.
    QList<qint64> back = Page(QString(), false, page.last(), QVariant());
    EXPECT_EQ(back.size(), 50);
    EXPECT_EQ(back.last(), first);

    // Walking by name covers every customer once, in name then key order.
    QSet<qint64> seen;
    QString value;
    qint64 r = 0;
    {
        // The walk needs a real row to start from, so the first name and key are read in the very
        // order the pages are expected to follow.
        Query q(Store());
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT LOGICALREF, NAME_ FROM BV_CUSTOMER ORDER BY "
                                             "NAME_, LOGICALREF")));
        r = q.FieldByIndex(0).AsLargeInt();
        value = q.FieldByIndex(1).AsString();
    }
    // Each page after the first starts with the last row of the one before. The walk gives 50
    // rows, then 49 new ones, then a short page of 32 with 31 new ones: 50 + 49 + 31 = 130. The
    // limit of ten rounds ends the loop should the paging stop advancing.
    for (int guard = 0; guard < 10; ++guard) {
        const QList<qint64> p = Page(QStringLiteral("NAME_"), true, r, value);
        for (qint64 ref : p)
            seen.insert(ref);
        // A page with fewer than 50 rows is the last one.
        if (p.size() < 50)
            break;
        // The next boundary needs both parts, the key of the last row and the name belonging to
        // it. A key paired with another row's name would start the next page in the wrong place.
        r = p.last();
        value = Scalar(QStringLiteral("SELECT NAME_ FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(r))
                    .toString();
    }
    EXPECT_EQ(seen.size(), 130);
    // A sort column that is not the grid's falls back to the key alone.
    EXPECT_EQ(Page(QStringLiteral("NAME_ DESC; DELETE FROM BV_CUSTOMER"), true, first, "x").size(),
              50);
}

TEST_P(CustomerSearch, TheCardLookUpFindsByItsKeysOnly)
{
    const int ayse =
        Scalar(QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER WHERE CARDNO = '900000000001'"))
            .toInt();
    const int mehmet =
        Scalar(QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER WHERE CARDNO = '900000000002'"))
            .toInt();
    // A reference of 0 and an empty card number count as not given. Keys that are given must all
    // fit the same customer, so the reference of one and the card number of another find nobody.
    const struct
    {
        const char *what;
        int ref;
        int erp;
        const char *cardNo;
        int found;
    } cases[] = {
        {"no key finds nothing", 0, 0, "", 0},
        {"a card number with blanks", 0, 0, "  900000000001 ", ayse},
        {"an ERP reference", 0, 2002, "", mehmet},
        {"two keys of two customers", ayse, 0, "900000000002", 0},
        {"a quote in the card number", 0, 0, "9' OR '1'='1", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TMusteriKarti k;
        k.iLogicalref = c.ref;
        k.iLogoCLRef = c.erp;
        k.strCardNo = QString::fromUtf8(c.cardNo);
        k.Bul(&Store());
        // Bul writes its result into the object that carried the keys. When nothing is found it
        // clears them, so a caller can't mistake the entered key for a found customer.
        EXPECT_EQ(k.iLogicalref, c.found);
        if (c.found == 0) {
            EXPECT_TRUE(k.strCardNo.isEmpty());
            EXPECT_EQ(k.iLogoCLRef, 0);
        }
    }
    TMusteriKarti k;
    k.strCardNo = QStringLiteral("900000000001");
    k.Bul(&Store());
    EXPECT_EQ(k.strName, QStringLiteral("Ayşe"));
    EXPECT_EQ(k.strSurname, QStringLiteral("Yılmaz"));
    EXPECT_EQ(k.iLogoCLRef, 2001);

    // The invoice number replaces the other keys; the ERP's answer decides.
    QStringList asked;
    QString answer = QStringLiteral("2002");
    TMusteriMerkezServisleri s;
    // Stands in for the head office. It captures answer by reference, so the loop below can change
    // the reply without installing the service again.
    s.FaturaNoyaGoreCariReferansiGetir = [&](const QString &no, QString &cevap) {
        asked << no;
        cevap = answer;
        return TMerkezCagriSonucu::Tamam;
    };
    MusteriMerkezServisleri() = s;
    for (const char *reply : {"2002", " 2002 ", "0", "-4", "abc", ""}) {
        SCOPED_TRACE(reply);
        answer = QString::fromLatin1(reply);
        TMusteriKarti f;
        // This card number alone would find Ayşe. Getting Mehmet for 2002, and nobody for an
        // unusable answer, shows that the search does not fall back to the card number once an
        // invoice number is given.
        f.strCardNo = QStringLiteral("900000000001");
        f.strLogoFaturaNo = QStringLiteral("FAT-1");
        f.Bul(&Store());
        // Blanks around the reply are allowed. Zero, a negative number, letters and an empty reply
        // all count as no customer.
        const bool known = answer.trimmed() == QLatin1String("2002");
        EXPECT_EQ(f.iLogicalref, known ? mehmet : 0);
        EXPECT_EQ(f.strLogoFaturaNo, QStringLiteral("FAT-1")) << "kept after the search";
    }
    EXPECT_EQ(asked.first(), QStringLiteral("FAT-1"));
}

TEST_P(CustomerSearch, TheCardChecksInTheirOrder)
{
    const auto card = [](const char *name, const char *taxNr, int kind) {
        TMusteriKartiKaydi k;
        k.Musteri.insert(QStringLiteral("NAME_"), QString::fromUtf8(name));
        k.Musteri.insert(QStringLiteral("TAXNR"), QString::fromLatin1(taxNr));
        k.Musteri.insert(QStringLiteral("LOGOCRMTYPE"), kind);
        return k;
    };
    // The required length of the tax number depends on LOGOCRMTYPE: 11 characters for 0, and 10
    // for 1 and 3. An empty number passes here because no compulsory entry asks for it yet. With
    // CashBoxModu on, the letter in "12345A7890" is accepted.
    const struct
    {
        TMusteriKartiKaydi kayit;
        bool cashBox;
        const char *text;
    } cases[] = {
        {card("", "", 0), false, "Genel bilgiler sekmesinden ad bilgisi girilmelidir."},
        {card("Ali", "12345678901", 0), false, ""},
        {card("Ali", "1234567890", 0), false, "Vergi No / T.C. No 11 karakter olmalıdır."},
        {card("Ali", "12345678901", 1), false, "Vergi No / T.C. No 10 karakter olmalıdır."},
        {card("Ali", "1234567890", 3), false, ""},
        {card("Ali", "12345A7890", 1), false, "Vergi No / T.C. No sayısal olmalıdır."},
        {card("Ali", "12345A7890", 1), true, ""},
        {card("Ali", "", 1), false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Session().CashBoxModu = c.cashBox;
        EXPECT_EQ(MusteriKartiniDenetle(c.kayit, true, true, true, &Store()).Metin,
                  QString::fromUtf8(c.text));
    }
    Session().CashBoxModu = false;

    TMusteriKartiKaydi k = card("Ali", "", 0);
    // The first flag decides whether a missing card number is accepted: with true, the cases above
    // passed without one. The second flag turns on the search for another customer with the same
    // number, which must be off when an existing card is saved under its own number.
    EXPECT_EQ(MusteriKartiniDenetle(k, false, true, true, &Store()).Metin,
              QStringLiteral("Genel bilgiler sekmesinden müşteri kart no bilgisi girilmelidir."));
    k.Musteri.insert(QStringLiteral("CARDNO"), QStringLiteral("900000000001"));
    EXPECT_EQ(MusteriKartiniDenetle(k, false, true, true, &Store()).Metin,
              QStringLiteral("Aynı müşteri kart noya ait bir kayıt daha var."));
    EXPECT_FALSE(MusteriKartiniDenetle(k, false, false, true, &Store()).Var())
        << "an edited card keeps its number";
    // NONE counts as no town chosen and is refused, whereas the card without any TOWNCODE entry
    // passed just above.
    k.Musteri.insert(QStringLiteral("TOWNCODE"), QStringLiteral("NONE"));
    const TMusteriKartiHatasi town = MusteriKartiniDenetle(k, false, false, true, &Store());
    EXPECT_EQ(town.Metin, QStringLiteral("Adres bilgileri sekmesinden ikametgah ilçe bilgisi "
                                         "girilmelidir."));
    // The error also names the tab on which the missing entry is found.
    EXPECT_EQ(town.Sayfa, TMusteriKartiSayfasi::AdresBilgileri);

    // The cashier's compulsory entries: surname (3), birth date (5), tax number (20).
    Exec(
        QStringLiteral("UPDATE BV_USERS SET COMPULSORY = '0;0;1;0;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1' "
                       "WHERE CODE = '0001'"));
    // The check works on the loaded list, so the changed row has no effect until it is loaded
    // again.
    ZorunluluklariYukle(&Store());
    k.Musteri.insert(QStringLiteral("TOWNCODE"), QStringLiteral("34"));
    // Only the first problem is reported. Each following step fills in or switches off the entry
    // just reported, which brings up the next one: surname, then birth date, then tax number.
    EXPECT_EQ(MusteriKartiniDenetle(k, false, false, true, &Store()).Metin,
              QStringLiteral("Soyadı girilmelidir."));
    k.Musteri.insert(QStringLiteral("SURNAME"), QStringLiteral("Can"));
    EXPECT_EQ(MusteriKartiniDenetle(k, false, false, true, &Store()).Metin,
              QStringLiteral("Doğum tarihi girilmelidir."));
    // With the last flag false the missing birth date is passed over, although it is still
    // compulsory, and the check goes on to the tax number.
    EXPECT_EQ(MusteriKartiniDenetle(k, false, false, false, &Store()).Metin,
              QStringLiteral("Vergi No / T.C. No girilmelidir."));
}

TEST_P(CustomerSearch, ACardIsWrittenWholeOrNotAtAll)
{
    const int before = Scalar(QStringLiteral("SELECT COUNT(*) FROM BV_CUSTOMER")).toInt();
    // The numbering template must consist of the two rows added next, so those of the demo store
    // are removed. The fixed text MK and a four-digit running number together give MK0001.
    Exec(QStringLiteral("DELETE FROM BV_DESIGN WHERE TYPE_ = 10"));
    Exec(QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, LINETYPE, TEXTLEN, VALUE_) "
                        "VALUES (10, 1, 2, 'MK'), (10, 8, 4, NULL)"));
    TMusteriKartiKaydi k;
    k.Musteri.insert(QStringLiteral("NAME_"), QStringLiteral("Zeynep"));
    k.Musteri.insert(QStringLiteral("LOGOCRMTYPE"), 0);
    k.Aile.insert(QStringLiteral("NAME"), QStringLiteral("Ali"));
    // Index 1 is the second reference, and the index decides the stored line: it becomes LINENR 2
    // under TYPE_ 1, even though the first reference is empty. The family entry is stored in the
    // same table under TYPE_ 2.
    k.Referanslar[1].insert(QStringLiteral("NAME"), QStringLiteral("Veli"));
    QString error;
    const int ref = MusteriKartiniKaydet(k, true, error, &Store());
    ASSERT_GT(ref, 0) << error.toStdString();
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT CARDNO FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(ref))
            .toString(),
        QStringLiteral("MK0001"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT TRANSFERED FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(ref))
            .toInt(),
        0);
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT SURNAME FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(ref))
            .toString(),
        QString(QLatin1String("")))
        << "NULL texts become empty text";
    EXPECT_FALSE(
        Scalar(QStringLiteral("SELECT CONTROLGUID FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(ref))
            .isNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BV_CUSREFERENCE WHERE CUSTOMERREF = %1 "
                                    "AND TYPE_ = 2")
                         .arg(ref))
                  .toInt(),
              1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LINENR FROM BV_CUSREFERENCE WHERE CUSTOMERREF = %1 AND "
                                    "TYPE_ = 1")
                         .arg(ref))
                  .toInt(),
              2);

    // Edited again: the same rows, no new ones.
    TMusteriKartiKaydi e;
    // Reading the card also brings the references of its stored rows. These let the save update
    // the rows in place; without them the family and reference entries would be added a second
    // time.
    ASSERT_TRUE(MusteriKartiniOku(ref, e, &Store()));
    e.Musteri.insert(QStringLiteral("NAME_"), QStringLiteral("Zehra"));
    ASSERT_EQ(MusteriKartiniKaydet(e, false, error, &Store()), ref) << error.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BV_CUSREFERENCE")).toInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME_ FROM BV_CUSTOMER WHERE LOGICALREF = %1").arg(ref))
                  .toString(),
              QStringLiteral("Zehra"));

    // A write that fails half way leaves nothing and says why.
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        TMusteriKartiKaydi f = k;
        // The copy must count as a new card. Any row references left over from the first save
        // would turn it into an update of that customer.
        f.iCustomerRef = 0;
        f.AileRef = 0;
        f.ReferansRef = {0, 0, 0};
        // The save is called without number generation, so the card brings its own number, a
        // different one in each round.
        f.Musteri.insert(QStringLiteral("CARDNO"), QStringLiteral("X%1").arg(n));
        Store().FailStatementForTesting(n);
        EXPECT_EQ(MusteriKartiniKaydet(f, false, error, &Store()), 0);
        // Switch the forced failure off before the counts are read, so that it can't hit the
        // test's own queries.
        Store().FailStatementForTesting(0);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Hata :"))) << error.toStdString();
        // The one customer above the starting count is the card saved and edited earlier in this
        // test.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BV_CUSTOMER")).toInt(), before + 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BV_CUSREFERENCE")).toInt(), 2);
    }

    // A generated number wider than the column is refused before anything is written.
    Exec(QStringLiteral("DELETE FROM BV_DESIGN WHERE TYPE_ = 10"));
    Exec(QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, LINETYPE, TEXTLEN, VALUE_) "
                        "VALUES (10, 1, 21, 'ABCDEFGHIJKLMNOPQRSTU')"));
    TMusteriKartiKaydi g;
    g.Musteri.insert(QStringLiteral("NAME_"), QStringLiteral("Uzun"));
    EXPECT_EQ(MusteriKartiniKaydet(g, true, error, &Store()), 0);
    EXPECT_EQ(error, QStringLiteral("Üretilen kart numarası alan genişliğini aşmaktadır. Müşteri "
                                    "kart numaralama şablonunu kontrol ediniz."));
    Exec(QStringLiteral("DELETE FROM BV_DESIGN WHERE TYPE_ = 10"));
    // Without a template no number can be generated, and the save stops with its own message. The
    // count below covers this refusal and the one before it.
    EXPECT_EQ(MusteriKartiniKaydet(g, true, error, &Store()), 0);
    EXPECT_EQ(error, QStringLiteral("Kart no şablon tanımı bulunamadı."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BV_CUSTOMER")).toInt(), before + 1);

    // Blanks around the number are ignored in the comparison. An empty number is not reported as a
    // duplicate, so customers without a tax number do not block each other.
    EXPECT_TRUE(AyniVergiNoluMusteriVarMi(QStringLiteral(" 4560123456 "), 0, &Store()));
    EXPECT_FALSE(AyniVergiNoluMusteriVarMi(QStringLiteral(""), 0, &Store()));
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so the name given here must stay
// the same as the fixture's.
RUVO_ENGINE_TEST_SUITE(CustomerSearch);

// ---------------------------------------------------------------------------

TEST(CustomerReplies, AccountsAreReadInAnyNamespaceAndDepth)
{
    // The XML declaration must be the very first characters of the text, so the raw string has to
    // open directly in front of it. The two rows differ on purpose: one has a namespace prefix, an
    // escaped character, an empty element and a second CODE, the other has no prefix and lacks
    // several fields.
    const QByteArray reply = R"(<?xml version="1.0" encoding="utf-8"?>
<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>
<LogodanCariListesiGetirResponse xmlns="http://tempuri.org/"><LogodanCariListesiGetirResult>
<diffgr:diffgram xmlns:diffgr="urn:schemas-microsoft-com:xml-diffgram-v1"><NewDataSet xmlns="">
<x:CARILISTESI xmlns:x="urn:any"><x:LOGICALREF>17</x:LOGICALREF><x:CODE>120.01</x:CODE>
<x:DEFINITION_>Güneş &amp; Oğul</x:DEFINITION_><x:TCKNO/><x:TAXNR>45601234569999</x:TAXNR>
<x:ACCEPTEINV>1</x:ACCEPTEINV><x:CODE>ignored</x:CODE></x:CARILISTESI>
<CARILISTESI><LOGICALREF>18</LOGICALREF><CODE>120.02</CODE><TCKNO>10000000146</TCKNO></CARILISTESI>
</NewDataSet></diffgr:diffgram></LogodanCariListesiGetirResult></LogodanCariListesiGetirResponse>
</soap:Body></soap:Envelope>)";
    bool ok = false;
    const QList<TErpCari> c = CariListesiYanitiniOku(reply, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].CARI_REFERANSI, 17);
    EXPECT_EQ(c[0].CARI_KODU, QStringLiteral("120.01")) << "the first child of each name";
    EXPECT_EQ(c[0].CARI_ACIKLAMASI, QStringLiteral("Güneş & Oğul"));
    // The reply carries 14 digits, 45601234569999, of which the first ten are kept.
    EXPECT_EQ(c[0].CARI_TAXNR, QStringLiteral("4560123456")) << "cut to its width";
    EXPECT_EQ(c[0].CARI_ACCEPTEINV, 1);
    EXPECT_EQ(c[1].CARI_VKNTCKN, QStringLiteral("10000000146"));

    // This reply has no list rows: the fields sit directly in the result element and have other
    // names, yet they end up in the same structure as the account list.
    const QByteArray users =
        R"(<e:Envelope xmlns:e="http://schemas.xmlsoap.org/soap/envelope/"><e:Body>
<r:TarvoEInvUsersGetirResponse xmlns:r="http://tempuri.org/"><r:TarvoEInvUsersGetirResult>
<r:TaxNumber>4560123456</r:TaxNumber><r:Definition>Güneş Gıda</r:Definition>
</r:TarvoEInvUsersGetirResult></r:TarvoEInvUsersGetirResponse></e:Body></e:Envelope>)";
    const QList<TErpCari> u = EFaturaKullaniciYanitiniOku(users, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(u.size(), 1);
    EXPECT_EQ(u[0].CARI_TAXNR, QStringLiteral("4560123456"));
    EXPECT_EQ(u[0].CARI_ACIKLAMASI, QStringLiteral("Güneş Gıda"));
}

TEST(CustomerReplies, ABrokenOrDeclaringReplyIsNoMatch)
{
    // The second text holds a complete CODE before it breaks off, so rows collected up to an error
    // must be dropped. The texts with a DOCTYPE or an undeclared entity give no rows either,
    // although their elements are properly closed.
    const char *replies[] = {
        "",
        "<CARILISTESI><CODE>1</CODE>",
        "not xml at all",
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<r><CARILISTESI><CODE>&x;</CODE></CARILISTESI></r>",
        "<r><CARILISTESI><CODE>&undeclared;</CODE></CARILISTESI></r>",
    };
    for (const char *reply : replies) {
        SCOPED_TRACE(reply);
        bool ok = true;
        EXPECT_TRUE(CariListesiYanitiniOku(QByteArray(reply), &ok).isEmpty());
        EXPECT_TRUE(EFaturaKullaniciYanitiniOku(QByteArray(reply)).isEmpty());
    }
}

TEST(CustomerRules, TheDocumentKindOfTheChosenCustomer)
{
    // The first four members go into the session, the next four into the call. Zero in expected is
    // only a marker for a question to the cashier, not a document kind.
    struct Case
    {
        bool fiscalServer;
        int deviceType;
        bool ask; // ASKDOCTYPE 0
        bool einvKind4;
        bool sor;
        bool einvUser;
        int type;
        int kind;
        int expected; // 0: the cashier is asked (answers 2)
    };
    // Neighbouring rows often differ in one input, which shows what decides. The first two differ
    // only in einvKind4 and go from evFatura to evEFatura. With the fiscal server and device type
    // 1, the same sale is asked about when sor is true and keeps kind 1 when it is false.
    const Case cases[] = {
        {false, 0, false, false, true, true, 0, 1, evFatura},
        {false, 0, false, true, true, true, 0, 1, evEFatura},
        // A dispatch keeps its kind: only invoices become e-invoices.
        {false, 0, false, true, true, true, 4, 2, evFatura},
        {false, 0, false, true, true, true, 1, 2, evEFatura},
        {false, 0, true, false, true, true, 5, 1, 1},
        {false, 0, true, false, true, false, 0, 1, 0},
        {false, 0, true, false, true, false, 2, 2, evFis},
        {false, 0, false, false, true, false, 0, 1, 1},
        {false, 0, false, false, true, true, 9, 1, evFatura},
        {true, 0, true, false, true, true, 0, 1, 1},
        {true, 1, true, false, false, false, 0, 1, 1},
        {true, 1, true, false, false, true, 1, 1, evFatura},
        {true, 1, true, false, true, false, 0, 1, 0},
        {true, 1, false, false, true, false, 0, 1, evFatura},
        {true, 1, true, false, true, false, 4, 1, evFatura},
        {true, 1, true, false, true, true, 4, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fiscalServer << c.deviceType << c.ask << c.sor
                                          << c.einvUser << " type " << c.type);
        // Begin each case from a default session, so that no flag of the previous row influences
        // the result.
        Session() = SessionValues();
        Session().MaliSunucuModu = c.fiscalServer;
        Session().CASHREGISTERTYPE = c.deviceType;
        Session().AskDocTypeAcik = c.ask;
        Session().EInvCustFicheTypeAcik = c.einvKind4;
        bool asked = false;
        // The callback records that it was called. That way a case also fails when the cashier is
        // asked needlessly, even if the answer happens to equal the expected kind.
        const int kind = YeniEvrakTipi({c.type, c.kind, c.sor, c.einvUser}, [&] {
            asked = true;
            return int(evFatura);
        });
        EXPECT_EQ(asked, c.expected == 0);
        EXPECT_EQ(kind, c.expected == 0 ? int(evFatura) : c.expected);
    }
    // There is no fixture here to clean up, so the test itself has to leave a default session
    // behind.
    Session() = SessionValues();
}

TEST(CustomerRules, TheCounterANumberCorrectionWrites)
{
    // The e-archive counter is expected when the setting is on and an invoice of type 1 has a
    // customer; without the customer the same invoice uses LASTWHOLEINVNR. Types 2 and 6 use the
    // return counter, even with e-archive on and a customer given. Kind 3 has no counter.
    const struct
    {
        bool eArchive;
        int type, kind, customer;
        const char *number;
        const char *title;
    } cases[] = {
        {false, 0, 1, 0, "LASTFICHENR", "Fiş No Düzelt"},
        {true, 1, 2, 5, "LASTEARCHIVENR", "E-Arşiv No Düzelt"},
        {true, 0, 2, 0, "LASTINVNR", "Fatura No Düzelt"},
        {true, 1, 2, 0, "LASTWHOLEINVNR", "Fatura No Düzelt"},
        {false, 0, 2, 5, "LASTINVNR", "Fatura No Düzelt"},
        {false, 4, 2, 0, "LASTDISPNR", "İrsaliye No Düzelt"},
        {false, 6, 1, 0, "LASTRETURNNR", "İade No Düzelt"},
        {true, 2, 2, 5, "LASTRETURNNR", "İade No Düzelt"},
        {false, 0, 3, 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        Session().EArchiveUserAcik = c.eArchive;
        const TSayacCifti s = DuzeltilecekSayac(c.type, c.kind, c.customer);
        EXPECT_EQ(s.NoKolonu, QLatin1String(c.number));
        EXPECT_EQ(s.Baslik, QString::fromUtf8(c.title));
        // An empty expected column means there is nothing to correct, and Var must then be false.
        EXPECT_EQ(s.Var, *c.number != 0);
    }
    Session() = SessionValues();
}

} // namespace
