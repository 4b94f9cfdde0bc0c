/*
 * Reads lists in bulk and checks two things: which rows and cells TToptanOkuma keeps, and which
 * calendar day TGunler makes of a stored date. The first test needs no database and hands date
 * values of many forms straight to Gun. The second runs once per engine: it inserts rows, selects
 * the date through the column expression from GunSutunu, and passes each cell to Gun. A failed
 * read closes the second test, because it must clear the rows that the earlier read left in the
 * same object.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "DateUtils.h"
#include "LargeReads.h"
#include "app/FormatSettings.h"
#include "memdata/MemTable.h"

// The reads of a month's lists: the rows as each engine gives them, and the
// day of every stored date read without a date parser, the same day the
// parser gives.

namespace {

class LargeReads : public EngineTest
{
protected:
    // A failed ASSERT here leaves only this helper and the calling test runs on, so a lost row
    // shows up there as a wrong RecordCount.
    void Belge(const QVariant &date, int type)
    {
        ASSERT_TRUE(
            Store().Exec(QStringLiteral("INSERT INTO BV_STFICHE (DATE_, TYPE_) VALUES (:D, :T)"),
                         {{QStringLiteral("D"), date}, {QStringLiteral("T"), type}}));
    }
    ScriptedMessages m_messages;
};

} // namespace

TEST(LargeReadDays, TheDayOfEveryFormADateComesIn)
{
    const QDate day(2026, 3, 5);
    const struct
    {
        QVariant date;
        QDate day;
    } cases[] = {
        {QStringLiteral("2026-03-05 10:15:00.000"), day}, // as SQLite keeps it
        {QStringLiteral("2026-03-05 10:15:00"), day},
        {QStringLiteral("2026-03-05T23:59:59.5"), day}, // PostgreSQL's text
        {QStringLiteral("2026-03-05 00:00:00.123456"), day},
        {QStringLiteral("2026-03-05 10:15"), day},
        {QStringLiteral("2026-03-05"), day},
        {QDateTime(day, QTime(23, 59, 59)), day},
        {day, day},
        {QStringLiteral("2026-02-30 10:00:00"), QDate()},
        {QStringLiteral("2026-03-05 10:15:00.abc"), QDate()},
        {QStringLiteral("05.03.2026"), QDate()},
        {QString(), QDate()},
        {QVariant(), QDate()},
    };
    TGunler gunler(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        EXPECT_EQ(gunler.Gun(c.date), c.day);
        // The parser the lists used before reads the same day.
        if (c.date.metaType().id() == QMetaType::QString && !c.date.toString().isEmpty()) {
            const FieldDef alan{QString(), FieldType::DateTime};
            EXPECT_EQ(MemTable::Coerce(alan, c.date).toDateTime().date(), c.day);
        }
    }
    EXPECT_EQ(gunler.Baslangic(day).toDateTime(), QDateTime(day, QTime(0, 0)));
    // An invalid day must stay invalid, not turn into some default date.
    EXPECT_FALSE(gunler.Baslangic(QDate()).toDateTime().isValid());
    EXPECT_EQ(gunler.Metin(day), FormatSettings::DateToStr(day));
    EXPECT_EQ(TGunler(true).Metin(day), ShamsiTariheCevir(day));
    EXPECT_TRUE(gunler.Metin(QDate()).isEmpty());
}

TEST_P(LargeReads, TheRowsAndTheirDaysAsTheEngineGivesThem)
{
    Belge(QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59, 500)), 2);
    Belge(QDateTime(QDate(2026, 3, 6), QTime(0, 0)), 0);
    Belge(QVariant(), 1);
    TToptanOkuma q;
    // Cells are checked by row number, so the order must be fixed; the test counts on LOGICALREF
    // growing with each insert.
    ASSERT_TRUE(q.Oku(Store(),
                      QStringLiteral("SELECT TYPE_, ") +
                          GunSutunu(Store(), QStringLiteral("STF.DATE_"), QStringLiteral("DATE_")) +
                          QStringLiteral(" FROM BV_STFICHE STF XXNOLOCKXX ORDER BY LOGICALREF"),
                      {}));
    ASSERT_EQ(q.RecordCount(), 3);
    // The lower-case name must still find TYPE_, so column lookup ignores case.
    const int type = q.FieldIndex(QStringLiteral("type_"));
    const int date = q.FieldIndex(QStringLiteral("DATE_"));
    ASSERT_GE(type, 0);
    ASSERT_GE(date, 0);
    EXPECT_EQ(q.FieldIndex(QStringLiteral("NONE")), -1);
    // The -1 of an unknown column can go straight into Value, which answers with an invalid
    // QVariant.
    EXPECT_FALSE(q.Value(0, q.FieldIndex(QStringLiteral("NONE"))).isValid());
    TGunler gunler(false);
    EXPECT_EQ(q.Value(0, type).toInt(), 2);
    // Half a second before midnight must not round up to 6 March.
    EXPECT_EQ(gunler.Gun(q.Value(0, date)), QDate(2026, 3, 5));
    EXPECT_EQ(gunler.Gun(q.Value(1, date)), QDate(2026, 3, 6));
    EXPECT_TRUE(q.Value(2, date).isNull());
    EXPECT_FALSE(gunler.Gun(q.Value(2, date)).isValid());
    EXPECT_TRUE(m_messages.All().isEmpty());

    // A database error: its message, and no row kept.
    EXPECT_FALSE(q.Oku(Store(), QStringLiteral("SELECT TYPE_ FROM BV_NOSUCHTABLE"), {}));
    EXPECT_EQ(q.RecordCount(), 0);
    ASSERT_EQ(m_messages.All().size(), 1);
    EXPECT_EQ(m_messages.All().first().kind, QStringLiteral("warning"));
}

RUVO_ENGINE_TEST_SUITE(LargeReads);
