#pragma once

#include <QString>

#include "DocumentCodes.h"

class Database;

// The line calculator of the sale screens: gross with and without VAT, line and
// document discount shares, VAT base, VAT, additional tax and net total of one
// line, rounded and unrounded. It keeps nothing between lines: Clear, fill the
// inputs, Hesapla or SatirIndirimHesapla, read the results. No I/O, no allocation.
class THesaplamalar
{
public:
    THesaplamalar();

    // Every input and result to 0, both rate arrays emptied, prices with VAT;
    // iIndirimTipi and fltToplamKdvsizTutar keep their values.
    void Clear();
    // False when the rates leave no valid line (a VAT rate of -100 on a
    // VAT-inclusive line, an additional tax rate of -100, numbers out of range);
    // every result is then 0 and SonHata() tells why.
    bool Hesapla();
    // By iIndirimTipi: rate kinds compute once, amount kinds derive
    // fltSatirIskOrani from the amount and compute again, other kinds nothing.
    bool SatirIndirimHesapla();
    QString SonHata() const;

    // Corrects the stored VAT of one receipt's lines so that each VAT rate adds
    // up; runs inside the caller's transaction, false with the database message.
    bool KDVMiktariniDagit(Database &db, int iSTFicheRef, QString *error = nullptr);

    // Inputs
    double fltBirimFiyat = 0;
    double fltMiktar = 0;
    double fltKdvOrani = 0;
    double fltIlaveVergiOrani = 0;
    bool boolKdvDahil = true;
    double fltDovizliBirimFiyat = 0;
    double fltDovizKuru = 0; // carried for the caller
    TArrExtended fltSatirIskOranlari{};
    TArrExtended fltBelgeIskOranlari{};
    TIndirimTipleri iIndirimTipi = itYok;

    // Results (fltSatirIskTutari is also an input: a line discount given as an amount)
    double fltNetFiyat = 0;
    double fltToplamTutar = 0;
    double fltDovizliToplamTutar = 0;
    double fltBrutToplamTutarKDVDahil = 0;
    double fltBrutToplamTutarKDVDahilNoRound = 0;
    double fltBrutToplamTutarKDVHaric = 0;
    double fltBrutToplamTutarKDVHaricNoRound = 0;
    double fltSatirIskTutari = 0;
    double fltSatirIskTutariNoRound_ = 0;
    double fltBelgeIskTutari = 0;
    double fltBelgeIskTutariNoRound_ = 0;
    double fltToplamBelgeAltiIskTutari = 0;
    double fltToplamBelgeIskTutariNoRound_ = 0;
    double fltSatirIskOrani = 0;
    double fltBelgeIskOrani = 0;
    double fltToplamKdvsizTutar = 0;
    double fltDovizliNetFiyat = 0;
    double fltKdvsizTutar = 0;
    double fltKdvsizTutarNoRound = 0;
    double fltKdvTutari = 0;
    double fltKdvTutariNoRound = 0;
    double fltIlaveVergiTutari = 0;
    double fltNetToplam = 0;

private:
    void BrutVeIndirimleriHesapla(double kdvCarpani, int faturaIndirimHesapTipi);
    void SonuclariSifirla();
    bool SonuclarSayiMi() const;

    const char *m_hata = nullptr;
};
