#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

// The computer's name; empty when it cannot be read.
QString BilgisayarAdiGetir();
// The last IPv4 address the computer's name resolves to; empty when it does not resolve.
QString YerelIPAdresiGetir();

// Major, minor, release and build of a program file. Only the running program
// carries its version on this platform; any other file answers false and zeros.
bool DosyaSurumNumaralari(const QString &fileName, int &major, int &minor, int &release,
                          int &build);
// The running program's version: the four numbers joined by ".".
QString DosyaVersiyonuGetir();

// The process formats of the till: a blank currency symbol, currency formats 5,
// TOTALPENNYDIGIT currency decimals, "HH:nn:ss" times without AM/PM texts; the
// open screens repaint with them.
void FormatAyarlariniUygula();
// Tells the screens that the process formats changed, so they repaint.
class TFormatDegisikligi : public QObject
{
    Q_OBJECT
public:
    static TFormatDegisikligi &Bildirici();
signals:
    void Degisti();
};

// Waits in 1 ms steps, handling the queued events after each step.
void MesajIsleyerekBekle(int milliseconds);

// A special folder by its Windows CSIDL number, mapped to the user's folders
// of this platform; the system's error text when there is no such folder.
QString OzelKlasorYolu(int csidl);

// A picture of the whole primary screen.
QPixmap EkranGoruntusuAl();
