// One posted document per GUID: the store's key, the posting that finds its
// GUID already posted, the reload of a journal whose receipt is posted, and
// the key added to a store made before it.
#include "ReceiptJournalFixture.h"

#include "DocumentTables.h"
#include "SalePosting.h"
#include "StoreTables.h"
#include "app/Text.h"

namespace {

// Runs the sale posting and the journal reload against a store that already holds a document with
// the same GUID. Posted() writes that earlier document straight into BV_STFICHE, past the posting
// code, so a test can set up what a lost earlier run left behind. Post() runs the real posting and
// counts its callbacks in the two members below.
class OncePerGuid : public JournalTest
{
protected:
    // A BV_STFICHE row as a posting leaves it; false when the store refused it.
    bool Posted(const QVariant &guid, int cancelled, QString *error = nullptr)
    {
        // The error lands in a local first, so a caller that only wants the yes or no can leave
        // the pointer out.
        QString e;
        const bool ok = Store().Exec(
            QStringLiteral("INSERT INTO BV_STFICHE (KSCODE, TYPE_, CANCELLED, CONTROLGUID) "
                           "VALUES ('01', 0, :C, :G)"),
            {{QStringLiteral("C"), cancelled}, {QStringLiteral("G"), guid}}, &e);
        if (error)
            *error = e;
        return ok;
    }
    // Three items, mirrored into the journal, and a cash payment of 200.
    void Receipt(TSatisBelgesi &b)
    {
        // The lines come to 15.00 + 2 x 42.50 + 94.50 = 194.50, so the cash payment of 200 covers
        // the receipt and the posting has no open amount to object to.
        Malzeme(b, 1001, QStringLiteral("8691234010013"), 15.00, 1, 1);
        Malzeme(b, 1002, QStringLiteral("8691234010020"), 42.50, 2, 1);
        Malzeme(b, 1005, QStringLiteral("8691234010051"), 94.50, 1, 1);
        b.GenelToplamHesapla();
        b.dxMemOdeme.Append();
        b.dxMemOdeme.FieldByName(QStringLiteral("TYPE_")).SetValue(int(otNakit));
        b.dxMemOdeme.FieldByName(QStringLiteral("TOTAL")).SetValue(200.0);
        b.dxMemOdeme.FieldByName(QStringLiteral("CURRTOTAL")).SetValue(200.0);
        b.dxMemOdeme.FieldByName(QStringLiteral("TRANSCURRTYPE")).SetValue(160);
        b.dxMemOdeme.Post();
    }
    bool KeyPresent()
    {
        // PostgreSQL folds an unquoted index name to lower case, so its catalogue is asked for the
        // lower-case form, while SQLite keeps the name as it was written.
        const QString sql =
            GetParam() == QLatin1String("sqlite")
                ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                 "name = 'UX_BV_STFICHE_CONTROLGUID'")
                : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = "
                                 "'ux_bv_stfiche_controlguid'");
        const QStringList r = Rows(sql);
        // An empty result counts as no key; the check also keeps first() off an empty list.
        return !r.isEmpty() && r.first().toInt() == 1;
    }
    bool Post(TSatisBelgesi &b, int &ref)
    {
        // The screen is a local whose callbacks count calls instead of touching a window or
        // printer. Both outcomes are then visible to the test: a reset prepares the next sale, a
        // print would put the receipt out again.
        TSatisSonlandirmaEkrani screen;
        screen.EkraniSifirla = [this] { ++m_resets; };
        screen.SatisFisiYazdir = [this](const TFisYazdirmaBilgisi &) { ++m_prints; };
        return LokalSatisSonlandir(b, screen, bkTamamlandi, ref, false, false, true,
                                   TCihazSonuclari());
    }
    // GoogleTest builds a new fixture object for each test, so both counters start at zero without
    // a reset.
    int m_resets = 0;
    int m_prints = 0;
};

} // namespace

// The key covers completed and cancelled documents together, but leaves out held ones and rows
// without a GUID. The cases share one table and nothing is deleted between them; a fresh GUID per
// case keeps earlier rows from colliding with later ones.
TEST_P(OncePerGuid, TheStoreHoldsOnePostedDocumentPerGuid)
{
    struct Case
    {
        const char *what;
        bool sameGuid;
        int first, second;
        // Whether the store takes the second row; the first must go in in all cases.
        bool secondAccepted;
    };
    const Case cases[] = {
        {"a completed sale twice", true, bkTamamlandi, bkTamamlandi, false},
        {"a sale and its cancellation", true, bkTamamlandi, bkIptalEdildi, false},
        {"a held document and the sale that recalled it", true, bkBekletildi, bkTamamlandi, true},
        {"a held document twice", true, bkBekletildi, bkBekletildi, true},
        {"two documents without a GUID", false, bkTamamlandi, bkTamamlandi, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An empty QVariant is bound as NULL. A unique index does not treat two NULLs as equal, so
        // documents without a GUID do not block one another.
        const QVariant guid =
            c.sameGuid ? QVariant(Dialect::GuidText(QUuid::createUuid())) : QVariant();
        ASSERT_TRUE(Posted(guid, c.first));
        QString error;
        EXPECT_EQ(Posted(guid, c.second, &error), c.secondAccepted) << error.toStdString();
    }
}

// The posting must treat the refused duplicate as a success already achieved: it returns true,
// hands back the earlier document's reference and removes the journal, so the till does not try
// the same sale again.
TEST_P(OncePerGuid, APostingOfAGuidAlreadyPostedClearsTheJournalAndPostsNothingMore)
{
    Belge &d = YeniBelge();
    Receipt(*d);
    const QUuid guid = d->tmpCONTROLGUID;
    ASSERT_FALSE(guid.isNull());
    ASSERT_EQ(Count(QStringLiteral("BV_TMPSTFICHE")), 1);
    // The earlier run's posting committed; this run never heard of it.
    ASSERT_TRUE(Posted(Dialect::GuidText(guid), bkTamamlandi));
    // Read before the posting, while the table holds one row, so first() can only be the earlier
    // document.
    const int earlier = Rows(QStringLiteral("SELECT LOGICALREF FROM BV_STFICHE")).first().toInt();

    int ref = 0;
    ASSERT_TRUE(Post(*d, ref)) << m_mesajlar.Texts().join(';').toStdString();
    EXPECT_EQ(ref, earlier);
    EXPECT_EQ(Count(QStringLiteral("BV_STFICHE")), 1);
    // The earlier document was inserted as a bare header, so one line or payment here would have
    // to come from the second posting.
    EXPECT_EQ(Count(QStringLiteral("BV_STLINE")), 0);
    EXPECT_EQ(Count(QStringLiteral("BV_STPAYMENT")), 0);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTFICHE")), 0);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 0);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTPAYMENT")), 0);
    EXPECT_EQ(m_mesajlar.Texts(),
              QStringList{Tr("Bu satış daha önce kaydedilmiş; ikinci kez kaydedilmedi.")});
    // The screen is ready for the next sale under a new GUID; nothing printed again.
    EXPECT_EQ(m_resets, 1);
    EXPECT_EQ(m_prints, 0);
    EXPECT_NE(d->tmpCONTROLGUID, guid);
    EXPECT_FALSE(d->tmpCONTROLGUID.isNull());
    EXPECT_FALSE(Session().KayitBekliyor);
}

// The same situation found at start-up instead of at the save: the journal still holds the
// receipt, but its GUID is already in BV_STFICHE. The reload succeeds, loads nothing, empties the
// journal and gives the document a new GUID for the next sale.
TEST_P(OncePerGuid, AReloadOfAGuidAlreadyPostedClearsTheJournal)
{
    Belge &once = YeniBelge();
    Receipt(*once);
    const QUuid guid = once->tmpCONTROLGUID;
    ASSERT_TRUE(Posted(Dialect::GuidText(guid), bkTamamlandi));

    Belge &sonra = YeniBelge();
    sonra->tmpCONTROLGUID = guid; // as the screen takes it from the journal at show
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle()) << m_mesajlar.Texts().join(';').toStdString();
    EXPECT_TRUE(sonra->dxMemSatis.IsEmpty());
    EXPECT_TRUE(sonra->dxMemOdeme.IsEmpty());
    EXPECT_NE(sonra->tmpCONTROLGUID, guid);
    EXPECT_FALSE(sonra->tmpCONTROLGUID.isNull());
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTFICHE")), 0);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 0);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTPAYMENT")), 0);
    EXPECT_EQ(Count(QStringLiteral("BV_STFICHE")), 1);
    // One message, and of the kind that informs: the cashier is neither asked anything nor shown
    // an error.
    ASSERT_EQ(m_mesajlar.All().size(), 1);
    EXPECT_EQ(m_mesajlar.All().first().kind, QStringLiteral("notice"));
}

// A held document is no proof that the sale was completed, so the same GUID with bkBekletildi must
// not make the reload throw the receipt away.
TEST_P(OncePerGuid, AHeldDocumentUnderTheJournalsGuidDoesNotStopTheReload)
{
    Belge &once = YeniBelge();
    Receipt(*once);
    const QUuid guid = once->tmpCONTROLGUID;
    // A recall killed before it deleted the held document it brought back.
    ASSERT_TRUE(Posted(Dialect::GuidText(guid), bkBekletildi));

    Belge &sonra = YeniBelge();
    ASSERT_TRUE(sonra.gunluk->BekleyenSatisiYukle()) << m_mesajlar.Texts().join(';').toStdString();
    // This document was not given the GUID beforehand, so the match shows that it came out of the
    // journal.
    EXPECT_EQ(sonra->tmpCONTROLGUID, guid);
    EXPECT_EQ(sonra->dxMemSatis.RecordCount(), 3);
    EXPECT_EQ(Count(QStringLiteral("BV_TMPSTLINE")), 3);
    EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join(';').toStdString();
}

TEST_P(OncePerGuid, AnOlderStoreGetsTheKeyOnceItsDuplicatesAreGone)
{
    QString error;
    // Without the key the two rows below can both go in, as they could in a store made before it.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DROP INDEX UX_BV_STFICHE_CONTROLGUID"), {}, &error))
        << error.toStdString();
    const QString twice = Dialect::GuidText(QUuid::createUuid());
    ASSERT_TRUE(Posted(twice, bkTamamlandi));
    ASSERT_TRUE(Posted(twice, bkTamamlandi));

    // The start goes on; the key waits for the duplicate to be cleaned up.
    MagazaTablolariniEkle(SalesStoreTables());
    MagazaSemasiniTamamla(Store());
    EXPECT_FALSE(KeyPresent());
    EXPECT_EQ(Count(QStringLiteral("BV_STFICHE")), 2);

    // The higher LOGICALREF is the later of the two rows, so the first posting stays and the GUID
    // is unique again.
    ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE WHERE LOGICALREF = (SELECT "
                                            "MAX(LOGICALREF) FROM BV_STFICHE)"),
                             {}, &error))
        << error.toStdString();
    MagazaSemasiniTamamla(Store());
    EXPECT_TRUE(KeyPresent());
    // The new key also covers the row that was there before it: a further document under that GUID
    // is refused.
    EXPECT_FALSE(Posted(twice, bkTamamlandi));
    // A store that has it already is left as it is.
    MagazaSemasiniTamamla(Store());
    EXPECT_TRUE(KeyPresent());
}

RUVO_ENGINE_TEST_SUITE(OncePerGuid);
