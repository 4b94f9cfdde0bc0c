#pragma once

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

// Runs `answer` on the modal dialog as soon as it is up.
inline void AnswerModal(std::function<void(QWidget *)> answer)
{
    QTimer::singleShot(0, [answer] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            answer(dialog);
        else
            AnswerModal(answer);
    });
}

// A touch on the label button `name` of `form`.
inline void Tap(QWidget *form, const char *name)
{
    auto *label = form->findChild<QLabel *>(QString::fromLatin1(name));
    ASSERT_NE(label, nullptr) << name;
    QTest::mouseClick(label, Qt::LeftButton);
}
