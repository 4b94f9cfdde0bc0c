/*
 * Runs the small lookups for items, barcodes, VAT, customers, code cards, price types and
 * promotions against every database engine. Each test fills the tables it needs through Sql, calls
 * the lookups with the filled store and compares the answers, including those for NULL columns,
 * missing rows and keys that contain quotes or wildcards. Where a failing read matters, the second
 * store, Empty(), is passed instead, because its reads fail. ScriptedMessages collects what the
 * user would see, so a test can prove that a lookup stayed silent or spoke once. The payment
 * restrictions are shared state: they are loaded first and consulted by the later calls.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "CardLookups.h"
#include "CustomerLookups.h"
#include "ItemLookups.h"
#include "PromotionLookups.h"
#include "Session.h"
#include "db/Query.h"

namespace {

// Every test starts from default session values and leaves them behind, because some lookups read
// switches from the global session.
class Lookups : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Session() = SessionValues();
    }
    void TearDown() override
    {
        Session() = SessionValues();
        EngineTest::TearDown();
    }
    // A failed statement ends this helper but not the test, and the engine's error text goes into
    // the failure output.
    void Sql(const char *sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(QString::fromUtf8(sql), params, &error)) << error.toStdString();
    }
    // Returns the first column of the first row, or an invalid value when there is no row. EXPECT
    // is used because an ASSERT cannot leave a function that returns a value.
    QVariant Scalar(const char *sql)
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(QString::fromUtf8(sql))) << q.LastError().toStdString();
        return q.IsEmpty() ? QVariant() : q.FieldByIndex(0).Value();
    }
    ScriptedMessages messages;
};

} // namespace

TEST_P(Lookups, ItemsBarcodesAndVariantsAreFoundLiterally)
{
    // Doubled quotes are SQL escapes: the stored code is M'11. Item 11 has NULL in its optional
    // columns for the checks on neutral values.
    Sql("INSERT INTO BV_ITEMS (ITEMREF, ITEMCODE, ITEMNAME, GRPCODE, PRODUCERCODE, SUPPLIERCODE,"
        " RYNCODE, ITEMSTATUS) VALUES (10, 'M-10', 'Çay', 'G1', 'P1', 'S1', 'R1', 2),"
        " (11, 'M''11', 'Şeker', NULL, NULL, NULL, NULL, NULL)");
    Sql("INSERT INTO BV_BARCODE (ITEMREF, BARCODE) VALUES (10, '869001'), (10, '86''9%'),"
        " (99, '869099')");
    Sql("INSERT INTO BV_VARIANT (ITEMREF, VARIANTREF, VARIANTNAME) VALUES (10, 500, 'Kırmızı')");
    Sql("INSERT INTO BV_ITMSPECODES (ITEMREF, CODE) VALUES (10, 'OZ1'), (10, 'OZ2')");

    struct Case
    {
        const char *key;
        int kind;
        bool found;
    };
    // The kind decides where the key is searched: 1 barcodes, 2 item references, 3 variant
    // references, 4 item codes; 5 finds nothing. Keys must match exactly, so "86%" and "M-1_" fail
    // although they would match as LIKE patterns. "abc" is no number and must give false for kind
    // 2, not a database error.
    for (const Case &c :
         {Case{"869001", 1, true}, Case{"86'9%", 1, true}, Case{"86%", 1, false},
          Case{"869099", 1, true}, Case{"10", 2, true}, Case{"11", 2, true}, Case{"12", 2, false},
          Case{"abc", 2, false}, Case{"500", 3, true}, Case{"10", 3, false}, Case{"M-10", 4, true},
          Case{"M'11", 4, true}, Case{"M-1_", 4, false}, Case{"869001", 5, false}}) {
        EXPECT_EQ(MalzemeKaydiVarMi(QString::fromUtf8(c.key), c.kind, &Store()), c.found)
            << c.key << " kind " << c.kind;
    }

    EXPECT_EQ(MalzemeKoduGetir(10, &Store()), QStringLiteral("M-10"));
    EXPECT_EQ(MalzemeAdiGetir(10, &Store()), QStringLiteral("Çay"));
    EXPECT_EQ(MalzemeGrupKoduGetir(10, &Store()), QStringLiteral("G1"));
    EXPECT_EQ(UreticiKoduGetir(10, &Store()), QStringLiteral("P1"));
    EXPECT_EQ(TedarikciKoduGetir(10, &Store()), QStringLiteral("S1"));
    EXPECT_EQ(ReyonKoduGetir(10, &Store()), QStringLiteral("R1"));
    EXPECT_EQ(MalzemeDurumuGetir(10, &Store()), 2);
    // The item has two special codes, and the lookup returns one of them, OZ1.
    EXPECT_EQ(MalzemeOzelKoduGetir(10, &Store()), QStringLiteral("OZ1"));
    EXPECT_EQ(VaryantAdiGetir(500, &Store()), QStringLiteral("Kırmızı"));
    // NULL columns and missing rows give the neutral values.
    EXPECT_EQ(MalzemeGrupKoduGetir(11, &Store()), QString());
    EXPECT_EQ(MalzemeDurumuGetir(11, &Store()), 0);
    EXPECT_EQ(MalzemeOzelKoduGetir(11, &Store()), QString());
    // The barcode of item 99 exists, the item does not.
    EXPECT_EQ(MalzemeKoduGetir(99, &Store()), QString());
    EXPECT_EQ(MalzemeAdiGetir(99, &Store()), QString());
    EXPECT_EQ(VaryantAdiGetir(501, &Store()), QString());
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST_P(Lookups, BarcodeFactorsAreNeverZero)
{
    // NULL and 0 both have to come back as 1. A quantity multiplied by a factor of 0 would vanish,
    // and a division by it would fail.
    Sql("INSERT INTO BV_BARCODE (ITEMREF, BARCODE, CONVFACT1, CONVFACT2) VALUES"
        " (1, 'KOLI', 12, 0.5), (1, 'BOS', NULL, 0)");
    struct Case
    {
        const char *barcode;
        double first, second;
    };
    for (const Case &c : {Case{"KOLI", 12, 0.5}, Case{"BOS", 1, 1}, Case{"YOK", 1, 1},
                          Case{"", 1, 1}, Case{"  ", 1, 1}}) {
        EXPECT_EQ(BarkodKatsayi1Getir(QString::fromUtf8(c.barcode), &Store()), c.first)
            << c.barcode;
        EXPECT_EQ(BarkodKatsayi2Getir(QString::fromUtf8(c.barcode), &Store()), c.second)
            << c.barcode;
    }
    // A failing read gives 1 too, without a message.
    EXPECT_EQ(BarkodKatsayi1Getir(QStringLiteral("KOLI"), &Empty()), 1.0);
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST_P(Lookups, VatRateOfRetailAndWholesaleDepartments)
{
    Sql("INSERT INTO BV_DEPARTMENT (CODE, VAT) VALUES ('1', 20), ('2', 10)");
    // Each item names a retail department and a wholesale one. Item 1 has no wholesale department,
    // and item 3 points to a retail department that does not exist.
    Sql("INSERT INTO BV_ITEMS (ITEMREF, KDVDEPNR, TOPKDVDEPNR) VALUES (1, '1', NULL), (2, '1', "
        "'2'),"
        " (3, '9', '2')");
    bool ok = false;
    EXPECT_EQ(MalzemeKdvOraniGetir(1, 0, &Store(), &ok), 20.0);
    EXPECT_TRUE(ok);
    // A missing wholesale department gives 0 and does not fall back to the retail rate of 20.
    EXPECT_EQ(MalzemeKdvOraniGetir(1, 1, &Store()), 0.0);
    EXPECT_EQ(MalzemeKdvOraniGetir(2, 1, &Store()), 10.0);
    EXPECT_EQ(MalzemeKdvOraniGetir(3, 0, &Store()), 0.0); // no such department
    // A missing item and a failed read both return 0; only ok tells them apart. It stays true here
    // and turns false for the failed read below, which also shows one message.
    EXPECT_EQ(MalzemeKdvOraniGetir(4, 0, &Store(), &ok), 0.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(MalzemeKdvOraniGetir(1, 0, &Empty(), &ok), 0.0);
    EXPECT_FALSE(ok);
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_TRUE(messages.All().first().text.startsWith(QStringLiteral("Hata :")));
}

TEST_P(Lookups, ACardNumberMakesItsCustomerOnce)
{
    Sql("INSERT INTO BV_CUSTOMER (CARDNO, NAME_, LOGOCRMREF, SALESTATUS) VALUES"
        " ('C100', 'Ali', 77, 0), ('C101', 'Ayşe', 0, 1), ('C102', 'Can', 0, NULL),"
        " ('C103', 'Ece', 0, 2)");
    EXPECT_TRUE(KartNoMusteriVarMi(QStringLiteral("C100"), &Store()));
    // The percent sign is taken literally, or C100 to C103 would all match.
    EXPECT_FALSE(KartNoMusteriVarMi(QStringLiteral("C1%"), &Store()));
    EXPECT_FALSE(KartNoMusteriVarMi(QString(), &Store()));

    // An existing card is returned with its CRM reference and nothing is inserted: the count stays
    // at 4.
    const MusteriKarti known = KartNoIleMusteriGetirVeyaEkle(QStringLiteral("C100"), &Store());
    EXPECT_GT(known.iMusteriKartReferansi, 0);
    EXPECT_EQ(known.iMusteriKartCrmRef, 77);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BV_CUSTOMER").toInt(), 4);

    // The quote in the card number has to survive both the search and the insert.
    const MusteriKarti made = KartNoIleMusteriGetirVeyaEkle(QStringLiteral("55'55"), &Store());
    ASSERT_GT(made.iMusteriKartReferansi, known.iMusteriKartReferansi);
    EXPECT_EQ(made.iMusteriKartCrmRef, 0);
    // The second call must find the row that the first one made; otherwise every use of the card
    // would add another customer.
    const MusteriKarti again = KartNoIleMusteriGetirVeyaEkle(QStringLiteral("55'55"), &Store());
    EXPECT_EQ(again.iMusteriKartReferansi, made.iMusteriKartReferansi);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BV_CUSTOMER").toInt(), 5);

    Query row(Store());
    ASSERT_TRUE(row.OpenSql(QStringLiteral("SELECT TYPE_, NAME_, CARDNO, TRANSFERED, LOGOCLREF,"
                                           " CONTROLGUID, SURNAME, CREATEDDATE FROM BV_CUSTOMER"
                                           " WHERE LOGICALREF = :R"),
                            {{QStringLiteral("R"), made.iMusteriKartReferansi}}));
    // A new customer has just the card number to go by, so it also serves as the name. CONTROLGUID
    // and SURNAME must be filled, not NULL.
    EXPECT_EQ(row.FieldByName(QStringLiteral("TYPE_")).AsInteger(), 1);
    EXPECT_EQ(row.FieldByName(QStringLiteral("NAME_")).AsString(), QStringLiteral("55'55"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("CARDNO")).AsString(), QStringLiteral("55'55"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("TRANSFERED")).AsInteger(), 0);
    EXPECT_EQ(row.FieldByName(QStringLiteral("LOGOCLREF")).AsInteger(), 0);
    EXPECT_FALSE(row.FieldByName(QStringLiteral("CONTROLGUID")).IsNull());
    EXPECT_FALSE(row.FieldByName(QStringLiteral("SURNAME")).IsNull());
    // The creation time comes from the program's clock, not from the database server.
    EXPECT_EQ(row.FieldByName(QStringLiteral("CREATEDDATE")).AsDateTime(), m_clock.Now());

    // Nothing to find and nowhere to write: both references stay 0, silently.
    const MusteriKarti failed = KartNoIleMusteriGetirVeyaEkle(QStringLiteral("9"), &Empty());
    EXPECT_EQ(failed.iMusteriKartReferansi, 0);
    // A blank card number must not create a customer, which the unchanged count of 5 confirms.
    EXPECT_EQ(KartNoIleMusteriGetirVeyaEkle(QStringLiteral(" "), &Store()).iMusteriKartReferansi,
              0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM BV_CUSTOMER").toInt(), 5);
    EXPECT_TRUE(messages.All().isEmpty());

    // Open for sale: status 0, NULL or no customer; closed: 1 and anything else.
    const auto ref = [this](const char *card) {
        return Scalar(QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER WHERE CARDNO = '%1'")
                          .arg(QLatin1String(card))
                          .toUtf8()
                          .constData())
            .toLongLong();
    };
    EXPECT_TRUE(MusteriSatisaAcikMi(ref("C100"), &Store()));
    EXPECT_FALSE(MusteriSatisaAcikMi(ref("C101"), &Store()));
    EXPECT_TRUE(MusteriSatisaAcikMi(ref("C102"), &Store()));
    EXPECT_FALSE(MusteriSatisaAcikMi(ref("C103"), &Store()));
    // A reference without a row does not block the sale.
    EXPECT_TRUE(MusteriSatisaAcikMi(987654, &Store()));
}

TEST_P(Lookups, CodeCards)
{
    // One table holds many kinds of card, told apart by TYPE_. The same code or reference under
    // another type must not be found, so X with CARDREF 17 is there to be rejected as a bank.
    Sql("INSERT INTO BV_CARDS (TYPE_, CODE, NAME, CARDREF) VALUES (3, 'S01', 'Satıcı', 0),"
        " (5, 'MSF', 'Kargo', 0), (4, 'B1', 'Banka', 15), (6, 'K1', 'Kredi', 16),"
        " (3, 'X', 'X', 17), (10, 'C1', '   ', 0)");
    Sql("INSERT INTO BV_PAYPLANS (TYPE_, LOGOPAYPLANREF, CODE) VALUES (1, 8, ' P8  '), (2, 9, "
        "'P9')");
    EXPECT_TRUE(SaticiKoduVarMi(QStringLiteral("S01"), &Store()));
    EXPECT_FALSE(SaticiKoduVarMi(QStringLiteral("MSF"), &Store()));
    EXPECT_EQ(MasrafKartAdiGetir(QStringLiteral("MSF"), &Store()), QStringLiteral("Kargo"));
    EXPECT_EQ(MasrafKartAdiGetir(QStringLiteral("S01"), &Store()), QString());
    // Cards of type 4 and of type 6 both count as banks; 17 belongs to a card of type 3.
    EXPECT_TRUE(BankaKartiVarMi(15, &Store()));
    EXPECT_TRUE(BankaKartiVarMi(16, &Store()));
    EXPECT_FALSE(BankaKartiVarMi(17, &Store()));
    // The stored code is ' P8  ' and comes back trimmed.
    EXPECT_EQ(OdemePlaniKoduGetir(8, &Store()), QStringLiteral("P8"));
    // Reference 9 exists, but on a row of TYPE_ 2, which this lookup skips.
    EXPECT_EQ(OdemePlaniKoduGetir(9, &Store()), QString());
    // Slip kinds count only with a name.
    EXPECT_FALSE(GirisFisTuruVarMi(&Store()));
    // The card of type 10 has a name of three spaces, which counts as no name.
    EXPECT_FALSE(CikisFisTuruVarMi(&Store()));
    Sql("INSERT INTO BV_CARDS (TYPE_, CODE, NAME) VALUES (9, 'G1', 'Sayım girişi')");
    EXPECT_TRUE(GirisFisTuruVarMi(&Store()));
    EXPECT_FALSE(CikisFisTuruVarMi(&Store()));
    EXPECT_TRUE(messages.All().isEmpty());
}

TEST_P(Lookups, PriceTypePaymentRestrictions)
{
    // The CODE text carries one flag per payment kind, read by position. '101' gives 1, 0, 1 and
    // zeros for the missing places; in '1x2000001' the x, which is no digit, becomes 0.
    Sql("INSERT INTO BV_CARDS (TYPE_, CARDTYPE, NAME, CODE) VALUES (11, 3, 'Peşin', '101'),"
        " (11, 4, 'Toptan', '1x2000001')");
    EXPECT_EQ(FiyatTipiAdiGetir(3, &Store()), QStringLiteral("Peşin"));
    EXPECT_EQ(FiyatTipiAdiGetir(7, &Store()), QString());

    using Flags = std::array<int, 9>;
    FiyatTipiOdemeKisitlariniYukle(3, &Store());
    EXPECT_EQ(OdemeKisitlari().Bayraklar, (Flags{1, 0, 1, 0, 0, 0, 0, 0, 0}));
    FiyatTipiOdemeKisitlariniYukle(4, &Store());
    EXPECT_EQ(OdemeKisitlari().Bayraklar, (Flags{1, 0, 2, 0, 0, 0, 0, 0, 1}));
    // A price type without a card must overwrite the flags of the one loaded before. All become
    // -1, which forbids nothing.
    FiyatTipiOdemeKisitlariniYukle(7, &Store());
    EXPECT_EQ(OdemeKisitlari().Bayraklar, (Flags{-1, -1, -1, -1, -1, -1, -1, -1, -1}));
    // Runs from 0 to 10, so numbers just outside the nine flags are covered too and must neither
    // forbid nor read past the array.
    for (int kind = 0; kind <= 10; ++kind)
        EXPECT_FALSE(OdemeFiyatTipindeYasakMi(kind, &Store())) << kind;

    // CASHPRICEAPP 1 or NULL switches the restrictions off.
    FiyatTipiOdemeKisitlariniYukle(3, &Store());
    Session().CashPriceAppAcik = true;
    EXPECT_FALSE(OdemeFiyatTipindeYasakMi(1, &Store()));
    Session().CashPriceAppAcik = false;
    // Payment kinds count from 1 and the flags from 0: kind 1 reads the first flag of '101' and
    // kind 3 the third, both 1 and so forbidden. Kind 2 reads 0 and is allowed.
    EXPECT_TRUE(OdemeFiyatTipindeYasakMi(1, &Store()));
    EXPECT_FALSE(OdemeFiyatTipindeYasakMi(2, &Store()));
    EXPECT_TRUE(OdemeFiyatTipindeYasakMi(3, &Store()));
    EXPECT_FALSE(OdemeFiyatTipindeYasakMi(4, &Store()));
    EXPECT_FALSE(OdemeFiyatTipindeYasakMi(10, &Store()));
    // One notice for each of the two refusals above; allowed payments and the switched-off check
    // add none.
    EXPECT_EQ(messages.Texts(),
              QStringList(2, QStringLiteral("Peşin fiyat tipi için bu ödeme kullanılamaz.")));
    EXPECT_EQ(messages.All().first().kind, QStringLiteral("notice"));
}

TEST(PromotionConditions, WeekdayColumns)
{
    const char *expected[] = {" COALESCE(MONDAY,1) = 1 ",    " COALESCE(TUESDAY,1) = 1 ",
                              " COALESCE(WEDNESDAY,1) = 1 ", " COALESCE(THURSDAY,1) = 1 ",
                              " COALESCE(FRIDAY,1) = 1 ",    " COALESCE(SATURDAY,1) = 1 ",
                              " COALESCE(SUNDAY,1) = 1 "};
    // 2 March 2026 is a Monday, so the loop walks from Monday to Sunday. COALESCE makes a NULL
    // column count as a permitted day.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(HaftaGunuKosulu(QDate(2026, 3, 2).addDays(i)), QLatin1String(expected[i]));
}

TEST_P(Lookups, PromotionRulesOfOneItem)
{
    // Activity is judged by the server's clock, the weekday by the program's.
    const QDateTime now = QDateTime::currentDateTime();
    // Begin and end lie ten days either side of the real time, so the running rules are active
    // whenever the test runs. OLD lies two days back, so a server clock a few hours off does not
    // bring a finished rule back.
    const SqlParams dates{{QStringLiteral("B"), now.addDays(-10)},
                          {QStringLiteral("E"), now.addDays(10)},
                          {QStringLiteral("OLD"), now.addDays(-2)}};
    // Rules with LINETYPE 110 mark promotion items, 111 items without points and 113 items barred
    // from discounts. A rule of 113 names a group instead of an item: GROUPTYPE 1 is matched with
    // the shelf, 9 with the category and 12 with the item reference kept as text.
    Sql("INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, ITEMREF, GROUPTYPE, GROUPVALUE, THURSDAY,"
        " SUNDAY, BEGDATE, ENDDATE) VALUES"
        " (1, 110, 10, NULL, NULL, NULL, 0, :B, :E),"
        " (1, 110, 11, NULL, NULL, 0, NULL, :B, :E),"
        " (1, 110, 12, NULL, NULL, 1, 1, :B, :OLD),"
        " (0, 111, 10, NULL, NULL, 0, 0, :B, :E),"
        " (0, 111, 11, NULL, NULL, NULL, NULL, :B, :OLD),"
        " (1, 113, NULL, 1, 'R1', NULL, NULL, :B, :E),"
        " (1, 113, NULL, 12, '20', 1, 0, :B, :E),"
        " (1, 113, NULL, 9, 'K1', NULL, NULL, :B, :E),"
        " (1, 113, NULL, 1, 'R2', 0, NULL, :B, :E),"
        " (1, 113, NULL, 9, 'K2', NULL, NULL, :OLD, :OLD)",
        dates);

    // Moving the program's clock changes the weekday alone; whether a rule has begun or ended
    // still follows the real time.
    m_clock.Set(QDateTime(QDate(2026, 3, 5), QTime(10, 0))); // a Thursday
    EXPECT_TRUE(PromosyonluMalzemeMi(10, &Store()));
    EXPECT_FALSE(PromosyonluMalzemeMi(11, &Store())); // not on Thursdays
    EXPECT_FALSE(PromosyonluMalzemeMi(12, &Store())); // over
    EXPECT_FALSE(PromosyonluMalzemeMi(0, &Store()));
    EXPECT_TRUE(PuanHaricMalzemeMi(10, &Store())); // points rules know no weekdays
    EXPECT_FALSE(PuanHaricMalzemeMi(11, &Store()));
    struct Case
    {
        int item;
        const char *shelf;
        const char *category;
        bool forbidden;
    };
    // One matching rule is enough: item 99 is barred by its shelf R1, 20 by its own reference and
    // 5 by category K1. R2 is switched off on Thursdays and K2 has ended. "R%" and "K_" must match
    // literally, or the rules of R1 and K1 would bar that item.
    for (const Case &c :
         {Case{99, "R1", "", true}, Case{20, "", "", true}, Case{5, "", "K1", true},
          Case{5, "R2", "K2", false}, Case{5, "R%", "K_", false}, Case{21, "R3", "K3", false}}) {
        EXPECT_EQ(IndirimYasakliMalzemeMi(c.item, QString::fromUtf8(c.shelf),
                                          QString::fromUtf8(c.category), &Store()),
                  c.forbidden)
            << c.item << " " << c.shelf << " " << c.category;
    }

    // The same rows give opposite answers on a Sunday: items 10 and 20 have SUNDAY 0, while item
    // 11 and shelf R2 have NULL there and apply again.
    m_clock.Set(QDateTime(QDate(2026, 3, 8), QTime(10, 0))); // a Sunday
    EXPECT_FALSE(PromosyonluMalzemeMi(10, &Store()));
    EXPECT_TRUE(PromosyonluMalzemeMi(11, &Store()));
    EXPECT_FALSE(IndirimYasakliMalzemeMi(20, QString(), QString(), &Store()));
    EXPECT_TRUE(IndirimYasakliMalzemeMi(1, QStringLiteral("R2"), QString(), &Store()));
    EXPECT_TRUE(messages.All().isEmpty());
}

// TEST_P only defines the tests; they run once the suite is instantiated with its engines.
RUVO_ENGINE_TEST_SUITE(Lookups);
