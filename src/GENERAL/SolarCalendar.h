#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// Solar (Shamsi) and Gregorian calendar arithmetic. The conversion is the
// till's own approximation with fixed offsets, not an astronomical calendar:
// its results, including the few days where the two directions disagree, are
// the dates every till of the suite writes, so they must not be "improved".

enum TDateKind { dkSolar = 0, dkGregorian = 1 };

enum TDivider { dSlash, dBackSlash, dLine, dUnderScore, dDot, dComma };

QChar AyiracKarakteri(TDivider divider);

// The divider shared by every picker and calendar of the program; it starts
// as the date separator of the format settings.
QChar OrtakAyirac();
void OrtakAyiraciAyarla(QChar divider);

bool ArtikYilMi(TDateKind kind, int year);
// 0 for year 0 or a month outside 1..12.
quint16 AyinGunSayisi(TDateKind kind, quint16 year, quint16 month);
// The month length without the leap day.
quint16 AyinTabloGunSayisi(TDateKind kind, quint16 month);
bool TarihGecerliMi(TDateKind kind, quint16 year, quint16 month, quint16 day);
// 0 for an invalid date.
quint16 YilinGunu(TDateKind kind, quint16 year, quint16 month, quint16 day);
// Writes month and day even when they do not form a valid date; the result
// tells whether they do.
bool YilinGunundenTarih(TDateKind kind, quint16 dayOfYear, quint16 year, quint16 &month,
                        quint16 &day);

// In place; false and the numbers unchanged for an invalid input date,
// otherwise whether the converted numbers form a valid date.
bool MiladiyiSemsiyeCevir(quint16 &year, quint16 &month, quint16 &day);
bool SemsiyiMiladiyeCevir(quint16 &year, quint16 &month, quint16 &day);

// "dd" + divider + "mm" + divider + year without leading zeros.
QString TarihiMetneCevir(quint16 day, quint16 month, quint16 year,
                         QChar divider = QLatin1Char('.'));
// Day, month and year between the dividers; an empty text gives zeros. A day
// above 31 or a month above 12 reads as 0, a year of fewer than four digits
// as 0. False, with the conversion error in `error`, when a part is not a number.
bool MetniTariheCevir(const QString &text, quint16 &year, quint16 &month, quint16 &day,
                      QChar divider = QLatin1Char('.'), QString *error = nullptr);

// The texts of the conversion errors that the date readers report.
QString TamSayiHatasiMetni(const QString &text);
QString TarihHatasiMetni(const QString &text);

// Weekday numbers: Gregorian 1 Sunday .. 7 Saturday; solar 1 Friday,
// 2 Saturday, 3 Sunday .. 7 Thursday. 0 for an invalid date.
int HaftaninGunu(TDateKind kind, quint16 year, quint16 month, quint16 day);
// The grid column of a weekday: solar Saturday 0 .. Friday 6, Gregorian Sunday 0 .. Saturday 6.
int HaftaninGunuSutunu(TDateKind kind, int weekday);

// Names; months 1..12, weekdays as HaftaninGunu numbers them.
QString AyAdi(TDateKind kind, int month); // the month label ("فروردين ماه", "January")
QString AyListeAdi(TDateKind kind, int month);  // the month list ("فروردين", "January")
QString GunAdi(TDateKind kind, int weekday);    // "شنبه" .. , "Sat" ..
QString GunBasligi(TDateKind kind, int column); // column headings of the grid

// A whole number written out in Persian words ("صفر" for 0).
QString FarsiYaziyaCevir(quint32 number);

// One date of one calendar with the operations that pickers and calendars
// offer on their own date.
class TakvimTarihi
{
public:
    TakvimTarihi() = default;
    TakvimTarihi(TDateKind kind, quint16 year, quint16 month, quint16 day);
    // Reads a text written with the shared divider; `ok` false when a part
    // is not a number (the date is then all zeros).
    static TakvimTarihi MetindenOku(const QString &text, TDateKind kind, bool *ok = nullptr);
    static TakvimTarihi Bugun(TDateKind kind);
    static TakvimTarihi MiladiTarihten(const QDate &date, TDateKind kind);

    TDateKind Kind() const { return m_kind; }
    quint16 Year() const { return m_year; }
    quint16 Month() const { return m_month; }
    quint16 Day() const { return m_day; }
    bool Gecerli() const;
    QString Metin() const; // with the shared divider
    // The Gregorian date; invalid when the date is invalid.
    QDate MiladiTarih() const;

    QString ConvertDate() const; // empty when the date cannot be converted
    quint16 ConvertYear() const;
    quint16 ConvertMonth() const;
    int DayOfWeek() const;
    int GetWeekRemainDays() const; // -1 for an invalid date, as the three below
    int GetMonthRemainDay() const;
    int GetYearRemainDays() const;
    int WeekOfTheYear() const;
    QString DayName() const;
    QString MonthName() const;
    QString YearScript() const;
    QString MonthScript() const;
    QString DayScript() const;
    QString YMDScript(const QString &divider) const;

    // The day is kept where it still fits the new month, else it becomes the
    // month's last day, so the date never turns invalid.
    void IncYear(int n = 1);
    void DecYear(int n = 1);
    void GotoYear(int year);
    void IncMonth(int n = 1);
    void DecMonth(int n = 1);
    void IncDay(int n = 1);
    void DecDay(int n = 1);
    void GotoMonth(int month);
    void GotoDay(int day);

private:
    void GunuSinirla();

    TDateKind m_kind = dkSolar;
    quint16 m_year = 0;
    quint16 m_month = 0;
    quint16 m_day = 0;
};

// The date operations of a control, applied to the control's own date.
class TarihIslemleri
{
public:
    virtual ~TarihIslemleri() = default;

    QString ConvertDate() const { return GecerliTarih().ConvertDate(); }
    quint16 ConvertYear() const { return GecerliTarih().ConvertYear(); }
    quint16 ConvertMonth() const { return GecerliTarih().ConvertMonth(); }
    // Whole days between two date texts of the control's calendar; an empty
    // first text stands for the own date; -1 when either is empty or unreadable.
    int DaysBetween(const QString &first, const QString &second) const;
    int DayOfWeek() const { return GecerliTarih().DayOfWeek(); }
    int GetWeekRemainDays() const { return GecerliTarih().GetWeekRemainDays(); }
    int GetMonthRemainDay() const { return GecerliTarih().GetMonthRemainDay(); }
    int GetYearRemainDays() const { return GecerliTarih().GetYearRemainDays(); }
    int WeekOfTheYear() const { return GecerliTarih().WeekOfTheYear(); }
    // The text with up to three dividers removed.
    QString GetRawDate() const;
    QString GetDateWithDiv(const QString &divider) const;
    QString DayName() const { return GecerliTarih().DayName(); }
    QString MonthName() const { return GecerliTarih().MonthName(); }
    QString YearScript() const { return GecerliTarih().YearScript(); }
    QString MonthScript() const { return GecerliTarih().MonthScript(); }
    QString DayScript() const { return GecerliTarih().DayScript(); }
    QString YMDScript(const QString &divider) const { return GecerliTarih().YMDScript(divider); }

    void IncYear(int n = 1);
    void DecYear(int n = 1);
    void GotoYear(int year);
    void IncMonth(int n = 1);
    void DecMonth(int n = 1);
    void IncDay(int n = 1);
    void DecDay(int n = 1);
    void GotoMonth(int month);
    void GotoDay(int day);

protected:
    virtual TakvimTarihi GecerliTarih() const = 0;
    virtual QString GecerliTarihMetni() const = 0;
    virtual void TarihiYaz(const TakvimTarihi &date) = 0;

private:
    template <typename F> void Degistir(F change);
};
