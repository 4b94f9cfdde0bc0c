#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "HandTerminalOrder.h"
#include "TestFixtures.h"

namespace {

void Yaz(const QString &yol, const QByteArray &icerik)
{
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(icerik);
}

TEST(HandTerminalOrder, OnlyPlainNamesBecomePaths)
{
    const struct
    {
        const char *ad;
        const char *yol;
    } cases[] = {
        {"8690001.txt", "/el/8690001.txt"},
        {"../etc/passwd.txt", ""},
        {"a/b.txt", ""},
        {"a\\b.txt", ""},
        {"..", ""},
        {".", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MobilSiparisDosyaYolu(QStringLiteral("/el/"), QString::fromUtf8(c.ad)),
                  QString::fromUtf8(c.yol))
            << c.ad;
    EXPECT_EQ(MobilSiparisDosyaYolu(QStringLiteral("/el"), QStringLiteral("1.txt")),
              QStringLiteral("/el/1.txt"));
}

TEST(HandTerminalOrder, FieldsAreReadByPositionAndAShortLineStopsTheReading)
{
    TempProgramFolder folder;
    const QString yol = folder.File(QStringLiteral("1.txt"));
    Yaz(yol, "120;55;8690001;2.5;10.75;x;y;5;0;0;0;0;1.5;3;USD\r\n"
             ";56;;1;4;;;;;;;;;;\r\n"
             "1;2;3\r\n"
             ";57;;1;4;;;;;;;;;;\r\n");
    QList<TMobilSiparisSatiri> satirlar;
    EXPECT_FALSE(MobilSiparisDosyasiniOku(yol, satirlar));
    ASSERT_EQ(satirlar.size(), 2);
    const TMobilSiparisSatiri &s = satirlar[0];
    EXPECT_EQ(s.CariRef, QStringLiteral("120"));
    EXPECT_EQ(s.MalzemeRef, QStringLiteral("55"));
    EXPECT_EQ(s.Barkod, QStringLiteral("8690001"));
    EXPECT_DOUBLE_EQ(s.Miktar, 2.5);
    EXPECT_DOUBLE_EQ(s.BirimFiyat, 10.75);
    EXPECT_DOUBLE_EQ(s.SatirIndirimleri[0], 5);
    EXPECT_DOUBLE_EQ(s.SatirIndirimleri[5], 1.5);
    EXPECT_DOUBLE_EQ(s.BelgeIndirimi, 3);
    EXPECT_EQ(s.DovizKodu, QStringLiteral("USD"));
    EXPECT_TRUE(satirlar[1].Barkod.isEmpty());
    EXPECT_TRUE(satirlar[1].DovizKodu.isEmpty());

    EXPECT_FALSE(MobilSiparisDosyasiniOku(folder.File(QStringLiteral("yok.txt")), satirlar));
}

TEST(HandTerminalOrder, AMovedFileNeverOverwritesAnEarlierOne)
{
    TempProgramFolder folder;
    const QString log = folder.File(QStringLiteral("Log"));
    for (int i = 0; i < 3; ++i) {
        const QString yol = folder.File(QStringLiteral("5.txt"));
        Yaz(yol, QByteArray::number(i));
        ASSERT_TRUE(MobilSiparisDosyasiniTasi(yol, log));
        EXPECT_FALSE(QFile::exists(yol));
    }
    const QStringList dosyalar = QDir(log).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(dosyalar, (QStringList{QStringLiteral("5 (1).txt"), QStringLiteral("5 (2).txt"),
                                     QStringLiteral("5.txt")}));
    QFile ilk(QDir(log).filePath(QStringLiteral("5.txt")));
    ASSERT_TRUE(ilk.open(QIODevice::ReadOnly));
    EXPECT_EQ(ilk.readAll(), QByteArray("0"));
}

} // namespace
