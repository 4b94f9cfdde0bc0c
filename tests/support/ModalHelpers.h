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

// Runs `answer` on the modal dialog of type T as soon as it is up (a dialog
// below it that is still modal while T is being opened is passed over).
template <typename T> void AnswerModalOf(std::function<void(T *)> answer)
{
    QTimer::singleShot(0, [answer] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()))
            answer(dialog);
        else
            AnswerModalOf<T>(answer);
    });
}

// A touch on the label button `name` of `form`.
inline void Tap(QWidget *form, const char *name)
{
    auto *label = form->findChild<QLabel *>(QString::fromLatin1(name));
    ASSERT_NE(label, nullptr) << name;
    QTest::mouseClick(label, Qt::LeftButton);
}
