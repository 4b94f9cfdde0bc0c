#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ScriptedMessages.h"
#include "SolarDatePicker.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"

namespace {

// A host window with a picker and a second edit to leave it for; today is
// 5 October 2024, 14 Mehr 1403.
class DatePicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FormatSettings::Reset();
        Clock::Install(&m_clock);
        m_host.resize(400, 300);
        m_picker = new TSolarDatePicker(&m_host);
        m_picker->setGeometry(10, 10, 120, 24);
        m_other = new QLineEdit(&m_host);
        m_other->setGeometry(10, 60, 120, 24);
        m_host.show();
        m_host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
    }

    void TearDown() override
    {
        TSolarDatePicker::Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::Install(nullptr);
    }

    void Type(const QString &keys)
    {
        for (QChar c : keys)
            QTest::keyClick(m_picker, c.toLatin1());
    }

    TCustomSolarCalendar *Drop()
    {
        QTest::mouseClick(m_picker->Button(), Qt::LeftButton);
        return m_picker->Takvim();
    }

    static QWidget *Grid(TCustomSolarCalendar *calendar)
    {
        return calendar->findChild<QWidget *>(QStringLiteral("grdDays"));
    }

    // The grid cell of a day of the shown month (month 0) or a grey one.
    static QPoint Cell(TCustomSolarCalendar *calendar, int number, int month = 0)
    {
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 7; ++c) {
                if (calendar->HucreSayisi(r, c) == number && calendar->HucreAyi(r, c) == month)
                    return calendar->HucreDikdortgeni(r, c).center();
            }
        }
        ADD_FAILURE() << "no cell " << number;
        return {};
    }

    FixedClock m_clock{QDateTime(QDate(2024, 10, 5), QTime(10, 0))};
    ScriptedMessages m_messages;
    QWidget m_host;
    TSolarDatePicker *m_picker = nullptr;
    QLineEdit *m_other = nullptr;
};

} // namespace

TEST_F(DatePicker, ConvertsBothWays)
{
    m_picker->SetShamsiDateFromGregorian(QDate(2024, 3, 20));
    EXPECT_EQ(m_picker->text(), QStringLiteral("01.01.1403"));
    m_picker->SetShamsiDateFromGregorian(QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
    EXPECT_EQ(m_picker->text(), QStringLiteral("11.10.1403"));
    EXPECT_EQ(m_picker->ShamsiToGregorian(), QDate(2024, 12, 31));

    const struct
    {
        const char *text;
        QDate date;
    } cases[] = {
        {"01.01.1404", QDate(2025, 3, 21)},
        {"29.12.1403", QDate(2025, 3, 19)},
        {"30.12.1403", QDate()},
        {"", QDate()},
        {"01011403", QDate()},
        {"01.01.999", QDate()},
    };
    for (const auto &c : cases) {
        m_picker->setText(QString::fromUtf8(c.text));
        QString error;
        EXPECT_EQ(m_picker->ShamsiToGregorian(&error), c.date) << c.text;
        EXPECT_EQ(error.isEmpty(), c.date.isValid()) << c.text;
    }
}

TEST_F(DatePicker, DividerIsSharedAndResetByANewPicker)
{
    m_picker->SetDivider(dSlash);
    EXPECT_EQ(OrtakAyirac(), QLatin1Char('/'));
    m_picker->SetShamsiDateFromGregorian(QDate(2023, 9, 27));
    EXPECT_EQ(m_picker->text(), QStringLiteral("05/07/1402"));
    EXPECT_EQ(m_picker->ShamsiToGregorian(), QDate(2023, 9, 27));

    TSolarDatePicker second(&m_host);
    EXPECT_EQ(OrtakAyirac(), QLatin1Char('.'));
    // The first picker's property already reads dSlash: setting it again changes nothing.
    m_picker->SetDivider(dSlash);
    EXPECT_EQ(OrtakAyirac(), QLatin1Char('.'));
    second.SetDivider(dLine);
    EXPECT_EQ(OrtakAyirac(), QLatin1Char('-'));
    second.SetDivider(dDot);
    EXPECT_EQ(OrtakAyirac(), QLatin1Char('.'));
}

TEST_F(DatePicker, DigitsOverwriteAFullDate)
{
    m_picker->setText(QStringLiteral("14.07.1403"));
    m_picker->setCursorPosition(0);
    Type(QStringLiteral("2"));
    EXPECT_EQ(m_picker->text(), QStringLiteral("24.07.1403"));
    EXPECT_EQ(m_picker->selectionStart(), 1);
    Type(QStringLiteral("5"));
    EXPECT_EQ(m_picker->text(), QStringLiteral("25.07.1403"));
    EXPECT_EQ(m_picker->selectionStart(), 2);
    EXPECT_EQ(m_picker->selectedText(), QStringLiteral("."));
    // The divider is skipped: the next digit is the month's first.
    Type(QStringLiteral("1"));
    EXPECT_EQ(m_picker->text(), QStringLiteral("25.17.1403"));
    EXPECT_EQ(m_picker->selectionStart(), 4);
    Type(QStringLiteral("a/ "));
    EXPECT_EQ(m_picker->text(), QStringLiteral("25.17.1403"));

    m_picker->setCursorPosition(9);
    Type(QStringLiteral("8"));
    EXPECT_EQ(m_picker->text(), QStringLiteral("25.17.1408"));
    EXPECT_EQ(m_picker->selectionStart(), 9);
    m_picker->setCursorPosition(10);
    Type(QStringLiteral("3"));
    EXPECT_EQ(m_picker->text(), QStringLiteral("25.17.1408"));
}

TEST_F(DatePicker, CursorKeysMoveTheOneCharacterSelection)
{
    m_picker->setText(QStringLiteral("14.07.1403"));
    const struct
    {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {4, Qt::Key_Left, 3},   {4, Qt::Key_Backspace, 3}, {4, Qt::Key_Right, 5},
        {4, Qt::Key_Delete, 5}, {0, Qt::Key_Left, 0},      {9, Qt::Key_Right, 9},
        {4, Qt::Key_Up, 4},     {4, Qt::Key_Down, 4},
    };
    for (const auto &c : cases) {
        m_picker->setSelection(c.from, 1);
        QTest::keyClick(m_picker, c.key);
        EXPECT_EQ(m_picker->selectionStart(), c.to) << c.from << " " << c.key;
        EXPECT_EQ(m_picker->text(), QStringLiteral("14.07.1403"));
    }
}

TEST_F(DatePicker, ADateTypedFromScratchGetsItsDividers)
{
    m_picker->clear();
    Type(QStringLiteral("1407"));
    EXPECT_EQ(m_picker->text(), QStringLiteral("14.07."));
    Type(QStringLiteral("14035"));
    EXPECT_EQ(m_picker->text(), QStringLiteral("14.07.1403"));

    m_picker->clear();
    Type(QStringLiteral("35"));
    EXPECT_EQ(m_picker->text(), QStringLiteral("3"));
    Type(QStringLiteral(".13"));
    EXPECT_EQ(m_picker->text(), QStringLiteral("3.1"));
    Type(QStringLiteral("2"));
    EXPECT_EQ(m_picker->text(), QStringLiteral("3.12."));
}

TEST_F(DatePicker, LeavingWithAnInvalidDateGivesToday)
{
    for (const char *text : {"30.12.1403", "", "ab.cd.efgh"}) {
        m_picker->setText(QString::fromUtf8(text));
        m_picker->setFocus();
        m_other->setFocus();
        EXPECT_EQ(m_picker->text(), QStringLiteral("14.07.1403")) << text;
    }
    m_picker->setText(QStringLiteral("01.02.1403"));
    m_picker->setFocus();
    m_other->setFocus();
    EXPECT_EQ(m_picker->text(), QStringLiteral("01.02.1403"));
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_F(DatePicker, CheckInputOnExitKeepsTheFocus)
{
    m_picker->SetCheckInputOnExit(true);
    m_picker->setText(QStringLiteral("30.12.1403"));
    m_picker->setFocus();
    m_other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_picker->hasFocus());
    EXPECT_EQ(m_picker->text(), QStringLiteral("30.12.1403"));
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_EQ(m_messages.All()[0].text,
              QStringLiteral(".تاريخ وارد شده معتبر نميباشد، لطفاً تاريخ صحيح را وارد نمائيد"));
}

TEST_F(DatePicker, CtrlEnterSwitchesTheCalendar)
{
    m_picker->setText(QStringLiteral("01.01.1403"));
    QTest::keyClick(m_picker, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(m_picker->text(), QStringLiteral("20.03.2024"));
    EXPECT_EQ(m_picker->DateKind(), dkGregorian);
    QTest::keyClick(m_picker, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(m_picker->text(), QStringLiteral("01.01.1403"));
    EXPECT_EQ(m_picker->DateKind(), dkSolar);

    // Unreadable or not a date: the message, and nothing switches.
    for (const char *text : {"ab.01.1403", "30.12.1403"}) {
        m_messages.Clear();
        m_picker->setText(QString::fromUtf8(text));
        QTest::keyClick(m_picker, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(m_picker->text(), QString::fromUtf8(text));
        EXPECT_EQ(m_picker->DateKind(), dkSolar);
        EXPECT_EQ(m_messages.All().size(), 1) << text;
    }
}

TEST_F(DatePicker, AClickLeavesOneCharacterSelected)
{
    m_picker->setText(QStringLiteral("14.07.1403"));
    QTest::mouseClick(m_picker, Qt::LeftButton, {}, QPoint(m_picker->width() - 30, 12));
    EXPECT_EQ(m_picker->selectionStart(), 9);
    EXPECT_EQ(m_picker->selectedText().size(), 1);
}

TEST(DatePickerPopup, StaysOnScreen)
{
    const QRect screen(0, 0, 1024, 768);
    const struct
    {
        QRect picker;
        bool rightToLeft;
        QPoint at;
    } cases[] = {
        {{300, 100, 120, 24}, false, {205, 124}},
        {{900, 100, 124, 24}, false, {807, 124}}, // right-aligned at the screen edge
        {{10, 100, 120, 24}, false, {0, 124}},    // not left of the screen
        {{300, 700, 120, 24}, false, {205, 530}}, // above the picker at the bottom
        {{10, 100, 120, 24}, true, {15, 124}},
        {{950, 100, 120, 24}, true, {807, 124}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TPopupForm::Konum(c.picker, screen, c.rightToLeft), c.at) << c.picker.x();
}

TEST_F(DatePicker, DropShowsTheMonthAndAClickOnTheFormClosesIt)
{
    m_picker->setText(QStringLiteral("30.12.1403"));
    TCustomSolarCalendar *calendar = Drop();
    ASSERT_NE(calendar, nullptr);
    // An invalid text became today before the calendar opened.
    EXPECT_EQ(m_picker->text(), QStringLiteral("14.07.1403"));
    EXPECT_EQ(calendar->OutputDate(), QStringLiteral("14.07.1403"));
    EXPECT_EQ(calendar->HucreSayisi(calendar->SeciliSatir(), calendar->SeciliSutun()), 14);
    // 1 Mehr 1403 was a Sunday: column 1 of the Saturday-first grid.
    EXPECT_EQ(calendar->HucreSayisi(0, 1), 1);
    EXPECT_EQ(calendar->HucreAyi(0, 0), -1);
    EXPECT_EQ(calendar->HucreSayisi(0, 0), 31);

    QTest::mouseClick(m_other, Qt::LeftButton);
    EXPECT_EQ(TPopupForm::Acik(), nullptr);
    EXPECT_EQ(m_picker->text(), QStringLiteral("14.07.1403"));
}

TEST_F(DatePicker, ADoubleClickedDayBecomesTheText)
{
    m_picker->setText(QStringLiteral("14.07.1403"));
    TCustomSolarCalendar *calendar = Drop();
    ASSERT_NE(calendar, nullptr);
    const QPoint day = Cell(calendar, 20);
    QTest::mouseClick(Grid(calendar), Qt::LeftButton, {}, day);
    QTest::mouseDClick(Grid(calendar), Qt::LeftButton, {}, day);
    EXPECT_EQ(TPopupForm::Acik(), nullptr);
    EXPECT_EQ(m_picker->text(), QStringLiteral("20.07.1403"));
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_F(DatePicker, EnterRightAfterOpeningKeepsTheDate)
{
    m_picker->setText(QStringLiteral("09.03.1403"));
    TCustomSolarCalendar *calendar = Drop();
    ASSERT_NE(calendar, nullptr);
    QTest::keyClick(Grid(calendar), Qt::Key_Return);
    EXPECT_EQ(TPopupForm::Acik(), nullptr);
    EXPECT_EQ(m_picker->text(), QStringLiteral("09.03.1403"));

    calendar = Drop();
    ASSERT_NE(calendar, nullptr);
    // Left runs right to left in the solar grid: the next day.
    QTest::keyClick(Grid(calendar), Qt::Key_Left);
    QTest::keyClick(Grid(calendar), Qt::Key_Down);
    QTest::keyClick(Grid(calendar), Qt::Key_Return);
    EXPECT_EQ(m_picker->text(), QStringLiteral("17.03.1403"));
}

TEST_F(DatePicker, GreyNumbersMoveToTheirMonth)
{
    m_picker->setText(QStringLiteral("14.07.1403"));
    TCustomSolarCalendar *calendar = Drop();
    ASSERT_NE(calendar, nullptr);
    QTest::mouseClick(Grid(calendar), Qt::LeftButton, {}, Cell(calendar, 31, -1));
    EXPECT_EQ(calendar->OutputDate(), QStringLiteral("14.06.1403"));
    QTest::mouseClick(Grid(calendar), Qt::LeftButton, {}, Cell(calendar, 2, 1));
    EXPECT_EQ(calendar->OutputDate(), QStringLiteral("14.07.1403"));

    // From Farvardin the previous month is Esfand of the year before.
    TSolarDatePicker::Close();
    m_picker->setText(QStringLiteral("30.01.1403"));
    calendar = Drop();
    ASSERT_NE(calendar, nullptr);
    QTest::mouseClick(Grid(calendar), Qt::LeftButton, {},
                      QPoint(calendar->HucreDikdortgeni(0, 0).center()));
    EXPECT_EQ(calendar->OutputDate(), QStringLiteral("29.12.1402"));
    EXPECT_EQ(m_picker->text(), QStringLiteral("30.01.1403"));
}

TEST_F(DatePicker, RefusedWeekdaysCannotBeChosen)
{
    m_picker->setText(QStringLiteral("14.07.1403"));
    m_picker->SetEnabledDays(kTumGunler & ~(1 << mcFriday));
    TCustomSolarCalendar *calendar = Drop();
    ASSERT_NE(calendar, nullptr);
    // 20 Mehr 1403 was a Friday, 19 a Thursday.
    QTest::mouseClick(Grid(calendar), Qt::LeftButton, {}, Cell(calendar, 20));
    EXPECT_EQ(calendar->OutputDate(), QStringLiteral("14.07.1403"));
    QTest::mouseClick(Grid(calendar), Qt::LeftButton, {}, Cell(calendar, 19));
    EXPECT_EQ(calendar->OutputDate(), QStringLiteral("19.07.1403"));
}

TEST_F(DatePicker, MonthListKeepsTheDayInsideTheMonth)
{
    m_picker->setText(QStringLiteral("31.06.1403"));
    TCustomSolarCalendar *calendar = Drop();
    ASSERT_NE(calendar, nullptr);
    auto *months = calendar->findChild<QComboBox *>(QStringLiteral("cmbMonth"));
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(months->currentText(), QStringLiteral("شهريور"));
    QTest::keyClick(months, Qt::Key_Down);
    EXPECT_EQ(months->currentText(), QStringLiteral("مهر"));
    EXPECT_EQ(calendar->OutputDate(), QStringLiteral("30.07.1403"));
}

TEST_F(DatePicker, YearButtonsAndYearBox)
{
    m_picker->setText(QStringLiteral("30.12.1399"));
    TCustomSolarCalendar *calendar = Drop();
    ASSERT_NE(calendar, nullptr);
    QSignalSpy next(m_picker, &TSolarDatePicker::OnNextClick);
    QTest::mouseClick(calendar->findChild<QToolButton *>(QStringLiteral("btnNextYear")),
                      Qt::LeftButton);
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(calendar->OutputDate(), QStringLiteral("29.12.1400"));

    auto *yearLabel = calendar->findChild<QWidget *>(QStringLiteral("lblYear"));
    auto *yearBox = calendar->findChild<QLineEdit *>(QStringLiteral("edtYear"));
    ASSERT_TRUE(yearLabel && yearBox);
    const struct
    {
        const char *typed;
        Qt::Key end;
        const char *date;
    } cases[] = {
        {"1339", Qt::Key_Return, "29.12.1400"},
        {"1x4y0z5", Qt::Key_Return, "29.12.1405"},
        {"1410", Qt::Key_Escape, "29.12.1405"},
    };
    for (const auto &c : cases) {
        QTest::mouseClick(yearLabel, Qt::LeftButton);
        ASSERT_TRUE(calendar->YilDuzenleniyor());
        yearBox->clear();
        for (const char *k = c.typed; *k; ++k)
            QTest::keyClick(yearBox, *k);
        QTest::keyClick(yearBox, c.end);
        EXPECT_FALSE(calendar->YilDuzenleniyor()) << c.typed;
        EXPECT_EQ(calendar->OutputDate(), QString::fromLatin1(c.date)) << c.typed;
    }
    // Esc in the year box only ends the editing; Esc in the grid closes the popup.
    ASSERT_NE(TPopupForm::Acik(), nullptr);
    QTest::keyClick(Grid(calendar), Qt::Key_Escape);
    EXPECT_EQ(TPopupForm::Acik(), nullptr);
    EXPECT_EQ(m_picker->text(), QStringLiteral("30.12.1399"));
}
