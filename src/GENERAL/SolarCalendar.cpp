/*
 * Validates, converts, shifts and spells out dates in the solar and Gregorian calendars. Free
 * functions do the arithmetic on table data, with a day-of-year number as the bridge between the
 * two calendars. TakvimTarihi wraps them around one stored year, month and day, which may be
 * invalid, so its queries answer -1, 0 or an empty value when the date can't be used.
 * TarihIslemleri works on a date held as text: it reads it, changes a TakvimTarihi copy and writes
 * that back. Reading and writing text share one process-wide separator, so changing it affects
 * both directions at once.
 */
#include "SolarCalendar.h"

#include <cstdlib>

#include <QStringList>

#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/Text.h"

namespace {

// Row 0 is solar and row 1 Gregorian, the index K() returns. Lengths are those of a common year;
// AyinGunSayisi adds the leap day.
const quint16 kMonthDays[2][12] = {
    {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29},
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// Days before month m, m = 1..13 (index m - 1); the last one is a common year's length.
const quint16 kDaysBefore[2][13] = {
    {0, 31, 62, 93, 124, 155, 186, 216, 246, 276, 306, 336, 365},
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
};

// The month that gains the leap day. In the solar calendar it is the last month, so no later month
// shifts; in the Gregorian one, everything from March on moves by a day.
const quint16 kLeapMonth[2] = {12, 2};

const char *const kSolarMonthLabels[12] = {
    "فروردين ماه", "ارديبهشت ماه", "خرداد ماه", "تير ماه", "مرداد ماه", "شهريور ماه",
    "مهر ماه",     "آبان ماه",     "آذر ماه",   "دي ماه",  "بهمن ماه",  "اسفند ماه",
};
const char *const kSolarMonthList[12] = {
    "فروردين", "ارديبهشت", "خرداد", "تير", "مرداد", "شهريور",
    "مهر",     "آبان",     "آذر",   "دي",  "بهمن",  "اسفند",
};
const char *const kGregorianMonths[12] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

// By grid column: solar Saturday .. Friday, Gregorian Sunday .. Saturday.
const char *const kSolarDayNames[7] = {
    "شنبه", "يکشنبه", "دوشنبه", "سه شنبه", "چهارشنبه", "پنج شنبه", "جمعه",
};
const char *const kSolarDayHeadings[7] = {"شنبه", "يک", "دو", "سه", "چهار", "پنج", "جمعه"};
const char *const kGregorianDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

const char *const kOnes[10] = {"",     "يك ", "دو ",  "سه ",  "چهار ",
                               "پنج ", "شش ", "هفت ", "هشت ", "نه "};
const char *const kTeens[10] = {"ده ",     "يازده ",  "دوازده ", "سيزده ", "چهارده ",
                                "پانزده ", "شانزده ", "هفده ",   "هجده ",  "نوزده "};
const char *const kTens[10] = {"",       "",     "بيست ",  "سي ",    "چهل ",
                               "پنجاه ", "شصت ", "هفتاد ", "هشتاد ", "نود "};
const char *const kHundreds[10] = {"",       "صد ",   "دويست ", "سيصد ",  "چهارصد ",
                                   "پانصد ", "ششصد ", "هفتصد ", "هشتصد ", "نهصد "};
const char *const kGroups[4] = {"", "هزار ", "ميليون ", "ميليارد "};
const char kZero[] = "صفر";
const char kJoiner[] = " و ";

// Holds the separator in a function-local static, so the format settings are read once, on first
// use. A later change to those settings doesn't reach it; OrtakAyiraciAyarla does, through the
// returned reference.
QChar &SharedDivider()
{
    static QChar divider = FormatSettings::Current().dateSeparator;
    return divider;
}

int K(TDateKind kind)
{
    return kind == dkGregorian ? 1 : 0;
}

// A whole number in decimal digits with an optional sign; an empty part is no number.
bool ReadWholeNumber(const QString &part, int &value)
{
    bool ok = false;
    const int v = part.toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

// Spells one three-digit group, 0 to 999; 0 yields an empty string. 10 to 19 have words of their
// own, so they bypass the tens and ones: 215 becomes the words for 200 and 15, while 225 becomes
// those for 200, 20 and 5. The table entries carry trailing spaces, trimmed here so that the
// joiner alone sets the spacing.
QString GroupWords(int n)
{
    QStringList words;
    if (n / 100)
        words << QString::fromUtf8(kHundreds[n / 100]).trimmed();
    const int rest = n % 100;
    if (rest >= 10 && rest < 20) {
        words << QString::fromUtf8(kTeens[rest - 10]).trimmed();
    } else {
        if (rest / 10)
            words << QString::fromUtf8(kTens[rest / 10]).trimmed();
        if (rest % 10)
            words << QString::fromUtf8(kOnes[rest % 10]).trimmed();
    }
    return words.join(QString::fromUtf8(kJoiner));
}

} // namespace

QChar AyiracKarakteri(TDivider divider)
{
    switch (divider) {
    case dSlash:
        return QLatin1Char('/');
    case dBackSlash:
        return QLatin1Char('\\');
    case dLine:
        return QLatin1Char('-');
    case dUnderScore:
        return QLatin1Char('_');
    case dDot:
        return QLatin1Char('.');
    case dComma:
        return QLatin1Char(',');
    }
    return QLatin1Char('.');
}

QChar OrtakAyirac()
{
    return SharedDivider();
}

void OrtakAyiraciAyarla(QChar divider)
{
    SharedDivider() = divider;
}

// The solar branch is a 128-year cycle: remainders 0 to 30 mark 31 leap years in each cycle. For
// 1399, 1437 * 31 = 44547 leaves 3, a leap year; 1400 leaves 34, a common one.
bool ArtikYilMi(TDateKind kind, int year)
{
    if (kind == dkSolar)
        return ((year + 38) * 31) % 128 <= 30;
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Returns 0 for a month or year outside the calendar. Callers rely on that: no day can pass a test
// against 0, and GunuSinirla takes it as a sign to leave the day alone.
quint16 AyinGunSayisi(TDateKind kind, quint16 year, quint16 month)
{
    if (year == 0 || month < 1 || month > 12)
        return 0;
    quint16 days = kMonthDays[K(kind)][month - 1];
    if (month == kLeapMonth[K(kind)] && ArtikYilMi(kind, year))
        ++days;
    return days;
}

// Needs no year, so the leap month has its common length here: 28 for February, 29 for the twelfth
// solar month.
quint16 AyinTabloGunSayisi(TDateKind kind, quint16 month)
{
    if (month < 1 || month > 12)
        return 0;
    return kMonthDays[K(kind)][month - 1];
}

// The central validity test. Years run from 1 to 3000 in either calendar, so a late solar date can
// be valid here and still fail to convert, because its Gregorian year would pass 3000.
bool TarihGecerliMi(TDateKind kind, quint16 year, quint16 month, quint16 day)
{
    return year >= 1 && year <= 3000 && month >= 1 && month <= 12 && day >= 1 &&
           day <= AyinGunSayisi(kind, year, month);
}

quint16 YilinGunu(TDateKind kind, quint16 year, quint16 month, quint16 day)
{
    if (!TarihGecerliMi(kind, year, month, day))
        return 0;
    quint16 n = day + kDaysBefore[K(kind)][month - 1];
    // Strictly after the leap month: the extra day is that month's last, so dates inside it
    // already count correctly.
    if (month > kLeapMonth[K(kind)] && ArtikYilMi(kind, year))
        ++n;
    return n;
}

// Inverse of YilinGunu. It looks for the first month whose successor starts after the given day,
// then subtracts the days before that month. A day number of 0 gives day 0, which the final
// validity test rejects.
bool YilinGunundenTarih(TDateKind kind, quint16 dayOfYear, quint16 year, quint16 &month,
                        quint16 &day)
{
    const int k = K(kind);
    const bool leap = ArtikYilMi(kind, year);
    for (int i = 2; i <= 13; ++i) {
        int flag = i > kLeapMonth[k] && leap ? 1 : 0;
        if (kDaysBefore[k][i - 1] + flag >= dayOfYear) {
            const int m = i - 1;
            // The leap shift was counted for the following month's start, but the leap month
            // itself starts unshifted. Day 60 of a Gregorian leap year matches at 59 + 1, and
            // without this reset would become 28 February instead of 60 - 31 = 29.
            if (m <= kLeapMonth[k])
                flag = 0;
            month = quint16(m);
            day = quint16(dayOfYear - kDaysBefore[k][m - 1] - flag);
            return TarihGecerliMi(kind, year, month, day);
        }
    }
    // Beyond the year's last day: nothing matches.
    month = 0;
    day = 0;
    return false;
}

// Converts in place. The arguments are overwritten along the way, so after a false return they no
// longer hold the input; the class methods pass local copies for this reason.
bool MiladiyiSemsiyeCevir(quint16 &year, quint16 &month, quint16 &day)
{
    if (!TarihGecerliMi(dkGregorian, year, month, day))
        return false;
    const bool p = ArtikYilMi(dkGregorian, year - 1);
    int n = YilinGunu(dkGregorian, year, month, day);
    // 1 January falls in solar year (year - 622). For years below 622 the unsigned value wraps to
    // a huge one, which the range check in YilinGunundenTarih turns down.
    year = quint16(year - 622);
    const int e = ArtikYilMi(dkSolar, year) ? 1 : 0;
    // 1 January is normally day 287 of the solar year, hence 286 days before it, or one more when
    // both the previous Gregorian year and this solar year are leap. For 21 March 2021: day 80 +
    // 287 = 367, past the 366 days of 1399, leaving day 1 of 1400.
    n += p && e == 1 ? 287 : 286;
    if (n > 365 + e) {
        year = quint16(year + 1);
        n -= 365 + e;
    }
    return YilinGunundenTarih(dkSolar, quint16(n), year, month, day);
}

// Mirror of MiladiyiSemsiyeCevir, also overwriting its arguments even when it fails.
bool SemsiyiMiladiyeCevir(quint16 &year, quint16 &month, quint16 &day)
{
    if (!TarihGecerliMi(dkSolar, year, month, day))
        return false;
    const bool p = ArtikYilMi(dkSolar, year - 1);
    int n = YilinGunu(dkSolar, year, month, day);
    year = quint16(year + 621);
    const int e = ArtikYilMi(dkGregorian, year) ? 1 : 0;
    // The solar year begins after 79 days of the Gregorian year, or 80 when a leap solar year has
    // just ended and the Gregorian year is leap. For 1/1/1400, 1 + 79 = 80 in 2021, a common year,
    // gives 21 March.
    n += p && e == 1 ? 80 : 79;
    if (n > 365 + e) {
        year = quint16(year + 1);
        n -= 365 + e;
    }
    return YilinGunundenTarih(dkGregorian, quint16(n), year, month, day);
}

// Order is day, month, year, as MetniTariheCevir expects. Day and month are padded to two digits,
// the year is not: 5, 1, 1400 with a slash gives 05/01/1400.
QString TarihiMetneCevir(quint16 day, quint16 month, quint16 year, QChar divider)
{
    return QStringLiteral("%1%2%3%4%5")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(divider)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(divider)
        .arg(year);
}

// Reads day, month, year in that order. Returning true means the text was readable, not that the
// date exists: blank text gives three zeros, and out-of-range parts become 0, so 32/05/1400 yields
// day 0 and true. On false the three outputs are untouched and the error, if wanted, quotes the
// first part that is no number.
bool MetniTariheCevir(const QString &text, quint16 &year, quint16 &month, quint16 &day,
                      QChar divider, QString *error)
{
    const QString s = text.trimmed();
    if (s.isEmpty()) {
        year = month = day = 0;
        return true;
    }
    // A missing separator leaves the later parts empty, and an empty part fails as a number. A
    // surplus separator stays inside the year text and fails there too.
    const int first = s.indexOf(divider);
    const int second = first < 0 ? -1 : s.indexOf(divider, first + 1);
    const QString dayText = first < 0 ? QString() : s.left(first);
    const QString monthText = second < 0 ? QString() : s.mid(first + 1, second - first - 1);
    const QString yearText = second < 0 ? QString() : s.mid(second + 1);
    int d = 0, m = 0, y = 0;
    const QString *bad = !ReadWholeNumber(dayText, d)     ? &dayText
                         : !ReadWholeNumber(monthText, m) ? &monthText
                         : !ReadWholeNumber(yearText, y)  ? &yearText
                                                          : nullptr;
    if (bad) {
        if (error)
            *error = TamSayiHatasiMetni(*bad);
        return false;
    }
    day = d < 0 || d > 31 ? 0 : quint16(d);
    month = m < 0 || m > 12 ? 0 : quint16(m);
    // A year written with fewer than four characters is not expanded to a century; it becomes 0
    // and so makes the date invalid.
    year = yearText.size() < 4 || y < 0 || y > 0xFFFF ? 0 : quint16(y);
    return true;
}

QString TamSayiHatasiMetni(const QString &text)
{
    return Tr("'%1' geçerli bir tam sayı değil").arg(text);
}

QString TarihHatasiMetni(const QString &text)
{
    return Tr("'%1' geçerli bir tarih değil").arg(text);
}

// Weekday 1 to 7, or 0 when the date is invalid or can't be converted. Number 1 is Sunday for
// Gregorian dates but Friday for solar ones, so a value has meaning only together with its kind.
int HaftaninGunu(TDateKind kind, quint16 year, quint16 month, quint16 day)
{
    if (!TarihGecerliMi(kind, year, month, day))
        return 0;
    if (kind == dkSolar && !SemsiyiMiladiyeCevir(year, month, day))
        return 0;
    // QDate counts Monday as 1 and Sunday as 7; the remainder moves Sunday to the front.
    const int w = QDate(year, month, day).dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    if (kind == dkGregorian)
        return w;
    // Shifts Sunday-based numbers to Friday-based ones: Sunday 1 becomes 3, Thursday 5 becomes 7,
    // Friday 6 becomes 1 and Saturday 7 becomes 2.
    if (w <= 5)
        return w + 2;
    return w == 6 ? 1 : 2;
}

// Turns a weekday number into a grid column from 0, or -1 if out of range. The solar grid starts
// on Saturday although the numbering starts on Friday: Saturday 2 gives 7 % 7 = 0, Friday 1 gives
// 6.
int HaftaninGunuSutunu(TDateKind kind, int weekday)
{
    if (weekday < 1 || weekday > 7)
        return -1;
    return kind == dkSolar ? (weekday + 5) % 7 : weekday - 1;
}

QString AyAdi(TDateKind kind, int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf8(kind == dkSolar ? kSolarMonthLabels[month - 1]
                                             : kGregorianMonths[month - 1]);
}

QString AyListeAdi(TDateKind kind, int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf8(kind == dkSolar ? kSolarMonthList[month - 1]
                                             : kGregorianMonths[month - 1]);
}

QString GunAdi(TDateKind kind, int weekday)
{
    const int column = HaftaninGunuSutunu(kind, weekday);
    if (column < 0)
        return {};
    return QString::fromUtf8(kind == dkSolar ? kSolarDayNames[column] : kGregorianDayNames[column]);
}

QString GunBasligi(TDateKind kind, int column)
{
    if (column < 0 || column > 6)
        return {};
    return QString::fromUtf8(kind == dkSolar ? kSolarDayHeadings[column]
                                             : kGregorianDayNames[column]);
}

// Splits the number into groups of three digits from the right and prepends each one's words. Zero
// groups are skipped, so 1000005 has no word for thousands. A quint32 has at most four groups,
// which is the size of kGroups.
QString FarsiYaziyaCevir(quint32 number)
{
    if (number == 0)
        return QString::fromUtf8(kZero);
    QStringList groups;
    for (int g = 0; number > 0; ++g, number /= 1000) {
        const int n = int(number % 1000);
        if (n == 0)
            continue;
        QString words = GroupWords(n);
        if (g > 0)
            words += QLatin1Char(' ') + QString::fromUtf8(kGroups[g]).trimmed();
        groups.prepend(words);
    }
    return groups.join(QString::fromUtf8(kJoiner));
}

// ---------------------------------------------------------------------------

TakvimTarihi::TakvimTarihi(TDateKind kind, quint16 year, quint16 month, quint16 day)
    : m_kind(kind)
    , m_year(year)
    , m_month(month)
    , m_day(day)
{
}

// Blank text reports ok as true but gives an all-zero date, so a caller that needs a real date
// must also ask Gecerli().
TakvimTarihi TakvimTarihi::MetindenOku(const QString &text, TDateKind kind, bool *ok)
{
    TakvimTarihi date(kind, 0, 0, 0);
    const bool read = MetniTariheCevir(text, date.m_year, date.m_month, date.m_day, OrtakAyirac());
    if (!read)
        date.m_year = date.m_month = date.m_day = 0;
    if (ok)
        *ok = read;
    return date;
}

TakvimTarihi TakvimTarihi::Bugun(TDateKind kind)
{
    return MiladiTarihten(Clock::CurrentNow().date(), kind);
}

// A null QDate reports 0 for its parts, so it ends as an invalid all-zero date in either kind.
TakvimTarihi TakvimTarihi::MiladiTarihten(const QDate &date, TDateKind kind)
{
    quint16 y = quint16(date.year()), m = quint16(date.month()), d = quint16(date.day());
    if (kind == dkSolar && !MiladiyiSemsiyeCevir(y, m, d))
        return TakvimTarihi(kind, 0, 0, 0);
    return TakvimTarihi(kind, y, m, d);
}

bool TakvimTarihi::Gecerli() const
{
    return TarihGecerliMi(m_kind, m_year, m_month, m_day);
}

QString TakvimTarihi::Metin() const
{
    return TarihiMetneCevir(m_day, m_month, m_year, OrtakAyirac());
}

QDate TakvimTarihi::MiladiTarih() const
{
    quint16 y = m_year, m = m_month, d = m_day;
    if (!Gecerli() || (m_kind == dkSolar && !SemsiyiMiladiyeCevir(y, m, d)))
        return {};
    return QDate(y, m, d);
}

QString TakvimTarihi::ConvertDate() const
{
    quint16 y = m_year, m = m_month, d = m_day;
    const bool ok =
        m_kind == dkSolar ? SemsiyiMiladiyeCevir(y, m, d) : MiladiyiSemsiyeCevir(y, m, d);
    return ok ? TarihiMetneCevir(d, m, y, OrtakAyirac()) : QString();
}

quint16 TakvimTarihi::ConvertYear() const
{
    quint16 y = m_year, m = m_month, d = m_day;
    const bool ok =
        m_kind == dkSolar ? SemsiyiMiladiyeCevir(y, m, d) : MiladiyiSemsiyeCevir(y, m, d);
    return ok ? y : 0;
}

quint16 TakvimTarihi::ConvertMonth() const
{
    quint16 y = m_year, m = m_month, d = m_day;
    const bool ok =
        m_kind == dkSolar ? SemsiyiMiladiyeCevir(y, m, d) : MiladiyiSemsiyeCevir(y, m, d);
    return ok ? m : 0;
}

int TakvimTarihi::DayOfWeek() const
{
    return HaftaninGunu(m_kind, m_year, m_month, m_day);
}

int TakvimTarihi::GetWeekRemainDays() const
{
    // Gregorian weeks end on Saturday; the solar numbering starts on Friday,
    // so a solar week counts down to Thursday.
    const int w = DayOfWeek();
    return w == 0 ? -1 : 7 - w;
}

int TakvimTarihi::GetMonthRemainDay() const
{
    return Gecerli() ? AyinGunSayisi(m_kind, m_year, m_month) - m_day : -1;
}

int TakvimTarihi::GetYearRemainDays() const
{
    if (!Gecerli())
        return -1;
    // Days left after this one: 0 on the year's last day.
    return 365 + (ArtikYilMi(m_kind, m_year) ? 1 : 0) - YilinGunu(m_kind, m_year, m_month, m_day);
}

int TakvimTarihi::WeekOfTheYear() const
{
    if (!Gecerli())
        return -1;
    // Gregorian weeks follow ISO 8601, so the first days of January can belong to week 52 or 53 of
    // the year before. Solar weeks are plain blocks of seven from the first day of the year,
    // whatever its weekday: day 7 is in week 1, day 8 in week 2.
    if (m_kind == dkGregorian)
        return QDate(m_year, m_month, m_day).weekNumber();
    return (YilinGunu(m_kind, m_year, m_month, m_day) + 6) / 7;
}

QString TakvimTarihi::DayName() const
{
    return GunAdi(m_kind, DayOfWeek());
}

QString TakvimTarihi::MonthName() const
{
    return AyAdi(m_kind, m_month);
}

QString TakvimTarihi::YearScript() const
{
    return FarsiYaziyaCevir(m_year);
}

QString TakvimTarihi::MonthScript() const
{
    return FarsiYaziyaCevir(m_month);
}

QString TakvimTarihi::DayScript() const
{
    return FarsiYaziyaCevir(m_day);
}

QString TakvimTarihi::YMDScript(const QString &divider) const
{
    return YearScript() + divider + MonthScript() + divider + DayScript();
}

// Pulls the day back to the month's end after a year or month change: 30/12/1399 moved to 1400
// becomes 29/12/1400.
void TakvimTarihi::GunuSinirla()
{
    const quint16 last = AyinGunSayisi(m_kind, m_year, m_month);
    if (last > 0 && m_day > last)
        m_day = last;
}

void TakvimTarihi::IncYear(int n)
{
    GotoYear(m_year + n);
}

void TakvimTarihi::DecYear(int n)
{
    GotoYear(m_year - n);
}

void TakvimTarihi::GotoYear(int year)
{
    // The limit is what the field can hold. Years above 3000 are stored, but Gecerli() then
    // answers false.
    if (year < 1 || year > 0xFFFF)
        return;
    m_year = quint16(year);
    GunuSinirla();
}

void TakvimTarihi::IncMonth(int n)
{
    if (m_month < 1 || m_month > 12)
        return;
    // Counts months from zero so that division and remainder carry across years in both
    // directions. Month 11 of 1400 plus 3 is 16800 + 10 + 3 = 16813, which is year 1401, remainder
    // 1, month 2.
    const int total = m_year * 12 + (m_month - 1) + n;
    const int year = total / 12;
    if (total < 0 || year < 1 || year > 0xFFFF)
        return;
    m_year = quint16(year);
    m_month = quint16(total % 12 + 1);
    GunuSinirla();
}

void TakvimTarihi::DecMonth(int n)
{
    IncMonth(-n);
}

void TakvimTarihi::IncDay(int n)
{
    if (n < 0) {
        DecDay(-n);
        return;
    }
    if (!Gecerli())
        return;
    while (n > 0) {
        const int last = AyinGunSayisi(m_kind, m_year, m_month);
        if (m_day + n <= last) {
            m_day = quint16(m_day + n);
            return;
        }
        // Uses up the rest of this month plus the step onto the 1st of the next. From 29/12/1400,
        // adding 3 spends 1 to reach 01/01/1401, and the remaining 2 give 03/01/1401.
        n -= last - m_day + 1;
        m_day = 1;
        if (m_month == 12) {
            m_month = 1;
            ++m_year;
        } else {
            ++m_month;
        }
    }
}

void TakvimTarihi::DecDay(int n)
{
    if (n < 0) {
        IncDay(-n);
        return;
    }
    if (!Gecerli())
        return;
    while (n > 0) {
        if (m_day > n) {
            m_day = quint16(m_day - n);
            return;
        }
        if (m_month == 1 && m_year == 1)
            return;
        // Going back by the full day number lands on the previous month's last day, whose length
        // is looked up after month and year have changed. 03/01/1401 minus 3 is 29/12/1400.
        n -= m_day;
        if (m_month == 1) {
            m_month = 12;
            --m_year;
        } else {
            --m_month;
        }
        m_day = AyinGunSayisi(m_kind, m_year, m_month);
    }
}

void TakvimTarihi::GotoMonth(int month)
{
    if (month < 1 || month > 12)
        return;
    m_month = quint16(month);
    GunuSinirla();
}

// Unlike GotoMonth, which clamps the day, this ignores a day the month doesn't have.
void TakvimTarihi::GotoDay(int day)
{
    if (day >= 1 && day <= AyinGunSayisi(m_kind, m_year, m_month))
        m_day = quint16(day);
}

// ---------------------------------------------------------------------------

int TarihIslemleri::DaysBetween(const QString &first, const QString &second) const
{
    const QString a = first.trimmed().isEmpty() ? GecerliTarihMetni() : first;
    if (a.trimmed().isEmpty() || second.trimmed().isEmpty())
        return -1;
    const TDateKind kind = GecerliTarih().Kind();
    bool okA = false, okB = false;
    const QDate da = TakvimTarihi::MetindenOku(a, kind, &okA).MiladiTarih();
    const QDate db = TakvimTarihi::MetindenOku(second, kind, &okB).MiladiTarih();
    if (!okA || !okB || !da.isValid() || !db.isValid())
        return -1;
    return int(std::llabs(da.daysTo(db)));
}

QString TarihIslemleri::GetRawDate() const
{
    QString text = GecerliTarihMetni();
    for (int i = 0; i < 3; ++i) {
        const int at = text.indexOf(OrtakAyirac());
        if (at < 0)
            break;
        text.remove(at, 1);
    }
    return text;
}

QString TarihIslemleri::GetDateWithDiv(const QString &divider) const
{
    QString text = GecerliTarihMetni();
    return text.replace(OrtakAyirac(), divider);
}

// Shared read, change and write-back path of the shifting methods below. The text is written again
// even when the change was refused and the date stayed the same.
template <typename F> void TarihIslemleri::Degistir(F change)
{
    // An unreadable or invalid date has nothing to shift.
    TakvimTarihi date = GecerliTarih();
    if (!date.Gecerli())
        return;
    change(date);
    TarihiYaz(date);
}

void TarihIslemleri::IncYear(int n)
{
    Degistir([n](TakvimTarihi &d) { d.IncYear(n); });
}

void TarihIslemleri::DecYear(int n)
{
    Degistir([n](TakvimTarihi &d) { d.DecYear(n); });
}

void TarihIslemleri::GotoYear(int year)
{
    Degistir([year](TakvimTarihi &d) { d.GotoYear(year); });
}

void TarihIslemleri::IncMonth(int n)
{
    Degistir([n](TakvimTarihi &d) { d.IncMonth(n); });
}

void TarihIslemleri::DecMonth(int n)
{
    Degistir([n](TakvimTarihi &d) { d.DecMonth(n); });
}

void TarihIslemleri::IncDay(int n)
{
    Degistir([n](TakvimTarihi &d) { d.IncDay(n); });
}

void TarihIslemleri::DecDay(int n)
{
    Degistir([n](TakvimTarihi &d) { d.DecDay(n); });
}

void TarihIslemleri::GotoMonth(int month)
{
    Degistir([month](TakvimTarihi &d) { d.GotoMonth(month); });
}

void TarihIslemleri::GotoDay(int day)
{
    Degistir([day](TakvimTarihi &d) { d.GotoDay(day); });
}
