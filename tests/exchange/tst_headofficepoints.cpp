/*
 * Exercises MerkezdenCariBakiyesiGetir over real SOAP calls to a FakeIntegrationService and checks
 * the figures it fills in, the request it sends and the messages it raises. The fixture starts the
 * service, writes its address and a branch into the global Session, publishes that and then
 * installs the integration services. Each test scripts an answer or a failure, makes the look-up
 * and compares the returned TMerkezPuanBakiyesi. Session, probe and port are process-wide, so
 * TearDown empties them before another test runs.
 */
#include <gtest/gtest.h>

#include "PromotionPorts.h"
#include "FakeIntegrationService.h"
#include "HeadOfficePoints.h"
#include "IntegrationServices.h"
#include "OperatingChecks.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"

namespace {

class HeadOfficePoints : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no look-up runs without
        // a server.
        ASSERT_TRUE(m_service.Start());
        Session() = SessionValues{};
        Session().WEBSERVICEADDR = m_service.Address();
        Session().BRANCH = 4;
        PublishSession();
        EntegrasyonServisleriniKur();
        // The figures travel as text, so parsing is tested too: "12.5" must arrive as 12.5 and
        // "-30" must keep its sign.
        m_service.SetOutParameters("LogodanPuanGetir", {{"outdbPuanBakiyeOran", "150"},
                                                        {"outdbPuanBakiyeTLTutar", "12.5"},
                                                        {"outdbCariBakiye", "-30"},
                                                        {"outdbCartLimit", "1000"}});
    }
    void TearDown() override
    {
        WebServisProbunuKur(nullptr);
        PromosyonPortlari().MerkezPuanBakiyesi.Fill({});
        Session() = SessionValues{};
        PublishSession();
    }

    TempProgramFolder m_folder;
    FakeIntegrationService m_service;
    ScriptedMessages m_messages;
};

TEST_F(HeadOfficePoints, TheCardsFiguresComeFromTheService)
{
    TMerkezPuanBakiyesi sonuc;
    ASSERT_TRUE(MerkezdenCariBakiyesiGetir(QStringLiteral("K1"), sonuc));
    EXPECT_DOUBLE_EQ(sonuc.Puan, 150);
    EXPECT_DOUBLE_EQ(sonuc.PuanTutari, 12.5);
    EXPECT_DOUBLE_EQ(sonuc.CariBakiye, -30);
    EXPECT_DOUBLE_EQ(sonuc.KartLimiti, 1000);
    // Taking the last request leaves out whatever was sent before the look-up. The 4 in fszIsyeri
    // is the Session BRANCH from SetUp.
    const FakeSoapRequest &istek = m_service.Requests().last();
    EXPECT_EQ(istek.operation, "LogodanPuanGetir");
    EXPECT_EQ(istek.Parameter("fszKartNo"), "K1");
    EXPECT_EQ(istek.Parameter("fszIsyeri"), "4");
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_F(HeadOfficePoints, AnUnansweredProbeOrAFailedCallLeavesZeros)
{
    const struct
    {
        FakeIntegrationService::Mode mode;
        bool mesaj;
    } cases[] = {
        {FakeIntegrationService::Mode::ProbeFalse, true},
        {FakeIntegrationService::Mode::Fault, true}, // the probe itself fails too
    };
    for (const auto &c : cases) {
        m_messages.Clear();
        m_service.SetMode(c.mode);
        TMerkezPuanBakiyesi sonuc;
        // A leftover 9 goes in, so the zero expected below proves that a failed look-up overwrites
        // the caller's figures.
        sonuc.Puan = 9;
        EXPECT_FALSE(MerkezdenCariBakiyesiGetir(QStringLiteral("K1"), sonuc));
        EXPECT_DOUBLE_EQ(sonuc.Puan, 0);
        EXPECT_DOUBLE_EQ(sonuc.KartLimiti, 0);
        EXPECT_EQ(m_messages.Saw(QStringLiteral("Merkeze bağlantı kurulamadı.")), c.mesaj);
    }
    // A probe that answers and a call that fails: zeros without a message.
    m_service.SetMode(FakeIntegrationService::Mode::Normal);
    m_service.SetFault("LogodanPuanGetir", QStringLiteral("boom"));
    m_messages.Clear();
    TMerkezPuanBakiyesi sonuc;
    EXPECT_FALSE(MerkezdenCariBakiyesiGetir(QStringLiteral("K1"), sonuc));
    EXPECT_DOUBLE_EQ(sonuc.PuanTutari, 0);
    EXPECT_TRUE(m_messages.All().isEmpty());
}

} // namespace
