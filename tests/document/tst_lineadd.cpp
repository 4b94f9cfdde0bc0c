/*
 * Adds items to a sales receipt through Ekle and Tara and checks the posted line, the entered
 * quantity, the messages and the sale state. Each test starts from a fresh fixture and sets up
 * what it needs first: database rows, session settings, then screen callbacks that stand in for
 * the user. The add reads this state when it runs, so the set-up has to come before the call.
 * Within one test, lines, messages and the quantity carry over from add to add, so many steps
 * clear them before the next case.
 */
#include "LineAddFixture.h"

#include "CardLookups.h"

namespace {

// Adds a scripted head office balance to the shared sales fixture; the tests that never call it
// leave the fixture's own query in place.
class SatirEkleme : public SatisGirisiTest
{
protected:
    // The head office's stock balance of every item (unreachable when negative).
    void MerkezBakiyesi(double bakiye)
    {
        // The balance is captured by value because the query runs later, during an add, when the
        // parameter is gone. Zero still counts as reachable; only a value below zero sets the
        // flag.
        MerkezBakiyeSorgusunuKur([bakiye](int, int, bool &ulasilamadi) {
            ulasilamadi = bakiye < 0;
            return bakiye;
        });
    }
};

} // namespace

TEST_P(SatirEkleme, AScannedBarcodeBecomesAPostedLine)
{
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010013"), 1));
    ASSERT_EQ(Satirlar(), 1);
    EXPECT_EQ(Alan(0, "LINETYPE").toInt(), stSatis);
    EXPECT_EQ(Alan(0, "TESLIM").toInt(), 1);
    EXPECT_EQ(Alan(0, "ITEMREF").toInt(), 1001);
    EXPECT_EQ(Alan(0, "BARCODE").toString(), QStringLiteral("8691234010013"));
    EXPECT_EQ(Alan(0, "UNITCODE").toString(), QStringLiteral("ADET"));
    EXPECT_EQ(Alan(0, "VATDEPCODE").toString(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(Alan(0, "RATE").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Alan(0, "AMOUNT").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Alan(0, "PRICE").toDouble(), 15.00);
    EXPECT_DOUBLE_EQ(Alan(0, "TOTAL").toDouble(), 15.00);
    // The price includes VAT: 15.00 / 1.01 = 14.85 is the base and the remaining 0.15 is the tax,
    // so the two must add up to the total.
    EXPECT_DOUBLE_EQ(Alan(0, "VATAMNT").toDouble(), 0.15);
    EXPECT_DOUBLE_EQ(Alan(0, "VATMATRAH").toDouble(), 14.85);
    EXPECT_EQ(Alan(0, "SELLCURRCODE").toString(), QStringLiteral("TRY"));
    EXPECT_EQ(Alan(0, "SELLCURRTYPE").toInt(), 160);
    EXPECT_FALSE(Alan(0, "GUID").toUuid().isNull());
    EXPECT_FALSE(Alan(0, "ECRGUID").toUuid().isNull());
    // The line carries two identifiers of its own; neither may be null and one must not be a copy
    // of the other.
    EXPECT_NE(Alan(0, "GUID"), Alan(0, "ECRGUID"));
    EXPECT_EQ(m_belge->SatisDurumu, 1);
    EXPECT_DOUBLE_EQ(NetToplam(), 15.00);
    EXPECT_TRUE(m_ekran.boolUrunBulunduSesiCal);
    EXPECT_EQ(m_miktarEtiketi, QStringLiteral("1x"));
    EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join('|').toStdString();

    // The same barcode again is a second line.
    m_belge->GirilenMiktar = 3;
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010013"), 1));
    ASSERT_EQ(Satirlar(), 2);
    // Three more at 15.00 bring the total from 15.00 to 60.00. The entered quantity serves one add
    // and then falls back to 1.
    EXPECT_DOUBLE_EQ(Alan(1, "AMOUNT").toDouble(), 3);
    EXPECT_DOUBLE_EQ(NetToplam(), 60.00);
    EXPECT_DOUBLE_EQ(m_belge->GirilenMiktar, 1);
}

TEST_P(SatirEkleme, RefusalsSayWhyAndChangeNothing)
{
    struct Durum
    {
        const char *deger;
        // The kind of value passed to Ekle: in this table 1 goes with the barcodes, while 2 and 4
        // go with codes.
        int tip;
        double miktar; // GirilenMiktar before the add
        const char *mesaj;
        const char *tur; // "notice" or "warning"
        double sonrakiMiktar;
    };
    // Refusals from the look-up are notices and keep the typed quantity, so 2 stays 2 and 2.5
    // stays 2.5. The price and VAT department refusals are warnings and put it back to 1.
    const Durum durumlar[] = {
        {"0000000000000", 1, 2, "Bu barkoda sahip malzeme bulunamadı.", "notice", 2},
        {"99999", 2, 2, "Bu barkoda sahip malzeme bulunamadı.", "notice", 2},
        {"X1", 4, 2, "X1 koduna sahip malzeme bulunamadı.", "notice", 2},
        {"8691234016015", 1, 2, "Fiyat sıfır olduğu için satış yapılamaz.", "warning", 1},
        {"8691234017012", 1, 2, "Hatalı KDV departmanı.", "warning", 1},
        {"8691234014011", 1, 1, "Varyantı olan malzemeler satılamaz.", "notice", 1},
        {"8691234015018", 1, 2.5, "Girilen miktar tamsayı olmalıdır.", "notice", 2.5},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.deger);
        m_mesajlar.Clear();
        m_belge->GirilenMiktar = d.miktar;
        EXPECT_FALSE(Ekle(QString::fromUtf8(d.deger), d.tip));
        EXPECT_EQ(Satirlar(), 0);
        // Exactly one message is allowed, and the assertion stops the test here because the next
        // lines read element 0.
        ASSERT_EQ(m_mesajlar.All().size(), 1) << m_mesajlar.Texts().join('|').toStdString();
        EXPECT_EQ(m_mesajlar.All()[0].text, QString::fromUtf8(d.mesaj));
        EXPECT_EQ(m_mesajlar.All()[0].kind, QString::fromUtf8(d.tur));
        EXPECT_DOUBLE_EQ(m_belge->GirilenMiktar, d.sonrakiMiktar);
    }
}

TEST_P(SatirEkleme, TheFirstFailingCheckSpeaks)
{
    // Whole-number unit and bad VAT department: the look-up's rule comes first.
    Exec(QStringLiteral("UPDATE BV_BARCODE SET UNITDIVIDED = 1 WHERE ITEMREF = 1701"));
    // 1.5 breaks the whole-number rule that the update above switched on, while the item's VAT
    // department is still bad, so two checks could refuse.
    m_belge->GirilenMiktar = 1.5;
    EXPECT_FALSE(Ekle(QStringLiteral("8691234017012"), 1));
    EXPECT_EQ(m_mesajlar.Texts(), QStringList{QStringLiteral("Girilen miktar tamsayı olmalıdır.")});

    // Bad VAT department and no price: the department comes first.
    m_mesajlar.Clear();
    Exec(QStringLiteral("UPDATE BV_ITEMS SET SELLPRICE1 = 0 WHERE ITEMREF = 1701"));
    // A whole quantity gets past the look-up rule, so that only the department and the price
    // compete.
    m_belge->GirilenMiktar = 1;
    EXPECT_FALSE(Ekle(QStringLiteral("8691234017012"), 1));
    EXPECT_EQ(m_mesajlar.Texts(), QStringList{QStringLiteral("Hatalı KDV departmanı.")});

    // A wrong system date stops the first line after the item checks.
    m_mesajlar.Clear();
    // A receipt dated two days after the test clock makes the system date look out of date.
    Exec(QStringLiteral("INSERT INTO BV_STFICHE (DATE_, TYPE_, CANCELLED) VALUES (:D, 0, 0)"),
         {{QStringLiteral("D"), m_clock.Now().addDays(2)}});
    // This is the item with a zero price, yet the date message appears, so the date check runs
    // before the price check.
    EXPECT_FALSE(Ekle(QStringLiteral("8691234016015"), 1));
    EXPECT_EQ(m_mesajlar.Texts(), QStringList{QStringLiteral("Sistem tarihi güncel değil.")});
    EXPECT_EQ(Satirlar(), 0);
    // A refused first line must not open the sale, so the state stays at 0.
    EXPECT_EQ(m_belge->SatisDurumu, 0);

    // A rate the calculator cannot divide by stores nothing.
    m_mesajlar.Clear();
    // The future receipt has to go first, or the date check would answer before the calculation is
    // reached.
    Exec(QStringLiteral("DELETE FROM BV_STFICHE"));
    // At -100 percent a factor of the form 1 + rate / 100 becomes zero. The failed division has to
    // end as a message and a false result, not as an exception that leaves Ekle.
    Exec(QStringLiteral("UPDATE BV_ITEMS SET ADDTAXRATE = -100 WHERE ITEMREF = 1002"));
    EXPECT_FALSE(Ekle(QStringLiteral("8691234010020"), 1));
    EXPECT_EQ(m_mesajlar.Texts(),
              QStringList{QStringLiteral("Hata :Floating point division by zero")});
    EXPECT_EQ(Satirlar(), 0);
}

TEST_P(SatirEkleme, AParcelAddsItsContents)
{
    m_belge->GirilenMiktar = 5; // the parcel's own quantity is not the contents'
    EXPECT_TRUE(Ekle(QStringLiteral("8691234012017"), 1));
    ASSERT_EQ(Satirlar(), 4);
    // Item and amount of each content line in the order the lines are posted. The amounts come
    // from the parcel definition, so the entered 5 multiplies none of them.
    const std::pair<int, double> beklenen[] = {{1002, 2}, {1005, 1}, {1004, 1}, {1001, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Alan(i, "ITEMREF").toInt(), beklenen[i].first);
        EXPECT_DOUBLE_EQ(Alan(i, "AMOUNT").toDouble(), beklenen[i].second);
    }
    // 85.00 + 94.50 + 179.90 + 30.00 = 389.40.
    EXPECT_DOUBLE_EQ(NetToplam(), 2 * 42.50 + 94.50 + 179.90 + 2 * 15.00);

    // A parcel that holds itself adds its other contents once and stops.
    Exec(QStringLiteral(
        "INSERT INTO BV_ITMCASE (MAINITEMREF, ITEMREF, AMOUNT) VALUES (1201, 1201, 1)"));
    // False does not mean that nothing was added here: the four other contents are posted, taking
    // the receipt from 4 to 8 lines, and only the parcel inside itself is refused.
    EXPECT_FALSE(Ekle(QStringLiteral("1201"), 2));
    EXPECT_EQ(Satirlar(), 8);
}

TEST_P(SatirEkleme, AJournalThatRefusesLeavesTheReceiptAlone)
{
    int denemeler = 0;
    // Returning false from BeforePost vetoes the post. The counter shows that the hook was really
    // reached and that the add did not try again.
    m_belge->dxMemSatis.BeforePost = [&denemeler](MemTable &) {
        ++denemeler;
        return false;
    };
    EXPECT_FALSE(Ekle(QStringLiteral("8691234010013"), 1));
    EXPECT_EQ(denemeler, 1);
    EXPECT_EQ(Satirlar(), 0);
    // The half-filled row must be dropped too; a table left in edit mode would carry it into the
    // next operation.
    EXPECT_FALSE(m_belge->dxMemSatis.IsEditing());
    EXPECT_FALSE(m_ekran.boolUrunBulunduSesiCal);
}

TEST_P(SatirEkleme, TheStockPolicies)
{
    struct Durum
    {
        // Goes into NEGLEVELCTRL. As the rows show, 0 skips the check, 1 warns and lets the user
        // go on, 2 refuses, and 3 offers to turn the line into an order.
        int politika;
        double bakiye; // below 0: head office unreachable
        int cevap;
        bool eklendi;
        int satirTipi;
        const char *mesaj;
    };
    const char *uyar = "Malzeme negatif stok seviyesine düşmektedir. İşleme devam edilecektir.";
    const char *siparis = "Malzeme negatif stok seviyesine düşmektedir. Sipariş verilecektir.";
    // The check looks at what is left after the add: 0.5 - 1 = -0.5 triggers the policy, while 5 -
    // 1 = 4 passes without a message. Policies 1 and 2 report an unreachable head office. In rows
    // without a question the answer is not used.
    const Durum durumlar[] = {
        {0, -1, mrYes, true, stSatis, nullptr},
        {1, -1, mrYes, false, 0, "Merkeze bağlantı kurulamadı."},
        {1, 0.5, mrYes, true, stSatis, uyar},
        {1, 0.5, mrCancel, false, 0, uyar},
        {1, 5, mrYes, true, stSatis, nullptr},
        {2, 0.5, mrYes, false, 0, "Negatif stok seviyesine düşen malzeme satılamaz."},
        {2, -1, mrYes, false, 0, "Merkeze bağlantı kurulamadı."},
        {3, -1, mrYes, false, 0, nullptr}, // unreachable: ends silently
        {3, 0, mrYes, true, stSiparis, siparis},
        {3, 0, mrNo, false, 0, siparis},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(testing::Message() << d.politika << " / " << d.bakiye << " / " << d.cevap);
        // Lines already on the receipt count against the balance, so every case needs an empty
        // table and a sale that has not begun.
        m_belge->dxMemSatis.EmptyTable();
        m_belge->SatisDurumu = 0;
        ScriptedMessages mesajlar; // answers left unasked do not reach the next case
        mesajlar.Answer(d.cevap);
        Session().NEGLEVELCTRL = d.politika;
        Session().DEFAULTDELIVERYCHECK = 0;
        MerkezBakiyesi(d.bakiye);
        EXPECT_EQ(Ekle(QStringLiteral("8691234010013"), 1), d.eklendi);
        ASSERT_EQ(Satirlar(), d.eklendi ? 1 : 0);
        if (d.eklendi) {
            EXPECT_EQ(Alan(0, "LINETYPE").toInt(), d.satirTipi);
            // A sale line is marked as delivered, an order line is not.
            EXPECT_EQ(Alan(0, "TESLIM").toInt(), d.satirTipi == stSiparis ? 0 : 1);
        }
        // A null message in the table means that no message at all may appear, not that the text
        // is left unchecked.
        EXPECT_EQ(mesajlar.Texts(),
                  d.mesaj ? QStringList{QString::fromUtf8(d.mesaj)} : QStringList{});
        EXPECT_DOUBLE_EQ(m_belge->GirilenMiktar, 1);
    }
    // The message object of each pass is gone after the loop, so the fixture's own one becomes the
    // service again.
    SetMessageService(&m_mesajlar);
}

TEST_P(SatirEkleme, TheStockCheckCountsTheLinesAlreadyOnTheReceipt)
{
    Session().NEGLEVELCTRL = 2;
    // The query gives 2 for whatever item is asked. The first two adds leave 1 and 0, the third
    // would leave -1 and is refused; the other item starts again from 2.
    MerkezBakiyesi(2);
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010013"), 1));
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010013"), 1));
    EXPECT_FALSE(Ekle(QStringLiteral("8691234010013"), 1));
    EXPECT_EQ(Satirlar(), 2);
    // Another item has its own balance.
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010020"), 1));
}

TEST_P(SatirEkleme, SerialItemsTakeTheirSerialCount)
{
    struct Durum
    {
        bool tamam;
        int secilen;
        int islemTipi;
        int cevap;
        bool eklendi;
        double miktar;
        int satirTipi;
    };
    // The serial entry decides the amount: three chosen serials give amount 3. With none chosen
    // and operation type 1 the user is asked, and Yes posts an order line of 1 while Cancel adds
    // nothing. A serial entry that returns false ends the add.
    const Durum durumlar[] = {
        {true, 3, 0, mrYes, true, 3, stSatis},
        {true, 0, 1, mrYes, true, 1, stSiparis},
        {true, 0, 1, mrCancel, false, 0, 0},
        {false, 0, 0, mrYes, false, 0, 0},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(testing::Message() << d.tamam << d.secilen << d.islemTipi << d.cevap);
        m_belge->dxMemSatis.EmptyTable();
        m_belge->SatisDurumu = 0;
        ScriptedMessages mesajlar;
        mesajlar.Answer(d.cevap);
        QUuid verilen;
        // Captures this pass's row and identifier by reference, so it is set anew for each case.
        m_ekran.SeriNoGiris = [&](int item, const QUuid &guid, int &secilen, int &islemTipi, int &,
                                  bool promosyon) {
            EXPECT_EQ(item, 1301);
            EXPECT_FALSE(promosyon);
            verilen = guid;
            secilen = d.secilen;
            islemTipi = d.islemTipi;
            return d.tamam;
        };
        // Fills the entry field beforehand, so that a refused add can be seen to empty it.
        m_giris = QStringLiteral("8691234013014");
        EXPECT_EQ(Ekle(QStringLiteral("8691234013014"), 1), d.eklendi);
        ASSERT_EQ(Satirlar(), d.eklendi ? 1 : 0);
        if (d.eklendi) {
            EXPECT_DOUBLE_EQ(Alan(0, "AMOUNT").toDouble(), d.miktar);
            EXPECT_DOUBLE_EQ(Alan(0, "TOTAL").toDouble(), d.miktar * 12999.00);
            EXPECT_EQ(Alan(0, "LINETYPE").toInt(), d.satirTipi);
            // The identifier handed to the serial entry must end up on the posted line, since it
            // is what ties the chosen serials to that line.
            EXPECT_EQ(Alan(0, "GUID").toUuid(), verilen);
        } else {
            EXPECT_TRUE(m_giris.isEmpty());
        }
    }
    SetMessageService(&m_mesajlar);
}

TEST_P(SatirEkleme, LineTextsAreRequiredWhereTheItemAsks)
{
    Exec(QStringLiteral("UPDATE BV_ITEMS SET SERINOSTATUS = 3 WHERE ITEMREF = 1014"));
    QString metin;
    // The text is captured by reference, so changing metin changes what the next add receives.
    m_ekran.ManuelSeriNoGiris = [&metin](QString &t) {
        t = metin;
        return true;
    };
    // Blanks alone count as no text, even though the entry itself was confirmed with true.
    metin = QStringLiteral("  ");
    EXPECT_FALSE(Ekle(QStringLiteral("1014"), 2));
    EXPECT_EQ(m_mesajlar.Texts(),
              QStringList{QStringLiteral("Kağıt Havlu 6'lı ürünü için açıklama girilmelidir.")});
    metin = QStringLiteral("Hediye paketi");
    EXPECT_TRUE(Ekle(QStringLiteral("1014"), 2));
    ASSERT_EQ(Satirlar(), 1);
    // The free text is stored in the serial number field of the line.
    EXPECT_EQ(Alan(0, "ITEMSERIALNO").toString(), QStringLiteral("Hediye paketi"));
}

TEST_P(SatirEkleme, CustomerPricesAndWholesaleRates)
{
    // Competes with the item's normal price of 42.50, so 39.90 on the line proves that this row
    // was used.
    Exec(QStringLiteral("INSERT INTO BV_CUSTPRICES (ITEMREF, VARIANTREF, PRCLINENR, SELLPRICE,"
                        " CURRSELLPRICE, SELLCURRCODE, SELLCURRRATE)"
                        " VALUES (1002, 0, 1, 39.90, 39.90, 'TRY', 1)"));
    Exec(QStringLiteral("UPDATE BV_ITEMS SET TOPKDVDEPNR = '3' WHERE ITEMREF = 1002"));
    // The customer and the receipt type must be set before the add, because price, VAT department
    // and sale state are settled while the line is built.
    MusteriSec(QStringLiteral("900000000003")); // a company: wholesale rates
    m_belge->FBelgeTipi = btToptanSatisIrsaliyesi;
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010020"), 1));
    ASSERT_EQ(Satirlar(), 1);
    EXPECT_EQ(m_belge->SatisDurumu, 2);
    EXPECT_DOUBLE_EQ(Alan(0, "PRICE").toDouble(), 39.90);
    EXPECT_EQ(Alan(0, "VATDEPCODE").toString(), QStringLiteral("3"));
    // 10 percent on top of 39.90 is 3.99; taken out of an inclusive price it would be only 3.63,
    // so the amount tells the two methods apart.
    EXPECT_DOUBLE_EQ(Alan(0, "RATE").toDouble(), 10);
    // VAT-exclusive type: VAT comes on top.
    EXPECT_DOUBLE_EQ(Alan(0, "VATAMNT").toDouble(), 3.99);
}

TEST_P(SatirEkleme, CompulsoryCodesFollowTheLine)
{
    // Must be stored before ZorunluluklariYukle, which loads the compulsory flags that the add
    // then follows.
    Exec(QStringLiteral("UPDATE BV_USERS SET COMPULSORY = :C WHERE CODE = '0001' AND TYPE_ = 2"),
         {{QStringLiteral("C"),
           QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1;0;0;0;0;0;0;0;0;1")}});
    ZorunluluklariYukle();
    int saticiSoruldu = 0;
    int kodSoruldu = 0;
    // Plays a user who picks a salesman. The movement code callback below only counts, like a user
    // who closes the choice without picking.
    m_ekran.SaticiButonu = [&] {
        ++saticiSoruldu;
        m_belge->strSaticiKodu = QStringLiteral("STC001");
    };
    m_ekran.HareketOzelkoduButonu = [&] { ++kodSoruldu; };

    // No movement code: the line stays, the quantity is not reset.
    m_belge->GirilenMiktar = 2;
    // The missing code is reported after the line is posted, so the add still returns true and the
    // quantity stays at 2.
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010013"), 1));
    ASSERT_EQ(Satirlar(), 1);
    EXPECT_EQ(saticiSoruldu, 1);
    EXPECT_EQ(kodSoruldu, 1);
    EXPECT_EQ(m_mesajlar.Texts(), QStringList{QStringLiteral("Hareket özelkodu girilmelidir.")});
    EXPECT_DOUBLE_EQ(m_belge->GirilenMiktar, 2);

    // With both codes known, the line takes them without asking.
    m_mesajlar.Clear();
    // The salesman code is still known from the first add. With the movement code filled in as
    // well, neither callback is called again and both counters stay at 1.
    m_belge->strIadeOzelkod = QStringLiteral("HK1");
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010013"), 1));
    ASSERT_EQ(Satirlar(), 2);
    EXPECT_EQ(saticiSoruldu, 1);
    EXPECT_EQ(kodSoruldu, 1);
    EXPECT_EQ(Alan(1, "SALESMANCODE").toString(), QStringLiteral("STC001"));
    EXPECT_EQ(Alan(1, "TRANSCODE").toString(), QStringLiteral("HK1"));
    EXPECT_TRUE(m_mesajlar.All().isEmpty());
}

TEST_P(SatirEkleme, WeighedAmountsPriceTheLine)
{
    Exec(QStringLiteral(
        "INSERT INTO BV_SALESDEF (TYPE_, FLAG1, FLAG2, FLAG3) VALUES (1, '28', 5, 5)"));
    // The stored barcode is just the first seven digits of the label scanned below.
    Exec(QStringLiteral("INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE,"
                        " CONVFACT1, CONVFACT2, UNITDIVIDED) VALUES (1103, 0, '2800003', 'KG',"
                        " 0, 1, 1, 0)"));
    // The scale definitions are read from the table once here, so the row above has to exist
    // first.
    m_ekran.TeraziTanimlari = TeraziTanimlariniYukle(&Store());
    // 2800003 finds the item, 01250 is the amount of money, 12.50, and the last 7 is the check
    // digit. The line becomes one unit at 12.50.
    Tara(QStringLiteral("2800003012507"));
    ASSERT_EQ(Satirlar(), 1) << m_mesajlar.Texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(Alan(0, "AMOUNT").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Alan(0, "PRICE").toDouble(), 12.50);
    EXPECT_DOUBLE_EQ(Alan(0, "CURRSELLPRICE").toDouble(), 12.50);
    EXPECT_DOUBLE_EQ(Alan(0, "TOTAL").toDouble(), 12.50);
}

TEST_P(SatirEkleme, TheOnlineScaleWeighsShortScans)
{
    Session().SCALETYPE = 1;
    double agirlik = 0;
    QString sorulanKod;
    // Reports a reading only for a weight above zero; agirlik is captured by reference so that the
    // second scan can fail.
    m_ekran.TerazidenBilgiOku = [&](const QString &kod, const QString &, const QString &,
                                    bool &okundu) {
        sorulanKod = kod;
        okundu = agirlik > 0;
        return agirlik;
    };
    agirlik = 0.75;
    Tara(QStringLiteral("2700002"));
    ASSERT_EQ(Satirlar(), 1) << m_mesajlar.Texts().join('|').toStdString();
    // The scale is asked with the item's code, not with the scanned digits.
    EXPECT_EQ(sorulanKod, QStringLiteral("T0002"));
    EXPECT_DOUBLE_EQ(Alan(0, "AMOUNT").toDouble(), 0.75);
    // The exact product is 52.425, which rounds up to 52.43.
    EXPECT_DOUBLE_EQ(Alan(0, "TOTAL").toDouble(), 52.43); // 69.90 x 0.75

    // No reading adds no line, shows no message and puts the quantity label back to 1x.
    agirlik = 0;
    Tara(QStringLiteral("2700002"));
    EXPECT_EQ(Satirlar(), 1);
    EXPECT_TRUE(m_mesajlar.All().isEmpty());
    EXPECT_EQ(m_miktarEtiketi, QStringLiteral("1x"));
}

TEST_P(SatirEkleme, EarlyStepsEndTheAddBeforeTheLookUp)
{
    // Cancel mode hands the entry to the cancellation with its working table.
    m_belge->FGirisTipi = gtIptal;
    // Collects the column names, to show that the working table reaches the callback with just its
    // record id and an amount.
    QStringList alanlar;
    m_ekran.MalzemeIptalEt = [&](MemTable &calisma, const QString &deger, int tip) {
        for (const FieldDef &f : calisma.Fields())
            alanlar << f.name;
        return deger == QStringLiteral("8691234010013") && tip == 1;
    };
    // The result comes from the callback, and no sale line is written.
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010013"), 1));
    EXPECT_EQ(alanlar, (QStringList{QStringLiteral("dxMemSatisRecID"), QStringLiteral("AMOUNT")}));
    EXPECT_EQ(Satirlar(), 0);
    m_belge->FGirisTipi = gtSatis;

    // An e-invoice customer without a postbox label while the e-invoice panel shows.
    Session().EFaturaGonderimAcik = true;
    m_ekran.EFaturaPaneliGorunur = [] { return true; };
    MusteriSec(QStringLiteral("900000000003"));
    EXPECT_FALSE(Ekle(QStringLiteral("8691234010013"), 1));
    EXPECT_EQ(
        m_mesajlar.Texts(),
        QStringList{QStringLiteral("E-Fatura mükellefi posta kutusu bilgileri güncellenmelidir.")});
    // Once a label is stored for the customer's tax number, the same add passes with nothing else
    // changed.
    Exec(QStringLiteral("INSERT INTO BV_EINVUSERSPK (TAXNR, POSTLABELCODE)"
                        " VALUES ('4560123456', 'urn:mail:defaultpk@gunes.com.tr')"));
    m_mesajlar.Clear();
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010013"), 1));
    EXPECT_TRUE(m_mesajlar.All().isEmpty());

    // The first line of a sale goes back to the default price type.
    Session().CashPriceAppAcik = false;
    Session().DEFPRCLINENR = 1;
    // Starts from price type 7, so that finding 1 after the add shows the reset to DEFPRCLINENR.
    FiyatTipiOdemeKisitlariniYukle(7, &Store());
    int etiketBosaldi = 0;
    m_ekran.FiyatTipiEtiketiniBosalt = [&etiketBosaldi] { ++etiketBosaldi; };
    // The reset happens only on a first line, so the receipt has to look unused again.
    m_belge->dxMemSatis.EmptyTable();
    m_belge->SatisDurumu = 0;
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010013"), 1));
    EXPECT_EQ(OdemeKisitlari().FiyatTipi, 1);
    EXPECT_EQ(etiketBosaldi, 1);
    EXPECT_TRUE(Ekle(QStringLiteral("8691234010013"), 1)); // not on the second line
    EXPECT_EQ(etiketBosaldi, 1);
    // Leaves one sale line; the payment line appended next makes two, and the refused add must
    // keep it at two.
    m_belge->dxMemSatis.Delete();

    // A receipt in the payment state takes no more lines, silently.
    m_belge->dxMemSatis.Append();
    // The payment state is recognised from a line of this type, so posting one by hand is enough
    // to reach it.
    m_belge->dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(stOdemeBilgiSatiri);
    m_belge->dxMemSatis.Post();
    EXPECT_FALSE(Ekle(QStringLiteral("8691234010013"), 1));
    EXPECT_EQ(Satirlar(), 2);
    EXPECT_TRUE(m_mesajlar.All().isEmpty());
}

// Tests written with TEST_P run only for a suite that has been instantiated with parameters.
RUVO_ENGINE_TEST_SUITE(SatirEkleme);
