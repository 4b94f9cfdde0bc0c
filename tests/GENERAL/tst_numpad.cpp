#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTest>

#include "UnitNumpad.h"
#include "app/FormatSettings.h"

namespace {

class Numpad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FormatSettings::Reset();
        m_host.resize(500, 400);
        m_edit = new QLineEdit(&m_host);
        m_edit->setGeometry(10, 10, 200, 24);
        m_numpad = new TfrmNumpad(&m_host);
        m_numpad->move(10, 60);
        m_host.show();
        m_host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
    }

    void TearDown() override { FormatSettings::Reset(); }

    QLabel *Key(const char *name) const
    {
        auto *key = m_numpad->findChild<QLabel *>(QString::fromLatin1(name));
        EXPECT_NE(key, nullptr) << name;
        return key;
    }
    void Tap(const char *name) { QTest::mouseClick(Key(name), Qt::LeftButton); }
    // What the platform delivers for a double tap: press, release, double click, release.
    void DoubleTap(const char *name)
    {
        QLabel *key = Key(name);
        QTest::mouseClick(key, Qt::LeftButton);
        QTest::mouseDClick(key, Qt::LeftButton);
        QTest::mouseRelease(key, Qt::LeftButton);
    }

    QWidget m_host;
    QLineEdit *m_edit = nullptr;
    TfrmNumpad *m_numpad = nullptr;
};

} // namespace

TEST_F(Numpad, WithoutATargetOnlyEnterWorks)
{
    m_edit->setFocus();
    QSignalSpy enter(m_edit, &QLineEdit::returnPressed);
    Tap("lblNormal_7");
    Tap("lblOzel_Back");
    EXPECT_EQ(m_edit->text(), QString());
    Tap("lblOzel_Enter");
    QCoreApplication::processEvents();
    EXPECT_EQ(enter.count(), 1);
}

TEST_F(Numpad, KeysTypeAtTheCaret)
{
    m_numpad->xActiveControl = m_edit;
    m_edit->setText(QStringLiteral("12"));
    Tap("lblNormal_12");
    EXPECT_EQ(m_edit->text(), QStringLiteral("12000"));
    EXPECT_EQ(m_edit->cursorPosition(), 5);
    EXPECT_TRUE(m_edit->hasFocus());

    m_edit->setCursorPosition(2);
    Tap("lblNormal_11");
    EXPECT_EQ(m_edit->text(), QStringLiteral("1200000"));
    EXPECT_EQ(m_edit->cursorPosition(), 4);

    m_edit->setText(QStringLiteral("123"));
    m_edit->setCursorPosition(1);
    Tap("lblOzel_Back");
    EXPECT_EQ(m_edit->text(), QStringLiteral("23"));
    // The caret goes back where it was: after the "2".
    EXPECT_EQ(m_edit->cursorPosition(), 1);

    m_edit->setText(QStringLiteral("9"));
    Tap("lblNormal_10");
    Tap("lblNormal_44");
    Tap("lblNormal_3");
    EXPECT_EQ(m_edit->text(), QStringLiteral("90,3"));
}

TEST_F(Numpad, DoubleTapTypesTwiceButBackspaceActsOnce)
{
    m_numpad->xActiveControl = m_edit;
    m_edit->setText(QStringLiteral("1"));
    DoubleTap("lblNormal_5");
    EXPECT_EQ(m_edit->text(), QStringLiteral("155"));
    DoubleTap("lblNormal_11");
    EXPECT_EQ(m_edit->text(), QStringLiteral("1550000"));
    DoubleTap("lblOzel_Back");
    EXPECT_EQ(m_edit->text(), QStringLiteral("155000"));

    QSignalSpy enter(m_edit, &QLineEdit::returnPressed);
    DoubleTap("lblOzel_Enter");
    QCoreApplication::processEvents();
    EXPECT_EQ(enter.count(), 1);
}

TEST_F(Numpad, TheTargetsOwnInputRulesApply)
{
    m_numpad->xActiveControl = m_edit;
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d*,?\\d{0,2}")), m_edit));
    m_edit->setText(QStringLiteral("1,5"));
    Tap("lblNormal_44");
    Tap("lblNormal_7");
    Tap("lblNormal_7");
    EXPECT_EQ(m_edit->text(), QStringLiteral("1,57"));
}

TEST_F(Numpad, DecimalKeyFollowsTheFormatSettings)
{
    EXPECT_EQ(Key("lblNormal_44")->text(), QStringLiteral(","));
    FormatSettings::Current().decimalSeparator = QLatin1Char('.');
    TfrmNumpad other(&m_host);
    auto *decimal = other.findChild<QLabel *>(QStringLiteral("lblNormal_44"));
    ASSERT_NE(decimal, nullptr);
    EXPECT_EQ(decimal->text(), QStringLiteral("."));
    other.show();
    other.xActiveControl = m_edit;
    m_edit->setText(QStringLiteral("4"));
    QTest::mouseClick(decimal, Qt::LeftButton);
    EXPECT_EQ(m_edit->text(), QStringLiteral("4."));
}

TEST_F(Numpad, PressedLook)
{
    const struct
    {
        const char *key, *picture, *down, *up;
        QColor downCaption, upCaption;
    } cases[] = {
        {"lblNormal_7", "imgNormal_7", "ButtonKeyboardDown.png", "ButtonKeyboardUp.png", Qt::white,
         TusYaziRengi()},
        {"lblOzel_Back", "imgOzel_Back", "ButtonBackDown.png", "ButtonBackUp.png", TusYaziRengi(),
         Qt::white},
        {"lblOzel_Enter", "imgOzel_Enter", "ButtonEnterDown.png", "ButtonEnterUp2.png",
         TusYaziRengi(), Qt::white},
    };
    for (const auto &c : cases) {
        QLabel *key = Key(c.key);
        auto *picture = m_numpad->findChild<QLabel *>(QString::fromLatin1(c.picture));
        ASSERT_NE(picture, nullptr) << c.picture;
        QTest::mousePress(key, Qt::LeftButton);
        EXPECT_EQ(picture->property("Resim").toString(), QString::fromLatin1(c.down)) << c.key;
        EXPECT_EQ(key->palette().color(QPalette::WindowText), c.downCaption) << c.key;
        QTest::mouseRelease(key, Qt::LeftButton);
        EXPECT_EQ(picture->property("Resim").toString(), QString::fromLatin1(c.up)) << c.key;
        EXPECT_EQ(key->palette().color(QPalette::WindowText), c.upCaption) << c.key;
    }
}

TEST_F(Numpad, DraggedByItsTopBarInsideTheHost)
{
    auto *top = m_numpad->findChild<QLabel *>(QStringLiteral("PanelTop"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(), QStringLiteral("  Klavye"));
    QTest::mousePress(top, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseMove(top, QPoint(70, 40));
    QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(70, 40));
    EXPECT_EQ(m_numpad->pos(), QPoint(60, 90));

    QTest::mousePress(top, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseMove(top, QPoint(2000, 2000));
    QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(2000, 2000));
    EXPECT_EQ(m_numpad->pos(), QPoint(500 - 218, 400 - 244));
}
