/*
 * Pays a receipt with points and cash and queries a gift cheque, while a fake service plays the
 * head office. SetUp starts the service, puts its address in the session and installs the service
 * ports. The tests script an answer, run the payment and read back both the in-memory tables and
 * the requests the service received. PayWithPoints builds the receipt and its payment, and its
 * cash step already sends the points spend, so the answer must be scripted before the call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DemoStoreFixture.h"
#include "PaymentPorts.h"
#include "SalesScreenFields.h"
#include "PromotionPorts.h"
#include "FakeIntegrationService.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "Connections.h"
#include "DemoStore.h"
#include "HeadOfficePoints.h"
#include "IntegrationServices.h"
#include "OperatingChecks.h"
#include "PartialPayment.h"
#include "UnitPartialPaying.h"
#include "PaymentServices.h"
#include "SalesDocument.h"
#include "Session.h"

// The head-office side of the payments against the fake integration service:
// the points spend that "Tamam" books, and the gift-cheque query.

namespace {

constexpr int kTry = 160;

class PaymentHeadOffice : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(TillUsesDemoStore(Store()));
        ASSERT_TRUE(m_service.Start());
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.WEBSERVICEADDR = m_service.Address();
        s.YerelParaBirimiTipi = kTry;
        s.YerelParaBirimiKodu = QStringLiteral("TRY");
        s.AuthGroup = QStringLiteral("Z");
        s.BRANCH = 4;
        PublishSession();
        EntegrasyonServisleriniKur();
        SatisEkraniAlanlariniDoldur(QStringLiteral("K1"));
        // The points rate comes from one promotion row that replaces those of TYPE_ 0. Its dates
        // run from 2000 to 2100, so the result does not depend on the day of the run. AVBLPOINT 10
        // against AVBLPOINTTOTAL 1 gives 10 points for 1 TRY.
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_PROMOTION WHERE TYPE_ = 0")));
        ASSERT_TRUE(Store().Exec(
            QStringLiteral("INSERT INTO BV_PROMOTION (TYPE_, LINETYPE, BEGDATE, ENDDATE, "
                           "AVBLPOINT, AVBLPOINTTOTAL, SHOPPINGTOTAL, LASTTOTAL) "
                           "VALUES (0, 0, :B, :E, 10, 1, 0, 1)"),
            {{QStringLiteral("B"), QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
             {QStringLiteral("E"), QDateTime(QDate(2100, 1, 1), QTime(0, 0))}}));
    }
    void TearDown() override
    {
        // The payment was loaded with the tables and the address of the receipt, so it goes first.
        m_hesap.reset();
        m_belge.reset();
        SatisEkraniAlanlariniBosalt();
        OdemePortlari().PuanHarcamasiGonder.Fill({});
        OdemePortlari().HediyeCekiGetir.Fill({});
        OdemePortlari().TaksitOdemesiGonder.Fill({});
        WebServisProbunuKur(nullptr);
        PromosyonPortlari().MerkezPuanBakiyesi.Fill({});
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    // A receipt of 100 TRY of which 20 are paid with points, the rest in cash.
    void PayWithPoints()
    {
        m_belge = std::make_unique<TSatisBelgesi>();
        MemTable &g = m_belge->dxMemDovizGrid;
        g.Append();
        g.FieldByName(QStringLiteral("CURRTYPE")).SetValue(kTry);
        g.FieldByName(QStringLiteral("CURRCODE")).SetValue(QStringLiteral("TRY"));
        g.FieldByName(QStringLiteral("CURRRATE")).SetValue(1.0);
        for (const char *f : {"TOPLAM", "KALAN", "SATISTOPLAM"})
            g.FieldByName(QString::fromLatin1(f)).SetValue(100.0);
        for (const char *f : {"ODENEN", "TMPODENEN", "PARAUSTU"})
            g.FieldByName(QString::fromLatin1(f)).SetValue(0.0);
        g.Post();
        m_hesap = std::make_unique<TParcaliOdemeHesabi>();
        m_hesap->Baglanti = &Store();
        m_hesap->Diyaloglar = ParcaliOdemeDiyaloglari();
        m_hesap->Diyaloglar.PuanlaOdeme = [](double, double, double &paid, double) {
            paid = 20;
            return true;
        };
        // Stands in for the amount dialog by paying whatever rest it is handed, here 100 - 20 =
        // 80, so the cash click closes the receipt.
        m_hesap->Diyaloglar.OdemeGirisi = [](double, double &paid, double rest, double,
                                             const QString &) {
            paid = rest;
            return true;
        };
        m_hesap->Yukle(m_belge->dxMemDovizGrid, m_belge->dxMemOdeme, m_belge->dxMemPuanHarca, false,
                       m_belge.get());
        // Points go first. Cash takes the whole rest, so nothing would be left for points in the
        // reverse order.
        m_hesap->lblButtons_PuanlaOdeClick();
        ASSERT_EQ(m_hesap->dxMemPuanHarca.RecordCount(), 1);
        TOdemeDugmesi cash;
        cash.iDovizTipi = kTry;
        cash.strDovizKodu = QStringLiteral("TRY");
        m_hesap->lblButtons_CashGeneralClick(cash);
        ASSERT_EQ(m_hesap->dxMemParcaliOdeme.RecordCount(), 2);
    }

    FakeIntegrationService m_service;
    ScriptedMessages m_messages;
    std::unique_ptr<TSatisBelgesi> m_belge;
    std::unique_ptr<TParcaliOdemeHesabi> m_hesap;
};

const QString kDown = QStringLiteral("Merkeze bağlantı kurulamadı. Puanla ödeme yapılamaz.");

TEST_P(PaymentHeadOffice, TheSpendIsBookedOnceWithTheReference)
{
    // The answer is a reference and a text parted by the © sign; 123 is what has to end up in
    // LOGOPUANLINEREF.
    m_service.SetResult(QStringLiteral("LogoyaPuanGonder"), QString::fromUtf8("123©OK"));
    PayWithPoints();
    // No click on "Tamam" is needed: once 20 and 80 cover the 100, the cash click completes the
    // payment and books the spend.
    EXPECT_TRUE(m_hesap->boolTamamlandi) << "the cash paid the rest and the spend was booked";
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join('|').toStdString();
    EXPECT_EQ(m_hesap->dxMemPuanHarca.FieldByName(QStringLiteral("LOGOPUANLINEREF")).AsInteger(),
              123);
    const QStringList docs = m_service.ReceivedDocuments(QStringLiteral("LogoyaPuanGonder"),
                                                         QStringLiteral("fxmlMaster"));
    ASSERT_EQ(docs.size(), 1);
    // The spend travels in points, not in money: 20 TRY at 10 points each make 200.
    EXPECT_TRUE(docs[0].contains(QLatin1String(">200</PUAN>"))) << docs[0].toStdString();
    EXPECT_TRUE(docs[0].contains(QLatin1String(">K1</CUSTCARDNO>")));
    EXPECT_EQ(m_service.RequestsFor(QStringLiteral("LogoyaPuanGonder"))
                  .last()
                  .Parameter(QStringLiteral("fiType")),
              QStringLiteral("1"));

    // A second "Tamam" passes without sending it again.
    EXPECT_TRUE(m_hesap->lblButtons_TamamClick());
    EXPECT_EQ(m_service.RequestsFor(QStringLiteral("LogoyaPuanGonder")).size(), 1);
}

TEST_P(PaymentHeadOffice, ARefusedSpendOrADownServiceKeepsTheScreenOpen)
{
    // The down round has to come last, because the stopped service is not started again.
    for (const bool down : {false, true}) {
        SCOPED_TRACE(down ? "service down" : "spend refused");
        m_messages.Clear();
        // A reference of 0 is how the service refuses the spend; the text after it is not what the
        // cashier sees.
        m_service.SetResult(QStringLiteral("LogoyaPuanGonder"), QString::fromUtf8("0©Kart kapalı"));
        PayWithPoints();
        // In the second round the service was still up, and refusing, while PayWithPoints ran. It
        // is stopped afterwards, so the click on "Tamam" is a retry of the unbooked spend against
        // a dead address, and the cleared messages leave just the one from the retry.
        if (down) {
            m_service.Stop();
            m_messages.Clear();
            EXPECT_FALSE(m_hesap->lblButtons_TamamClick());
        }
        EXPECT_FALSE(m_hesap->boolTamamlandi);
        EXPECT_EQ(m_messages.Texts(), QStringList{kDown});
        // Both payment rows and the points row survive the failure, still without a reference, so
        // the spend can be tried again.
        EXPECT_EQ(m_hesap->dxMemParcaliOdeme.RecordCount(), 2);
        EXPECT_EQ(m_hesap->dxMemPuanHarca.RecordCount(), 1);
        EXPECT_EQ(
            m_hesap->dxMemPuanHarca.FieldByName(QStringLiteral("LOGOPUANLINEREF")).AsInteger(), 0);
    }
}

TEST_P(PaymentHeadOffice, AGiftChequeAsTheHeadOfficeDescribesIt)
{
    m_service.SetOutParameters(QStringLiteral("LogodanHediyeCekiGetir"),
                               {{"outiCekDurumu", "0"},
                                {"outdbCekTutar", "80"},
                                {"outiVerilecekTip", "0"},
                                {"outszCekBaslangicTarihi", "20260101"},
                                {"outiLimitType", "0"},
                                {"outdbLimitValue", "20"}});
    THediyeCekiBilgisi cek = MerkezdenHediyeCekiSorgula(QStringLiteral("HC-7"));
    EXPECT_EQ(cek.Durum, 0);
    EXPECT_DOUBLE_EQ(cek.Tutar, 80);
    EXPECT_EQ(cek.BaslangicTarihi, QStringLiteral("20260101"));
    EXPECT_EQ(cek.LimitTipi, 0);
    EXPECT_DOUBLE_EQ(cek.LimitDegeri, 20);
    EXPECT_EQ(m_service.RequestsFor(QStringLiteral("LogodanHediyeCekiGetir"))
                  .last()
                  .Parameter(QStringLiteral("fszCekNo")),
              QStringLiteral("HC-7"));

    // With no service to ask, Durum is -99, which differs from the 0 of the answered query, so
    // callers can tell the two apart.
    m_service.Stop();
    cek = MerkezdenHediyeCekiSorgula(QStringLiteral("HC-7"));
    EXPECT_EQ(cek.Durum, -99);
    EXPECT_TRUE(m_messages.Saw(QStringLiteral("Merkeze bağlantı kurulamadı.")));
}

RUVO_ENGINE_TEST_SUITE(PaymentHeadOffice);

} // namespace
