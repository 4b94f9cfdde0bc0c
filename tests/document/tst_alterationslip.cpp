/*
 * Checks the alteration slip, a second document of TYPE_ 9 that is written to BV_STFICHE and
 * BV_STLINE from the marked lines of a sale. The tests fill the sale's in-memory line table, call
 * TadilatFisiOlustur directly or through the full posting, and compare the stored columns as text
 * joined with a bar. They cover which lines are taken, how a discount is tied to its item, and
 * that a failed write leaves nothing behind.
 */
#include <gtest/gtest.h>

#include "AlterationSlip.h"
#include "SalePosting.h"
#include "SalePostingFixture.h"

namespace {

// One row for dxMemSatis. Type 0 is an item, 2 the discount of the item before it and 98 a display
// row. In an item the rate is its VAT percentage, in a discount the discount percentage, and
// discount amounts are negative.
struct MarkedLine
{
    int lineType;
    int delivered;
    int marked;
    double amount, rate, total, vatBase, vat;
    const char *barcode;
};

class AlterationSlip : public SaleStoreTest
{
protected:
    // Appends without emptying the table first, so it can add lines to a receipt that is already
    // filled, as the posting test does.
    void Fill(TSatisBelgesi &b, std::initializer_list<MarkedLine> lines)
    {
        b.LokalBaglantiyiAyarla(&Store());
        b.tmpCONTROLGUID = QUuid::createUuid();
        b.SatisDurumu = 1;
        for (const MarkedLine &l : lines) {
            MemTable &t = b.dxMemSatis;
            t.Append();
            // PRICE is derived as total / amount, with 0 for lines without an amount, such as
            // discounts, to avoid dividing by zero.
            const auto set = [&](const char *f, const QVariant &v) {
                t.FieldByName(QLatin1String(f)).SetValue(v);
            };
            set("LINETYPE", l.lineType);
            set("TESLIM", l.delivered);
            set("iKonsinye", l.marked);
            set("ITEMREF", l.lineType == 0 ? 1001 : 0);
            set("BARCODE", QString::fromLatin1(l.barcode));
            set("AMOUNT", l.amount);
            set("NETAMOUNT", l.amount);
            set("PRICE", l.amount > 0 ? l.total / l.amount : 0.0);
            set("RATE", l.rate);
            set("TOTAL", l.total);
            set("CURRTOTAL", l.total);
            set("VATMATRAH", l.vatBase);
            set("VATAMNT", l.vat);
            set("VATMATRAH_NOROUND", l.vatBase);
            set("VATAMNT_NOROUND", l.vat);
            set("GUID", QUuid::createUuid());
            t.Post();
        }
    }

    // The spaces around the card number and the explanation are deliberate: the header test
    // expects both trimmed.
    TTadilatFisiDegerleri Values(const QString &barcode)
    {
        TTadilatFisiDegerleri d;
        d.strTadilatFisBarkodu = barcode;
        d.strBaslangicSaati = QStringLiteral("14:10:00");
        d.MusteriKartNo = QStringLiteral(" 900000000001 ");
        d.prv_strFaturaAciklamasi = QStringLiteral(" paça ");
        d.strSaticiKodu = QStringLiteral("S01");
        d.iMusteriKartCrmRef = 3001;
        d.FBelgeDurumu = bdAcik;
        d.FEvrakTipi = evFis;
        d.boolFisKopyalandi = true;
        return d;
    }

    int Slips() { return Rows(QStringLiteral("SELECT 1 FROM BV_STFICHE WHERE TYPE_ = 9")).size(); }
};

} // namespace

TEST_P(AlterationSlip, WritesTheMarkedLinesUnderTheirOwnHeader)
{
    TSatisBelgesi b;
    // Three of the five lines reach the slip. The third is not marked, and the display row is left
    // out although it is marked.
    Fill(b, {
                {0, 0, 1, 1, 20, 100, 83.33, 16.67, "8691234010013"}, // undelivered: an order line
                {2, 1, 1, 0, 10, -10, -8.33, -1.67, ""},              // its line discount
                {0, 1, 0, 2, 20, 30, 25, 5, "8691234010020"},         // not marked
                {0, 1, 1, 1, 10, 50, 45.45, 4.55, "8691234110119"},   // delivered, a box barcode
                {98, 1, 1, 0, 0, 0, 0, 0, ""},                        // display row
            });
    ASSERT_TRUE(TadilatFisiOlustur(b, Values(QStringLiteral("TDL-77"))))
        << m_messages.Texts().join(';').toStdString();
    EXPECT_TRUE(m_messages.All().isEmpty());

    const QStringList header = Rows(QStringLiteral(
        "SELECT LOGICALREF, FICHEBARCODE, DOCSTATE, FICHETYPE, CUSTCARDNO, EXPLANATION, "
        "SALESMANCODE, LOGOCRMREF, ISCOPY, STARTTIME, CANCELLED, OPERATIONTYPE, SENDEINV, "
        "NETTOTAL, TOTALDISCOUNTS, TOTAL FROM BV_STFICHE WHERE TYPE_ = 9"));
    ASSERT_EQ(header.size(), 1);
    const QStringList h = header.first().split(QLatin1Char('|'));
    // Column 0 is the generated key, which the test can't know beforehand, so the comparison
    // starts at 1. It is used below to find the slip's lines.
    EXPECT_EQ(h.mid(1, 12).join(QLatin1Char('|')),
              QStringLiteral("TDL-77|0|1|900000000001|paça|S01|3001|1|14:10:00|0|1|1"));
    // The marked item lines less their discount.
    EXPECT_DOUBLE_EQ(h[13].toDouble(), 140);
    EXPECT_DOUBLE_EQ(h[15].toDouble(), h[13].toDouble() + h[14].toDouble());

    // LOGICALREF order gives the lines as they were written, which the expected indexes depend on.
    const QStringList lines = Rows(
        QStringLiteral("SELECT LINETYPE, DELIVERYTYPE, VAT, DISC1, TOTAL, VATMATRAH, CONVFACT2, "
                       "POINTAMOUNT, LOGICALREF, RELATEDLINEREF FROM BV_STLINE "
                       "WHERE STFICHEREF = :R ORDER BY LOGICALREF"),
        {{QStringLiteral("R"), h[0].toLongLong()}});
    ASSERT_EQ(lines.size(), 3);
    // The discount of -10 is stored as a positive 10 with its 10 percent in DISC1 and no VAT rate.
    // The box barcode gives the last line a CONVFACT2 of 6, where the plain item has 1.
    const struct
    {
        const char *columns;
        int relatedTo; // index of the line it relates to, -1 none
    } expected[] = {
        {"3|0|20|0|100|83.33|1|0", -1},
        {"2|1|0|10|10|8.33|0|0", 0},
        {"0|1|10|0|50|45.45|6|0", -1},
    };
    for (int i = 0; i < 3; ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('|'));
        EXPECT_EQ(cells.mid(0, 8).join(QLatin1Char('|')), QLatin1String(expected[i].columns)) << i;
        // The discount must point at the key its item received in this run, so the expected value
        // is taken from the stored item line, cell 8.
        const QString related = expected[i].relatedTo < 0
                                    ? QStringLiteral("0")
                                    : lines[expected[i].relatedTo].split(QLatin1Char('|'))[8];
        EXPECT_EQ(cells[9], related) << i;
    }
}

TEST_P(AlterationSlip, NoBarcodeGivesAnEmptyOne)
{
    TSatisBelgesi b;
    Fill(b, {{0, 1, 1, 1, 20, 100, 83.33, 16.67, ""}});
    ASSERT_TRUE(TadilatFisiOlustur(b, Values(QString())));
    // COALESCE lets a stored NULL pass as well as an empty string.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT COALESCE(FICHEBARCODE, '') FROM BV_STFICHE WHERE TYPE_ = 9")),
        QStringList{QString()});
}

TEST_P(AlterationSlip, AFailedLineWriteLeavesNoSlipAndIsShown)
{
    TSatisBelgesi b;
    Fill(b, {{0, 1, 1, 1, 20, 100, 83.33, 16.67, ""}});
    // Without the line table the slip can't be completed. The header must not survive either,
    // which the count at the end confirms.
    DropTable("BV_STLINE");
    EXPECT_FALSE(TadilatFisiOlustur(b, Values(QStringLiteral("TDL-1"))));
    // A transaction left open here would take in whatever the caller writes next.
    EXPECT_FALSE(Store().InTransaction());
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_EQ(m_messages.All().first().kind, QStringLiteral("warning"));
    RestoreTable("BV_STLINE");
    EXPECT_EQ(Slips(), 0);
}

// The posting writes the slip after its reset, with the sale's own values.
TEST_P(AlterationSlip, ThePostingWritesItOnlyForLiveMarkedLines)
{
    // A marked line with amount 0 is not live and gives no slip.
    const struct
    {
        double markedAmount;
        int slips;
    } cases[] = {{1, 1}, {0, 0}};
    for (const auto &c : cases) {
        QString error;
        // Removes the previous case's documents, so the count covers this posting alone.
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE"), {}, &error));
        TSatisBelgesi b;
        FillReceipt(b, Store());
        Fill(b, {{0, 1, 1, c.markedAmount, 20, c.markedAmount * 10, c.markedAmount * 8.33,
                  c.markedAmount * 1.67, ""}});
        b.strTadilatFisBarkodu = QStringLiteral("TDL-9");
        b.strSaticiKodu = QStringLiteral("S07");
        b.prv_strFaturaAciklamasi = QStringLiteral("kısaltma");
        TSatisSonlandirmaEkrani screen;
        int ref = 0;
        ASSERT_TRUE(LokalSatisSonlandir(b, screen, 0, ref, false, false, true, TCihazSonuclari()))
            << m_messages.Texts().join(';').toStdString();
        // The sale has been reset by now, yet the stored slip carries TDL-9 and S07. The values
        // must therefore be picked up before the reset. The barcode is cleared even when no slip
        // was written.
        EXPECT_TRUE(b.strTadilatFisBarkodu.isEmpty());
        EXPECT_EQ(Slips(), c.slips) << c.markedAmount;
        if (c.slips == 1) {
            EXPECT_EQ(Rows(QStringLiteral("SELECT FICHEBARCODE, SALESMANCODE, EXPLANATION FROM "
                                          "BV_STFICHE WHERE TYPE_ = 9")),
                      QStringList{QStringLiteral("TDL-9|S07|kısaltma")});
        }
    }
}

RUVO_ENGINE_TEST_SUITE(AlterationSlip);
