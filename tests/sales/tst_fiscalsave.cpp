#include <gtest/gtest.h>

#include "EcrRoutines.h"
#include "FiscalSimFixture.h"
#include "ReceiptSave.h"
#include "SalePostingFixture.h"

// "Kaydet" in the fiscal-server mode against the fiscal server stand-in: the
// receipt is printed before the posting, the device's numbers and card data
// are stored with it, and a payment the device refused is the only thing
// sent again.

namespace {

class FiscalSave : public SaleStoreTest
{
protected:
    void SetUp() override
    {
        SaleStoreTest::SetUp();
        SessionValues &s = Session();
        s.MaliSunucuModu = true;
        s.CASHREGISTERTYPE = 2;
        s.CASHREGISTERPORT = 59000;
        s.FiscalServerLoginKey = QStringLiteral("LK-1");
        PublishSession();
        Deployment::SetValue(QStringLiteral("FiscalServerReplyTimeout"), QStringLiteral("3000"));
        QString error;
        ASSERT_TRUE(m_sim.Start(FiscalServerLink::ServerName(), error)) << error.toStdString();
        ECRUtilityOlustur();
        SatisCihaziniKur(&m_devices);
        Journal(QStringLiteral("01"));
    }
    void TearDown() override
    {
        SatisCihaziniKur(nullptr);
        ECRUtilityKaldir();
        m_sim.Stop();
        MaliFisAcik = false;
        SaleStoreTest::TearDown();
    }

    PrivateRuntimeFolder m_runtime;
    FiscalSim m_sim{m_runtime.Path()};
    TKasaCihazlari m_devices;
};

} // namespace

TEST_P(FiscalSave, ARefusedPaymentIsTheOnlyThingSentAgainBeforeThePosting)
{
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FEvrakTipi = evFis;
    TKaydet kaydet(b, TKaydetEkrani());

    // The device takes the card (the last row, sent first), then refuses the cash.
    m_sim.SetRules({QJsonObject{{QStringLiteral("code"), 9},
                                {QStringLiteral("nth"), 1},
                                {QStringLiteral("acceptPayments"), 1}}});
    EXPECT_FALSE(kaydet.lblPayment_KaydetClick());
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("99 - Kart okunamadı")});
    EXPECT_EQ(Count("BV_STFICHE"), 0);
    QList<bool> sent;
    for (b.dxMemOdeme.First(); !b.dxMemOdeme.Eof(); b.dxMemOdeme.Next())
        sent << b.dxMemOdeme.FieldByName(QStringLiteral("OKCCihazinaGonderildi")).AsBoolean();
    EXPECT_EQ(sent, (QList<bool>{false, true}));

    // The next "Kaydet" sends only the cash, and no lines.
    m_messages.Clear();
    EXPECT_TRUE(kaydet.lblPayment_KaydetClick()) << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 8, 9, 2, 9}));
    EXPECT_EQ(m_sim.LastText().count(QStringLiteral("<ODEME>")), 1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ECRPRINT, ECRZNO, ECRFICHENO FROM BV_STFICHE "
                                  "WHERE TYPE_ <> 8")),
              QStringList{"1|1|1"});
    EXPECT_FALSE(
        Rows(QStringLiteral("SELECT ECRUID FROM BV_STFICHE WHERE TYPE_ <> 8")).value(0).isEmpty());
    EXPECT_FALSE(MaliFisAcik);
}

TEST_P(FiscalSave, CardDataOfTheReplyLandInTheStoredPayments)
{
    TSatisBelgesi b;
    FillReceipt(b, Store());
    b.FEvrakTipi = evFis;
    TKaydet kaydet(b, TKaydetEkrani());
    ASSERT_TRUE(kaydet.lblPayment_KaydetClick()) << m_messages.Texts().join(';').toStdString();
    EXPECT_EQ(m_sim.Codes(), (QList<int>{2, 8, 9}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT TYPE_, POSACQID, POSAUTHCODE, POSTERMINALID, SERIALNO, "
                                  "OWING FROM BV_STPAYMENT ORDER BY TYPE_")),
              (QStringList{"0|null|null|null|null|null",
                           "1|0046|123456|T0000001|000123456789|M0000042"}));
}

RUVO_ENGINE_TEST_SUITE(FiscalSave);
