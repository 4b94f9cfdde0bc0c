/*
 * Checks how stored documents get back onto the sales screen: a held one is moved into this
 * register's journal and its stored rows deleted, while a completed one is copied and stays as it
 * was. The Recall fixture writes documents with plain INSERT statements, Load runs
 * BelgeyiSatisaYukle on an empty sale, and the tests compare the memory lines, the BV_TMP journal
 * tables and the rows left behind. Further tests cover the list of sales offered for copying, its
 * filter, the picker form and the menu entries that join picker and load.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "GridView.h"
#include "ModalHelpers.h"
#include "SalesMenuEntries.h"
#include "UnitSalesWaiting.h"
#include "WaitPanel.h"

#include "Connections.h"
#include "DocumentRecall.h"
#include "ReceiptJournalFixture.h"
#include "SaleCopyList.h"
#include "UnitSalesCopy.h"

// A held document brought back onto the sales screen and a completed sale
// copied onto it, on a real store: what memory holds, what the journal holds,
// and what is left of the stored rows.

namespace {

// One row for BV_STLINE, given by position in the tests. Totals of discounts are stored positive
// here, and the load turns them negative in memory: 4.25 becomes -4.25. CONVFACT1 and CONVFACT2
// end up as the single CONVFACT of the memory line.
struct StoredLine
{
    int lineType;
    int itemRef;
    double amount, netAmount, price, vat, disc1, total, vatBase, vatAmount;
    const char *disc1Code;
    const char *reservedText;
    double convFact1, convFact2;
};

class Recall : public JournalTest
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        // Points the process-wide local connection at this test's store; TearDown clears it again
        // before the base class takes its turn.
        SetLocalConnection(&Store());
    }
    void TearDown() override
    {
        SetLocalConnection(nullptr);
        JournalTest::TearDown();
    }

    qint64 Insert(const QString &sql, const SqlParams &params)
    {
        Query q(Store());
        // A failed insert is reported here but does not stop the test; the caller then gets 0 as
        // the key.
        const auto key = q.InsertReturningKey(sql, params);
        EXPECT_TRUE(key.has_value()) << q.LastError().toStdString();
        return key.value_or(0);
    }

    // A stored document of register "02" with its lines.
    qint64 Document(int cancelled, int type, const QDateTime &date, const QString &card,
                    const QList<StoredLine> &lines, const QUuid &guid = QUuid::createUuid(),
                    const QString &barcode = QStringLiteral("1234567890123456"),
                    const QString &barcode2 = QStringLiteral("12345678901234"))
    {
        // CANCELLED is 0 for a completed, 1 for a cancelled and 2 for a held document. The receipt
        // number holds a percent sign, an underscore and a quote, characters with a meaning of
        // their own in SQL.
        const qint64 ref = Insert(
            QStringLiteral(
                "INSERT INTO BV_STFICHE (KSCODE, OPERATIONTYPE, CANCELLED, TYPE_, FICHETYPE, "
                "DOCSTATE, APPROVETYPE, PTYPE, DATE_, CREATEDDATE, CUSTCARDNO, CONTROLGUID, "
                "FICHEBARCODE, FICHEBARCODE2, LOGOCLREF, LOGOCRMREF, NETTOTAL, RECEIPTNR, DOCNO) "
                "VALUES ('02', 1, :C, :T, 1, 1, 2, 0, :D, :D, :K, :G, :B1, :B2, 77, 78, 100, "
                ":NR, :DN)"),
            {{QStringLiteral("C"), cancelled},
             {QStringLiteral("T"), type},
             {QStringLiteral("D"), date},
             {QStringLiteral("K"), card},
             {QStringLiteral("G"), guid},
             {QStringLiteral("B1"), barcode},
             {QStringLiteral("B2"), barcode2},
             {QStringLiteral("NR"), QStringLiteral("A%_'1")},
             {QStringLiteral("DN"), QStringLiteral("D-") + QString::number(type)}});
        for (const StoredLine &l : lines) {
            // Price and total are each bound once and used for both the local and the currency
            // column, which fits since the lines are in TRY at rate 1.
            Insert(QStringLiteral(
                       "INSERT INTO BV_STLINE (STFICHEREF, LINETYPE, ITEMREF, VARIANTREF, AMOUNT, "
                       "NETAMOUNT, PRICE, CURRSELLPRICE, VAT, DISC1, TOTAL, CURRTOTAL, VATMATRAH, "
                       "VATAMNT, DISC1CODE, RESERVEDTEXT, CONVFACT1, CONVFACT2, DELIVERYTYPE, "
                       "BARCODE, SELLCURRCODE, SELLCURRTYPE, SELLCURRRATE, ADDTAXRATE, "
                       "ADDTAXAMOUNT) VALUES (:R, :LT, :I, 0, :A, :NA, :P, :P, :V, :D1, :T, :T, "
                       ":VM, :VA, :DC, :RT, :F1, :F2, 1, 'BRK', 'TRY', 160, 1, 0, 0)"),
                   {{QStringLiteral("R"), ref},
                    {QStringLiteral("LT"), l.lineType},
                    {QStringLiteral("I"), l.itemRef},
                    {QStringLiteral("A"), l.amount},
                    {QStringLiteral("NA"), l.netAmount},
                    {QStringLiteral("P"), l.price},
                    {QStringLiteral("V"), l.vat},
                    {QStringLiteral("D1"), l.disc1},
                    {QStringLiteral("T"), l.total},
                    {QStringLiteral("VM"), l.vatBase},
                    {QStringLiteral("VA"), l.vatAmount},
                    {QStringLiteral("DC"), QString::fromUtf8(l.disc1Code)},
                    {QStringLiteral("RT"), QString::fromUtf8(l.reservedText)},
                    {QStringLiteral("F1"), l.convFact1},
                    {QStringLiteral("F2"), l.convFact2}});
        }
        return ref;
    }
    qint64 FirstLineRef(qint64 doc)
    {
        // Serial numbers hang on a line by its reference; the lowest one is taken as the line
        // inserted first.
        const QStringList r =
            Rows(QStringLiteral("SELECT MIN(LOGICALREF) FROM BV_STLINE WHERE STFICHEREF = :R"),
                 {{QStringLiteral("R"), doc}});
        return r.isEmpty() ? 0 : r.first().toLongLong();
    }
    void Payment(qint64 doc, int type, double total)
    {
        Insert(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL, CURTOTAL, "
                              "TRANSCURRTYPE, LOGOCLREF) VALUES (:R, :T, :A, :A, 160, 77)"),
               {{QStringLiteral("R"), doc},
                {QStringLiteral("T"), type},
                {QStringLiteral("A"), total}});
    }
    void Installment(qint64 doc, double total)
    {
        // The LOGOCRMREF of 79 differs from the header's 78, which shows in the recalled sale
        // which row the reference was taken from.
        Insert(QStringLiteral("INSERT INTO BV_PAYTRANS (STFICHEREF, CASHTYPE, DUEDATE, LOGOCLREF, "
                              "LOGOCRMREF, TOTAL) VALUES (:R, 6, :D, 77, 79, :A)"),
               {{QStringLiteral("R"), doc},
                {QStringLiteral("D"), QDateTime(QDate(2026, 4, 5), QTime(0, 0))},
                {QStringLiteral("A"), total}});
    }
    void Serial(qint64 doc, qint64 line, const QString &serial)
    {
        Insert(QStringLiteral("INSERT INTO BV_SLTRANS (TYPE_, STFICHEREF, STLINEREF, ITEMREF, "
                              "SERIALREF, SERIALNO) VALUES (0, :R, :L, 1001, 5, :S)"),
               {{QStringLiteral("R"), doc},
                {QStringLiteral("L"), line},
                {QStringLiteral("S"), serial}});
    }
    int Held(qint64 doc)
    {
        // Adds the header, counted while it is still held, to the lines. 0 thus means that both
        // are gone; a held document with five lines starts at 6.
        return Count(QStringLiteral("BV_STFICHE"),
                     QStringLiteral("CANCELLED = 2 AND LOGICALREF = ") + QString::number(doc)) +
               Count(QStringLiteral("BV_STLINE"),
                     QStringLiteral("STFICHEREF = ") + QString::number(doc));
    }
    // The memory lines as "type|name|total|related".
    static QStringList Lines(TSatisBelgesi &b)
    {
        QStringList out;
        // The walk leaves the cursor behind the last line, so callers go to a record again before
        // they read fields.
        MemTable &t = b.dxMemSatis;
        for (t.First(); !t.Eof(); t.Next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(t.FieldByName(QStringLiteral("LINETYPE")).AsInteger())
                       .arg(t.FieldByName(QStringLiteral("ITEMNAME")).AsString())
                       .arg(t.FieldByName(QStringLiteral("TOTAL")).AsFloat())
                       .arg(t.FieldByName(QStringLiteral("RELATEDLINENR")).AsInteger());
        return out;
    }
    TBelgeYuklemeSonucu Load(Belge &b, qint64 ref, TBelgeYuklemeTuru tur, QString *error = nullptr)
    {
        // The hooks are copied for this one call, so the customer hook can write into the given
        // document without changing m_ekran. A test may also change m_ekran while the load runs,
        // and this load keeps its own set.
        TFisGunluguEkrani e = m_ekran;
        Belge *p = &b;
        e.MusteriAlanlariniYaz = [p, this](const QString &ad, const QString &kartNo,
                                           const QString &tip) {
            p->kartNo = kartNo;
            m_customer = ad + QLatin1Char('/') + tip;
        };
        QString hata;
        const TBelgeYuklemeSonucu r = BelgeyiSatisaYukle(*b, int(ref), tur, e, hata);
        if (error)
            *error = hata;
        return r;
    }

    const QString m_guid = QStringLiteral("1f0e7a52-3c1d-4b6f-9a0e-2d4c5b6a7f80");
    TFisGunluguEkrani m_ekran;
    QString m_customer;
};

} // namespace

TEST(RecallRules, UnitFactorsStoredGuidsAndPaymentInfoNames)
{
    const struct
    {
        // The factor is f2 / f1, with a missing value taken as 1: 0 and 12 give 12, while 12 and 0
        // give 1/12 rounded to eight places. 0.004 counts as missing too, otherwise 5 / 0.004
        // would give 1250.
        double f1, f2, expected;
    } factors[] = {{0, 12, 12}, {0, 0, 1}, {12, 0, 0.08333333}, {2, 3, 1.5}, {0.004, 5, 5}};
    for (const auto &f : factors)
        EXPECT_DOUBLE_EQ(BirimKatsayisi(f.f1, f.f2), f.expected) << f.f1 << " " << f.f2;

    const QUuid g = QUuid::fromString(QStringLiteral("{1f0e7a52-3c1d-4b6f-9a0e-2d4c5b6a7f80}"));
    // Stored text may come with braces, without them or with blanks around it; text that is no
    // GUID gives a null one instead of an error.
    const struct
    {
        const char *text;
        QUuid expected;
    } guids[] = {{"1f0e7a52-3c1d-4b6f-9a0e-2d4c5b6a7f80", g},
                 {"{1f0e7a52-3c1d-4b6f-9a0e-2d4c5b6a7f80}", g},
                 {"  1f0e7a52-3c1d-4b6f-9a0e-2d4c5b6a7f80 ", g},
                 {"not a guid", QUuid()},
                 {"", QUuid()}};
    for (const auto &c : guids)
        EXPECT_EQ(SaklananSatirGuidi(QString::fromUtf8(c.text)), c.expected) << c.text;

    // A type without a name, here 5, gives an empty string.
    const struct
    {
        int type;
        const char *name;
    } names[] = {{0, "Nakit Ödenen"},
                 {1, "Kredi Kartlı Ödenen"},
                 {2, "Müşteri Çeki ile Ödenen"},
                 {3, "Senet ile Ödenen"},
                 {4, "Puan ile Ödenen"},
                 {6, "Hediye Çeki ile Ödenen"},
                 {10, "Normal Açık Hesap"},
                 {11, "Sipariş Açık Hesap"},
                 {9000, "Taksit"},
                 {5, ""}};
    for (const auto &n : names)
        EXPECT_EQ(OdemeBilgiSatiriAdi(n.type), QString::fromUtf8(n.name)) << n.type;
}

TEST_P(Recall, AHeldDocumentComesBackIntoTheJournalAndLeavesTheStore)
{
    const QUuid guid = QUuid::createUuid();
    // The amounts fit together: 30 + 42.50, less 10 % of 42.50 = 4.25, less 5 % of 68.25 = 3.41,
    // plus a charge of 2 gives 66.84, which the payments of 50 and 16.84 cover. The first line's
    // factors 0 and 12 are there for the CONVFACT of 12, and the unreadable GUID text of the
    // second for the new GUID it has to get.
    const qint64 doc =
        Document(2, 0, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), QStringLiteral("900000000001"),
                 {{0, 1001, 2, 2, 15, 1, 0, 30, 29.7, 0.3, "",
                   "1f0e7a52-3c1d-4b6f-9a0e-2d4c5b6a7f80", 0, 12},
                  {0, 1002, 1, 1, 42.5, 1, 0, 42.5, 42.08, 0.42, "", "no guid", 1, 1},
                  {2, 0, 0, 1, 0, 0, 10, 4.25, 4.21, 0.04, "IND", "", 1, 1},
                  {10, 0, 0, 1, 0, 0, 5, 3.41, 3.38, 0.03, "", "", 1, 1},
                  {14, 0, 0, 1, 0, 1, 0, 2, 1.98, 0.02, "KARGO", "", 1, 1}},
                 guid);
    Serial(doc, FirstLineRef(doc), QStringLiteral("SN-7"));
    Payment(doc, 0, 50);
    Payment(doc, 1, 16.84);
    Installment(doc, 10);

    Belge &b = YeniBelge();
    b->SatisDurumu = 0;
    ASSERT_EQ(Load(b, doc, TBelgeYuklemeTuru::BekleyenBelge), TBelgeYuklemeSonucu::Yuklendi);

    EXPECT_EQ(Lines(*b), (QStringList{
                             "0|Ekmek 350 g|30|0",
                             "0|Tam Yağlı Süt 1 L|42.5|0",
                             "2|Satır indirimi|-4.25|2",
                             "99||0|0",
                             "10|Belge indirimi|-3.41|0",
                             "99||0|0",
                             "14|KARGO|2|2",
                             "99||0|0",
                             "99||0|0",
                             "98|Nakit Ödenen|50|0",
                             "98|Kredi Kartlı Ödenen|16.84|0",
                             "98|Taksit|10|0",
                         }));
    MemTable &t = b->dxMemSatis;
    ASSERT_TRUE(t.GotoRecId(1));
    // The first line keeps its stored GUID; the second had no readable one and has to get a fresh
    // one that is not the first line's.
    EXPECT_EQ(t.FieldByName(QStringLiteral("ECRGUID")).AsGuid(),
              QUuid::fromString(QLatin1Char('{') + m_guid + QLatin1Char('}')));
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("CONVFACT")).AsFloat(), 12);
    const QUuid firstGuid = t.FieldByName(QStringLiteral("GUID")).AsGuid();
    ASSERT_TRUE(t.GotoRecId(2));
    const QUuid second = t.FieldByName(QStringLiteral("ECRGUID")).AsGuid();
    EXPECT_FALSE(second.isNull());
    EXPECT_NE(second, QUuid::fromString(QLatin1Char('{') + m_guid + QLatin1Char('}')));
    ASSERT_TRUE(t.GotoRecId(3));
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("RELATEDSTTOTAL")).AsFloat(), 42.5);
    EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("RATE")).AsFloat(), 10);

    ASSERT_EQ(b->dxMemSLTrans.RecordCount(), 1);
    b->dxMemSLTrans.First();
    // In memory a serial number is tied to its line by the line's GUID and not by the stored line
    // reference, so it has to carry the GUID the line got in this load.
    EXPECT_EQ(b->dxMemSLTrans.FieldByName(QStringLiteral("SatisGuid")).AsGuid(), firstGuid);
    EXPECT_EQ(b->dxMemSLTrans.FieldByName(QStringLiteral("SERIALNO")).AsString(), "SN-7");
    EXPECT_EQ(b->dxMemOdeme.RecordCount(), 3);

    // The header of the held document
    EXPECT_EQ(b->tmpCONTROLGUID, guid);
    EXPECT_EQ(b->strFICHEBARCODE, "1234567890123456");
    EXPECT_EQ(b->strFICHEBARCODE2, "12345678901234");
    EXPECT_EQ(b->iBelgeninOnayDurumu, odOnaylandi);
    EXPECT_EQ(b->FBelgeDurumu, bdKapali);
    EXPECT_EQ(b->FEvrakTipi, evFis);
    EXPECT_TRUE(b->pbl_boolBelgeBekletmedenGelen);
    EXPECT_TRUE(b->boolBelgedeIndirimVar);
    EXPECT_TRUE(b->boolBelgedeMasrafVar);
    EXPECT_TRUE(b->boolTaksitHareketiVarMi);
    // 2 after a recall with payments; the test without payments expects 1.
    EXPECT_EQ(b->SatisDurumu, 2);
    EXPECT_EQ(b->iMusteriKartCariRef, 77);
    EXPECT_EQ(b->iMusteriKartCrmRef, 79); // the installment row's
    EXPECT_EQ(b.kartNo, "900000000001");
    EXPECT_EQ(m_customer, QStringLiteral("Ayşe Yılmaz/Şahıs"));
    EXPECT_FALSE(b->boolFisKopyalandi);

    // Held rows gone, the sale in this register's journal under the same GUID.
    EXPECT_EQ(Held(doc), 0);
    // Held does not count the serial number rows, so they are checked separately.
    EXPECT_EQ(
        Count(QStringLiteral("BV_SLTRANS"), QStringLiteral("STFICHEREF = ") + QString::number(doc)),
        0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT KSCODE, CONTROLGUID FROM BV_TMPSTFICHE")),
              QStringList{QStringLiteral("01|") + Dialect::GuidText(guid)});
    // Separators and payment info lines stay in memory, so five of the twelve rows reach the
    // journal, with the discounts positive again.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LINETYPE, TOTAL FROM BV_TMPSTLINE ORDER BY LOGICALREF")),
              (QStringList{"0|30", "0|42.5", "2|4.25", "10|3.41", "14|2"}));
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSLTRANS")), 1);
    // Two, not three: the installment is a row of dxMemOdeme in memory, but its journal row is in
    // BV_TMPPAYTRANS.
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTPAYMENT")), 2);
    // An installment sale keeps a movement of every payment in the journal.
    EXPECT_EQ(Count(QStringLiteral("BV_TMPPAYTRANS")), 3);
    // The load has to leave the journal hook in place, or lines added afterwards would not be
    // journalled.
    EXPECT_TRUE(t.BeforePost != nullptr);
}

TEST_P(Recall, WithoutPaymentsThereAreNoSeparatorsOrInfoLines)
{
    const qint64 doc = Document(2, 0, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), QString(),
                                {{0, 1001, 1, 1, 15, 1, 0, 15, 14.85, 0.15, "", "", 1, 1}});
    // An assignment sale comes back with the screen's document kind.
    QString error;
    ASSERT_TRUE(Store().Exec(QStringLiteral("UPDATE BV_STFICHE SET FICHETYPE = 3"), {}, &error));
    Belge &b = YeniBelge();
    b->SatisDurumu = 0;
    // Differs from the stored kind, so the check below shows that the screen's own kind was kept.
    b->FEvrakTipi = evEFatura;
    ASSERT_EQ(Load(b, doc, TBelgeYuklemeTuru::BekleyenBelge), TBelgeYuklemeSonucu::Yuklendi);
    EXPECT_EQ(Lines(*b), QStringList{"0|Ekmek 350 g|15|0"});
    EXPECT_EQ(b->FEvrakTipi, evEFatura);
    EXPECT_EQ(b->SatisDurumu, 1);
    EXPECT_FALSE(b->boolBelgedeIndirimVar);
    EXPECT_EQ(Held(doc), 0);
}

TEST_P(Recall, ATillThatComesSecondGetsTheMessageAndAnEmptyScreen)
{
    const qint64 doc = Document(2, 0, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), QString(),
                                {{0, 1001, 1, 1, 15, 1, 0, 15, 14.85, 0.15, "", "", 1, 1}});
    QString error;
    // The second till gets a connection of its own, since two loads nested on one connection would
    // share its transaction.
    std::unique_ptr<Database> other = Database::Connect(Store().Settings(), error);
    ASSERT_TRUE(other) << error.toStdString();

    // Till "02" takes the document while till "01" is still loading it.
    Belge &first = YeniBelge();
    first->SatisDurumu = 0;
    Belge &second = YeniBelge();
    second->SatisDurumu = 0;
    second->LokalBaglantiyiAyarla(other.get());
    TBelgeYuklemeSonucu secondResult = TBelgeYuklemeSonucu::Hata;
    // Runs the second till's whole load from a screen hook, in the middle of the first till's
    // load. The hook clears itself in m_ekran first, so the inner Load, which copies m_ekran, does
    // not start a third one. The running hook is not touched by that, because the outer Load works
    // on its copy. KSCODE is switched around the inner load since both tills share the one session
    // of this process.
    m_ekran.MusteriDisplayPanelGuncelle = [&] {
        m_ekran.MusteriDisplayPanelGuncelle = nullptr;
        Session().KSCODE = QStringLiteral("02");
        secondResult = Load(second, doc, TBelgeYuklemeTuru::BekleyenBelge);
        Session().KSCODE = QStringLiteral("01");
    };
    // The till that started first loses: the held rows are gone when it comes to take them, and
    // its lines, GUID and SatisDurumu have to be empty again.
    EXPECT_EQ(Load(first, doc, TBelgeYuklemeTuru::BekleyenBelge), TBelgeYuklemeSonucu::BaskaKasada);
    EXPECT_EQ(secondResult, TBelgeYuklemeSonucu::Yuklendi);
    EXPECT_TRUE(first->dxMemSatis.IsEmpty());
    EXPECT_EQ(first->SatisDurumu, 0);
    EXPECT_TRUE(first->tmpCONTROLGUID.isNull());
    EXPECT_EQ(second->dxMemSatis.RecordCount(), 1);
    // One live sale: the journal of till "02", nothing held, nothing of till "01".
    EXPECT_EQ(Rows(QStringLiteral("SELECT KSCODE FROM BV_TMPSTFICHE")), QStringList{"02"});
    EXPECT_EQ(Held(doc), 0);

    // Afterwards the list no longer offers it.
    Belge &late = YeniBelge();
    late->SatisDurumu = 0;
    EXPECT_EQ(Load(late, doc, TBelgeYuklemeTuru::BekleyenBelge), TBelgeYuklemeSonucu::BaskaKasada);
    EXPECT_TRUE(late->dxMemSatis.IsEmpty());
}

TEST_P(Recall, AFailureOnTheWayKeepsTheHeldDocumentAndEmptiesTheScreen)
{
    const struct
    {
        const char *name;
        bool dropInstallments; // a read fails
        bool refuseLines;      // the journal refuses the lines
    } cases[] = {{"read", true, false}, {"journal", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 doc = Document(2, 0, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), QString(),
                                    {{0, 1001, 1, 1, 15, 1, 0, 15, 14.85, 0.15, "", "", 1, 1}});
        Payment(doc, 0, 15);
        // Held is compared with its value before the load, the header plus one line, so both rows
        // have to survive.
        const int held = Held(doc);
        QString error;
        if (c.dropInstallments) {
            // Renaming the table makes the read of the installments fail in the database itself;
            // it is named back at the end of the round for the case that follows.
            ASSERT_TRUE(Store().Exec(QStringLiteral("ALTER TABLE BV_PAYTRANS RENAME TO BV_PT_X"),
                                     {}, &error))
                << error.toStdString();
        }
        // The journal refuses lines of type 0. The loop does not lift this, so the case stands
        // last.
        if (c.refuseLines)
            SatirTipiniReddet(0);
        Belge &b = YeniBelge();
        b->SatisDurumu = 0;
        m_mesajlar.Clear();
        EXPECT_EQ(Load(b, doc, TBelgeYuklemeTuru::BekleyenBelge, &error),
                  TBelgeYuklemeSonucu::Hata);
        EXPECT_EQ(Held(doc), held);
        EXPECT_EQ(Count(QStringLiteral("BV_TMPSTFICHE")), 0);
        EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 0);
        EXPECT_TRUE(b->dxMemSatis.IsEmpty());
        // The table must not stay cut off from its display after a failure, and the journal hook
        // has to be there for the next sale.
        EXPECT_FALSE(b->dxMemSatis.ControlsDisabled());
        EXPECT_TRUE(b->dxMemSatis.BeforePost != nullptr);
        EXPECT_EQ(b->SatisDurumu, 0);
        // Either this routine's caller shows the reason or the journal has shown it.
        EXPECT_TRUE(!error.isEmpty() || !m_mesajlar.Texts().isEmpty());
        if (c.dropInstallments) {
            ASSERT_TRUE(Store().Exec(QStringLiteral("ALTER TABLE BV_PT_X RENAME TO BV_PAYTRANS"),
                                     {}, &error));
        }
    }
}

TEST_P(Recall, ACopyTakesNewGuidsAndBarcodesAndLeavesTheSourceAsItWas)
{
    const QUuid guid = QUuid::createUuid();
    // The first line has an amount of 3 but a net amount of 2, so its total is 2 x 15 = 30. The
    // payment of 68.25 is 30 + 42.50 - 4.25.
    const qint64 doc = Document(
        0, 1, QDateTime(QDate(2026, 3, 1), QTime(9, 0)), QStringLiteral("900000000002"),
        {{0, 1001, 3, 2, 15, 1, 0, 30, 29.7, 0.3, "", "1f0e7a52-3c1d-4b6f-9a0e-2d4c5b6a7f80", 1, 1},
         {0, 1002, 1, 1, 42.5, 1, 0, 42.5, 42.08, 0.42, "", "", 1, 1},
         {2, 0, 0, 1, 0, 0, 10, 4.25, 4.21, 0.04, "IND", "", 1, 1}},
        guid);
    Payment(doc, 0, 68.25);
    // Taken before the copy and compared at the end with the same query: flag, GUID, barcode and
    // number of lines.
    const QStringList before = Rows(
        QStringLiteral("SELECT F.CANCELLED, F.CONTROLGUID, F.FICHEBARCODE, COUNT(L.LOGICALREF) "
                       "FROM BV_STFICHE F JOIN BV_STLINE L ON L.STFICHEREF = F.LOGICALREF "
                       "GROUP BY F.CANCELLED, F.CONTROLGUID, F.FICHEBARCODE"));

    Belge &b = YeniBelge();
    b->SatisDurumu = 0;
    ASSERT_EQ(Load(b, doc, TBelgeYuklemeTuru::SatisKopyasi), TBelgeYuklemeSonucu::Yuklendi);
    EXPECT_EQ(Lines(*b), (QStringList{"0|Ekmek 350 g|30|0", "0|Tam Yağlı Süt 1 L|42.5|0",
                                      "2|Satır indirimi|-4.25|2", "99||0|0", "99||0|0",
                                      "98|Nakit Ödenen|68.25|0"}));
    MemTable &t = b->dxMemSatis;
    ASSERT_TRUE(t.GotoRecId(1));
    EXPECT_EQ(t.FieldByName(QStringLiteral("CANCELLED")).AsInteger(), 1); // 2 of 3 left
    // Unlike a recall, a copy is a new sale: even a valid stored GUID is replaced, since the
    // source keeps it.
    EXPECT_NE(t.FieldByName(QStringLiteral("ECRGUID")).AsGuid(),
              QUuid::fromString(QLatin1Char('{') + m_guid + QLatin1Char('}')));
    ASSERT_TRUE(t.GotoRecId(2));
    EXPECT_EQ(t.FieldByName(QStringLiteral("CANCELLED")).AsInteger(), 0);
    ASSERT_TRUE(t.GotoRecId(3));
    EXPECT_FALSE(t.FieldByName(QStringLiteral("ECRGUID")).AsGuid().isNull());
    EXPECT_TRUE(b->boolFisKopyalandi);
    EXPECT_FALSE(b->pbl_boolBelgeBekletmedenGelen);
    EXPECT_EQ(b->FBelgeTipi, 1);
    EXPECT_FALSE(b->tmpCONTROLGUID.isNull());
    EXPECT_NE(b->tmpCONTROLGUID, guid);
    EXPECT_NE(b->strFICHEBARCODE, "1234567890123456");
    EXPECT_NE(b->strFICHEBARCODE2, "12345678901234");
    EXPECT_TRUE(t.BeforePost != nullptr);

    // The copy lives in the journal like a sale rung up; the source is untouched.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT CONTROLGUID, FICHEBARCODE FROM BV_TMPSTFICHE")),
        QStringList{Dialect::GuidText(b->tmpCONTROLGUID) + QLatin1Char('|') + b->strFICHEBARCODE});
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 3);
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT F.CANCELLED, F.CONTROLGUID, F.FICHEBARCODE, COUNT(L.LOGICALREF) "
                  "FROM BV_STFICHE F JOIN BV_STLINE L ON L.STFICHEREF = F.LOGICALREF "
                  "GROUP BY F.CANCELLED, F.CONTROLGUID, F.FICHEBARCODE")),
              before);
}

TEST_P(Recall, TheCopyListHoldsTheCompletedSalesOfThirtyDaysNewestFirst)
{
    // The clock stands at 5 March 2026 14:30.
    const QDate today(2026, 3, 5);
    // The window opens at midnight thirty days back: one second past it on day 30 is listed,
    // 23:59:59 on day 31 is not.
    const struct
    {
        int cancelled, type;
        QDateTime date;
        bool listed;
    } docs[] = {
        {0, 0, QDateTime(today.addDays(-30), QTime(0, 0, 1)), true},
        {0, 0, QDateTime(today.addDays(-31), QTime(23, 59, 59)), false},
        {0, 1, QDateTime(today, QTime(9, 0)), true},
        {0, 4, QDateTime(today, QTime(9, 0)), true},
        {0, 5, QDateTime(today, QTime(9, 0)), true},
        {0, 2, QDateTime(today, QTime(9, 0)), false},  // a return
        {0, 11, QDateTime(today, QTime(9, 0)), false}, // a stock slip
        {1, 0, QDateTime(today, QTime(9, 0)), false},  // cancelled
        {2, 0, QDateTime(today, QTime(9, 0)), false},  // held
    };
    QStringList expected;
    for (const auto &d : docs) {
        const qint64 ref = Document(d.cancelled, d.type, d.date, QString(), {});
        // Later inserts are put in front. Three of the listed documents share the same time, so
        // among them the list is expected to give the higher reference first.
        if (d.listed)
            expected.prepend(QString::number(ref));
    }
    MemTable list;
    QString error;
    ASSERT_TRUE(KopyalanacakSatislariAc(Store(), list, error)) << error.toStdString();
    QStringList refs;
    for (list.First(); !list.Eof(); list.Next())
        refs << list.FieldByName(QStringLiteral("LOGICALREF")).AsString();
    EXPECT_EQ(refs, expected);
    // The last row is the document inserted first, whose type 0 gives this name.
    list.Last();
    EXPECT_EQ(list.FieldByName(QStringLiteral("BELGETIPI")).AsString(),
              QStringLiteral("Perakende Satış Faturası"));
}

TEST(CopyFilter, MatchesLiterallyAndTheTurkishWay)
{
    MemTable t;
    t.SetFields({{QStringLiteral("CUSTOMERCARDNO"), FieldType::String, 20},
                 {QStringLiteral("CUSTOMERNAME"), FieldType::String, 20},
                 {QStringLiteral("CUSTOMERSURNAME"), FieldType::String, 20},
                 {QStringLiteral("RECEIPTNR"), FieldType::String, 20},
                 {QStringLiteral("DOCNO"), FieldType::String, 20},
                 {QStringLiteral("FICHEBARCODE"), FieldType::String, 20},
                 {QStringLiteral("FICHEBARCODE2"), FieldType::String, 20}});
    t.Open();
    // The values follow the order of SetFields. The receipt number holds characters that an SQL
    // pattern would read as wildcards, and the name a dotless I.
    t.AppendRows(
        {{"900000000001", "IŞIK", "Yılmaz", "A%_'1", "D-0", "1111222233334444", "99998888777766"}});
    t.First();
    const struct
    {
        const char *name;
        TSatisKopyaFiltresi filter;
        bool passes;
    } cases[] = {
        {"nothing", {}, true},
        {"name in other case", {.MusteriAdi = "ışı"}, true},
        {"dotless and dotted i differ", {.MusteriAdi = "isi"}, false},
        {"surname", {.MusteriSoyadi = "YIL"}, true},
        {"card", {.KartNo = "0001"}, true},
        {"percent is no wildcard", {.BelgeNo = "A%"}, true},
        {"percent alone", {.BelgeNo = "%1"}, false},
        {"underscore is no wildcard", {.BelgeNo = "_X"}, false},
        {"quote", {.BelgeNo = "'1"}, true},
        {"template number", {.BelgeNoSablon = "d-0"}, true},
        {"first barcode", {.FisBarkodu = "22223333"}, true},
        {"second barcode with 14 digits", {.FisBarkodu = "99998888777766"}, true},
        {"second barcode part", {.FisBarkodu = "9999888877"}, false},
        {"two boxes, one misses", {.MusteriAdi = "ışık", .MusteriSoyadi = "kaya"}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.filter.Uyar(t), c.passes) << c.name;
}

TEST_P(Recall, ThePickerFiltersClearsAndChoosesTheRow)
{
    const qint64 older = Document(0, 0, QDateTime(QDate(2026, 3, 4), QTime(9, 0)),
                                  QStringLiteral("900000000001"), {});
    const qint64 newer = Document(0, 0, QDateTime(QDate(2026, 3, 5), QTime(9, 0)),
                                  QStringLiteral("900000000002"), {});
    // One character is cut from each end of a scanned card number: X900000000002Y becomes
    // 900000000002.
    Session().CUSTCARDCUTFIRST = 1;
    Session().CUSTCARDCUTLAST = 1;
    TformSalesCopy form;
    form.FormShow();
    ASSERT_EQ(form.ADQueryList.RecordCount(), 2);
    QStringList captions;
    for (int c = 0; c < form.cxGrid1->model()->columnCount(); ++c) {
        if (!form.cxGrid1->isColumnHidden(c))
            captions << form.cxGrid1->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(captions, (QStringList{"Tarih", "Kasa Kodu", "Kasiyer Kodu", "Belge Tipi", "Belge No",
                                     "Belge No (Şablon)", "Kart No", "Adı", "Soyadı", "Tutar",
                                     "Fiş Barkodu"}));
    // In a window that is not active, as in a run without a desktop, hasFocus is false for its
    // widgets; focusWidget still names the one that would get the focus.
    EXPECT_TRUE(form.edtMusteriAdi->hasFocus() || form.focusWidget() == form.edtMusteriAdi);

    form.edtMusteriAdi->setText(QStringLiteral("ayş"));
    // Setting the text filters at once, without a key press to start it.
    ASSERT_EQ(form.ADQueryList.RecordCount(), 1);
    form.lblButtons_TamamClick();
    EXPECT_EQ(form.iFisReferansi, older);

    int filterCalls = 0;
    form.edtMusteriSoyadi->setText(QStringLiteral("yıl"));
    // Wraps the form's own filter to count its calls. f takes a copy of the old function first,
    // since the assignment replaces it and the lambda would otherwise call itself. Clearing the
    // boxes must not run the filter, neither for each emptied box nor at the end.
    form.ADQueryList.OnFilterRecord = [&, f = form.ADQueryList.OnFilterRecord](MemTable &t) {
        ++filterCalls;
        return f(t);
    };
    form.lblButtons_TemizleClick();
    EXPECT_EQ(form.ADQueryList.RecordCount(), 2);
    EXPECT_EQ(filterCalls, 0);
    EXPECT_TRUE(form.edtMusteriAdi->text().isEmpty());

    // Enter in "Kart No" cuts the reader's ends off.
    form.edtMusteriKodu->setText(QStringLiteral("X900000000002Y"));
    EXPECT_EQ(form.ADQueryList.RecordCount(), 0);
    // Sends the signal directly, so no key event and no focus are needed.
    QMetaObject::invokeMethod(form.edtMusteriKodu, "returnPressed");
    EXPECT_EQ(form.edtMusteriKodu->text(), QStringLiteral("900000000002"));
    ASSERT_EQ(form.ADQueryList.RecordCount(), 1);
    // Set to 0 so that the reference found below comes from this press and not from the former
    // one.
    form.iFisReferansi = 0;
    form.lblButtons_TamamClick();
    EXPECT_EQ(form.iFisReferansi, newer);

    // "Tamam" on an empty list chooses nothing.
    form.edtMusteriAdi->setText(QStringLiteral("nobody"));
    EXPECT_EQ(form.ADQueryList.RecordCount(), 0);
    form.iFisReferansi = 0;
    form.lblButtons_TamamClick();
    EXPECT_EQ(form.iFisReferansi, 0);
}

TEST_P(Recall, TheMenuItemsWaitUnderThePanelAndTellWhenAnotherTillWasFirst)
{
    QStringList panel;
    // The service is process-wide and its lambdas write into the local panel list, so the former
    // one is kept and put back at the end.
    const TBeklemePaneliServisi onceki = BeklemePaneliServisiniKur(
        {[&panel](const QString &text, bool) { panel << text; },
         [&panel] { panel << QStringLiteral("closed"); }, nullptr, nullptr});
    // The panel is expected once a document was chosen, even if another till has taken it, and has
    // to be closed again; leaving the picker shows no panel and keeps the menu open.
    const struct
    {
        const char *name;
        const char *button;
        bool takenMeanwhile;
        TMenuSonu result;
        int lines;
        QStringList messages;
        QStringList panel;
    } cases[] = {
        {"chosen",
         "lblButtons_Tamam",
         false,
         TMenuSonu::Kapanir,
         1,
         {},
         {"Lütfen bekleyin...", "closed"}},
        {"taken",
         "lblButtons_Tamam",
         true,
         TMenuSonu::Kapanir,
         0,
         {"Belge başka bir kasada açılmış."},
         {"Lütfen bekleyin...", "closed"}},
        {"nothing chosen", "lblButtons_Vazgec", false, TMenuSonu::AcikKalir, 0, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // The sale recalled by the case before still lives in the journal; it has to go before the
        // next one is loaded.
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_TMPSTLINE"), {}, &error));
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_TMPSTFICHE"), {}, &error));
        const qint64 doc = Document(2, 0, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), QString(),
                                    {{0, 1001, 1, 1, 15, 1, 0, 15, 14.85, 0.15, "", "", 1, 1}});
        panel.clear();
        m_mesajlar.Clear();
        Belge &b = YeniBelge();
        b->SatisDurumu = 0;
        const bool taken = c.takenMeanwhile;
        const char *button = c.button;
        AnswerModalOf<TformSalesWaiting>([this, taken, button, doc](TformSalesWaiting *form) {
            // The picker is already open when this runs, so deleting the header here acts as
            // another till taking the document between its listing and the load.
            if (taken) {
                QString e;
                Store().Exec(
                    QStringLiteral("DELETE FROM BV_STFICHE WHERE LOGICALREF = %1").arg(doc), {},
                    &e);
            }
            Tap(form, button);
        });
        EXPECT_EQ(BelgeGetirIslemi(*b, m_ekran), c.result);
        EXPECT_EQ(b->dxMemSatis.RecordCount(), c.lines);
        EXPECT_EQ(m_mesajlar.Texts(), c.messages);
        EXPECT_EQ(panel, c.panel);
    }

    // "Tamam" on an empty copy list chooses nothing and keeps the menu.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE")));
    Belge &b = YeniBelge();
    b->SatisDurumu = 0;
    AnswerModalOf<TformSalesCopy>([](TformSalesCopy *form) { Tap(form, "lblButtons_Tamam"); });
    EXPECT_EQ(SatisKopyalaIslemi(*b, m_ekran), TMenuSonu::AcikKalir);
    EXPECT_TRUE(b->dxMemSatis.IsEmpty());
    BeklemePaneliServisiniKur(onceki);
}

RUVO_ENGINE_TEST_SUITE(Recall);
