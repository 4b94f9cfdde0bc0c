/*
 * Builds receipts line by line, cancels quantities through MalzemeIptalEt, and checks the receipt
 * in memory against its journal in BV_TMPSTLINE. A cancellation lowers NETAMOUNT on the sold lines
 * and appends a line of type stIptal with negative totals; the sold AMOUNT and TOTAL stay. Every
 * cancellation goes through Iptal, which sets cancel mode and the quantity afresh, because a
 * completed one switches the receipt back to sale. The helpers that read lines move the table's
 * cursor.
 */
#include "ReceiptJournalFixture.h"

#include "Connections.h"
#include "LineAdd.h"
#include "LineCancel.h"

namespace {

const QString kEkmek = QStringLiteral("8691234010013"); // 15.00, VAT 1
const QString kSut = QStringLiteral("8691234010020");   // 42.50, VAT 1

const QString kCokMiktar =
    QStringLiteral("İptal edilecek ürün miktarı, ürünün satış miktarından fazla olmamalıdır.");
const QString kPromosyon = QStringLiteral(
    "İptal edilecek ürüne promosyon uygulandığından ürünün tamamı iptal edilmelidir.");
const QString kBulunamadi = QStringLiteral("İptal edilecek ürün bulunamadı.");

} // namespace

class LineCancel : public JournalTest
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        // The local connection points at this case's store and is cleared again before the base
        // class tears down, so it never refers to a store that is gone.
        SetLocalConnection(&Store());
    }
    void TearDown() override
    {
        SetLocalConnection(nullptr);
        JournalTest::TearDown();
    }

    // Cancels `miktar` of the barcode in cancel entry mode, as the add routine hands it over.
    bool Iptal(TSatisBelgesi &b, const QString &barkod, double miktar)
    {
        // Set for each call, since the previous cancellation has put the mode back to sale and the
        // quantity to 1.
        b.FGirisTipi = gtIptal;
        b.GirilenMiktar = miktar;
        // The work table is new for each call, so no record id or amount from an earlier
        // cancellation is left in it.
        MemTable calisma;
        calisma.AddField(QStringLiteral("dxMemSatisRecID"), FieldType::Integer);
        calisma.AddField(QStringLiteral("AMOUNT"), FieldType::Float);
        calisma.Open();
        m_mesajlar.Clear();
        // Emptied first, so that a text found afterwards was sent by this call.
        m_islemTipi.clear();
        return MalzemeIptalEt(b, m_ekran, calisma, barkod, 1,
                              [this](const QString &metin) { m_islemTipi = metin; });
    }

    // NETAMOUNT (and "c" when cancelled) of the given lines.
    static QString Kalanlar(MemTable &t, const QList<int> &satirlar)
    {
        // Gives one entry per line in the order asked for. The mark means that a line was touched,
        // not that nothing is left: cancelling 1 of 3 gives "2c", the whole line "0c".
        QStringList out;
        for (const int recId : satirlar) {
            t.GotoRecId(recId);
            out << QString::number(t.FieldByName(QStringLiteral("NETAMOUNT")).AsFloat()) +
                       (t.FieldByName(QStringLiteral("CANCELLED")).AsInteger() == 1
                            ? QStringLiteral("c")
                            : QString());
        }
        return out.join(QLatin1Char('|'));
    }

    // The last line when it is a cancellation line: "AMOUNT|PRICE|TOTAL|VATAMNT|VATMATRAH".
    static QString IptalSatiri(MemTable &t)
    {
        // Looks at the last line only, where a cancellation is appended; "(none)" after a refusal
        // therefore shows that no such line was added.
        t.Last();
        if (t.FieldByName(QStringLiteral("LINETYPE")).AsInteger() != stIptal)
            return QStringLiteral("(none)");
        return Satir(t, t.RecId(),
                     {QStringLiteral("AMOUNT"), QStringLiteral("PRICE"), QStringLiteral("TOTAL"),
                      QStringLiteral("VATAMNT"), QStringLiteral("VATMATRAH")});
    }

    TSatirEklemeEkrani m_ekran;
    QString m_islemTipi;
};

// Each case rings up its lines, cancels once, and checks the lines, the message and the entry
// state.
TEST_P(LineCancel, QuantitiesComeFromTheNewestLines)
{
    struct Line
    {
        double qty;
        int discType; // 8: priced by a quantity promotion
    };
    struct Case
    {
        const char *name;
        QList<Line> lines;
        double cancel;
        QString message; // empty: cancelled
        QString remaining;
        QString cancelLine;
    };
    // With three single lines, cancelling 2 empties the last two and leaves the oldest. The new
    // line then reads 2 x 15 = 30, VAT of 1 percent 0.30 and base 30 - 0.30 = 29.70, all negative.
    // A promotion line goes whole or not at all: 1 of 3 is refused, while exactly 3 takes it even
    // though a newer plain line exists. Two promotion lines of 2 and 1 go together when all 3 are
    // cancelled.
    const QList<Case> cases{
        {"two of three single lines",
         {{1, 0}, {1, 0}, {1, 0}},
         2,
         {},
         "1|0c|0c",
         "2|15|-30|-0.3|-29.7"},
        {"part of one line", {{3, 0}}, 1, {}, "2c", "1|15|-15|-0.15|-14.85"},
        {"more than sold", {{1, 0}, {1, 0}}, 3, kCokMiktar, "1|1", "(none)"},
        {"part of a promotion line", {{3, 8}}, 1, kPromosyon, "3", "(none)"},
        {"exactly the promotion line", {{3, 8}, {1, 0}}, 3, {}, "0c|1", "3|15|-45|-0.45|-44.55"},
        {"the whole item over promotion lines",
         {{2, 8}, {1, 8}},
         3,
         {},
         "0c|0c",
         "3|15|-45|-0.45|-44.55"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Belge &b = YeniBelge();
        QList<int> satirlar;
        for (const Line &l : c.lines)
            satirlar << Malzeme(*b, 1001, kEkmek, 15.00, l.qty, 1, l.discType);
        const bool iptal = Iptal(*b, kEkmek, c.cancel);
        EXPECT_EQ(iptal, c.message.isEmpty());
        EXPECT_EQ(m_mesajlar.Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(Kalanlar(b->dxMemSatis, satirlar), c.remaining);
        EXPECT_EQ(IptalSatiri(b->dxMemSatis), c.cancelLine);
        // The sold quantity and total of a line never change.
        b->dxMemSatis.GotoRecId(satirlar.first());
        EXPECT_EQ(b->dxMemSatis.FieldByName(QStringLiteral("AMOUNT")).AsFloat(),
                  c.lines.first().qty);
        EXPECT_EQ(b->dxMemSatis.FieldByName(QStringLiteral("TOTAL")).AsFloat(),
                  15.0 * c.lines.first().qty);
        // Done or refused, the entry is back to sale with a quantity of 1.
        EXPECT_EQ(b->FGirisTipi, gtSatis);
        EXPECT_EQ(b->GirilenMiktar, 1.0);
        EXPECT_EQ(m_islemTipi, QStringLiteral("Satış"));
        // Removes the pending receipt from the journal, so that the next case starts without one.
        ASSERT_TRUE(GeciciBelgeyiSil(BekleyenFisReferansiGetir(&Store()), &Store()));
    }
}

TEST_P(LineCancel, TheJournalFollowsTheCancellation)
{
    Belge &b = YeniBelge();
    const int satir = Malzeme(*b, 1001, kEkmek, 15.00, 3, 1);
    ASSERT_TRUE(Iptal(*b, kEkmek, 1));
    // The remaining line carries the VAT of two units; the cancellation line is stored positive.
    b->dxMemSatis.GotoRecId(satir);
    // VAT follows the remaining quantity: 2 x 0.15 = 0.30, down from 0.45.
    EXPECT_EQ(b->dxMemSatis.FieldByName(QStringLiteral("VATAMNT")).AsFloat(), 0.3);
    // In the journal the sold line keeps 3 and 45 and only NETAMOUNT drops to 2.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT LINENR, LINETYPE, AMOUNT, NETAMOUNT, TOTAL, VATAMNT, "
                            "VAT, DELIVERYTYPE FROM BV_TMPSTLINE ORDER BY LINENR")),
        (QStringList{QStringLiteral("1|0|3|2|45|0.3|1|1"), QStringLiteral("2|1|1|1|15|0.15|1|0")}));

    // After a restart the cancellation line comes back negative.
    Belge &sonra = YeniBelge();
    // Loading has to turn the sign of the stored cancellation line, so that it reads the same as
    // the line in memory before the restart.
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle());
    EXPECT_EQ(IptalSatiri(sonra->dxMemSatis), QStringLiteral("1|15|-15|-0.15|-14.85"));
}

// Discount, charge and promotion lines tied to an item have no meaning without it, so they are
// cancelled along with its last unit.
TEST_P(LineCancel, TheWholeQuantityTakesItsRelatedLines)
{
    Belge &b = YeniBelge();
    const int satir = Malzeme(*b, 1001, kEkmek, 15.00, 1, 1);
    const int indirim = Bagli(*b, stSatirIndirimi, satir, 10, -1.50);
    const int masraf = Bagli(*b, stSatirMasrafi, satir, 1, 2.00);
    const int promosyon = Bagli(*b, stPromosyonSatirIndirimi, satir, 5, -0.75);
    ASSERT_TRUE(Iptal(*b, kEkmek, 1));
    EXPECT_EQ(Kalanlar(b->dxMemSatis, {satir, indirim, masraf, promosyon}),
              QStringLiteral("0c|0c|0c|0c"));
    // The related rows stay in the journal with a quantity of 0. The cancellation line has a
    // NETAMOUNT of its own and is not among the four.
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE"), QStringLiteral("NETAMOUNT = 0")), 4);
}

// Unlike the related lines of the cancelled item, the partner's lines are removed altogether, from
// memory and from the journal.
TEST_P(LineCancel, AKindThreePromotionTakesItsPartnerLineAway)
{
    Belge &b = YeniBelge();
    const int ekmek = Malzeme(*b, 1001, kEkmek, 15.00, 1, 1);
    const int sut = Malzeme(*b, 1002, kSut, 42.50, 1, 1);
    const int sutPromosyon = Bagli(*b, stPromosyonSatirIndirimi, sut, 100, -42.50);
    const int sutIndirim = Bagli(*b, stSatirIndirimi, sut, 10, -4.25);
    const int baskaIndirim = Bagli(*b, stSatirIndirimi, ekmek, 10, -1.50);
    MemTable &t = b->dxMemSatis;
    t.GotoRecId(ekmek);
    // Ties the two items together by hand: the promotion kind is 3 and the reference is the record
    // id of the partner line.
    t.Edit();
    t.FieldByName(QStringLiteral("iPromosyonTipi")).SetValue(3);
    t.FieldByName(QStringLiteral("iMalzemePromoReferansi")).SetValue(sut);
    ASSERT_TRUE(t.Post());

    ASSERT_TRUE(Iptal(*b, kEkmek, 1));
    for (const int gone : {sut, sutPromosyon, sutIndirim})
        EXPECT_FALSE(t.GotoRecId(gone)) << gone;
    EXPECT_TRUE(t.GotoRecId(baskaIndirim));
    // LINENR equals the record id. Removing lines does not renumber the others, and the
    // cancellation line takes the number after the highest one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT LINENR FROM BV_TMPSTLINE ORDER BY LINENR")),
              (QStringList{QString::number(ekmek), QString::number(baskaIndirim),
                           QString::number(baskaIndirim + 1)}));
}

// Prices here exclude VAT, so the base is the full 15 and not the 14.85 of a retail receipt; the
// VAT amount is 0.15 in both.
TEST_P(LineCancel, AVatExclusiveDocumentCancelsTheVatBase)
{
    Belge &b = YeniBelge();
    b->FBelgeTipi = btToptanSatisFaturasi;
    Malzeme(*b, 1001, kEkmek, 15.00, 2, 1);
    ASSERT_TRUE(Iptal(*b, kEkmek, 1));
    EXPECT_EQ(IptalSatiri(b->dxMemSatis), QStringLiteral("1|15|-15|-0.15|-15"));
}

TEST_P(LineCancel, ARefusingDatabaseLeavesTheReceiptAsItWas)
{
    Belge &b = YeniBelge();
    const QList<int> satirlar{Malzeme(*b, 1001, kEkmek, 15.00, 1, 1),
                              Malzeme(*b, 1001, kEkmek, 15.00, 1, 1)};
    // Takes every column before the attempt, so that a change to any field of the two rows would
    // show.
    const QStringList gunluk = Rows(QStringLiteral("SELECT * FROM BV_TMPSTLINE ORDER BY LINENR"));
    // Makes the database reject the cancellation line, so the cancellation fails over that line
    // and changes to the sold lines must be undone too.
    SatirTipiniReddet(stIptal);

    EXPECT_FALSE(Iptal(*b, kEkmek, 2));
    EXPECT_EQ(m_mesajlar.All().size(), 1);
    EXPECT_EQ(b->dxMemSatis.RecordCount(), 2);
    EXPECT_EQ(Kalanlar(b->dxMemSatis, satirlar), QStringLiteral("1|1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM BV_TMPSTLINE ORDER BY LINENR")), gunluk);
}

// Two different refusals: an item that exists but was not sold on this receipt, and a barcode that
// belongs to no item.
TEST_P(LineCancel, AnItemNotOnTheReceipt)
{
    Belge &b = YeniBelge();
    Malzeme(*b, 1002, kSut, 42.50, 1, 1);
    EXPECT_FALSE(Iptal(*b, kEkmek, 1));
    EXPECT_EQ(m_mesajlar.Texts(), QStringList{kBulunamadi});
    EXPECT_FALSE(Iptal(*b, QStringLiteral("0000000000000"), 1));
    EXPECT_EQ(m_mesajlar.Texts(),
              QStringList{QStringLiteral("Bu barkoda sahip malzeme bulunamadı.")});
    EXPECT_EQ(b->FGirisTipi, gtIptal); // an unknown item leaves cancel mode on
}

// Serials go back only when nothing is left of their line, because a part does not say which units
// were returned.
TEST_P(LineCancel, ALineCancelledWholeGivesItsSerialsBackToStock)
{
    const QString kTelefon = QStringLiteral("8691234013014");
    // All three start as sold, with STATUS 1. SN-3 is never put on the receipt and must stay sold
    // throughout; the quote in SN'2 has to survive the statements that change the status.
    for (const char *seri : {"SN-1", "SN'2", "SN-3"})
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO BV_ITMSERIALS (TYPE_, STATUS, SERIALNO, ITEMREF) "
                           "VALUES (0, 1, :S, 1301)"),
            {{QStringLiteral("S"), QString::fromUtf8(seri)}}));
    Belge &b = YeniBelge();
    const int satir = Malzeme(*b, 1301, kTelefon, 12999.00, 2, 20);
    MemTable &t = b->dxMemSatis;
    ASSERT_TRUE(t.GotoRecId(satir));
    t.Edit();
    t.FieldByName(QStringLiteral("SERINOSTATUS")).SetValue(1);
    ASSERT_TRUE(t.Post());
    // The line's GUID is what links the serials to it, through SatisGuid below.
    const QUuid guid = t.FieldByName(QStringLiteral("GUID")).AsGuid();
    MemTable &sl = b->dxMemSLTrans;
    for (const char *seri : {"SN-1", "SN'2"}) {
        sl.Append();
        sl.FieldByName(QStringLiteral("TYPE_")).SetValue(0);
        sl.FieldByName(QStringLiteral("ITEMREF")).SetValue(1301);
        sl.FieldByName(QStringLiteral("SERIALNO")).SetValue(QString::fromUtf8(seri));
        sl.FieldByName(QStringLiteral("SatisGuid")).SetValue(guid);
        ASSERT_TRUE(sl.Post());
    }
    const auto durumlar = [this] {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(QStringLiteral("SELECT SERIALNO, STATUS FROM BV_ITMSERIALS "
                                             "WHERE SERIALNO LIKE 'SN%'")));
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("SERIALNO")).AsString() + QLatin1Char('=') +
                       QString::number(q.FieldByName(QStringLiteral("STATUS")).AsInteger());
        // Sorted here and not in SQL, so the expected order does not depend on how the engine
        // compares the quote and the hyphen.
        out.sort();
        return out.join(QLatin1Char(' '));
    };
    // Part of the line: which unit came back is not known, the serials stay sold.
    ASSERT_TRUE(Iptal(*b, kTelefon, 1));
    EXPECT_EQ(durumlar(), QStringLiteral("SN'2=1 SN-1=1 SN-3=1"));
    EXPECT_EQ(sl.RecordCount(), 2);
    // The rest: both serials are in stock again and off the receipt.
    ASSERT_TRUE(Iptal(*b, kTelefon, 1));
    EXPECT_EQ(durumlar(), QStringLiteral("SN'2=0 SN-1=0 SN-3=1"));
    EXPECT_EQ(sl.RecordCount(), 0);
}

RUVO_ENGINE_TEST_SUITE(LineCancel);
