#include <stdexcept>

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include "UnitWaitPanel.h"

namespace {

int OpenPanels()
{
    int n = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        n += qobject_cast<TformWaitPanel *>(w) != nullptr;
    return n;
}

int ExpectedWidth(TformWaitPanel *p, int margin)
{
    return p->LabelCaption()->x() + p->LabelCaption()->width() + margin;
}

// Counts the paints of the panel's text.
struct PaintCounter : QObject
{
    int paints = 0;
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("LabelCaption"))
            ++paints;
        return false;
    }
};

class WaitPanelTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        BeklemePaneliKapat();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

} // namespace

TEST_F(WaitPanelTest, OneWindowThatWidensToItsTextAndIsPaintedAtOnce)
{
    PaintCounter counter;
    BeklemePaneliGoster(QStringLiteral("Kısa"));
    TformWaitPanel *panel = AcikBeklemePaneli();
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(counter.paints, 0) << "the text is on the screen before the caller's work";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(panel->height(), 53);
    EXPECT_EQ(panel->width(), ExpectedWidth(panel, 30));
    const int shortWidth = panel->width();

    const QString longText = QStringLiteral("Belge yazdırılıyor. Lütfen bekleyin...");
    BeklemePaneliGoster(longText);
    EXPECT_EQ(AcikBeklemePaneli(), panel);
    EXPECT_EQ(OpenPanels(), 1);
    EXPECT_EQ(panel->LabelCaption()->text(), longText);
    EXPECT_EQ(panel->windowTitle(), longText);
    EXPECT_EQ(panel->LabelCaption()->x(), 10);
    EXPECT_EQ(panel->width(), ExpectedWidth(panel, 30));
    EXPECT_GT(panel->width(), shortWidth);
    EXPECT_EQ(panel->Panel1()->geometry(), panel->rect());
}

TEST_F(WaitPanelTest, LargeVariantKeepsItsSizeUntilTheClose)
{
    BeklemePaneliBuyukGoster(QStringLiteral("Fiş kaydediliyor..."));
    TformWaitPanel *panel = AcikBeklemePaneli();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->height(), 200);
    EXPECT_EQ(panel->LabelCaption()->font().pointSize(), 40);
    EXPECT_EQ(panel->width(), ExpectedWidth(panel, 60));

    BeklemePaneliGoster(QStringLiteral("Lütfen bekleyin..."));
    EXPECT_EQ(AcikBeklemePaneli(), panel);
    EXPECT_EQ(panel->height(), 200);
    EXPECT_EQ(panel->LabelCaption()->font().pointSize(), 40);
    EXPECT_EQ(panel->width(), ExpectedWidth(panel, 30));

    BeklemePaneliKapat();
    BeklemePaneliGoster(QStringLiteral("Lütfen bekleyin..."));
    ASSERT_NE(AcikBeklemePaneli(), nullptr);
    EXPECT_EQ(AcikBeklemePaneli()->height(), 53);
    EXPECT_EQ(AcikBeklemePaneli()->LabelCaption()->font().pixelSize(), 20);
}

TEST_F(WaitPanelTest, ClosesOnEveryPathAndASecondCloseDoesNothing)
{
    BeklemePaneliGoster(QStringLiteral("Lütfen bekleyin..."));
    BeklemePaneliKapat();
    EXPECT_EQ(AcikBeklemePaneli(), nullptr);
    EXPECT_EQ(OpenPanels(), 0);
    BeklemePaneliKapat();
    EXPECT_EQ(OpenPanels(), 0);

    const auto early = [](bool leave) {
        BeklemePaneliKapatici panel(QStringLiteral("Merkeze bağlanılıyor..."));
        if (leave)
            return true;
        BeklemePaneliGoster(QStringLiteral("Merkezden cevap bekleniyor..."));
        return false;
    };
    EXPECT_TRUE(early(true));
    EXPECT_EQ(OpenPanels(), 0);
    EXPECT_FALSE(early(false));
    EXPECT_EQ(OpenPanels(), 0);

    EXPECT_THROW(
        {
            BeklemePaneliKapatici panel(QStringLiteral("Yazdırılıyor..."), true);
            EXPECT_EQ(OpenPanels(), 1);
            throw std::runtime_error("yazıcı yok");
        },
        std::runtime_error);
    EXPECT_EQ(AcikBeklemePaneli(), nullptr);
    EXPECT_EQ(OpenPanels(), 0);
}

TEST_F(WaitPanelTest, ReadsLeftToRightAndSwallowsTypedKeys)
{
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    BeklemePaneliGoster(QStringLiteral("Lütfen bekleyin..."));
    TformWaitPanel *panel = AcikBeklemePaneli();
    ASSERT_NE(panel, nullptr);
    for (QWidget *w : {static_cast<QWidget *>(panel), static_cast<QWidget *>(panel->Panel1()),
                       static_cast<QWidget *>(panel->LabelCaption())})
        EXPECT_EQ(w->layoutDirection(), Qt::LeftToRight) << w->objectName().toStdString();
    EXPECT_EQ(panel->LabelCaption()->x(), 10);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    key.ignore();
    QCoreApplication::sendEvent(panel, &key);
    EXPECT_TRUE(key.isAccepted()) << "a typed character goes nowhere";
}

TEST_F(WaitPanelTest, WorkersCannotOpenIt)
{
    QThread *t = QThread::create([] { BeklemePaneliGoster(QStringLiteral("işçi")); });
    t->start();
    t->wait();
    delete t;
    EXPECT_EQ(AcikBeklemePaneli(), nullptr);
}
