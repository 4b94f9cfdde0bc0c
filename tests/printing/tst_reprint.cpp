/*
 * Checks the search for a stored document and the printing of its copy from end to end. Documents
 * are inserted as rows, found through a condition built from the typed fields, and handed to the
 * copy routine, which may call a device port and queue print jobs. The fixture records the device
 * calls, and a timer answers the design chooser while the event loop runs. Queued jobs finish only
 * while events are processed, so a test must call Bekle before it reads what was printed. One
 * plain test needs no stored data: it checks a decision table for offering a device copy.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>

#include "DocumentSearch.h"
#include "LastDocumentPrint.h"
#include "PrintingFixture.h"
#include "PrintingPorts.h"
#include "ReceiptPrint.h"
#include "UnitUserReportsList.h"
#include "memdata/MemTable.h"

// The search of a past document and the copy "Son Fişi Yazdır" prints: stored
// documents on both engines, the copies read back from their PDFs, the device
// copies recorded at the device ports.

namespace {

// Passed as "today" to the search and to the last-number query, so the expected results do not
// depend on the clock.
const QDate kBugun(2026, 3, 5);

std::string S(const QString &s)
{
    return s.toStdString();
}

// Stored documents, device recorder and chooser timer shared by the parameterised tests. The port
// lambdas capture this object, so they must be removed again before it goes away.
class Reprint : public PrintingTest
{
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        BaskiEkranlariniKaydet();
        Session().CashierCode = QStringLiteral("K1");
        // Records each device copy as "Z number/receipt number", for example "12/345"; the other
        // port adds a "VUK " prefix, so one list shows which port was called and in what order.
        CihazKopyaPortlari().MaliFisiYenidenYazdir.Fill(
            [this](const QString &z, const QString &fis) {
                m_cihaz << z + QLatin1Char('/') + fis;
            });
        CihazKopyaPortlari().Vuk507FisiYenidenYazdir.Fill(
            [this](const QString &no) { m_cihaz << QStringLiteral("VUK ") + no; });
        // A list the chooser shows (the surcharge slip's) is answered with its first design.
        m_secici.setInterval(5);
        // A modal chooser blocks the code that opened it, but timers still fire in its event loop,
        // so the answer has to come from here. A tick that finds no visible chooser, or one whose
        // list is still empty, does nothing and leaves it to the next tick.
        QObject::connect(&m_secici, &QTimer::timeout, [] {
            auto *f = qobject_cast<TformUserReportsList *>(QApplication::activeModalWidget());
            if (!f || !f->isVisible() || f->lvRaporlar->count() == 0)
                return;
            f->lvRaporlar->item(0)->setSelected(true);
            f->lblButtons_TamamClick();
        });
        m_secici.start();
    }
    void TearDown() override
    {
        // Pending prints are drained while the timer still runs, because one of them may be
        // waiting for the chooser to be answered. Only then are the timer stopped and the ports
        // emptied.
        Bekle();
        m_secici.stop();
        CihazKopyaPortlari().MaliFisiYenidenYazdir.Fill(nullptr);
        CihazKopyaPortlari().Vuk507FisiYenidenYazdir.Fill(nullptr);
        PrintingTest::TearDown();
    }

    // Lets the queued prints run; one that waits for a chooser looks again
    // after a while.
    static void Bekle()
    {
        // The wait is limited to ten seconds, so a print that never finishes ends in a failed
        // expectation rather than a hung run.
        QElapsedTimer t;
        t.start();
        while (BekleyenFisBaskiSayisi() > 0 && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // A document of `type` dated `day`; `more` adds or overrides columns.
    qint64 Belge(int type, const QDate &day, const SqlParams &more = {})
    {
        SqlParams v{
            {"TYPE_", type},       {"CANCELLED", 0}, {"DATE_", QDateTime(day, QTime(10, 0))},
            {"CASHIERCODE", "K1"}, {"FICHETYPE", 1}, {"NETTOTAL", 100.0}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            v.insert(it.key(), it.value());
        return Insert(QStringLiteral("BV_STFICHE"), v);
    }

    // Folds the search into one number: -1 when no condition could be built from the fields, 0
    // when the condition matched no document, otherwise the LOGICALREF found.
    int Bul(const TBelgeAramasi &a)
    {
        TAramaKosulu k;
        if (!AramaKosuluOlustur(a, kBugun, k))
            return -1;
        TBulunanBelge b;
        return BelgeyiBul(Store(), k, b) ? b.LOGICALREF : 0;
    }

    // A receipt design that prints the copy's fields.
    void KopyaTasarimi()
    {
        Dizayn(0, QStringLiteral("Fiş"),
               QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="Fisler">
  <page width="150" height="60" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2"/>
  <band type="detail" height="20">
    <text name="t1" pipeline="Fisler" field="FICHENO" x="0" y="0" width="140" height="5"/>
    <text name="t2" pipeline="Fisler" field="USERDESCRIPTION" x="0" y="6" width="140" height="5"/>
    <text name="t3" pipeline="Fisler" field="LASTDOCPRINTDESCR" x="0" y="12" width="140" height="5"/>
  </band>
</report>)")
                   .toUtf8());
    }

    // A surcharge slip design: its caption and the surcharge code.
    static QByteArray Tasarim13()
    {
        // The caption MASRAF also serves as the marker by which the copy test tells this slip from
        // the receipt, so the receipt design must not print that word.
        return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" mainPipeline="Masraf">
  <page width="150" height="60" marginLeft="2" marginTop="2" marginRight="2" marginBottom="2"/>
  <band type="detail" height="8">
    <label name="l1" caption="MASRAF" x="0" y="0" width="40" height="5"/>
    <text name="t1" pipeline="Masraf" field="SURCH_CODE" x="42" y="0" width="60" height="5"/>
  </band>
</report>)");
    }

    QStringList m_cihaz;
    QTimer m_secici;
};

} // namespace

TEST_P(Reprint, TheSearchTakesTheFirstFieldTypedAndOnlyCompletedDocuments)
{
    const QDate dun = kBugun.addDays(-1);
    const qint64 bugunku = Belge(0, kBugun, {{"FICHENO", 7}, {"FICHEBARCODE", "111"}});
    const qint64 dunku = Belge(0, dun, {{"FICHENO", 8}, {"FICHEBARCODE", "222"}});
    // Both barcodes have 14 characters. Searching for the first one must find nothing, which shows
    // that input of this length is compared with FICHEBARCODE2 alone.
    const qint64 barkod2 =
        Belge(1, dun, {{"FICHEBARCODE", "99999999999999"}, {"FICHEBARCODE2", "12345678901234"}});
    // The apostrophe checks that a typed value reaches the query intact. RECEIPTNR differs from
    // the "R-2" typed beside it in the precedence case, so the result tells which field was used.
    const qint64 sablon = Belge(2, dun, {{"DOCNO", "O'NEIL-1"}, {"RECEIPTNR", "R-1"}});
    const qint64 fatura = Belge(3, dun, {{"RECEIPTNR", "R-2"}});
    // Held, cancelled, an order and a stock slip are never found.
    Belge(0, kBugun, {{"FICHENO", 9}, {"CANCELLED", 2}});
    // These rows carry today's date and a number of their own, so a result of 0 can only come from
    // their state or type, not from the date.
    Belge(0, kBugun, {{"FICHENO", 10}, {"CANCELLED", 1}});
    Belge(8, kBugun, {{"FICHENO", 11}});
    Belge(11, kBugun, {{"FICHENO", 12}});
    // Two documents with one barcode: the newer one.
    Belge(4, dun, {{"FICHEBARCODE", "333"}});
    // Same day and time as the row before it, so DATE_ cannot decide between the two; the later
    // insert has to win.
    const qint64 yeni = Belge(5, dun, {{"FICHEBARCODE", "333"}});

    const struct
    {
        const char *name;
        TBelgeAramasi arama;
        qint64 beklenen;
    } cases[] = {
        {"today's receipt number", {"7", "", "", ""}, bugunku},
        {"yesterday's receipt number is not found", {"8", "", "", ""}, 0},
        {"the receipt number before the barcode", {"7", "222", "", ""}, bugunku},
        {"a barcode", {"", "222", "", ""}, dunku},
        {"14 characters: the second barcode only", {"", "12345678901234", "", ""}, barkod2},
        {"the first barcode is not read for 14 characters", {"", "99999999999999", "", ""}, 0},
        {"the template number before the number", {"", "", "O'NEIL-1", "R-2"}, sablon},
        {"the number", {"", "", "", "R-2"}, fatura},
        {"blanks are trimmed", {"  ", " 222 ", "", ""}, dunku},
        {"held", {"9", "", "", ""}, 0},
        {"cancelled", {"10", "", "", ""}, 0},
        {"order", {"11", "", "", ""}, 0},
        {"stock slip", {"12", "", "", ""}, 0},
        {"the newest of two", {"", "333", "", ""}, yeni},
        {"a receipt number beyond any", {"99999999999999999999", "", "", ""}, 0},
        {"nothing typed", {" ", "", "", " "}, -1},
    };
    // The 20-digit number exceeds a 64-bit integer and still has to give 0, an ordinary miss,
    // whereas blanks alone give -1.
    for (const auto &c : cases)
        EXPECT_EQ(Bul(c.arama), c.beklenen) << c.name;
    EXPECT_TRUE(m_messages.All().isEmpty()) << S(m_messages.Texts().join(QLatin1Char('|')));

    EXPECT_EQ(BelgeTipiniBul(Store(), AlanKosulu(TAramaAlani::BelgeNoSablon, "O'NEIL-1", kBugun)),
              QStringLiteral("Perakende Satış İade Faturası"));
    // Receipt number 8 exists but belongs to yesterday, so the type lookup gives an empty string.
    EXPECT_EQ(BelgeTipiniBul(Store(), AlanKosulu(TAramaAlani::FisNo, "8", kBugun)), QString());
}

TEST_P(Reprint, TheLastNumbersAndTheLatestTenOfTheCashier)
{
    const QDate dun = kBugun.addDays(-1);
    // The receipt number is limited to today, so yesterday's 50 must not appear, while the
    // document number is not: B-099 from yesterday beats today's B-011. The row with CANCELLED 2
    // would win both with 40 and B-999 if it were counted.
    Belge(0, dun, {{"FICHENO", 50}, {"DOCNO", "B-099"}});
    Belge(0, kBugun, {{"FICHENO", 3}, {"DOCNO", "B-010"}});
    Belge(1, kBugun, {{"FICHENO", 4}, {"DOCNO", "B-011"}});
    Belge(2, kBugun, {{"FICHENO", 4}});
    Belge(0, kBugun, {{"FICHENO", 40}, {"CANCELLED", 2}, {"DOCNO", "B-999"}});
    const TSonBelgeNumaralari son = SonBelgeNumaralariniOku(Store(), kBugun);
    EXPECT_EQ(son.SonFisNo, QStringLiteral("4"));
    // Receipt number 4 exists for types 1 and 2; the type reported is that of the row inserted
    // later.
    EXPECT_EQ(son.SonBelgeTipi, QStringLiteral("Perakende Satış İade Faturası"));
    EXPECT_EQ(son.SonBelgeNo, QStringLiteral("B-099"));

    Insert("BV_CURRENCYLIST", {{"TYPE_", 1}, {"CURRTYPE", 20}, {"CURRCODE", "EUR"}});
    QList<qint64> kendi;
    // Twelve rows exceed the list's limit of ten. The last one, i = 11, has type 11 % 8 = 3, total
    // 120, report total 24 and barcode 1011, the values expected of the first row below.
    for (int i = 0; i < 12; ++i)
        kendi << Belge(i % 8, dun,
                       {{"FICHEBARCODE", QString::number(1000 + i)},
                        {"NETTOTAL", 10.0 * (i + 1)},
                        {"LOCALREPORTCURRTYPE", 20},
                        {"REPORTNETTOTAL", 2.0 * (i + 1)}});
    const qint64 baskasi = Belge(0, dun, {{"CASHIERCODE", "K2"}});
    MemTable liste;
    ASSERT_TRUE(SonBelgeleriListele(Store(), QStringLiteral("K1"), 2.0, liste));
    ASSERT_EQ(liste.RecordCount(), 10);
    liste.First();
    // K1 also has completed documents dated today that were inserted earlier, yet yesterday's last
    // insert leads, so the order follows insertion and not DATE_.
    EXPECT_EQ(liste.FieldByName("LOGICALREF").AsLargeInt(), kendi.last()) << "newest first";
    EXPECT_EQ(liste.FieldByName("SEC").AsString(), QStringLiteral("Seç"));
    EXPECT_EQ(liste.FieldByName("ONIZLEME").AsString(), QStringLiteral("Önizleme"));
    EXPECT_EQ(liste.FieldByName("TYPE_").AsString(), QStringLiteral("Toptan Satış İade Faturası"));
    EXPECT_DOUBLE_EQ(liste.FieldByName("NETTOTAL").AsFloat(), 120.0);
    // The total divided by the rate passed in: 120 / 2.0 = 60.
    EXPECT_DOUBLE_EQ(liste.FieldByName("NETTOTAL_DISPLAY").AsFloat(), 60.0);
    EXPECT_EQ(liste.FieldByName("CURRCODE").AsString(), QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(liste.FieldByName("REPORTNETTOTAL").AsFloat(), 24.0);
    EXPECT_EQ(liste.FieldByName("FICHEBARCODE").AsString(), QStringLiteral("1011"));
    for (liste.First(); !liste.Eof(); liste.Next())
        EXPECT_EQ(liste.FieldByName("CASHIERCODE").AsString(), QStringLiteral("K1"));

    // Group "Z" sees every cashier's.
    ASSERT_TRUE(SonBelgeleriListele(Store(), QString(), 1.0, liste));
    // The same table is filled a second time and still holds ten rows, so the earlier content is
    // replaced, not added to.
    ASSERT_EQ(liste.RecordCount(), 10);
    liste.First();
    EXPECT_EQ(liste.FieldByName("LOGICALREF").AsLargeInt(), baskasi);
}

TEST(ReprintOffers, TheFiscalDeviceOffersACopyByItsKindAndTheDocumentType)
{
    const struct
    {
        int kind, type;
        bool einvoice, offered;
    } cases[] = {{1, 0, false, true},  {3, 1, false, true},  {9, 0, false, true},
                 {5, 2, false, false}, {6, 4, false, false}, {7, 4, true, true},
                 {8, 5, true, true},   {1, 3, true, false},  {2, 0, false, true},
                 {2, 1, false, false}, {2, 4, true, false},  {0, 0, false, false},
                 {4, 0, false, false}, {10, 0, true, false}, {11, 1, false, false}};
    for (const auto &c : cases) {
        // Counts how often the e-invoice question is put. It may be asked once at most, and only
        // for types 4 and 5; for other types the answer must come from kind and type alone.
        int asked = 0;
        EXPECT_EQ(MaliKopyaSunulurMu(c.kind, c.type,
                                     [&] {
                                         ++asked;
                                         return c.einvoice;
                                     }),
                  c.offered)
            << c.kind << "/" << c.type;
        EXPECT_LE(asked, (c.type == 4 || c.type == 5) ? 1 : 0) << c.kind << "/" << c.type;
    }
}

TEST_P(Reprint, TheCopyCarriesTheRemarkAndTheExplanationAfterTheDeviceCopies)
{
    KopyaTasarimi();
    Dizayn(13, QStringLiteral("Masraf"), Tasarim13());
    const qint64 ref = Belge(0, kBugun,
                             {{"FICHENO", 77},
                              {"ECRZNO", 12},
                              {"ECRFICHENO", 345},
                              {"EXTID", "S000042"},
                              {"FICHEBARCODE", "4711"}});
    // The type 14 line names this card through DISC1CODE, and it is what makes the copy print a
    // surcharge slip beside the receipt.
    Insert("BV_CARDS", {{"TYPE_", 5}, {"CODE", "TESLIMAT"}, {"NAME", "Teslimat"}});
    Insert("BV_STLINE",
           {{"STFICHEREF", ref}, {"LINETYPE", 14}, {"TOTAL", 5.0}, {"DISC1CODE", "TESLIMAT"}});
    TBulunanBelge belge;
    TAramaKosulu k;
    ASSERT_TRUE(AramaKosuluOlustur({"", "4711", "", ""}, kBugun, k));
    ASSERT_TRUE(BelgeyiBul(Store(), k, belge));
    // ECRZNO and ECRFICHENO are stored as numbers but come back as text; the device port later
    // receives them as "12/345".
    EXPECT_EQ(belge.ECRZNO, QStringLiteral("12"));
    EXPECT_EQ(belge.ECRFICHENO, QStringLiteral("345"));
    EXPECT_EQ(belge.EXTID, QStringLiteral("S000042"));

    const struct
    {
        const char *name;
        bool fiscal, vuk;
        int cashRegister;
        int answer;
        QStringList device;
    } cases[] = {
        {"fiscal server, agreed", true, false, 1, mrYes, {QStringLiteral("12/345")}},
        {"fiscal server, refused", true, false, 1, mrCancel, {}},
        {"fiscal server of a kind without copies", true, false, 4, mrYes, {}},
        {"VUK terminal", false, true, 0, mrYes, {QStringLiteral("VUK S000042")}},
        {"neither", false, false, 0, mrYes, {}},
    };
    QStringList gorulen;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_cihaz.clear();
        m_messages.Clear();
        Session().MaliSunucuModu = c.fiscal;
        Session().Vuk507Modu = c.vuk;
        Session().CASHREGISTERTYPE = c.cashRegister;
        // The answer has to be in place before the call, because the question is asked while the
        // copy routine runs.
        m_messages.Answer(c.answer);
        BelgeKopyasiniYazdir(belge, etNormalSatis,
                             QStringLiteral("Müşteri 'iade' istedi\nsatır 2"));
        // Compared before Bekle, so the device copy must already have been made when the routine
        // returns, ahead of the queued prints. The question is expected for cash register kind 1
        // only; kind 4 offers no copy, so mrYes has no effect there.
        EXPECT_EQ(m_cihaz, c.device);
        EXPECT_EQ(m_messages.Saw(QStringLiteral("Belge EFT POS cihazından da yazdırılacaktır.")),
                  c.fiscal && c.cashRegister == 1);
        Bekle();
        // The jobs this copy wrote: the receipt's and the surcharge slip.
        QStringList yeni;
        // Basilanlar keeps the files of earlier cases, so those already seen are filtered out. Two
        // must remain in every case, since refusing the device copy does not stop the printed
        // ones.
        for (const QString &f : Basilanlar())
            if (!gorulen.contains(f))
                yeni << f;
        gorulen << yeni;
        ASSERT_EQ(yeni.size(), 2);
        QString fis, masraf;
        // The conditional picks the variable that is assigned. If both files were of one kind, the
        // other string would stay empty and its checks would fail.
        for (const QString &f : yeni)
            (PdfMetni(f).contains(QStringLiteral("MASRAF")) ? masraf : fis) = PdfMetni(f);
        EXPECT_TRUE(masraf.contains(QStringLiteral("TESLIMAT"))) << S(masraf);
        EXPECT_TRUE(fis.contains(QStringLiteral("Fiş Kopyasıdır. Mali Kayıt Dışıdır."))) << S(fis);
        EXPECT_TRUE(fis.contains(QStringLiteral("Müşteri 'iade' istedi"))) << S(fis);
        EXPECT_TRUE(fis.contains(QStringLiteral("77"))) << S(fis);
    }
    Session().MaliSunucuModu = false;
    Session().Vuk507Modu = false;
}

TEST_P(Reprint, TheInstallmentScreenPrintsAtOnceAndOtherKindsPrintNoSlip)
{
    KopyaTasarimi();
    const qint64 ref = Belge(0, kBugun, {{"FICHENO", 5}});
    TBulunanBelge belge;
    // LOGICALREF is the only field set here, and it is enough for the routine to print the
    // document.
    belge.LOGICALREF = int(ref);
    BelgeKopyasiniYazdir(belge, etTaksitliSatis, QString());
    // Nothing may be pending and the print must exist without a call to Bekle, which shows that
    // this screen bypasses the queue.
    EXPECT_EQ(BekleyenFisBaskiSayisi(), 0);
    ASSERT_EQ(BasilanMetinler().size(), 1);
    EXPECT_TRUE(BasilanMetinler().first().contains(QStringLiteral("Fiş Kopyasıdır.")));
    BelgeKopyasiniYazdir(belge, etKantinSatis, QString());
    // The queue is drained first, so a slip printed late would be counted too; the total stays at
    // the one from the previous call.
    Bekle();
    EXPECT_EQ(BasilanMetinler().size(), 1);
}

// TEST_P bodies run only when their suite is instantiated with parameters; ReprintOffers is a
// plain TEST and does not depend on this.
RUVO_ENGINE_TEST_SUITE(Reprint);
