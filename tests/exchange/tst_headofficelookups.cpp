#include <future>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include "CorePorts.h"
#include "FakeIntegrationService.h"
#include "HeadOfficeLookups.h"
#include "IntegrationServices.h"
#include "Session.h"
#include "TestFixtures.h"
#include "db/Dialect.h"

// Time-outs keep their values; the scale makes their paths quick.
static const bool kTimeoutScale = qputenv("RUVO_TIMEOUT_SCALE", "0.01");

namespace {

// The wait form of the sales menu as the look-ups see it: it keeps the fields
// of its question and counts the closes it is handed, and on which thread.
class BeklemeFormu : public QObject, public IMerkezSorguFormu
{
public:
    explicit BeklemeFormu(const QUuid &guid = QUuid()) { m_alanlar->pbl_ParentControlGuid = guid; }
    std::shared_ptr<TMerkezSorguAlanlari> SorguAlanlari() override { return m_alanlar; }
    QObject *FormNesnesi() override { return this; }
    void FormuKapat() override
    {
        ++kapanis;
        uiIpligindeKapandi = QThread::currentThread() == QCoreApplication::instance()->thread();
    }

    // What the form's result timer waits for, with the events of this thread
    // served meanwhile (the fake service runs on it); false when it never came.
    bool KapanmayiBekle(int ms = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (kapanis == 0 && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return kapanis > 0;
    }

    const TMerkezSorguAlanlari &Alanlar() const { return *m_alanlar; }
    int kapanis = 0;
    bool uiIpligindeKapandi = false;

private:
    std::shared_ptr<TMerkezSorguAlanlari> m_alanlar = std::make_shared<TMerkezSorguAlanlari>();
};

const QUuid kSatis = QUuid::fromString(QStringLiteral("{6f1a3c20-1b2d-4c5e-9f70-0a1b2c3d4e5f}"));
const QUuid kBaskaSatis =
    QUuid::fromString(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));

class HeadOfficeLookups : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(m_service.Start());
        Session() = SessionValues{};
        Session().WEBSERVICEADDR = m_service.Address();
        Session().MerkezBaglantiAyarlari = HeadOffice().Settings();
        PublishSession();
        EntegrasyonServisleriniKur();
    }
    void TearDown() override
    {
        Session() = SessionValues{};
        PublishSession();
        WebServisProbunuKur(nullptr);
        EngineTest::TearDown();
    }

    // The sale `sale` was returned at the head office.
    void IadeKaydet(const QUuid &sale)
    {
        ASSERT_TRUE(HeadOffice().Exec(
            QStringLiteral("INSERT INTO CLNT_STFICHE (TYPE_, CONTROLGUID, PARENTCONTROLGUID) "
                           "VALUES (2, :C, :P)"),
            {{QStringLiteral("C"), Dialect::GuidText(QUuid::createUuid())},
             {QStringLiteral("P"), Dialect::GuidText(sale)}}));
    }

    FakeIntegrationService m_service;
};

} // namespace

TEST_P(HeadOfficeLookups, TheQuickReturnCheckAsksTheServiceFirstThenTheHeadOffice)
{
    IadeKaydet(kSatis);
    struct Case
    {
        const char *name;
        QUuid sale;
        bool serviceUp;
        int headOffice; // 0 as it is, 1 its table gone, 2 not reachable
        bool result;
        bool noConnection;
    };
    const Case cases[] = {
        {"a return at the head office", kSatis, true, 0, true, false},
        {"no return of this sale", kBaskaSatis, true, 0, false, false},
        // Nothing is asked of the head office while the service does not answer.
        {"the service down", kSatis, false, 0, false, true},
        // Never "no earlier return" when the head office could not say.
        {"the head office unreachable", kSatis, true, 2, false, true},
        {"the query fails", kSatis, true, 1, false, true},
    };
    TIdThreadComponent &component = MerkezSorguBilesenleri().IdThreadMerkezdeHizliIadeSorgula;
    for (const Case &c : cases) {
        m_service.SetMode(c.serviceUp ? FakeIntegrationService::Mode::Normal
                                      : FakeIntegrationService::Mode::ProbeFalse);
        ConnectionSettings merkez = HeadOffice().Settings();
        if (c.headOffice == 2) {
            merkez.server = QStringLiteral("psql:127.0.0.1:1");
            merkez.connectTimeoutSeconds = 2;
        }
        Session().MerkezBaglantiAyarlari = merkez;
        PublishSession();
        if (c.headOffice == 1) {
            ASSERT_TRUE(HeadOffice().Exec(QStringLiteral("ALTER TABLE CLNT_STFICHE RENAME TO "
                                                         "CLNT_STFICHE_OLD")));
        }
        m_service.ClearRequests();

        BeklemeFormu form(c.sale);
        ASSERT_TRUE(component.Start(QStringLiteral("MerkezdeHizliIadeSorgula"), form)) << c.name;
        ASSERT_TRUE(form.KapanmayiBekle()) << c.name;
        EXPECT_EQ(form.Alanlar().pbl_boolResult, c.result) << c.name;
        EXPECT_EQ(form.Alanlar().pbl_boolNoConnection, c.noConnection) << c.name;
        EXPECT_TRUE(form.Alanlar().pbl_boolCloseForm) << c.name;
        EXPECT_TRUE(form.uiIpligindeKapandi) << c.name;
        EXPECT_EQ(m_service.RequestsFor("WebConnecitonControl").size(), 1) << c.name;
        ASSERT_TRUE(component.Wait(30000));
        EXPECT_TRUE(component.Stopped());
        if (c.headOffice == 1) {
            ASSERT_TRUE(HeadOffice().Exec(QStringLiteral("ALTER TABLE CLNT_STFICHE_OLD RENAME TO "
                                                         "CLNT_STFICHE")));
        }
    }
}

TEST_P(HeadOfficeLookups, TheReachabilityCheckAsksTheProbeOnItsOwnThread)
{
    QString threadName;
    WebServisProbunuKur([&threadName](int timeoutMs) {
        threadName = QThread::currentThread()->objectName();
        return timeoutMs == 10000;
    });
    TIdThreadComponent &component = MerkezSorguBilesenleri().IdThreadMerkezBaglantiKontrol;
    BeklemeFormu up;
    ASSERT_TRUE(component.Start(QStringLiteral("MerkezBaglantiKontrol"), up));
    ASSERT_TRUE(up.KapanmayiBekle());
    EXPECT_TRUE(up.Alanlar().pbl_boolResult);
    EXPECT_FALSE(up.Alanlar().pbl_boolNoConnection);
    EXPECT_EQ(threadName, "MerkezBaglantiKontrol");
    ASSERT_TRUE(component.Wait(30000));

    // The real probe against a service that says it is down.
    EntegrasyonServisleriniKur();
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    BeklemeFormu down;
    ASSERT_TRUE(component.Start(QStringLiteral("MerkezBaglantiKontrol"), down));
    ASSERT_TRUE(down.KapanmayiBekle());
    EXPECT_FALSE(down.Alanlar().pbl_boolResult);
    EXPECT_TRUE(down.Alanlar().pbl_boolNoConnection);
    EXPECT_TRUE(down.Alanlar().pbl_boolCloseForm);
    ASSERT_TRUE(component.Wait(30000));
}

RUVO_ENGINE_TEST_SUITE(HeadOfficeLookups);

TEST(TIdThreadComponent, OneRunAtATimeAndAFormThatGaveUpGetsNothing)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    int runs = 0;
    TIdThreadComponent component([&](TMerkezSorguAlanlari &alanlar) {
        ++runs;
        released.wait();
        alanlar.pbl_boolResult = alanlar.pbl_ParentControlGuid == kSatis;
        alanlar.pbl_boolCloseForm = true;
    });
    EXPECT_TRUE(component.Stopped());
    BeklemeFormu first(kSatis);
    ASSERT_TRUE(component.Start(QStringLiteral("MerkezdeHizliIadeSorgula"), first));
    EXPECT_FALSE(component.Stopped());
    // The first form timed out; a second one asks the same question and gets the
    // running answer; one asking about another sale gets nothing from it.
    component.Stop();
    BeklemeFormu second(kSatis);
    EXPECT_FALSE(component.Start(QStringLiteral("MerkezdeHizliIadeSorgula"), second));
    BeklemeFormu other(kBaskaSatis);
    EXPECT_FALSE(component.Start(QStringLiteral("MerkezdeHizliIadeSorgula"), other));
    auto gone = std::make_unique<BeklemeFormu>(kSatis);
    release.set_value();
    ASSERT_TRUE(component.Wait(30000));
    EXPECT_TRUE(second.KapanmayiBekle());
    EXPECT_TRUE(second.Alanlar().pbl_boolResult);
    EXPECT_EQ(runs, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(first.kapanis, 0);
    EXPECT_FALSE(first.Alanlar().pbl_boolCloseForm);
    EXPECT_FALSE(other.Alanlar().pbl_boolCloseForm);
    EXPECT_EQ(other.kapanis, 0);

    // Stopped again: a new question starts a new run; a form freed before the
    // answer is not closed.
    EXPECT_TRUE(component.Stopped());
    ASSERT_TRUE(component.Start(QStringLiteral("MerkezdeHizliIadeSorgula"), *gone));
    const std::shared_ptr<TMerkezSorguAlanlari> fields = gone->SorguAlanlari();
    gone.reset();
    ASSERT_TRUE(component.Wait(30000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fields->pbl_boolCloseForm);
    EXPECT_EQ(runs, 2);

    // An error that escapes the handler still closes the form, without an answer.
    TIdThreadComponent failing([](TMerkezSorguAlanlari &alanlar) {
        alanlar.pbl_boolResult = true;
        throw std::runtime_error("bozuk");
    });
    BeklemeFormu form;
    ASSERT_TRUE(failing.Start(QStringLiteral("MerkezBaglantiKontrol"), form));
    ASSERT_TRUE(form.KapanmayiBekle());
    EXPECT_TRUE(form.Alanlar().pbl_boolCloseForm);
    EXPECT_FALSE(form.Alanlar().pbl_boolResult);
    EXPECT_FALSE(form.Alanlar().pbl_boolNoConnection);
}
