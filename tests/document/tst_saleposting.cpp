/*
 * Posts filled-in sale documents through LokalSatisSonlandir and then reads the store tables back
 * with SQL to check what was committed. Most tests start from a journal row and a receipt built by
 * FillReceipt, call the Post helper, and compare rows, counters, on-screen messages and the
 * in-memory document. Failures are provoked by dropping tables, failing a chosen statement,
 * locking the store from a second connection or raising server errors, and where the same document
 * is posted again it must succeed. The store, session flags and collected messages are shared by
 * the rounds within a test, so the looping tests clean them up themselves.
 */
#include <gtest/gtest.h>

#include <functional>

#include <atomic>
#include <thread>

#include <QElapsedTimer>
#include <QSet>
#include <QThread>

#include "CurrencyGrid.h"
#include "QuickReturnWriteBack.h"
#include "ReceiptJournal.h"
#include "ReceiptJournalFixture.h"
#include "SalePosting.h"
#include "StoreTables.h"
#include "SalePostingFixture.h"

namespace {

// Wraps one posting call and keeps what it reported. The m_status and m_resets fields are filled
// by the screen callbacks, so a posting that ends early without calling them leaves them at their
// previous values.
class Posting : public SaleStoreTest
{
protected:
    // Runs one posting with a freshly built screen and a fixed device result, as if the fiscal
    // printer had already printed. Mode 0 is a normal sale, 1 a cancelled and 2 a held document.
    // Nothing from the screen survives between calls, so whatever a second call on the same
    // document still knows comes from outside the screen.
    bool Post(TSatisBelgesi &b, int mode = 0, const QString &card = QString())
    {
        TSatisSonlandirmaEkrani screen;
        screen.MusteriKartNo = card;
        screen.EkraniSifirla = [this] { ++m_resets; };
        screen.DurumCubugunaYaz = [this](const QString &t) { m_status = t; };
        TCihazSonuclari device;
        device.boolMaliFisYazdirildi = true;
        device.iEcrZNo = 7;
        device.iEcrFisNo = 42;
        device.strEcrFisUid = QStringLiteral("UID-42");
        // The quote and the excess length are deliberate input. The first test expects
        // AB1234567890 in ECRREGISTERCODE: the quote is dropped and the remaining 15 characters
        // are cut to 12.
        device.strKasaSicilNo = QStringLiteral("AB'1234567890123");
        // Starts at 0 for each call, so m_ref tells a refused or failed posting (still 0) from one
        // that returned a header reference, even when an earlier call in the same test succeeded.
        int ref = 0;
        const bool ok = LokalSatisSonlandir(b, screen, mode, ref, true, false, true, device);
        m_ref = ref;
        return ok;
    }
    int m_ref = 0;
    // Adds up over all Post calls of a test. A test that posts in a loop has to set it back to 0
    // before the next round checks it.
    int m_resets = 0;
    QString m_status;
};

// The tables a refused or failed posting must leave empty. The journal tables are left out because
// their rows are expected to stay in that case.
const QStringList kAllTables{"BV_STFICHE",  "BV_STLINE",  "BV_STPAYMENT",
                             "BV_PAYTRANS", "BV_SLTRANS", "BV_PUANLINE"};

} // namespace

TEST_P(Posting, WritesEveryTableAndEmptiesOnlyThisRegistersJournal)
{
    Journal(QStringLiteral("01"));
    // The second register's journal is the control: its header reference is kept so that the
    // surviving journal lines can be matched to it after register 01 has posted.
    const qint64 other = Journal(QStringLiteral("02"));
    TSatisBelgesi b;
    FillReceipt(b, Store());
    const QUuid guid = b.tmpCONTROLGUID;
    // One spent-points row whose figures agree with each other: 100 points at 0.01 each are worth
    // 1.00.
    b.dxMemPuanHarca.Append();
    b.dxMemPuanHarca.FieldByName(QStringLiteral("PUAN")).SetValue(100.0);
    b.dxMemPuanHarca.FieldByName(QStringLiteral("PUANPRICE")).SetValue(1.0);
    b.dxMemPuanHarca.FieldByName(QStringLiteral("UNITPUANPRICE")).SetValue(0.01);
    b.dxMemPuanHarca.FieldByName(QStringLiteral("PAYMENTTOTAL")).SetValue(1.0);
    b.dxMemPuanHarca.Post();

    // The blanks around the card number are intended. The header and points rows below are
    // expected to hold it trimmed, so a posting that stored the raw text would fail there.
    ASSERT_TRUE(Post(b, 0, QStringLiteral(" 900000000004 ")))
        << m_messages.Texts().join(';').toStdString();
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(';').toStdString();
    ASSERT_GT(m_ref, 0);
    // The reference ties the other rows to this sale. The order document must carry it in
    // RELATIONREF and has no device values, hence its nulls. The totals add up as 20 + 30 = 50 for
    // the two items, less the discount of 2, which gives 48; the order document holds the
    // undelivered item's 30 alone.
    const QString sale = QString::number(m_ref);

    // The sale and the order document made from its undelivered line.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT TYPE_, FICHENO, CANCELLED, ISSEND, SENDEINV, LOGOFICHEREF, ECRPRINT, "
                  "ECRZNO, ECRFICHENO, ECRUID, ECRREGISTERCODE, TOTAL, NETTOTAL, TOTALDISCOUNTS, "
                  "RELATIONREF, RECEIPTNR, KSCODE, CASHIERCODE, CUSTCARDNO, STOPTIME, ZNO "
                  "FROM BV_STFICHE ORDER BY LOGICALREF")),
              (QStringList{
                  "0|1|0|0|1|0|1|7|42|UID-42|AB1234567890|50|48|2|0|A000001|01|0001|900000000004|"
                  "14:30:00|1",
                  "8|2|0|0|1|0|0|null|null|null|null|30|30|0|" + sale +
                      "|A000001|01|0001|900000000004|14:30:00|1",
              }));
    EXPECT_EQ(Rows(QStringLiteral("SELECT CONTROLGUID FROM BV_STFICHE WHERE LOGICALREF = :R"),
                   {{QStringLiteral("R"), m_ref}}),
              QStringList{Dialect::GuidText(guid)});

    // Lines: positive discount tied to its item, the undelivered item stored as an
    // order line, the display row left in memory; the order document's one line.
    const QStringList lines =
        Rows(QStringLiteral(
                 "SELECT L.LINETYPE, L.DELIVERYTYPE, L.TOTAL, L.VAT, L.DISC1, "
                 "CASE WHEN L.RELATEDLINEREF = 0 THEN 'none' ELSE P.LINETYPE || '' END AS RELATED, "
                 "CASE WHEN L.STFICHEREF = :R THEN 'sale' ELSE 'order' END AS DOC "
                 "FROM BV_STLINE L LEFT JOIN BV_STLINE P ON P.LOGICALREF = L.RELATEDLINEREF "
                 "ORDER BY L.LOGICALREF"),
             {{QStringLiteral("R"), m_ref}});
    // The discount row shows 10 percent of 20 as a positive 2, and its related line is of type 0,
    // the item it belongs to. The two texts for a missing relation differ: a stored 0 prints none,
    // while a reference that joins to no line makes the whole expression null, as on the order
    // document's line.
    EXPECT_EQ(lines, (QStringList{"0|1|20|20|0|none|sale", "2|1|2|0|10|0|sale",
                                  "3|0|30|20|0|none|sale", "3|0|30|20|0|null|order"}));

    EXPECT_EQ(Rows(QStringLiteral("SELECT S.SERIALNO, L.ITEMREF, S.STFICHEREF FROM BV_SLTRANS S "
                                  "JOIN BV_STLINE L ON L.LOGICALREF = S.STLINEREF")),
              QStringList{"SN-1|1|" + sale});
    // Cash 28 and card 20 together make the net total of 48. Both rows refer to the sale and none
    // to the order document, so the undelivered item is paid for on the receipt itself.
    EXPECT_EQ(
        Rows(QStringLiteral(
            "SELECT TYPE_, TOTAL, PAYMENTTYPE, INSTALLPAY, INSTRETURN, BNFICHETYPE, KSCODE, "
            "TIME_, STFICHEREF FROM BV_STPAYMENT ORDER BY LOGICALREF")),
        (QStringList{"0|28|1|2|0|1|01|14:30:00|" + sale, "1|20|1|2|0|1|01|14:30:00|" + sale}));
    EXPECT_EQ(Count("BV_PAYTRANS"), 0);
    // Points: the spent row always; earned points from the demo store's band rule.
    EXPECT_EQ(Rows(QStringLiteral("SELECT P.TYPE_, P.PUAN, P.CUSTCARDNO, S.TYPE_ AS PAID_BY "
                                  "FROM BV_PUANLINE P "
                                  "JOIN BV_STPAYMENT S ON S.LOGICALREF = P.PAYMENTREF "
                                  "ORDER BY P.LOGICALREF")),
              (QStringList{"0|48|900000000004|1", "1|100|900000000004|1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT POINTAMOUNT FROM BV_STFICHE WHERE LOGICALREF = :R"),
                   {{QStringLiteral("R"), m_ref}}),
              QStringList{"48"});

    // Only this register's journal is gone, in the same transaction.
    EXPECT_EQ(Rows(QStringLiteral("SELECT KSCODE FROM BV_TMPSTFICHE")), QStringList{"02"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT STFICHEREF FROM BV_TMPSTLINE")),
              QStringList{QString::number(other)});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTPAYMENT")), QStringList{"1"});

    // The invoice series moved on; the screen was reset for the next receipt.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LASTINVNR FROM BV_PARAMETERS")), QStringList{"000002"});
    EXPECT_EQ(m_resets, 1);
    EXPECT_EQ(m_status, QStringLiteral("Satış Durumu : Satış Sonlandı"));
    // The document object is reused for the next receipt, so it needs a new GUID once this one is
    // stored. A failed posting is the opposite case: there the GUID must stay the same.
    EXPECT_NE(b.tmpCONTROLGUID, guid);
    b.dxMemSatis.Last();
    EXPECT_EQ(b.dxMemSatis.FieldByName(QStringLiteral("ITEMNAME")).AsString(),
              QStringLiteral("Satış Sonlandı"));
}

TEST_P(Posting, InstallmentBlockWritesPaymentMovements)
{
    TSatisBelgesi b;
    FillReceipt(b, Store());
    // The last payment row is the card payment of 20. Changing only its type turns it into the
    // installment block, while the 28 in cash stays an ordinary payment and the amounts still
    // cover the total.
    b.dxMemOdeme.Last();
    b.dxMemOdeme.Edit();
    b.dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otTaksit));
    b.dxMemOdeme.Post();
    ASSERT_TRUE(Post(b)) << m_messages.Texts().join(';').toStdString();
    // One movement per payment row; no payment row for the block; the cash row
    // shares its GUID with its movement.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LINENR, CASHTYPE, TOTAL FROM BV_PAYTRANS "
                                  "ORDER BY LOGICALREF")),
              (QStringList{"1|1|28", "2|6|20"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT S.TYPE_, T.LINENR FROM BV_STPAYMENT S "
                                  "JOIN BV_PAYTRANS T ON T.CONTROLGUID = S.CONTROLGUID")),
              QStringList{"0|1"});
}

// A closed receipt is posted only when its payments cover its net total (48,00)
// at amount precision; change stays as it was, and a cancelled, held or
// open-account document needs no payment.
TEST_P(Posting, AnUnderpaidReceiptIsNeverPostedAndNothingIsWritten)
{
    const QString refused = QStringLiteral("Eksik ödeme yapılamaz.");
    // Each case replaces the amounts of the two payment rows and then posts with the given mode
    // and document state. With a net total of 48, payments of 28 + 19.99 = 47.99 are refused,
    // while 27.999999999 + 20.000000001 counts as paid although neither figure is a whole cent.
    const struct
    {
        const char *name;
        double cash, card; // the two payment rows; below 0 removes the row
        int mode;
        int state;
        bool posted;
    } cases[] = {
        {"cash short of the total", 10, 20, 0, bdKapali, false},
        {"one cent short", 28, 19.99, 0, bdKapali, false},
        {"no payment at all", -1, -1, 0, bdKapali, false},
        {"paid to the cent", 28, 20, 0, bdKapali, true},
        {"more than the total, the rest is change", 30, 20, 0, bdKapali, true},
        {"binary noise of a full payment", 27.999999999, 20.000000001, 0, bdKapali, true},
        {"open account, nothing paid", -1, -1, 0, bdAcik, true},
        {"cancelled document", 10, -1, 1, bdKapali, true},
        {"held document", 10, -1, 2, bdKapali, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Journal(QStringLiteral("01"));
        TSatisBelgesi b;
        FillReceipt(b, Store());
        b.FBelgeDurumu = TBelgeDurumu(c.state);
        MemTable &o = b.dxMemOdeme;
        const double totals[] = {c.cash, c.card};
        // Goes from the second row to the first because a row may be deleted on the way. Deleting
        // row 1 first would move the card row up to position 1, and the next SetRecNo(2) would
        // miss it. SetRecNo counts from 1, hence row + 1.
        for (int row = 1; row >= 0; --row) {
            o.SetRecNo(row + 1);
            if (totals[row] < 0) {
                o.Delete();
                continue;
            }
            o.Edit();
            o.FieldByName(QStringLiteral("TOTAL")).SetValue(totals[row]);
            o.Post();
        }
        // Taken after the payments were edited and just before posting, so the later comparison
        // shows only what the posting did. The messages and the pending flag are cleared for the
        // same reason: a leftover from the previous round would look like a result of this one.
        const int lines = b.dxMemSatis.RecordCount();
        m_messages.Clear();
        Session().KayitBekliyor = false;

        EXPECT_EQ(Post(b, c.mode), c.posted);
        // The receipt's own header; its undelivered line adds an order document.
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE TYPE_ <> 8")),
                  QStringList{c.posted ? "1" : "0"});
        if (c.posted) {
            EXPECT_EQ(m_messages.Texts(), QStringList{});
        } else {
            // A refusal for missing payment is a different path from a failed write. It shows one
            // plain message, does not set KayitBekliyor and leaves ERRTYPE at 0, whereas a
            // database failure sets the flag and writes 1.
            EXPECT_EQ(m_messages.Texts(), QStringList{refused});
            EXPECT_EQ(m_ref, 0);
            for (const QString &table : kAllTables)
                EXPECT_EQ(Count(table.toLatin1().constData()), 0) << table.toStdString();
            // The journal stays as it was, not marked as a failed posting.
            EXPECT_EQ(Rows(QStringLiteral("SELECT ERRTYPE FROM BV_TMPSTFICHE")), QStringList{"0"});
            EXPECT_EQ(Count("BV_TMPSTPAYMENT"), 1);
            EXPECT_FALSE(Session().KayitBekliyor);
            EXPECT_EQ(b.dxMemSatis.RecordCount(), lines);
            EXPECT_EQ(m_resets, 0);
        }
        // The rounds share one store, and the checks above count whole tables, so each round has
        // to leave them empty. The invoice counter is allowed to run on because no case looks at
        // it.
        for (const char *table :
             {"BV_STFICHE", "BV_STLINE", "BV_STPAYMENT", "BV_PAYTRANS", "BV_SLTRANS", "BV_PUANLINE",
              "BV_TMPSTFICHE", "BV_TMPSTLINE", "BV_TMPSTPAYMENT"})
            ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
        m_resets = 0;
    }
}

// A receipt killed with part of its payments in the journal comes back with
// them, and the posting refuses it as it stands; paid in full it posts once.
TEST_P(Posting, AReloadedUnderpaidJournalIsNotPosted)
{
    {
        TSatisBelgesi a;
        a.LokalBaglantiyiAyarla(&Store());
        a.SatisDurumu = 1;
        DovizGridiniDoldur(a);
        TFisGunlugu gunluk(a);
        // Sends each line posted to the sale table through the journal first. The lambda holds a
        // reference to gunluk, so it must not be called once that object is gone.
        a.dxMemSatis.BeforePost = [&gunluk](MemTable &t) { return gunluk.dxMemSatisBeforePost(t); };
        // Two pieces at 52.45 make the receipt total of 104.90 that is checked again after the
        // reload.
        ASSERT_GT(Malzeme(a, 1, QStringLiteral("8691234010013"), 52.45, 2, 20), 0);
        a.GenelToplamHesapla();
        MemTable &o = a.dxMemOdeme;
        o.Append();
        o.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otNakit));
        o.FieldByName(QStringLiteral("TOTAL")).SetValue(10.0);
        o.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(10.0);
        ASSERT_TRUE(o.Post());
        MemTable &t = a.dxMemSatis;
        // No hook is set here on the payment table, so the payment of 10 gets its journal row when
        // this display line passes the hook on the sale table. That is why the payment is posted
        // first and the information line after it.
        t.Append();
        t.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stOdemeBilgiSatiri));
        t.FieldByName(QStringLiteral("ITEMNAME")).SetValue(OdemeTipiBasligi(otNakit));
        t.FieldByName(QStringLiteral("TOTAL")).SetValue(10.0);
        ASSERT_TRUE(t.Post());
        // Local objects are destroyed in reverse order, so gunluk goes before the document.
        // Clearing the hook first leaves no callback with a reference to a destroyed journal
        // object.
        a.dxMemSatis.BeforePost = nullptr;
    }
    ASSERT_EQ(Rows(QStringLiteral("SELECT TOTAL FROM BV_TMPSTPAYMENT")), QStringList{"10"});

    // A second, empty document stands for the restarted program. The first one has gone out of
    // scope, so whatever appears here was read from the journal tables.
    TSatisBelgesi b;
    b.LokalBaglantiyiAyarla(&Store());
    DovizGridiniDoldur(b);
    TFisGunlugu gunluk(b);
    b.dxMemSatis.BeforePost = [&gunluk](MemTable &t) { return gunluk.dxMemSatisBeforePost(t); };
    ASSERT_TRUE(gunluk.BekleyenSatisiYukle()) << m_messages.Texts().join(';').toStdString();
    ASSERT_EQ(b.dxMemOdeme.RecordCount(), 1);
    // The reloaded payment must put the document back into its payment phase, not just restore the
    // lines. The total is then read from the first totals row, so the refusal below is known to
    // weigh 10 paid against 104.90 due.
    ASSERT_TRUE(b.EvrakOdemeKonumundaMi());
    b.dxMemTotals.First();
    ASSERT_DOUBLE_EQ(b.dxMemTotals.FieldByName(QStringLiteral("Toplamlar_NetTotal")).AsFloat(),
                     104.90);
    m_messages.Clear();

    EXPECT_FALSE(Post(b));
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("Eksik ödeme yapılamaz.")});
    for (const QString &table : kAllTables)
        EXPECT_EQ(Count(table.toLatin1().constData()), 0) << table.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT ERRTYPE FROM BV_TMPSTFICHE")), QStringList{"0"});
    EXPECT_EQ(Count("BV_TMPSTPAYMENT"), 1);

    // The rest paid, the same receipt posts once with both payments.
    b.dxMemSatis.BeforePost = nullptr;
    // The missing 94.90 is added to the reloaded 10.00, which makes exactly 104.90. Both payments
    // must then show up as separate rows, in the order they were entered.
    MemTable &o = b.dxMemOdeme;
    o.Append();
    o.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otKrediKarti));
    o.FieldByName(QStringLiteral("TOTAL")).SetValue(94.90);
    o.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(94.90);
    ASSERT_TRUE(o.Post());
    m_messages.Clear();
    ASSERT_TRUE(Post(b)) << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT NETTOTAL FROM BV_STFICHE")), QStringList{"104.9"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT TYPE_, TOTAL FROM BV_STPAYMENT ORDER BY LOGICALREF")),
              (QStringList{"0|10", "1|94.9"}));
    EXPECT_EQ(Count("BV_TMPSTFICHE"), 0);
}

TEST_P(Posting, CancelledAndHeldDocumentsMakeNoOrderAndAdvanceNoSeries)
{
    // Both documents contain the undelivered item, yet no type 8 row may appear. They also share
    // the number A000001: since neither moves the series on, the next real sale can still take it.
    // The mode itself ends up in the CANCELLED column.
    for (int mode : {1, 2}) {
        TSatisBelgesi b;
        FillReceipt(b, Store());
        ASSERT_TRUE(Post(b, mode)) << mode;
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT TYPE_, CANCELLED, RECEIPTNR FROM BV_STFICHE "
                                  "ORDER BY LOGICALREF")),
              (QStringList{"0|1|A000001", "0|2|A000001"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT LASTINVNR FROM BV_PARAMETERS")), QStringList{"000001"});
}

TEST_P(Posting, AFailureAtAnyTableLeavesNothingAndKeepsTheReceipt)
{
    // The serial rows come in the middle; the journal delete is the last write.
    for (const char *failing : {"BV_SLTRANS", "BV_TMPPAYTRANS"}) {
        SCOPED_TRACE(failing);
        Journal(QStringLiteral("01"));
        DropTable(failing);
        TSatisBelgesi b;
        FillReceipt(b, Store());
        const QUuid guid = b.tmpCONTROLGUID;
        // Together with the GUID this is the fingerprint of the unsaved receipt. Both must be
        // unchanged after the failure because the same object is posted again further down.
        const int lineCount = b.dxMemSatis.RecordCount();
        m_messages.Clear();
        Session().KayitBekliyor = false;

        EXPECT_FALSE(Post(b));
        EXPECT_EQ(m_ref, 0);
        for (const QString &table : kAllTables) {
            // The dropped table cannot be counted, so it is skipped. In the second round the
            // dropped table is a journal table outside the list, and all six are checked.
            if (table != QLatin1String(failing)) {
                EXPECT_EQ(Count(table.toLatin1().constData()), 0) << table.toStdString();
            }
        }
        // The posted rows are gone but the mark is there, so ERRTYPE has to be written apart from
        // the transaction that was rolled back. Inside it, the mark would vanish along with the
        // rest.
        EXPECT_EQ(Rows(QStringLiteral("SELECT KSCODE, ERRTYPE FROM BV_TMPSTFICHE")),
                  QStringList{"01|1"});
        EXPECT_EQ(Count("BV_TMPSTLINE"), 2);
        EXPECT_TRUE(Session().KayitBekliyor);
        ASSERT_EQ(m_messages.All().size(), 1);
        EXPECT_EQ(m_messages.All().first().kind, QStringLiteral("warning"));
        EXPECT_TRUE(m_messages.All().first().text.startsWith(QStringLiteral("Hata :")));
        // The receipt stays as it was, ready for another save.
        EXPECT_EQ(b.dxMemSatis.RecordCount(), lineCount);
        EXPECT_EQ(b.tmpCONTROLGUID, guid);
        EXPECT_EQ(m_resets, 0);
        EXPECT_EQ(Rows(QStringLiteral("SELECT LASTINVNR FROM BV_PARAMETERS")),
                  QStringList{"000001"});

        // With its table back, the unchanged document must post without being filled again. This
        // also shows that the failed attempt left no open transaction or half-used state behind.
        RestoreTable(failing);
        ASSERT_TRUE(Post(b)) << m_messages.Texts().join(';').toStdString();
        EXPECT_EQ(Count("BV_TMPSTFICHE"), 0);
        // Puts the store back to where the round began, so the second failing table is tested
        // against the same empty tables and the same counter value 000001. Posted without a card,
        // this receipt leaves nothing in the points table to remove.
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE")));
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STLINE")));
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STPAYMENT")));
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_SLTRANS")));
        ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_PARAMETERS SET LASTINVNR = '000001'")));
        m_resets = 0;
    }
}

TEST_P(Posting, AQuickReturnIsWrittenBackToTheHeadOfficeOnce)
{
    Session().ASKQUICKRTRN = 3;
    Journal(QStringLiteral("01"));
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FBelgeTipi = btPerakendeSatisIadeFaturasi;
    b.FIadeSekli = isHizliIade;
    const QUuid sold = QUuid::createUuid();
    // Links the return to the sold receipt. The same GUID is stored in the head office's header
    // row below and must end up as PARENTCONTROLGUID of the posted return.
    b.guidHizliIadeControlGuid = sold;
    // The head office's copy of the sold receipt: one head-office line per item line.
    ASSERT_TRUE(HeadOffice().Exec(
        QStringLiteral("INSERT INTO CLNT_STFICHE (LOGICALREF, CONTROLGUID) VALUES (7, :G)"),
        {{QStringLiteral("G"), sold}}));
    double returned = 0;
    int headOfficeLine = 100;
    for (b.dxMemSatis.First(); !b.dxMemSatis.Eof(); b.dxMemSatis.Next()) {
        if (b.dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).AsInteger() != 0)
            continue;
        // The head-office line gets twice the returned amount as its sold quantity. Even a return
        // booked twice would fit into it, so the mistake would not show as an exceeded quantity;
        // comparing the returned sum with the amount of a single return is what reveals it.
        const double amount = b.dxMemSatis.FieldByName(QStringLiteral("NETAMOUNT")).AsFloat();
        returned += amount;
        ASSERT_TRUE(HeadOffice().Exec(
            QStringLiteral("INSERT INTO CLNT_STLINE (LOGICALREF, STFICHEREF, LINETYPE, NETAMOUNT) "
                           "VALUES (:R, 7, 0, :N)"),
            {{QStringLiteral("R"), ++headOfficeLine}, {QStringLiteral("N"), amount * 2}}));
        b.dxMemSatis.Edit();
        // The counter was already raised inside the insert above, so this is the reference of the
        // row just written. The first item line gets 101, the next 102, and so on.
        b.dxMemSatis.FieldByName(QStringLiteral("CLNTSTLINEREF")).SetValue(qint64(headOfficeLine));
        ASSERT_TRUE(b.dxMemSatis.Post());
    }
    ASSERT_GT(returned, 0);
    bool reachable = false;
    int writeBacks = 0, paymentsDeleted = 0;
    TSatisSonlandirmaEkrani screen;
    screen.MerkezBaglantiKontrol = [&] { return reachable; };
    // Counts the calls and passes them on to the real write-back, with the test's head-office
    // database as the target. The count shows whether it was called again, the sum in the table
    // whether it took effect again.
    screen.HizliIadeMerkezeYaz = [&](TSatisBelgesi &document, QString *error) {
        ++writeBacks;
        return HizliIadeMerkezeYaz(document, error, &HeadOffice());
    };
    // Before a write-back the sum can be null; text that is not a number converts to 0.0, so the
    // comparison still works.
    const auto headOfficeReturned = [&] {
        const QStringList sums =
            RowsOn(HeadOffice(), QStringLiteral("SELECT SUM(RETAMOUNT) FROM CLNT_STLINE"));
        return sums.isEmpty() ? 0.0 : sums.first().toDouble();
    };
    screen.OdemeleriSil = [&] { ++paymentsDeleted; };
    int ref = 0;
    // Posts the same document with the same screen each time, because the test is about what is
    // remembered from one attempt to the next. Only the reachable flag and the dropped table
    // change between the calls.
    const auto post = [&] {
        return LokalSatisSonlandir(b, screen, 0, ref, false, false, true, TCihazSonuclari());
    };

    // Head office unreachable: nothing written, the payments go, the journal is marked.
    EXPECT_FALSE(post());
    EXPECT_EQ(m_messages.Texts(),
              QStringList{"Merkez bağlantısı kurulamadığından hızlı iade alınamadı."});
    EXPECT_EQ(paymentsDeleted, 1);
    EXPECT_EQ(writeBacks, 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ERRTYPE FROM BV_TMPSTFICHE")), QStringList{"1"});

    // Written back, then the store posting fails: the retry does not write back again.
    reachable = true;
    // The write-back goes to another database and is not undone when the store's transaction rolls
    // back. The retry therefore has to know that it is already done; the count staying at 1 and
    // the unchanged sum check this from both sides.
    DropTable("BV_SLTRANS");
    EXPECT_FALSE(post());
    EXPECT_EQ(writeBacks, 1);
    EXPECT_DOUBLE_EQ(headOfficeReturned(), returned);
    RestoreTable("BV_SLTRANS");
    EXPECT_TRUE(post()) << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(writeBacks, 1);
    EXPECT_DOUBLE_EQ(headOfficeReturned(), returned) << "raised once";
    EXPECT_EQ(Rows(QStringLiteral("SELECT TYPE_, PARENTCONTROLGUID FROM BV_STFICHE "
                                  "WHERE TYPE_ <> 8")),
              QStringList{"2|" + Dialect::GuidText(sold)});
    // After a successful posting the link to the sold receipt is cleared, otherwise the next
    // document made with this object would still point to it.
    EXPECT_TRUE(b.guidHizliIadeControlGuid.isNull());
}

namespace {

// What a posting may change: every document table, the counters and the journal.
QStringList StoreState(const std::function<QStringList(const QString &)> &rows)
{
    // Produces texts such as BV_STFICHE=3, followed by the counter row, so two states can be
    // compared as lists. It compares row counts, not contents, which is why the caller checks the
    // journal's error mark separately. The query function is passed in because this free function
    // cannot reach the fixture's Rows.
    QStringList state;
    for (const char *table :
         {"BV_STFICHE", "BV_STLINE", "BV_STPAYMENT", "BV_PAYTRANS", "BV_SLTRANS", "BV_PUANLINE",
          "BV_TMPSTFICHE", "BV_TMPSTLINE", "BV_TMPSTPAYMENT"})
        state << QLatin1String(table) + QLatin1Char('=') +
                     rows(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table))
                         .join(QLatin1Char(','));
    state << rows(QStringLiteral("SELECT LASTINVSERIES, LASTINVNR, DOCSEQ FROM BV_PARAMETERS"));
    return state;
}

void SpendPoints(TSatisBelgesi &b)
{
    b.dxMemPuanHarca.Append();
    b.dxMemPuanHarca.FieldByName(QStringLiteral("PUAN")).SetValue(100.0);
    b.dxMemPuanHarca.FieldByName(QStringLiteral("PUANPRICE")).SetValue(1.0);
    b.dxMemPuanHarca.FieldByName(QStringLiteral("UNITPUANPRICE")).SetValue(0.01);
    b.dxMemPuanHarca.FieldByName(QStringLiteral("PAYMENTTOTAL")).SetValue(1.0);
    b.dxMemPuanHarca.Post();
}

} // namespace

TEST_P(Posting, AFailureAtEachStatementCommitsNothingAndTheRetryPostsOnce)
{
    const auto rows = [this](const QString &sql) { return Rows(sql); };
    const QString card = QStringLiteral("900000000004");
    QSet<QString> receiptNumbers, documentNumbers;
    int statements = 0, undisturbed = 0;
    // Round n lets the n-th statement of the posting fail, then retries. If an untouched posting
    // took 30 statements, rounds 1 to 30 would fail and round 31 would go through and end the
    // loop. The limit of 500 only stops a run that never gets there; statements then stays 0 and
    // the final comparison fails.
    for (int n = 1; n < 500; ++n) {
        SCOPED_TRACE(n);
        Journal(QStringLiteral("01"));
        TSatisBelgesi b;
        FillReceipt(b, Store());
        // The spent points, together with the card number, make the posting write its points rows
        // too, so those statements are also among the ones that fail in turn.
        SpendPoints(b);
        m_messages.Clear();
        Session().KayitBekliyor = false;
        const QStringList before = StoreState(rows);
        const QStringList counters =
            Rows(QStringLiteral("SELECT LASTINVSERIES || LASTINVNR, DOCSEQ FROM BV_PARAMETERS"))
                .first()
                .split(QLatin1Char('|'));
        const QString receipt = counters.at(0);
        // Predicts the number of the next document from the counter: DOCSEQ 0 gives 1, padded to
        // six digits as 000001 behind the fixed prefix. It has to be worked out before the failing
        // run, since that run must not use a number up.
        const QString document =
            QStringLiteral("BRV012026") +
            QString::number(counters.at(1).toInt() + 1).rightJustified(6, QLatin1Char('0'));
        const int lastDaily =
            Rows(QStringLiteral("SELECT COALESCE(MAX(FICHENO), 0) FROM BV_STFICHE"))
                .first()
                .toInt();

        Store().FailStatementForTesting(n);
        const int start = Store().StatementCount();
        const bool posted = Post(b, 0, card);
        // Tells whether the failure was reached at all. If the posting ran fewer than n
        // statements, the fault never fired. The success of the posting alone would not answer
        // this, because an unrelated error could also make it fail.
        const bool injected = Store().StatementCount() - start >= n;
        // Switched off before the test's own queries and the retry, which run on the same
        // connection and could otherwise hit the fault.
        Store().FailStatementForTesting(0);
        if (!injected) {
            // Past the posting's last statement: it went through untouched.
            ASSERT_TRUE(posted) << m_messages.Texts().join(';').toStdString();
            statements = n - 1;
            break;
        }
        ASSERT_FALSE(posted);
        // Nothing of it was committed; the receipt waits in its journal, marked.
        EXPECT_EQ(StoreState(rows), before);
        EXPECT_EQ(Rows(QStringLiteral("SELECT ERRTYPE FROM BV_TMPSTFICHE")), QStringList{"1"});
        EXPECT_TRUE(Session().KayitBekliyor);
        // The database's message, whichever statement failed; a reader that
        // shows its own failure says the same before the posting does.
        ASSERT_FALSE(m_messages.All().isEmpty());
        EXPECT_TRUE(m_messages.All().last().text.startsWith(QStringLiteral("Hata :")));
        EXPECT_TRUE(m_messages.All().last().text.endsWith(QStringLiteral("injected failure")))
            << m_messages.Texts().join(';').toStdString();
        // A reader may show the error before the posting does, so several messages are allowed. As
        // a set they must shrink to one, meaning they all carry the same text.
        const QStringList shown = m_messages.Texts();
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), 1)
            << shown.join(';').toStdString();

        // The retry posts once, with the numbers no committed sale has; the
        // daily numbers of the failed run were given back, so none is skipped.
        m_messages.Clear();
        const int retryStart = Store().StatementCount();
        ASSERT_TRUE(Post(b, 0, card)) << m_messages.Texts().join(';').toStdString();
        // The length of a posting that meets no fault. It is compared at the end with the number
        // of rounds that failed, which proves that no statement was left out.
        undisturbed = Store().StatementCount() - retryStart;
        EXPECT_EQ(Rows(QStringLiteral("SELECT RECEIPTNR, DOCNO, FICHENO FROM BV_STFICHE "
                                      "WHERE LOGICALREF = :R"),
                       {{QStringLiteral("R"), m_ref}}),
                  QStringList{receipt + QLatin1Char('|') + document + QLatin1Char('|') +
                              QString::number(lastDaily + 1)});
        // The sale takes the next daily number and its order document the one after it. With 4 as
        // the highest stored number, the retry must give 5 and 6; a number lost in the failed run
        // would show here as a gap.
        EXPECT_EQ(Rows(QStringLiteral("SELECT FICHENO FROM BV_STFICHE WHERE RELATIONREF = :R"),
                       {{QStringLiteral("R"), m_ref}}),
                  QStringList{QString::number(lastDaily + 2)});
        EXPECT_FALSE(receiptNumbers.contains(receipt));
        EXPECT_FALSE(documentNumbers.contains(document));
        receiptNumbers.insert(receipt);
        documentNumbers.insert(document);
        // Each round so far added exactly one receipt number and one committed sale, so the two
        // counts grow together. A failed run that had been committed after all would put the table
        // ahead.
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE TYPE_ <> 8")),
                  QStringList{QString::number(receiptNumbers.size())});
        EXPECT_EQ(Count("BV_TMPSTFICHE"), 0);
    }
    // Every statement of an undisturbed posting was tried: the rows (header,
    // lines, serials, payments, order document), points, counters, journal
    // delete and commit, however few statements carry them.
    ASSERT_GT(undisturbed, 0);
    EXPECT_EQ(statements, undisturbed);
    EXPECT_EQ(receiptNumbers.size(), statements);
}

TEST_P(Posting, WithoutTheZNumberTableTheSaleIsNotPosted)
{
    Journal(QStringLiteral("01"));
    DropTable("BV_GENPARAMS");
    TSatisBelgesi b;
    FillReceipt(b, Store());
    EXPECT_FALSE(Post(b));
    EXPECT_EQ(Count("BV_STFICHE"), 0);
    // Neither the invoice number nor the document sequence may move, although the sale failed on a
    // table that has nothing to do with them.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LASTINVNR, DOCSEQ FROM BV_PARAMETERS")),
              QStringList{"000001|0"});
    ASSERT_FALSE(m_messages.All().isEmpty());
    EXPECT_TRUE(m_messages.All().last().text.contains(QLatin1String("BV_GENPARAMS")))
        << m_messages.Texts().join(';').toStdString();
    // Builds the table again from its definition for the engine under test. The same document must
    // then post, so the earlier failure left nothing in it that blocks another attempt.
    for (const TableDef &t : CoreStoreTables()) {
        if (t.name != QLatin1String("BV_GENPARAMS"))
            continue;
        for (const QString &ddl : RenderDdl(t, Store().GetBackend()))
            ASSERT_TRUE(Store().Exec(ddl));
    }
    m_messages.Clear();
    EXPECT_TRUE(Post(b)) << m_messages.Texts().join(';').toStdString();
}

TEST_P(Posting, ALockedStoreFailsTheSaleInSecondsAndTheRetryPostsOnce)
{
    if (GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "a file lock is SQLite's";
    Journal(QStringLiteral("01"));
    ConnectionSettings cs = Store().Settings();
    // Shortens the wait for a lock to 0.7 seconds on this connection. The time limit of 5 seconds
    // below leaves room for several such waits but not for an endless one.
    cs.busyWaitMilliseconds = 700;
    QString error;
    std::unique_ptr<Database> till = Database::Connect(cs, error);
    ASSERT_TRUE(till) << error.toStdString();
    // The posting now runs on the second connection while Store() plays the other till. On a
    // single connection there would be no conflict, since a connection does not lock itself out.
    SetLocalConnection(till.get());
    TSatisBelgesi b;
    FillReceipt(b, *till);

    // Another till's transaction holds the store's write lock.
    ASSERT_TRUE(Store().BeginTransaction());
    // Setting the column to itself changes no data but makes SQLite take the write lock, which
    // stays held until the rollback below.
    ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_PARAMETERS SET DOCSEQ = DOCSEQ")));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(Post(b));
    EXPECT_LT(t.elapsed(), 5000);
    ASSERT_FALSE(m_messages.All().isEmpty());
    EXPECT_TRUE(m_messages.All().last().text.startsWith(QStringLiteral("Hata :")));
    EXPECT_TRUE(m_messages.All().last().text.contains(Database::LockedText()))
        << m_messages.Texts().join(';').toStdString();
    // Releases the lock, so the same document can be posted again. It must get the first number,
    // A000001, because the locked attempt used none.
    ASSERT_TRUE(Store().Rollback());
    EXPECT_EQ(Count("BV_STFICHE"), 0);

    m_messages.Clear();
    ASSERT_TRUE(Post(b)) << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT RECEIPTNR FROM BV_STFICHE WHERE TYPE_ <> 8")),
              QStringList{"A000001"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT LASTINVNR FROM BV_PARAMETERS")), QStringList{"000002"});
    // The till connection is closed when this test ends, so the shared local connection is pointed
    // back at the store before that.
    SetLocalConnection(&Store());
}

TEST_P(Posting, ADeadlockOnTheServerIsRetriedAndTheSalePostsOnce)
{
    if (GetParam() != QLatin1String("psql"))
        GTEST_SKIP() << "deadlocks are the store server's";
    Journal(QStringLiteral("01"));
    TSatisBelgesi b;
    FillReceipt(b, Store());
    const QString receipt =
        Rows(QStringLiteral("SELECT LASTINVSERIES || LASTINVNR FROM BV_PARAMETERS")).first();

    // Another session holds this register's journal and then wants the counter
    // row that the posting holds by then: the server breaks the cycle by
    // failing the posting, which waited first.
    std::atomic<bool> holding{false}, done{false};
    QString otherError;
    // The thread gets a copy of the settings and opens its own connection. A deadlock needs two
    // sessions, and the main thread's connection is busy with the posting meanwhile.
    const ConnectionSettings settings = Store().Settings();
    std::thread other([&] {
        QString error;
        auto db = Database::Connect(settings, error);
        // Skips each statement after the first error, so the error kept for the main thread is the
        // one that started the trouble and not a consequence of it.
        const auto exec = [&](const char *sql) {
            if (error.isEmpty() && db)
                db->Exec(QString::fromLatin1(sql), {}, &error);
        };
        if (!db) {
            otherError = error;
            // Without a connection there will be no deadlock, but the main thread is waiting for
            // this flag and would otherwise loop forever.
            holding = done = true;
            return;
        }
        // PostgreSQL looks for a deadlock in a session once that session has waited for its
        // deadlock_timeout, and cancels the one that finds it. The long value here makes sure the
        // posting, which has the shorter default, finds the cycle first and is the one to fail.
        exec("SET deadlock_timeout = '20s'");
        exec("BEGIN");
        exec("UPDATE BV_TMPSTFICHE SET ERRTYPE = ERRTYPE WHERE KSCODE = '01'");
        holding = true;
        // Waits up to 200 times 25 ms, about 5 seconds, until some lock request on the server is
        // blocked. That is the sign that the posting holds the counter row and now waits for the
        // journal row, so the next update closes the cycle.
        for (int n = 0; n < 200 && error.isEmpty(); ++n) {
            Query q(*db);
            if (q.OpenSql(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted")) &&
                q.FieldByIndex(0).AsInteger() > 0)
                break;
            QThread::msleep(25);
        }
        exec("UPDATE BV_PARAMETERS SET DOCSEQ = DOCSEQ");
        QThread::msleep(200);
        exec("COMMIT");
        otherError = error;
        done = true;
    });
    while (!holding)
        QThread::msleep(5);
    const bool posted = Post(b);
    // The join must come before otherError is read: it is an ordinary string written by the other
    // thread, and only the join guarantees that the writing is finished.
    other.join();
    ASSERT_TRUE(otherError.isEmpty()) << otherError.toStdString();
    ASSERT_TRUE(posted) << m_messages.Texts().join(';').toStdString();
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*), MIN(RECEIPTNR) FROM BV_STFICHE "
                                  "WHERE TYPE_ <> 8")),
              QStringList{QStringLiteral("1|") + receipt});
    // The cancelled attempt had raised the sequence as well, but its rollback took that back. A
    // value of 2 would mean that the retry counted on top of it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT DOCSEQ FROM BV_PARAMETERS")), QStringList{"1"});
    EXPECT_EQ(Count("BV_TMPSTFICHE"), 0);
}

TEST_P(Posting, ConflictsAreRetriedABoundedNumberOfTimesAndOnlyTheLastIsReported)
{
    if (GetParam() != QLatin1String("psql"))
        GTEST_SKIP() << "serialization failures are the store server's";
    // The server refuses the sale's header `fails` times (a sequence counts the
    // tries across the rollbacks).
    struct Case
    {
        int fails;
        bool posted;
        int tries;
    };
    // With 2 refusals the third try passes. With 100 the posting gives up after 5 tries, so five
    // attempts in total is the limit this test fixes.
    for (const Case c : {Case{2, true, 3}, Case{100, false, 5}}) {
        SCOPED_TRACE(c.fails);
        // Removes what the previous round left behind. The sequence has to be new each time, since
        // its value is the number of tries.
        for (const char *sql : {"DELETE FROM BV_STFICHE", "DELETE FROM BV_TMPSTFICHE",
                                "DROP TRIGGER IF EXISTS ruvo_conflict ON BV_STFICHE",
                                "DROP SEQUENCE IF EXISTS ruvo_tries", "CREATE SEQUENCE ruvo_tries"})
            ASSERT_TRUE(Store().Exec(QString::fromLatin1(sql)));
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("CREATE OR REPLACE FUNCTION ruvo_conflict() RETURNS trigger AS $f$ "
                           "BEGIN IF nextval('ruvo_tries') <= %1 THEN RAISE EXCEPTION "
                           "'could not serialize access' USING ERRCODE = "
                           "'serialization_failure'; END IF; RETURN NEW; END $f$ "
                           "LANGUAGE plpgsql")
                .arg(c.fails)));
        // The condition leaves the order document's header out. It would otherwise draw a number
        // too, and the successful case would show 4 tries instead of 3.
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("CREATE TRIGGER ruvo_conflict BEFORE INSERT ON BV_STFICHE FOR EACH ROW "
                           "WHEN (NEW.TYPE_ <> 8) EXECUTE FUNCTION ruvo_conflict()")));
        Journal(QStringLiteral("01"));
        TSatisBelgesi b;
        FillReceipt(b, Store());
        // Read after the receipt is filled and before posting, so that the failing case can show
        // that five rolled-back attempts moved neither counter.
        const QStringList counters =
            Rows(QStringLiteral("SELECT LASTINVNR, DOCSEQ FROM BV_PARAMETERS"));
        m_messages.Clear();

        EXPECT_EQ(Post(b), c.posted);
        EXPECT_EQ(Rows(QStringLiteral("SELECT last_value FROM ruvo_tries")),
                  QStringList{QString::number(c.tries)});
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE WHERE TYPE_ <> 8")),
                  QStringList{c.posted ? "1" : "0"});
        EXPECT_EQ(Count("BV_TMPSTFICHE"), c.posted ? 0 : 1);
        if (c.posted) {
            EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(';').toStdString();
            continue;
        }
        // One message, the server's, once the tries are spent; the counters as they were.
        ASSERT_EQ(m_messages.Texts().size(), 1) << m_messages.Texts().join(';').toStdString();
        EXPECT_TRUE(m_messages.Texts().first().contains(QStringLiteral("could not serialize")));
        EXPECT_EQ(Rows(QStringLiteral("SELECT LASTINVNR, DOCSEQ FROM BV_PARAMETERS")), counters);
        EXPECT_EQ(Rows(QStringLiteral("SELECT ERRTYPE FROM BV_TMPSTFICHE")), QStringList{"1"});
    }
}

// Checks the balance after a document. A closed one leaves the balance alone, so 100 stays 100.
// Open documents of types 0 and 5 add their total (-10 + 40 = 30), type 2 subtracts it, also below
// zero (-100 - 40 = -140), and type 8 gives 0 whatever the balance was.
TEST(SlipBalance, FollowsTheDocumentStateAndType)
{
    struct Case
    {
        int type, state;
        double before, total, expected;
    } cases[] = {
        {0, bdKapali, 100, 40, 100}, {0, bdAcik, 100, 40, 140}, {5, bdAcik, -10, 40, 30},
        {2, bdAcik, -100, 40, -140}, {2, bdAcik, 50, 40, 10},   {8, bdAcik, 100, 40, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(BelgeSonrasiBakiyeHesapla(c.type, c.state, c.before, c.total), c.expected)
            << c.type << "/" << c.state << "/" << c.before;
}

// Supplies the engine names that GetParam returns, so the Posting tests run once per engine.
// SlipBalance needs no database and stays outside.
RUVO_ENGINE_TEST_SUITE(Posting);
