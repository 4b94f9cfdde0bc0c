#pragma once

#include <functional>

#include <QDateTime>
#include <QPoint>

class QDateEdit;
class QLabel;
class QTimeEdit;
class QWidget;
class TSolarDatePicker;

// "İlk Tarih" and "Son Tarih" of the report screens: a date and a time edit
// each, and solar pickers in the dates' places in the solar calendar.
class TDonemAlanlari
{
public:
    struct Yerlesim
    {
        QPoint ilk; // the label of "İlk Tarih"
        QPoint son; // the label of "Son Tarih"
        int etiketGenisligi = 200;
        int tarihGenisligi = 240;
        int saatGenisligi = 150;
        int yukseklik = 40;
        int aralik = 10;
    };

    TDonemAlanlari(QWidget *form, const Yerlesim &yer);

    // Both dates today with the given times (kept to the millisecond while the
    // cashier leaves them); the solar pickers shown with `gunesTakvimi`.
    void Hazirla(const QDate &bugun, const QTime &ilkSaat, const QTime &sonSaat, bool gunesTakvimi);
    // The period typed: the solar dates converted first, then "İlk tarih
    // girilmelidir.", "Son tarih girilmelidir." and "İlk tarih son tarihten
    // küçük veya eşit olmalıdır."; `mesajdanOnce` runs before a message.
    // False, nothing set, when the period is refused.
    bool Oku(QDateTime &baslangic, QDateTime &bitis,
             const std::function<void()> &mesajdanOnce = {});

    QLabel *lblIlkTarih = nullptr;
    QLabel *lblSonTarih = nullptr;
    QDateEdit *dtIlkTarih = nullptr;
    QTimeEdit *tmIlkSaat = nullptr;
    QDateEdit *dtSonTarih = nullptr;
    QTimeEdit *tmSonSaat = nullptr;
    TSolarDatePicker *dtSolarIlkTarih = nullptr;
    TSolarDatePicker *dtSolarSonTarih = nullptr;

private:
    bool m_gunesTakvimi = false;
    QTime m_ilkSaat, m_sonSaat;
};
