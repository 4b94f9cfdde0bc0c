/*
 * Checks how amounts are turned into Turkish and Russian words, from single digits and group names
 * up to whole amounts. Tables of amounts and exact texts call the two writers directly, and the
 * last test goes through the dispatcher, which rounds first. The writers depend on the session's
 * currency names, the design language and the registered writers, all shared state that the
 * fixture sets up and clears around each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "AmountWords.h"
#include "RoutinesNumbers.h"
#include "RoutinesSession.h"
#include "app/FormatSettings.h"
#include "localizer/Localizer.h"

namespace {

class AmountWords : public ::testing::Test
{
protected:
    // Starts from default session values, so the currency texts in the expected words come from
    // here alone.
    void SetUp() override
    {
        FormatSettings::Reset();
        Session() = SessionValues();
        Session().YerelParaBirimiKodu = QStringLiteral("TRY");
        Session().YerelParaBirimiSembolu = QStringLiteral("TL");
        Session().YerelParaBirimiAltBirimAdi = QStringLiteral("Kr");
    }
    // Also drops the writers and the language folder that single tests install, so nothing carries
    // over to the next test.
    void TearDown() override
    {
        Session() = SessionValues();
        FormatSettings::Reset();
        TutarYazicilariniKur({});
        Localizer::SetFolder(QString());
    }
    static QString Turkish(int mode, long double amount)
    {
        // A starting text that no case expects: it shows that the writer replaces the result even
        // when it has no words to give.
        QString result = QStringLiteral("unchanged");
        TutariYaziyaCevir(mode, result, amount);
        return result;
    }
    // The writer takes ten-thousandths as an integer: 1001.01 becomes 10010100. Adding 0.5 before
    // the cast rounds correctly only for amounts that are not negative, so the negative case calls
    // the writer directly.
    static QString Russian(double amount)
    {
        QString result = QStringLiteral("unchanged");
        TutariRuscaYaziyaCevir(QStringLiteral("РУБ"), QStringLiteral("КОП"), result,
                               qint64(amount * 10000 + 0.5));
        return result;
    }
};

} // namespace

TEST_F(AmountWords, TurkishTable)
{
    struct Case
    {
        // 0 writes both parts, 1 the whole part only, 2 the fraction only.
        int mode;
        long double amount;
        const char *words;
    };
    // A group of exactly one thousand drops its "Bir", but 21000 keeps it, and so does a million.
    // Further decimals are cut, not rounded: 12.999 gives 99 Kr. A zero part leaves just the space
    // and the unit, and mode 0 omits a zero fraction entirely.
    const Case cases[] = {
        {1, 1000, "Bin TL"},
        {1, 2000, "İkiBin TL"},
        {1, 100, "Yüz TL"},
        {1, 1234, "BinİkiYüzOtuzDört TL"},
        {1, 1000000, "BirMilyon TL"},
        {1, 1000005, "BirMilyonBeş TL"},
        {1, 1001000, "BirMilyonBin TL"},
        {1, 21000, "YirmiBirBin TL"},
        {1, 101000, "YüzBirBin TL"},
        {1, 999999999999999.0L,
         "DokuzYüzDoksanDokuzTrilyonDokuzYüzDoksanDokuzMilyarDokuzYüzDoksan"
         "DokuzMilyonDokuzYüzDoksanDokuzBinDokuzYüzDoksanDokuz TL"},
        {0, 12.5L, "Onİki TL Elli Kr "},
        {0, 12.999L, "Onİki TL DoksanDokuz Kr "},
        {0, 0, " TL"},
        {0, 7, "Yedi TL"},
        {0, 0.05L, " TL Beş Kr "},
        {1, 12.5L, "Onİki TL"},
        {2, 12.5L, "Elli Kr"},
        {2, 12, " Kr"},
        {0, 0.000001L, " TL"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Turkish(c.mode, c.amount), QString::fromUtf8(c.words))
            << double(c.amount) << " mode " << c.mode;
}

TEST_F(AmountWords, TurkishTakesTheSymbolOrTheCodeAndTheDesignLanguage)
{
    // With an empty symbol the currency code takes its place.
    Session().YerelParaBirimiSembolu.clear();
    EXPECT_EQ(Turkish(1, 3), QStringLiteral("Üç TRY"));

    QTemporaryDir folder;
    QFile file(folder.filePath(Localizer::FileName(QStringLiteral("EN"))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Strings]\nBir=One\nBin=Thousand\nÜç=Three\nYüz=Hundred\n");
    // Closed before use so that the buffered text is on disk when the localizer reads it.
    file.close();
    Localizer::SetFolder(folder.path());
    Session().DESIGNRESOURCE = 2;
    // "One" + "Thousand" is still the lone thousand; untranslated words stay Turkish.
    EXPECT_EQ(Turkish(1, 1000), QStringLiteral("Thousand TRY"));
    // 3100 is Three + Thousand + a lone Hundred, with no "One" before the hundred.
    EXPECT_EQ(Turkish(1, 3100), QStringLiteral("ThreeThousandHundred TRY"));
    EXPECT_EQ(Turkish(1, 5), QStringLiteral("Beş TRY"));
}

TEST_F(AmountWords, RussianTable)
{
    struct Case
    {
        double amount;
        const char *words;
    };
    // Thousands take the feminine ОДНА and ДВЕ, and their noun follows the number: ТЫСЯЧА, ТЫСЯЧИ,
    // ТЫСЯЧ, with 11 taking the last form. Unlike the Turkish writer, this one rounds to two
    // decimals, so 3.999 gives four.
    const Case cases[] = {
        {1, "ОДИН РУБ"},
        {1001, "ОДНА ТЫСЯЧА ОДИН РУБ"},
        {2000, "ДВЕ ТЫСЯЧИ РУБ"},
        {5000, "ПЯТЬ ТЫСЯЧ РУБ"},
        {11000, "ОДИННАДЦАТЬ ТЫСЯЧ РУБ"},
        {1000000, "ОДИН МИЛЛИОН РУБ"},
        {1005000, "ОДИН МИЛЛИОН ПЯТЬ ТЫСЯЧ РУБ"},
        {112, "СТО ДВЕНАДЦАТЬ РУБ"},
        {101, "СТО ОДИН РУБ"},
        {22222, "ДВАДЦАТЬ ДВЕ ТЫСЯЧИ ДВЕСТИ ДВАДЦАТЬ ДВА РУБ"},
        {3000000000, "ТРИ МИЛЛИАРДА РУБ"},
        {0.5, " РУБ ПЯТЬДЕСЯТ КОП"},
        {1.5, "ОДИН РУБ ПЯТЬДЕСЯТ КОП"},
        {1001.01, "ОДНА ТЫСЯЧА ОДИН РУБ ОДНА КОП"},
        {1.01, "ОДИН РУБ ОДИН КОП"},
        {2.05, "ДВА РУБ ПЯТЬ КОП"},
        {3.999, "ЧЕТЫРЕ РУБ"},
        {0, " РУБ"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Russian(c.amount), QString::fromUtf8(c.words)) << c.amount;
    // The separator of the format settings plays no part in the words.
    FormatSettings::Current().decimalSeparator = QLatin1Char('.');
    EXPECT_EQ(Russian(1001.01), QStringLiteral("ОДНА ТЫСЯЧА ОДИН РУБ ОДНА КОП"));
}

TEST_F(AmountWords, RussianPieces)
{
    QString word = QStringLiteral("kept");
    // A position outside the handled ones leaves the word as it was.
    RuscaRakamKelimesi(QStringLiteral("2"), 5, 1, word);
    EXPECT_EQ(word, QStringLiteral("kept"));
    RuscaRakamKelimesi(QStringLiteral("2"), 3, 2, word);
    EXPECT_EQ(word, QStringLiteral("ДВЕ"));
    RuscaRakamKelimesi(QStringLiteral("3"), 3, 2, word);
    EXPECT_EQ(word, QStringLiteral("ТРИ"));
    RuscaRakamKelimesi(QStringLiteral("4"), 4, 1, word);
    EXPECT_EQ(word, QStringLiteral("ЧЕТЫРНАДЦАТЬ"));
    // Leading zeros add no words, and the next call shows that a group may be shorter than three
    // digits.
    EXPECT_EQ(RuscaUcluYaziyaCevir(QStringLiteral("015"), 1), QStringLiteral("ПЯТНАДЦАТЬ"));
    EXPECT_EQ(RuscaUcluYaziyaCevir(QStringLiteral("10"), 1), QStringLiteral("ДЕСЯТЬ"));
    EXPECT_EQ(RuscaUcluYaziyaCevir(QStringLiteral("900"), 1), QStringLiteral("ДЕВЯТЬСОТ"));
    // The teens come before the last digit: 12 takes the plural МИЛЛИОНОВ, while 21 follows its
    // final 1 and 104 its final 4.
    EXPECT_EQ(RuscaBasamakAdi(2, QStringLiteral("12")), QStringLiteral("МИЛЛИОНОВ"));
    EXPECT_EQ(RuscaBasamakAdi(2, QStringLiteral("21")), QStringLiteral("МИЛЛИОН"));
    EXPECT_EQ(RuscaBasamakAdi(3, QStringLiteral("104")), QStringLiteral("МИЛЛИАРДА"));
    EXPECT_EQ(RuscaBasamakAdi(4, QStringLiteral("7")), QStringLiteral("ТРИЛЛИОНОВ"));
}

TEST_F(AmountWords, OutsideTheRangeGivesNoWords)
{
    // 1e15 is the first amount too large; the Turkish table covers the largest whole one below it.
    // NaN compares false with every bound, so it needs a check that still rejects it.
    for (long double amount : {-0.01L, -5.0L, 1e15L, 2e15L, (long double)NAN})
        EXPECT_EQ(Turkish(0, amount), QString()) << double(amount);
    QString result = QStringLiteral("unchanged");
    TutariRuscaYaziyaCevir(QStringLiteral("РУБ"), QStringLiteral("КОП"), result, -10000);
    EXPECT_EQ(result, QString());
}

TEST_F(AmountWords, TheDispatcherRoundsToTwoDecimals)
{
    // SetUp() registers no writers, and the dispatcher needs them.
    TutarYazicilariniKaydet();
    // 12.999 is 13.00 once rounded; the writer alone cuts it to 12.99.
    EXPECT_EQ(TutariDileGoreYaziyaCevir(12.999), QStringLiteral("OnÜç TL"));
    EXPECT_EQ(TutariDileGoreYaziyaCevir(12.994), QStringLiteral("Onİki TL DoksanDokuz Kr "));
    EXPECT_EQ(TutariDileGoreYaziyaCevir(-1), QString());
}
