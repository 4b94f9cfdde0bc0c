#pragma once

#include <functional>

#include <QString>
#include <QVariant>

// Rounds half away from zero at 10^exponent (-2 two decimals, 0 units, 1 tens),
// decimally: (-2, 1.005) gives 1.01 and (-2, -1.005) gives -1.01.
double RoundAmount(int exponent, double value);
double MutlakDeger(double value);
// The remainder of the amount over the rounding step ROUNDMTD; 0 without a step.
double YuvarlamaFarkiHesapla(double amount);
// RoundAmount(-6, amount / quantity); 0 when the quantity is not above 0 or the amount is 0.
double BirimBasinaTutar(double amount, double quantity);
// The VAT-exclusive unit price of the wholesale documents (types 1, 3, 5, 7) when
// INVPRICETYPE is 0; every other case gives the price unchanged.
double KdvHaricBirimFiyat(int documentType, double vatRate, double unitPrice);
double KdvHaricDovizliBirimFiyat(int documentType, double vatRate, double foreignUnitPrice);
bool TamSayiMi(double value);
// 0 for Null or unreadable values, else the value as a number.
double DegerSayiyaCevir(const QVariant &value);
// Reads "12,5" and "12.5" alike; a text with both separators reads as 0.
double VaryantiSayiyaCevir(const QVariant &value);
// An amount a person typed: an optional sign, digits and at most one decimal
// separator ("," or "."; with both, the last one is the decimal separator and
// the other only groups thousands). No exponent, at most 15 significant digits
// (what a double holds exactly). False, `tutar` untouched, for anything else.
bool GirilenTutariOku(const QString &metin, double &tutar);
// A tender is at most this many times the amount due.
inline constexpr double kEnFazlaOdemeKati = 1000;
// Whether `odenen` may be taken against `odenecek`: at most kEnFazlaOdemeKati
// times its size (a dialog with a tighter limit checks its own); with nothing
// due only the digit rule of GirilenTutariOku binds.
bool OdemeTutariSinirdaMi(double odenen, double odenecek);
// The typed text as a tender against `odenecek`; an empty text is no tender (0).
// False for a text GirilenTutariOku refuses or a tender beyond the limit.
bool GirilenOdemeyiOku(const QString &metin, double odenecek, double &tutar);
// "Geçersiz tutar.": the refusal of the two readers above.
QString GecersizTutarMetni();
// The number's text with "." as decimal separator (JSON, XML and SQL texts); empty for Null.
QString SayiyiNoktaliMetneCevir(const QVariant &value);
// 7 gives "007", 1234 stays "1234".
QString SayiyiUcHaneliYaz(int value);

// An amount in words in the interface language: Russian when LANGUAGEID is 5,
// else Turkish.
QString TutariDileGoreYaziyaCevir(double amount);
// The local currency's amount in Russian words; empty on any error.
QString YerelTutariRuscaYaziyaCevir(double amount);

// The amount-in-words writers belong to the printing subsystem, which installs
// them at start; until then an amount has no words.
struct TutarYazicilari
{
    std::function<QString(int mode, double amount)> TutariYaziyaCevir;
    // (currency symbol or code, sub-unit name, amount × 10000 rounded)
    std::function<QString(const QString &currency, const QString &subUnit, qint64 amount)>
        TutariRuscaYaziyaCevir;
};
void TutarYazicilariniKur(const TutarYazicilari &writers);
