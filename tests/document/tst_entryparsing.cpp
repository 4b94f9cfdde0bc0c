/*
 * Checks how a text typed or scanned at the sales entry becomes a search and what it does to the
 * receipt. The first tests call the parsing functions directly with the definitions in kTanimlar;
 * the GirisAlani tests send whole texts through Tara and compare stored lines, messages and
 * document fields. The scale barcodes share one shape: a two-digit flag, five item digits, then
 * the digits of a quantity or an amount. Session() is global, so a value set there reaches every
 * later call. Within a GirisAlani test the document carries over from scan to scan, which makes
 * the order of the scans part of the test.
 */
#include "LineAddFixture.h"

#include "RoutinesCrypto.h"

namespace {

// Grams after "27", an amount in cents after "28", a count after "29".
const TTeraziTanimlari kTanimlar = {
    {0, QStringLiteral("27"), 5, 5},
    {1, QStringLiteral("28"), 5, 5},
    {2, QStringLiteral("29"), 5, 3},
    {7, QStringLiteral("30"), 5, 5},  // an unknown kind describes no layout
    {0, QStringLiteral("31"), 20, 5}, // longer than any scan
};

struct GirisDurumu
{
    const char *metin;
    TGirisYolu yol;
    // The text to search for once outer blanks and a leading star are gone. Letter case is kept: "
    // sTc7 " gives "sTc7".
    const char *arama;
    // 1 searches by barcode and 4 by item code; empty texts and salesperson codes expect 0.
    int aramaTipi;
    TMalzemeTipi malzemeTipi;
};

// The star wins over the scale flag: "*2700001012507" is an item code in full, while the same
// digits without the star are cut to flag plus five digits, "2700001". A split needs at least 13
// characters; the 17-character row is still split and its tail ignored. Flags 30 and 31 are
// defined but give no usable layout, so those scans stay whole.
const GirisDurumu kGirisler[] = {
    {"", TGirisYolu::Yok, "", 0, mtAdetli},
    {"   ", TGirisYolu::Yok, "", 0, mtAdetli},
    {"STC001", TGirisYolu::SaticiKodu, "STC001", 0, mtAdetli},
    {"stc42", TGirisYolu::SaticiKodu, "stc42", 0, mtAdetli},
    {"  sTc7 ", TGirisYolu::SaticiKodu, "sTc7", 0, mtAdetli},
    {"ST", TGirisYolu::Barkod, "ST", 1, mtAdetli},
    {"*M0001", TGirisYolu::MalzemeKodu, "M0001", 4, mtAdetli},
    {"*", TGirisYolu::MalzemeKodu, "", 4, mtAdetli},
    {"*2700001012507", TGirisYolu::MalzemeKodu, "2700001012507", 4, mtAdetli},
    {"8691234010013", TGirisYolu::Barkod, "8691234010013", 1, mtAdetli},
    {"2700001012507", TGirisYolu::Barkod, "2700001", 1, mtTeraziliGramajli},
    {"270000101250", TGirisYolu::Barkod, "270000101250", 1, mtAdetli}, // 12: never split
    {"2800001012507", TGirisYolu::Barkod, "2800001", 1, mtTeraziliTutarli},
    {"2900001003995", TGirisYolu::Barkod, "2900001", 1, mtTeraziliAdetli},
    {"27000010125079999", TGirisYolu::Barkod, "2700001", 1, mtTeraziliGramajli},
    {"3000001012507", TGirisYolu::Barkod, "3000001012507", 1, mtAdetli},
    {"3100001012507", TGirisYolu::Barkod, "3100001012507", 1, mtAdetli},
    {"2700001", TGirisYolu::Barkod, "2700001", 1, mtAdetli},
};

} // namespace

// The scale kind is compared for the rows that are no barcodes as well, so an early exit in the
// parser must still leave it at mtAdetli.
TEST(GirisMetni, EveryEntryTakesItsPath)
{
    for (const GirisDurumu &d : kGirisler) {
        const TGirisCozumu c = GirisMetniniCoz(QString::fromUtf8(d.metin), kTanimlar);
        SCOPED_TRACE(d.metin);
        EXPECT_EQ(c.Yol, d.yol);
        EXPECT_EQ(c.AramaDegeri, QString::fromUtf8(d.arama));
        EXPECT_EQ(c.AramaTipi, d.aramaTipi);
        EXPECT_EQ(c.Terazi.MalzemeTipi, d.malzemeTipi);
    }
}

// The result reaches the caller by two ways: weight and count land in GirilenMiktar, a price
// amount is the return value. "2700001012507" has the digits 01250, so 1250 grams make 1.25;
// "2800001012507" has the same digits as cents and returns 12.50; "2900001003995" reads three
// digits, 003, and gives 3. Unreadable digits give quantity 0 under flag 27, but under flag 28 the
// quantity stays 1 and the amount is 0.
TEST(GirisMetni, TheScaleDigitsGiveQuantityOrAmount)
{
    struct Durum
    {
        const char *barkod;
        double miktar; // GirilenMiktar afterwards, from 1
        double tutar;  // the result
    };
    const Durum durumlar[] = {
        {"2700001012507", 1.25, 0},  {"2700001000010", 0.001, 0},
        {"27000010A2507", 0, 0}, // unreadable grams: nothing to sell
        {"2700001-1250", 1, 0},  // 12 characters: an ordinary barcode
        {"2800001012507", 1, 12.50}, {"28000010125", 1, 0},
        {"28000011x2507", 1, 0},     {"2900001003995", 3, 0},
        {"8691234010013", 1, 0},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.barkod);
        // A new document for each row, because the quantity of one scan would otherwise be the
        // starting value of the next.
        TSatisBelgesi belge;
        TTeraziTanimlari tanimlar = kTanimlar;
        // Stored before the call, since the call takes the scan from this field.
        belge.strOrjinalBarkod = QString::fromLatin1(d.barkod);
        TeraziBarkodunuCoz(belge, belge.strOrjinalBarkod, tanimlar);
        EXPECT_DOUBLE_EQ(TeraziMiktariniBul(belge), d.tutar);
        // Compared last: the quantity counts as final after both calls have run.
        EXPECT_DOUBLE_EQ(belge.GirilenMiktar, d.miktar);
    }
}

// The kind depends on the flag alone, so seven characters without any weight digits are enough. An
// unknown kind (30), an undefined flag (86) and a text shorter than a flag all give 0.
TEST(GirisMetni, TheScaleKindFollowsTheFlag)
{
    const std::pair<const char *, int> durumlar[] = {
        {"2700001", mtTeraziliGramajli},
        {"2800001", mtTeraziliTutarli},
        {"2900001", mtTeraziliAdetli},
        {"3000001", 0},
        {"8691234", 0},
        {"2", 0},
    };
    for (const auto &[barkod, tip] : durumlar)
        EXPECT_EQ(TeraziTipiniBul(QString::fromLatin1(barkod), kTanimlar), tip) << barkod;
}

// A receipt is locked when three things hold together: it is a return, ASKQUICKRTRN is 3 and it
// carries the quick-return guid. The last three rows each drop one of them and must leave the
// receipt open.
TEST(GirisMetni, QuickReturnedReceiptsStayAsTheyAre)
{
    // Starts from default settings, so that nothing an earlier test left behind decides a row.
    Session() = SessionValues{};
    struct Durum
    {
        int belgeTipi;
        int askQuickReturn;
        bool guid;
        bool kilitli;
    };
    const Durum durumlar[] = {
        {btPerakendeSatisIadeFaturasi, 3, true, true},
        {btToptanSatisIadeIrsaliyesi, 3, true, true},
        {btPerakendeSatisFaturasi, 3, true, false},
        {btPerakendeSatisIadeFaturasi, 1, true, false},
        {btPerakendeSatisIadeFaturasi, 3, false, false},
    };
    for (const Durum &d : durumlar) {
        // A recorder per row: with a shared one, the message of the first locked row would still
        // be found in the open rows.
        ScriptedMessages mesajlar;
        Session().ASKQUICKRTRN = d.askQuickReturn;
        TSatisBelgesi belge;
        belge.FBelgeTipi = quint8(d.belgeTipi);
        if (d.guid)
            belge.guidHizliIadeControlGuid = GuidOlustur();
        EXPECT_EQ(fnHizliIadeKontrolu(belge), d.kilitli);
        // The message must appear exactly when the lock holds; a silent refusal fails here as much
        // as a message without one.
        EXPECT_EQ(
            mesajlar.Saw(QStringLiteral("Hızlı iade ile alınan belgede değişiklik yapılamaz.")),
            d.kilitli);
    }
    // Puts the global settings back for the tests that follow in the same process.
    Session() = SessionValues{};
}

// Adds nothing to SatisGirisiTest; the derived name gives these tests a suite of their own to
// instantiate.
class GirisAlani : public SatisGirisiTest
{
};

// The scans below rest on this definition: flag 27, five item digits, five weight digits. If the
// demo data changes, this test shows why the weighed scans fail.
TEST_P(GirisAlani, TheDemoScaleDefinitionIsRead)
{
    // Must stop the test, because the checks below index element 0.
    ASSERT_EQ(m_ekran.TeraziTanimlari.size(), 1);
    EXPECT_EQ(m_ekran.TeraziTanimlari[0].TYPE_, 0);
    EXPECT_EQ(m_ekran.TeraziTanimlari[0].FLAG1, QStringLiteral("27"));
    EXPECT_EQ(m_ekran.TeraziTanimlari[0].FLAG2, 5);
    EXPECT_EQ(m_ekran.TeraziTanimlari[0].FLAG3, 5);
}

// After the sale the entry, the original barcode and the quantity go back to their starting
// values. Without the reset to 1, the next scan would be multiplied by 1.25.
TEST_P(GirisAlani, AWeighedScanAddsItsWeight)
{
    Tara(QStringLiteral("2700001012507"));
    ASSERT_EQ(Satirlar(), 1) << m_mesajlar.Texts().join('|').toStdString();
    EXPECT_EQ(Alan(0, "ITEMCODE").toString(), QStringLiteral("T0001"));
    EXPECT_DOUBLE_EQ(Alan(0, "AMOUNT").toDouble(), 1.25);
    // The exact product is 43.625, so the expected total also fixes that half a cent rounds up.
    EXPECT_DOUBLE_EQ(Alan(0, "TOTAL").toDouble(), 43.63); // 34.90 x 1.25
    EXPECT_EQ(Alan(0, "iTartiliUrun").toInt(), 1);
    // The line keeps the seven-character code and not the full scan, whose remaining digits change
    // with each weighing.
    EXPECT_EQ(Alan(0, "BARCODE").toString(), QStringLiteral("2700001"));
    EXPECT_EQ(m_yazilanlar, QStringList{QStringLiteral("2700001")});
    EXPECT_TRUE(m_giris.isEmpty());
    EXPECT_TRUE(m_belge->strOrjinalBarkod.isEmpty());
    EXPECT_DOUBLE_EQ(m_belge->GirilenMiktar, 1);
    EXPECT_TRUE(m_ekran.boolUrunBulunduSesiCal);
}

// Flag 27 alone does not make an item weighed. The digits 09999 would read as 9.999 kg, but the
// barcode belongs to an ordinary item, so one unit is sold at 15.00.
TEST_P(GirisAlani, AFlaggedScanOfAnOrdinaryItemIsOneUnit)
{
    // The barcode row has price 0, so the 15.00 expected below has to come from the item.
    Exec(QStringLiteral("INSERT INTO BV_BARCODE (ITEMREF, VARIANTREF, BARCODE, UNITCODE, SELLPRICE,"
                        " CONVFACT1, CONVFACT2, UNITDIVIDED) VALUES (1001, 0, '2712345', 'ADET',"
                        " 0, 1, 1, 0)"));
    Tara(QStringLiteral("2712345099998"));
    ASSERT_EQ(Satirlar(), 1) << m_mesajlar.Texts().join('|').toStdString();
    EXPECT_EQ(Alan(0, "ITEMCODE").toString(), QStringLiteral("M0001"));
    EXPECT_DOUBLE_EQ(Alan(0, "AMOUNT").toDouble(), 1);
    EXPECT_DOUBLE_EQ(Alan(0, "TOTAL").toDouble(), 15.00);
}

// Unreadable weight digits count as 0 and the sale is refused for its quantity. The quantity and
// its label must then return to 1, or the next scan would start from 0.
TEST_P(GirisAlani, AnUnreadableWeightSellsNothing)
{
    Tara(QStringLiteral("27000010A2507"));
    EXPECT_EQ(Satirlar(), 0);
    EXPECT_TRUE(m_mesajlar.Saw(QStringLiteral("Miktar sıfırdan büyük olmalıdır.")));
    EXPECT_DOUBLE_EQ(m_belge->GirilenMiktar, 1);
    EXPECT_EQ(m_miktarEtiketi, QStringLiteral("1x"));
}

TEST_P(GirisAlani, CodesAndStarsFindItemsOrSayWhy)
{
    Tara(QStringLiteral("*M0002"));
    ASSERT_EQ(Satirlar(), 1);
    EXPECT_EQ(Alan(0, "ITEMNAME").toString(), QStringLiteral("Tam Yağlı Süt 1 L"));

    // A star with nothing behind it searches for an empty code, which is why the first message
    // below begins with a blank.
    Tara(QStringLiteral("*"));
    // The quote and the dashes must reach the search as plain characters: no item is found and the
    // message repeats the text unchanged.
    Tara(QStringLiteral("*YOK' OR 1=1 --"));
    Tara(QStringLiteral("0000000000000"));
    EXPECT_EQ(Satirlar(), 1);
    // The whole list is compared, so it also shows that the successful "*M0002" gave no message.
    // The item code search names the code it missed, the barcode search does not.
    EXPECT_EQ(m_mesajlar.Texts(),
              (QStringList{QStringLiteral(" koduna sahip malzeme bulunamadı."),
                           QStringLiteral("YOK' OR 1=1 -- koduna sahip malzeme bulunamadı."),
                           QStringLiteral("Bu barkoda sahip malzeme bulunamadı.")}));
    EXPECT_TRUE(m_giris.isEmpty());
}

// A code scanned before the first line waits in the document and is put on the line that follows;
// one scanned later changes the existing line. The entry is emptied in the second case and keeps
// its text in the first.
TEST_P(GirisAlani, SalespersonCodesInAnyCase)
{
    Tara(QStringLiteral("stc999"));
    EXPECT_TRUE(m_mesajlar.Saw(QStringLiteral("Satıcı kodu bulunamadı.")));
    EXPECT_EQ(Satirlar(), 0);

    // Before the sale: the code waits for the lines, the entry keeps its text.
    m_mesajlar.Clear();
    Tara(QStringLiteral("STC002"));
    EXPECT_TRUE(m_mesajlar.All().isEmpty());
    EXPECT_EQ(m_belge->strSaticiKodu, QStringLiteral("STC002"));
    EXPECT_EQ(m_giris, QStringLiteral("STC002"));

    Tara(QStringLiteral("8691234010013"));
    ASSERT_EQ(Satirlar(), 1);
    EXPECT_EQ(Alan(0, "SALESMANCODE").toString(), QStringLiteral("STC002"));

    // During the sale: the current line takes the new code too.
    Tara(QStringLiteral("  STC003 "));
    EXPECT_EQ(Alan(0, "SALESMANCODE").toString(), QStringLiteral("STC003"));
    EXPECT_TRUE(m_giris.isEmpty());
}

// The conditions are set together and removed one at a time, so a list with a single message shows
// which check speaks first.
TEST_P(GirisAlani, TheLocksAnswerInTheirOrder)
{
    // A document discount and a quick-returned receipt: only the first lock speaks.
    Session().ASKQUICKRTRN = 3;
    m_belge->FBelgeTipi = btPerakendeSatisIadeFaturasi;
    m_belge->guidHizliIadeControlGuid = GuidOlustur();
    m_belge->boolBelgedeIndirimVar = true;
    m_belge->boolBelgedeMasrafVar = true;
    Tara(QStringLiteral("8691234010013"));
    EXPECT_EQ(m_mesajlar.Texts(),
              QStringList{QStringLiteral(
                  "Belge altı indirim işleminden sonra yalnızca belge kapatılabilir.")});

    m_mesajlar.Clear();
    // Removes the first lock and leaves the quick-return marks in place, so the next lock is
    // reached.
    m_belge->boolBelgedeIndirimVar = false;
    m_belge->boolBelgedeMasrafVar = false;
    Tara(QStringLiteral("8691234010013"));
    EXPECT_EQ(m_mesajlar.Texts(),
              QStringList{QStringLiteral("Hızlı iade ile alınan belgede değişiklik yapılamaz.")});

    // A cashier who must choose the customer first.
    m_mesajlar.Clear();
    Exec(QStringLiteral("UPDATE BV_USERS SET COMPULSORY = :C WHERE CODE = '0001' AND TYPE_ = 2"),
         {{QStringLiteral("C"), QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;1")}});
    // Loads the requirements again after the update. The quick-return marks are still set, yet the
    // customer message is the only one expected.
    ZorunluluklariYukle();
    Tara(QStringLiteral("8691234010013"));
    EXPECT_EQ(m_mesajlar.Texts(), QStringList{QStringLiteral("Cari kartı seçilmelidir.")});
    EXPECT_EQ(Satirlar(), 0);
}

// The function returns true when the document is refused. A registered customer gets types 5 and 6
// but not 0, 1, 3 or 9; with the return setting, type 1 passes and type 2 is refused with its own
// text. In server mode an unregistered customer may have type 0, while type 6 is refused.
TEST_P(GirisAlani, ECustomersGetTheDocumentsTheyMay)
{
    struct Durum
    {
        bool maliSunucu;
        bool kayitli;
        bool iadeIrsaliyesi; // EINVCUSTFICHETYPE 1
        int belgeTipi;
        const char *mesaj; // null: allowed
    };
    const char *yalnizIrsaliye = "E-Fatura carisine yalnızca irsaliye düzenlenebilir.";
    const char *yalnizIade = "E-Fatura carisine yalnızca iade irsaliyesi düzenlenebilir.";
    const char *mukellef = "Yanlızca E-Fatura mükellefine irsaliye düzenlenebilir.";
    const Durum durumlar[] = {
        {false, false, false, 0, nullptr},       {false, false, false, 4, nullptr},
        {false, true, false, 0, yalnizIrsaliye}, {false, true, false, 3, yalnizIrsaliye},
        {false, true, false, 9, yalnizIrsaliye}, {false, true, false, 5, nullptr},
        {false, true, true, 1, nullptr},         {false, true, true, 2, yalnizIade},
        {true, false, false, 0, nullptr},        {true, false, false, 6, mukellef},
        {true, true, false, 6, nullptr},         {true, true, false, 1, yalnizIrsaliye},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(testing::Message()
                     << d.maliSunucu << d.kayitli << d.iadeIrsaliyesi << " type " << d.belgeTipi);
        m_mesajlar.Clear();
        Session().MaliSunucuModu = d.maliSunucu;
        Session().EInvCustFicheTypeAcik = d.iadeIrsaliyesi;
        // The two card numbers differ in registration: the one ending in 3 stands for the
        // registered customer. Customer, type and both settings are set in every row, because the
        // document is shared by all rows.
        MusteriSec(d.kayitli ? QStringLiteral("900000000003") : QStringLiteral("900000000001"));
        m_belge->FBelgeTipi = quint8(d.belgeTipi);
        EXPECT_EQ(fnEFaturaMusteriBelgeTipiKontrolu(*m_belge), d.mesaj != nullptr);
        EXPECT_EQ(m_mesajlar.Texts(),
                  d.mesaj ? QStringList{QString::fromUtf8(d.mesaj)} : QStringList{});
    }
}

// A positive variant reference adds that variant, -99 adds the item itself, and item 0 is refused
// without adding a line.
TEST_P(GirisAlani, QuickItemKeysAddTheirVariantOrItem)
{
    EXPECT_TRUE(HizliTusMalzemesiniEkle(*m_belge, m_ekran, 1401, 5002));
    EXPECT_TRUE(HizliTusMalzemesiniEkle(*m_belge, m_ekran, 1005, -99));
    EXPECT_FALSE(HizliTusMalzemesiniEkle(*m_belge, m_ekran, 0, -99));
    ASSERT_EQ(Satirlar(), 2);
    EXPECT_EQ(Alan(0, "ITEMNAME").toString(), QStringLiteral("Erkek Tişört Beyaz M"));
    EXPECT_EQ(Alan(0, "VARIANTREF").toInt(), 5002);
    EXPECT_DOUBLE_EQ(Alan(0, "PRICE").toDouble(), 249.90);
    EXPECT_EQ(Alan(1, "ITEMREF").toInt(), 1005);
}

// GoogleTest runs TEST_P bodies just for suites that are instantiated, so the name here must match
// the fixture above.
RUVO_ENGINE_TEST_SUITE(GirisAlani);
