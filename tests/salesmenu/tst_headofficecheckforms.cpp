/*
 * Drives the two wait forms that put a question to the head office from a worker thread, and
 * checks what they report when the answer is yes, no, late or impossible. Most outcomes come from
 * a fake web service and a real database; for late answers TutulanMerkez blocks the worker until
 * the test opens it. The workers are shared between tests and can outlive a form, so tests wait
 * for a worker to be idle before they change what it talks to. The session, the installed head
 * office and the time scale are shared too, and TearDown puts them back once both workers have
 * ended.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <QFrame>
#include <QLabel>
#include <QMutex>
#include <QTcpServer>
#include <QTest>
#include <QWaitCondition>

#include "FakeIntegrationService.h"
#include "IntegrationServices.h"
#include "ModalHelpers.h"
#include "OperatingChecks.h"
#include "QuickReturnHeadOffice.h"
#include "Session.h"
#include "TestFixtures.h"
#include "UnitCenterQuickReturnFicheControl.h"
#include "UnitCheckCenterConnection.h"

// The two wait forms of the head-office questions, offscreen, against the fake
// integration web service and a real head-office database; and a stand-in head
// office that answers only when the test lets it, for the runs that outlive
// their form.

namespace {

// The SOAP client's own time-outs, shortened for the test (read once).
const bool kZamanAsimi = qputenv("RUVO_TIMEOUT_SCALE", "0.1");

// Lets the system pick a free port and returns its number. The server closes when it goes out of
// scope, so a connection to that port is refused as long as no other process takes it.
int KapaliPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Waits on the UI thread, keeping events going, until `kosul` holds (at most 10 s).
bool Bekle(const std::function<bool()> &kosul)
{
    // The condition is evaluated again after the loop, so one that comes true during the last wait
    // still counts. It runs many times and should have no side effects.
    for (int i = 0; i < 1000 && !kosul(); ++i)
        QTest::qWait(10);
    return kosul();
}

// A head office that holds each question until the test opens the gate.
class TutulanMerkez : public THizliIadeMerkezi
{
public:
    // Both questions pass the same gate, so a run that probes the service and then reads the
    // database raises the counter by 2. Once the gate is open the second question is not held.
    bool WebServisErisimKontrol() override
    {
        Tut();
        return true;
    }
    bool MerkezdeIadeVarMi(const QUuid &parent, QString &) override
    {
        Tut();
        return parent == iadesiOlan;
    }
    void Ac()
    {
        // The flag is set under the lock before the wake-up, so a question that arrives later sees
        // an open gate and does not wait. The gate cannot be closed again; a test that needs a
        // closed one installs a new object.
        QMutexLocker k(&m_kilit);
        m_acik = true;
        m_kosul.wakeAll();
    }
    // Read by the worker without a lock, so it is set before the run that uses it starts.
    QUuid iadesiOlan;
    // Atomic because the worker raises it while the test thread reads it. It counts questions let
    // through, not those still held.
    std::atomic<int> bitenler{0};

private:
    void Tut()
    {
        QMutexLocker k(&m_kilit);
        // The loop guards against wake-ups without a cause. wait() gives up the mutex while it
        // sleeps, otherwise Ac could not take it to open the gate.
        while (!m_acik)
            m_kosul.wait(&m_kilit);
        ++bitenler;
    }
    QMutex m_kilit;
    QWaitCondition m_kosul;
    bool m_acik = false;
};

class CheckForms : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The variable is set while globals are initialised, before any test runs, because the
        // client reads it a single time. This fails if setting it did not work.
        ASSERT_TRUE(kZamanAsimi);
        m_session = Session();
        ASSERT_TRUE(m_service.Start());
        Session().WEBSERVICEADDR = m_service.Address();
        Session().MerkezBaglantiAyarlari = HeadOffice().Settings();
        PublishSession();
        EntegrasyonServisleriniKur();
        // A tenth of the real time, so that a case that has to run into the 10 s limit does not
        // hold up the suite. Tests that need the form to keep waiting go back to 1.
        TZamanliIsciBeklemesi::SetZamanOlcegi(0.1);
    }
    // The order matters: open the gate, wait for both workers, and only then take away the head
    // office and the session values they may still be using. Without the first step a held worker
    // would make the waits run out.
    void TearDown() override
    {
        // No run may outlive the test's head office.
        if (m_tutulan)
            m_tutulan->Ac();
        EXPECT_TRUE(IdThreadMerkezBaglantiKontrol().Bekle(20000));
        EXPECT_TRUE(IdThreadMerkezdeHizliIadeSorgula().Bekle(20000));
        HizliIadeMerkeziniKur(nullptr);
        TZamanliIsciBeklemesi::SetZamanOlcegi(1);
        WebServisProbunuKur(nullptr);
        Session() = m_session;
        PublishSession();
        EngineTest::TearDown();
    }
    // Installs a fresh, closed gate. TearDown opens just the latest one, so an earlier gate must
    // be opened, and its run ended, before this is called again.
    void Tutulan()
    {
        m_tutulan = std::make_shared<TutulanMerkez>();
        HizliIadeMerkeziniKur(m_tutulan);
    }

    FakeIntegrationService m_service;
    std::shared_ptr<TutulanMerkez> m_tutulan;
    SessionValues m_session;
};

} // namespace

TEST_P(CheckForms, TheConnectionCheckAsksTheWebServiceProbe)
{
    const struct
    {
        const char *name;
        FakeIntegrationService::Mode mode;
        bool kapali;
        // One of these three is true in each row, which keeps a refusal apart from a missing
        // answer; pbl_boolResult is false for both.
        bool cevap, baglantiYok, zamanAsimi;
    } cases[] = {
        {"up", FakeIntegrationService::Mode::Normal, false, true, false, false},
        {"the probe says no", FakeIntegrationService::Mode::ProbeFalse, false, false, true, false},
        {"port closed", FakeIntegrationService::Mode::Normal, true, false, true, false},
        {"no answer within 10 s", FakeIntegrationService::Mode::Slow, false, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A run left over from an earlier case would still be talking to the service while its
        // mode and address change.
        ASSERT_TRUE(IdThreadMerkezBaglantiKontrol().Bekle(20000));
        m_service.SetMode(c.mode);
        m_service.SetSlowDelay(0);
        Session().WEBSERVICEADDR =
            c.kapali ? QStringLiteral("http://127.0.0.1:%1/Service.asmx").arg(KapaliPort())
                     : m_service.Address();
        PublishSession();
        TformCheckCenterConnection form;
        form.exec();
        EXPECT_EQ(form.pbl_boolResult, c.cevap);
        EXPECT_EQ(form.pbl_boolNoConnection, c.baglantiYok);
        EXPECT_EQ(form.pbl_boolCloseForm, !c.zamanAsimi);
        EXPECT_EQ(form.ZamanAsimiDoldu(), c.zamanAsimi);
        EXPECT_EQ(IdThreadMerkezBaglantiKontrol().ThreadAdi(),
                  QStringLiteral("MerkezBaglantiKontrol"));
    }
    m_service.SetMode(FakeIntegrationService::Mode::Normal);
    Session().WEBSERVICEADDR = m_service.Address();
    PublishSession();
    // The slow case came last and its form gave up first, so its run may still be going. The
    // static call below needs a worker that is free to ask the service now restored.
    ASSERT_TRUE(IdThreadMerkezBaglantiKontrol().Bekle(20000));
    EXPECT_TRUE(TformCheckCenterConnection::fnMerkezBaglantiKontrolThread());
}

TEST_P(CheckForms, TheReturnCheckReadsTheHeadOfficeCopy)
{
    const QUuid satis = QUuid::createUuid();
    // A return is a row of TYPE_ 2 whose parent is the sale's GUID. The sale itself is not stored,
    // so this row alone must produce the yes.
    ASSERT_TRUE(HeadOffice().Exec(
        QStringLiteral("INSERT INTO CLNT_STFICHE (TYPE_, CONTROLGUID, "
                       "PARENTCONTROLGUID) VALUES (2, :I, :P)"),
        {{QStringLiteral("I"), QUuid::createUuid()}, {QStringLiteral("P"), satis}}));
    EXPECT_TRUE(TformCenterQuickReturnFicheControl::fnHizliIadeDahaOnceAlinmisMi(satis));
    EXPECT_FALSE(
        TformCenterQuickReturnFicheControl::fnHizliIadeDahaOnceAlinmisMi(QUuid::createUuid()));
    EXPECT_EQ(IdThreadMerkezdeHizliIadeSorgula().ThreadAdi(),
              QStringLiteral("MerkezdeHizliIadeSorgula"));

    // The web service down: no database read, no return.
    m_service.SetMode(FakeIntegrationService::Mode::ProbeFalse);
    ASSERT_TRUE(IdThreadMerkezdeHizliIadeSorgula().Bekle(20000));
    // The form is used directly here because the static call gives back just a bool, while this
    // case also needs the no-connection flag. The GUID must be set before exec.
    TformCenterQuickReturnFicheControl form;
    form.pbl_ParentControlGuid = satis;
    form.exec();
    EXPECT_FALSE(form.pbl_boolResult);
    EXPECT_TRUE(form.pbl_boolNoConnection);

    // The service up, the head-office database gone: no return either.
    m_service.SetMode(FakeIntegrationService::Mode::Normal);
    ConnectionSettings yok = HeadOffice().Settings();
    yok.server = QStringLiteral("psql:127.0.0.1:%1").arg(KapaliPort());
    Session().MerkezBaglantiAyarlari = yok;
    PublishSession();
    ASSERT_TRUE(IdThreadMerkezdeHizliIadeSorgula().Bekle(20000));
    // The result is the same false as for a sale without a return, so callers of the static
    // function cannot tell an unreachable database from a plain no.
    EXPECT_FALSE(TformCenterQuickReturnFicheControl::fnHizliIadeDahaOnceAlinmisMi(satis));
}

TEST_P(CheckForms, ARunThatOutlivesItsFormIsNeverStartedTwice)
{
    Tutulan();
    IdThreadMerkezdeHizliIadeSorgula().Bekle(20000);
    // The worker is shared and its count goes on across tests, so the checks compare with this
    // start value and not with fixed numbers.
    const int baslangic = IdThreadMerkezdeHizliIadeSorgula().BaslatmaSayisi();
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    m_tutulan->iadesiOlan = a;

    // The head office holds the question: the form gives up, the run goes on.
    EXPECT_FALSE(TformCenterQuickReturnFicheControl::fnHizliIadeDahaOnceAlinmisMi(a));
    EXPECT_TRUE(IdThreadMerkezdeHizliIadeSorgula().Calisiyor());

    // The same question again, answered while its form waits: the earlier run's answer.
    TZamanliIsciBeklemesi::SetZamanOlcegi(1);
    // A zero timer fires when an event loop runs, which here is the one inside the form's exec.
    // The gate therefore opens while the form is already waiting; opening it directly would come
    // too early.
    QTimer::singleShot(0, [this] { m_tutulan->Ac(); });
    EXPECT_TRUE(TformCenterQuickReturnFicheControl::fnHizliIadeDahaOnceAlinmisMi(a));
    // One start for two forms: the second joined the run already asking about the same sale.
    EXPECT_EQ(IdThreadMerkezdeHizliIadeSorgula().BaslatmaSayisi(), baslangic + 1);
    ASSERT_TRUE(IdThreadMerkezdeHizliIadeSorgula().Bekle(20000));
    EXPECT_EQ(m_tutulan->bitenler.load(), 2) << "one probe, one read";

    // Another sale's question while a run for `a` still holds: asked when that run ends.
    Tutulan();
    // With b as the returned sale, a true for b proves that its own question was asked, since the
    // held run for a can only answer false.
    m_tutulan->iadesiOlan = b;
    TZamanliIsciBeklemesi::SetZamanOlcegi(0.1);
    EXPECT_FALSE(TformCenterQuickReturnFicheControl::fnHizliIadeDahaOnceAlinmisMi(a));
    TZamanliIsciBeklemesi::SetZamanOlcegi(1);
    QTimer::singleShot(0, [this] { m_tutulan->Ac(); });
    EXPECT_TRUE(TformCenterQuickReturnFicheControl::fnHizliIadeDahaOnceAlinmisMi(b));
    // One start from the first part, one for the held question about a and one for b.
    EXPECT_EQ(IdThreadMerkezdeHizliIadeSorgula().BaslatmaSayisi(), baslangic + 3);
}

TEST_P(CheckForms, AWorkerEndingAfterItsFormWasFreedWritesOnlyItsQuestion)
{
    Tutulan();
    IdThreadMerkezBaglantiKontrol().Bekle(20000);
    {
        // On the heap so that it can be destroyed while its worker is still held. The worker then
        // finishes with no form to write to.
        auto *form = new TformCheckCenterConnection;
        form->exec();
        EXPECT_TRUE(form->ZamanAsimiDoldu());
        EXPECT_FALSE(form->pbl_boolResult);
        delete form;
    }
    ASSERT_TRUE(IdThreadMerkezBaglantiKontrol().Calisiyor());
    m_tutulan->Ac();
    ASSERT_TRUE(IdThreadMerkezBaglantiKontrol().Bekle(20000));
    // The connection check asks one question, so a count of 1 shows that the held run itself went
    // on to its end.
    EXPECT_EQ(m_tutulan->bitenler.load(), 1);
}

TEST_P(CheckForms, TheFormIsALightBlueBoxThatTakesNoKeysAndIsDraggedByItsPanel)
{
    Tutulan();
    IdThreadMerkezBaglantiKontrol().Bekle(20000);
    // Full scale, both to see the real intervals of 500 and 10000 ms and to keep the time-out from
    // closing the form during the checks.
    TZamanliIsciBeklemesi::SetZamanOlcegi(1);
    TformCheckCenterConnection form;
    // Shown with show() and not exec(), which would block the test until the form closes.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Merkez bağlantısı kuruluyor..."));
    EXPECT_EQ(form.Panel1->palette().color(QPalette::Window), QColor(136, 230, 247));
    EXPECT_EQ(form.Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.tmrResultControl->interval(), 500);
    EXPECT_EQ(form.tmrRequestTimeOut->interval(), 10000);
    EXPECT_EQ(form.Panel1->geometry(), form.rect());

    QTest::keyClick(&form, Qt::Key_Escape);
    QTest::keyClick(&form, Qt::Key_Return);
    form.close();
    EXPECT_TRUE(form.isVisible()) << "only the answer or the time-out closes it";

    const QPoint yer = form.pos();
    QTest::mousePress(form.Panel1, Qt::LeftButton, {}, QPoint(20, 20));
    // The left button is marked as held, as in a drag. From the press at (20, 20) to (60, 45) the
    // pointer moves by (40, 25), the distance the form must have moved.
    QMouseEvent surukle(QEvent::MouseMove, QPointF(60, 45),
                        form.Panel1->mapToGlobal(QPointF(60, 45)), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(form.Panel1, &surukle);
    QTest::mouseRelease(form.Panel1, Qt::LeftButton, {}, QPoint(60, 45));
    EXPECT_EQ(form.pos(), yer + QPoint(40, 25));

    m_tutulan->Ac();
    // The form notices the answer on its own result timer, so it closes some time after the gate
    // opens and has to be waited for.
    ASSERT_TRUE(Bekle([&] { return !form.isVisible(); }));
    EXPECT_TRUE(form.pbl_boolResult);
    EXPECT_FALSE(form.ZamanAsimiDoldu());
}

RUVO_ENGINE_TEST_SUITE(CheckForms);
