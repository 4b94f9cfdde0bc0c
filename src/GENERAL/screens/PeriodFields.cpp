/*
 * Lays out the two date and time rows of a report period, presets them and reads them back as a
 * checked range. Hazirla must run before Oku: it decides which calendar is visible and stores the
 * preset times that Oku compares with. In both calendars the date edits are what gets checked, as
 * solar input is first copied into them.
 */
#include "PeriodFields.h"

#include <QDateEdit>
#include <QLabel>
#include <QTimeEdit>

#include "MessageHelpers.h"
#include "SolarDatePicker.h"
#include "app/Text.h"

namespace {

bool Bos(const QDateEdit *edit)
{
    // The minimum date stands for "empty": the edit shows a blank there, so 1 January 1900 itself
    // cannot be entered as a date.
    return !edit->date().isValid() || edit->date() <= edit->minimumDate();
}

// A time left as it was set keeps its milliseconds.
QTime Saat(const QTimeEdit *edit, const QTime &preset)
{
    // The edit works in whole seconds. With a preset of 23:59:59.999, an edit showing 23:59:59
    // gives the preset back, so the range still covers the last second in full; 23:59:58 is taken
    // as typed.
    const QTime t = edit->time();
    return preset.isValid() && t.hour() == preset.hour() && t.minute() == preset.minute() &&
                   t.second() == preset.second()
               ? preset
               : t;
}

} // namespace

// The form owns every widget made here; this object only keeps pointers to them, so it must not be
// used after the form is gone.
TDonemAlanlari::TDonemAlanlari(QWidget *form, const Yerlesim &y)
{
    // Creates one row and hands its widgets back through the reference parameters, which are bound
    // to the members.
    const auto satir = [&](const char *label, const char *text, const char *date, const char *time,
                           const char *solar, const QPoint &at, QLabel *&l, QDateEdit *&d,
                           QTimeEdit *&t, TSolarDatePicker *&s) {
        l = new QLabel(Tr(text), form);
        l->setObjectName(QString::fromLatin1(label));
        l->setGeometry(at.x(), at.y(), y.etiketGenisligi, y.yukseklik);
        // With the default widths and a label at x = 20, the date starts at 230 and the time at
        // 480.
        const int x = at.x() + y.etiketGenisligi + y.aralik;
        d = new QDateEdit(form);
        d->setObjectName(QString::fromLatin1(date));
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setMinimumDate(QDate(1900, 1, 1));
        d->setSpecialValueText(QStringLiteral(" "));
        d->setGeometry(x, at.y(), y.tarihGenisligi, y.yukseklik);
        t = new QTimeEdit(form);
        t->setObjectName(QString::fromLatin1(time));
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        t->setGeometry(x + y.tarihGenisligi + y.aralik, at.y(), y.saatGenisligi, y.yukseklik);
        s = new TSolarDatePicker(form);
        s->setObjectName(QString::fromLatin1(solar));
        // The solar picker takes the very place of the date edit; Hazirla later shows just one of
        // the two.
        s->setGeometry(x, at.y(), y.tarihGenisligi, y.yukseklik);
        s->hide();
    };
    satir("lblIlkTarih", "İlk Tarih", "dtIlkTarih", "tmIlkSaat", "dtSolarIlkTarih", y.ilk,
          lblIlkTarih, dtIlkTarih, tmIlkSaat, dtSolarIlkTarih);
    satir("lblSonTarih", "Son Tarih", "dtSonTarih", "tmSonSaat", "dtSolarSonTarih", y.son,
          lblSonTarih, dtSonTarih, tmSonSaat, dtSolarSonTarih);
}

void TDonemAlanlari::Hazirla(const QDate &bugun, const QTime &ilkSaat, const QTime &sonSaat,
                             bool gunesTakvimi)
{
    m_gunesTakvimi = gunesTakvimi;
    // Kept because the edits show no milliseconds; Oku passes these to Saat to restore them.
    m_ilkSaat = ilkSaat;
    m_sonSaat = sonSaat;
    dtIlkTarih->setDate(bugun);
    dtSonTarih->setDate(bugun);
    tmIlkSaat->setTime(ilkSaat);
    tmSonSaat->setTime(sonSaat);
    dtIlkTarih->setVisible(!gunesTakvimi);
    dtSonTarih->setVisible(!gunesTakvimi);
    dtSolarIlkTarih->setVisible(gunesTakvimi);
    dtSolarSonTarih->setVisible(gunesTakvimi);
    if (gunesTakvimi) {
        dtSolarIlkTarih->SetShamsiDateFromGregorian(bugun);
        dtSolarSonTarih->SetShamsiDateFromGregorian(bugun);
    }
}

bool TDonemAlanlari::Oku(QDateTime &baslangic, QDateTime &bitis,
                         const std::function<void()> &mesajdanOnce)
{
    if (m_gunesTakvimi) {
        // An unreadable solar date leaves its edit empty.
        const auto cevir = [](TSolarDatePicker *solar, QDateEdit *edit) {
            const QDate d = solar->ShamsiToGregorian();
            // The minimum date marks the edit as empty, so an unreadable solar date ends in the
            // same "must be entered" message as a blank one.
            edit->setDate(d.isValid() ? d : edit->minimumDate());
        };
        cevir(dtSolarIlkTarih, dtIlkTarih);
        cevir(dtSolarSonTarih, dtSonTarih);
    }
    // Always returns false, so that a check can run the hook, show its message and leave Oku in
    // one statement.
    const auto refuse = [&](const QString &text, bool warning) {
        if (mesajdanOnce)
            mesajdanOnce();
        if (warning)
            ShowWarningMessage(text);
        else
            ShowNoticeMessage(text);
        return false;
    };
    if (Bos(dtIlkTarih))
        return refuse(Tr("İlk tarih girilmelidir."), true);
    if (Bos(dtSonTarih))
        return refuse(Tr("Son tarih girilmelidir."), true);
    const QDateTime ilk(dtIlkTarih->date(), Saat(tmIlkSaat, m_ilkSaat));
    const QDateTime son(dtSonTarih->date(), Saat(tmSonSaat, m_sonSaat));
    // Equal start and end are accepted. The times count too: on the same day, 10:00 to 09:00 is
    // refused.
    if (ilk > son)
        return refuse(Tr("İlk tarih son tarihten küçük veya eşit olmalıdır."), false);
    // The outputs are written only after all checks, so a refusal leaves the caller's values as
    // they were.
    baslangic = ilk;
    bitis = son;
    return true;
}
