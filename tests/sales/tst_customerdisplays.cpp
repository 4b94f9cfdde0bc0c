/*
 * Drives the sales screen with key presses and touches and checks what the customer gets to see.
 * For the pole display and the drawer that is the exact bytes arriving at the other end of a
 * serial pair; for the second monitor it is the panel's grid and labels. Peripheral settings come
 * from m_settings through the reader installed in SetUp, so a test fills them before it opens the
 * screen with Ac.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "GridView.h"
#include "LabelButton.h"
#include "ModalHelpers.h"
#include "RoutinesForms.h"
#include "peripherals/PeripheralSettings.h"
#include "SalesScreenFixture.h"
#include "ScriptedMessages.h"
#include "SerialPair.h"
#include "TwoScreens.h"
#include "UnitCustomerDisplayPanel.h"

namespace {

const QString kEkmek = QStringLiteral("8691234010013"); // 15,00
const QString kSut = QStringLiteral("8691234010020");   // 42,50

// The sales screen with the pole display and the drawer on one socat pty.
class SalesDisplays : public SalesScreenTest
{
protected:
    void SetUp() override
    {
        SalesScreenTest::SetUp();
        // Both functions look into m_settings at the moment of the call; a key the test has not
        // set gives the caller's default. They capture the fixture, so TearDown replaces them
        // before it goes away.
        CevreBirimiAyarOkuyucusunuKur({[this](const QString &key, const QString &def) {
                                           return m_settings.value(key, def).toInt();
                                       },
                                       [this](const QString &key, const QString &def) {
                                           return m_settings.value(key, def);
                                       }});
    }
    void TearDown() override
    {
        if (m_form)
            m_form->close();
        // Carries out a pending deferred deletion at once, while the settings reader is still in
        // place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form = nullptr;
        CevreBirimiAyarOkuyucusunuKur({});
        SalesScreenTest::TearDown();
    }
    TformSalesTransactions *Ac()
    {
        // The cast gives null if another kind of form comes back, so the tests assert on the
        // result before they use m_form.
        m_form = qobject_cast<TformSalesTransactions *>(
            FormGoster(QStringLiteral("TformSalesTransactions")));
        return m_form;
    }
    void Okut(const QString &barkod)
    {
        QTest::keyClicks(m_form->edtEntrance, barkod);
        QTest::keyClick(m_form->edtEntrance, Qt::Key_Return);
    }
    void Dokun(const char *label)
    {
        // A failed assertion leaves only this helper, not the test that called it.
        auto *button = m_form->findChild<LabelButton *>(QLatin1String(label));
        ASSERT_TRUE(button) << label;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // What a type 3 display receives for one update.
    static QByteArray Type3(const QString &line1, const QString &line2)
    {
        // Each line follows a 0x11 byte, and 0x0C opens the update. Callers pass lines already
        // filled to 20 characters and without Turkish letters, "Tam Yagli Sut 1 L" for instance.
        return "\x0C\x11" + line1.toLatin1() + "\x11" + line2.toLatin1();
    }

    QHash<QString, QString> m_settings;
    ScriptedMessages m_messages;
};

TEST_P(SalesDisplays, EachKeyPressUpdatesThePoleDisplayOnceAndTheSaveOpensTheDrawer)
{
    SerialPair pair;
    ASSERT_TRUE(pair.Ok());
    // Display and drawer are both set to port 3, so one Read returns the bytes of both in the
    // order they were sent.
    pair.MapPort(3);
    m_settings = {{"DISPLAYTYPE", "3"},
                  {"DISPLAYCOMPORT", "3"},
                  {"DISPLAYLINE2TYPE", "1"},
                  {"CASHDRVTYPE", "1"},
                  {"CASHDRVCOMPORT", "3"}};
    ASSERT_TRUE(Ac());
    EXPECT_EQ(pair.Read(), QByteArray());

    Okut(kEkmek);
    EXPECT_EQ(pair.Read(), Type3(QStringLiteral("Ekmek 350 g         "),
                                 QStringLiteral("               15,00")));
    // The second line is the running total and not the price of the item: 15,00 + 42,50 = 57,50.
    Okut(kSut);
    EXPECT_EQ(pair.Read(), Type3(QStringLiteral("Tam Yagli Sut 1 L   "),
                                 QStringLiteral("               57,50")));
    // The tender dialog is left with "Vazgeç": the display has shown the sub-total.
    AnswerModal([](QWidget *dialog) { Tap(dialog, "lblButtons_Vazgec"); });
    // The answer has to be prepared before this touch, because the modal dialog opens within it.
    Dokun("lblPayment_AraToplam");
    EXPECT_EQ(pair.Read(), Type3(QStringLiteral("Ara Toplam          "),
                                 QStringLiteral("               57,50")));

    // "Çekmece Aç" outside the fiscal-server mode opens the till's own drawer.
    Dokun("lblOperation_CekmeceAc");
    EXPECT_EQ(pair.Read(), QByteArray("\x1B"
                                      "p07y"));

    // Taking the cash tender sends nothing; drawer and display wait for the save.
    Dokun("lblPayment_Nakit");
    EXPECT_EQ(pair.Read(), QByteArray());
    Dokun("lblPayment_Kaydet");
    EXPECT_TRUE(m_messages.Texts().isEmpty()) << m_messages.Texts().join('|').toStdString();
    // The drawer pulse comes before the display text. The change is 0,00 because the cash tender
    // covers exactly 57,50.
    EXPECT_EQ(pair.Read(), QByteArray("\x1B"
                                      "p07y") +
                               Type3(QStringLiteral("Para Ustu           "),
                                     QStringLiteral("                0,00")));
}

TEST_P(SalesDisplays, OneMonitorNeverGetsTheCustomerDisplay)
{
    // The test means something only on a single screen, so more than one is a failure here.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    Session().CustomerScrAcik = true;
    ASSERT_TRUE(Ac());
    EXPECT_EQ(TformCustomerDisplayPanel::AcikDisplay(), nullptr);
}

TEST_P(SalesDisplays, TheSecondMonitorShowsTheReceiptAsItGrows)
{
    // The checks below address the second screen by index, so the test goes no further when the
    // helper returns false.
    if (!RunsOnTwoScreens())
        return;
    // Opened first with the setting off: two monitors alone must not bring up the panel.
    Session().CustomerScrAcik = false;
    ASSERT_TRUE(Ac());
    EXPECT_EQ(TformCustomerDisplayPanel::AcikDisplay(), nullptr);
    m_form->close();
    // The first screen must be really gone before the next one opens, or the panel check could see
    // leftovers of it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_form = nullptr;

    Session().CustomerScrAcik = true;
    ASSERT_TRUE(Ac());
    TformCustomerDisplayPanel *d = TformCustomerDisplayPanel::AcikDisplay();
    ASSERT_TRUE(d);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_EQ(d->screen(), QGuiApplication::screens().at(1));
    // The cashier keeps the keyboard.
    EXPECT_NE(QApplication::activeWindow(), d);

    Okut(kEkmek);
    Okut(kSut);
    EXPECT_EQ(d->cxGridSatis->model()->rowCount(), 2);
    EXPECT_EQ(d->lblNetTutar->text(), QStringLiteral("57,50"));

    auto *name = m_form->findChild<QLineEdit *>(QStringLiteral("edtCustName"));
    ASSERT_TRUE(name);
    name->setText(QStringLiteral("Ayşe Yılmaz"));
    // The name is put into the field by code and not by picking a customer, so the test asks for
    // the panel update itself.
    TformCustomerDisplayPanel::MusteriDisplayPanelGuncelle();
    EXPECT_EQ(d->lblMusteri->text(), QStringLiteral("Ayşe Yılmaz"));

    m_form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_form = nullptr;
    // The panel goes with the sales screen. The pointer d is not used any more from here on; the
    // check asks for the open panel anew.
    EXPECT_EQ(TformCustomerDisplayPanel::AcikDisplay(), nullptr);
}

} // namespace

RUVO_ENGINE_TEST_SUITE(SalesDisplays);
