/*
 * Puts a date field on a screen together with the month calendar that drops down from it. The
 * field is a line edit with a button, the popup is a window that links one field to one calendar,
 * and the calendar holds the shown date and its grid of cells. Field and calendar both derive from
 * TarihIslemleri and override the same three hooks to supply their date, supply its text and take
 * a new date. In both, the Qt base comes first, as moc requires. Field and calendar keep separate
 * copies of settings such as the date kind and the enabled days.
 */
#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "SolarCalendar.h"

// Forward declarations are enough here because these types appear only as pointers.
// TCustomSolarCalendar is defined last but already named by the picker and the popup.
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class LabelButton;
class TCustomSolarCalendar;

// These enums are unscoped, so their enumerators are global names and must not clash with those of
// other headers. A value-initialised TMonthObject is moPopupMenu (0), not moNone (2).
enum TMonthObject { moPopupMenu, moComboBox, moNone };
enum TUserInterface { uiDefault, uiCustom };
enum TMonthPosition { mpBottomRight, mpBottomCenter, mpRightYear, mpLeftYear };
enum TGlyphType { gtBlackArrowDown, gtCalendar, gtBlueArrowDown, gtGreenArrowDown };
// Bit = grid column: mcSaturday first.
enum TMonthCaption { mcSaturday, mcSunday, mcMonday, mcTuesday, mcWednesday, mcThursday, mcFriday };
using TMonthCaptionSet = quint8;
// Bits 0 to 6 set, one for each day. The enumerators are bit positions, not masks, so a day is
// tested with 1 << day: mcMonday gives 1 << 2 = 4. Clearing mcThursday (32) and mcFriday (64) from
// 0x7F leaves 0x1F.
constexpr TMonthCaptionSet kTumGunler = 0x7F;

// An edit with a button at its edge; the button never takes the focus.
class TCustomButtonEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TCustomButtonEdit(QWidget *parent = nullptr);

    bool VisibleLayoutSwitch() const { return m_visibleLayoutSwitch; }
    // Only stores the flag; the button and the field are not redrawn.
    void SetVisibleLayoutSwitch(bool on) { m_visibleLayoutSwitch = on; }
    QToolButton *Button() const { return m_button; }

protected:
    // Hook for derived edits. The empty body lets this class be used on its own; TSolarDatePicker
    // overrides it.
    virtual void ButtonClick() {}
    void resizeEvent(QResizeEvent *event) override;
    // Qt reports font, style and layout direction changes here, and these can come without any
    // resize.
    void changeEvent(QEvent *event) override;

private:
    void DugmeyiYerlestir();

    QToolButton *m_button = nullptr;
    bool m_visibleLayoutSwitch = true;
};

// The date field of the screens that use the solar calendar: a date text in
// fixed positions, overwritten digit by digit, with a drop-down month calendar.
class TSolarDatePicker : public TCustomButtonEdit, public TarihIslemleri
{
    Q_OBJECT

public:
    explicit TSolarDatePicker(QWidget *parent = nullptr);
    ~TSolarDatePicker() override;

    // The Gregorian date of the text; an invalid date, with the conversion
    // error in `error`, when the text is unreadable or no valid solar date.
    QDate ShamsiToGregorian(QString *error = nullptr) const;
    // A call with a bare {} is ambiguous between the two overloads, so an empty date must be
    // written as QDate() or QDateTime().
    void SetShamsiDateFromGregorian(const QDate &date);
    void SetShamsiDateFromGregorian(const QDateTime &date);

    void Drop();
    // Static, so it is tied to no particular picker, which matches the single popup. It differs
    // only in case from QWidget::close(), which acts on the field itself.
    static void Close();

    TDateKind DateKind() const { return m_dateKind; }
    // Only stores the kind: text already in the field is neither converted nor checked, and a
    // calendar that is already open keeps its own kind.
    void SetDateKind(TDateKind kind) { m_dateKind = kind; }
    TDivider Divider() const { return m_divider; }
    void SetDivider(TDivider divider);
    bool MaskEnabled() const { return m_maskEnabled; }
    void SetMaskEnabled(bool on) { m_maskEnabled = on; }
    bool AutoCheck() const { return m_autoCheck; }
    void SetAutoCheck(bool on) { m_autoCheck = on; }
    bool CheckInputOnExit() const { return m_checkInputOnExit; }
    void SetCheckInputOnExit(bool on) { m_checkInputOnExit = on; }
    bool ShowDefaultDate() const { return m_showDefaultDate; }
    void SetShowDefaultDate(bool on);
    bool ShowToDay() const { return m_showToDay; }
    // This and the setters for cell colour, month object and enabled days change the picker's copy
    // only. To alter an open calendar, call the setter of the same name on the object from
    // Takvim().
    void SetShowToDay(bool on) { m_showToDay = on; }
    bool ShowCellInColor() const { return m_showCellInColor; }
    void SetShowCellInColor(bool on) { m_showCellInColor = on; }
    TMonthObject MonthObject() const { return m_monthObject; }
    void SetMonthObject(TMonthObject value) { m_monthObject = value; }
    TMonthCaptionSet EnabledDays() const { return m_enabledDays; }
    void SetEnabledDays(TMonthCaptionSet days) { m_enabledDays = days; }
    bool AutoDeleteDelimiter() const { return m_autoDeleteDelimiter; }
    void SetAutoDeleteDelimiter(bool on) { m_autoDeleteDelimiter = on; }
    // The picture is one for all pickers.
    static TGlyphType Glyph();
    // Called on an instance, yet it takes effect for the value that the static Glyph() returns, so
    // one picker cannot have a picture of its own.
    void SetGlyph(TGlyphType glyph);
    QString PersianInvalidDateMessage() const { return m_persianInvalidDateMessage; }
    void SetPersianInvalidDateMessage(const QString &text) { m_persianInvalidDateMessage = text; }
    QString EnglishInvalidDateMessage() const { return m_englishInvalidDateMessage; }
    void SetEnglishInvalidDateMessage(const QString &text) { m_englishInvalidDateMessage = text; }

    // The drop-down calendar while it is open.
    TCustomSolarCalendar *Takvim() const;

signals:
    // The signals carry no arguments. The last three match signals of the calendar in name and
    // signature, so one can be connected straight to the other.
    void OnButtonClick();
    void OnNextClick();
    void OnPrevClick();
    void OnLayoutClick();

protected:
    void ButtonClick() override;
    void keyPressEvent(QKeyEvent *event) override;
    // Focus also leaves the field when another window becomes active, not only when the user moves
    // on to the next field; QFocusEvent::reason() tells the cases apart.
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    TakvimTarihi GecerliTarih() const override;
    // Gives the raw text, even when it is half typed or unreadable, so code that reads it through
    // TarihIslemleri cannot take it for a valid date.
    QString GecerliTarihMetni() const override { return text(); }
    void TarihiYaz(const TakvimTarihi &date) override;

private:
    bool MetinGecerliMi() const;
    void BugununTarihiniYaz();
    void GecersizTarihMesajiGoster() const;
    void TakvimiDegistir();
    void KarakteriIsle(QChar c);
    void TamTarihteRakamYaz(QChar digit);
    void EksikTarihteRakamYaz(QChar digit);
    void AyiraciYaz();
    void BirKarakterSec(int position);
    int ImlecKonumu() const;
    void TakvimdenSecildi(bool freeAndWarn);

    TDateKind m_dateKind = dkSolar;
    TDivider m_divider = dDot;
    bool m_maskEnabled = true;
    bool m_autoCheck = true;
    bool m_checkInputOnExit = false;
    bool m_showDefaultDate = false;
    bool m_showToDay = true;
    bool m_showCellInColor = true;
    TMonthObject m_monthObject = moComboBox;
    TMonthCaptionSet m_enabledDays = kTumGunler;
    bool m_autoDeleteDelimiter = false;
    QString m_persianInvalidDateMessage;
    QString m_englishInvalidDateMessage;
};

// The borderless top-most window of the drop-down calendar. At most one is
// open: while it is, a click anywhere on the host window closes it.
class TPopupForm : public QWidget
{
    Q_OBJECT

public:
    // The size has to hold the calendar's grid: 7 columns of 30 take 210 of the 217 pixels, and 6
    // rows of 15 take 90 of the 170, which leaves 80 for the caption, headings, today's date and
    // month.
    static constexpr int kGenislik = 217;
    static constexpr int kYukseklik = 170;

    explicit TPopupForm(TSolarDatePicker *picker);
    ~TPopupForm() override;

    static TPopupForm *Acik();
    static void Kapat();
    // The popup's top left corner for a picker rectangle on a screen.
    static QPoint Konum(const QRect &picker, const QRect &screen, bool rightToLeft);

    TSolarDatePicker *Picker() const { return m_picker; }
    TCustomSolarCalendar *Takvim() const { return m_calendar; }
    // Only records the calendar. It neither reparents the new one nor deletes the one recorded
    // before.
    void SetTakvim(TCustomSolarCalendar *calendar) { m_calendar = calendar; }

protected:
    // The return value decides whether a click that closes the popup also reaches the watched
    // widget: true swallows it, false passes it on.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The three pointers are guarded: each turns null when its object is destroyed, so test them
    // before use, also after a call that may close or delete something.
    QPointer<TSolarDatePicker> m_picker;
    QPointer<QWidget> m_host;
    QPointer<TCustomSolarCalendar> m_calendar;
};

// The month calendar of the drop-down: caption bar with the year, weekday
// headings, a 7 x 6 day grid, today's date and the month.
class TCustomSolarCalendar : public QWidget, public TarihIslemleri
{
    Q_OBJECT

public:
    // Bound to TPopupForm::kGenislik: 31 would fill its 217 pixels exactly, and 32 would need 224.
    static constexpr int kSutunGenisligi = 30;
    static constexpr int kSatirYuksekligi = 15;

    explicit TCustomSolarCalendar(QWidget *parent = nullptr);
    ~TCustomSolarCalendar() override;

    TDateKind DateKind() const { return m_dateKind; }
    void SetDateKind(TDateKind kind);
    TMonthObject MonthObject() const { return m_monthObject; }
    void SetMonthObject(TMonthObject value);
    bool EnableYearButtons() const { return m_enableYearButtons; }
    void SetEnableYearButtons(bool on);
    bool ShowToDay() const { return m_showToDay; }
    void SetShowToDay(bool on);
    bool ShowCellInColor() const { return m_showCellInColor; }
    void SetShowCellInColor(bool on);
    bool VisibleLayoutSwitch() const { return m_visibleLayoutSwitch; }
    void SetVisibleLayoutSwitch(bool on) { m_visibleLayoutSwitch = on; }
    TMonthCaptionSet EnabledDays() const { return m_enabledDays; }
    // Stores the set without asking for a repaint. The same goes for SetMonthPosition() and
    // SetDisableCellColor(), so a visible calendar needs an update afterwards.
    void SetEnabledDays(TMonthCaptionSet days) { m_enabledDays = days; }
    TUserInterface UserInterface() const { return m_userInterface; }
    void SetUserInterface(TUserInterface value);
    TMonthPosition MonthPosition() const { return m_monthPosition; }
    void SetMonthPosition(TMonthPosition value) { m_monthPosition = value; }
    QColor FirstRowColor() const { return m_firstRowColor; }
    void SetFirstRowColor(const QColor &c);
    QColor SecondRowColor() const { return m_secondRowColor; }
    void SetSecondRowColor(const QColor &c);
    QColor DisableCellColor() const { return m_disableCellColor; }
    void SetDisableCellColor(const QColor &c) { m_disableCellColor = c; }
    QColor CellFontColor() const { return m_cellFontColor; }
    void SetCellFontColor(const QColor &c);
    QColor SelectedCellFontColor() const { return m_selectedCellFontColor; }
    void SetSelectedCellFontColor(const QColor &c);
    QColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const QColor &c);
    QColor CaptionColor() const { return m_captionColor; }
    void SetCaptionColor(const QColor &c);
    QString MiladiDate() const { return m_miladiDate; }
    QString SolarDate() const { return m_solarDate; }
    QString HintText() const { return m_hintText; }
    // The text is kept in a field of its own; this does not call setToolTip().
    void SetHintText(const QString &text) { m_hintText = text; }

    // Shows the date of a text of the calendar's kind; an unreadable or
    // invalid text keeps the shown date and shows the invalid-date message.
    void SetInputDate(const QString &text);
    // Returns the stored text. The shared date operations read OutputDate() instead, through
    // GecerliTarihMetni().
    QString InputDate() const { return m_inputDate; }
    // The chosen date's text.
    QString OutputDate() const;

    // These six are const and return text: the shown date does not move, and the caller decides
    // what to do with the result.
    QString LIncYear(int n = 1) const;
    QString LIncMonth(int n = 1) const;
    QString LIncDay(int n = 1) const;
    QString LDecYear(int n = 1) const;
    QString LDecMonth(int n = 1) const;
    QString LDecDay(int n = 1) const;

    // The grid as drawn: the number of a cell (0 for an empty one) and
    // whether it belongs to the previous (-1) or next (1) month.
    int HucreSayisi(int row, int column) const;
    // Needed beside the number, because the same number can occur twice in a grid: a 1 may open
    // the shown month and another 1 the next month after its last day.
    int HucreAyi(int row, int column) const;
    QRect HucreDikdortgeni(int row, int column) const;
    int SeciliSatir() const { return m_selectedRow; }
    int SeciliSutun() const { return m_selectedColumn; }
    bool YilDuzenleniyor() const;

signals:
    void OnDayClick();
    void OnNextClick();
    void OnPrevClick();
    void OnLayoutClick();
    // A day was chosen by a double click or by Enter in the grid.
    void GunCiftTiklandi();
    // Carries no date, like the signal before it; a receiver reads the choice from OutputDate().
    void GunEnterIleSecildi();

protected:
    TakvimTarihi GecerliTarih() const override;
    QString GecerliTarihMetni() const override { return OutputDate(); }
    void TarihiYaz(const TakvimTarihi &date) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Being nested, these two can reach private members such as m_cells and HucreSec() without a
    // friend declaration. moc does not support Q_OBJECT in nested classes, so their signals have
    // to go through the calendar.
    class Izgara;
    class YilOklari;
    // A default-constructed cell is an empty one. Its month is 0 like that of a day in the shown
    // month, so look at the number first.
    struct Hucre
    {
        int number = 0;
        int month = 0; // -1 previous, 0 shown, 1 next
    };

    void AyiCiz();
    void YaziAlanlariniGuncelle();
    void YerlesimiGuncelle();
    void HucreSec(int row, int column);
    void YiliDegistir(int delta);
    void YilDuzenleyicisiniGoster();
    void YilDuzenleyicisiniGizle();
    void YilKutusuEnter();
    void AySecildi(int month);
    void BugunuGoster();
    void GecersizTarihMesajiGoster() const;
    // The shift method is non-const and returns nothing, so it changes its object in place. This
    // function is const and returns a value, so m_year, m_month and m_day stay as they are.
    TakvimTarihi Kaydirilmis(void (TakvimTarihi::*shift)(int), int n) const;
    // The parts come back through references and the result tells whether they count. Pass local
    // variables, not m_year, m_month and m_day: SetInputDate() must keep the shown date when the
    // text is unreadable.
    bool KisaTarihOku(const QString &text, quint16 &year, quint16 &month, quint16 &day) const;

    TDateKind m_dateKind = dkSolar;
    TMonthObject m_monthObject = moComboBox;
    bool m_enableYearButtons = true;
    bool m_showToDay = true;
    bool m_showCellInColor = true;
    bool m_visibleLayoutSwitch = true;
    TMonthCaptionSet m_enabledDays = kTumGunler;
    TUserInterface m_userInterface = uiDefault;
    TMonthPosition m_monthPosition = mpBottomRight;
    QColor m_firstRowColor = Qt::white;
    QColor m_secondRowColor = Qt::white;
    QColor m_disableCellColor = Qt::white;
    QColor m_cellFontColor = Qt::black;
    QColor m_selectedCellFontColor = Qt::red;
    QColor m_backgroundColor = Qt::white;
    // The one colour without an initialiser here, so it starts as an invalid QColor rather than
    // black or white.
    QColor m_captionColor;
    QString m_miladiDate;
    QString m_solarDate;
    QString m_hintText;

    // Unsigned 16-bit, while YiliDegistir() takes a signed step: storing 0 - 1 would give 65535,
    // so the range has to be checked before the value is stored.
    quint16 m_year = 0;
    quint16 m_month = 0;
    quint16 m_day = 0;
    QString m_inputDate;
    // Indexed by row, then column. Six rows are needed when a 31-day month starts in the last
    // column: 1 day in the first row, 28 in the next four and 2 in the sixth.
    Hucre m_cells[6][7];
    int m_firstColumn = 0;
    int m_lastColumn = 0;
    int m_lastRow = 0;
    // Row and column start at -1, meaning no cell, so check them before using them as an index
    // into m_cells.
    int m_selectedRow = -1;
    int m_selectedColumn = -1;
    int m_yearAtEditStart = 0;
    bool m_cizimSuruyor = false;

    QWidget *m_captionBar = nullptr;
    QToolButton *m_prevYear = nullptr;
    QToolButton *m_nextYear = nullptr;
    LabelButton *m_yearLabel = nullptr;
    QLineEdit *m_yearBox = nullptr;
    YilOklari *m_yearArrows = nullptr;
    // The empty braces set all seven pointers to null; without them they would be indeterminate
    // until assigned.
    QLabel *m_headings[7] = {};
    Izgara *m_grid = nullptr;
    LabelButton *m_todayLabel = nullptr;
    QLabel *m_monthLabel = nullptr;
    // QComboBox emits currentIndexChanged also when code sets the index, but activated only for a
    // user's choice. This matters when a redraw sets the month in the box.
    QComboBox *m_monthBox = nullptr;
    QMenu *m_monthMenu = nullptr;
};
