/*
 * Opens modal wait forms over a real worker thread and checks when the worker starts, what ends
 * the wait and who frees the form. A test gives the form a body, schedules its probes with timers
 * and then calls exec(), which blocks; the probes run inside that modal loop on the GUI thread
 * while the body runs on the worker. Atomics carry signals between the two threads. A second group
 * drives the connect call against a simulated fiscal server and reads the codes it received and
 * the messages shown. The last tests cover leaving a wait early and the text built from a device
 * error.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "DeviceTiming.h"
#include "DeviceWaitForm.h"
#include "DeviceWorker.h"
#include "ECRConnect.h"
#include "FiscalSimFixture.h"
#include "LabelButton.h"
#include "MessageCount.h"
#include "SaleDevice.h"
#include "ScriptedMessages.h"

// The device wait forms: the caption is on the screen before the device
// work starts, and the form closes when the work has ended, on every path.

namespace {

// One worker is built on first use and shared by every TestWaitForm, so a body still running in
// one form holds back the next form's body.
DeviceWorker &TestWorker()
{
    static DeviceWorker w("IdThreadTest", "TestWorker");
    return w;
}

// A wait form whose worker runs what the test gives it.
class TestWaitForm : public DeviceWaitForm
{
public:
    explicit TestWaitForm(std::function<bool()> body, bool keysIgnored = false)
        : DeviceWaitForm(QStringLiteral("Test işlemi sürüyor. Lütfen bekleyin..."))
        , m_body(std::move(body))
    {
        setObjectName(QStringLiteral("formTestWait"));
        SetKeysIgnored(keysIgnored);
        FormCreate();
    }
    std::atomic<bool> visibleAtStart{false};
    // Atomic because the worker thread writes it and the test thread reads it.
    std::atomic<bool> onWorkerThread{false};

protected:
    DeviceWorker &Worker() override { return TestWorker(); }
    // Runs on the worker thread. If m_body throws, the assignment is skipped and pbl_boolResult
    // keeps the value it had, which the error test expects to be false.
    void WorkerBody() override
    {
        onWorkerThread = QThread::currentThread() != qApp->thread() &&
                         QThread::currentThread()->objectName() == QLatin1String("TestWorker");
        pbl_boolResult = m_body();
    }

private:
    std::function<bool()> m_body;
};

// Runs `during` on the open form once it is up, then lets the modal loop go on.
void WhileOpen(std::function<void(TestWaitForm *)> during)
{
    QTimer::singleShot(0, [during] {
        if (auto *form = dynamic_cast<TestWaitForm *>(QApplication::activeModalWidget()))
            during(form);
        else
            WhileOpen(during);
    });
}

} // namespace

TEST(DeviceWaitForms, TheCaptionIsPaintedBeforeTheWorkerStarts)
{
    TestWaitForm form([] {
        QThread::msleep(50);
        return true;
    });
    QElapsedTimer shown;
    shown.start();
    form.exec();
    EXPECT_TRUE(form.pbl_boolResult);
    EXPECT_TRUE(form.WorkerStarted());
    EXPECT_TRUE(form.CaptionPaintedBeforeStart());
    EXPECT_TRUE(form.onWorkerThread);
    // The clock starts before exec() and covers the wait for the tick plus the 50 ms body, so
    // about 150 ms is normal. A worker started at once would give about 50 and fail.
    EXPECT_GE(shown.elapsed(), 100) << "the worker starts at the first 100 ms tick";
    EXPECT_EQ(form.LabelCaption->text(), QStringLiteral("Test işlemi sürüyor. Lütfen bekleyin..."));
    EXPECT_FALSE(form.pnlInheritedMenuBar->isVisible());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.Panel1->palette().color(QPalette::Window), QColor(136, 230, 247));
}

TEST(DeviceWaitForms, AnErrorInTheWorkerStillClosesTheForm)
{
    // The explicit bool return type is needed: a lambda that only throws deduces void, which
    // std::function<bool()> does not accept.
    TestWaitForm form([]() -> bool { throw std::runtime_error("device gone"); });
    form.exec();
    EXPECT_FALSE(form.pbl_boolResult);
    EXPECT_FALSE(form.isVisible());
}

TEST(DeviceWaitForms, NeitherKeysNorTheCloseCommandEndTheWait)
{
    // Declared before the form that captures it by reference, so it is destroyed after the form.
    std::atomic<bool> release{false};
    TestWaitForm form(
        [&] {
            while (!release)
                QThread::msleep(5);
            return true;
        },
        true);
    bool stillOpen = false;
    WhileOpen([&](TestWaitForm *f) {
        // 200 ms lies past the first 100 ms tick, so the body is already spinning on `release`
        // when the keys arrive.
        QTimer::singleShot(200, [&, f] {
            QTest::keyClick(f, Qt::Key_Escape);
            QTest::keyClick(f, Qt::Key_Return);
            QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
            f->close();
            f->reject();
            // Read before `release` is set: until then the worker cannot end, so a hidden form
            // here could only come from the keys, close() or reject().
            stillOpen = f->isVisible();
            release = true;
        });
    });
    form.exec();
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(form.pbl_boolResult) << "the form closed when its worker ended";
}

TEST(DeviceWaitForms, TheFormIsDraggedByItsPanel)
{
    std::atomic<bool> release{false};
    TestWaitForm form([&] {
        while (!release)
            QThread::msleep(5);
        return true;
    });
    QPoint before, after;
    WhileOpen([&](TestWaitForm *f) {
        QTimer::singleShot(150, [&, f] {
            before = f->pos();
            QTest::mousePress(f->Panel1, Qt::LeftButton, {}, QPoint(10, 10));
            // Built by hand so that the left button counts as held during the move. From the press
            // at (10, 10) to (70, 50) the pointer travels 60 right and 40 down; the test asks only
            // that the form moved, not by how much.
            QMouseEvent move(QEvent::MouseMove, QPointF(70, 50),
                             f->Panel1->mapToGlobal(QPointF(70, 50)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(f->Panel1, &move);
            QTest::mouseRelease(f->Panel1, Qt::LeftButton, {}, QPoint(70, 50));
            after = f->pos();
            release = true;
        });
    });
    form.exec();
    EXPECT_NE(before, after);
}

TEST(DeviceWaitForms, AStoppedComponentRunsTheNextOperation)
{
    // Three forms in turn use the same worker and must give true, false, true for i = 0, 1, 2, so
    // neither a finished run nor its result may leak into the next one.
    for (int i = 0; i < 3; ++i) {
        TestWaitForm form([i] { return i % 2 == 0; });
        form.exec();
        EXPECT_EQ(form.pbl_boolResult, i % 2 == 0) << i;
    }
    EXPECT_TRUE(TestWorker().Wait(2000));
}

class ConnectForm : public FiscalServerTest
{
};

TEST_F(ConnectForm, ConnectsTheDeviceBehindItsCaption)
{
    QString caption;
    bool keysSwallowed = false;
    QTimer probe;
    // The connect call blocks until it is done, so the form can be seen only from a timer firing
    // in its modal loop. formECRConnect() is null while no form exists, hence the test of the
    // pointer.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (TformECRConnect *f = formECRConnect()) {
            caption = f->LabelCaption->text();
            keysSwallowed = true;
        }
    });
    probe.start(5);
    EXPECT_TRUE(TformECRConnect::fnMaliYazarkasayaBaglan());
    EXPECT_EQ(caption, QStringLiteral("Mali yazarkasaya bağlanılıyor. Lütfen bekleyin..."));
    EXPECT_TRUE(keysSwallowed);
    // Exactly one request, with code 1, reached the simulator.
    EXPECT_EQ(m_sim.Codes(), QList<int>{1});
    EXPECT_TRUE(m_messages.All().isEmpty());
    EXPECT_FALSE(boolMaliYaziciBaglandi) << "only type 7 remembers the connect";
    EXPECT_EQ(formECRConnect(), nullptr);
}

TEST_F(ConnectForm, ARefusalShowsCodeAndMessage)
{
    // The simulator answers code 1 with this error; the form must join HATAKODU and HATAMESAJI as
    // "99 - Cihaz yanıt vermiyor" and return false.
    m_sim.SetRules(
        {QJsonObject{{QStringLiteral("code"), 1},
                     {QStringLiteral("ISLEMDURUMU"), QStringLiteral("1")},
                     {QStringLiteral("HATAKODU"), QStringLiteral("99")},
                     {QStringLiteral("HATAMESAJI"), QStringLiteral("Cihaz yanıt vermiyor")}}});
    EXPECT_FALSE(TformECRConnect::fnMaliYazarkasayaBaglan());
    EXPECT_EQ(m_messages.Texts(), QStringList{QStringLiteral("99 - Cihaz yanıt vermiyor")});
}

TEST_F(ConnectForm, AnOlivettiConnectIsRememberedForTheRun)
{
    Session().CASHREGISTERTYPE = 7;
    PublishSession();
    // Cleared first so that a true left by an earlier connect cannot satisfy the check, and again
    // at the end so that later tests start from false.
    boolMaliYaziciBaglandi = false;
    EXPECT_TRUE(TformECRConnect::fnMaliYazarkasayaBaglan());
    EXPECT_TRUE(boolMaliYaziciBaglandi);
    boolMaliYaziciBaglandi = false;
}

TEST_F(ConnectForm, OutsideTheFiscalServerModeNothingIsSent)
{
    // Both setters are spelled as std::function because two different lambdas share no type for
    // the initializer list.
    for (const auto &set :
         {std::function<void(SessionValues &)>([](SessionValues &s) { s.MaliSunucuModu = false; }),
          std::function<void(SessionValues &)>(
              [](SessionValues &s) { s.CASHREGISTERTYPE = 10; })}) {
        // Each round starts from mode on and type 2, so just one condition differs: first the mode
        // is off with type 2, then the mode is on with type 10.
        Session().MaliSunucuModu = true;
        Session().CASHREGISTERTYPE = 2;
        set(Session());
        PublishSession();
        EXPECT_FALSE(TformECRConnect::fnMaliYazarkasayaBaglan());
    }
    EXPECT_TRUE(m_sim.Codes().isEmpty());
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_F(ConnectForm, WithoutTheServerOnlyItsNoticeIsShown)
{
    m_sim.Stop();
    EXPECT_FALSE(TformECRConnect::fnMaliYazarkasayaBaglan());
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Eft Pos mali fiş yazıcı sunucusu çalışmıyor.")})
        << "no empty code and message after it";
}

// "Vazgeç": offered once the wait has lasted 10 s (scaled), it ends the wait
// while the worker goes on to its end; the form lives until then.

namespace {

class ScaledTiming
{
public:
    // The scale is shared by the whole process. The destructor sets it to 1, not to the value
    // found, so two of these should not be nested.
    explicit ScaledTiming(double scale) { DeviceTiming::SetScale(scale); }
    ~ScaledTiming() { DeviceTiming::SetScale(1); }
};

// A worker body that runs until the test lets it go, and notes what it saw.
struct HeldWorker
{
    std::atomic<bool> release{false};
    std::atomic<bool> running{false};
    std::atomic<bool> sawLeft{false};
    std::atomic<bool> ended{false};
    // Takes the address of the caller's pointer because the body has to exist before the form
    // does; the test fills the pointer before exec(). The lambda also keeps `this`, so the
    // HeldWorker must outlive the run.
    std::function<bool()> Body(TestWaitForm **form)
    {
        return [this, form] {
            running = true;
            while (!release)
                QThread::msleep(2);
            // The worker touches the form here, after the wait may already be over, so the form
            // has to stay alive until the body returns.
            sawLeft = (*form)->BeklemeBirakildi();
            ended = true;
            return true;
        };
    }
};

} // namespace

TEST(DeviceWaitForms, VazgecEndsTheWaitWhileTheWorkerRunsOnAndTheFormOutlivesIt)
{
    ScaledTiming timing(0.02); // "Vazgeç" after 200 ms
    ScriptedMessages messages;
    HeldWorker worker;
    TestWaitForm *raw = nullptr;
    auto sahip = DeviceWaitForm::Yeni<TestWaitForm>(worker.Body(&raw));
    raw = sahip.get();
    // Watches the form without owning it: it turns null when the form is deleted, which tells
    // later whether the worker kept it alive.
    QPointer<TestWaitForm> form(raw);
    EXPECT_EQ(DeviceWaitForm::VazgecBeklemesiMs(), 200);

    bool hiddenAtStart = false, keysKeptIt = false, shownLater = false, taller = false;
    // -1 means never measured; the check for at least 0 fails if the poll never got as far as the
    // button.
    int offCentre = -1;
    WhileOpen([&](TestWaitForm *f) {
        QTimer *poll = new QTimer(f);
        const int heightAtStart = f->height();
        QObject::connect(poll, &QTimer::timeout, f, [&, f, poll, heightAtStart] {
            // Ticks before the body runs are ignored, so the attempts to close below are made
            // against a running worker.
            if (!worker.running)
                return;
            if (!f->pnlButtons_Vazgec->isVisible()) {
                hiddenAtStart = true;
                // Before the button neither keys nor the close command end it.
                QTest::keyClick(f, Qt::Key_Escape);
                QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
                f->close();
                keysKeptIt = f->isVisible();
                return;
            }
            // Stopped before the click so that no further tick can click a second time.
            poll->stop();
            shownLater = f->lblButtons_Vazgec->isVisible();
            taller = f->height() > heightAtStart;
            // Grown by the strip, still over the middle of the screen.
            const QPoint middle = f->screen()->geometry().center();
            offCentre = (f->frameGeometry().center() - middle).manhattanLength();
            QTest::mouseClick(f->lblButtons_Vazgec, Qt::LeftButton);
        });
        poll->start(20);
    });
    // exec() returns through the button while `release` is still false, so the worker is certainly
    // still in its loop for the checks that follow.
    EXPECT_EQ(raw->exec(), int(QDialog::Rejected));
    EXPECT_TRUE(hiddenAtStart);
    EXPECT_TRUE(keysKeptIt);
    EXPECT_TRUE(shownLater);
    EXPECT_TRUE(taller) << "the button has a strip of its own";
    EXPECT_GE(offCentre, 0);
    EXPECT_LE(offCentre, 2) << "centred again once grown";
    EXPECT_TRUE(raw->BeklemeBirakildi());
    EXPECT_FALSE(raw->isVisible());
    EXPECT_TRUE(TestWorker().IsRunning()) << "the worker goes on";
    EXPECT_FALSE(worker.ended);
    EXPECT_EQ(messages.Texts(), QStringList{DeviceWaitForm::BeklemeBirakildiMetni()});
    EXPECT_EQ(DeviceWaitForm::BirakilanCalisanSayisi(), 1);

    // The caller lets go; the worker still writes into the form.
    sahip.reset();
    // Gives a pending deletion the chance to happen, so a form freed too early would show up as
    // null here.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isNull());

    // The next operation waits for the one left behind.
    HeldWorker next;
    TestWaitForm *nextRaw = nullptr;
    auto nextForm = DeviceWaitForm::Yeni<TestWaitForm>(next.Body(&nextRaw));
    nextRaw = nextForm.get();
    bool waitedForTheFirst = false;
    // At 300 ms the first 100 ms tick has passed, so the second body would be running if the first
    // did not hold it back. Only after noting this is the first worker released.
    QTimer::singleShot(300, [&] {
        waitedForTheFirst = !next.running && !nextRaw->WorkerStarted();
        worker.release = true;
        QTimer *poll = new QTimer(nextRaw);
        QObject::connect(poll, &QTimer::timeout, [&] {
            if (next.running)
                next.release = true;
        });
        poll->start(5);
    });
    nextRaw->exec();
    EXPECT_TRUE(waitedForTheFirst);
    EXPECT_TRUE(worker.sawLeft) << "the worker reads the flag on its own thread";
    EXPECT_TRUE(next.ended);
    EXPECT_FALSE(next.sawLeft);
    EXPECT_TRUE(nextRaw->pbl_boolResult);
    // The form is freed from the event loop some time after its body returns, so the test keeps
    // processing events instead of checking once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }))
        << "the left form is freed once its worker has ended";
    EXPECT_EQ(DeviceWaitForm::BirakilanCalisanSayisi(), 0);
    EXPECT_EQ(messages.Texts().size(), 1);
}

TEST(DeviceWaitForms, AFormOnTheStackNeverOffersVazgec)
{
    // Its caller frees it when the modal loop ends: leaving it early is unsafe.
    ScaledTiming timing(0.001);
    std::atomic<bool> release{false};
    TestWaitForm form([&] {
        while (!release)
            QThread::msleep(2);
        return true;
    });
    // Starts as true so that the test fails if the probe never runs.
    bool offered = true;
    WhileOpen([&](TestWaitForm *f) {
        QTimer::singleShot(150, [&, f] {
            offered = f->tmrVazgec->isActive() || f->pnlButtons_Vazgec->isVisible();
            // Must have no effect on this form: the true result checked below is set only when the
            // body has returned after `release`.
            f->BeklemeyiBirak(); // as a stray Escape would
            release = true;
        });
    });
    form.exec();
    EXPECT_FALSE(offered);
    EXPECT_TRUE(form.pbl_boolResult);
}

TEST(DeviceWaitForms, LeftBeforeTheWorkerStartedNothingRuns)
{
    ScaledTiming timing(0.001);
    ScriptedMessages messages;
    std::atomic<bool> ran{false};
    TestWaitForm *raw = nullptr;
    auto sahip = DeviceWaitForm::Yeni<TestWaitForm>([&] {
        ran = true;
        return true;
    });
    raw = sahip.get();
    QPointer<TestWaitForm> form(raw);
    // The zero timer fires as soon as the modal loop runs, ahead of the 100 ms tick that would
    // start the worker.
    QTimer::singleShot(0, raw, [raw] { raw->BeklemeyiBirak(); });
    raw->exec();
    EXPECT_TRUE(raw->BeklemeBirakildi());
    EXPECT_FALSE(raw->WorkerStarted());
    sahip.reset();
    EXPECT_TRUE(form.isNull()) << "nothing runs on: freed at once";
    // Waits past the 100 ms tick, so a start still pending after the form is gone would be caught.
    QTest::qWait(150);
    EXPECT_FALSE(ran);
}

TEST(DeviceWaitForms, AnEmptyDeviceErrorSaysWhatToCheck)
{
    const QString check = CihazCevapVermediMetni();
    EXPECT_EQ(
        check,
        QStringLiteral("Cihazdan cevap alınamadı. Cihazın açık ve bağlı olduğunu kontrol ediniz."));
    const struct
    {
        // A null `expected` stands for the general "what to check" text. A lone code or message is
        // shown without the dash, and blanks count as empty, as in the last case.
        const char *code, *message, *expected;
    } cases[] = {
        {"99", "Cihaz yanıt vermiyor", "99 - Cihaz yanıt vermiyor"},
        {"", "Kağıt bitti", "Kağıt bitti"},
        {"-1002", "", "-1002"},
        {"", "", nullptr},
        {" ", "  ", nullptr},
    };
    for (const auto &c : cases) {
        const QString expected = c.expected ? QString::fromUtf8(c.expected) : check;
        const QString code = QString::fromUtf8(c.code), message = QString::fromUtf8(c.message);
        EXPECT_EQ(CihazHataMetni(code, message), expected) << c.code << "|" << c.message;
        // The result type must build the same text as the free function for every case.
        TSatisCihaziSonucu sonuc;
        sonuc.HataKodu = code;
        sonuc.HataMesaji = message;
        EXPECT_EQ(sonuc.HataMetni(), expected) << c.code << "|" << c.message;
    }

    // The form's notice: once, and not after a notice that already said why.
    ScriptedMessages messages;
    // The form runs to its end with a false result first; the callback then runs on the test's
    // thread while the form still exists.
    const auto run = [](std::function<void(TestWaitForm *)> inWorker) {
        TestWaitForm form([] { return false; });
        TestWaitForm *f = &form;
        form.exec();
        inWorker(f);
    };
    run([](TestWaitForm *f) { f->WarnPOSMessage(QString(), QString()); });
    EXPECT_EQ(messages.Texts(), QStringList{check});
    messages.Clear();
    // The notice shown just before already gives the reason, so WarnPOSMessage with an empty code
    // and message must add nothing: one text in all.
    run([](TestWaitForm *f) {
        ShowNoticeMessage(QStringLiteral("Eft Pos mali fiş yazıcı sunucusu çalışmıyor."));
        f->WarnPOSMessage(QString(), QString());
    });
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Eft Pos mali fiş yazıcı sunucusu çalışmıyor.")});
}
