#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "DateUtils.h"
#include "app/FormatSettings.h"

TEST(DateUtils, ShamsiTariheCevir)
{
    const struct
    {
        QDate date;
        const char *text;
    } cases[] = {
        {QDate(2024, 3, 20), "01.01.1403"},
        {QDate(2017, 3, 20), "30.12.1395"},
        {QDate(2000, 1, 1), "11.10.1378"},
        {QDate(2025, 3, 20), "29.12.1403"},
        {QDate(2025, 3, 21), "01.01.1404"},
        {QDate(2025, 1, 1), "11.10.1403"},
        {QDate(2023, 9, 27), "05.07.1402"},
        {QDate(), ""},
        // Beyond the calendar's range there is no solar text.
        {QDate(3001, 1, 1), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShamsiTariheCevir(c.date), QString::fromUtf8(c.text))
            << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(ShamsiTariheCevir(QDateTime(QDate(2024, 3, 20), QTime(23, 59))),
              QStringLiteral("01.01.1403"));
}

TEST(DateUtils, ShamsiTarihiCozAndGecerliMi)
{
    const struct
    {
        const char *text;
        QDate date; // invalid: a conversion error
    } cases[] = {
        {"01.01.1403", QDate(2024, 3, 20)},
        {"11.10.1403", QDate(2024, 12, 31)},
        {"30.12.1399", QDate(2021, 3, 20)},
        {"30.12.1403", QDate()},
        {"01.01.999", QDate()},
        {"01.13.1403", QDate()},
        {"", QDate()},
        {"1403/01/01", QDate()},
        {"ab.cd.efgh", QDate()},
    };
    for (const auto &c : cases) {
        QString error;
        const QDate date = ShamsiTarihiCoz(QString::fromUtf8(c.text), &error);
        EXPECT_EQ(date, c.date) << c.text;
        EXPECT_EQ(error.isEmpty(), c.date.isValid()) << c.text;
        EXPECT_EQ(ShamsiTarihGecerliMi(QString::fromUtf8(c.text)), c.date.isValid()) << c.text;
    }
    QString error;
    ShamsiTarihiCoz(QStringLiteral("30.12.1403"), &error);
    EXPECT_EQ(error, QStringLiteral("'30.12.1403' geçerli bir tarih değil"));
    ShamsiTarihiCoz(QStringLiteral("ab.01.1403"), &error);
    EXPECT_EQ(error, QStringLiteral("'ab' geçerli bir tam sayı değil"));
}

TEST(DateUtils, ErpDateTexts)
{
    FormatSettings::Reset();
    EXPECT_EQ(TarihiBitisikMetneCevir(QDate(2026, 3, 5)), QStringLiteral("20260305"));
    EXPECT_EQ(TarihiBitisikMetneCevir(QDateTime(QDate(2026, 12, 25), QTime(10, 0))),
              QStringLiteral("20261225"));
    EXPECT_EQ(TarihiBitisikMetneCevir(QVariant()), QString());
    EXPECT_EQ(TarihiBitisikMetneCevir(QVariant(QMetaType(QMetaType::QDate))), QString());
    EXPECT_EQ(BitisikTarihMetniniCoz(QStringLiteral("20260305")), QDate(2026, 3, 5));
    EXPECT_EQ(BitisikTarihMetniniCoz(TarihiBitisikMetneCevir(QDate(2024, 2, 29))),
              QDate(2024, 2, 29));

    EXPECT_EQ(TireliTarihMetniniCoz(QStringLiteral("2026-03-05")), QDate(2026, 3, 5));
    EXPECT_EQ(TireliTarihMetniniCoz(QStringLiteral("2026-03-05T14:30:00")), QDate(2026, 3, 5));
    EXPECT_EQ(TireliTarihMetniniCoz(QStringLiteral("2026-03-05 14:30:00.000")), QDate(2026, 3, 5));

    for (const char *bad : {"", "2026-3-5", "2026-02-30", "abcd-01-01", "2026030"}) {
        QString error;
        EXPECT_FALSE(TireliTarihMetniniCoz(QString::fromUtf8(bad), &error).isValid()) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
    QString error;
    EXPECT_FALSE(BitisikTarihMetniniCoz(QStringLiteral("20261301"), &error).isValid());
    EXPECT_EQ(error, QStringLiteral("'20261301' geçerli bir tarih değil"));
    EXPECT_FALSE(BitisikTarihMetniniCoz(QVariant(), &error).isValid());
}
