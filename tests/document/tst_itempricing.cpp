/*
 * Checks how an item is found and how the price of its line is made up. MalzemeKaydiniOku reads
 * the record, MalzemeGetir adds the question for a variant, BirimFiyatGetir yields the list or
 * customer price, and SatirBirimFiyatiniBul turns that into the line price with unit factor,
 * cashier input and activation price. The search types are shared by all of them: 1 is a barcode,
 * 2 an item reference, 3 a variant reference and 4 an item code. The fixture adds rows for the
 * cases in which one price source has to give way to another. CONVUSETYPE and the other settings
 * are read from the global Session(), so they are set before the call they affect.
 */
#include "LineAddFixture.h"

#include "ItemPricing.h"

namespace {

class Fiyatlar : public SatisGirisiTest
{
protected:
    void SetUp() override
    {
        // Runs first, since the inserts below need the store it prepares.
        SatisGirisiTest::SetUp();
        // A barcode with its own price in a box unit, a variant without a
        // price, an item sold in dollars with a variant, and a customer price list.
        Exec(QStringLiteral(
            "INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE,"
            " CURRSELLPRICE, SELLCURRCODE, SELLCURRRATE, CONVFACT1, CONVFACT2, UNITDIVIDED)"
            " VALUES (1011, 0, 'OWN-BOX', 'KOLI', 60, 60, 'TRY', 1, 1, 6, 1)"));
        Exec(
            QStringLiteral("INSERT INTO BV_ITEMS (TYPE_, ITEMREF, ITEMCODE, ITEMNAME, MAINUNITCODE,"
                           " KDVDEPNR, TOPKDVDEPNR, SELLPRICE1, CURRSELLPRICE, SELLCURRCODE,"
                           " SELLCURRRATE, UNITDIVIDED, VARIANTSTATUS, ITEMSTATUS, SERINOSTATUS)"
                           " VALUES (0, 1901, 'D0001', 'Kulaklık', 'ADET', '4', '3', 20, 20,"
                           " 'USD', 30, 1, 0, 0, 0)"));
        // The variant's price of 10 differs from its item's 20, so a result of 300 at rate 30 can
        // come from the variant alone. The second variant has price 0 and must not fall back to
        // its item.
        Exec(QStringLiteral("INSERT INTO BV_VARIANT (ITEMREF, VARIANTREF, VARIANTCODE, VARIANTNAME,"
                            " MAINUNITCODE, SELLPRICE1, UNITDIVIDED) VALUES"
                            " (1901, 6001, 'D0001-K', 'Kulaklık Kırmızı', 'ADET', 10, 1),"
                            " (1401, 5009, 'V0001-XL', 'Erkek Tişört Beyaz XL', 'ADET', 0, 1)"));
        // Both barcodes have price 0, which leaves the variant's own price to decide.
        Exec(QStringLiteral(
            "INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE,"
            " CURRSELLPRICE, SELLCURRCODE, SELLCURRRATE, CONVFACT1, CONVFACT2, UNITDIVIDED)"
            " VALUES (1901, 6001, 'USD-VAR', 'ADET', 0, 0, 'USD', 30, 1, 1, 1),"
            " (1401, 5009, 'XL-VAR', 'ADET', 0, 0, 'TRY', 1, 1, 1, 1)"));
        Exec(QStringLiteral("INSERT INTO BV_ITMSPECODES (ITEMREF, VARIANTREF, CODE, CODE2, CODE3,"
                            " CODE4, CODE5) VALUES (1002, 0, 'K1', 'K2', 'K3', 'K4', 'K5')"));
        // The second row holds a price of 0: a customer row that exists but sets no price.
        Exec(QStringLiteral("INSERT INTO BV_CUSTPRICES (ITEMREF, VARIANTREF, PRCLINENR, SELLPRICE,"
                            " CURRSELLPRICE, SELLCURRCODE, SELLCURRRATE) VALUES"
                            " (1002, 0, 1, 39.90, 39.90, 'TRY', 1),"
                            " (1003, 0, 1, 0, 0, 'TRY', 1)"));
    }

    // Asks for one fixed customer, the one used for the price list cases. satisDurumu 1 takes the
    // standard price and 2 the customer price.
    TFiyatBilgisi Fiyat(const char *deger, int tip, int satisDurumu = 1)
    {
        TFiyatBilgisi f;
        BirimFiyatGetir(&Store(), QString::fromUtf8(deger), tip, satisDurumu,
                        QStringLiteral("900000000001"), f);
        return f;
    }
};

} // namespace

TEST_P(Fiyatlar, TheItemOfEveryKindOfSearch)
{
    struct Durum
    {
        const char *deger;
        int tip;
        bool bulundu;
        int item;
        int variant;
        const char *kod;
        const char *birim;
        const char *departman;
        double kdv;
        double katsayi;
    };
    // The factor is the number of base units in the scanned unit, 6 for the box. An item without a
    // usable department reads as "-1" with VAT 0. Codes match by exact case, so "m0002" finds
    // nothing, and a reference has to be a number as a whole: "1002 OR 1=1" must not be read as
    // 1002.
    const Durum durumlar[] = {
        {"8691234010020", 1, true, 1002, 0, "M0002", "ADET", "2", 1, 1},
        {"8691234110119", 1, true, 1011, 0, "M0011", "KOLI", "2", 1, 6},
        {"8691234050033", 1, true, 1401, 5003, "V0001-L", "ADET", "4", 20, 1},
        {"1002", 2, true, 1002, 0, "M0002", "ADET", "2", 1, 1},
        {"M0002", 4, true, 1002, 0, "M0002", "ADET", "2", 1, 1},
        {"5001", 3, true, 1401, 5001, "V0001-S", "ADET", "4", 20, 1},
        {"M0017", 4, true, 1701, 0, "M0017", "ADET", "-1", 0, 1},
        {"m0002", 4, false},
        {"1002 OR 1=1", 2, false},
        {"", 1, false},
        {"8691234010020", 5, false},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(testing::Message() << d.deger << " / " << d.tip);
        TMalzemeBilgisi m;
        ASSERT_EQ(MalzemeKaydiniOku(&Store(), QString::fromUtf8(d.deger), d.tip, m), d.bulundu);
        // The rows that find nothing leave their other fields unset, so there is nothing to
        // compare.
        if (!d.bulundu)
            continue;
        EXPECT_EQ(m.iItemRef, d.item);
        EXPECT_EQ(m.iVariantRef, d.variant);
        EXPECT_EQ(m.strItemCode, QString::fromUtf8(d.kod));
        EXPECT_EQ(m.strUnitCode, QString::fromUtf8(d.birim));
        EXPECT_EQ(m.strKdvDepNr, QString::fromUtf8(d.departman));
        EXPECT_DOUBLE_EQ(m.fltVat, d.kdv);
        EXPECT_DOUBLE_EQ(m.fltConvfact, d.katsayi);
    }
    TMalzemeBilgisi m;
    ASSERT_TRUE(MalzemeKaydiniOku(&Store(), QStringLiteral("1002"), 2, m));
    // The record was found by reference, yet it still has to carry the item's barcode.
    EXPECT_EQ(m.strBarcode, QStringLiteral("8691234010020"));
    EXPECT_EQ(
        QStringList({m.strSpecode, m.strSpecode2, m.strSpecode3, m.strSpecode4, m.strSpecode5}),
        QStringList({"K1", "K2", "K3", "K4", "K5"}));
    EXPECT_EQ(m.strCategoryCode, QStringLiteral("SUT"));
    ASSERT_TRUE(MalzemeKaydiniOku(&Store(), QStringLiteral("1301"), 2, m));
    EXPECT_EQ(m.iSeriNoStatus, 1);
    ASSERT_TRUE(MalzemeKaydiniOku(&Store(), QStringLiteral("1201"), 2, m));
    EXPECT_EQ(m.iType, 1);
}

TEST_P(Fiyatlar, StandardAndCustomerPrices)
{
    struct Durum
    {
        const char *deger;
        int tip;
        // 0 gives no price at all: amount 0, an empty currency and rate 1.
        int satisDurumu;
        int convUseType;
        double fiyat;
        double dovizli;
        const char *doviz;
        double kur;
        // True when the price already belongs to the unit found. False with a price means that the
        // unit factor still has to be applied.
        bool kendi;
        // True when a customer row was found, even one whose price is 0.
        bool musteri;
    };
    // The box without its own price gives 0 under CONVUSETYPE 0 and the base unit's 12.00 under 1,
    // not yet multiplied. In dollars the list price is 10 and Fiyat is 10 x 30 = 300. A customer
    // price found by barcode clears KendiFiyati, while one found by code or reference leaves it
    // set. The zero row for 1003 falls back to 89.90 but still counts as a customer price.
    const Durum durumlar[] = {
        {"8691234010020", 1, 1, 0, 42.50, 42.50, "TRY", 1, true, false},
        {"8691234110119", 1, 1, 0, 0, 0, "TRY", 1, false, false},         // box, no own price
        {"8691234110119", 1, 1, 1, 12.00, 12.00, "TRY", 1, false, false}, // factor applies later
        {"OWN-BOX", 1, 1, 0, 60, 60, "TRY", 1, true, false},
        {"OWN-BOX", 1, 1, 1, 60, 60, "TRY", 1, true, false},
        {"8691234050033", 1, 1, 0, 269.90, 269.90, "TRY", 1, true, false},
        {"XL-VAR", 1, 1, 0, 0, 0, "TRY", 1, false, false}, // the item price is not the variant's
        {"USD-VAR", 1, 1, 0, 300, 10, "USD", 30, true, false},
        {"6001", 3, 1, 0, 300, 10, "USD", 30, true, false},
        {"1002", 2, 1, 0, 42.50, 42.50, "TRY", 1, true, false},
        {"M0002", 4, 1, 0, 42.50, 42.50, "TRY", 1, true, false},
        {"1601", 2, 1, 0, 0, 0, "TRY", 1, false, false},
        {"8691234010020", 1, 2, 0, 39.90, 39.90, "TRY", 1, false, true},
        {"M0002", 4, 2, 0, 39.90, 39.90, "TRY", 1, true, true},
        {"1002", 2, 2, 0, 39.90, 39.90, "TRY", 1, true, true},
        {"8691234010013", 1, 2, 0, 15.00, 15.00, "TRY", 1, true, false}, // no row: standard
        {"1003", 2, 2, 0, 89.90, 89.90, "TRY", 1, true, true},           // zero row: standard
        {"1002", 2, 0, 0, 0, 0, "", 1, false, false},
        {"NOSUCH", 1, 1, 0, 0, 0, "", 1, false, false},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(testing::Message() << d.deger << " / " << d.tip << " / " << d.satisDurumu
                                        << " / " << d.convUseType);
        // Set for every row, since the previous row's value would otherwise stay in the session.
        Session().CONVUSETYPE = d.convUseType;
        const TFiyatBilgisi f = Fiyat(d.deger, d.tip, d.satisDurumu);
        EXPECT_DOUBLE_EQ(f.Fiyat, d.fiyat);
        EXPECT_DOUBLE_EQ(f.DovizliFiyat, d.dovizli);
        EXPECT_EQ(f.DovizKodu, QString::fromUtf8(d.doviz));
        EXPECT_DOUBLE_EQ(f.Kur, d.kur);
        EXPECT_EQ(f.KendiFiyati, d.kendi);
        EXPECT_EQ(f.MusteriFiyati, d.musteri);
    }
}

// The unit factor is applied here and not in BirimFiyatGetir, and just where the price is not the
// unit's own: the plain box becomes 72.00, while OWN-BOX stays 60 and does not become 360.
TEST_P(Fiyatlar, TheLinePriceOrder)
{
    struct Durum
    {
        const char *deger;
        int tip;
        int belgeTipi;
        int convUseType;
        double fiyat;
    };
    const Durum durumlar[] = {
        {"8691234110119", 1, btPerakendeSatisFaturasi, 1, 72.00}, // 12.00 x 6
        {"8691234110119", 1, btPerakendeSatisFaturasi, 0, 0},
        {"OWN-BOX", 1, btPerakendeSatisFaturasi, 1, 60},
        {"8691234010020", 1, btPerakendeSatisFaturasi, 0, 42.50},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(testing::Message() << d.deger << " / " << d.convUseType);
        Session().CONVUSETYPE = d.convUseType;
        m_belge->SatisDurumu = 1;
        m_belge->FBelgeTipi = quint8(d.belgeTipi);
        TMalzemeBilgisi m;
        ASSERT_TRUE(MalzemeKaydiniOku(&Store(), QString::fromUtf8(d.deger), d.tip, m));
        TFiyatBilgisi f;
        // Starts at -1, so the check for 0 below shows that the call wrote it.
        int aktivasyon = -1;
        EXPECT_EQ(SatirBirimFiyatiniBul(*m_belge, m_ekran, QString::fromUtf8(d.deger), d.tip, m,
                                        m.fltVat, 0, f, aktivasyon),
                  TFiyatSonucu::Tamam);
        EXPECT_DOUBLE_EQ(f.Fiyat, d.fiyat);
        EXPECT_EQ(aktivasyon, 0);
    }
}

// The steps share one document and one session and build on each other: ASKUNITPRICE stays 0 from
// the first step on, and the price prompt stays in place to the end.
TEST_P(Fiyatlar, PricesTheCashierTypesOrPicks)
{
    TMalzemeBilgisi m;
    ASSERT_TRUE(MalzemeKaydiniOku(&Store(), QStringLiteral("1002"), 2, m));
    m_belge->SatisDurumu = 1;
    QList<double> onerilen;
    double yazilan = 0;
    // Stands in for the cashier: it records the proposed price and answers with yazilan, which is
    // captured by reference so that each step can set its reply beforehand.
    m_ekran.BirimFiyatGirisi = [&](const QString &, const QString &, const QString &, double p) {
        onerilen << p;
        return yazilan;
    };
    // Checks the outcome and returns the price, starting from an empty price each time.
    const auto fiyat = [&](TFiyatSonucu beklenen) {
        TFiyatBilgisi f;
        int aktivasyon = 0;
        EXPECT_EQ(SatirBirimFiyatiniBul(*m_belge, m_ekran, QStringLiteral("1002"), 2, m, 1, 0, f,
                                        aktivasyon),
                  beklenen);
        return f.Fiyat;
    };

    // A return with ASKUNITPRICE 0: the cashier's price; cancelling ends silently.
    Session().ASKUNITPRICE = 0;
    m_belge->FBelgeTipi = btPerakendeSatisIadeFaturasi;
    yazilan = 35;
    EXPECT_DOUBLE_EQ(fiyat(TFiyatSonucu::Tamam), 35);
    // A typed price of 0 means that the cashier cancelled.
    yazilan = 0;
    fiyat(TFiyatSonucu::SessizSonu);
    // Both prompts proposed 0: on this return the list price of 42.50 is not offered.
    EXPECT_EQ(onerilen, (QList<double>{0, 0}));

    // An assignment sale always asks, proposing the list price.
    onerilen.clear();
    m_belge->FBelgeTipi = btPerakendeSatisFaturasi;
    // This kind of document alone brings up the prompt; a plain sale with the same setting is
    // priced without one.
    m_belge->FEvrakTipi = evTemlik;
    yazilan = 41;
    EXPECT_DOUBLE_EQ(fiyat(TFiyatSonucu::Tamam), 41);
    EXPECT_EQ(onerilen, QList<double>{42.50});

    // An activation price replaces the list price and is remembered.
    m_belge->FEvrakTipi = evFatura;
    Session().SalePriceActListAcik = true;
    // Hands back the price and, through ref, the number of the activation it came from.
    m_ekran.AktivasyonFiyatGetir = [](int item, int, int &ref) {
        ref = 77;
        return item == 1002 ? 30.0 : 0.0;
    };
    TFiyatBilgisi f;
    int aktivasyon = 0;
    SatirBirimFiyatiniBul(*m_belge, m_ekran, QStringLiteral("1002"), 2, m, 1, 0, f, aktivasyon);
    // The cashier's reply is still 41, so a price of 30 also shows that nobody was asked.
    EXPECT_DOUBLE_EQ(f.Fiyat, 30);
    EXPECT_DOUBLE_EQ(f.DovizliFiyat, 30);
    EXPECT_EQ(aktivasyon, 77);
}

// The price wanted is that of the newest sale that is neither cancelled nor dated after the clock.
// The three unsuitable receipts are all newer than the right one and have prices of their own, so
// a missing condition shows up as 41, 42 or 43.
TEST_P(Fiyatlar, TheLastPriceToTheCustomer)
{
    // The dates are taken from the test clock, so the order of the receipts does not depend on the
    // day the test runs.
    const QDateTime dun = m_clock.Now().addDays(-1);
    const QDateTime gecenAy = m_clock.Now().addMonths(-1);
    const QDateTime yarin = m_clock.Now().addDays(1);
    struct Fis
    {
        QDateTime tarih;
        int tip;
        int iptal;
        double fiyat;
    };
    const Fis fisler[] = {
        {gecenAy, 0, 0, 40.00},
        {dun, 2, 0, 41.00},   // a return
        {dun, 0, 1, 42.00},   // cancelled
        {yarin, 0, 0, 43.00}, // in the future
    };
    for (const Fis &f : fisler) {
        Query q(Store());
        // The receipt goes in first because its line needs the new key.
        const auto ref = q.InsertReturningKey(
            QStringLiteral("INSERT INTO BV_STFICHE (CUSTCARDNO, TYPE_, CANCELLED, DATE_)"
                           " VALUES ('900000000001', :T, :C, :D)"),
            {{"T", f.tip}, {"C", f.iptal}, {"D", f.tarih}});
        ASSERT_TRUE(ref.has_value()) << q.LastError().toStdString();
        Exec(QStringLiteral("INSERT INTO BV_STLINE (STFICHEREF, ITEMREF, PRICE, CURRSELLPRICE,"
                            " SELLCURRRATE) VALUES (:R, 1002, :P, :P, 1)"),
             {{"R", *ref}, {"P", f.fiyat}});
    }
    double dovizli = 0;
    double kur = 0;
    EXPECT_DOUBLE_EQ(
        MusteriSonSatisFiyatiGetir(&Store(), QStringLiteral("900000000001"), 1002, dovizli, kur),
        40.00);
    EXPECT_DOUBLE_EQ(dovizli, 40.00);
    EXPECT_DOUBLE_EQ(kur, 1);
    // The outputs still hold 40.00 and 1 from the first call. With no sale found they have to be
    // overwritten, the amount with 0 and the rate with 1 rather than 0.
    EXPECT_DOUBLE_EQ(
        MusteriSonSatisFiyatiGetir(&Store(), QStringLiteral("900000000002"), 1002, dovizli, kur),
        0);
    EXPECT_DOUBLE_EQ(dovizli, 0);
    EXPECT_DOUBLE_EQ(kur, 1);
}

// A search that ends at an item with variants asks the picker and then searches again with its
// answer. The picker's replies are set in the variables above each call, and the counter runs
// through the whole test.
TEST_P(Fiyatlar, OnlyItemRowsOfVariantItemsAskForTheVariant)
{
    int soruldu = 0;
    QString verilenBarkod;
    int verilenVaryant = 0;
    // Answers with a variant and, if wanted, its barcode; false means that nothing was chosen.
    m_ekran.VaryantGetir = [&](int &item, int &variant, QString &barkod) {
        ++soruldu;
        EXPECT_EQ(item, 1401);
        variant = verilenVaryant;
        barkod = verilenBarkod;
        return variant > 0;
    };
    const auto getir = [&](const char *deger, int tip, TMalzemeBilgisi &m) {
        QString d = QString::fromLatin1(deger);
        return MalzemeGetir(*m_belge, m_ekran, d, tip, m);
    };
    TMalzemeBilgisi m;

    // A variant's own barcode is already the choice.
    EXPECT_EQ(getir("8691234050033", 1, m), TMalzemeAramaSonucu::Bulundu);
    EXPECT_EQ(soruldu, 0);
    EXPECT_EQ(m.iVariantRef, 5003);

    // The item's barcode asks; the answer is searched by barcode or by reference.
    verilenVaryant = 5001;
    // With a barcode in the answer, the second search goes by that barcode.
    verilenBarkod = QStringLiteral("8691234050019");
    EXPECT_EQ(getir("8691234014011", 1, m), TMalzemeAramaSonucu::Bulundu);
    EXPECT_EQ(m.iVariantRef, 5001);
    // With an empty barcode the variant reference has to be used instead.
    verilenBarkod.clear();
    verilenVaryant = 5002;
    EXPECT_EQ(getir("V0001", 4, m), TMalzemeAramaSonucu::Bulundu);
    EXPECT_EQ(m.iVariantRef, 5002);
    EXPECT_EQ(m.strItemName, QStringLiteral("Erkek Tişört Beyaz M"));
    // One question for each of the two searches; the variant found by the second search must not
    // raise another.
    EXPECT_EQ(soruldu, 2);

    // Nothing chosen.
    verilenVaryant = 0;
    EXPECT_EQ(getir("1401", 2, m), TMalzemeAramaSonucu::Reddedildi);
    EXPECT_EQ(m_mesajlar.Texts(),
              QStringList{QStringLiteral("Varyantı olan malzemeler satılamaz.")});

    // A picker that keeps answering with the item's own barcode ends too.
    m_mesajlar.Clear();
    verilenVaryant = 5001;
    // This barcode leads back to the item without a variant, which would raise the same question
    // again. The search has to end in a refusal instead of going round.
    verilenBarkod = QStringLiteral("8691234014011");
    EXPECT_EQ(getir("1401", 2, m), TMalzemeAramaSonucu::Reddedildi);
    EXPECT_EQ(m_mesajlar.Texts(),
              QStringList{QStringLiteral("Varyantı olan malzemeler satılamaz.")});
}

// Texts with every character a grouped read must carry, empty and missing
// codes, and a department that is not there read alike on every engine.
TEST_P(Fiyatlar, ABarcodeReadCarriesEveryTextOfItsRows)
{
    // Department 9 does not exist and must give "-1" with VAT 0, while the wholesale department 4
    // is read on its own and gives 20.
    Exec(QStringLiteral("INSERT INTO BV_ITEMS (TYPE_, ITEMREF, ITEMCODE, ITEMNAME, MAINUNITCODE,"
                        " KDVDEPNR, TOPKDVDEPNR, SELLPRICE1, CURRSELLPRICE, SELLCURRCODE,"
                        " SELLCURRRATE, UNITDIVIDED, VARIANTSTATUS, ITEMSTATUS, SERINOSTATUS,"
                        " RYNCODE) VALUES (0, 1951, 'T0001', 'Metin', 'ADET', '9', '4', 5, 5,"
                        " 'TRY', 1, 1, 1, 0, 0, 'R,1')"));
    // Commas, brackets, quotes and backslashes would break a read that joins columns with such
    // signs and splits them again. The trailing blank in the name shows where texts are trimmed.
    Exec(QStringLiteral("INSERT INTO BV_VARIANT (ITEMREF, VARIANTREF, VARIANTCODE, VARIANTNAME,"
                        " MAINUNITCODE, SELLPRICE1, UNITDIVIDED) VALUES"
                        " (1951, 6051, 'K,1 \"x\"', 'Ad (a,b) \\ \"q\" ', 'PK T', 7.25, 0)"));
    // The empty unit code makes the read fall back to the variant's unit, "PK T".
    Exec(QStringLiteral(
        "INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE,"
        " CURRSELLPRICE, SELLCURRCODE, SELLCURRRATE, CONVFACT1, CONVFACT2, UNITDIVIDED)"
        " VALUES (1951, 6051, 'TXT-VAR', '', 0, 0, 'TRY', 1, 1, 1, 1)"));
    // Holds an empty text and a NULL side by side, because the two have to stay distinguishable in
    // Kodlar.
    Exec(QStringLiteral("INSERT INTO BV_ITMSPECODES (ITEMREF, VARIANTREF, CODE, CODE2, CODE3,"
                        " CODE4, CODE5) VALUES (1951, 6051, '', NULL, 'a)b', ' c ', '\"')"));
    TMalzemeBilgisi m;
    ASSERT_TRUE(MalzemeKaydiniOku(&Store(), QStringLiteral("TXT-VAR"), 1, m));
    EXPECT_EQ(m.iItemRef, 1951);
    EXPECT_EQ(m.iVariantRef, 6051);
    EXPECT_EQ(m.strItemCode, QStringLiteral("K,1 \"x\""));
    EXPECT_EQ(m.strItemName, QStringLiteral("Ad (a,b) \\ \"q\""));
    EXPECT_EQ(m.strUnitCode, QStringLiteral("PK T"));
    EXPECT_EQ(m.strKdvDepNr, QStringLiteral("-1"));
    EXPECT_DOUBLE_EQ(m.fltVat, 0);
    EXPECT_EQ(m.strWholeSaleKdvDepNr, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(m.fltWholeSaleVat, 20);
    // These fields are trimmed and show NULL as an empty text, so " c " arrives as "c".
    EXPECT_EQ(
        QStringList({m.strSpecode, m.strSpecode2, m.strSpecode3, m.strSpecode4, m.strSpecode5}),
        QStringList({"", "", "a)b", "c", "\""}));
    // Kodlar keeps the codes as stored: empty stays apart from NULL, and the blanks around " c "
    // remain.
    EXPECT_FALSE(m.Kodlar.OzelKod.isNull());
    EXPECT_TRUE(m.Kodlar.OzelKod2.isNull());
    EXPECT_EQ(m.Kodlar.OzelKod4, QStringLiteral(" c "));
    EXPECT_EQ(m.Kodlar.Reyon, QStringLiteral("R,1"));
    EXPECT_TRUE(m.KodlarKesin);
    // The barcode read already brings the variant's price along, here 7.25 and not the item's 5.
    EXPECT_TRUE(m.BarkodFiyati.varyant);
    EXPECT_DOUBLE_EQ(m.BarkodFiyati.variantSellPrice, 7.25);
}

// The test below still belongs to the suite, because GoogleTest combines tests and instantiations
// when it starts up and not in the order of the source.
RUVO_ENGINE_TEST_SUITE(Fiyatlar);

// A barcode names its first barcode row, and of that row's item and variant
// the first special-code row; a row of another variant never answers.
TEST_P(Fiyatlar, ABarcodeTakesTheFirstRowsOfItsOwnItemAndVariant)
{
    // The row for 1002 comes after the K row from SetUp and must lose to it. For 1401 the rows of
    // variant 5003 stand on both sides of one for 5001, so taking the last row would give "VB" and
    // ignoring the variant could give "VS".
    Exec(QStringLiteral("INSERT INTO BV_ITMSPECODES (ITEMREF, VARIANTREF, CODE, CODE2, CODE3,"
                        " CODE4, CODE5) VALUES (1002, 0, 'Z1', 'Z2', 'Z3', 'Z4', 'Z5'),"
                        " (1401, 5003, 'VA', 'VA2', 'VA3', 'VA4', 'VA5'),"
                        " (1401, 5001, 'VS', 'VS2', 'VS3', 'VS4', 'VS5'),"
                        " (1401, 5003, 'VB', 'VB2', 'VB3', 'VB4', 'VB5')"));
    // A later row of the same barcode for another item.
    Exec(QStringLiteral(
        "INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE,"
        " CURRSELLPRICE, SELLCURRCODE, SELLCURRRATE, CONVFACT1, CONVFACT2, UNITDIVIDED)"
        " VALUES (1011, 0, '8691234010020', 'ADET', 1, 1, 'TRY', 1, 1, 1, 1)"));
    struct Durum
    {
        const char *barkod;
        int item;
        const char *kod, *kod5;
    };
    for (const Durum &d :
         {Durum{"8691234010020", 1002, "K1", "K5"}, Durum{"8691234050033", 1401, "VA", "VA5"}}) {
        SCOPED_TRACE(d.barkod);
        TMalzemeBilgisi m;
        ASSERT_TRUE(MalzemeKaydiniOku(&Store(), QString::fromLatin1(d.barkod), 1, m));
        // Item 1002 owns the earlier barcode row; a result of 1011 would mean that the later one
        // was taken.
        EXPECT_EQ(m.iItemRef, d.item);
        EXPECT_EQ(m.strSpecode, QString::fromLatin1(d.kod));
        EXPECT_EQ(m.strSpecode5, QString::fromLatin1(d.kod5));
        EXPECT_EQ(m.Kodlar.OzelKod, QString::fromLatin1(d.kod));
    }
}
