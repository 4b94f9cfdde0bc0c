/*
 * Checks the message helpers with ScriptedMessages in place of the boxes: it supplies prepared
 * answers and records the texts, so no dialog has to be closed. The button test reads the same
 * record to see how a handler's exception is reported.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QPushButton>
#include <QThread>
#include <QWidget>

#include "ErrorDispatcher.h"
#include "MessageHelpers.h"
#include "ScriptedMessages.h"

TEST(MessageHelpers, ScriptedAnswersAndRecordedTexts)
{
    ScriptedMessages messages;
    messages.Answer(mrNo);
    messages.Answer(mrCancel);
    ShowNoticeMessage(QStringLiteral("Terminal tanımları yapılmalıdır."));
    ShowWarningMessage(QStringLiteral("Uyarı metni"));
    // Only questions use up answers: the notice and the warning have left mrNo for this one. Once
    // both answers are spent, a question gets mrYes.
    EXPECT_EQ(AskConfirmation(QStringLiteral("Emin misiniz?")), mrNo);
    EXPECT_EQ(EvetHayirSor(QStringLiteral("Devam?")), mrCancel);
    EXPECT_EQ(EvetHayirSor(QStringLiteral("Yine?")), mrYes);
    ASSERT_EQ(messages.All().size(), 5);
    EXPECT_EQ(messages.All()[0].kind, QStringLiteral("notice"));
    EXPECT_EQ(messages.All()[1].kind, QStringLiteral("warning"));
    EXPECT_EQ(messages.All()[3].kind, QStringLiteral("yesno"));
    EXPECT_TRUE(messages.Saw(QStringLiteral("Terminal tanımları yapılmalıdır.")));
}

TEST(MessageHelpers, WorkersNeverShowDialogs)
{
    ScriptedMessages messages;
    int answer = -1;
    QThread *t = QThread::create([&] {
        ShowWarningMessage(QStringLiteral("from a worker"));
        answer = AskConfirmation(QStringLiteral("from a worker"));
    });
    t->start();
    // The thread must have ended before it is deleted and before answer is read.
    t->wait();
    delete t;
    EXPECT_TRUE(messages.All().isEmpty());
    EXPECT_EQ(answer, mrCancel);
}

TEST(ErrorDispatcher, ButtonIsEnabledAgainAndErrorShown)
{
    ScriptedMessages messages;
    QWidget panel;
    auto *button = new QPushButton(&panel);
    bool disabledWhileRunning = false;
    RunButtonHandler(button, [&] {
        disabledWhileRunning = !button->isEnabled() && !panel.isEnabled();
        // Must not escape RunButtonHandler: its text is shown after "Hata :", and both widgets are
        // enabled again.
        throw std::runtime_error("bağlantı koptu");
    });
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(panel.isEnabled());
    ASSERT_EQ(messages.All().size(), 1);
    EXPECT_EQ(messages.All()[0].text, QStringLiteral("Hata :bağlantı koptu"));
}
