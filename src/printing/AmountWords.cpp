/*
 * Writes money amounts out in words, in Turkish (or a translation of it) and in Russian. The
 * Turkish way turns the amount into a fixed array of digits and reads it in groups of three from
 * the highest down, with words run together; the Russian way works on whole ten-thousandths and
 * separates words by blanks, choosing forms by gender and number. Both append to the caller's
 * string and refuse amounts out of range with a log line and an empty result. The last function
 * registers both writers, wrapped so that they return their text, for callers that use them
 * indirectly.
 */
#include "AmountWords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "Logs.h"
#include "RoutinesNumbers.h"
#include "RoutinesSession.h"
#include "RoutinesText.h"

namespace {

// The limit itself is out of range. The digit array has 18 places, so a value just below the limit
// that rounds up to 10^15 as a double still fits.
constexpr long double kUpperLimit = 1e15L;

// Zero is accepted; negative amounts, infinities and NaN are not. SplitDigits relies on this, as
// it has no place for a sign.
bool InRange(long double amount)
{
    return std::isfinite(amount) && amount >= 0 && amount < kUpperLimit;
}

void LogOutOfRange(const char *writer, const QString &amount)
{
    WriteDebugLog(QStringLiteral("%1: %2 yazıya çevrilemez (0 ile 10^15 arası olmalı).")
                      .arg(QLatin1String(writer), amount));
}

// The Turkish words of one language: the texts as written for language 0,
// else each one through the design language's resource texts.
struct TurkishWords
{
    // Index 0 of units and tens is empty, so the digit can be used as the index directly.
    QString units[10];
    QString tens[10];
    QString hundred;
    // From the highest group down, matching the order in which the digits are read; the last one,
    // for the units, has no name.
    QString groups[6];

    // The character must be '0' to '9', as there is no check of the index.
    const QString &Unit(QChar digit) const { return units[digit.unicode() - '0']; }
    const QString &Ten(QChar digit) const { return tens[digit.unicode() - '0']; }
};

// Built on the first call and kept until the program ends, so the reference may be held.
const TurkishWords &NativeWords()
{
    static const TurkishWords words{
        {QString(), QStringLiteral("Bir"), QStringLiteral("İki"), QStringLiteral("Üç"),
         QStringLiteral("Dört"), QStringLiteral("Beş"), QStringLiteral("Altı"),
         QStringLiteral("Yedi"), QStringLiteral("Sekiz"), QStringLiteral("Dokuz")},
        {QString(), QStringLiteral("On"), QStringLiteral("Yirmi"), QStringLiteral("Otuz"),
         QStringLiteral("Kırk"), QStringLiteral("Elli"), QStringLiteral("Altmış"),
         QStringLiteral("Yetmiş"), QStringLiteral("Seksen"), QStringLiteral("Doksan")},
        QStringLiteral("Yüz"),
        {QStringLiteral("Katrilyon"), QStringLiteral("Trilyon"), QStringLiteral("Milyar"),
         QStringLiteral("Milyon"), QStringLiteral("Bin"), QString()},
    };
    return words;
}

// Works on a copy, so the native words stay untouched. The Turkish word is passed twice to the
// lookup, and empty entries are skipped to keep them empty.
TurkishWords TranslatedWords(int language)
{
    TurkishWords words = NativeWords();
    const auto translate = [language](QString &word) {
        if (!word.isEmpty())
            word = DileGoreKaynakMetni(word, word, language);
    };
    for (QString &word : words.units)
        translate(word);
    for (QString &word : words.tens)
        translate(word);
    translate(words.hundred);
    for (QString &word : words.groups)
        translate(word);
    return words;
}

// The amount's digits as its 15-digit general text shows them: 18 integer
// digits, zero-padded, and the first two decimals, cut.
struct AmountDigits
{
    char integer[18];
    char decimals[2];
};

// 1234.5 gives the integer digits 000000000000001234 and the decimals 50. Writing 15 significant
// digits hides binary noise: 0.29, stored as 0.28999999999999998, still shows 29. Further decimals
// are cut, so 12.349 gives 34.
AmountDigits SplitDigits(long double amount)
{
    AmountDigits digits;
    std::memset(digits.integer, '0', sizeof digits.integer);
    std::memset(digits.decimals, '0', sizeof digits.decimals);
    const double value = double(amount);
    char text[40];
    auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    std::string_view view(text, written.ec == std::errc() ? size_t(written.ptr - text) : 0);
    // For example, 0.00001 prints as 1e-05 and is read again as 0, and 999999999999999.5 would
    // round to 1e+15 but is floored to 999999999999999.
    if (view.find('e') != std::string_view::npos) {
        // Too small or too close to the limit for 15 digits to show decimals.
        written =
            std::to_chars(text, text + sizeof text, std::floor(value), std::chars_format::fixed, 0);
        view = std::string_view(text, written.ec == std::errc() ? size_t(written.ptr - text) : 0);
    }
    // Without a dot find() returns npos, which min() turns into the end of the text, so the whole
    // text is the integer part.
    const size_t dot = std::min(view.find('.'), view.size());
    const std::string_view integer = view.substr(0, std::min<size_t>(dot, 18));
    // Copied to the right end of the array; the zeros set above remain in front.
    std::memcpy(digits.integer + 18 - integer.size(), integer.data(), integer.size());
    // A missing second decimal keeps its '0', so ".5" reads as 50 and not as 5.
    for (size_t i = 0; i < 2 && dot + 1 + i < view.size(); ++i)
        digits.decimals[i] = view[dot + 1 + i];
    return digits;
}

QChar Digit(char c)
{
    return QChar(QLatin1Char(c));
}

// 1250 is read as the groups 001 and 250 and gives "BinİkiYüzElli". An amount below 1 adds nothing
// at all.
void AppendIntegerWords(const TurkishWords &words, const AmountDigits &digits, QString &result)
{
    const QString &one = words.Unit(u'1');
    const QString &thousand = words.groups[4];
    for (int group = 0; group < 6; ++group) {
        const QChar h = Digit(digits.integer[group * 3]), t = Digit(digits.integer[group * 3 + 1]),
                    u = Digit(digits.integer[group * 3 + 2]);
        // An empty group must not leave its name behind: 1000000 reads "BirMilyon" without a
        // "Bin".
        if (h == u'0' && t == u'0' && u == u'0')
            continue;
        // Remembers where this group begins, so the correction below removes only its own words:
        // 2001000 gives "İkiMilyonBin".
        const qsizetype start = result.size();
        // One hundred is "Yüz" without a "Bir"; from two on the digit's word goes in front.
        if (h == u'1')
            result += words.hundred;
        else if (h > u'1') {
            result += words.Unit(h);
            result += words.hundred;
        }
        if (t != u'0')
            result += words.Ten(t);
        if (u != u'0')
            result += words.Unit(u);
        result += words.groups[group];
        // "BirBin" reads "Bin".
        if (group == 4 && h == u'0' && t == u'0' && u == u'1' &&
            QStringView(result).mid(start) == one + thousand) {
            result.truncate(start);
            result += thousand;
        }
    }
}

// True for 10 to 19, whatever digits stand before them. A single digit is never a teen.
bool IsTeen(QStringView digits)
{
    return digits.size() >= 2 && digits.at(digits.size() - 2) == u'1';
}

} // namespace

// Mode 0 writes the integer part and, when not zero, the decimals; mode 1 the integer part alone;
// mode 2 the decimals alone. The earlier content of `result` is dropped in each case.
void TutariYaziyaCevir(int mode, QString &result, long double amount)
{
    if (!InRange(amount)) {
        LogOutOfRange("TutariYaziyaCevir", QString::number(double(amount), 'g', 17));
        result.clear();
        return;
    }
    struct Settings
    {
        int language;
        QString currency;
        QString subUnit;
    };
    // All three values are copied in one read of the session, so the text can't mix settings from
    // before and after a change. The currency's code stands in when it has no symbol.
    const Settings settings = OturumDegeriOku([](const SessionValues &s) {
        return Settings{s.DESIGNRESOURCE,
                        s.YerelParaBirimiSembolu.isEmpty() ? s.YerelParaBirimiKodu
                                                           : s.YerelParaBirimiSembolu,
                        s.YerelParaBirimiAltBirimAdi};
    });
    // Holds the translated words for the rest of the call, since `words` refers into it. For
    // language 0 nothing is copied or translated.
    std::optional<TurkishWords> translated;
    if (settings.language != 0)
        translated = TranslatedWords(settings.language);
    const TurkishWords &words = translated ? *translated : NativeWords();
    const AmountDigits digits = SplitDigits(amount);
    const QChar tenth = Digit(digits.decimals[0]), hundredth = Digit(digits.decimals[1]);
    const bool decimalWords = tenth != u'0' || hundredth != u'0';
    const auto appendDecimalWords = [&] {
        if (tenth != u'0')
            result += words.Ten(tenth);
        if (hundredth != u'0')
            result += words.Unit(hundredth);
    };
    const QString &currency = settings.currency;
    const QString &subUnit = settings.subUnit;
    const QChar blank = u' ';
    result.clear();
    // An unknown mode leaves the result empty, without a log line.
    if (mode < 0 || mode > 2)
        return;
    result.reserve(96);
    if (mode == 2) {
        appendDecimalWords();
        result += blank;
        result += subUnit;
        return;
    }
    AppendIntegerWords(words, digits, result);
    result += blank;
    result += currency;
    // 1250.75 gives "BinİkiYüzElli", the currency, "YetmişBeş" and the sub-unit, parted by blanks
    // and with one more blank at the end. Whole amounts end with the currency.
    if (mode == 0 && decimalWords) {
        result += blank;
        appendDecimalWords();
        result += blank;
        result += subUnit;
        result += blank;
    }
}

namespace {

// The word of digit `d` at a position (1 hundreds, 2 tens, 3 units, 4 teens);
// null for any other position.
const QString *RussianDigitWord(int d, int position, int gender)
{
    static const QString hundreds[10] = {QString(),
                                         QStringLiteral("СТО"),
                                         QStringLiteral("ДВЕСТИ"),
                                         QStringLiteral("ТРИСТА"),
                                         QStringLiteral("ЧЕТЫРЕСТА"),
                                         QStringLiteral("ПЯТЬСОТ"),
                                         QStringLiteral("ШЕСТЬСОТ"),
                                         QStringLiteral("СЕМЬСОТ"),
                                         QStringLiteral("ВОСЕМЬСОТ"),
                                         QStringLiteral("ДЕВЯТЬСОТ")};
    // Ten to nineteen have words of their own, so the entry for a tens digit of 1 is empty as well
    // as the one for 0.
    static const QString tens[10] = {QString(),
                                     QString(),
                                     QStringLiteral("ДВАДЦАТЬ"),
                                     QStringLiteral("ТРИДЦАТЬ"),
                                     QStringLiteral("СОРОК"),
                                     QStringLiteral("ПЯТЬДЕСЯТ"),
                                     QStringLiteral("ШЕСТЬДЕСЯТ"),
                                     QStringLiteral("СЕМЬДЕСЯТ"),
                                     QStringLiteral("ВОСЕМЬДЕСЯТ"),
                                     QStringLiteral("ДЕВЯНОСТО")};
    static const QString units[10] = {QString(),
                                      QStringLiteral("ОДИН"),
                                      QStringLiteral("ДВА"),
                                      QStringLiteral("ТРИ"),
                                      QStringLiteral("ЧЕТЫРЕ"),
                                      QStringLiteral("ПЯТЬ"),
                                      QStringLiteral("ШЕСТЬ"),
                                      QStringLiteral("СЕМЬ"),
                                      QStringLiteral("ВОСЕМЬ"),
                                      QStringLiteral("ДЕВЯТЬ")};
    static const QString feminine[3] = {QString(), QStringLiteral("ОДНА"), QStringLiteral("ДВЕ")};
    // Indexed by the last digit: 0 is ten, 3 is thirteen.
    static const QString teens[10] = {
        QStringLiteral("ДЕСЯТЬ"),       QStringLiteral("ОДИННАДЦАТЬ"),
        QStringLiteral("ДВЕНАДЦАТЬ"),   QStringLiteral("ТРИНАДЦАТЬ"),
        QStringLiteral("ЧЕТЫРНАДЦАТЬ"), QStringLiteral("ПЯТНАДЦАТЬ"),
        QStringLiteral("ШЕСТНАДЦАТЬ"),  QStringLiteral("СЕМНАДЦАТЬ"),
        QStringLiteral("ВОСЕМНАДЦАТЬ"), QStringLiteral("ДЕВЯТНАДЦАТЬ")};
    switch (position) {
    case 1:
        return &hundreds[d];
    case 2:
        return &tens[d];
    case 3:
        // Only one and two have a feminine form; the other digits read the same for both genders.
        return gender == 2 && (d == 1 || d == 2) ? &feminine[d] : &units[d];
    case 4:
        return &teens[d];
    default:
        return nullptr;
    }
}

int DigitValue(QChar c)
{
    return c >= u'0' && c <= u'9' ? c.unicode() - '0' : -1;
}

} // namespace

// Anything but a single digit, or an unknown position, leaves `result` as it was. A 0 has an empty
// word and does clear it, except as a teen, where it gives ten.
void RuscaRakamKelimesi(const QString &digit, int position, int gender, QString &result)
{
    const int d = digit.size() == 1 ? DigitValue(digit.at(0)) : -1;
    if (d < 0)
        return;
    if (const QString *word = RussianDigitWord(d, position, gender))
        result = *word;
}

namespace {

// The words of up to three digits joined by single blanks, appended.
void AppendTriple(QString &out, QStringView digits, int gender)
{
    const qsizetype n = digits.size();
    if (n < 1 || n > 3)
        return;
    bool first = true;
    const auto add = [&](qsizetype at, int position) {
        const int d = DigitValue(digits.at(at));
        // Zeros and characters that aren't digits add neither a word nor a blank, so 205 has just
        // one blank between its two words.
        const QString *word = d < 0 ? nullptr : RussianDigitWord(d, position, gender);
        if (!word || word->isEmpty())
            return;
        if (!first)
            out += u' ';
        out += *word;
        first = false;
    };
    // A teen takes one word for its last two digits: 213 gives "ДВЕСТИ ТРИНАДЦАТЬ".
    if (IsTeen(digits)) {
        if (n == 3)
            add(0, 1);
        add(n - 1, 4);
    } else {
        if (n == 3)
            add(0, 1);
        if (n >= 2)
            add(n - 2, 2);
        add(n - 1, 3);
    }
}

const QString &GroupName(int index, QStringView digits)
{
    static const QString forms[5][3] = {
        {QString(), QString(), QString()},
        {QStringLiteral("ТЫСЯЧА"), QStringLiteral("ТЫСЯЧИ"), QStringLiteral("ТЫСЯЧ")},
        {QStringLiteral("МИЛЛИОН"), QStringLiteral("МИЛЛИОНА"), QStringLiteral("МИЛЛИОНОВ")},
        {QStringLiteral("МИЛЛИАРД"), QStringLiteral("МИЛЛИАРДА"), QStringLiteral("МИЛЛИАРДОВ")},
        {QStringLiteral("ТРИЛЛИОН"), QStringLiteral("ТРИЛЛИОНА"), QStringLiteral("ТРИЛЛИОНОВ")},
    };
    static const QString none;
    if (index < 0 || index > 4 || digits.isEmpty())
        return none;
    const QChar last = digits.back();
    // Has to come before the tests of the last digit: 11 ends in 1 but takes the third form, while
    // 21 takes the first and 22 the second.
    if (IsTeen(digits))
        return forms[index][2];
    if (last == u'1')
        return forms[index][0];
    if (last >= u'2' && last <= u'4')
        return forms[index][1];
    return forms[index][2];
}

} // namespace

// Text of any length but one to three gives an empty result. "2" gives "ДВЕ" for gender 2 and
// "ДВА" otherwise.
QString RuscaUcluYaziyaCevir(const QString &digits, int gender)
{
    QString result;
    AppendTriple(result, digits, gender);
    return result;
}

QString RuscaBasamakAdi(int index, const QString &digits)
{
    return GroupName(index, digits);
}

// The amount counts ten-thousandths, so 12345678 stands for 1234.5678. It is rounded to
// hundredths, here 1234.57, whereas the Turkish writer cuts.
void TutariRuscaYaziyaCevir(const QString &currency, const QString &subUnit, QString &result,
                            qint64 amount)
{
    // Any non-negative qint64 of ten-thousandths stays below 10^15.
    if (amount < 0) {
        LogOutOfRange("TutariRuscaYaziyaCevir", QString::number(double(amount) / 10000, 'f', 4));
        result.clear();
        return;
    }
    const qint64 cents = (amount + 50) / 100;
    char16_t integer[24];
    qsizetype length = 0;
    // Digits come out lowest first and are reversed below. The test for length 0 makes an amount
    // under 1 yield a single '0'.
    for (qint64 rest = cents / 100; length == 0 || rest > 0; rest /= 10)
        integer[length++] = char16_t(u'0' + rest % 10);
    std::reverse(integer, integer + length);
    const QStringView digits(integer, length);
    const int decimal = int(cents % 100);
    // Group 1, the thousands, is feminine in Russian: 2000 reads "ДВЕ ТЫСЯЧИ", but two million
    // "ДВА МИЛЛИОНА".
    const auto genderOf = [](int group) { return group == 1 ? 2 : 1; };

    // Groups of three from the right; the highest takes what is left. Each
    // group reads its words, a blank, its name, a blank; all-zero groups
    // below the highest read nothing.
    const int highest = int((length - 1) / 3);
    // With 1234567 the highest index is 2 and the top group has 1 digit, so the groups are 1, 234
    // and 567.
    const qsizetype topSize = length - qsizetype(highest) * 3;
    result.clear();
    result.reserve(128);
    for (int index = highest; index >= 0; --index) {
        const QStringView group = index == highest
                                      ? digits.first(topSize)
                                      : digits.sliced(topSize + (highest - index - 1) * 3, 3);
        if (index != highest && group == u"000")
            continue;
        AppendTriple(result, group, genderOf(index));
        result += u' ';
        result += GroupName(index, group);
        result += u' ';
    }
    // Trimmed, as a text gathered with its blanks.
    qsizetype start = 0, end = result.size();
    // The units group has no name and so ends in two blanks, and an integer part of 0 consists of
    // blanks only; after trimming, exactly one blank parts the words from the currency.
    while (start < end && result.at(start).isSpace())
        ++start;
    while (end > start && result.at(end - 1).isSpace())
        --end;
    // The end is cut first, because removing the front would shift the position `end` refers to.
    result.truncate(end);
    result.remove(0, start);
    result += u' ';
    result += currency;
    if (decimal == 0)
        return;
    // The decimals as the amount's text shows them: one digit padded to two.
    const char16_t decimals[2] = {char16_t(u'0' + decimal / 10), char16_t(u'0' + decimal % 10)};
    result += u' ';
    AppendTriple(result, QStringView(decimals, 2), genderOf(highest));
    result += u' ';
    result += subUnit;
}

// The wrappers capture nothing and give each call a string of its own, so they depend on no object
// that could go away after the registration.
void TutarYazicilariniKaydet()
{
    TutarYazicilari writers;
    writers.TutariYaziyaCevir = [](int mode, double amount) {
        QString result;
        TutariYaziyaCevir(mode, result, amount);
        return result;
    };
    writers.TutariRuscaYaziyaCevir = [](const QString &currency, const QString &subUnit,
                                        qint64 amount) {
        QString result;
        TutariRuscaYaziyaCevir(currency, subUnit, result, amount);
        return result;
    };
    TutarYazicilariniKur(writers);
}
