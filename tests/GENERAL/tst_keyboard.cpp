/*
 * Taps the keys of the on-screen keyboard with simulated mouse events and checks what arrives in
 * the target control. The fixture sets up a host window with two edits and a keyboard, and points
 * the localizer at an empty temporary folder, so a language has a file only if a test writes one
 * or switches folders. Typing goes to xActiveControl, which SetUp leaves unset, so tests that type
 * choose their target first. Further tests cover special targets, translated captions,
 * right-to-left placement and the pressed look of the keys.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TestPaths.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "SolarDatePicker.h"
#include "UnitKeyboard.h"
#include "localizer/Localizer.h"

namespace {

// An amount edit that regroups its digits as they are typed.
class GroupingAmountEdit : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    // The base class handles the key first, then the whole text is written again with fresh
    // separators. QLineEdit::setText puts the caret at the end, so the keyboard has to work out
    // the right position itself.
    void keyPressEvent(QKeyEvent *event) override
    {
        QDoubleSpinBox::keyPressEvent(event);
        lineEdit()->setText(textFromValue(value()));
    }
};

// The host window owns both edits and the keyboard, so the pointers to them are never deleted
// here.
class Keyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the keyboard is made, so that its first captions cannot come from another
        // folder.
        Localizer::SetFolder(m_languages.path());
        m_host.resize(1000, 700);
        m_edit = new QLineEdit(&m_host);
        m_edit->setGeometry(10, 10, 300, 24);
        m_second = new QLineEdit(&m_host);
        m_second->setGeometry(10, 40, 300, 24);
        m_keyboard = new TfrmKeyboard(0, false, &m_host);
        m_keyboard->move(10, 100);
        m_host.show();
        m_host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
        // Gives the edit the focus but does not make it the keyboard's target; the two are
        // separate, and one test relies on that.
        m_edit->setFocus();
    }

    // The folder setting is shared by the program and would otherwise go on naming a temporary
    // directory that is removed with the fixture.
    void TearDown() override { Localizer::SetFolder(QString()); }

    // A wrong name is reported with its text, since the null pointer that follows would not say
    // which key was missing.
    QLabel *Key(const char *name) const
    {
        auto *key = m_keyboard->findChild<QLabel *>(QString::fromLatin1(name));
        EXPECT_NE(key, nullptr) << name;
        return key;
    }
    void Tap(const char *name)
    {
        QTest::mouseClick(Key(name), Qt::LeftButton);
        // Handles whatever the tap has queued, so a check right after it sees the result.
        QCoreApplication::processEvents();
    }
    // What the platform delivers for a double tap: press, release, double click, release.
    void DoubleTap(const char *name)
    {
        QLabel *key = Key(name);
        QTest::mouseClick(key, Qt::LeftButton);
        QTest::mouseDClick(key, Qt::LeftButton);
        QTest::mouseRelease(key, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void TapAll(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            Tap(name);
    }
    void WriteLanguageFile(const char *code, const QByteArray &content)
    {
        // The file is closed when the helper returns, so its content is complete on disk before a
        // keyboard reads it.
        QFile file(m_languages.filePath(Localizer::FileName(QString::fromLatin1(code))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Declared before the host, so the folder is removed after the widgets are gone.
    QTemporaryDir m_languages;
    QWidget m_host;
    QLineEdit *m_edit = nullptr;
    QLineEdit *m_second = nullptr;
    TfrmKeyboard *m_keyboard = nullptr;
};

} // namespace

TEST_F(Keyboard, LettersDigitsAndSigns)
{
    m_keyboard->xActiveControl = m_edit;
    TapAll({"lblNormal_11", "lblNormal_18", "lblNormal_32", "lblNormal_1", "lblNormal_51",
            "lblNormal_45", "lblNormal_43"});
    EXPECT_EQ(m_edit->text(), QStringLiteral("QIŞ1@-."));
    EXPECT_EQ(m_edit->cursorPosition(), 7);
    // With the caret after Q, the new letter goes in there and not at the end, and the caret moves
    // on to 2.
    m_edit->setCursorPosition(1);
    Tap("lblNormal_37");
    EXPECT_EQ(m_edit->text(), QStringLiteral("QVIŞ1@-."));
    EXPECT_EQ(m_edit->cursorPosition(), 2);
    // A fast second tap arrives as a double click and must still type, so A appears twice.
    DoubleTap("lblNormal_23");
    EXPECT_EQ(m_edit->text(), QStringLiteral("QVAAIŞ1@-."));
}

TEST_F(Keyboard, CapsLockSwitchesTheCaptionsTheTurkishWay)
{
    m_keyboard->xActiveControl = m_edit;
    EXPECT_TRUE(m_keyboard->boolUpperCase);
    Tap("lblOzel_CapsLock");
    EXPECT_FALSE(m_keyboard->boolUpperCase);
    EXPECT_EQ(Key("lblNormal_18")->text(), QStringLiteral("ı"));
    EXPECT_EQ(Key("lblNormal_33")->text(), QStringLiteral("i"));
    EXPECT_EQ(Key("lblNormal_21")->text(), QStringLiteral("ğ"));
    EXPECT_EQ(Key("lblNormal_1")->text(), QStringLiteral("1"));
    TapAll({"lblNormal_18", "lblNormal_33", "lblNormal_42"});
    EXPECT_EQ(m_edit->text(), QStringLiteral("ıiç"));
    Tap("lblOzel_CapsLock");
    EXPECT_EQ(Key("lblNormal_18")->text(), QStringLiteral("I"));
    EXPECT_EQ(Key("lblNormal_33")->text(), QStringLiteral("İ"));
    // Caps Lock needs no target.
    m_keyboard->xActiveControl = nullptr;
    Tap("lblOzel_CapsLock");
    EXPECT_FALSE(m_keyboard->boolUpperCase);
}

TEST_F(Keyboard, WithoutATargetNothingIsTyped)
{
    m_edit->setText(QStringLiteral("ab"));
    QSignalSpy enter(m_edit, &QLineEdit::returnPressed);
    // The edit has the focus, but no target is set: text, Enter and Tab must all have no effect on
    // it.
    TapAll({"lblNormal_11", "lblOzel_BackSpace", "lblOzel_Enter", "imgOzel_Space", "imgOzel_Left",
            "lblOzel_Tab"});
    EXPECT_EQ(m_edit->text(), QStringLiteral("ab"));
    EXPECT_EQ(enter.count(), 0);
    EXPECT_TRUE(m_edit->hasFocus());
}

TEST_F(Keyboard, SpecialKeys)
{
    m_keyboard->xActiveControl = m_edit;
    m_edit->setText(QStringLiteral("abcd"));
    m_edit->setCursorPosition(2);
    // Removes b and leaves the caret at 2, now behind c. The next Backspace therefore removes c,
    // and "ad" is left.
    Tap("lblOzel_BackSpace");
    EXPECT_EQ(m_edit->text(), QStringLiteral("acd"));
    EXPECT_EQ(m_edit->cursorPosition(), 2);
    Tap("imgOzel_BackSpaceIcon");
    EXPECT_EQ(m_edit->text(), QStringLiteral("ad"));
    m_edit->setCursorPosition(1);
    Tap("imgOzel_Space");
    EXPECT_EQ(m_edit->text(), QStringLiteral("a d"));
    EXPECT_EQ(m_edit->cursorPosition(), 2);
    Tap("imgOzel_Left");
    EXPECT_EQ(m_edit->cursorPosition(), 1);
    // A double tap on an arrow acts once.
    DoubleTap("imgOzel_Right");
    // The text is three characters long and the caret started at 1, so a second step would have
    // shown up as 3.
    EXPECT_EQ(m_edit->cursorPosition(), 2);
    TapAll({"imgOzel_Up", "imgOzel_Down"});
    EXPECT_EQ(m_edit->text(), QStringLiteral("a d"));

    QSignalSpy enter(m_edit, &QLineEdit::returnPressed);
    Tap("lblOzel_Enter");
    EXPECT_EQ(enter.count(), 1);
    Tap("lblOzel_Tab");
    // Tab moves on from the target to the next edit, as the key on a real keyboard would.
    EXPECT_TRUE(m_second->hasFocus());
}

TEST_F(Keyboard, CurrencyEditRegroupingMovesTheCaretPastTheSeparator)
{
    auto *amount = new GroupingAmountEdit(&m_host);
    amount->setGeometry(10, 70, 200, 24);
    amount->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    amount->setDecimals(0);
    // The range is widened before the value is set; with the default maximum of 99.99, 123 would
    // be cut down.
    amount->setRange(0, 1e9);
    amount->setGroupSeparatorShown(true);
    amount->setValue(123);
    amount->show();
    auto *inner = amount->findChild<QLineEdit *>();
    ASSERT_NE(inner, nullptr);
    inner->setCursorPosition(1);
    m_keyboard->xActiveControl = amount;
    // Typing 4 after the 1 makes 1423, regrouped as "1,423". The new digit is the third character,
    // so the caret belongs at 3; ignoring the separator would leave it at 2, in front of the 4.
    Tap("lblNormal_4");
    ASSERT_EQ(inner->text(), QStringLiteral("1,423"));
    EXPECT_EQ(inner->cursorPosition(), 3); // after the new digit
    Tap("lblNormal_5");
    EXPECT_EQ(inner->text(), QStringLiteral("14,523"));
    // In "14,523" the separator has moved to the left of the new 5, so the caret goes up by just
    // one, from 3 to 4.
    EXPECT_EQ(inner->cursorPosition(), 4);
}

TEST_F(Keyboard, SolarDatePickerKeepsItsOwnRules)
{
    auto *picker = new TSolarDatePicker(&m_host);
    picker->setGeometry(10, 70, 120, 24);
    picker->show();
    picker->setText(QStringLiteral("14.07.1403"));
    picker->setFocus();
    // The picker works on one selected character at a time. Typing 2 replaces the 1 and selects
    // the next digit, and 5 replaces the 4, so the selection ends at 2.
    picker->setSelection(0, 1);
    m_keyboard->xActiveControl = picker;
    TapAll({"lblNormal_2", "lblNormal_5"});
    EXPECT_EQ(picker->text(), QStringLiteral("25.07.1403"));
    EXPECT_EQ(picker->selectionStart(), 2);
    // A letter, a space and Backspace would break the date pattern, so the text must not change.
    TapAll({"lblNormal_11", "imgOzel_Space", "lblOzel_BackSpace"});
    EXPECT_EQ(picker->text(), QStringLiteral("25.07.1403"));
    picker->setSelection(4, 1);
    Tap("imgOzel_Right");
    EXPECT_EQ(picker->selectionStart(), 5);
    Tap("imgOzel_Left");
    EXPECT_EQ(picker->selectionStart(), 4);
    EXPECT_TRUE(picker->hasFocus());
}

TEST_F(Keyboard, LanguageBoxTranslatesTheCaptions)
{
    // Translates a few keys only, to show that a key without an entry, such as lblNormal_13, keeps
    // its designed caption. In these files \s stands for a space, so the panel title begins with
    // two.
    WriteLanguageFile("FAR", "[Form TfrmKeyboard]\nlblNormal_11=ض\nlblNormal_12=ص\n"
                             "lblNormal_49=پ\nPanelTop=\\s\\sصفحه کلید\n");
    auto *persian = m_keyboard->findChild<QWidget *>(QStringLiteral("pnlNormal_49"));
    ASSERT_NE(persian, nullptr);
    EXPECT_FALSE(persian->isVisible());
    m_keyboard->xActiveControl = m_edit;

    m_keyboard->cmbDiller->setCurrentIndex(3);
    EXPECT_EQ(m_keyboard->cmbDiller->currentText(), QStringLiteral("Farsça"));
    EXPECT_EQ(Key("lblNormal_11")->text(), QStringLiteral("ض"));
    EXPECT_EQ(Key("lblNormal_13")->text(), QStringLiteral("E"));
    EXPECT_EQ(Key("PanelTop")->text(), QStringLiteral("  صفحه کلید"));
    EXPECT_TRUE(persian->isVisible());
    // A tap types the caption the key shows now, so translating the captions also changes what is
    // typed.
    Tap("lblNormal_12");
    EXPECT_EQ(m_edit->text(), QStringLiteral("ص"));

    // Entry 0 brings back the designed captions and hides the extra Persian keys again.
    m_keyboard->cmbDiller->setCurrentIndex(0);
    EXPECT_EQ(Key("lblNormal_11")->text(), QStringLiteral("Q"));
    EXPECT_EQ(Key("PanelTop")->text(), QStringLiteral("  Klavye"));
    EXPECT_FALSE(persian->isVisible());

    // No German file: nothing changes, and the target has the focus again.
    m_second->setFocus();
    // The focus was moved to the second edit beforehand, so finding it on the first shows that the
    // keyboard gives it back to its target.
    m_keyboard->cmbDiller->setCurrentIndex(7);
    EXPECT_EQ(Key("lblNormal_11")->text(), QStringLiteral("Q"));
    EXPECT_TRUE(m_edit->hasFocus());
}

TEST_F(Keyboard, StartsInTheSessionLanguageAndMirrorsRightToLeft)
{
    TfrmKeyboard persian(3, true);
    EXPECT_EQ(persian.cmbDiller->currentIndex(), 3);
    // This keyboard is never shown, so isVisible would be false for all its parts; isHidden tells
    // whether the panel itself was hidden.
    EXPECT_FALSE(persian.findChild<QWidget *>(QStringLiteral("pnlNormal_49"))->isHidden());
    EXPECT_EQ(persian.size(), QSize(884, 327));
    // Mirrored, a control's left edge is the parent's width less its designed left and its own
    // width: 884 - 16 - 50 = 818. The icon is mirrored inside its own panel, which is 98 wide.
    EXPECT_EQ(persian.findChild<QWidget *>(QStringLiteral("pnlOzel_Esc"))->x(), 884 - 16 - 50);
    EXPECT_EQ(persian.findChild<QWidget *>(QStringLiteral("pnlOzel_Right"))->x(), 884 - 823 - 50);
    EXPECT_EQ(persian.cmbDiller->x(), 884 - 19 - 172);
    EXPECT_EQ(persian.findChild<QWidget *>(QStringLiteral("imgOzel_BackSpaceIcon"))->x(),
              98 - 30 - 38);
    // The keyboard made last is the current one at first; pressing a key on another keyboard makes
    // that one current.
    EXPECT_EQ(TfrmKeyboard::GecerliKlavye(), &persian);
    QTest::mousePress(Key("lblNormal_1"), Qt::LeftButton);
    QTest::mouseRelease(Key("lblNormal_1"), Qt::LeftButton);
    EXPECT_EQ(TfrmKeyboard::GecerliKlavye(), m_keyboard);
}

TEST_F(Keyboard, PressedLook)
{
    // Names the key to press, the label that shows its picture, and the picture expected while
    // held and after release. The words Up and Down in the picture names do not tell the state:
    // Esc shows an Up picture while it is held.
    const struct
    {
        const char *key, *picture, *down, *up;
    } cases[] = {
        {"lblNormal_11", "imgNormal_11", "ButtonKeyboardDown.png", "ButtonKeyboardUp.png"},
        {"lblOzel_Esc", "imgOzel_Esc", "ButtonKeyboardUp.png", "ButtonKeyboardDown.png"},
        {"lblOzel_Tab", "imgOzel_Tab", "ButtonButtonsUp.png", "ButtonZeroDown.png"},
        {"imgOzel_BackSpaceIcon", "imgOzel_BackSpace", "ButtonButtonsUp.png", "ButtonZeroDown.png"},
        {"lblOzel_Enter", "imgOzel_Enter", "ButtonEnterDown.png", "ButtonEnterUp2.png"},
        {"imgOzel_Space", "imgOzel_Space", "ButtonButtonsUp.png", "ButtonSpaceUp.png"},
        {"imgOzel_Left", "imgOzel_Left", "ButtonBackDown.png", "ButtonBackUp.png"},
        {"imgOzel_Right", "imgOzel_Right", "ButtonRightKeyDown.png", "ButtonRightKeyUp.png"},
    };
    for (const auto &c : cases) {
        QLabel *key = Key(c.key);
        QLabel *picture = Key(c.picture);
        QTest::mousePress(key, Qt::LeftButton);
        // The label keeps the name of its current picture in the Resim property, which lets the
        // test compare names and not pixels.
        EXPECT_EQ(picture->property("Resim").toString(), QString::fromLatin1(c.down)) << c.key;
        QTest::mouseRelease(key, Qt::LeftButton);
        EXPECT_EQ(picture->property("Resim").toString(), QString::fromLatin1(c.up)) << c.key;
    }
    // Esc also changes the colour of its caption while held, and must return to white on release.
    QLabel *esc = Key("lblOzel_Esc");
    QTest::mousePress(esc, Qt::LeftButton);
    EXPECT_EQ(esc->palette().color(QPalette::WindowText), QColor(0x21, 0xD0, 0xEF));
    QTest::mouseRelease(esc, Qt::LeftButton);
    EXPECT_EQ(esc->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(Keyboard, HideKeyHidesTheKeyboard)
{
    m_keyboard->lblOzel_GizleClick();
    EXPECT_FALSE(m_keyboard->isVisible());
}

// The shipped language files lay out each language's letters, and the Persian
// keys appear only for Persian, from the language box as from the session.
TEST_F(Keyboard, ShippedLanguagesLayOutTheKeys)
{
    // Switches from the empty folder to the real language files, after the keyboard has already
    // been made.
    Localizer::SetFolder(TestSourcePath(QStringLiteral("resources/Resource")));
    struct Case
    {
        int value;
        const char *q; // lblNormal_11, where the design has "Q"
        const char *a; // lblNormal_23, "A"
        const char *hide;
        bool persianKeys;
    };
    // Entries 3 and 4 have the same two letters, but only 3 shows the extra keys, so their
    // visibility must follow the language and not the captions.
    const QList<Case> cases{
        {1, "Q", "A", "Hide", false},       {2, "Q", "A", "Gizlət", false},
        {3, "ض", "ش", "پنهان", true},       {4, "ض", "ش", "إخفاء", false},
        {5, "Й", "Ф", "Скрыть", false},     {6, "Ä", "A", "Gizle", false},
        {7, "Q", "A", "Ausblenden", false}, {8, "A", "Q", "Masquer", false},
    };
    auto *persian = m_keyboard->findChild<QWidget *>(QStringLiteral("pnlNormal_49"));
    m_keyboard->xActiveControl = m_edit;
    // Goes straight from one language to the next, so a caption left over from the previous one
    // would be noticed.
    for (const Case &c : cases) {
        m_keyboard->cmbDiller->setCurrentIndex(c.value);
        EXPECT_EQ(Key("lblNormal_11")->text(), QString::fromUtf8(c.q)) << c.value;
        EXPECT_EQ(Key("lblNormal_23")->text(), QString::fromUtf8(c.a)) << c.value;
        EXPECT_EQ(Key("lblOzel_Gizle")->text(), QString::fromUtf8(c.hide)) << c.value;
        EXPECT_EQ(Key("lblNormal_1")->text(), QStringLiteral("1")) << "digits stay";
        EXPECT_EQ(persian->isVisible(), c.persianKeys) << c.value;
    }
    m_keyboard->cmbDiller->setCurrentIndex(3);
    m_edit->clear();
    // The first two keys belong to the extra Persian ones, so this also shows that they type like
    // any other key.
    TapAll({"lblNormal_49", "lblNormal_50", "lblNormal_11"});
    EXPECT_EQ(m_edit->text(), QStringLiteral("پژض"));

    // The box, not the screen's language, chooses the keys.
    Localizer::TranslateForm(&m_host);
    // The keyboard sits inside the translated host window, yet its captions must stay Persian when
    // the screen turns Russian.
    ASSERT_TRUE(Localizer::SetLanguage(QStringLiteral("RUS")));
    EXPECT_EQ(Key("lblNormal_11")->text(), QStringLiteral("ض"));
    // Checks the same on the way back, and also restores the language, which is shared with the
    // tests that run later.
    ASSERT_TRUE(Localizer::SetLanguage(Localizer::NativeLanguage()));
    EXPECT_EQ(Key("lblNormal_11")->text(), QStringLiteral("ض"));

    // A keyboard made in a Persian session starts with the Persian keys.
    TfrmKeyboard session(3, true);
    EXPECT_EQ(session.findChild<QLabel *>(QStringLiteral("lblNormal_11"))->text(),
              QStringLiteral("ض"));
    EXPECT_FALSE(session.findChild<QWidget *>(QStringLiteral("pnlNormal_49"))->isHidden());
}
