// What the posting hands the receipt print and the cancelled-receipt print.
#include "ReceiptJournalFixture.h"

#include "SalePosting.h"

namespace {

// Supplies a receipt that is paid to the cent: 15.00 + 2 x 42.50 = 100.00, against a cash payment
// of 100.
class PostingPrint : public JournalTest
{
protected:
    void Receipt(TSatisBelgesi &b)
    {
        Malzeme(b, 1001, QStringLiteral("8691234010013"), 15.00, 1, 1);
        Malzeme(b, 1002, QStringLiteral("8691234010020"), 42.50, 2, 1);
        b.GenelToplamHesapla();
        b.dxMemOdeme.Append();
        b.dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otNakit));
        b.dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).SetValue(100.0);
        b.dxMemOdeme.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(100.0);
        b.dxMemOdeme.FieldByName(QStringLiteral("TRANSCURRTYPE")).SetValue(160);
        b.dxMemOdeme.Post();
    }
};

} // namespace

// A completed sale goes to the receipt print, a cancelled one to the cancel
// slip, each with the stored receipt; with PRINTYESNO off neither prints.
TEST_P(PostingPrint, TheStoredReceiptGoesToItsPrint)
{
    struct Case
    {
        const char *what;
        int cancelled;
        bool printOn, defaultDesign;
        // How many calls each print callback must get; at most one of the two is 1 in a case.
        int receipts, slips;
    };
    const Case cases[] = {
        {"a sale", bkTamamlandi, true, true, 1, 0},
        {"a sale, the default design off", bkTamamlandi, true, false, 1, 0},
        {"a cancelled receipt", bkIptalEdildi, true, true, 0, 1},
        {"printing off", bkTamamlandi, false, true, 0, 0},
        {"printing off, cancelled", bkIptalEdildi, false, true, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set and published before the receipt is made, so the whole case, document and posting
        // alike, runs under its own print setting.
        Session().PrintYesNoAcik = c.printOn;
        PublishSession();
        Belge &d = YeniBelge();
        Receipt(*d);
        // New lists for each pass, declared before the screen whose callbacks append to them by
        // reference.
        QList<TFisYazdirmaBilgisi> receipts, slips;
        TSatisSonlandirmaEkrani screen;
        screen.VarsayilanTasarim = c.defaultDesign;
        // The balance reaches the posting as display text; the print data must carry it as the
        // number 250, without the letter in brackets.
        screen.MusteriBakiyeMetni = QStringLiteral("250 (B)");
        screen.SatisFisiYazdir = [&](const TFisYazdirmaBilgisi &f) { receipts << f; };
        screen.IptalBelgesiYazdir = [&](const TFisYazdirmaBilgisi &f) { slips << f; };
        int ref = 0;
        ASSERT_TRUE(LokalSatisSonlandir(*d, screen, c.cancelled, ref, false, false, true,
                                        TCihazSonuclari()))
            << m_mesajlar.Texts().join(';').toStdString();
        // Checked in the cases with printing off too: the print setting decides about paper, not
        // about whether the sale is stored.
        ASSERT_GT(ref, 0);
        ASSERT_EQ(receipts.size(), c.receipts);
        ASSERT_EQ(slips.size(), c.slips);
        // The two lists are joined because both prints must get the same data. With printing off
        // the joined list is empty and the counts above are the whole check.
        for (const TFisYazdirmaBilgisi &f : receipts + slips) {
            EXPECT_EQ(f.iFisReferansi, ref);
            EXPECT_EQ(f.boolVarsayilanDizaynKontrolu, c.defaultDesign);
            EXPECT_TRUE(f.strAciklama.isEmpty());
            EXPECT_TRUE(f.strSonFisYazdirAciklamasi.isEmpty());
            EXPECT_DOUBLE_EQ(f.fltCariBakiyeOnceki, 250);
        }
    }
}

RUVO_ENGINE_TEST_SUITE(PostingPrint);
