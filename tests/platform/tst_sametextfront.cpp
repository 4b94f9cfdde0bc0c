#include <gtest/gtest.h>

#include <QList>

#include "db/SameTextFront.h"

// A text is found again only as the very string kept, never by equal
// characters elsewhere or by characters that changed under their place.
TEST(SameTextFront, FindsOnlyTheVeryStringItKept)
{
    SameTextFront<int, 4> front;
    QString kept = QString::number(42) + QStringLiteral(" SELECT 1");
    front.Put(kept, 1);
    const QString copy = kept;
    ASSERT_NE(front.Find(copy), nullptr);
    EXPECT_EQ(*front.Find(copy), 1);
    EXPECT_EQ(front.Find(QString(kept.constData(), kept.size())), nullptr);

    kept.append(QLatin1Char('x')); // the front's copy keeps the old characters
    EXPECT_EQ(front.Find(kept), nullptr);
    EXPECT_EQ(*front.Find(copy), 1);

    QChar raw[] = {u'S', u'Q', u'L'};
    const QString over = QString::fromRawData(raw, 3);
    front.Put(over, 2);
    EXPECT_EQ(front.Find(over), nullptr);
    raw[0] = u'X';
    EXPECT_EQ(front.Find(over), nullptr);

    // The oldest entry makes room.
    QList<QString> more;
    for (int i = 0; i < 4; ++i) {
        more << QString::number(i) + QStringLiteral(" SELECT");
        front.Put(more.last(), 10 + i);
    }
    EXPECT_EQ(front.Find(copy), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(*front.Find(more.at(i)), 10 + i);
}
