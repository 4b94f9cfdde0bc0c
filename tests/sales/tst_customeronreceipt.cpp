/*
 * Puts a customer on a sale through TMusteriSecimi and checks both sides of the result: the texts
 * for the screen from Alanlar() and the references kept in the sale document. Callbacks stand in
 * for the dialogs, the head office probe and the points service. They read the fixture's members
 * when they are called, so a test can change the answer between two clicks of the same picker.
 */
#include <gtest/gtest.h>

#include "PromotionPorts.h"
#include "ReceiptJournalFixture.h"

#include "Connections.h"
#include "CustomerOnReceipt.h"
#include "HeadOfficePoints.h"
#include "OperatingChecks.h"

// The sign turns into a letter: a positive balance gets (B), a negative one (A) without its minus,
// and zero has no letter. Kinds 0 to 3 have a name; 4 gives an empty text.
TEST(CustomerTexts, KindAndBalance)
{
    Session() = SessionValues{};
    const struct
    {
        double balance;
        const char *text;
    } balances[] = {{1234.5, "1.234,50 (B)"}, {-12.3, "12,30 (A)"}, {0, "0,00"}};
    for (const auto &c : balances)
        EXPECT_EQ(CariBakiyeMetni(c.balance), QString::fromUtf8(c.text)) << c.balance;
    const char *kinds[] = {"Şahıs", "Kurumsal", "Diplomatik", "Diğer", ""};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(MusteriTipiMetni(kind), QString::fromUtf8(kinds[kind])) << kind;
}

namespace {

constexpr const char *kCard = "TST-0001";

// A sale of the demo store with one customer card of the test's making, and a head
// office that answers (or not) through its probe and its points service.
class CustomerOnReceipt : public JournalTest
{
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        Session().AuthGroup = QStringLiteral("Z");
        PublishSession();
        // Read at each probe, so a test can cut the connection after the first customer has been
        // taken.
        WebServisProbunuKur([this](int) { return m_reachable; });
        PromosyonPortlari().MerkezPuanBakiyesi.Fill(
            [this](const QString &, int, TMerkezPuanBakiyesi &answer) {
                answer = m_answer;
                return true;
            });
        QString error;
        // The references 501 and 601 and the type 1 differ from each other, so a field filled from
        // the wrong column shows up.
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO BV_CUSTOMER (CARDNO, NAME_, SURNAME, LOGOCLREF, "
                           "LOGOCRMREF, LOGOCRMTYPE, SALESTATUS, SHIPLOC_CODE) VALUES (:CARD, "
                           "'Ayşe', 'Yılmaz', 501, 601, 1, :STATUS, 'DEPO2')"),
            {{QStringLiteral("CARD"), QString::fromLatin1(kCard)}, {QStringLiteral("STATUS"), 0}},
            &error))
            << error.toStdString();
        // The database assigns the reference, so it is read back. Exactly one row also proves that
        // the store had no such card before.
        const QStringList ref = Rows(QStringLiteral("SELECT LOGICALREF FROM BV_CUSTOMER WHERE "
                                                    "CARDNO = :CARD"),
                                     {{QStringLiteral("CARD"), QString::fromLatin1(kCard)}});
        ASSERT_EQ(ref.size(), 1);
        m_customerRef = ref.first().toInt();
    }
    void TearDown() override
    {
        // Both replacements capture the fixture and the connection points to its store, so all are
        // taken out before the base class tears the store down.
        WebServisProbunuKur({});
        PromosyonPortlari().MerkezPuanBakiyesi.Fill({});
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        JournalTest::TearDown();
    }

    void CloseForSale()
    {
        // Sets the status for every customer of the store, which is enough as the tests use only
        // the one card.
        QString error;
        ASSERT_TRUE(
            Store().Exec(QStringLiteral("UPDATE BV_CUSTOMER SET SALESTATUS = 1"), {}, &error));
    }

    // Builds a picker on the given document. The card dialog returns the number with blanks around
    // it, which must still find the card; the list returns the same card, or a removal when
    // m_removeInList is set.
    TMusteriSecimi Picker(Belge &b)
    {
        TMusteriEkrani e;
        e.KartNoIleMusteri = [](TSecilenMusteri &kart) {
            return MusteriKartNoIleBul(QStringLiteral(" TST-0001 "), kart);
        };
        e.MusteriListesi = [this](TSecilenMusteri &kart, bool, int, bool) {
            if (m_removeInList) {
                // A removal is a successful answer: true, with an empty card and the cancel flag
                // set.
                kart = {};
                kart.boolCariIptal = true;
                return true;
            }
            return MusteriKartNoIleBul(QString::fromLatin1(kCard), kart);
        };
        // Only the balance is kept, to show that the window receives the raw signed figure and not
        // the formatted text.
        e.RiskLimitBilgileriGoster = [this](const QString &, const QString &, double balance,
                                            double, double, double,
                                            const QString &) { m_riskShownWith = balance; };
        return TMusteriSecimi(*b, e);
    }

    bool m_reachable = true;
    bool m_removeInList = false;
    double m_riskShownWith = 0;
    TMerkezPuanBakiyesi m_answer;
    int m_customerRef = 0;
};

} // namespace

TEST_P(CustomerOnReceipt, CardNumberPutsTheCustomerAndItsFiguresOnTheSale)
{
    Session().RISKLIMITTYPE = 1;
    // In this order: points, their value in money, balance and risk limit. The balance -250
    // appears as "250,00 (A)" on the screen, while the risk window gets -250.
    m_answer = {120, 12.5, -250, 1000};
    Belge &b = YeniBelge();
    Malzeme(*b, 1, QStringLiteral("8690000000001"), 10, 1, 20);
    // The sale already has a line. The last test picks through "Cari" on such a sale without
    // setting this flag and is refused.
    Session().CustChangeAcik = true;
    TMusteriSecimi picker = Picker(b);
    picker.lblOperation_KartNoClick();
    EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join('|').toStdString();

    const TMusteriAlanlari &f = picker.Alanlar();
    EXPECT_EQ(f.edtCustName, QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(f.edtCustCardNo, QString::fromLatin1(kCard));
    EXPECT_EQ(f.edtMusteriTipi, QStringLiteral("Kurumsal"));
    EXPECT_EQ(f.edtCariBakiye, QStringLiteral("250,00 (A)"));
    EXPECT_EQ(f.edtPoint, QStringLiteral("120,00"));
    EXPECT_EQ(f.edtPointPrice, QStringLiteral("12,50"));
    EXPECT_DOUBLE_EQ(f.currEdtCariRiskLimiti, 1000);
    EXPECT_DOUBLE_EQ(m_riskShownWith, -250);
    EXPECT_EQ(b->iMusteriKartReferansi, m_customerRef);
    EXPECT_EQ(b->iMusteriKartCariRef, 501);
    EXPECT_EQ(b->iMusteriKartCrmRef, 601);
    EXPECT_EQ(b->iMusteriKartCrmTipi, 1);
    EXPECT_EQ(b->SatisDurumu, 2);
    // The value of the points goes into the document, not their number of 120.
    EXPECT_DOUBLE_EQ(b->fltMevcutMusteriPuanTutari, 12.5);
    // Only "Cari" reads the delivery place; the card goes into the held-sale header.
    EXPECT_TRUE(b->strSHIPLOC_CODE.isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT CUSTCARDNO FROM BV_TMPSTFICHE")),
              QStringList{QString::fromLatin1(kCard)});
}

TEST_P(CustomerOnReceipt, ClosedForSaleIsRefusedOnASaleAndTakenOnAReturn)
{
    CloseForSale();
    const struct
    {
        quint8 documentType;
        bool taken;
    } cases[] = {{btPerakendeSatisFaturasi, false}, {2, true}};
    for (const auto &c : cases) {
        for (bool cari : {true, false}) {
            // Puts both loop values into one number: 21 is document type 2 through "Cari", 20 the
            // same type by card number.
            SCOPED_TRACE(int(c.documentType) * 10 + cari);
            m_mesajlar.Clear();
            // A new document for each pass, so a customer taken in one pass cannot hide a refusal
            // in the next.
            Belge &b = YeniBelge();
            b->FBelgeTipi = c.documentType;
            TMusteriSecimi picker = Picker(b);
            cari ? picker.lblOperation_CariClick() : picker.lblOperation_KartNoClick();
            EXPECT_EQ(m_mesajlar.Saw(QStringLiteral(
                          "Bu müşteri kartı satışa kapalıdır. İşleme devam edilemez.")),
                      !c.taken);
            EXPECT_EQ(b->iMusteriKartReferansi, c.taken ? m_customerRef : 0);
            EXPECT_EQ(picker.Alanlar().edtCustCardNo.isEmpty(), !c.taken);
            // The delivery place is checked for "Cari" only, since the card number path leaves it
            // empty.
            if (c.taken && cari) {
                EXPECT_EQ(b->strSHIPLOC_CODE, QStringLiteral("DEPO2"));
            }
        }
    }
}

TEST_P(CustomerOnReceipt, RemovalPutsTheSaleBackToItsDefaults)
{
    Belge &b = YeniBelge();
    TMusteriSecimi picker = Picker(b);
    picker.lblOperation_CariClick();
    ASSERT_EQ(b->iMusteriKartReferansi, m_customerRef);
    // Status and document kind are moved away from their defaults, whichever kind that is;
    // otherwise the reset below could not be told from doing nothing.
    b->FBelgeDurumu = bdAcik;
    b->FEvrakTipi = evFis == b->FEvrakTipi ? evFatura : evFis;
    TSatisBelgesi defaults;

    m_removeInList = true;
    picker.lblOperation_CariClick();
    const TMusteriAlanlari &f = picker.Alanlar();
    EXPECT_TRUE(f.edtCustName.isEmpty());
    EXPECT_TRUE(f.edtCustCardNo.isEmpty());
    EXPECT_TRUE(f.edtMusteriTipi.isEmpty());
    EXPECT_DOUBLE_EQ(f.currEdtCariRiskLimiti, 0);
    EXPECT_EQ(f.lblBelgeDurumu, QStringLiteral("Belge Durumu : Kapalı"));
    // After the first pick these held m_customerRef, 501, 601 and 1, so 0 shows that the removal
    // cleared them.
    EXPECT_EQ(b->iMusteriKartReferansi + b->iMusteriKartCariRef + b->iMusteriKartCrmRef +
                  b->iMusteriKartCrmTipi,
              0);
    EXPECT_EQ(b->FBelgeDurumu, bdKapali);
    EXPECT_EQ(b->FEvrakTipi, defaults.FEvrakTipi);
    EXPECT_DOUBLE_EQ(b->fltMevcutMusteriPuanTutari, 0);
}

TEST_P(CustomerOnReceipt, HeadOfficeUnreachableWithARiskLimitLeavesNoCustomer)
{
    for (bool cari : {true, false}) {
        SCOPED_TRACE(cari);
        Session().RISKLIMITTYPE = 2;
        // The pass before left the head office unreachable. The first pick needs it back, so that
        // the 0 below means a customer taken off and not one that never got on.
        m_reachable = true;
        Belge &b = YeniBelge();
        TMusteriSecimi picker = Picker(b);
        picker.lblOperation_CariClick();
        ASSERT_EQ(b->iMusteriKartReferansi, m_customerRef);

        m_reachable = false;
        // Cleared after the successful pick, so the comparison sees only the messages of the
        // second click and expects exactly one.
        m_mesajlar.Clear();
        cari ? picker.lblOperation_CariClick() : picker.lblOperation_KartNoClick();
        EXPECT_EQ(m_mesajlar.Texts(),
                  QStringList{QStringLiteral("Merkeze bağlantı kurulamadı. Veresiyli satış "
                                             "yapılamaz.")});
        EXPECT_EQ(b->iMusteriKartReferansi, 0);
        EXPECT_TRUE(picker.Alanlar().edtCustCardNo.isEmpty());
    }
}

TEST_P(CustomerOnReceipt, NoCustomerChangeWhileTheSaleHasLines)
{
    Belge &b = YeniBelge();
    TMusteriSecimi picker = Picker(b);
    picker.lblOperation_CariClick();
    // The line is added after the customer, so the first pick still runs on an empty sale and only
    // the removal meets the refusal. The customer must stay as it was.
    Malzeme(*b, 1, QStringLiteral("8690000000001"), 10, 1, 20);
    m_removeInList = true;
    m_mesajlar.Clear();
    picker.lblOperation_CariClick();
    EXPECT_TRUE(m_mesajlar.Saw(QStringLiteral("Ekranda işlem varken cari seçilemez.")));
    EXPECT_EQ(b->iMusteriKartReferansi, m_customerRef);
}

RUVO_ENGINE_TEST_SUITE(CustomerOnReceipt);
