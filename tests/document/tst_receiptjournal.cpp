/*
 * Follows a receipt from the document in memory into the journal tables BV_TMP... and back.
 * Posting a row in dxMemSatis writes the matching journal rows in the same step, and a refused
 * write refuses the post. YeniBelge() then plays the restarted till: BekleyenSatisiYukle() reads
 * the journal of the current register, fills the new document and writes the journal anew with
 * fresh line numbers. The register comes from Session().KSCODE, which the documents share. Inside
 * a TBelgeDegisikligi the writes are held back until Tamamla(), and the last tests count
 * statements, round trips and rows read for that path.
 */
#include "ReceiptJournalFixture.h"

#include <QThread>

#include "CardLookups.h"
#include "DocumentChange.h"
#include "RoundTrips.h"
#include "StoreCreator.h"
#include "app/Text.h"

namespace {

const QString kEkmek = QStringLiteral("8691234010013");
const QString kSut = QStringLiteral("8691234010020");
const QString kYumurta = QStringLiteral("8691234010051");

// A snapshot of the journal that tests compare before and after a step. LOGICALREF is left out,
// because a rewritten journal has new rows for the same receipt. Tests also pick columns by
// position: LINENR is 0 and PRICE is 7, so a new column belongs at the end.
const QString kJournalLines = QStringLiteral(
    "SELECT LINENR, RELATEDLNNR, LINETYPE, ITEMREF, BARCODE, AMOUNT, NETAMOUNT, PRICE, TOTAL, "
    "VATAMNT, VATMATRAH, VAT, DISC1, DELIVERYTYPE, RESERVEDTEXT FROM BV_TMPSTLINE "
    "ORDER BY LINENR");

// Three items, a line discount on the second one posted after the third, and a cash payment.
void FisiDoldur(TSatisBelgesi &b)
{
    Malzeme(b, 1001, kEkmek, 15.00, 1, 1);
    // The RecId is kept because the discount names its item by that number.
    const int sut = Malzeme(b, 1002, kSut, 42.50, 2, 1);
    Malzeme(b, 1005, kYumurta, 94.50, 1, 1);
    // 10 percent of 2 x 42.50 = 85 is 8.50. The discount gets RecId 4, behind the eggs at 3, so a
    // reload has something to put back in order.
    Bagli(b, stSatirIndirimi, sut, 10, -8.50);
    b.GenelToplamHesapla();

    // The payment goes into dxMemOdeme before its display row below, because it is the post of the
    // display row that carries the payment into the journal.
    b.dxMemOdeme.Append();
    b.dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otNakit));
    b.dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).SetValue(200.0);
    b.dxMemOdeme.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(200.0);
    b.dxMemOdeme.FieldByName(QStringLiteral("TRANSCURRTYPE")).SetValue(160);
    b.dxMemOdeme.Post();
    for (const int tip : {int(stAraToplamAyraci), int(stOdemeBilgiSatiri)}) {
        b.dxMemSatis.Append();
        b.dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(tip);
        if (tip == stOdemeBilgiSatiri) {
            b.dxMemSatis.FieldByName(QStringLiteral("ITEMNAME")).SetValue(Tr("Nakit Ödenen"));
            b.dxMemSatis.FieldByName(QStringLiteral("TOTAL")).SetValue(200.0);
        }
        // A failed ASSERT leaves just this helper, not the calling test; that form of the macro
        // also needs a function returning void.
        ASSERT_TRUE(b.dxMemSatis.Post());
    }
}

} // namespace

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class ReceiptJournal : public JournalTest
{
};

TEST_P(ReceiptJournal, EveryPostedRowIsMirrored)
{
    Belge &b = YeniBelge();
    // A card number made of blanks must arrive as an empty text, which is why the expected header
    // row ends in a bare separator.
    b.kartNo = QStringLiteral("  ");
    FisiDoldur(*b);

    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTFICHE")), 1);
    const QStringList baslik = Rows(QStringLiteral(
        "SELECT KSCODE, OPERATIONTYPE, FICHENO, CONTROLGUID, FICHEBARCODE, FICHEBARCODE2, "
        "ERRTYPE, CUSTCARDNO FROM BV_TMPSTFICHE"));
    ASSERT_EQ(baslik.size(), 1);
    EXPECT_EQ(baslik.first(), QStringLiteral("01|1|1|%1|%2|%3|0|")
                                  .arg(Dialect::GuidText(b->tmpCONTROLGUID), b->strFICHEBARCODE,
                                       b->strFICHEBARCODE2));
    EXPECT_FALSE(b->tmpCONTROLGUID.isNull());
    EXPECT_EQ(b->strFICHEBARCODE.size(), 16);

    // Line numbers are the RecIds; the discount keeps a positive amount and its rate in DISC1.
    const QStringList satirlar = Rows(kJournalLines);
    // Memory holds six rows by now, but the separator and the payment's display row are not
    // receipt lines and stay out of BV_TMPSTLINE.
    ASSERT_EQ(satirlar.size(), 4);
    EXPECT_TRUE(satirlar[0].startsWith(QStringLiteral("1|-|0|1001|") + kEkmek + "|1|1|15|15|"));
    EXPECT_TRUE(satirlar[1].startsWith(QStringLiteral("2|-|0|1002|") + kSut + "|2|2|42.5|85|"));
    // The discount is -8.50 in memory and 8.5 here, with its item's number 2 in RELATEDLNNR. The
    // dashes are columns without a value, such as item, barcode and price.
    EXPECT_TRUE(satirlar[3].startsWith(QStringLiteral("4|2|2|-|-|-|1|-|8.5|0|8.5|0|10|1|")))
        << qPrintable(satirlar[3]);
    b->dxMemSatis.GotoRecId(1);
    // The text form of a GUID has 38 characters with its braces; mid(1, 36) takes what lies
    // between them, which is how RESERVEDTEXT keeps it.
    EXPECT_TRUE(satirlar[0].endsWith(
        b->dxMemSatis.FieldByName(QStringLiteral("ECRGUID")).AsString().mid(1, 36)));

    EXPECT_EQ(Rows(QStringLiteral("SELECT TYPE_, TOTAL, KSCODE, PAYMENTTYPE, INSTALLPAY "
                                  "FROM BV_TMPSTPAYMENT")),
              QStringList{QStringLiteral("0|200|01|1|2")});
    // Cash leaves this table empty; instalments are the payments that go here.
    EXPECT_EQ(Count(QStringLiteral("BV_TMPPAYTRANS")), 0);
}

// An edit must update the line's existing journal row, not add a second one: the query has no
// condition and still returns one row.
TEST_P(ReceiptJournal, EditsFollowTheLine)
{
    Belge &b = YeniBelge();
    const int ekmek = Malzeme(*b, 1001, kEkmek, 15.00, 1, 1);
    MemTable &t = b->dxMemSatis;
    ASSERT_TRUE(t.GotoRecId(ekmek));
    t.Edit();
    // Zero is a value to be stored as 0 and must not be taken for "nothing changed" or for an
    // empty column.
    t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(0.0);
    t.FieldByName(QStringLiteral("TESLIM")).SetValue(0);
    // The quote would end a text literal early if the value were pasted into the statement.
    t.FieldByName(QStringLiteral("SALESMANCODE")).SetValue(QStringLiteral("S'01"));
    ASSERT_TRUE(t.Post());
    EXPECT_EQ(Rows(QStringLiteral("SELECT NETAMOUNT, DELIVERYTYPE, LINETYPE, SALESMANCODE "
                                  "FROM BV_TMPSTLINE")),
              QStringList{QStringLiteral("0|0|0|S'01")});
}

TEST_P(ReceiptJournal, AnInterruptedReceiptReloadsAsItWas)
{
    Belge &once = YeniBelge();
    once.kartNo = QString();
    once->prv_strFaturaAciklamasi = QStringLiteral("Açıklama");
    FisiDoldur(*once);
    const QUuid guid = once->tmpCONTROLGUID;
    const QString barkod = once->strFICHEBARCODE;
    once->dxMemSatis.GotoRecId(3);
    // Taken from the eggs at number 3, which the reload moves to 4; the device GUID has to move
    // with the line.
    const QString yumurtaEcr = once->dxMemSatis.FieldByName(QStringLiteral("ECRGUID")).AsString();

    // A second document on the same store stands for the till after a restart; it shares nothing
    // with the first but the store and the session.
    Belge &sonra = YeniBelge();
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle());
    TSatisBelgesi &b = *sonra;
    EXPECT_EQ(b.tmpCONTROLGUID, guid);
    EXPECT_EQ(b.strFICHEBARCODE, barkod);
    EXPECT_EQ(b.prv_strFaturaAciklamasi, QStringLiteral("Açıklama"));
    EXPECT_EQ(b.SatisDurumu, 1);
    EXPECT_EQ(b.FBelgeDurumu, bdKapali);

    // Renumbered: the discount now follows its item; separators before the payment.
    const QStringList alanlar{QStringLiteral("LINETYPE"),      QStringLiteral("ITEMNAME"),
                              QStringLiteral("NETAMOUNT"),     QStringLiteral("TOTAL"),
                              QStringLiteral("RELATEDLINENR"), QStringLiteral("RATE")};
    MemTable &t = b.dxMemSatis;
    // Four receipt lines, two separators and the payment's display row. The first document had one
    // separator, so the reload builds these display rows itself and does not copy them.
    ASSERT_EQ(t.RecordCount(), 7);
    EXPECT_EQ(Satir(t, 1, alanlar), QStringLiteral("0|Ekmek 350 g|1|15|0|1"));
    EXPECT_EQ(Satir(t, 2, alanlar), QStringLiteral("0|Tam Yağlı Süt 1 L|2|85|0|1"));
    // The journal's 8.5 is negative again in memory, and the discount now sits at 3, right behind
    // its item at 2.
    EXPECT_EQ(Satir(t, 3, alanlar), QStringLiteral("2|Satır indirimi|1|-8.5|2|10"));
    EXPECT_EQ(Satir(t, 4, alanlar), QStringLiteral("0|Yumurta 15'li|1|94.5|0|1"));
    EXPECT_EQ(Satir(t, 5, alanlar).left(3), QStringLiteral("99|"));
    EXPECT_EQ(Satir(t, 6, alanlar).left(3), QStringLiteral("99|"));
    EXPECT_EQ(Satir(t, 7, alanlar), QStringLiteral("98|Nakit Ödenen|-|200|-|-"));
    t.GotoRecId(4);
    EXPECT_EQ(t.FieldByName(QStringLiteral("ECRGUID")).AsString(), yumurtaEcr);
    ASSERT_EQ(b.dxMemOdeme.RecordCount(), 1);
    EXPECT_EQ(b.dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).AsFloat(), 200.0);

    // The journal holds the same receipt under the same GUID and barcode.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CONTROLGUID, FICHEBARCODE, EXPLANATION FROM "
                                  "BV_TMPSTFICHE")),
              QStringList{Dialect::GuidText(guid) + "|" + barkod + QStringLiteral("|Açıklama")});
    // The journal was rewritten with the new numbers: the eggs went from 3 to 4 and the discount
    // from 4 to 3. RELATEDLNNR of a plain item is now 0, where the first writing left it empty.
    const QStringList satirlar = Rows(QStringLiteral(
        "SELECT LINENR, RELATEDLNNR, LINETYPE, ITEMREF, NETAMOUNT, TOTAL FROM BV_TMPSTLINE "
        "ORDER BY LINENR"));
    EXPECT_EQ(satirlar,
              (QStringList{QStringLiteral("1|0|0|1001|1|15"), QStringLiteral("2|0|0|1002|2|85"),
                           QStringLiteral("3|2|2|-|1|8.5"), QStringLiteral("4|0|0|1005|1|94.5")}));
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTPAYMENT")), 1);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTFICHE")), 1);
}

// A till that stops again right after a reload must find the same receipt a second time.
TEST_P(ReceiptJournal, ReloadingTwiceChangesNothing)
{
    Belge &ilk = YeniBelge();
    FisiDoldur(*ilk);
    ASSERT_TRUE(YeniBelge().gunluk->BekleyenSatisiYukle());
    // The snapshot is taken after the first reload and not before it, since that reload does
    // change the journal once: it renumbers the discount and fills the empty RELATEDLNNR columns.
    const QStringList birinci = Rows(kJournalLines);
    ASSERT_TRUE(YeniBelge().gunluk->BekleyenSatisiYukle());
    EXPECT_EQ(Rows(kJournalLines), birinci);
}

// Both registers write to the same tables, and all journal functions pick their rows by the
// register code in the session. The test changes the code back and forth and checks that neither
// register's calls reach the other's rows.
TEST_P(ReceiptJournal, RegistersKeepTheirOwnJournal)
{
    // A register code with a quote is a value like any other.
    const QString ikinciKasa = QStringLiteral("0'2");
    Belge &a = YeniBelge();
    Malzeme(*a, 1001, kEkmek, 15.00, 1, 1);
    // Documents and journal calls from here on belong to the second register, until the code is
    // set back below.
    Session().KSCODE = ikinciKasa;
    Belge &b = YeniBelge();
    Malzeme(*b, 1002, kSut, 42.50, 1, 1);
    Malzeme(*b, 1005, kYumurta, 94.50, 1, 1);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTFICHE")), 2);

    // Line 1 of the second register goes; the first register's line 1 stays.
    ASSERT_TRUE(GeciciSatiriSil(1, &Store()));
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 2);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("ITEMREF = 1001")), 1);
    EXPECT_EQ(BekleyenFisGuidiniOku(&Store()), b->tmpCONTROLGUID);
    EXPECT_TRUE(BekleyenFiseKartNoYaz(QStringLiteral(" 123 "), &Store()));
    EXPECT_TRUE(BekleyenFisTipiniYaz(2, &Store()));
    BekleyenFisHataTipiniYaz(1, &Store());

    Belge &yeniden = YeniBelge();
    ASSERT_TRUE(yeniden.gunluk->BekleyenSatisiYukle());
    // The remaining line was number 2 and is renumbered to 1 by the reload.
    ASSERT_EQ(yeniden->dxMemSatis.RecordCount(), 1);
    EXPECT_EQ(Satir(yeniden->dxMemSatis, 1, {QStringLiteral("ITEMREF")}), QStringLiteral("1005"));
    EXPECT_EQ(yeniden->FBelgeTipi, 2);
    // The error type 1 written above comes back as a save that is still pending.
    EXPECT_TRUE(Session().KayitBekliyor);

    Session().KSCODE = QStringLiteral("01");
    EXPECT_EQ(BekleyenFisGuidiniOku(&Store()), a->tmpCONTROLGUID);
    // The first register's header still has the values it was created with: the card number, type
    // and error mark written above went to the other header.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TYPE_, CUSTCARDNO, ERRTYPE FROM BV_TMPSTFICHE "
                                  "WHERE KSCODE = '01'")),
              QStringList{QStringLiteral("0||0")});
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("ITEMREF = 1001")), 1);
}

// Memory and journal must not drift apart. When the journal refuses a write, the post fails as
// well, so the cashier does not see a line that would be missing after a crash.
TEST_P(ReceiptJournal, ARefusedJournalWriteRefusesThePost)
{
    Belge &b = YeniBelge();
    MemTable &t = b->dxMemSatis;

    // No table: neither the line nor the header of its step is left behind.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_TMPSTLINE")));
    // 0 is what the helper gives back for a refused line; accepted lines get a RecId from 1 up.
    EXPECT_EQ(Malzeme(*b, 1001, kEkmek, 15.00, 1, 1), 0);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTFICHE")), 0);
    ASSERT_EQ(m_mesajlar.All().size(), 1);
    EXPECT_TRUE(m_mesajlar.All().first().text.startsWith(QStringLiteral("Hata :")));

    // With the table back, the next line is the only one, numbered 1.
    for (const TableDef &def : SchemaTables(SchemaSet::Store)) {
        if (def.name == QLatin1String("BV_TMPSTLINE")) {
            for (const QString &ddl : RenderDdl(def, Store().GetBackend()))
                ASSERT_TRUE(Store().Exec(ddl));
        }
    }
    // The refused line used up no number; otherwise this one would be 2 in memory and in the
    // journal.
    EXPECT_EQ(Malzeme(*b, 1002, kSut, 42.50, 1, 1), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT LINENR, ITEMREF FROM BV_TMPSTLINE")),
              QStringList{QStringLiteral("1|1002")});

    // An edit the database refuses leaves the line as it was.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP TABLE BV_TMPSTLINE")));
    t.GotoRecId(1);
    t.Edit();
    t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(5.0);
    EXPECT_FALSE(t.Post());
    // A refused post leaves the row in edit mode with the new 5.0 still in it; Cancel() restores
    // the old 1.0.
    t.Cancel();
    EXPECT_EQ(t.FieldByName(QStringLiteral("NETAMOUNT")).AsFloat(), 1.0);

    // A closed connection refuses too.
    Store().Close();
    EXPECT_EQ(Malzeme(*b, 1005, kYumurta, 94.50, 1, 1), 0);
    EXPECT_EQ(t.RecordCount(), 1);
}

// The reload rewrites the journal it reads from, so a failure halfway must undo that rewriting.
// Otherwise the single copy of the interrupted receipt would be lost.
TEST_P(ReceiptJournal, AFailedReloadKeepsTheJournal)
{
    Belge &once = YeniBelge();
    FisiDoldur(*once);
    const QStringList satirlar = Rows(kJournalLines);
    // The store now refuses rows of this line type. The item lines before the discount can still
    // be written, so the reload fails in the middle and not at its first row.
    SatirTipiniReddet(stSatirIndirimi);

    Belge &sonra = YeniBelge();
    // Filling the receipt may have left messages; the count below is meant for the reload alone.
    m_mesajlar.Clear();
    EXPECT_FALSE(sonra.gunluk->BekleyenSatisiYukle());
    EXPECT_EQ(sonra->dxMemSatis.RecordCount(), 0);
    EXPECT_EQ(sonra->SatisDurumu, 0);
    EXPECT_EQ(m_mesajlar.All().size(), 1);
    // The old numbering is still there, with the discount at 4, so the rows are the original ones
    // and not a partial rewrite.
    EXPECT_EQ(Rows(kJournalLines), satirlar);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTPAYMENT")), 1);
}

TEST_P(ReceiptJournal, WhatTheReloadLeavesOut)
{
    Belge &once = YeniBelge();
    // Set before the receipt is filled, as the state counts at the moment the payment's display
    // row is posted.
    once->FBelgeDurumu = bdAcik; // open on account: payments are not journalled
    FisiDoldur(*once);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTPAYMENT")), 0);
    // A row of a kind this till does not know is skipped.
    ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_TMPSTLINE (STFICHEREF, LINENR, "
                                            "LINETYPE) SELECT LOGICALREF, 9, 77 FROM "
                                            "BV_TMPSTFICHE")));

    Belge &sonra = YeniBelge();
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle());
    EXPECT_EQ(sonra->FBelgeDurumu, bdAcik);
    EXPECT_EQ(sonra->dxMemOdeme.RecordCount(), 0);
    // Three items and the discount. Without a payment the reload builds neither separators nor a
    // display row.
    EXPECT_EQ(sonra->dxMemSatis.RecordCount(), 4);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 4);
    // The skipped row is not written back either, so it is gone after the first reload.
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("LINETYPE = 77")), 0);
}

// Deleting the last line leaves the header behind. The reload counts that as success with nothing
// to load and removes the header, so the next sale does not start under an old one.
TEST_P(ReceiptJournal, AHeaderWithoutLinesDoesNotSurvive)
{
    Belge &once = YeniBelge();
    Malzeme(*once, 1001, kEkmek, 15.00, 1, 1);
    ASSERT_TRUE(GeciciSatiriSil(1, &Store()));
    Belge &sonra = YeniBelge();
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle());
    EXPECT_EQ(sonra->dxMemSatis.RecordCount(), 0);
    EXPECT_EQ(sonra->SatisDurumu, 1); // left as the test set it: nothing was loaded
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTFICHE")), 0);
}

// One state of ERRTYPE and what the till must make of it after a restart. 0 means nothing is open.
// 1 sets the pending save without a question. 2 leaves it unclear whether the fiscal printer
// finished, so the cashier is asked: a yes turns the fiscal print off, a no leaves it on.
struct HataTipiCase
{
    int errType;
    // The reply to the question; it has no effect in the cases where nothing is asked.
    int answer;
    bool asked;
    bool postingPending;
    bool fiscalPrint;
};

class ReceiptJournalErrType : public JournalTest
{
};

TEST_P(ReceiptJournalErrType, TheSaveStateComesBackWithTheReceipt)
{
    const HataTipiCase cases[] = {
        {0, mrYes, false, false, true},
        {1, mrYes, false, true, true},
        {2, mrYes, true, false, false},
        {2, mrNo, true, false, true},
    };
    for (const HataTipiCase &c : cases) {
        // Two cases share the mark 2, so the answer is part of the number that names a failing
        // case.
        SCOPED_TRACE(c.errType * 10 + c.answer);
        Belge &once = YeniBelge();
        Malzeme(*once, 1001, kEkmek, 15.00, 1, 1);
        BekleyenFisHataTipiniYaz(c.errType, &Store());
        // The session outlives the documents, and the previous case has changed these flags;
        // without the reset a case could pass on leftovers.
        Session().KayitBekliyor = false;
        Session().MaliFisYazdirmaBelirsiz = false;
        Session().MaliFisYazdir = true;

        Belge &sonra = YeniBelge();
        ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle());
        m_mesajlar.Clear();
        // A reply is queued just for the cases that ask, so no unused one is left for the next
        // case.
        if (c.asked)
            m_mesajlar.Answer(c.answer);
        // The return value says whether the question was put, not what the answer was.
        EXPECT_EQ(sonra.gunluk->MaliFisSorusunuSor(), c.asked);
        EXPECT_EQ(m_mesajlar.Saw(QStringLiteral("Fiş mali yazıcıdan yazdırıldı mı ?")), c.asked);
        EXPECT_EQ(Session().KayitBekliyor, c.postingPending);
        EXPECT_EQ(Session().MaliFisYazdir, c.fiscalPrint);
        // The mark stays in the rewritten journal, so a second crash keeps it.
        EXPECT_EQ(Rows(QStringLiteral("SELECT ERRTYPE FROM BV_TMPSTFICHE")),
                  QStringList{QString::number(c.errType)});
        // Removes the header with its mark, so the next case begins with a new journal.
        ASSERT_TRUE(GeciciBelgeyiSil(BekleyenFisReferansiGetir(&Store()), &Store()));
    }
}

// The mode itself is not set here: the reload has to recognise the quick return by what the
// journal holds and set FIadeSekli from it.
TEST_P(ReceiptJournal, AQuickReturnReloadsInQuickReturnMode)
{
    Belge &once = YeniBelge();
    once->guidHizliIadeControlGuid = QUuid::createUuid();
    once->strHizliIadeExtId = QStringLiteral("S000042");
    once->FBelgeTipi = btPerakendeSatisIadeFaturasi;
    Malzeme(*once, 1001, kEkmek, 15.00, 1, 1);
    Belge &sonra = YeniBelge();
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle());
    EXPECT_EQ(sonra->FIadeSekli, isHizliIade);
    EXPECT_EQ(sonra->FBelgeTipi, btPerakendeSatisIadeFaturasi);
    EXPECT_EQ(sonra->guidHizliIadeControlGuid, once->guidHizliIadeControlGuid);
    // The sale's number at the terminal survives the reload and the journal's rebuild.
    EXPECT_EQ(sonra->strHizliIadeExtId, QStringLiteral("S000042"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT EXTID FROM BV_TMPSTFICHE")),
              QStringList{QStringLiteral("S000042")});
    // The third document reads the journal that the second one rewrote, so a number lost in the
    // rewriting would show here.
    Belge &ucuncu = YeniBelge();
    ASSERT_TRUE(ucuncu.gunluk->BekleyenSatisiYukle());
    EXPECT_EQ(ucuncu->strHizliIadeExtId, QStringLiteral("S000042"));
}

// Serial rows hang on their line by its number and GUID in memory, and by STLINEREF in the
// journal. Both links have to be made anew when a reload writes new rows.
TEST_P(ReceiptJournal, SerialNumbersStayWithTheirLine)
{
    Belge &once = YeniBelge();
    // An ordinary line comes first so that the serial line is number 2; a link that always pointed
    // at the first line would be noticed.
    Malzeme(*once, 1001, kEkmek, 15.00, 1, 1);
    // The serial rows of a line are in memory before the line is posted.
    MemTable &t = once->dxMemSatis;
    t.Append();
    t.FieldByName(QStringLiteral("LINETYPE")).SetValue(0);
    t.FieldByName(QStringLiteral("ITEMREF")).SetValue(1301);
    t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(1.0);
    t.FieldByName(QStringLiteral("TESLIM")).SetValue(1);
    const QUuid guid = QUuid::createUuid();
    t.FieldByName(QStringLiteral("GUID")).SetValue(guid);
    MemTable &sl = once->dxMemSLTrans;
    sl.Append();
    sl.FieldByName(QStringLiteral("TYPE_")).SetValue(0);
    sl.FieldByName(QStringLiteral("ITEMREF")).SetValue(1301);
    sl.FieldByName(QStringLiteral("SERIALNO")).SetValue(QStringLiteral("352099001761481"));
    // The line has its RecId from Append() on, so the serial row can refer to it before it is
    // posted.
    sl.FieldByName(QStringLiteral("StlineSatirNo")).SetValue(t.RecId());
    sl.FieldByName(QStringLiteral("SatisGuid")).SetValue(guid);
    sl.Post();
    // This one post writes the line and its serial row; posting the serial row above stored
    // nothing that the line could be missing from.
    ASSERT_TRUE(t.Post());
    const QString seri =
        QStringLiteral("SELECT L.LINENR, S.SERIALNO FROM BV_TMPSLTRANS S JOIN BV_TMPSTLINE L "
                       "ON L.LOGICALREF = S.STLINEREF");
    EXPECT_EQ(Rows(seri), QStringList{QStringLiteral("2|352099001761481")});

    Belge &sonra = YeniBelge();
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle());
    MemTable &yeni = sonra->dxMemSLTrans;
    ASSERT_EQ(yeni.RecordCount(), 1);
    yeni.First();
    EXPECT_EQ(yeni.FieldByName(QStringLiteral("StlineSatirNo")).AsInteger(), 2);
    sonra->dxMemSatis.GotoRecId(2);
    // Compared with the reloaded line's GUID and not with the old one: what counts is that the two
    // rows agree.
    EXPECT_EQ(yeni.FieldByName(QStringLiteral("SatisGuid")).AsString(),
              sonra->dxMemSatis.FieldByName(QStringLiteral("GUID")).AsString());
    EXPECT_EQ(Rows(seri), QStringList{QStringLiteral("2|352099001761481")});
}

// A failure at any statement of a line's journal write, the commit included,
// leaves no row of that line; a plain line and one with serial rows.
TEST_P(ReceiptJournal, AFailureAtEachStatementOfALineLeavesNoRowOfIt)
{
    for (const bool seriVar : {false, true}) {
        // n is the statement that fails. The loop ends itself once the write has fewer than n
        // statements; 50 is a stop in case that never happens.
        for (int n = 1; n < 50; ++n) {
            SCOPED_TRACE(testing::Message() << "serial " << seriVar << ", statement " << n);
            // The last pass left its first line and header in the journal; they would spoil the
            // counts below.
            GeciciBelgeyiSil(BekleyenFisReferansiGetir(&Store()), &Store());
            Belge &b = YeniBelge();
            // This line succeeds first, so after the failure one row must be left: it shows that
            // the undo stops at the refused line.
            ASSERT_EQ(Malzeme(*b, 1001, kEkmek, 15.00, 1, 1), 1);
            m_mesajlar.Clear();
            MemTable &t = b->dxMemSatis;
            t.Append();
            t.FieldByName(QStringLiteral("LINETYPE")).SetValue(0);
            t.FieldByName(QStringLiteral("ITEMREF")).SetValue(1301);
            t.FieldByName(QStringLiteral("NETAMOUNT")).SetValue(1.0);
            t.FieldByName(QStringLiteral("TESLIM")).SetValue(1);
            const QUuid guid = QUuid::createUuid();
            t.FieldByName(QStringLiteral("GUID")).SetValue(guid);
            if (seriVar) {
                MemTable &sl = b->dxMemSLTrans;
                sl.Append();
                sl.FieldByName(QStringLiteral("TYPE_")).SetValue(0);
                sl.FieldByName(QStringLiteral("ITEMREF")).SetValue(1301);
                sl.FieldByName(QStringLiteral("SERIALNO")).SetValue(QStringLiteral("SN-%1").arg(n));
                sl.FieldByName(QStringLiteral("StlineSatirNo")).SetValue(t.RecId());
                sl.FieldByName(QStringLiteral("SatisGuid")).SetValue(guid);
                sl.Post();
            }
            // Armed right before the post, so that n counts the statements of this write and not
            // those of the preparation.
            Store().FailStatementForTesting(n);
            const int start = Store().StatementCount();
            const bool posted = t.Post();
            // If the post sent four statements, n = 4 hit the last of them and n = 5 hit nothing;
            // in that second case the post must have succeeded and the search is over.
            const bool injected = Store().StatementCount() - start >= n;
            // Switched off before the counts below, which send statements of their own.
            Store().FailStatementForTesting(0);
            if (!injected) {
                ASSERT_TRUE(posted);
                EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 2);
                EXPECT_EQ(Count(QStringLiteral("BV_TMPSLTRANS")), seriVar ? 1 : 0);
                break;
            }
            EXPECT_FALSE(posted);
            t.Cancel();
            EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 1);
            EXPECT_EQ(Count(QStringLiteral("BV_TMPSLTRANS")), 0);
            ASSERT_FALSE(m_mesajlar.All().isEmpty());
            EXPECT_TRUE(m_mesajlar.All().last().text.startsWith(QStringLiteral("Hata :")));
        }
    }
}

// The points discount belongs to the whole receipt, so it is stored once, however many lines
// follow, and comes back above the items.
TEST_P(ReceiptJournal, APointsDiscountIsOneLineThatReloadsFirst)
{
    Session().POINTDISCCODE = QStringLiteral("PUAN");
    Belge &once = YeniBelge();
    Malzeme(*once, 1001, kEkmek, 15.00, 1, 1);
    // Set after the first line is posted, so the later posts bring the discount into the journal.
    // 5 percent of 15.00 is 0.75, negative in memory and positive in the journal.
    once->fltPuanIskOrani = 5;
    once->fltPuanIskTutari = -0.75;
    Malzeme(*once, 1002, kSut, 42.50, 1, 1);
    Malzeme(*once, 1005, kYumurta, 94.50, 1, 1);
    // Two lines were posted since, but there is one discount row. It has no line number yet.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LINENR, TOTAL, DISC1, DISC1CODE, NETAMOUNT FROM "
                                  "BV_TMPSTLINE WHERE LINETYPE = 13")),
              QStringList{QStringLiteral("-|0.75|5|PUAN|1")});

    Belge &sonra = YeniBelge();
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle());
    MemTable &t = sonra->dxMemSatis;
    const QStringList alanlar{QStringLiteral("LINETYPE"), QStringLiteral("ITEMNAME"),
                              QStringLiteral("TOTAL"), QStringLiteral("RATE")};
    // The discount takes row 2 behind a separator, which moves the first item to row 3.
    EXPECT_EQ(Satir(t, 1, alanlar).left(3), QStringLiteral("99|"));
    EXPECT_EQ(Satir(t, 2, alanlar), QStringLiteral("13|Puandan gelen belge indirimi|-0.75|5"));
    EXPECT_EQ(Satir(t, 3, {QStringLiteral("ITEMREF")}), QStringLiteral("1001"));
    EXPECT_TRUE(sonra->boolBelgedeIndirimVar);
    // The rewritten journal gives the row the number it has in memory, where the first writing
    // left it empty.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LINENR FROM BV_TMPSTLINE WHERE LINETYPE = 13")),
              QStringList{QStringLiteral("2")});
}

// With boolTaksitHareketiVarMi set, the same display row sends the payment to BV_TMPPAYTRANS
// instead of BV_TMPSTPAYMENT, and the reload has to turn that row into a payment again.
TEST_P(ReceiptJournal, InstallmentsTravelAsPaymentTransactions)
{
    Belge &once = YeniBelge();
    Malzeme(*once, 1001, kEkmek, 15.00, 1, 1);
    once->boolTaksitHareketiVarMi = true;
    const QDateTime vade(QDate(2026, 4, 5), QTime(0, 0));
    once->dxMemOdeme.Append();
    once->dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otTaksit));
    once->dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).SetValue(15.0);
    once->dxMemOdeme.FieldByName(QStringLiteral("DUEDATE")).SetValue(vade);
    once->dxMemOdeme.Post();
    once->dxMemSatis.Append();
    once->dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stOdemeBilgiSatiri));
    once->dxMemSatis.FieldByName(QStringLiteral("ITEMNAME")).SetValue(QStringLiteral("Taksit"));
    // The post that stores the payment; up to here the instalment exists in memory alone.
    ASSERT_TRUE(once->dxMemSatis.Post());
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTPAYMENT")), 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT LINENR, CASHTYPE, TOTAL, KSCODE FROM BV_TMPPAYTRANS")),
              QStringList{QStringLiteral("1|6|15|01")});

    Belge &sonra = YeniBelge();
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle());
    EXPECT_TRUE(sonra->boolTaksitHareketiVarMi);
    ASSERT_EQ(sonra->dxMemOdeme.RecordCount(), 1);
    sonra->dxMemOdeme.First();
    EXPECT_EQ(sonra->dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).AsInteger(), int(otTaksit));
    // The due date is the part of an instalment that a plain payment would not need, so it is
    // checked to the minute.
    EXPECT_EQ(sonra->dxMemOdeme.FieldByName(QStringLiteral("DUEDATE")).AsDateTime(), vade);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPPAYTRANS"), QStringLiteral("CASHTYPE = 6")), 1);
}

// A card payment taken on the terminal keeps what the save and a later refund
// need: the terminal's numbers, the slip, the key and the bank day.
TEST_P(ReceiptJournal, ACardPaymentKeepsItsTerminalDetailsThroughAReload)
{
    const QString reference = QStringLiteral("7D0C5E52-3B1A-4C1F-9F0E-2B6A8C4D1E77");
    // The same list fills the payment and checks it after the reload, so a new terminal field
    // needs one entry here.
    const QList<QPair<QString, QVariant>> pos{
        {QStringLiteral("POSAUTHCODE"), reference},
        {QStringLiteral("POSCARDTYPE"), QStringLiteral("MASTERCARD")},
        {QStringLiteral("POSTERMINALID"), QStringLiteral("NBA00017")},
        {QStringLiteral("POSINSTCNT"), 0},
        {QStringLiteral("SLIPDTL"), QStringLiteral("RefNo=634912000321;AuthCode=AP1234")},
        {QStringLiteral("KEYNO"), 4},
        {QStringLiteral("PBZNO"), 7},
        {QStringLiteral("BNACCOUNTNO"), QStringLiteral("M77001")},
    };
    Belge &once = YeniBelge();
    Malzeme(*once, 1001, kEkmek, 15.00, 1, 1);
    once->dxMemOdeme.Append();
    once->dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otKrediKarti));
    once->dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).SetValue(15.0);
    once->dxMemOdeme.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(15.0);
    for (const auto &[alan, deger] : pos)
        once->dxMemOdeme.FieldByName(alan).SetValue(deger);
    once->dxMemOdeme.Post();
    once->dxMemSatis.Append();
    once->dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(int(stOdemeBilgiSatiri));
    once->dxMemSatis.FieldByName(QStringLiteral("ITEMNAME")).SetValue(QStringLiteral("Kart"));
    once->dxMemSatis.FieldByName(QStringLiteral("TOTAL")).SetValue(15.0);
    ASSERT_TRUE(once->dxMemSatis.Post());
    ASSERT_EQ(Count(QStringLiteral("BV_TMPSTPAYMENT")), 1);

    Belge &sonra = YeniBelge();
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle());
    MemTable &o = sonra->dxMemOdeme;
    ASSERT_EQ(o.RecordCount(), 1);
    o.First();
    // Compared as text, because an engine may return a number in another type than it was given.
    // The 0 in POSINSTCNT is still told apart from a lost value, which would read as an empty
    // text.
    for (const auto &[alan, deger] : pos)
        EXPECT_EQ(o.FieldByName(alan).Value().toString(), deger.toString()) << alan.toStdString();
}

// A payment's display row stores its payment with the header's columns; the
// separators before it store nothing. With the header gone meanwhile (another
// run of the register posted it), the payment makes a header again.
TEST_P(ReceiptJournal, APaymentRowCopiesItsHeaderAndFindsOneWhenItIsGone)
{
    Belge &b = YeniBelge();
    b.kartNo = QStringLiteral("900000000004");
    Malzeme(*b, 1001, kEkmek, 15.00, 1, 1);
    // Posts a payment and then the rows the screen shows for it: two separators and the display
    // row, of which the last one stores the payment.
    const auto odeme = [&](double tutar) {
        b->dxMemOdeme.Append();
        b->dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otNakit));
        b->dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).SetValue(tutar);
        b->dxMemOdeme.Post();
        for (const int tip :
             {int(stAraToplamAyraci), int(stAraToplamAyraci), int(stOdemeBilgiSatiri)}) {
            b->dxMemSatis.Append();
            b->dxMemSatis.FieldByName(QStringLiteral("LINETYPE")).SetValue(tip);
            b->dxMemSatis.FieldByName(QStringLiteral("ITEMNAME")).SetValue(Tr("Nakit"));
            ASSERT_TRUE(b->dxMemSatis.Post());
        }
    };
    // The comparison with the header is made in SQL, so a column that differs, or is NULL on
    // either side, gives 'other'. The left join keeps a payment without a header in the result
    // instead of hiding it.
    const QString kopya = QStringLiteral(
        "SELECT P.TOTAL, P.KSCODE, P.CUSTCARDNO, CASE WHEN P.STFICHEREF = H.LOGICALREF AND "
        "P.DATE_ = H.DATE_ AND P.TIME_ = H.STOPTIME AND P.BRANCH = H.BRANCH AND P.CASHIERCODE = "
        "H.CASHIERCODE AND P.LOGOCRMREF = H.LOGOCRMREF THEN 'header' ELSE 'other' END FROM "
        "BV_TMPSTPAYMENT P LEFT JOIN BV_TMPSTFICHE H ON H.LOGICALREF = P.STFICHEREF "
        "ORDER BY P.LOGICALREF");
    odeme(10);
    EXPECT_EQ(Rows(kopya), QStringList{QStringLiteral("10|01|900000000004|header")});
    // Still the bread alone: none of the three display rows became a receipt line.
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 1);

    // Takes the journal away behind the document's back; the document still believes that it has a
    // header.
    GeciciBelgeyiSil(BekleyenFisReferansiGetir(&Store()), &Store());
    odeme(5);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTFICHE")), 1);
    EXPECT_EQ(Rows(kopya), QStringList{QStringLiteral("5|01|900000000004|header")});
    EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join(';').toStdString();
}

// The edits of one change reach the journal together at its end, each line
// with the columns it changed and no other.
TEST_P(ReceiptJournal, TheEditsOfOneChangeReachTheJournalEachLineWithItsOwnColumns)
{
    Belge &b = YeniBelge();
    const int ekmek = Malzeme(*b, 1001, kEkmek, 15.00, 1, 1);
    const int sut = Malzeme(*b, 1002, kSut, 42.50, 2, 1);
    Malzeme(*b, 1005, kYumurta, 94.50, 1, 1);
    const QString satirlar = QStringLiteral(
        "SELECT LINENR, LINETYPE, DELIVERYTYPE, PRICE, TOTAL, SALESMANCODE, SHIPDATE FROM "
        "BV_TMPSTLINE ORDER BY LINENR");
    // Taken before the change begins, to prove both that nothing is written early and that the
    // third line is not touched.
    const QStringList once = Rows(satirlar);
    ASSERT_EQ(once.size(), 3);
    const QDateTime sevk(QDate(2026, 5, 4), QTime(10, 30));
    {
        // From here to Tamamla() the posts change memory at once, while their journal writes are
        // collected.
        TBelgeDegisikligi adim(*b);
        ASSERT_TRUE(adim.Basladi());
        MemTable &t = b->dxMemSatis;
        ASSERT_TRUE(t.GotoRecId(ekmek));
        t.Edit();
        t.FieldByName(QStringLiteral("PRICE")).SetValue(16.0);
        t.FieldByName(QStringLiteral("TOTAL")).SetValue(16.0);
        ASSERT_TRUE(t.Post());
        ASSERT_TRUE(t.GotoRecId(sut));
        t.Edit();
        t.FieldByName(QStringLiteral("TESLIM")).SetValue(0);
        t.FieldByName(QStringLiteral("TOTAL")).SetValue(86.0); // a column both lines change
        t.FieldByName(QStringLiteral("SALESMANCODE")).SetValue(QStringLiteral("S'02"));
        t.FieldByName(QStringLiteral("SHIPDATE")).SetValue(sevk);
        ASSERT_TRUE(t.Post());
        EXPECT_EQ(Rows(satirlar), once); // nothing written before the end of the change
        ASSERT_TRUE(adim.Tamamla());
    }
    const QStringList sonra = Rows(satirlar);
    ASSERT_EQ(sonra.size(), 3);
    // The bread changed its price and total to 16 and nothing else: the delivery type, salesman
    // and date set on the milk have not spilled over, although both lines are written at the same
    // end.
    EXPECT_EQ(sonra[0], QStringLiteral("1|0|1|16|16|-|-"));
    // Compared up to the day, as the engines may write out the time of day differently; the reload
    // below checks the full date and time.
    EXPECT_TRUE(sonra[1].startsWith(QStringLiteral("2|0|0|42.5|86|S'02|2026-05-04")))
        << qPrintable(sonra[1]);
    EXPECT_EQ(sonra[2], once[2]);

    // A reload gives the edited lines back as memory has them.
    Belge &yeniden = YeniBelge();
    ASSERT_TRUE(yeniden.gunluk->BekleyenSatisiYukle());
    MemTable &y = yeniden->dxMemSatis;
    ASSERT_TRUE(y.GotoRecId(sut));
    EXPECT_EQ(y.FieldByName(QStringLiteral("SHIPDATE")).AsDateTime(), sevk);
    EXPECT_EQ(y.FieldByName(QStringLiteral("SALESMANCODE")).AsString(), QStringLiteral("S'02"));
}

// A recompute under a document discount rewrites every item line's amounts
// in one go: the journal then holds each line's numbers exactly as memory does.
TEST_P(ReceiptJournal, ARecomputeLeavesEachJournalLineAsMemoryHasIt)
{
    Belge &b = YeniBelge();
    QList<int> kalemler;
    for (int i = 0; i < 12; ++i)
        kalemler << Malzeme(*b, 1001 + i % 3, kEkmek, 10.0 + i * 1.37, 1 + i % 4, i % 2 ? 20 : 1);
    // The amounts -1.0 and -5.0 do not fit the rates of 10 and 7 percent, so the recompute has
    // something to correct.
    Bagli(*b, stSatirIndirimi, kalemler[1], 10, -1.0);
    Bagli(*b, stBelgeIndirimi, 0, 7, -5.0);
    const QStringList once = Rows(kJournalLines);
    QString hata;
    ASSERT_TRUE(b->YenidenHesapla(&hata)) << qPrintable(hata);
    EXPECT_NE(Rows(kJournalLines), once);

    // Journal column on the left, memory field on the right; the VAT rate is called VAT in one and
    // RATE in the other. The order must match the SELECT below, which is read by index.
    const char *const kolonlar[][2] = {{"TOTAL", "TOTAL"},
                                       {"VATAMNT", "VATAMNT"},
                                       {"VATMATRAH", "VATMATRAH"},
                                       {"CURRTOTAL", "CURRTOTAL"},
                                       {"VAT", "RATE"}};
    MemTable &t = b->dxMemSatis;
    for (const int kalem : kalemler) {
        // No reload took place, so the RecId in memory is still the LINENR in the journal.
        ASSERT_TRUE(t.GotoRecId(kalem));
        Query q(Store());
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT TOTAL, VATAMNT, VATMATRAH, CURRTOTAL, VAT "
                                             "FROM BV_TMPSTLINE WHERE LINENR = :N"),
                              {{QStringLiteral("N"), kalem}}));
        ASSERT_EQ(q.RecordCount(), 1) << kalem;
        for (int k = 0; k < 5; ++k) {
            // Compared without a tolerance: a rounding on the way into the journal would make a
            // reloaded receipt differ from the one on the screen.
            EXPECT_EQ(q.FieldByIndex(k).AsFloat(),
                      t.FieldByName(QString::fromLatin1(kolonlar[k][1])).AsFloat())
                << kalem << " " << kolonlar[k][0];
        }
    }
    // The same again changes nothing in the journal.
    const QStringList sonra = Rows(kJournalLines);
    ASSERT_TRUE(b->YenidenHesapla(&hata)) << qPrintable(hata);
    EXPECT_EQ(Rows(kJournalLines), sonra);
    EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join(';').toStdString();
}

// The discount lines one change deletes leave the journal together at its end,
// in one statement beside the edits; undone, the journal keeps them all.
TEST_P(ReceiptJournal, TheDiscountLinesOneChangeDeletesLeaveTheJournalAtItsEnd)
{
    // The undone pass comes last, since it leaves its eight lines in the journal.
    for (const bool tamamla : {true, false}) {
        SCOPED_TRACE(tamamla ? "completed" : "undone");
        Belge &b = YeniBelge();
        QList<int> kalemler, indirimler;
        for (int i = 0; i < 4; ++i) {
            kalemler << Malzeme(*b, 1001 + i % 3, kEkmek, 10.0 + i, 1, 1);
            // Items and discounts alternate: the items get the numbers 1, 3, 5 and 7, their
            // discounts 2, 4, 6 and 8.
            indirimler << Bagli(*b, stSatirIndirimi, kalemler.last(), 10, -1.0 - i);
        }
        const QStringList once = Rows(kJournalLines);
        ASSERT_EQ(once.size(), 8);
        MemTable &t = b->dxMemSatis;
        int deyimler = 0;
        {
            TBelgeDegisikligi adim(*b);
            ASSERT_TRUE(adim.Basladi());
            // Counted from inside the change, so the building of the receipt is not part of the
            // number.
            const int bas = Store().StatementCount();
            ASSERT_TRUE(t.GotoRecId(indirimler[2]));
            t.Edit();
            t.FieldByName(QStringLiteral("TOTAL")).SetValue(-9.0);
            ASSERT_TRUE(t.Post()); // an edit of a line the change deletes later
            for (const int sira : {0, 2, 3}) {
                ASSERT_TRUE(t.GotoRecId(indirimler[sira]));
                // The journal's side of the deletion is noted first, then the row goes from
                // memory; the journal itself stays as it was until the end.
                ASSERT_TRUE(IndirimSatiriniSil(*b, indirimler[sira]));
                t.Delete();
            }
            ASSERT_TRUE(t.GotoRecId(kalemler[1]));
            t.Edit();
            t.FieldByName(QStringLiteral("PRICE")).SetValue(20.0);
            ASSERT_TRUE(t.Post());
            EXPECT_EQ(Rows(kJournalLines), once);         // nothing written before the end
            EXPECT_EQ(Store().StatementCount() - bas, 1); // that read itself
            if (tamamla) {
                ASSERT_TRUE(adim.Tamamla());
                // Read before Rows() sends its next query, which would count as well.
                deyimler = Store().StatementCount() - bas;
            } else {
                adim.GeriAl();
            }
        }
        const QStringList sonra = Rows(kJournalLines);
        if (!tamamla) {
            EXPECT_EQ(sonra, once);
            // The undo gives the three deleted rows back to memory too, not just to the journal.
            EXPECT_EQ(t.RecordCount(), 8);
            continue;
        }
        // The read above, the delete, the edit of the item line and the commit;
        // on PostgreSQL the writes are planned once for any values, for the
        // change alone: the session's own setting is back after it.
        if (Store().GetBackend() == Backend::PostgreSQL) {
            // One more than on SQLite: the statement that sets the plan mode for this transaction.
            EXPECT_EQ(deyimler, 5);
            EXPECT_EQ(Rows(QStringLiteral("SELECT current_setting('plan_cache_mode')")),
                      QStringList{QStringLiteral("auto")});
        } else {
            EXPECT_EQ(deyimler, 4);
        }
        ASSERT_EQ(sonra.size(), 5);
        QList<int> kalan;
        for (const QString &satir : sonra)
            kalan << satir.section(QLatin1Char('|'), 0, 0).toInt();
        // The numbers left are 1, 3, 4, 5 and 7. The discount at 6 was edited before it was
        // deleted, and that edit must not bring it back.
        EXPECT_EQ(kalan,
                  (QList<int>{kalemler[0], kalemler[1], indirimler[1], kalemler[2], kalemler[3]}));
        Query q(Store());
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT PRICE FROM BV_TMPSTLINE WHERE LINENR = :N"),
                              {{QStringLiteral("N"), kalemler[1]}}));
        ASSERT_EQ(q.RecordCount(), 1);
        EXPECT_EQ(q.FieldByIndex(0).AsFloat(), 20.0);
        GeciciBelgeyiSil(BekleyenFisReferansiGetir(&Store()), &Store());
    }
    EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join(';').toStdString();
}

// On PostgreSQL a change over a few lines of a long receipt reads those lines
// of the journal, not every line of it against the list, even when the
// journal's statistics were taken while it was empty and the rows of earlier
// receipts still fill its pages: the rows the server reads stay near the lines
// the change writes.
TEST_P(ReceiptJournal, AChangeOverAFewLinesOfALongReceiptReadsNearThoseLines)
{
    if (Store().GetBackend() != Backend::PostgreSQL)
        GTEST_SKIP() << "the plan is the server's";
    // No vacuum and no fresh statistics while the test runs.
    ASSERT_TRUE(
        Store().Exec(QStringLiteral("ALTER TABLE BV_TMPSTLINE SET (autovacuum_enabled = false)")));
    // Taken while the table is empty, so the planner believes that reading all of it costs next to
    // nothing.
    ASSERT_TRUE(Store().Exec(QStringLiteral("ANALYZE BV_TMPSTLINE")));
    // The rows go in under a header reference of their own and are deleted at once. With
    // autovacuum off they stay in the pages as dead rows, like those of earlier receipts.
    ASSERT_TRUE(Store().Exec(QStringLiteral("INSERT INTO BV_TMPSTLINE (STFICHEREF, LINENR) SELECT "
                                            "-7, G FROM generate_series(1, 20000) G")));
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_TMPSTLINE WHERE STFICHEREF = -7")));
    Belge &b = YeniBelge();
    QList<int> kalemler, indirimler;
    for (int i = 0; i < 120; ++i) {
        kalemler << Malzeme(*b, 1001 + i % 3, kEkmek, 10.0 + i, 1, 1);
        // Discounts go to items near both ends, which makes 124 lines in all and puts the lines to
        // be changed far apart.
        if (i == 3 || i == 4 || i == 115 || i == 116)
            indirimler << Bagli(*b, stSatirIndirimi, kalemler.last(), 10, -1.0);
    }
    // The counts reach the view once the writing session flushes them.
    QString hata;
    // The counters are read on a second connection, since the view is about what the writing
    // session has already flushed.
    const std::unique_ptr<Database> okuyucu = Database::Connect(Store().Settings(), hata);
    ASSERT_TRUE(okuyucu) << qPrintable(hata);
    const auto okunan = [this, &okuyucu] {
        const QString bosalt = QStringLiteral("SELECT pg_stat_force_next_flush()");
        // The flush has to run in the session that wrote the journal, so it goes through the
        // direct path when the store uses one.
        EXPECT_TRUE(Store().Direct() ? Store().DirectExec(bosalt, {}, DirectRead::Key).ok
                                     : Store().Exec(bosalt));
        Query q(*okuyucu);
        if (!q.OpenSql(QStringLiteral("SELECT seq_tup_read + COALESCE(idx_tup_fetch, 0) FROM "
                                      "pg_stat_user_tables WHERE relname = 'bv_tmpstline'")))
            return qint64(-1);
        return qint64(q.FieldByIndex(0).AsFloat());
    };
    // The rows read so far belong to building the receipt; the change is judged by the difference.
    const qint64 once = okunan();
    ASSERT_GE(once, 0);
    MemTable &t = b->dxMemSatis;
    {
        TBelgeDegisikligi adim(*b);
        ASSERT_TRUE(adim.Basladi());
        // Two lines far apart change, and the discount lines beside them go.
        for (const int kalem : {kalemler[3], kalemler[116]}) {
            ASSERT_TRUE(t.GotoRecId(kalem));
            t.Edit();
            t.FieldByName(QStringLiteral("PRICE")).SetValue(99.0);
            ASSERT_TRUE(t.Post());
        }
        for (const int indirim : std::as_const(indirimler)) {
            ASSERT_TRUE(t.GotoRecId(indirim));
            ASSERT_TRUE(IndirimSatiriniSil(*b, indirim));
            t.Delete();
        }
        ASSERT_TRUE(adim.Tamamla());
    }
    const qint64 okundu = okunan() - once;
    // A few rows written; a walk of the receipt reads its 124 lines for each statement.
    EXPECT_LT(okundu, 40) << "rows read: " << okundu;
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 120);
    EXPECT_EQ(Rows(QStringLiteral("SELECT PRICE FROM BV_TMPSTLINE WHERE LINENR IN (:A, :B)"),
                   {{QStringLiteral("A"), kalemler[3]}, {QStringLiteral("B"), kalemler[116]}}),
              (QStringList{QStringLiteral("99"), QStringLiteral("99")}));
    GeciciBelgeyiSil(BekleyenFisReferansiGetir(&Store()), &Store());
    // Puts the table's setting back as it was.
    EXPECT_TRUE(
        Store().Exec(QStringLiteral("ALTER TABLE BV_TMPSTLINE RESET (autovacuum_enabled)")));
}

// A change that reads nothing before its end sends its writes and its commit
// together on PostgreSQL: one wait for the server. With the header gone
// meanwhile (another run of the register posted it) the lines make a new one;
// a refused commit takes back the whole change. The documents' connection is
// counted through a relay on PostgreSQL, the journal read on another session.
TEST_P(ReceiptJournal, AChangeWrittenAtItsEndCommitsWithItsWritesAtOnce)
{
    // Null on an engine without a server; the documents then use the store itself and no round
    // trips are counted.
    const auto sayilan = CountedConnection::To(Store());
    Database &db = sayilan ? *sayilan->db : Store();
    int deyimler = 0; // a whole change, its commit the last of them
    // The order matters: the completed case measures how many statements a change has, and the
    // refused one uses that number to hit the commit. The ended session needs a server and is left
    // out elsewhere.
    for (const char *durum : {"completed", "header gone", "commit refused", "session ended"}) {
        SCOPED_TRACE(durum);
        const QString d = QString::fromLatin1(durum);
        if (d == QLatin1String("session ended") && !sayilan)
            continue;
        m_mesajlar.Clear();
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_TMPSTLINE")));
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_TMPSTFICHE")));
        Belge &b = YeniBelge();
        // Set before the first line, so that all of the document's writes pass through the counted
        // connection.
        b->LokalBaglantiyiAyarla(&db);
        const int ekmek = Malzeme(*b, 1001, kEkmek, 15.0, 1, 1);
        const int sut = Malzeme(*b, 1002, kSut, 42.5, 1, 1);
        const int indirim = Bagli(*b, stSatirIndirimi, sut, 10, -4.25);
        ASSERT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 3);
        if (d == QLatin1String("header gone")) {
            // The document is not told, so it goes into the change with the reference of a header
            // that is no longer there.
            ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_TMPSTFICHE")));
        }
        if (d == QLatin1String("session ended")) {
            // Ended by the server while the till stood idle: the change begins
            // on a new session, as its BEGIN had not gone yet.
            Query q(db);
            ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT pg_backend_pid()")));
            const QString pid = q.FieldByIndex(0).AsString();
            ASSERT_TRUE(Store().Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
            // Ending a session takes the server a moment; up to 500 x 10 ms pass before the test
            // goes on.
            for (int i = 0; i < 500 && Count(QStringLiteral("pg_stat_activity"),
                                             QStringLiteral("pid = ") + pid) > 0;
                 ++i)
                QThread::msleep(10);
            QThread::msleep(50); // its end through the relay
        }
        const QStringList once = Rows(kJournalLines);
        MemTable &t = b->dxMemSatis;
        bool tamam = false;
        long turlar = 0;
        int yeni = 0;
        {
            TBelgeDegisikligi adim(*b);
            ASSERT_TRUE(adim.Basladi());
            ASSERT_TRUE(t.GotoRecId(ekmek));
            t.Edit();
            t.FieldByName(QStringLiteral("PRICE")).SetValue(16.0);
            ASSERT_TRUE(t.Post());
            ASSERT_TRUE(t.GotoRecId(indirim));
            ASSERT_TRUE(IndirimSatiriniSil(*b, indirim));
            t.Delete();
            // No barcode: its unit factors need no read, so the change reads nothing.
            yeni = Malzeme(*b, 1005, QString(), 94.5, 1, 1);
            ASSERT_GT(yeni, 0);
            // Statement number deyimler is the last of the change, its commit. Armed after all
            // edits, so the count begins with the writes of Tamamla().
            if (d == QLatin1String("commit refused"))
                db.FailStatementForTesting(deyimler);
            const int bas = db.StatementCount();
            const auto tamamla = [&] { tamam = adim.Tamamla(); };
            // Without a relay the comma expression still runs the change and then gives 0, so both
            // branches complete it.
            turlar = sayilan ? sayilan->Count(tamamla) : (tamamla(), 0);
            if (d == QLatin1String("completed"))
                deyimler = db.StatementCount() - bas;
        }
        EXPECT_FALSE(db.InTransaction());
        const QStringList sonra = Rows(kJournalLines);
        if (d == QLatin1String("commit refused")) {
            EXPECT_FALSE(tamam);
            EXPECT_EQ(sonra, once);
            // Bread, milk and discount: the new line is out of memory again and the deleted
            // discount is back.
            EXPECT_EQ(t.RecordCount(), 3);
            EXPECT_FALSE(m_mesajlar.All().isEmpty()) << "the refusal is shown";
            // Disarmed first, so the next statement shows the state of the session and not another
            // planned failure.
            db.FailStatementForTesting(0);
            EXPECT_TRUE(db.Exec(QStringLiteral("SELECT 1"))) << "the session goes on";
            continue;
        }
        ASSERT_TRUE(tamam) << m_mesajlar.Texts().join(';').toStdString();
        EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join(';').toStdString();
        if (d != QLatin1String("header gone")) {
            if (d == QLatin1String("completed") && sayilan) {
                // Edit, deletion, new line and commit together cost one wait for the server.
                EXPECT_EQ(turlar, 1);
            }
            QList<int> kalan;
            for (const QString &satir : sonra)
                kalan << satir.section(QLatin1Char('|'), 0, 0).toInt();
            EXPECT_EQ(kalan, (QList<int>{ekmek, sut, yeni}));
            // Column 7 of the snapshot is PRICE; the first row is the bread with its new price.
            EXPECT_EQ(sonra.first().section(QLatin1Char('|'), 7, 7), QStringLiteral("16"))
                << qPrintable(sonra.first());
            continue;
        }
        // The new header holds the change's new line; nothing went in under none.
        EXPECT_EQ(Count(QStringLiteral("BV_TMPSTFICHE")), 1);
        EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("STFICHEREF = 0")), 0);
        // The join finds lines by their header, so the result says that the new header holds the
        // new line and none of the earlier ones.
        EXPECT_EQ(Rows(QStringLiteral("SELECT L.LINENR FROM BV_TMPSTLINE L JOIN BV_TMPSTFICHE H "
                                      "ON H.LOGICALREF = L.STFICHEREF")),
                  QStringList{QString::number(yeni)});
        // The document has noted the header it made, so its next line goes under the same one.
        EXPECT_TRUE(b->GunlukBaslikVar);
    }
}

RUVO_ENGINE_TEST_SUITE(ReceiptJournal);
RUVO_ENGINE_TEST_SUITE(ReceiptJournalErrType);
