/*
 * Drives gift cheques through payment, return, cancellation and issue, with the store in a test
 * database and the head office played by an in-process service. A cheque used in a payment can
 * exist in two places, as a row at the head office and as a row in BV_PUANLINE, and the tests
 * compare both after an operation. Operations that change cheques fill a change list, and the
 * put-back function later takes that list to restore the earlier statuses. The issuing tests
 * insert rules, build a stored sale, run the promotion and then read the rows written and the
 * outputs recorded through callbacks. Rule windows and the promotion's time argument come from the
 * same server time, so they agree whatever the test machine's clock says.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "PromotionPorts.h"
#include "Connections.h"
#include "FakeIntegrationService.h"
#include "GiftChequeStates.h"
#include "GiftCheques.h"
#include "IntegrationServices.h"
#include "OperatingChecks.h"
#include "PromotionRules.h"
#include "SalePosting.h"
#include "ServiceSoap.h"
#include "ReceiptJournalFixture.h"

namespace {

// Expected when a payment with a cheque meets a head office whose probe answers false; the second
// sentence tells the cashier to delete the payment.
const QString kAsagi = QStringLiteral("Merkeze bağlantı kurulamadı. Hediye çeki ödemesi "
                                      "silinmelidir.");

// Gift cheques against the fake head office, whose cheques live in a real
// table, on the store of the journal tests.
class GiftCheques : public JournalTest
{
protected:
    // Puts the session, the service and the store into a state where a payment can reach the fake
    // head office. Order matters: the service has to run before its address is read, and the
    // session has to be published with that address before the integration services are built.
    void SetUp() override
    {
        // The base fixture goes first because the following lines already work on its Store().
        JournalTest::SetUp();
        SetLocalConnection(&Store());
        ASSERT_TRUE(m_service.Start());
        ASSERT_TRUE(m_klasor.isValid());
        // The cheque table lives in this test's own temporary folder, so statuses left by one test
        // cannot reach the next.
        ASSERT_TRUE(m_service.UseChequeStore(m_klasor.filePath(QStringLiteral("cheques.db"))));
        Session().WEBSERVICEADDR = m_service.Address();
        Session().BRANCH = 3;
        PublishSession();
        EntegrasyonServisleriniKur();
        QString hata;
        // Server time is the basis for the rule windows in Kural and is also passed to the
        // promotion as its present moment.
        m_simdi = SunucuZamaniGetir(Store(), hata);
        ASSERT_TRUE(m_simdi.isValid()) << hata.toStdString();
        // Each story makes the rules it needs; the demo store's own would compete.
        Exec(QStringLiteral("DELETE FROM BV_PROMOTION"));
    }
    // Takes down the process-wide hooks before the base fixture goes away. The number source
    // matters most: one test installs a lambda that refers to a local list, which no longer exists
    // once that test has returned. The local connection is cleared while the store it points to is
    // still there.
    void TearDown() override
    {
        WebServisProbunuKur(nullptr);
        PromosyonPortlari().HediyeCekiDurumu.Fill({});
        HediyeCekiNumaraKaynaginiKur(nullptr);
        SetLocalConnection(nullptr);
        JournalTest::TearDown();
    }

    // Runs one statement and reports the database's own error text. ASSERT_TRUE leaves only this
    // helper, so a test continues after a failed statement and is marked as failed.
    void Exec(const QString &sql, const SqlParams &p = {})
    {
        QString hata;
        ASSERT_TRUE(Store().Exec(sql, p, &hata)) << hata.toStdString();
    }

    // A cheque row of the store as the promotion would have written it.
    void YerelCek(const QString &no, int durum, int fisRef)
    {
        // TYPE_ 2 is the kind of row that Cekler selects as cheques. The price is fixed at 10, the
        // same amount the tests give AddCheque.
        Exec(QStringLiteral("INSERT INTO BV_PUANLINE (TYPE_, STFICHEREF, STATUS, CHEQUENO, "
                            "PUANPRICE) VALUES (2, :R, :S, :C, 10)"),
             {{QStringLiteral("R"), fisRef},
              {QStringLiteral("S"), durum},
              {QStringLiteral("C"), no}});
    }

    // Status of the oldest row with this number. A number may occur on several receipts, so the
    // order by LOGICALREF keeps the answer stable.
    int YerelDurum(const QString &no)
    {
        const QStringList r = Rows(QStringLiteral("SELECT STATUS FROM BV_PUANLINE WHERE CHEQUENO = "
                                                  ":C ORDER BY LOGICALREF"),
                                   {{QStringLiteral("C"), no}});
        // A missing row gives -9, which cannot be mistaken for the statuses 0, 1 and 2 used here.
        return r.isEmpty() ? -9 : r.first().toInt();
    }

    // Adds a payment row to the document in memory. The default total of 10 equals the value of
    // the cheques; a cash payment may carry a serial number too, which one test uses to show that
    // the type decides.
    static void Odeme(TSatisBelgesi &b, int tip, const QString &seri, double tutar = 10)
    {
        MemTable &o = b.dxMemOdeme;
        o.Append();
        o.FieldByName(QStringLiteral("TYPE_")).SetValue(tip);
        o.FieldByName(QStringLiteral("SERIALNO")).SetValue(seri);
        o.FieldByName(QStringLiteral("TOTAL")).SetValue(tutar);
        ASSERT_TRUE(o.Post());
    }

    // Inserts a rule from defaults plus the columns a test names; a named column replaces its
    // default, as FIRSTTOTAL does in the receipt total test.
    void Kural(std::initializer_list<std::pair<const char *, QVariant>> degerler)
    {
        // By default the rule is open to every customer, valid for an hour on both sides of the
        // server's time, and has a total band of 0 to 100000, so a test states just what it is
        // about.
        SqlParams alanlar{{QStringLiteral("TYPE_"), 1},
                          {QStringLiteral("DISCTYPE"), 1},
                          {QStringLiteral("CUSTGRPCODE"), QStringLiteral("")},
                          {QStringLiteral("PAYMENTTYPE"), 0},
                          {QStringLiteral("FIRSTTOTAL"), 0},
                          {QStringLiteral("LASTTOTAL"), 100000},
                          {QStringLiteral("BEGDATE"), m_simdi.addSecs(-3600)},
                          {QStringLiteral("ENDDATE"), m_simdi.addSecs(3600)}};
        for (const auto &[ad, deger] : degerler)
            alanlar.insert(QString::fromLatin1(ad), deger);
        QStringList kolonlar, yerler;
        // Column names and placeholders are collected in the same pass, so position n in one list
        // belongs to position n in the other: ITEMREF is paired with :ITEMREF.
        for (auto it = alanlar.begin(); it != alanlar.end(); ++it) {
            kolonlar << it.key();
            yerler << QLatin1Char(':') + it.key();
        }
        Exec(QStringLiteral("INSERT INTO BV_PROMOTION (%1) VALUES (%2)")
                 .arg(kolonlar.join(QLatin1Char(',')), yerler.join(QLatin1Char(','))),
             alanlar);
    }

    // The stored sale the promotion reads: lines (item, quantity, price), payments.
    void Satis(TKaydedilenSatis &s, const QList<std::tuple<int, double, double>> &satirlar,
               const QList<int> &odemeler = {otNakit})
    {
        // Builds the sale on a real document and copies it into the stored form.
        // GenelToplamHesapla has to run after the last line and payment, because the net total is
        // read from the totals table it fills: one line of 3 at 50 gives 150.
        Belge &b = YeniBelge();
        for (const auto &[item, miktar, fiyat] : satirlar)
            Malzeme(*b, item, QStringLiteral("869%1").arg(item), fiyat, miktar, 20);
        for (const int tip : odemeler)
            Odeme(*b, tip, QString());
        b->GenelToplamHesapla();
        s.Satirlar.CopyFrom(b->dxMemSatis);
        s.Odemeler.CopyFrom(b->dxMemOdeme);
        // FieldByName reads the current record, so the totals table is moved to its row first.
        b->dxMemTotals.First();
        s.NetToplam = b->dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).AsFloat();
    }

    // What the promotion sent out through its callbacks: information lines, printed receipt
    // references and fiscal requests.
    struct Cikti
    {
        QStringList bilgi;
        QList<int> baskilar;
        QStringList maliIstekler;
    };
    // The callbacks write into the caller's Cikti by reference, so that object has to outlive the
    // promotion call.
    THediyeCekiCiktilari Ciktilar(Cikti &c)
    {
        THediyeCekiCiktilari k;
        k.BilgiSatiriEkle = [&c](double adet, double tutar) {
            // Count and amount in one string: two cheques of 25 become 2x25.
            c.bilgi << QStringLiteral("%1x%2").arg(adet).arg(tutar);
        };
        k.HediyeCekleriniYazdir = [&c](int ref) { c.baskilar << ref; };
        k.MaliFisYazdir = [&c](const QString &istek) { c.maliIstekler << istek; };
        return k;
    }
    // Runs the promotion with recording callbacks and footer barcode settings given by the caller,
    // so nothing has to be read from BV_PARAMETERS for them.
    void Promosyon(TKaydedilenSatis &s, int fisRef, Cikti &c, int barkodTipi = 0,
                   int barkodDegeri = 0)
    {
        THediyeCekiCiktilari k = Ciktilar(c);
        k.FooterBarkodTipi = barkodTipi;
        k.FooterBarkodDegeri = barkodDegeri;
        // The time passed here is the one Kural built its windows around; another clock could put
        // every rule out of force.
        HediyeCekiPromosyonu(s, Store(), fisRef, 3, 7, m_simdi, QStringLiteral("01"),
                             QStringLiteral("0001"), QString(), k);
    }

    // The cheques of one receipt in the order they were written, with price, status, payment
    // total, give type and limit type joined by a bar, as in 25|0|150|0|0.
    QStringList Cekler(int fisRef)
    {
        return Rows(QStringLiteral("SELECT PUANPRICE, STATUS, PAYMENTTOTAL, GIVETYPE, "
                                   "LIMITTYPE FROM BV_PUANLINE WHERE TYPE_ = 2 AND STFICHEREF = :R "
                                   "ORDER BY LOGICALREF"),
                    {{QStringLiteral("R"), fisRef}});
    }

    // Started in SetUp, it also records the requests it receives, which lets tests prove that
    // something was not asked.
    FakeIntegrationService m_service;
    QTemporaryDir m_klasor;
    QDateTime m_simdi;
};

TEST_P(GiftCheques, ASalePaidWithTwoChequesUsesBothAtTheHeadOffice)
{
    // Both sides start at status 0, usable. The local row belongs to receipt 5, so the payment has
    // to find it by cheque number and not by receipt.
    for (const char *no : {"1111", "2222"}) {
        ASSERT_TRUE(m_service.AddCheque(QString::fromLatin1(no), 10));
        YerelCek(QString::fromLatin1(no), 0, 5);
    }
    Belge &b = YeniBelge();
    Odeme(*b, otHediyeCeki, QStringLiteral("1111"));
    Odeme(*b, otNakit, QStringLiteral("9999")); // never sent: not a cheque payment
    Odeme(*b, otHediyeCeki, QStringLiteral("2222"));
    THediyeCekiDegisiklikleri d;
    ASSERT_TRUE(HediyeCekliOdemeVarsaUpdateEt(*b, d));
    // Three payments but two changes: the cash row with a serial number adds nothing to the list.
    EXPECT_EQ(d.size(), 2);
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("1111")), 1);
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("2222")), 1);
    EXPECT_EQ(YerelDurum(QStringLiteral("1111")), 1);
    EXPECT_EQ(YerelDurum(QStringLiteral("2222")), 1);
    QStringList gonderilen;
    for (const FakeSoapRequest &r : m_service.RequestsFor("LogodaHediyeCekiDurumunuDegistir"))
        gonderilen << r.Parameter(QStringLiteral("fszCekNo")) + QLatin1Char(':') +
                          r.Parameter(QStringLiteral("fiTipi"));
    // One request per cheque, in payment order, each asking for status 1. The cash payment's 9999
    // would show up here if the type were ignored.
    EXPECT_EQ(gonderilen, (QStringList{"1111:1", "2222:1"}));
    EXPECT_TRUE(m_mesajlar.All().isEmpty());

    // The save did not happen: both are usable again, at the head office and here.
    HediyeCekiDegisiklikleriniGeriAl(d, &Store());
    // One cheque is checked at the head office and the other in the store, so the put-back is seen
    // to reach both sides.
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("1111")), 0);
    EXPECT_EQ(YerelDurum(QStringLiteral("2222")), 0);
}

// The first cheque is accepted before the second is refused, so the save has to undo its own work
// before it returns false.
TEST_P(GiftCheques, ARefusedChequeStopsTheSaveAndPutsBackTheOthers)
{
    ASSERT_TRUE(m_service.AddCheque(QStringLiteral("1111"), 10));
    ASSERT_TRUE(m_service.AddCheque(QStringLiteral("2222"), 10, 1)); // spent elsewhere
    YerelCek(QStringLiteral("1111"), 0, 5);
    Belge &b = YeniBelge();
    Odeme(*b, otHediyeCeki, QStringLiteral("1111"));
    Odeme(*b, otHediyeCeki, QStringLiteral("2222"));
    THediyeCekiDegisiklikleri d;
    EXPECT_FALSE(HediyeCekliOdemeVarsaUpdateEt(*b, d));
    // An empty list tells the caller that nothing is left to put back; a second put-back by the
    // caller would have no work.
    EXPECT_TRUE(d.isEmpty());
    EXPECT_TRUE(m_mesajlar.Saw(QStringLiteral("Hediye çeki merkezde kabul edilmedi: 2222. "
                                              "Hediye çeki ödemesi silinmelidir.")));
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("1111")), 0);
    EXPECT_EQ(YerelDurum(QStringLiteral("1111")), 0);
    // The refused cheque keeps status 1. It was spent by someone else, and undoing this save must
    // not free it.
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("2222")), 1);
}

// The probe decides before a cheque is touched.
TEST_P(GiftCheques, AHeadOfficeThatIsDownBlocksTheSaveWithItsMessage)
{
    ASSERT_TRUE(m_service.AddCheque(QStringLiteral("1111"), 10));
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    Belge &b = YeniBelge();
    Odeme(*b, otHediyeCeki, QStringLiteral("1111"));
    THediyeCekiDegisiklikleri d;
    EXPECT_FALSE(HediyeCekliOdemeVarsaUpdateEt(*b, d));
    EXPECT_TRUE(m_mesajlar.Saw(kAsagi));
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("1111")), 0);
    // No change request was sent, so there is nothing to undo and the cheque's status at the head
    // office is as before.
    EXPECT_TRUE(m_service.RequestsFor("LogodaHediyeCekiDurumunuDegistir").isEmpty());
}

// Neither till has a local row or passes a document id, which leaves the head office's status as
// the sole judge: the first request moves 0 to 1, the second finds 1 and is refused.
TEST_P(GiftCheques, TwoTillsCannotSpendOneCheque)
{
    ASSERT_TRUE(m_service.AddCheque(QStringLiteral("1111"), 10));
    Belge &birinci = YeniBelge();
    Belge &ikinci = YeniBelge();
    Odeme(*birinci, otHediyeCeki, QStringLiteral("1111"));
    Odeme(*ikinci, otHediyeCeki, QStringLiteral("1111"));
    THediyeCekiDegisiklikleri d1, d2;
    EXPECT_TRUE(HediyeCekliOdemeVarsaUpdateEt(*birinci, d1));
    EXPECT_FALSE(HediyeCekliOdemeVarsaUpdateEt(*ikinci, d2));
    // The refusal of the second till does not release the cheque the first one holds.
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("1111")), 1);
}

TEST_P(GiftCheques, ADocumentKnowsItsOwnChequesAfterARestartAndNoOtherOne)
{
    // 2222 comes from another store: no local row of it here.
    for (const char *no : {"1111", "2222"})
        ASSERT_TRUE(m_service.AddCheque(QString::fromLatin1(no), 10));
    YerelCek(QStringLiteral("1111"), 0, 5);
    // The same id is used for both documents below; that id, and not the object in memory, is what
    // makes them one document across the restart.
    const QUuid belge = QUuid::createUuid();
    const auto odemeli = [this](Belge &b) {
        Odeme(*b, otHediyeCeki, QStringLiteral("1111"));
        Odeme(*b, otHediyeCeki, QStringLiteral("2222"));
    };
    const auto istekler = [this] {
        return m_service.RequestsFor("LogodaHediyeCekiDurumunuDegistir").size();
    };
    Belge &once = YeniBelge();
    odemeli(once);
    THediyeCekiDegisiklikleri d;
    ASSERT_TRUE(HediyeCekliOdemeVarsaUpdateEt(*once, d, belge));
    EXPECT_EQ(istekler(), 2);
    // 2222 has no row in BV_PUANLINE, so its use by this document has to be remembered in a place
    // of its own, keyed by cheque and document.
    EXPECT_EQ(BelgeninHediyeCekiDurumu(&Store(), QStringLiteral("2222"), belge), 1);

    // The till restarts with the document still unposted: its own cheques are
    // not asked for again, and can still be put back.
    Belge &sonra = YeniBelge();
    odemeli(sonra);
    THediyeCekiDegisiklikleri d2;
    ASSERT_TRUE(HediyeCekliOdemeVarsaUpdateEt(*sonra, d2, belge))
        << m_mesajlar.Texts().join(';').toStdString();
    // The count runs from the start of the service. Still 2 after the second save means that save
    // sent no request.
    EXPECT_EQ(istekler(), 2);
    ASSERT_EQ(d2.size(), 2);
    // The earlier status comes from the remembered note. Had it been taken from the present state,
    // it would be 1 and a put-back would leave the cheque used.
    EXPECT_EQ(d2[1].OncekiDurum, 0);
    EXPECT_TRUE(m_mesajlar.All().isEmpty());

    // Another document with the same cheque is refused by the head office.
    Belge &baska = YeniBelge();
    Odeme(*baska, otHediyeCeki, QStringLiteral("2222"));
    THediyeCekiDegisiklikleri d3;
    // A fresh id makes this a different document, so the note of the first one does not help it.
    EXPECT_FALSE(HediyeCekliOdemeVarsaUpdateEt(*baska, d3, QUuid::createUuid()));
    EXPECT_TRUE(m_mesajlar.Saw(QStringLiteral("Hediye çeki merkezde kabul edilmedi: 2222. "
                                              "Hediye çeki ödemesi silinmelidir.")));
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("2222")), 1);

    // Put back: usable again and no longer the document's.
    HediyeCekiDegisiklikleriniGeriAl(d2, &Store());
    // The list of the second run is used, which shows that a restarted till can release what the
    // first run took.
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("1111")), 0);
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("2222")), 0);
    EXPECT_EQ(YerelDurum(QStringLiteral("1111")), 0);
    // -1 stands for no note of this cheque for this document.
    EXPECT_EQ(BelgeninHediyeCekiDurumu(&Store(), QStringLiteral("2222"), belge), -1);
    // The put-back removes the notes as well; a leftover would make a later save of this document
    // believe it still held the cheques.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM BV_GIFTCHEQUEDOC")), QStringList{"0"});
}

TEST_P(GiftCheques, AQuickReturnRepeatedAfterARestartAsksNothingAgain)
{
    // Receipt 77 earned E1, which is unused, and was partly paid with S1, which is used. The
    // return has to cancel both, from two different starting statuses.
    const int R = 77;
    ASSERT_TRUE(m_service.AddCheque(QStringLiteral("E1"), 10));
    YerelCek(QStringLiteral("E1"), 0, R);
    ASSERT_TRUE(m_service.AddCheque(QStringLiteral("S1"), 10, 1));
    Exec(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL, SERIALNO) VALUES "
                        "(:R, 6, 10, 'S1')"),
         {{QStringLiteral("R"), R}});
    const QUuid iade = QUuid::createUuid();
    // Both passes share the return's id, with a new document each time, as after a restart. The
    // trace names the pass in a failure.
    for (int calisma = 0; calisma < 2; ++calisma) {
        SCOPED_TRACE(calisma);
        Belge &b = YeniBelge();
        b->FBelgeTipi = btPerakendeSatisIadeFaturasi;
        THediyeCekiDegisiklikleri d;
        ASSERT_TRUE(HediyeCekliIadeEt(*b, R, d, iade))
            << m_mesajlar.Texts().join(';').toStdString();
        EXPECT_EQ(d.size(), 2);
        // Two requests in total after either pass: the first sends both, the repeat sends none.
        EXPECT_EQ(m_service.RequestsFor("LogodaHediyeCekiDurumunuDegistir").size(), 2);
        // Each cheque goes back to its own earlier status, E1 to 0 and S1 to 1, although the list
        // comes from the pass that changed nothing.
        if (calisma == 1) {
            // What the first run changed is still the return's to put back.
            HediyeCekiDegisiklikleriniGeriAl(d, &Store());
            EXPECT_EQ(m_service.ChequeState(QStringLiteral("E1")), 0);
            EXPECT_EQ(m_service.ChequeState(QStringLiteral("S1")), 1);
        }
    }
}

TEST_P(GiftCheques, AnUnreadableNoteStopsTheSaveBeforeTheHeadOfficeIsAsked)
{
    ASSERT_TRUE(m_service.AddCheque(QStringLiteral("1111"), 10));
    // Without its table the note cannot be read, so it is unknown whether this document already
    // holds the cheque.
    Exec(QStringLiteral("DROP TABLE BV_GIFTCHEQUEDOC"));
    Belge &b = YeniBelge();
    Odeme(*b, otHediyeCeki, QStringLiteral("1111"));
    THediyeCekiDegisiklikleri d;
    EXPECT_FALSE(HediyeCekliOdemeVarsaUpdateEt(*b, d, QUuid::createUuid()));
    EXPECT_TRUE(m_mesajlar.Texts().join(';').contains(
        QStringLiteral("Hediye çeki kaydı mağaza veritabanından okunamadı: 1111.")))
        << m_mesajlar.Texts().join(';').toStdString();
    // Reading the note comes before the first request; a request sent in this state could change a
    // cheque that the store is unable to remember.
    EXPECT_TRUE(m_service.RequestsFor("LogodaHediyeCekiDurumunuDegistir").isEmpty());
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("1111")), 0);
}

// Two separate processes open one cheque file, so the test depends on the database deciding who is
// first and not on a lock inside one process.
TEST_P(GiftCheques, TwoHeadOfficeProcessesOnOneChequeTableGiveEachChequeOnce)
{
    if (GetParam() != QLatin1String("sqlite"))
        GTEST_SKIP() << "the store plays no part";
    const QString dosya = m_klasor.filePath(QStringLiteral("shared.db"));
    // This instance is not started. It creates the cheques before the processes run and reads
    // their statuses at the end.
    FakeIntegrationService hazirlik;
    ASSERT_TRUE(hazirlik.UseChequeStore(dosya));
    const int kCek = 20;
    for (int i = 0; i < kCek; ++i)
        ASSERT_TRUE(hazirlik.AddCheque(QStringLiteral("C%1").arg(i), 10));
    // The service program is looked up relative to the test binary's folder, so the test needs the
    // build tree's layout.
    const QString program =
        QDir(QCoreApplication::applicationDirPath())
            .absoluteFilePath(QStringLiteral("../../bin/FakeIntegrationService"));
    QProcess p1, p2;
    QStringList adresler;
    for (QProcess *p : {&p1, &p2}) {
        p->start(program, {QStringLiteral("--cheques"), dosya});
        ASSERT_TRUE(p->waitForStarted(10000));
        QByteArray cikti;
        // Output arrives in pieces, so reading goes on until two lines are complete or ten seconds
        // pass without data. The address is on the second line.
        while (cikti.count('\n') < 2 && p->waitForReadyRead(10000))
            cikti += p->readAllStandardOutput();
        adresler << QString::fromUtf8(cikti.split('\n').value(1)).trimmed();
    }
    // The two tills alternate over the cheques, each first on half of them.
    int kabul = 0;
    // For cheque 0 the order of addresses is 0 then 1, for cheque 1 it is 1 then 0, and so on.
    // Each process is therefore first for ten cheques and second for the other ten.
    for (int i = 0; i < kCek; ++i) {
        for (int t = 0; t < 2; ++t) {
            ServiceSoap istemci;
            istemci.SetAddress(adresler[(i + t) % 2]);
            istemci.SetTimeouts(10000);
            const ServisSonucu<bool> r =
                istemci.LogodaHediyeCekiDurumunuDegistir(1, QStringLiteral("C%1").arg(i));
            // A refusal is a successful call whose value is false, so a failed connection must be
            // told apart here or it would count as a refusal.
            ASSERT_TRUE(r.Basarili) << r.HataMetni.toStdString();
            kabul += r.Deger ? 1 : 0;
        }
    }
    // Forty requests for twenty cheques: one acceptance each. More would mean a cheque spent
    // twice, fewer a cheque lost.
    EXPECT_EQ(kabul, kCek);
    for (QProcess *p : {&p1, &p2}) {
        p->kill();
        p->waitForFinished(5000);
    }
    for (int i = 0; i < kCek; ++i)
        EXPECT_EQ(hazirlik.ChequeState(QStringLiteral("C%1").arg(i)), 1);
}

TEST_P(GiftCheques, AQuickReturnCancelsTheEarnedAndTheSpentChequesOnly)
{
    const int R = 77;
    for (const char *no : {"E1", "E2"}) {
        ASSERT_TRUE(m_service.AddCheque(QString::fromLatin1(no), 10));
        YerelCek(QString::fromLatin1(no), 0, R);
    }
    YerelCek(QStringLiteral("E1"), 0, 99); // another receipt's row of the same number stays
    ASSERT_TRUE(m_service.AddCheque(QStringLiteral("S1"), 10, 1));
    // S1 was earned on receipt 50 and spent on receipt 77, so its local row has to be found
    // without the returned receipt's reference.
    YerelCek(QStringLiteral("S1"), 1, 50);
    ASSERT_TRUE(m_service.AddCheque(QStringLiteral("CEK-42"), 10)); // a customer cheque's number
    // Both payments carry a serial number that the head office knows. Type 6 is the gift cheque
    // payment; type 2 must be left alone, which is why CEK-42 is still 0 below.
    Exec(QStringLiteral("INSERT INTO BV_STPAYMENT (STFICHEREF, TYPE_, TOTAL, SERIALNO) VALUES "
                        "(:R, 6, 10, 'S1'), (:R, 2, 50, 'CEK-42')"),
         {{QStringLiteral("R"), R}});
    Belge &b = YeniBelge();
    b->FBelgeTipi = btPerakendeSatisIadeFaturasi;
    THediyeCekiDegisiklikleri d;
    ASSERT_TRUE(HediyeCekliIadeEt(*b, R, d));
    // E1 and E2 as earned cheques and S1 as the spent one.
    EXPECT_EQ(d.size(), 3);
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("E1")), 2);
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("E2")), 2);
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("S1")), 2);
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("CEK-42")), 0);
    // For an earned cheque the local change is limited to the returned receipt: the row of 77
    // becomes 2, the row of 99 keeps 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT STFICHEREF, STATUS FROM BV_PUANLINE WHERE CHEQUENO = "
                                  "'E1' ORDER BY STFICHEREF")),
              (QStringList{"77|2", "99|0"}));
    EXPECT_EQ(YerelDurum(QStringLiteral("S1")), 2);
    // Put back: the earned ones usable, the spent one used again.
    HediyeCekiDegisiklikleriniGeriAl(d, &Store());
    // The change list holds an earlier status for each cheque, so one call can restore 0 for E1
    // and 1 for S1.
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("E1")), 0);
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("S1")), 1);
    EXPECT_EQ(YerelDurum(QStringLiteral("S1")), 1);
}

// Works from bare serial numbers, with no document and no change list: status 1 becomes 0 at the
// head office and in the store.
TEST_P(GiftCheques, DeletedPaymentsMakeTheirChequesUsableAgain)
{
    for (const char *no : {"1111", "2222"}) {
        ASSERT_TRUE(m_service.AddCheque(QString::fromLatin1(no), 10, 1));
        YerelCek(QString::fromLatin1(no), 1, 5);
    }
    EXPECT_TRUE(
        HediyeCekiOdemeleriniIptalEt({QStringLiteral("1111"), QStringLiteral("2222")}, &Store()));
    EXPECT_EQ(m_service.ChequeState(QStringLiteral("2222")), 0);
    EXPECT_EQ(YerelDurum(QStringLiteral("1111")), 0);
    // With the probe false the call returns false and reports the lost connection, without the
    // sentence that asks for the payment to be deleted.
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    EXPECT_FALSE(HediyeCekiOdemeleriniIptalEt({QStringLiteral("1111")}, &Store()));
    EXPECT_TRUE(m_mesajlar.Saw(QStringLiteral("Merkeze bağlantı kurulamadı.")));
}

TEST_P(GiftCheques, AReceiptTotalRuleIssuesItsChequesAndPrintsThemOnce)
{
    // The sale of 150 reaches this threshold of 100 and the next rule's 50, but only this rule
    // gives. Its two cheques of 25 are the whole result; neither the 5 of the lower rule nor the 9
    // of the last one appears.
    Kural({{"LINETYPE", 114},
           {"SHOPPINGTOTAL", 100},
           {"FIRSTTOTAL", 100},
           {"GIVEITEMAMOUNT", 2},
           {"DISCPRICE", 25},
           {"TAKENITEMAMOUNT", 30},
           {"PUANCALCTYPE", 1}});
    Kural({{"LINETYPE", 114},
           {"SHOPPINGTOTAL", 50},
           {"FIRSTTOTAL", 50},
           {"GIVEITEMAMOUNT", 1},
           {"DISCPRICE", 5},
           {"PUANCALCTYPE", 1}});
    Kural({{"LINETYPE", 125}, {"GROUPTYPE", 0}, {"GIVEITEMAMOUNT", 1}, {"DISCPRICE", 9}});
    TKaydedilenSatis s;
    Satis(s, {{1, 3, 50}});
    Cikti c;
    Promosyon(s, 500, c);
    EXPECT_EQ(c.bilgi, QStringList{"2x25"});
    // Two cheques, one print call, with the receipt reference as its argument.
    EXPECT_EQ(c.baskilar, QList<int>{500});
    EXPECT_EQ(Cekler(500), (QStringList{"25|0|150|0|0", "25|0|150|0|0"}));
    const QStringList r =
        Rows(QStringLiteral("SELECT CHEQUENO, STARTTIME, STOPTIME FROM BV_PUANLINE "
                            "WHERE STFICHEREF = 500 ORDER BY LOGICALREF"));
    ASSERT_EQ(r.size(), 2);
    // The times are the same in both rows, as the pattern below requires, so a difference can only
    // lie in the cheque number.
    EXPECT_NE(r[0], r[1]);
    for (const QString &row : r) {
        // Sixteen digits without a leading zero, and a validity that spans the whole day.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]{15}\\|00:00:00\\|23:59:59$"))
                        .match(row)
                        .hasMatch())
            << row.toStdString();
    }
    // A return earns nothing.
    TKaydedilenSatis iade;
    Satis(iade, {{1, 3, 50}});
    // Satis does not set a document type, so the return type is set afterwards on the same kind of
    // sale that earned cheques above.
    iade.FBelgeTipi = btPerakendeSatisIadeFaturasi;
    Cikti c2;
    Promosyon(iade, 501, c2);
    EXPECT_TRUE(Cekler(501).isEmpty());
    EXPECT_TRUE(c2.baskilar.isEmpty());
}

TEST_P(GiftCheques, ConditionedRulesGiveEachPassAndPrintOnce)
{
    // The shelf codes live on the item cards, so the two items must exist before a rule can select
    // by R1 or R2.
    Exec(QStringLiteral("INSERT INTO BV_ITEMS (TYPE_, ITEMREF, ITEMCODE, ITEMNAME, RYNCODE) VALUES "
                        "(0, 9101, 'P1', 'P1', 'R1'), (0, 9102, 'P2', 'P2', 'R2')"));
    // The whole receipt: 10 % of it; the shelf R1 (100 of 154.50): a fixed 7;
    // cash only: the sale is paid in cash and by card, so not this one.
    Kural({{"LINETYPE", 125},
           {"GROUPTYPE", 0},
           {"GIVEITEMAMOUNT", 1},
           {"DISCRATE", 10},
           {"PUANCALCTYPE", 1},
           {"FREEGROUPTYPE", 1},
           {"FREEGROUPVALUE", QStringLiteral("R2")},
           {"LIMITTYPE", 1},
           {"LIMITVALUE", 5}});
    // The band of 50 to 150 is met by the shelf's 100. The receipt's 154.5 lies outside it, so
    // this rule would give nothing if it were measured by the whole receipt.
    Kural({{"LINETYPE", 125},
           {"GROUPTYPE", 1},
           {"GROUPVALUE", QStringLiteral("R1")},
           {"FIRSTTOTAL", 50},
           {"LASTTOTAL", 150},
           {"GIVEITEMAMOUNT", 1},
           {"DISCPRICE", 7},
           {"PUANCALCTYPE", 1}});
    Kural({{"LINETYPE", 125},
           {"GROUPTYPE", 1},
           {"GROUPVALUE", QStringLiteral("R2")},
           {"GIVEITEMAMOUNT", 1},
           {"DISCPRICE", 3},
           {"PUANCALCTYPE", 0}}); // never qualifies
    Kural({{"LINETYPE", 125},
           {"GROUPTYPE", 0},
           {"SHOPPINGTOTAL", 999},
           {"GIVEITEMAMOUNT", 1},
           {"DISCPRICE", 50},
           {"PAYMENTTYPE", 1}});
    TKaydedilenSatis s;
    Satis(s, {{9101, 2, 50}, {9102, 1, 54.5}}, {otNakit, otKrediKarti});
    Cikti c;
    Promosyon(s, 600, c);
    // 10 % of 154.5 is 15.45, expected as a cheque of 15; the shelf rule adds its fixed 7. The
    // other two rules leave no trace.
    EXPECT_EQ(c.bilgi, (QStringList{"1x15", "1x7"}));
    EXPECT_EQ(c.baskilar, QList<int>{600});
    // Both rows store the whole receipt's 154.5 as payment total. The last two columns come from
    // the first rule's free group type and limit type; the second rule has none and stores 0.
    EXPECT_EQ(Cekler(600), (QStringList{"15|0|154.5|1|1", "7|0|154.5|0|0"}));
    EXPECT_TRUE(c.maliIstekler.isEmpty()); // not the fiscal-server mode
}

TEST_P(GiftCheques, ItemGroupsTagTheLinesAndAClashingNumberIsDrawnAgain)
{
    // A row of LINETYPE 103 puts item 2 into group G9. The rule below selects that group through
    // GROUPTYPE 11, so item 2's 20 passes the minimum of 10.
    Kural({{"LINETYPE", 103}, {"ITEMREF", 2}, {"GROUPVALUE", QStringLiteral("G9")}});
    Kural({{"LINETYPE", 125},
           {"GROUPTYPE", 11},
           {"GROUPVALUE", QStringLiteral("G9")},
           {"FIRSTTOTAL", 10},
           {"GIVEITEMAMOUNT", 1},
           {"DISCPRICE", 4},
           {"PUANCALCTYPE", 2}});
    YerelCek(QStringLiteral("1000000000000005"), 0, 1);
    // The number is 1000000000000000 plus the drawn value. 5 meets the row inserted above, the
    // second 5 meets it again, and 6 is free. Exactly three draws are provided, so a fourth would
    // take from an empty list.
    QList<quint64> sira{5, 5, 6};
    HediyeCekiNumaraKaynaginiKur([&sira] { return sira.takeFirst(); });
    TKaydedilenSatis s;
    Satis(s, {{1, 1, 50}, {2, 1, 20}});
    Cikti c;
    Promosyon(s, 700, c);
    EXPECT_EQ(Rows(QStringLiteral("SELECT CHEQUENO FROM BV_PUANLINE WHERE STFICHEREF = 700")),
              QStringList{"1000000000000006"});
    EXPECT_EQ(c.bilgi, QStringList{"1x4"});
}

TEST_P(GiftCheques, TheFiscalServerPrintsTheChequeRequest)
{
    // These two session values switch the output to the fiscal request; without them the
    // maliIstekler list stays empty, as the conditioned rules test shows.
    Session().MaliSunucuModu = true;
    Session().CASHREGISTERTYPE = 3;
    PublishSession();
    Kural({{"LINETYPE", 125},
           {"GROUPTYPE", 0},
           {"GIVEITEMAMOUNT", 1},
           {"DISCPRICE", 9},
           {"DESCRIPTION_", QStringLiteral("Yılbaşı & çek")}});
    TKaydedilenSatis s;
    Satis(s, {{1, 1, 50}});
    // The request template carries placeholders for barcode type, barcode content and description,
    // along with an operation type that must be replaced.
    s.XmlFisHediyeCeki = QStringLiteral("<ISTEK><ISLEMTIPI>1</ISLEMTIPI><B>@HEDIYECEKIBARKODTIPI@"
                                        "</B><N>@HEDIYECEKIBARKODU@</N><A>@PROMOSYONACIKLAMASI@"
                                        "</A></ISTEK>");
    Cikti c;
    // Barcode type 2 comes out as QR, and value 1 puts the cheque number into the barcode.
    Promosyon(s, 800, c, 2, 1);
    const QString no =
        Rows(QStringLiteral("SELECT CHEQUENO FROM BV_PUANLINE WHERE STFICHEREF = 800")).value(0);
    ASSERT_EQ(c.maliIstekler.size(), 1);
    // The operation type 1 of the template has become 72, and the ampersand of the description is
    // escaped so that the request remains valid XML.
    EXPECT_EQ(c.maliIstekler.first(),
              QStringLiteral("<ISTEK><ISLEMTIPI>72</ISLEMTIPI><B>QR</B><N>%1</N>"
                             "<A>Yılbaşı &amp; çek</A></ISTEK>")
                  .arg(no));
    EXPECT_TRUE(
        m_mesajlar.Saw(QStringLiteral("Hediye Çeki Mali Onaylı Yazarkasadan Yazdırılacak")));
    // The flag is down after the fiscal request, so the cheque is not left marked for printing a
    // second time.
    EXPECT_FALSE(s.boolPrintHediyeCeki);
}

TEST_P(GiftCheques, TheFooterSettingsComeWithTheRulesAndAFailedReadStillGivesTheCheques)
{
    Session().MaliSunucuModu = true;
    Session().CASHREGISTERTYPE = 3;
    PublishSession();
    // The demo store's own parameter row is removed so that the row inserted next is the one read.
    Exec(QStringLiteral("DELETE FROM BV_PARAMETERS"));
    Exec(QStringLiteral("INSERT INTO BV_PARAMETERS (FOOTERBARCODETYPE, FOOTERBARCODEVALUE) "
                        "VALUES (1, 1)"));
    Kural({{"LINETYPE", 103}, {"ITEMREF", 2}, {"GROUPVALUE", QStringLiteral("G9")}});
    Kural({{"LINETYPE", 125},
           {"GROUPTYPE", 11},
           {"GROUPVALUE", QStringLiteral("G9")},
           {"FIRSTTOTAL", 10},
           {"GIVEITEMAMOUNT", 1},
           {"DISCPRICE", 4},
           {"PUANCALCTYPE", 2}});
    // Same sale for both runs, with the promotion told to read the footer settings itself. The
    // check for 1x4 sits inside, so both the good and the failed read have to give the cheque.
    const auto promosyon = [&](int fisRef, QStringList &nedenler) {
        TKaydedilenSatis s;
        Satis(s, {{1, 1, 50}, {2, 1, 20}});
        s.XmlFisHediyeCeki = QStringLiteral("<I><B>@HEDIYECEKIBARKODTIPI@</B>"
                                            "<N>@HEDIYECEKIBARKODU@</N></I>");
        Cikti c;
        THediyeCekiCiktilari k = Ciktilar(c);
        k.FooterBarkodunuOku = true;
        k.FooterBarkoduOkunamadi = [&nedenler](const QString &h) { nedenler << h; };
        HediyeCekiPromosyonu(s, Store(), fisRef, 3, 7, m_simdi, QStringLiteral("01"),
                             QStringLiteral("0001"), QString(), k);
        EXPECT_EQ(c.bilgi, QStringList{"1x4"});
        return c.maliIstekler;
    };
    const auto cek = [&](int fisRef) {
        return Rows(QStringLiteral("SELECT CHEQUENO FROM BV_PUANLINE WHERE STFICHEREF = :R"),
                    {{QStringLiteral("R"), fisRef}})
            .value(0);
    };

    QStringList nedenler;
    const QStringList okunan = promosyon(900, nedenler);
    // Barcode type 1 comes out as 1D, here taken from the parameter row and not from the caller.
    EXPECT_EQ(okunan, QStringList{QStringLiteral("<I><B>1D</B><N>%1</N></I>").arg(cek(900))});
    EXPECT_TRUE(nedenler.isEmpty());

    // Without the settings the rules are read on their own: the cheque comes,
    // printed without a footer barcode, and the hook hears why.
    Exec(QStringLiteral("ALTER TABLE BV_PARAMETERS DROP COLUMN FOOTERBARCODEVALUE"));
    // After the column is gone the barcode type is emptied and the barcode placeholder stays in
    // the text as it was.
    EXPECT_EQ(promosyon(901, nedenler),
              QStringList{QStringLiteral("<I><B></B><N>@HEDIYECEKIBARKODU@</N></I>")});
    EXPECT_FALSE(cek(901).isEmpty());
    // One call of the hook for the failed read, with a reason that is not empty; the first run
    // added nothing to this list.
    ASSERT_EQ(nedenler.size(), 1);
    EXPECT_FALSE(nedenler.first().isEmpty());
}

} // namespace

// TEST_P bodies run only through an instantiation. This line supplies the database engines, whose
// name GetParam() returns.
RUVO_ENGINE_TEST_SUITE(GiftCheques);
