#include <gtest/gtest.h>

#include <atomic>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "DeviceWaitForm.h"
#include "DeviceWorker.h"
#include "ECRConnect.h"
#include "FiscalSimFixture.h"

// The device wait forms: the caption is on the screen before the device
// work starts, and the form closes when the work has ended, on every path.

namespace {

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
    std::atomic<bool> onWorkerThread{false};

protected:
    DeviceWorker &Worker() override { return TestWorker(); }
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
    EXPECT_GE(shown.elapsed(), 100) << "the worker starts at the first 100 ms tick";
    EXPECT_EQ(form.LabelCaption->text(), QStringLiteral("Test işlemi sürüyor. Lütfen bekleyin..."));
    EXPECT_FALSE(form.pnlInheritedMenuBar->isVisible());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.Panel1->palette().color(QPalette::Window), QColor(136, 230, 247));
}

TEST(DeviceWaitForms, AnErrorInTheWorkerStillClosesTheForm)
{
    TestWaitForm form([]() -> bool { throw std::runtime_error("device gone"); });
    form.exec();
    EXPECT_FALSE(form.pbl_boolResult);
    EXPECT_FALSE(form.isVisible());
}

TEST(DeviceWaitForms, NeitherKeysNorTheCloseCommandEndTheWait)
{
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
        QTimer::singleShot(200, [&, f] {
            QTest::keyClick(f, Qt::Key_Escape);
            QTest::keyClick(f, Qt::Key_Return);
            QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
            f->close();
            f->reject();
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
    EXPECT_EQ(m_sim.Codes(), QList<int>{1});
    EXPECT_TRUE(m_messages.All().isEmpty());
    EXPECT_FALSE(boolMaliYaziciBaglandi) << "only type 7 remembers the connect";
    EXPECT_EQ(formECRConnect(), nullptr);
}

TEST_F(ConnectForm, ARefusalShowsCodeAndMessage)
{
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
    boolMaliYaziciBaglandi = false;
    EXPECT_TRUE(TformECRConnect::fnMaliYazarkasayaBaglan());
    EXPECT_TRUE(boolMaliYaziciBaglandi);
    boolMaliYaziciBaglandi = false;
}

TEST_F(ConnectForm, OutsideTheFiscalServerModeNothingIsSent)
{
    for (const auto &set :
         {std::function<void(SessionValues &)>([](SessionValues &s) { s.MaliSunucuModu = false; }),
          std::function<void(SessionValues &)>(
              [](SessionValues &s) { s.CASHREGISTERTYPE = 10; })}) {
        Session().MaliSunucuModu = true;
        Session().CASHREGISTERTYPE = 2;
        set(Session());
        PublishSession();
        EXPECT_FALSE(TformECRConnect::fnMaliYazarkasayaBaglan());
    }
    EXPECT_TRUE(m_sim.Codes().isEmpty());
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_F(ConnectForm, WithoutTheServerBothNoticesAreShown)
{
    m_sim.Stop();
    EXPECT_FALSE(TformECRConnect::fnMaliYazarkasayaBaglan());
    EXPECT_EQ(m_messages.Texts(),
              (QStringList{QStringLiteral("Eft Pos mali fiş yazıcı sunucusu çalışmıyor."),
                           QStringLiteral(" - ")}));
}
