/*
 * Drives the copy of a chosen return from a loaded sale (THizliIade) into an open TSatisBelgesi,
 * whose BeforePost hook hands its rows to a TFisGunlugu that keeps the journal tables. The usual
 * path is to save a Sale, load it by barcode, choose rows by record id and call
 * SatisEkraninaAktar. The tests then compare the places that have to agree: the rows in memory,
 * the values passed to the callbacks in m_ekran, and the journal tables read back with SQL.
 * Refused copies are checked for what they leave untouched as well as for their message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CardLookups.h"
#include "DocumentCodes.h"
#include "QuickReturn.h"
#include "QuickReturnFixture.h"
#include "ReceiptJournal.h"
#include "SalesDocument.h"

// What the cashier does with a loaded sale on the quick-return screen, without
// the widgets: choosing rows, the quantities of a head-office return, and the
// copy into the sales screen's open sale with its journal, on both engines.

namespace {

// The document, its journal and the screen callbacks reach each other through this object. A new
// callback must therefore use only members that live until TearDown has dropped the journal and
// the document.
class QuickReturnCopy : public QuickReturnTest
{
protected:
    void SetUp() override
    {
        // Has to be set before the base SetUp runs, so that the demo cards the sales refer to
        // (items 1001 and 1002, the customer card) are there.
        m_demo = true;
        QuickReturnTest::SetUp();
        m_iade = std::make_unique<THizliIade>(
            THizliIadeSorulari{[] { return true; }, [](const QUuid &) { return false; }});
        m_belge = std::make_unique<TSatisBelgesi>();
        m_belge->LokalBaglantiyiAyarla(&EngineTest::Store());
        // The three customer fields are kept as one string, "name|card|type". MusteriKartNo below
        // cuts the card out again as section 1, so the order of the fields matters here. A sale
        // without a customer gives "||".
        m_ekran.MusteriAlanlariniYaz = [this](const QString &ad, const QString &kart,
                                              const QString &tip) {
            m_musteri = QStringList{ad, kart, tip}.join(QLatin1Char('|'));
        };
        m_ekran.BelgeDurumuEtiketiniYaz = [this](const QString &m) { m_belgeDurumu = m; };
        m_ekran.MusteriKartNo = [this] { return m_musteri.section(QLatin1Char('|'), 1, 1); };
        m_gunluk = std::make_unique<TFisGunlugu>(*m_belge, m_ekran);
        // The journal writes from inside the post: what dxMemSatisBeforePost returns is passed
        // back to the table, which is how a failing journal can stop a row. The lambda looks
        // m_gunluk up at call time, so the journal must exist whenever a row is posted.
        m_belge->dxMemSatis.BeforePost = [this](MemTable &t) {
            return m_gunluk->dxMemSatisBeforePost(t);
        };
    }
    void TearDown() override
    {
        // The journal was built on *m_belge and goes first. From here until the document is gone
        // nothing may post to dxMemSatis, because its hook would reach an empty m_gunluk.
        m_gunluk.reset();
        m_belge.reset();
        m_iade.reset();
        QuickReturnTest::TearDown();
    }

    // A sale of the demo store's customer: bread with its line discount, milk
    // with a serial number, and a document discount.
    Sale DemoSale(int type = 0)
    {
        // The amounts fit together: 2 x 15 = 30 for the bread, 10 % of it = 3 for the line
        // discount, 42.5 for the milk. The document discount is 5 % of 30 - 3 + 42.5 = 69.5, which
        // is 3.475 and stored as 3.48. Change one line and the later ones, and the totals expected
        // in the tests, must follow.
        Sale s;
        s.type = type;
        s.card = QStringLiteral("900000000002");
        s.extId = QStringLiteral("EXT-9");
        s.lines = {
            Line{stSatis, 1001, 2, 2, 15, 1, 0, 30, 29.7, 0.3},
            Line{stSatirIndirimi, 0, 1, 1, 0, 1, 10, 3, 2.97, 0.03},
            Line{stSatis, 1002, 1, 1, 42.5, 1, 0, 42.5, 42.08, 0.42, -1, qQNaN(), {}, {"SN-1"}},
            Line{stBelgeIndirimi, 0, 1, 1, 0, 0, 5, 3.48, 3.45, 0.03},
        };
        return s;
    }
    void Load(const Sale &s, bool headOffice = false)
    {
        // An ASSERT leaves only the function it stands in, so a failed load would let the test run
        // on. Callers wrap Load in ASSERT_NO_FATAL_FAILURE to stop there.
        Save(s, headOffice);
        ASSERT_EQ(m_iade->IadeFisiBul(s.barcode, QString()), THizliIadeSonucu::Yuklendi)
            << m_messages.Texts().join('|').toStdString();
    }
    QVariant Q(int satir, const char *alan) const
    {
        // Q reads the loaded sale and S, below, the sales document. Both take a row position, not
        // a record id, so the same number can mean different rows in the two tables after a
        // partial copy.
        const MemTable &t = m_iade->dxMemSatis;
        return t.ValueAt(satir, t.FieldIndex(QString::fromLatin1(alan)));
    }
    QVariant S(int satir, const char *alan) const
    {
        const MemTable &t = m_belge->dxMemSatis;
        return t.ValueAt(satir, t.FieldIndex(QString::fromLatin1(alan)));
    }
    QList<int> Tipler(const MemTable &t) const
    {
        QList<int> tipler;
        for (int i = 0; i < t.RecordCount(); ++i)
            tipler << t.ValueAt(i, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt();
        return tipler;
    }
    QStringList Journal(const QString &sql)
    {
        // Reads straight from the store, so it shows what was really written and not what the
        // document believes. Cells are joined with "|", one string per record; a COUNT(*)
        // therefore gives one row such as "0", never an empty list.
        Query q(EngineTest::Store());
        EXPECT_TRUE(q.OpenSql(sql)) << q.LastError().toStdString();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList cells;
            for (int i = 0; i < q.FieldCount(); ++i)
                cells << q.FieldByIndex(i).AsString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    std::unique_ptr<THizliIade> m_iade;
    std::unique_ptr<TSatisBelgesi> m_belge;
    std::unique_ptr<TFisGunlugu> m_gunluk;
    TFisGunluguEkrani m_ekran;
    QString m_musteri, m_belgeDurumu;
};

} // namespace

// Choosing works on whole items: a discount row or serial row follows the item it belongs to and
// cannot be chosen by itself. The last part shows that a choice without goods is refused before
// anything reaches the document or the journal.
TEST_P(QuickReturnCopy, ChoosingAnItemTakesItsRowsAndSerials)
{
    ASSERT_NO_FATAL_FAILURE(Load(DemoSale()));
    MemTable &t = m_iade->dxMemSatis;
    // Five rows for four saved lines: loading yields one more row, of type 99, between the goods
    // and the document discount. Row positions in these tests count it, which puts the document
    // discount at 4.
    ASSERT_EQ(Tipler(t), (QList<int>{0, 2, 0, 99, 10}));
    EXPECT_TRUE(m_iade->IadeEdilebilirMi(0));
    EXPECT_FALSE(m_iade->IadeEdilebilirMi(1)) << "a discount row is no choice of its own";
    EXPECT_FALSE(m_iade->IadeEdilebilirMi(3));

    m_iade->SecimiDegistir(t.RecIdAt(2));
    EXPECT_EQ(Q(2, "Sec").toInt(), 1);
    // The milk's serial number lives in a second table with its own "Sec", which has to change
    // together with the sale row.
    EXPECT_EQ(m_iade->dxMemSLTrans.ValueAt(0, m_iade->dxMemSLTrans.FieldIndex("Sec")).toInt(), 1);
    m_iade->SecimiDegistir(t.RecIdAt(0));
    EXPECT_EQ(Q(0, "Sec").toInt(), 1);
    EXPECT_EQ(Q(1, "Sec").toInt(), 1) << "its line discount goes with it";
    // Both items are enough for "everything chosen", although nobody touched the rows of type 99
    // and 10. This answer decides between a full and a partial return.
    EXPECT_TRUE(m_iade->TumSatirlarSeciliMi());
    m_iade->SecimiDegistir(t.RecIdAt(0));
    EXPECT_EQ(Q(1, "Sec").toInt(), 0);
    m_iade->SecimiDegistir(t.RecIdAt(1));
    EXPECT_EQ(Q(1, "Sec").toInt(), 0) << "nothing happens on a discount row";

    // "Hepsini Kaldır" keeps the document discount: still no goods.
    m_iade->HepsiniSec();
    EXPECT_TRUE(m_iade->TumSatirlarSeciliMi());
    m_iade->HepsiniKaldir();
    EXPECT_EQ(Q(4, "Sec").toInt(), 1);
    EXPECT_EQ(Q(0, "Sec").toInt(), 0);
    EXPECT_EQ(m_iade->dxMemSLTrans.ValueAt(0, m_iade->dxMemSLTrans.FieldIndex("Sec")).toInt(), 0);
    EXPECT_FALSE(m_iade->SatisEkraninaAktar(*m_belge, m_ekran));
    EXPECT_EQ(m_messages.Texts(), QStringList{"İade işlemi için malzeme seçilmelidir."});
    EXPECT_TRUE(m_belge->dxMemSatis.IsEmpty());
    EXPECT_EQ(Journal(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTFICHE")), QStringList{"0"});
}

// With every item chosen the sale's own rows are taken over, including the document discount. The
// checks go from the rows to the document's header fields, the screen texts, the serials and
// finally the journal.
TEST_P(QuickReturnCopy, AFullReturnCopiesEveryRowWithTheLinkToTheSale)
{
    const Sale satis = DemoSale();
    ASSERT_NO_FATAL_FAILURE(Load(satis));
    m_iade->SecimiDegistir(m_iade->dxMemSatis.RecIdAt(0));
    m_iade->SecimiDegistir(m_iade->dxMemSatis.RecIdAt(2));
    ASSERT_TRUE(m_iade->SatisEkraninaAktar(*m_belge, m_ekran))
        << m_messages.Texts().join('|').toStdString();

    TSatisBelgesi &b = *m_belge;
    EXPECT_EQ(Tipler(b.dxMemSatis), (QList<int>{0, 2, 0, 99, 10}));
    // The discount must point at the bread row of the new table. Record ids belong to their table,
    // so the link has to be made again during the copy.
    EXPECT_EQ(S(1, "RELATEDLINENR").toInt(), b.dxMemSatis.RecIdAt(0));
    EXPECT_EQ(S(0, "AMOUNT").toDouble(), 2.0);
    EXPECT_EQ(S(0, "NETAMOUNT").toDouble(), 2.0);
    // A discount row has no quantity in the document, even though the saved line carried 1.
    EXPECT_TRUE(S(1, "AMOUNT").isNull());
    EXPECT_EQ(S(0, "ITEMNAME").toString(), QStringLiteral("Ekmek 350 g"));
    EXPECT_EQ(int(b.FBelgeTipi), int(btPerakendeSatisIadeFaturasi));
    EXPECT_EQ(b.FIadeSekli, isHizliIade);
    EXPECT_EQ(b.guidHizliIadeControlGuid, satis.guid);
    EXPECT_EQ(b.strHizliIadeExtId, QStringLiteral("EXT-9"));
    EXPECT_EQ(OdemeKisitlari().FiyatTipi, 3) << "the sale's price line";
    EXPECT_EQ(b.iHizliIadeFisReferansi, m_iade->iStFicheRef);
    EXPECT_TRUE(b.boolBelgedeIndirimVar);
    EXPECT_EQ(b.FBelgeDurumu, bdKapali);
    EXPECT_EQ(m_belgeDurumu, QStringLiteral("Belge Durumu : Kapalı"));
    EXPECT_EQ(int(b.FEvrakTipi), int(evFatura));
    EXPECT_EQ(m_musteri, QStringLiteral("Mehmet Öztürk|900000000002|Şahıs"));
    EXPECT_GT(b.iMusteriKartReferansi, 0);
    EXPECT_EQ(int(b.SatisDurumu), 2);
    // One serial row, tied to the milk line by its GUID.
    ASSERT_EQ(b.dxMemSLTrans.RecordCount(), 1);
    EXPECT_EQ(b.dxMemSLTrans.ValueAt(0, b.dxMemSLTrans.FieldIndex("SERIALNO")).toString(),
              QStringLiteral("SN-1"));
    EXPECT_EQ(b.dxMemSLTrans.ValueAt(0, b.dxMemSLTrans.FieldIndex("SatisGuid")).toUuid(),
              S(2, "GUID").toUuid());
    // The document discount took the shares of the lines again: negative in memory.
    EXPECT_LT(S(4, "TOTAL").toDouble(), 0);
    // FieldByName reads the current record, so the cursor is put on the totals row first. By hand
    // the net is 69.5 - 3.48, about 66; the bound of 60 only shows that both discounts came off
    // once and the sign is right.
    b.dxMemTotals.First();
    EXPECT_GT(b.dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).AsFloat(), 60);

    // The journal holds the return and its link, so a restart brings both back.
    EXPECT_EQ(Journal(QStringLiteral("SELECT TYPE_, EXTID, PARENTCONTROLGUID, CUSTCARDNO FROM "
                                     "BV_TMPSTFICHE")),
              QStringList{QStringLiteral("2|EXT-9|%1|900000000002")
                              .arg(satis.guid.toString(QUuid::WithBraces).toUpper())});
    // One less than the five rows in memory: the journal count matches the four lines of the sale.
    EXPECT_EQ(Journal(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), QStringList{"4"});
}

// Only the milk comes back, so the sale's discount of 3.48 would be too much. Its rate is applied
// to the returned goods instead: 5 % of 42.5 is 2.125, shown as -2.13, and 42.5 - 2.125 leaves
// 40.375.
TEST_P(QuickReturnCopy, APartialReturnTakesTheDocumentDiscountAsARate)
{
    ASSERT_NO_FATAL_FAILURE(Load(DemoSale()));
    m_iade->SecimiDegistir(m_iade->dxMemSatis.RecIdAt(2));
    ASSERT_FALSE(m_iade->TumSatirlarSeciliMi());
    ASSERT_TRUE(m_iade->SatisEkraninaAktar(*m_belge, m_ekran))
        << m_messages.Texts().join('|').toStdString();
    TSatisBelgesi &b = *m_belge;
    // Only the first row, the last row and the number of goods rows are pinned down; what stands
    // between them is left open.
    const QList<int> tipler = Tipler(b.dxMemSatis);
    ASSERT_EQ(tipler.first(), stSatis);
    ASSERT_EQ(tipler.last(), stBelgeIndirimi);
    EXPECT_EQ(tipler.count(stSatis), 1);
    // 5 % of what comes back, not the sale's own discount.
    EXPECT_NEAR(S(b.dxMemSatis.RecordCount() - 1, "TOTAL").toDouble(), -2.13, 0.005);
    b.dxMemTotals.First();
    // 40.375 lies between two cents, so the tolerance of 0.011 accepts rounding either way.
    EXPECT_NEAR(b.dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).AsFloat(), 40.37, 0.011);
    EXPECT_EQ(b.dxMemSLTrans.RecordCount(), 1);
}

// In the four pairs the return type is the sale type plus 2. All passes share one store and one
// document, so the traces of the previous pass have to be cleared by hand.
TEST_P(QuickReturnCopy, EachSaleTypeBecomesItsReturnType)
{
    const struct
    {
        int satis, iade;
    } cases[] = {{0, 2}, {1, 3}, {4, 6}, {5, 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.satis);
        // The stored sale goes, then the journal lines, then the journal header. Without this the
        // query for TYPE_ below would find more than one header.
        ASSERT_TRUE(EngineTest::Store().Exec(QStringLiteral("DELETE FROM BV_STFICHE")));
        ASSERT_TRUE(EngineTest::Store().Exec(QStringLiteral("DELETE FROM BV_TMPSTLINE")));
        ASSERT_TRUE(EngineTest::Store().Exec(QStringLiteral("DELETE FROM BV_TMPSTFICHE")));
        // The header row was deleted behind the document's back. The flag is reset so that the
        // next copy writes a new header rather than relying on the deleted one.
        m_belge->GunlukBaslikVar = false;
        Sale s = DemoSale(c.satis);
        s.card.clear();
        ASSERT_NO_FATAL_FAILURE(Load(s));
        m_iade->HepsiniSec();
        ASSERT_TRUE(m_iade->SatisEkraninaAktar(*m_belge, m_ekran));
        EXPECT_EQ(int(m_belge->FBelgeTipi), c.iade);
        EXPECT_EQ(Journal(QStringLiteral("SELECT TYPE_ FROM BV_TMPSTFICHE")),
                  QStringList{QString::number(c.iade)});
        EXPECT_EQ(m_musteri, QStringLiteral("||")) << "no customer";
        EXPECT_EQ(m_belge->iMusteriKartReferansi, 0);
        // 1 without a customer, where the full return with a customer card gives 2.
        EXPECT_EQ(int(m_belge->SatisDurumu), 1);
    }
}

TEST_P(QuickReturnCopy, TheCashBoxTakesNoReturnOfASaleItNeverHad)
{
    Session().CashBoxModu = true;
    PublishSession();
    ASSERT_NO_FATAL_FAILURE(Load(DemoSale()));
    // Everything is chosen, so the refusal below cannot come from the "no goods chosen" check.
    m_iade->HepsiniSec();
    EXPECT_FALSE(m_iade->SatisEkraninaAktar(*m_belge, m_ekran));
    EXPECT_EQ(m_messages.Texts(),
              QStringList{"Token cihazına gönderilmeyen satışın hızlı iadesi alınamaz."});
    EXPECT_TRUE(m_belge->dxMemSatis.IsEmpty());
    EXPECT_FALSE(m_iade->dxMemSatis.IsEmpty()) << "the screen keeps the sale";
}

TEST_P(QuickReturnCopy, AJournalThatRefusesLeavesNothingHalfCopied)
{
    ASSERT_NO_FATAL_FAILURE(Load(DemoSale()));
    m_iade->HepsiniSec();
    // Dropped after the load, so the failure strikes in the middle of the copy. The header table
    // still exists, which makes the count of 0 below meaningful: no header stays behind without
    // its lines.
    ASSERT_TRUE(EngineTest::Store().Exec(QStringLiteral("DROP TABLE BV_TMPSTLINE")));
    EXPECT_FALSE(m_iade->SatisEkraninaAktar(*m_belge, m_ekran));
    EXPECT_FALSE(m_messages.All().isEmpty());
    EXPECT_TRUE(m_belge->dxMemSatis.IsEmpty());
    // The fields that mark the document as a quick return must not survive either, or the next
    // ordinary sale on it would be tied to this one.
    EXPECT_EQ(m_belge->FIadeSekli, isNormalIade);
    EXPECT_TRUE(m_belge->guidHizliIadeControlGuid.isNull());
    EXPECT_EQ(Journal(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTFICHE")), QStringList{"0"});
    EXPECT_FALSE(m_iade->dxMemSatis.IsEmpty()) << "the screen keeps the sale";
}

// The link to the sale is kept twice, in the document and in the journal header. Losing the second
// is tolerated and only logged, in contrast to a failing line, which undoes the whole copy.
TEST_P(QuickReturnCopy, AJournalHeaderThatRefusesTheLinkIsLoggedAndTheCopyGoesOn)
{
    // Created before the copy so that the log lands in a folder of this test, where it is read
    // back at the end.
    TempProgramFolder klasor;
    const Sale satis = DemoSale();
    ASSERT_NO_FATAL_FAILURE(Load(satis));
    m_iade->HepsiniSec();
    // The journal header takes everything but the link to the sale.
    Database &db = EngineTest::Store();
    // The same trap for both engines. "UPDATE OF PARENTCONTROLGUID" fires only for an update that
    // sets this column, so inserting the header and its other updates go through. PostgreSQL needs
    // a function for the trigger to call; the other engine raises the error in the trigger body.
    if (db.GetBackend() == Backend::PostgreSQL) {
        ASSERT_TRUE(db.Exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION ruvo_no_link() RETURNS trigger AS $f$ BEGIN RAISE "
            "EXCEPTION 'no link here'; END $f$ LANGUAGE plpgsql")));
        ASSERT_TRUE(db.Exec(QStringLiteral(
            "CREATE TRIGGER ruvo_no_link BEFORE UPDATE OF PARENTCONTROLGUID ON BV_TMPSTFICHE FOR "
            "EACH ROW EXECUTE FUNCTION ruvo_no_link()")));
    } else {
        ASSERT_TRUE(db.Exec(
            QStringLiteral("CREATE TRIGGER ruvo_no_link BEFORE UPDATE OF PARENTCONTROLGUID ON "
                           "BV_TMPSTFICHE BEGIN SELECT RAISE(ABORT, 'no link here'); END")));
    }
    ASSERT_TRUE(m_iade->SatisEkraninaAktar(*m_belge, m_ekran))
        << m_messages.Texts().join('|').toStdString();
    EXPECT_TRUE(m_messages.All().isEmpty()) << "the cashier is not stopped for it";
    EXPECT_EQ(m_belge->dxMemSatis.RecordCount(), 5);
    EXPECT_EQ(m_belge->guidHizliIadeControlGuid, satis.guid) << "the save still links the return";
    // COALESCE turns a missing link into an empty string, so "2|" reads as: return type written,
    // link absent.
    EXPECT_EQ(Journal(QStringLiteral("SELECT TYPE_, COALESCE(PARENTCONTROLGUID, '') FROM "
                                     "BV_TMPSTFICHE")),
              QStringList{QStringLiteral("2|")});
    // The lines outlive the failed update. On PostgreSQL an error blocks the rest of its
    // transaction, so the link must not be able to drag the rows down with it.
    EXPECT_EQ(Journal(QStringLiteral("SELECT COUNT(*) FROM BV_TMPSTLINE")), QStringList{"4"});
    QStringList satirlar;
    for (const QFileInfo &f : QDir(klasor.File(QStringLiteral("Log")))
                                  .entryInfoList({QStringLiteral("AppLog*.txt")}, QDir::Files)) {
        QFile dosya(f.filePath());
        if (dosya.open(QIODevice::ReadOnly))
            satirlar << QString::fromUtf8(dosya.readAll());
    }
    const QString log = satirlar.join(QString());
    // Both parts are needed: the column name tells which statement failed, the trigger's text
    // shows that the database's own error was passed on.
    EXPECT_TRUE(log.contains(QStringLiteral("PARENTCONTROLGUID")) && log.contains("no link here"))
        << log.toStdString();
}

// What can come back is sold minus already returned: 5 - 2 = 3, 0.75 with no return yet, and 1 - 1
// = 0. The cases run in order on the same rows, so each starts from the quantity the one before
// left.
TEST_P(QuickReturnCopy, HeadOfficeQuantitiesStayWithinWhatIsLeft)
{
    Session().ASKQUICKRTRN = 3;
    PublishSession();
    Sale s;
    s.lines = {
        Line{stSatis, 11, 5, 5, 2, 20, 0, 10, 8.33, 1.67, -1, 2},  // 3 left
        Line{stSatis, 12, 0.75, 0.75, 40, 10, 0, 30, 27.27, 2.73}, // weighed
        Line{stSatis, 13, 1, 1, 7, 10, 0, 7, 6.36, 0.64, -1, 1},   // nothing left
    };
    ASSERT_NO_FATAL_FAILURE(Load(s, true));
    MemTable &t = m_iade->dxMemSatis;
    // The quantity methods take record ids while IadeEdilebilirMi takes a row position, hence both
    // kinds of number in this test.
    const int a = t.RecIdAt(0), tartili = t.RecIdAt(1), biten = t.RecIdAt(2);
    EXPECT_FALSE(m_iade->IadeEdilebilirMi(2));
    m_iade->HepsiniSec();
    EXPECT_EQ(Q(2, "Sec").toInt(), 0) << "nothing left to choose";
    // The third line stays out, so even after HepsiniSec this counts as a partial return.
    EXPECT_FALSE(m_iade->TumSatirlarSeciliMi());

    const struct
    {
        const char *name;
        int recId;
        std::function<bool()> islem;
        double beklenen;
        QStringList mesaj;
    } cases[] = {
        {"+ stops at what is left", a, [&] { return m_iade->IadeMiktariniArtir(a); }, 3, {}},
        {"more than is left",
         a,
         [&] { return m_iade->IadeMiktariniYaz(a, QStringLiteral("4")); },
         3,
         {"Alınacak iade miktarı kalan miktardan büyük olamaz."}},
        {"nothing",
         a,
         [&] { return m_iade->IadeMiktariniYaz(a, QStringLiteral("0")); },
         3,
         {"Hatalı miktar."}},
        {"no number",
         a,
         [&] { return m_iade->IadeMiktariniYaz(a, QStringLiteral("iki")); },
         3,
         {"Hatalı miktar."}},
        {"- lowers by one", a, [&] { return m_iade->IadeMiktariniAzalt(a); }, 2, {}},
        {"typed in the session's format",
         a,
         [&] { return m_iade->IadeMiktariniYaz(a, QStringLiteral("1,5")); },
         1.5,
         {}},
        {"- never under one unit",
         a,
         [&] { return m_iade->IadeMiktariniAzalt(a); },
         1.5,
         {"Hatalı miktar."}},
        {"under a unit of an unweighed item",
         a,
         [&] { return m_iade->IadeMiktariniYaz(a, QStringLiteral("0,5")); },
         1.5,
         {"Hatalı miktar."}},
        {"a weighed item comes back in part",
         tartili,
         [&] { return m_iade->IadeMiktariniYaz(tartili, QStringLiteral("0,5")); },
         0.5,
         {}},
        {"but not by nothing",
         tartili,
         [&] { return m_iade->IadeMiktariniYaz(tartili, QStringLiteral("0")); },
         0.5,
         {"Hatalı miktar."}},
        {"a line with nothing left takes no quantity",
         biten,
         [&] { return m_iade->IadeMiktariniYaz(biten, QStringLiteral("1")); },
         0,
         {}},
    };
    // Line a goes 3, 3, 3, 3, 3, then 2, then 1.5. Lowering 1.5 by one would give 0.5, under one
    // unit, so it is refused and 1.5 stays. The weighed line may go to 0.5 but not to 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        c.islem();
        EXPECT_EQ(m_messages.Texts(), c.mesaj);
        // FieldByName reads the current record, and the method just called may have left the
        // cursor elsewhere.
        t.GotoRecId(c.recId);
        EXPECT_DOUBLE_EQ(t.FieldByName(QStringLiteral("RETURNAMOUNT")).AsFloat(), c.beklenen);
        // A refused quantity must not leave the row in edit mode, or the next move of the cursor
        // could post it.
        EXPECT_FALSE(t.IsEditing());
    }

    // The copy takes the quantities chosen, and the head-office lines they belong to.
    ASSERT_TRUE(m_iade->SatisEkraninaAktar(*m_belge, m_ekran));
    // The line with nothing left is not copied. The first two keep their order, so row 0 can be
    // compared in both tables below.
    EXPECT_EQ(Tipler(m_belge->dxMemSatis), (QList<int>{0, 0}));
    EXPECT_DOUBLE_EQ(S(0, "NETAMOUNT").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(S(1, "NETAMOUNT").toDouble(), 0.5);
    EXPECT_EQ(S(0, "CLNTSTLINEREF").toLongLong(), Q(0, "CLNT_STLINEREF").toLongLong());
}

// A TEST_P body runs only through an instantiation of its suite, so a new fixture needs such a
// line of its own.
RUVO_ENGINE_TEST_SUITE(QuickReturnCopy);
