/*
 * Drives the sale document, the slip design, the delivery document and the price-type screen
 * against a store filled with demo data, then compares the tables and rows they leave behind.
 * Receipt lines are entered through the fixture's helpers, passed to the code under test, and read
 * back by column from memory tables or by query from the store. Session settings steer several
 * results, so a test sets those it depends on before calling. The last test goes through the same
 * operations again with real key presses and clicks on the forms.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "AlterationDelivery.h"
#include "GridView.h"
#include "ModalHelpers.h"
#include "UnitOtherPrices.h"
#include "UnitRenovation.h"
#include "UnitRenovationAccept.h"
#include "AlterationEntry.h"
#include "CurrencyGrid.h"
#include "DesignChooser.h"
#include "OtherPrices.h"
#include "ReceiptJournalFixture.h"
#include "RenovationDesign.h"
#include "SalePostingFixture.h"
#include "UserRights.h"
#include "app/Deployment.h"

// Alteration slips on the demo store, SQLite and PostgreSQL: the items offered
// and flagged over an open sale, the slip's print read back by pdftotext and
// zbarimg, the delivery document and the re-pricing of a receipt by a price
// type.

namespace {

using S = QString;

// Gives an empty string when the program cannot be started or takes longer than 30 seconds, so a
// missing tool shows up as a failed comparison in the caller. Only standard output is returned.
QString RunReader(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Alteration : public SaleStoreTest
{
public:
    // The base fixture is set up first because the document is bound to the address of Store().
    void SetUp() override
    {
        SaleStoreTest::SetUp();
        m_belge = std::make_unique<TSatisBelgesi>();
        m_belge->LokalBaglantiyiAyarla(&Store());
        // Fixes the invoice counter, so the first saved document gets FA000010 and moves LASTINVNR
        // on to 000011. Tests below compare with both values.
        Exec(S("UPDATE BV_PARAMETERS SET LASTINVNR = '000010', LASTINVSERIES = 'FA'"));
    }
    // The document goes before the base fixture is torn down, since it was given a pointer to the
    // store.
    void TearDown() override
    {
        m_belge.reset();
        SaleStoreTest::TearDown();
    }
    // Returns void because ASSERT_TRUE needs it. A failed statement leaves only this helper, and
    // the calling test goes on.
    void Exec(const QString &sql)
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, {}, &error)) << sql.toStdString() << error.toStdString();
    }
    // Reads by row number and does not navigate, so the values come in table order.
    QStringList Column(MemTable &t, const char *field)
    {
        QStringList out;
        const int f = t.FieldIndex(S::fromLatin1(field));
        for (int row = 0; row < t.RecordCount(); ++row)
            out << t.ValueAt(row, f).toString();
        return out;
    }
    // Moves the receipt table's current row to the given line as a side effect, so a caller must
    // position it again before editing another line.
    int Flag(int recId)
    {
        MemTable &t = m_belge->dxMemSatis;
        t.GotoRecId(recId);
        return t.FieldByName(S("iKonsinye")).AsInteger();
    }
    // The current row of the dialog's table is the one of that sale line.
    void Tick(MemTable &t, int satisRecId)
    {
        for (t.First(); !t.Eof(); t.Next()) {
            if (t.FieldByName(S("SatisRecID")).AsInteger() == satisRecId) {
                // The toggle is given only the table and works on its current row, so the loop has
                // to stop here without moving on.
                TadilatSeciminiDegistir(t);
                return;
            }
        }
        // FAIL leaves this helper only. The callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
        // test as well.
        FAIL() << "no row of " << satisRecId;
    }

    // Held by pointer so that it can be created after the store is set up and destroyed before the
    // store is torn down.
    std::unique_ptr<TSatisBelgesi> m_belge;
};

} // namespace

// Covers the way from the receipt to the slip: the offered rows are built, two items are ticked,
// then the receipt lines are flagged and the design's table is filled.
TEST_P(Alteration, ItemsWithASurchargeAreOfferedAndTheTickedOnesFlagged)
{
    TSatisBelgesi &b = *m_belge;
    const int ceket = Malzeme(b, 1004, S("8691234010044"), 179.90, 1, 1);
    const int indirim = Bagli(b, stSatirIndirimi, ceket, 10, -17.99);
    const int masraf = Bagli(b, stSatirMasrafi, ceket, 0, 50);
    const int ekmek = Malzeme(b, 1001, S("8691234010013"), 15, 1, 1);
    // Entered with quantity 0 and given a surcharge on the next line, so its absence from the
    // offered rows comes from the quantity and not from a lack of surcharge.
    const int iptal = Malzeme(b, 1003, S("8691234010037"), 89.90, 0, 1);
    Bagli(b, stSatirMasrafi, iptal, 0, 10);
    const int pantolon = Malzeme(b, 1002, S("8691234010020"), 42.50, 1, 1);
    const int ilkMasraf = Bagli(b, stSatirMasrafi, pantolon, 0, 25);
    const int ikinciMasraf = Bagli(b, stSatirMasrafi, pantolon, 0, 5);
    // The surcharge lines carry the card's code.
    for (const int recId : {masraf, ilkMasraf, ikinciMasraf}) {
        // Edit and Post work on the current row, so each surcharge line is looked up by its record
        // id first.
        b.dxMemSatis.GotoRecId(recId);
        b.dxMemSatis.Edit();
        b.dxMemSatis.FieldByName(S("ITEMNAME")).SetValue(S("TESLIMAT"));
        ASSERT_TRUE(b.dxMemSatis.Post());
    }

    MemTable tadilat;
    TadilatTablosunuKur(tadilat);
    TadilatSatirlariniDoldur(b, tadilat);
    // Four of the ten lines are offered: each eligible item followed by its first surcharge. The
    // bread has no surcharge, the discount line is no surcharge, and the second surcharge of the
    // trousers is left out.
    EXPECT_EQ(Column(tadilat, "SatisRecID"),
              (QStringList{S::number(ceket), S::number(masraf), S::number(pantolon),
                           S::number(ilkMasraf)}));
    EXPECT_EQ(Column(tadilat, "Islem"),
              (QStringList{S("Satış"), S("Masraf"), S("Satış"), S("Masraf")}));
    EXPECT_FALSE(TadilatSecimiVar(tadilat));
    // A surcharge row cannot be ticked.
    ASSERT_NO_FATAL_FAILURE(Tick(tadilat, masraf));
    EXPECT_FALSE(TadilatSecimiVar(tadilat));
    ASSERT_NO_FATAL_FAILURE(Tick(tadilat, ceket));
    ASSERT_NO_FATAL_FAILURE(Tick(tadilat, pantolon));
    EXPECT_EQ(Column(tadilat, "SecimIsareti"), (QStringList{S("✓"), S(""), S("✓"), S("")}));

    Session().PrintTrSupportAcik = true; // a printer without Turkish letters
    TformRenovationDesign tasarim;
    TadilatSatirlariniIsaretle(b, tadilat, tasarim, S("1234567890123456"));
    EXPECT_EQ(Flag(ceket), 1);
    EXPECT_EQ(Flag(masraf), 1);
    // The discount was not offered in the dialog, yet it is flagged together with the jacket it
    // belongs to.
    EXPECT_EQ(Flag(indirim), 1);
    EXPECT_EQ(Flag(pantolon), 1);
    EXPECT_EQ(Flag(ilkMasraf), 1);
    EXPECT_EQ(Flag(ikinciMasraf), 0) << "only the first surcharge goes on the slip";
    EXPECT_EQ(Flag(ekmek), 0);
    MemTable &baski = tasarim.dxMemTadilat;
    EXPECT_EQ(Column(baski, "MalzemeAciklamasi"), (QStringList{S(""), S("")}))
        << "the fixture's lines carry no names";
    // The slip shows a description and not the code TESLIMAT set above. It is spelled with plain
    // letters because the printer setting was turned on before the call.
    EXPECT_EQ(Column(baski, "TadilatAciklamasi"),
              (QStringList{S("Eve teslimat ucreti"), S("Eve teslimat ucreti")}));
    // One printed row per ticked item, priced by its first surcharge: the trousers show 25, not 25
    // + 5 = 30.
    EXPECT_EQ(Column(baski, "TadilatFiyati"), (QStringList{S("50"), S("25")}));
    EXPECT_EQ(Column(baski, "FisBarkodu"),
              (QStringList{S("1234567890123456"), S("1234567890123456")}));
}

// Fills the design's table by hand, so the print is tested without a receipt. The PDF is then
// checked twice, as text and as a picture of its barcode.
TEST_P(Alteration, TheSlipPrintsItsItemsAndABarcodeThatReadsBack)
{
    TformRenovationDesign tasarim;
    MemTable &t = tasarim.dxMemTadilat;
    const QString barkod = S("4912345678901234");
    for (const auto &[kod, ad, tadilat, fiyat] :
         {std::tuple{"M0004", "Beyaz Peynir 500 g", "Kurulum ve montaj ücreti", 50.0},
          std::tuple{"M0002", "Tam Yağlı Süt 1 L", "Hediye paketi", 7.5}}) {
        t.Append();
        t.FieldByName(S("MalzemeKodu")).SetValue(S::fromUtf8(kod));
        t.FieldByName(S("MalzemeAciklamasi")).SetValue(S::fromUtf8(ad));
        t.FieldByName(S("TadilatAciklamasi")).SetValue(S::fromUtf8(tadilat));
        t.FieldByName(S("TadilatFiyati")).SetValue(fiyat);
        t.FieldByName(S("FisTarihi")).SetValue(m_clock.Now());
        t.FieldByName(S("FisBarkodu")).SetValue(barkod);
        ASSERT_TRUE(t.Post());
    }
    // No type-16 design: nothing prints.
    Exec(S("DELETE FROM BV_DESIGN WHERE TYPE_ = 16"));
    // With the stored design deleted, Yazdir returns false. The built-in layout is therefore
    // printed below through DizayniYazdir directly.
    EXPECT_FALSE(tasarim.Yazdir());

    // The form's own layout into a PDF folder.
    QTemporaryDir klasor;
    // Sends the print to a temporary folder as a PDF. The setting is emptied again after the
    // print, because the folder is deleted when the test ends.
    Deployment::SetValue(S("PrintPdfFolder"), klasor.path());
    const TRaporTasarimi rapor = tasarim.ppReportDesign();
    QString error;
    ASSERT_TRUE(DizayniYazdir(rapor.Yerlesik, rapor.Veri, 16, false, error)) << error.toStdString();
    Deployment::SetValue(S("PrintPdfFolder"), QString());
    const QStringList pdfs = QDir(klasor.path()).entryList({S("*.pdf")}, QDir::Files);
    // Both items must end up in a single print job, so exactly one file is expected.
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = QDir(klasor.path()).filePath(pdfs.first());
    // The final "-" makes pdftotext write to standard output, which is what RunReader returns.
    const QString text = RunReader(S("pdftotext"), {S("-layout"), pdf, S("-")});
    // Prices are expected with a decimal comma and two places: 7.5 in the table is 7,50 on paper.
    for (const char *part :
         {"TADİLAT FİŞİ", "M0004", "Beyaz Peynir 500 g", "Kurulum ve montaj ücreti", "50,00",
          "M0002", "Hediye paketi", "7,50", "4912345678901234"})
        EXPECT_TRUE(text.contains(S::fromUtf8(part))) << part << "\n" << text.toStdString();
    // Renders only page 1, at 300 dpi, for the barcode reader. The tool adds the page number to
    // the given name, hence the page*.png pattern below.
    RunReader(S("pdftoppm"), {S("-r"), S("300"), S("-png"), S("-f"), S("1"), S("-l"), S("1"), pdf,
                              klasor.filePath(S("page"))});
    const QStringList pages = QDir(klasor.path()).entryList({S("page*.png")}, QDir::Files);
    ASSERT_EQ(pages.size(), 1);
    // With --raw the reader prints the bare data without the barcode type in front. Trimming
    // removes the line end, so the text can be compared exactly.
    const QString read =
        RunReader(S("zbarimg"), {S("--quiet"), S("--raw"), klasor.filePath(pages.first())})
            .trimmed();
    EXPECT_EQ(read, barkod);
}

// Adds items by different kinds of key, saves them as one delivery, and checks the header, the
// lines, the invoice counter and the tables that must stay as they were.
TEST_P(Alteration, TheDeliveryIsSavedAsOneDocumentOfDeliveredLines)
{
    // Another screen's interrupted receipt of this till stays where it is.
    Journal(Session().KSCODE);
    TTadilatTeslimi teslim({}, &Store());
    // An empty message means that the item must be accepted without any message. Otherwise the
    // call must return false and show exactly this text.
    struct Case
    {
        const char *key;
        int kind;
        const char *message;
    };
    // The kind selects how the key is looked up: 1 by barcode, 4 by item code and 2 by item
    // reference, as 1003 is the ITEMREF saved below.
    const Case cases[] = {
        {"8691234010044", 1, ""},
        {"M0002", 4, ""},
        {"X-1", 4, "X-1 koduna sahip malzeme bulunamadı."},
        // The slip's own barcode is no item.
        {"4912345678901234", 1, "Bu barkoda sahip malzeme bulunamadı."},
        {"1003", 2, ""},
    };
    for (const Case &c : cases) {
        m_messages.Clear();
        EXPECT_EQ(teslim.MalzemeSatiraEkle(S::fromUtf8(c.key), c.kind),
                  QString::fromUtf8(c.message).isEmpty())
            << c.key;
        EXPECT_EQ(m_messages.Texts().join('|'), QString::fromUtf8(c.message));
    }
    // Two of the five keys are refused and must leave no line behind, which gives three lines and
    // an open document.
    EXPECT_EQ(teslim.dxMemSatis.RecordCount(), 3);
    EXPECT_EQ(int(teslim.SatisDurumu()), 1);
    // A day that already has documents: the next number.
    Insert(S("INSERT INTO BV_STFICHE (KSCODE, TYPE_, CANCELLED, DATE_, FICHENO) "
             "VALUES ('99', 0, 0, :D, 7)"),
           {{S("D"), m_clock.Now()}});
    m_messages.Clear();
    ASSERT_TRUE(teslim.lblButtons_TamamClick()) << m_messages.Texts().join('|').toStdString();
    EXPECT_EQ(m_messages.Texts(), QStringList{S("Tadilat fişi teslim edilecektir.")});
    EXPECT_EQ(int(teslim.SatisDurumu()), 0);
    // The net total is the sum of the three accepted items: 179.9 + 42.5 + 89.9 = 312.3.
    EXPECT_EQ(Rows(S("SELECT TYPE_, FICHETYPE, PTYPE, DOCSTATE, FICHENO, RECEIPTNR, NETTOTAL, "
                     "SENDEINV, ISSEND, LOGOFICHEREF, OPERATIONTYPE FROM BV_STFICHE "
                     "WHERE TYPE_ = 10")),
              QStringList{S("10|1|0|1|8|FA000010|312.3|1|0|0|1")});
    EXPECT_EQ(Rows(S("SELECT LASTINVNR FROM BV_PARAMETERS")), QStringList{S("000011")});
    EXPECT_EQ(Rows(S("SELECT L.LINETYPE, L.ITEMREF, L.DELIVERYTYPE, L.AMOUNT, L.PRICE FROM "
                     "BV_STLINE L JOIN BV_STFICHE F ON F.LOGICALREF = L.STFICHEREF "
                     "WHERE F.TYPE_ = 10 ORDER BY L.LOGICALREF")),
              (QStringList{S("0|1004|1|1|179.9"), S("0|1002|1|1|42.5"), S("0|1003|1|1|89.9")}));
    // A delivery writes no payment row. The one temporary header counted next is the interrupted
    // receipt entered at the start.
    EXPECT_EQ(Count("BV_STPAYMENT"), 0);
    EXPECT_EQ(Count("BV_TMPSTFICHE"), 1);
}

// Makes the save fail at its first statement, then at its second, and so on, until a run gets
// through. After each failure the store must hold nothing of the document, and the document must
// still be open with its line.
TEST_P(Alteration, ADeliveryThatFailsLeavesNothingAndKeepsItsLines)
{
    TTadilatTeslimi teslim({}, &Store());
    ASSERT_TRUE(teslim.MalzemeSatiraEkle(S("8691234010044"), 1));
    int failed = 0;
    // The loop ends at the first n that the save no longer reaches. The limit of 40 only keeps it
    // from running on, and the checks after the loop fail if no run was saved.
    for (int n = 1; n < 40; ++n) {
        m_messages.Clear();
        Store().FailStatementForTesting(n);
        int ref = 0;
        const bool saved = teslim.TeslimFisiKaydet(0, ref);
        // Switched off before the checks, so that their own queries cannot hit the injected
        // failure.
        Store().FailStatementForTesting(0);
        if (saved)
            break;
        ++failed;
        SCOPED_TRACE(n);
        ASSERT_EQ(m_messages.All().size(), 1);
        EXPECT_TRUE(m_messages.Texts().first().startsWith(S("Hata :")));
        EXPECT_EQ(Count("BV_STFICHE"), 0);
        EXPECT_EQ(Count("BV_STLINE"), 0);
        EXPECT_EQ(teslim.dxMemSatis.RecordCount(), 1);
        EXPECT_EQ(int(teslim.SatisDurumu()), 1);
    }
    // Shows that the injection really took effect. Without it, a save that succeeded at n = 1
    // would pass without testing a single failure.
    EXPECT_GT(failed, 3);
    EXPECT_EQ(Count("BV_STFICHE"), 1);
    // The counter moved by one in total, so the failed attempts used up no invoice number.
    EXPECT_EQ(Rows(S("SELECT LASTINVNR FROM BV_PARAMETERS")), QStringList{S("000011")});

    // Closed without a save: nothing stays in progress.
    TTadilatTeslimi bos({}, &Store());
    ASSERT_TRUE(bos.MalzemeSatiraEkle(S("8691234010013"), 1));
    EXPECT_EQ(int(bos.SatisDurumu()), 1);
    bos.Kapat();
    EXPECT_EQ(int(bos.SatisDurumu()), 0);
}

// Both refusals are decided while the item is being added, so the call returns false, shows one
// message and leaves the table empty.
TEST_P(Alteration, ASerialItemNeedsItsRightAndAZeroPriceIsRefused)
{
    Session().AuthGroup = S("A");
    Exec(S("UPDATE BV_USERS SET AUTH = '1111111111111111111111111111' WHERE CODE = '0001'"));
    // Loads the rights after the user's row and the session's group were changed, so the refusal
    // below is based on the new values.
    YetkileriYukle(&Store());
    TTadilatTeslimi teslim({}, &Store());
    m_messages.Clear();
    EXPECT_FALSE(teslim.MalzemeSatiraEkle(S("8691234013014"), 1));
    EXPECT_EQ(m_messages.Texts(), QStringList{S("Bu işlem için yetkili değilsiniz.")});
    // Both price columns are set to 0, so neither of them can supply a price for the bread.
    Exec(S("UPDATE BV_ITEMS SET SELLPRICE1 = 0, CURRSELLPRICE = 0 WHERE ITEMREF = 1001"));
    m_messages.Clear();
    EXPECT_FALSE(teslim.MalzemeSatiraEkle(S("8691234010013"), 1));
    EXPECT_EQ(m_messages.Texts(), QStringList{S("Fiyat sıfır olduğu için satış yapılamaz.")});
    EXPECT_EQ(teslim.dxMemSatis.RecordCount(), 0);
}

// Price types are applied to a copy of the receipt. Repeating a choice must not add up, and the
// receipt's own total must stay the same throughout.
TEST_P(Alteration, ThePriceTypeRepricesACopyAndKeepsWhatItCannotPrice)
{
    TSatisBelgesi &b = *m_belge;
    // Price types only take effect while this is off. The end of the test turns it on and gets the
    // normal prices for the same type.
    Session().CashPriceAppAcik = false;
    Session().CONVUSETYPE = 1;
    b.SatisDurumu = 1;
    // Bread has a price on list 2, the yoghurt (item code) too, milk and
    // cheese none (their own prices stay); the water box takes six times its
    // list price; list 3 prices the milk at 0.
    const int ekmek = Malzeme(b, 1001, S("8691234010013"), 15, 2, 1);
    Malzeme(b, 1002, S("8691234010020"), 42.5, 1, 1);
    Malzeme(b, 1004, S("8691234010044"), 179.9, 1, 1);
    const int koli = Malzeme(b, 1011, S("8691234110119"), 72, 1, 1);
    // Has no barcode, so its list price can only be found through the item code that is set just
    // below.
    const int yogurt = Malzeme(b, 1003, QString(), 89.9, 1, 1);
    b.dxMemSatis.GotoRecId(yogurt);
    b.dxMemSatis.Edit();
    b.dxMemSatis.FieldByName(S("ITEMCODE")).SetValue(S("M0003"));
    ASSERT_TRUE(b.dxMemSatis.Post());
    Exec(S("INSERT INTO BV_CUSTPRICES (PRCLINENR, ITEMREF, VARIANTREF, SELLPRICE, CURRSELLPRICE, "
           "SELLCURRCODE, SELLCURRRATE) VALUES (3, 1002, 0, 0, 0, 'TRY', 1)"));
    DovizGridiniDoldur(b);
    b.GenelToplamHesapla();
    // Kept to prove at the end that the receipt was not touched.
    const double once = b.dxMemTotals.FieldByName(S("NETTOTAL")).AsFloat();

    // The input only borrows the receipt's tables by pointer, so the receipt must outlive it.
    TDigerFiyatlarGirdisi girdi;
    girdi.iBelgeTipi = b.FBelgeTipi;
    girdi.SatisDurumu = 1;
    girdi.dxMemSatis = &b.dxMemSatis;
    girdi.dxMemTotals = &b.dxMemTotals;
    girdi.dxMemDovizGrid = &b.dxMemDovizGrid;
    TDigerFiyatlar fiyatlar(girdi, &Store());
    EXPECT_EQ(fiyatlar.FiyatTipleri(), (QList<QPair<int, QString>>{{0, S("Normal Satış")},
                                                                   {1, S("Perakende Fiyatı")},
                                                                   {2, S("Toptan Fiyatı")},
                                                                   {3, S("Personel Fiyatı")}}));
    // The five items were entered first, so the first five rows are their prices in order of
    // entry.
    const auto prices = [&] { return Column(fiyatlar.Belge().dxMemSatis, "PRICE").mid(0, 5); };
    const auto net = [&] {
        MemTable &k = fiyatlar.Belge().dxMemTotals;
        k.First();
        return k.FieldByName(S("NETTOTAL")).AsFloat();
    };
    fiyatlar.FiyatTipiniUygula(2);
    // List 2 takes the bread from 15 to 13.5 and the yoghurt from 89.9 to 84.9. The water box
    // becomes 6 x 11 = 66. Milk and cheese keep their prices.
    EXPECT_EQ(prices(), (QStringList{S("13.5"), S("42.5"), S("179.9"), S("66"), S("84.9")}));
    const double iki = net();
    // The bread has quantity 2 and counts as 2 x 13.5 = 27, which makes 400.3 in all.
    EXPECT_NEAR(iki, 27 + 42.5 + 179.9 + 66 + 84.9, 0.005);
    MemTable &kopya = fiyatlar.Belge().dxMemSatis;
    kopya.GotoRecId(ekmek);
    EXPECT_NEAR(kopya.FieldByName(S("TOTAL")).AsFloat(), 27.00, 0.005);
    // List 3 prices the milk at 0: it keeps its price.
    fiyatlar.FiyatTipiniUygula(3);
    EXPECT_EQ(prices().value(1), S("42.5"));
    // Chosen again after list 3, so anything carried over from an earlier choice would show in the
    // total.
    fiyatlar.FiyatTipiniUygula(2);
    EXPECT_DOUBLE_EQ(net(), iki) << "the same totals as choosing 2 once";
    // The currency grid's local row carries the new net total.
    MemTable &doviz = fiyatlar.Belge().dxMemDovizGrid;
    // Without this check the loop below would pass on an empty grid without comparing anything.
    ASSERT_FALSE(doviz.IsEmpty());
    for (doviz.First(); !doviz.Eof(); doviz.Next()) {
        if (doviz.FieldByName(S("CURRTYPE")).AsInteger() == Session().YerelParaBirimiTipi) {
            EXPECT_NEAR(doviz.FieldByName(S("TOPLAM")).AsFloat(), iki, 0.005);
        }
    }
    // The receipt itself never changed.
    b.GenelToplamHesapla();
    EXPECT_DOUBLE_EQ(b.dxMemTotals.FieldByName(S("NETTOTAL")).AsFloat(), once);

    // With CASHPRICEAPP not 0 every price type prices at the normal prices.
    Session().CashPriceAppAcik = true;
    fiyatlar.FiyatTipiniUygula(2);
    EXPECT_EQ(prices(), (QStringList{S("15"), S("42.5"), S("179.9"), S("72"), S("89.9")}));
    TDigerFiyatlarSonucu sonuc;
    fiyatlar.SonucuVer(sonuc);
    // The chosen type is reported as 2 even though the prices stayed at the normal ones.
    EXPECT_EQ(sonuc.iFiyatTipi, 2);
    EXPECT_EQ(sonuc.dxMemSatis.RecordCount(), b.dxMemSatis.RecordCount());
    EXPECT_TRUE(sonuc.dxMemSatis.HasField(S("GUID")));
    Q_UNUSED(koli);
}

TEST_P(Alteration, TheThreeScreensThroughKeysAndTouches)
{
    // "Tadilat": a touch ticks the item; "Tamam" asks, flags and gives the barcode.
    Exec(S("DELETE FROM BV_DESIGN WHERE TYPE_ = 16"));
    // With no stored design nothing can be printed, yet the dialog below is still accepted and the
    // lines are flagged.
    TSatisBelgesi &b = *m_belge;
    const int item = Malzeme(b, 1004, S("8691234010044"), 179.90, 1, 1);
    const int surcharge = Bagli(b, stSatirMasrafi, item, 0, 50);
    {
        TformRenovation form(b);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_EQ(form.cxGrid1->model()->rowCount(), 2);
        m_messages.Clear();
        Tap(&form, "lblButtons_Tamam");
        EXPECT_TRUE(m_messages.All().isEmpty()) << "nothing ticked: nothing happens";
        EXPECT_TRUE(form.isVisible());
        // Clicks are sent to the viewport because that is where a Qt item view receives the mouse.
        // Row 0 is the item and row 1 its surcharge.
        QTest::mouseClick(form.cxGrid1->viewport(), Qt::LeftButton, {},
                          form.cxGrid1->visualRect(form.cxGrid1->model()->index(0, 3)).center());
        // The question declined: nothing flagged, the dialog stays.
        m_messages.Answer(mrNo);
        Tap(&form, "lblButtons_Tamam");
        EXPECT_EQ(m_messages.Texts(), QStringList{S("Tadilat fişi yazdırılacaktır.")});
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(Flag(item), 0);
        EXPECT_EQ(Flag(surcharge), 0);
        // Also drops the prepared "No", so the same question is now answered in favour and the
        // dialog closes.
        m_messages.Clear();
        Tap(&form, "lblButtons_Tamam");
        EXPECT_EQ(m_messages.Texts(), QStringList{S("Tadilat fişi yazdırılacaktır.")});
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.strFisBarkodu.size(), 16);
        EXPECT_EQ(Flag(item), 1);
        EXPECT_EQ(Flag(surcharge), 1);
    }

    // "Tadilat Fişi Teslim Et": a scan, then "Tamam".
    {
        TformRenovationAccept form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The barcode field must have the focus on opening, because a scanner types into whatever
        // has it.
        EXPECT_EQ(QApplication::focusWidget(), form.edtBarkod);
        // The leading star makes the entry an item code and not a barcode. The field is emptied
        // afterwards, ready for the next scan.
        QTest::keyClicks(form.edtBarkod, S("*M0002"));
        QTest::keyClick(form.edtBarkod, Qt::Key_Return);
        EXPECT_TRUE(form.edtBarkod->text().isEmpty());
        EXPECT_EQ(form.cxGrid1->model()->rowCount(), 1);
        Tap(&form, "lblButtons_Tamam");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(Rows(S("SELECT TYPE_, NETTOTAL FROM BV_STFICHE")), QStringList{S("10|42.5")});
    }

    // "Diğer Fiyatlar": Escape leaves it, Enter applies the chosen price type.
    Session().CashPriceAppAcik = false;
    // A fresh receipt, because the shared one already holds the lines flagged in the first block.
    TSatisBelgesi fis;
    fis.LokalBaglantiyiAyarla(&Store());
    fis.SatisDurumu = 1;
    Malzeme(fis, 1001, S("8691234010013"), 15, 1, 1);
    DovizGridiniDoldur(fis);
    fis.GenelToplamHesapla();
    TDigerFiyatlarGirdisi girdi;
    girdi.iBelgeTipi = fis.FBelgeTipi;
    girdi.SatisDurumu = 1;
    girdi.dxMemSatis = &fis.dxMemSatis;
    girdi.dxMemTotals = &fis.dxMemTotals;
    girdi.dxMemDovizGrid = &fis.dxMemDovizGrid;
    TDigerFiyatlarSonucu sonuc;
    // The answer is set up before the call, since the dialog is modal and the call returns only
    // once it is closed.
    AnswerModalOf<TformOtherPrices>(
        [](TformOtherPrices *f) { QTest::keyClick(f, Qt::Key_Escape); });
    EXPECT_FALSE(TformOtherPrices::fnDigerFiyatlariUygula(girdi, sonuc));
    QString tutar;
    AnswerModalOf<TformOtherPrices>([&](TformOtherPrices *f) {
        // Found by the price type's number and not by its position in the list.
        f->cmbFiyatTipi->setCurrentIndex(f->cmbFiyatTipi->findData(2));
        // Read before Enter is pressed, while the form and its field still exist.
        tutar = f->findChild<QLineEdit *>(S("edtTutar"))->text();
        QTest::keyClick(f, Qt::Key_Return);
    });
    ASSERT_TRUE(TformOtherPrices::fnDigerFiyatlariUygula(girdi, sonuc));
    EXPECT_EQ(sonuc.iFiyatTipi, 2);
    EXPECT_EQ(tutar, S("13,50")) << "the bread at list 2";
}

// Runs the TEST_P bodies above for the store engines. Without an instantiation GoogleTest would
// not execute them.
RUVO_ENGINE_TEST_SUITE(Alteration);
