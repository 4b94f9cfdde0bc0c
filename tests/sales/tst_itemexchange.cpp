/*
 * Puts items into a TUrunDegisimi through MalzemeEkle, finishes with lblButtons_TamamClick, and
 * compares the messages, the memory tables and the BV_ rows with exact values. The fixture owns
 * one exchange and supplies its callbacks, which write into fixture lists that the cases read
 * afterwards. Some cases build further local exchanges with the same callbacks, store and session,
 * so counters and settings carry over from one exchange to the next. A save needs lines on the
 * screen and equal totals on both sides. The last case goes through the form instead, with typed
 * scans and clicks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "Connections.h"
#include "GridView.h"
#include "ItemExchange.h"
#include "ModalHelpers.h"
#include "UnitItemChange.h"
#include "ReceiptPrintArgs.h"
#include "SaleDevice.h"
#include "SalePostingFixture.h"

// The item exchange on the demo store, on SQLite and PostgreSQL: the item
// look-up and pricing of each side, the totals, and the save of the return
// and the sale as one transaction, with and without a fiscal device.

namespace {

using S = QString;

// The fiscal device as the exchange sees it: it records each hand-off and
// answers as told.
class RecordingFiscal : public TSatisCihazi
{
public:
    // Each call is recorded before the answer is decided, so a refused attempt counts too: one
    // refusal followed by one printed receipt leaves two entries in kinds. The return value says
    // whether the receipt was printed, and sonuc carries the details in both outcomes.
    bool SatisiGonder(TSatisCihaziTuru tur, const TSatisCihaziIstegi &istek,
                      TSatisCihaziSonucu &sonuc) override
    {
        kinds << tur;
        nets << istek.NetToplam;
        guids << istek.BelgeGuid;
        types << istek.BelgeTipi;
        // Starts from an empty result so that nothing the caller still had in it, such as payments
        // listed by an earlier refusal, mixes with this answer.
        sonuc = TSatisCihaziSonucu();
        if (!succeed) {
            sonuc.HataMesaji = QStringLiteral("Kağıt bitti");
            // It took the cash row before it stopped.
            for (istek.Odemeler->First(); !istek.Odemeler->Eof(); istek.Odemeler->Next())
                sonuc.OdenenOdemeler
                    << istek.Odemeler->FieldByName(S("ECRGUID")).AsGuid().toString();
            return false;
        }
        // Armed as the last act of a successful print, so the statement that fails is the first
        // one the store runs after the device has answered. The outcome is a printed receipt
        // without a saved document.
        if (failAfterPrint)
            failAfterPrint->FailStatementForTesting(1);
        sonuc.iEcrZNo = 12;
        sonuc.iEcrFisNo = 345;
        sonuc.strEcrFisUid = QStringLiteral("UID-345");
        // In the saved sale this reads AB1234567890: the quote is dropped and the 16 characters
        // left are cut to 12.
        sonuc.strKasaSicilNo = QStringLiteral("AB'12345678901234");
        return true;
    }
    bool MaliFisiIptalEt(const TSatisCihaziIstegi &, TSatisCihaziSonucu &) override
    {
        return false;
    }
    // Neither call leaves a trace, so a case cannot tell from this class whether the drawer or the
    // display was used.
    void KasaCekmecesiniAc() override {}
    void DisplayeVeriGonder(int, const QString &, const QString &, double, double) override {}

    // The four lists grow together, one entry per hand-off, so the same index in each describes
    // the same attempt: guids.at(1) and nets.at(1) both belong to the second one.
    QList<TSatisCihaziTuru> kinds;
    QList<double> nets;
    QStringList guids;
    QList<int> types;
    // While this is false a hand-off is refused, yet its payment rows are reported as already
    // taken.
    bool succeed = true;
    // The store's next statement after a printed receipt fails.
    Database *failAfterPrint = nullptr;
};

// Holds the exchange under test together with the answers its callbacks give and the records they
// keep. Local exchanges built with Hooks() share those records, so m_printed collects from all of
// them.
class Exchange : public SaleStoreTest
{
public:
    void SetUp() override
    {
        SaleStoreTest::SetUp();
        Session().PrintYesNoAcik = true;
        // Each series starts at a number of its own, so a saved receipt number shows which counter
        // it came from: IA000020 for the return, FA000010 for the retail sale, TF000030 for the
        // wholesale one.
        Exec(QStringLiteral(
            "UPDATE BV_PARAMETERS SET LASTINVNR = '000010', "
            "LASTINVSERIES = 'FA', LASTRETURNNR = '000020', LASTRETURNSERIES = 'IA', "
            "LASTWHOLEINVNR = '000030', LASTWHOLEINVSERIES = 'TF'"));
        m_degisim = std::make_unique<TUrunDegisimi>(Hooks(), &Store());
    }
    void TearDown() override
    {
        // The exchange holds a pointer to the store and callbacks into this fixture, so it goes
        // before the base class tears down.
        m_degisim.reset();
        // The installed device is a local object of its test and no longer exists here, so the
        // global pointer to it has to be cleared before another case can reach it.
        SatisCihaziniKur(nullptr);
        SaleStoreTest::TearDown();
    }
    // A failing ASSERT leaves only this function: the test is marked as failed, but the calling
    // case carries on with its next line.
    void Exec(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << sql.toStdString() << error.toStdString();
    }
    // A new exchange on the same store, with the settings the cases change put back.
    void Fresh()
    {
        // Rows changed in the store are not put back, and m_pickerCalls keeps its count because it
        // is read once after all the cases.
        m_degisim = std::make_unique<TUrunDegisimi>(Hooks(), &Store());
        Session().CONVUSETYPE = 0;
        Session().INVPRICETYPE = 1;
        m_variant = 0;
        m_variantBarcode.clear();
    }
    // The callbacks capture the fixture by pointer, so an exchange made with them must not outlive
    // it.
    TUrunDegisimEkrani Hooks()
    {
        TUrunDegisimEkrani e;
        e.VaryantGetir = [this](int &item, int &variant, QString &barcode) {
            ++m_pickerCalls;
            item = item;
            variant = m_variant;
            barcode = m_variantBarcode;
            // A variant of 0 acts as a picker closed without a choice; the reference and barcode
            // are filled in regardless, and only this result tells the two apart.
            return m_variant > 0;
        };
        e.BarkodAlaninaOdaklan = [this](TDegisimTarafi taraf, bool temizle) {
            m_focus << QStringLiteral("%1%2").arg(taraf == TDegisimTarafi::Iade ? "iade" : "satis",
                                                  temizle ? ":clear" : ":select");
        };
        // Keeps the references in the order of the calls, which lets a case check that the return
        // prints before the sale.
        e.FisYazdir = [this](const TFisYazdirmaBilgisi &b) { m_printed << b.iFisReferansi; };
        return e;
    }
    // Reads the newest line and leaves the table's cursor there, so a caller that was standing on
    // another record has to move back itself.
    double Field(MemTable &t, const char *field)
    {
        t.Last();
        return t.FieldByName(S::fromLatin1(field)).AsFloat();
    }
    QString Text(MemTable &t, const char *field)
    {
        t.Last();
        return t.FieldByName(S::fromLatin1(field)).AsString();
    }
    double Net(TDegisimTarafi taraf)
    {
        MemTable &k = m_degisim->Taraf(taraf).dxMemTotals;
        k.First();
        return k.FieldByName(S("NETTOTAL")).AsFloat();
    }
    // An exchange of one T-shirt for another of the same price.
    void RingUpSizes()
    {
        // These barcodes are variants 5001 and 5002 of item 1401, both at 249.90. The equal price
        // matters, since a save with different totals is refused. As in Exec, a failed ASSERT here
        // does not stop the calling case.
        ASSERT_TRUE(m_degisim->MalzemeEkle(TDegisimTarafi::Iade, S("8691234050019"), 1))
            << m_messages.Texts().join('|').toStdString();
        ASSERT_TRUE(m_degisim->MalzemeEkle(TDegisimTarafi::Satis, S("8691234050026"), 1))
            << m_messages.Texts().join('|').toStdString();
    }

    std::unique_ptr<TUrunDegisimi> m_degisim;
    QStringList m_focus;
    QList<int> m_printed;
    int m_pickerCalls = 0;
    int m_variant = 0;
    QString m_variantBarcode;
};

// One look-up and its expected outcome. The key and kind go straight to MalzemeEkle, where the
// table uses 1 with barcodes and 4 with item codes. When a message is given, the prices and the
// unit are not looked at. An empty setup is skipped; any other runs once for each side, so its SQL
// is executed twice on the same store.
struct PriceCase
{
    const char *name;
    std::function<void(Exchange &)> setup;
    const char *key;
    int kind;
    double price, currencyPrice;
    const char *unit;
    const char *message; // empty: a line is added
};

} // namespace

// Runs each case on the return side and again on the sale side, since both must find the same
// item, price, unit and refusal.
TEST_P(Exchange, ItemsAreLookedUpAndPricedOnEitherSide)
{
    // The cases change the store in turn: each leaves the items of the later ones alone.
    const QList<PriceCase> cases{
        {"item barcode", {}, "8691234010013", 1, 15.00, 15.00, "ADET", ""},
        {"item code", {}, "M0002", 4, 42.50, 42.50, "ADET", ""},
        {"unknown barcode",
         {},
         "1111111111111",
         1,
         0,
         0,
         "",
         "Bu barkoda sahip malzeme bulunamadı."},
        {"unknown code", {}, "X-9", 4, 0, 0, "", "X-9 koduna sahip malzeme bulunamadı."},
        {"own barcode price",
         [](Exchange &e) {
             // The price on the barcode row is the one the line must get, in both price columns.
             e.Exec(S("UPDATE BV_BARCODE SET SELLPRICE = 25, CURRSELLPRICE = 25 "
                      "WHERE BARCODE = '8691234010020'"));
         },
         "8691234010020", 1, 25.00, 25.00, "ADET", ""},
        {"box with conversion pricing", [](Exchange &) { Session().CONVUSETYPE = 1; },
         "8691234110119", 1, 72.00, 72.00, "KOLI", ""},
        {"box without conversion pricing", [](Exchange &) { Session().CONVUSETYPE = 0; },
         "8691234110119", 1, 0, 0, "", "Fiyat sıfır olduğu için satış yapılamaz."},
        {"variant barcode names its variant", {}, "8691234050033", 1, 269.90, 269.90, "ADET", ""},
        {"item sold by variant, one picked",
         [](Exchange &e) {
             // The item code V0001 names no variant, so the line depends on the picker's answer;
             // variant 5002 brings its price of 249.90. The next case answers 0 and the item is
             // refused.
             e.m_variant = 5002;
             e.m_variantBarcode = S("8691234050026");
         },
         "V0001", 4, 249.90, 249.90, "ADET", ""},
        {"item sold by variant, none picked", [](Exchange &e) { e.m_variant = 0; }, "V0001", 4, 0,
         0, "", "Varyantı olan malzemeler satılamaz."},
        {"variant in a foreign currency",
         [](Exchange &e) {
             e.Exec(S("UPDATE BV_ITEMS SET SELLCURRCODE = 'USD', SELLCURRRATE = 30.5 "
                      "WHERE ITEMREF = 1401"));
             // The price comes from the variant and the rate from its item: 10 x 30.5 = 305.00 in
             // PRICE, while CURRSELLPRICE keeps the 10.00 in foreign currency.
             e.Exec(S("UPDATE BV_VARIANT SET SELLPRICE1 = 10 WHERE VARIANTREF = 5003"));
         },
         "8691234050033", 1, 305.00, 10.00, "ADET", ""},
        {"whole units only", [](Exchange &e) { e.m_degisim->GirilenMiktar() = 1.5; },
         "8691234050019", 1, 0, 0, "", "Girilen miktar tamsayı olmalıdır."},
        {"no VAT department",
         [](Exchange &e) { e.Exec(S("UPDATE BV_ITEMS SET KDVDEPNR = '99' WHERE ITEMREF = 1009")); },
         "8691234010099", 1, 0, 0, "", "Hatalı KDV departmanı."},
        {"customer of card type 1: the wholesale department",
         [](Exchange &e) {
             // Only the wholesale department is made invalid. The item was accepted in the first
             // case, so the refusal shows that a last argument of 1 in MusteriyiAl switches the
             // department that is checked.
             e.Exec(S("UPDATE BV_ITEMS SET TOPKDVDEPNR = '99' WHERE ITEMREF = 1001"));
             e.m_degisim->MusteriyiAl(S("Mehmet Öztürk"), S("900000000002"), 2002, 3002, 2, 1);
         },
         "8691234010013", 1, 0, 0, "", "Hatalı KDV departmanı."},
        {"customer's price list",
         [](Exchange &e) {
             // The customer's row gives 80.00 for this item. The following case takes the same
             // customer to an item without such a row and must get 179.90 from the ordinary price.
             e.Exec(S("INSERT INTO BV_CUSTPRICES (PRCLINENR, ITEMREF, VARIANTREF, SELLPRICE, "
                      "CURRSELLPRICE, SELLCURRCODE, SELLCURRRATE) VALUES (1, 1003, 0, 80, 80, "
                      "'TRY', 1)"));
             e.m_degisim->MusteriyiAl(S("Mehmet Öztürk"), S("900000000002"), 2002, 3002, 2, 0);
         },
         "8691234010037", 1, 80.00, 80.00, "ADET", ""},
        {"customer without a row for the item",
         [](Exchange &e) {
             e.m_degisim->MusteriyiAl(S("Mehmet Öztürk"), S("900000000002"), 2002, 3002, 2, 0);
         },
         "8691234010044", 1, 179.90, 179.90, "ADET", ""},
        {"wholesale prices without VAT",
         [](Exchange &e) {
             // With this setting at 0 the wholesale line carries the price without VAT: 118 at 18
             // percent becomes 118 / 1.18 = 100.00. Department 5 has to be inserted as well,
             // because an unknown department is refused.
             Session().INVPRICETYPE = 0;
             e.Exec(S("UPDATE BV_ITEMS SET SELLPRICE1 = 118, CURRSELLPRICE = 118, KDVDEPNR = '5', "
                      "TOPKDVDEPNR = '5' "
                      "WHERE ITEMREF = 1010"));
             e.Exec(S("INSERT INTO BV_DEPARTMENT (CODE, DESCRIPTION, VAT) VALUES ('5', 'KDV %18', "
                      "18)"));
             e.m_degisim->imgCmbStatus = 2;
         },
         "8691234010105", 1, 100.00, 100.00, "ADET", ""},
    };
    for (const PriceCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (TDegisimTarafi side : {TDegisimTarafi::Iade, TDegisimTarafi::Satis}) {
            // Has to come before setup, which may change the quantity, the customer or the status
            // of the new exchange; the other way round those changes would be lost with the old
            // one.
            Fresh();
            if (c.setup)
                c.setup(*this);
            // Cleared after setup, so that the texts compared below come from MalzemeEkle alone.
            m_messages.Clear();
            MemTable &lines = m_degisim->Taraf(side).dxMemSatis;
            const bool added = m_degisim->MalzemeEkle(side, S::fromUtf8(c.key), c.kind);
            EXPECT_EQ(added, QString::fromUtf8(c.message).isEmpty());
            EXPECT_EQ(m_messages.Texts().join('|'), QString::fromUtf8(c.message));
            // An added line puts the entered quantity back to 1 for the next scan. After a refusal
            // no particular quantity is required.
            EXPECT_DOUBLE_EQ(m_degisim->GirilenMiktar(), added ? 1.0 : m_degisim->GirilenMiktar());
            if (!added) {
                EXPECT_EQ(lines.RecordCount(), 0);
                continue;
            }
            ASSERT_EQ(lines.RecordCount(), 1);
            EXPECT_NEAR(Field(lines, "PRICE"), c.price, 1e-9);
            EXPECT_NEAR(Field(lines, "CURRSELLPRICE"), c.currencyPrice, 1e-9);
            EXPECT_EQ(Text(lines, "UNITCODE"), QString::fromUtf8(c.unit));
            EXPECT_EQ(Field(lines, "TESLIM"), 1);
            // The status is 2 as soon as a customer is set and 1 for a line without one; a
            // completed save takes it to 0.
            EXPECT_EQ(int(m_degisim->SatisDurumu()), m_degisim->iMusteriKartReferansi > 0 ? 2 : 1);
        }
    }
    // The picker ran for the item sold by variant only.
    EXPECT_GT(m_pickerCalls, 0);
}

TEST_P(Exchange, TotalsComeDownToTheRoundingStepAndMustBalance)
{
    Session().ROUNDMTD = 1;
    // 10.03 on each side.
    Exec(S("UPDATE BV_ITEMS SET SELLPRICE1 = 10.03 WHERE ITEMREF IN (1001, 1002)"));
    ASSERT_TRUE(m_degisim->MalzemeEkle(TDegisimTarafi::Iade, S("8691234010013"), 1));
    MemTable &k = m_degisim->dxMemIadeTotals;
    k.First();
    // 10.03 is brought down to 10.00 to pay. The 0.03 goes to ROUNDTOTAL and TOTAL keeps the full
    // amount, so NETTOTAL + ROUNDTOTAL = TOTAL.
    EXPECT_NEAR(k.FieldByName(S("NETTOTAL")).AsFloat(), 10.00, 1e-9);
    EXPECT_NEAR(k.FieldByName(S("ROUNDTOTAL")).AsFloat(), 0.03, 1e-9);
    EXPECT_NEAR(k.FieldByName(S("SALESTOTAL")).AsFloat(), 10.00, 1e-9);
    EXPECT_NEAR(k.FieldByName(S("TOTAL")).AsFloat(), 10.03, 1e-9);

    // Unequal sides, then an empty side, are refused and nothing is written.
    EXPECT_FALSE(m_degisim->lblButtons_TamamClick());
    // The sale side is still empty, so 10.00 stands against 0 and the difference is what gets
    // reported.
    EXPECT_EQ(m_messages.Texts(), QStringList{S("İade tutarı ile satış tutarı aynı olmalıdır.")});
    Session().ROUNDMTD = 0;
    // Here both sides are empty and therefore equal, so this exchange must be stopped by the check
    // for lines and not by the one for totals.
    TUrunDegisimi bos(Hooks(), &Store());
    m_messages.Clear();
    EXPECT_FALSE(bos.lblButtons_TamamClick());
    EXPECT_EQ(m_messages.Texts(), QStringList{S("Ekranda satış yok.")});
    EXPECT_EQ(Count("BV_STFICHE"), 0);
}

// Checks the rows of a retail exchange column by column, then saves a wholesale one on the same
// store to see which numbers carry on.
TEST_P(Exchange, TheReturnAndTheSaleAreSavedTiedTogether)
{
    // Another screen's interrupted receipt of this till stays where it is.
    Journal(Session().KSCODE);
    RingUpSizes();
    ASSERT_TRUE(m_degisim->lblButtons_TamamClick()) << m_messages.Texts().join('|').toStdString();
    EXPECT_EQ(int(m_degisim->SatisDurumu()), 0);
    const QStringList docs = Rows(
        S("SELECT TYPE_, FICHENO, RECEIPTNR, NETTOTAL, DOCSTATE, OPERATIONTYPE, SENDEINV, ISSEND, "
          "ECRPRINT, LOGOFICHEREF FROM BV_STFICHE ORDER BY LOGICALREF"));
    // Sorted by LOGICALREF, the return (type 2) comes before the sale (type 0). FICHENO runs
    // through both documents, while each receipt number comes from its own series.
    EXPECT_EQ(docs, (QStringList{S("2|1|IA000020|249.9|1|1|1|0|0|0"),
                                 S("0|2|FA000010|249.9|1|1|1|0|0|0")}));
    // The link goes one way: the return names the sale's CONTROLGUID and the sale has no parent.
    // As the return is written first, the sale's GUID must be known before the sale has a row.
    EXPECT_EQ(Rows(S("SELECT COUNT(*) FROM BV_STFICHE R JOIN BV_STFICHE F ON "
                     "R.PARENTCONTROLGUID = F.CONTROLGUID WHERE R.TYPE_ = 2 AND F.TYPE_ = 0 AND "
                     "F.PARENTCONTROLGUID IS NULL")),
              QStringList{S("1")});
    // Each document has one payment over its full 249.90; PAYMENTTYPE is 2 on the return and 1 on
    // the sale.
    EXPECT_EQ(Rows(S("SELECT F.TYPE_ AS FTYPE, P.TYPE_, P.TOTAL, P.PAYMENTTYPE, P.INSTALLPAY FROM "
                     "BV_STPAYMENT P JOIN BV_STFICHE F ON F.LOGICALREF = P.STFICHEREF "
                     "ORDER BY P.LOGICALREF")),
              (QStringList{S("2|0|249.9|2|2"), S("0|0|249.9|1|2")}));
    EXPECT_EQ(
        Rows(S("SELECT F.TYPE_ AS FTYPE, L.LINETYPE, L.ITEMREF, L.VARIANTREF, L.AMOUNT, L.PRICE, "
               "L.VAT, L.DELIVERYTYPE, L.CONVFACT1, L.CONVFACT2 FROM BV_STLINE L JOIN "
               "BV_STFICHE F ON F.LOGICALREF = L.STFICHEREF ORDER BY L.LOGICALREF")),
        (QStringList{S("2|0|1401|5001|1|249.9|20|1|1|1"), S("0|0|1401|5002|1|249.9|20|1|1|1")}));
    // The series moved on, both documents print, and the journal is untouched.
    EXPECT_EQ(Rows(S("SELECT LASTINVNR, LASTRETURNNR FROM BV_PARAMETERS")),
              QStringList{S("000011|000021")});
    EXPECT_EQ(m_printed,
              (QList<int>{m_degisim->IadeFisiReferansi(), m_degisim->SatisFisiReferansi()}));
    // One header and two lines are what Journal put there; the exchange neither adds to them nor
    // clears them.
    EXPECT_EQ(Count("BV_TMPSTFICHE"), 1);
    EXPECT_EQ(Count("BV_TMPSTLINE"), 2);

    // "Toptan": types 3 and 1, the sale from the wholesale series.
    TUrunDegisimi toptan(Hooks(), &Store());
    toptan.imgCmbStatus = 2;
    ASSERT_TRUE(toptan.MalzemeEkle(TDegisimTarafi::Iade, S("8691234050019"), 1));
    ASSERT_TRUE(toptan.MalzemeEkle(TDegisimTarafi::Satis, S("8691234050026"), 1));
    ASSERT_TRUE(toptan.lblButtons_TamamClick()) << m_messages.Texts().join('|').toStdString();
    // Wholesale returns go on in the same IA series, now at 21, whereas the sale opens the TF
    // series at 30. FICHENO continues with 3 and 4.
    EXPECT_EQ(Rows(S("SELECT TYPE_, FICHENO, RECEIPTNR FROM BV_STFICHE WHERE TYPE_ IN (1, 3) "
                     "ORDER BY LOGICALREF")),
              (QStringList{S("3|3|IA000021"), S("1|4|TF000030")}));
}

// Retries one and the same exchange until it is saved, so every failure also has to leave its
// memory tables fit for the next attempt.
TEST_P(Exchange, AFailedStatementLeavesNeitherDocumentAndARetrySavesOnce)
{
    RingUpSizes();
    // Every statement of the save fails in turn; the next try gets past it.
    int failed = 0;
    // n is the position of the statement that fails. Once n is larger than the number of
    // statements in the save, nothing fails and the loop ends; 60 is only an upper limit, and
    // reaching it makes the counts below fail.
    for (int n = 1; n < 60; ++n) {
        m_messages.Clear();
        Store().FailStatementForTesting(n);
        const bool saved = m_degisim->lblButtons_TamamClick();
        // Disarmed before anything is counted, or the pending failure could hit the queries of
        // Count.
        Store().FailStatementForTesting(0);
        if (saved)
            break;
        ++failed;
        SCOPED_TRACE(n);
        ASSERT_EQ(m_messages.All().size(), 1);
        EXPECT_TRUE(m_messages.Texts().first().startsWith(S("Hata :")));
        EXPECT_EQ(Count("BV_STFICHE"), 0);
        EXPECT_EQ(Count("BV_STLINE"), 0);
        EXPECT_EQ(Count("BV_STPAYMENT"), 0);
        EXPECT_EQ(m_degisim->dxMemIade.RecordCount(), 1);
        EXPECT_EQ(m_degisim->dxMemSatis.RecordCount(), 1);
        // The payment row must not pile up with the attempts, or the sale would be paid several
        // times over.
        EXPECT_EQ(m_degisim->dxMemSatisOdeme.RecordCount(), 1);
    }
    // Guards against a loop that proves nothing because the first attempt already went through.
    EXPECT_GT(failed, 5);
    EXPECT_EQ(Count("BV_STFICHE"), 2);
    EXPECT_EQ(Rows(S("SELECT COUNT(*), SUM(TOTAL) FROM BV_STPAYMENT")), QStringList{S("2|499.8")});
    // The numbers are still 1 and 2 after all the failures, so a failed save uses up no document
    // number.
    EXPECT_EQ(Rows(S("SELECT FICHENO FROM BV_STFICHE ORDER BY LOGICALREF")),
              (QStringList{S("1"), S("2")}));
}

// Follows one exchange through a refusal, a print without a save and a retry, then checks two
// settings under which the device must not be called at all.
TEST_P(Exchange, TheSaleSideGoesToTheFiscalDeviceFirstAndIsNeverPrintedTwice)
{
    RecordingFiscal fiscal;
    SatisCihaziniKur(&fiscal);
    Session().MaliSunucuModu = true;
    Session().CASHREGISTERTYPE = 1;
    RingUpSizes();

    // The device fails after taking the cash row: nothing is saved, the row is marked.
    fiscal.succeed = false;
    EXPECT_FALSE(m_degisim->lblButtons_TamamClick());
    EXPECT_EQ(m_messages.Texts(), QStringList{S("Kağıt bitti")});
    EXPECT_EQ(Count("BV_STFICHE"), 0);
    MemTable &o = m_degisim->dxMemSatisOdeme;
    ASSERT_EQ(o.RecordCount(), 1);
    o.First();
    // The device lists the ECRGUID of the payment it took, and the matching row carries the mark
    // even though nothing was saved.
    EXPECT_TRUE(o.FieldByName(S("OKCCihazinaGonderildi")).AsBoolean());

    // Printed, then the save fails: the retry saves without printing again, and
    // each side is paid once.
    fiscal.succeed = true;
    fiscal.failAfterPrint = &Store();
    m_messages.Clear();
    EXPECT_FALSE(m_degisim->lblButtons_TamamClick());
    fiscal.failAfterPrint = nullptr;
    EXPECT_EQ(m_messages.Texts().size(), 1);
    EXPECT_TRUE(m_messages.Texts().value(0).startsWith(S("Hata :")));
    EXPECT_EQ(Count("BV_STFICHE"), 0);
    // One refused attempt and one printed receipt. The flag below survives the failed save, and
    // the retry leaves this count at 2.
    EXPECT_EQ(fiscal.kinds.size(), 2);
    EXPECT_TRUE(m_degisim->CihazSonucu().boolYazdirildi);
    // The printed receipt stands: no item is added to it any more.
    EXPECT_FALSE(m_degisim->MalzemeEkle(TDegisimTarafi::Satis, S("8691234010013"), 1));
    ASSERT_TRUE(m_degisim->lblButtons_TamamClick()) << m_messages.Texts().join('|').toStdString();
    EXPECT_EQ(fiscal.kinds.size(), 2);
    // Both attempts carry the same GUID, which is also the CONTROLGUID of the saved sale, so
    // receipt and document can be matched after a failure.
    EXPECT_EQ(fiscal.guids.at(0), fiscal.guids.at(1));
    EXPECT_EQ(fiscal.types.at(1), 0);
    EXPECT_DOUBLE_EQ(fiscal.nets.at(1), 249.90);
    // mid(1) drops the return, which is the first row; the device's numbers are expected on the
    // sale.
    EXPECT_EQ(Rows(S("SELECT TYPE_, ECRPRINT, ECRZNO, ECRFICHENO, ECRUID, ECRREGISTERCODE, "
                     "CONTROLGUID FROM BV_STFICHE ORDER BY LOGICALREF"))
                  .mid(1),
              QStringList{S("0|1|12|345|UID-345|AB1234567890|") + fiscal.guids.at(0)});
    EXPECT_EQ(Rows(S("SELECT COUNT(*), SUM(TOTAL) FROM BV_STPAYMENT")), QStringList{S("2|499.8")});

    // Wholesale on device type 3 never reaches the device.
    Session().CASHREGISTERTYPE = 3;
    TUrunDegisimi toptan(Hooks(), &Store());
    toptan.imgCmbStatus = 2;
    ASSERT_TRUE(toptan.MalzemeEkle(TDegisimTarafi::Iade, S("8691234050019"), 1));
    ASSERT_TRUE(toptan.MalzemeEkle(TDegisimTarafi::Satis, S("8691234050026"), 1));
    ASSERT_TRUE(toptan.lblButtons_TamamClick());
    EXPECT_EQ(fiscal.kinds.size(), 2);
    EXPECT_EQ(Rows(S("SELECT ECRPRINT FROM BV_STFICHE WHERE TYPE_ = 1")), QStringList{S("0")});

    // Device type 6 takes at most 60 sale lines: 61 are refused before the device.
    Session().CASHREGISTERTYPE = 6;
    TUrunDegisimi uzun(Hooks(), &Store());
    // The same item goes on both sides, so the totals stay equal and only the number of lines can
    // be the reason for the refusal.
    for (int i = 0; i < 61; ++i) {
        ASSERT_TRUE(uzun.MalzemeEkle(TDegisimTarafi::Iade, S("8691234010013"), 1));
        ASSERT_TRUE(uzun.MalzemeEkle(TDegisimTarafi::Satis, S("8691234010013"), 1));
    }
    // Earlier steps have saved documents, so the check compares with this count and not with zero.
    const int documents = Count("BV_STFICHE");
    m_messages.Clear();
    EXPECT_FALSE(uzun.lblButtons_TamamClick());
    EXPECT_EQ(m_messages.Texts(), QStringList{S("En fazla 60 kalem ürün satılabilir.")});
    EXPECT_EQ(fiscal.kinds.size(), 2);
    EXPECT_EQ(Count("BV_STFICHE"), documents);
}

// Uses real key and mouse events, because the order in which the fields get the focus is part of
// what is checked.
TEST_P(Exchange, TheScreenTakesScansInTurnAndClosesOnceBothAreSaved)
{
    TformItemChange form;
    form.show();
    // Without an active window no widget has the focus, and the focus checks below would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.edtIadeBarkod);
    // Types like a barcode reader: the text, then Return, which triggers the look-up.
    const auto scan = [](QLineEdit *field, const QString &text) {
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    // A scan on the return side hands the focus to the sale side and back.
    scan(form.edtIadeBarkod, S("8691234050019"));
    EXPECT_TRUE(form.edtIadeBarkod->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form.edtSatisBarkod);
    EXPECT_EQ(form.edtIadeToplam->text(), S("249,90"));
    // "*" and an item code no item has: the text stays, selected.
    scan(form.edtSatisBarkod, S("*X-1"));
    EXPECT_EQ(m_messages.Texts(), QStringList{S("X-1 koduna sahip malzeme bulunamadı.")});
    EXPECT_EQ(form.edtSatisBarkod->text(), S("*X-1"));
    form.edtSatisBarkod->clear();
    scan(form.edtSatisBarkod, S("8691234050026"));
    EXPECT_EQ(QApplication::focusWidget(), form.edtIadeBarkod);
    EXPECT_EQ(form.cxGrid1->model()->rowCount(), 1);
    EXPECT_EQ(form.cxGrid2->model()->rowCount(), 1);
    EXPECT_EQ(form.edtSatisToplam->text(), S("249,90"));
    // A touch on a grid puts the focus into its side's field.
    QTest::mouseClick(form.cxGrid1->viewport(), Qt::LeftButton, {},
                      form.cxGrid1->visualRect(form.cxGrid1->model()->index(0, 1)).center());
    // The focus was on the return side before the click, so this cannot pass unless the click
    // moved it. The first grid belongs to the sale side.
    EXPECT_EQ(QApplication::focusWidget(), form.edtSatisBarkod);

    m_messages.Clear();
    Tap(&form, "lblButtons_Tamam");
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join('|').toStdString();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Rows(S("SELECT TYPE_ FROM BV_STFICHE ORDER BY LOGICALREF")),
              (QStringList{S("2"), S("0")}));
}

// Cases written with TEST_P run only when the suite is instantiated.
RUVO_ENGINE_TEST_SUITE(Exchange);
