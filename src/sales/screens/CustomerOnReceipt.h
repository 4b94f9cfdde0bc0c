#pragma once

#include <functional>

#include <QString>

#include "CustomerDialogs.h"
#include "PaymentButtons.h"

class Database;
class TSatisBelgesi;

// The balance in the amount format: above 0 with " (B)", below 0 its absolute
// value with " (A)", 0 without a mark.
QString CariBakiyeMetni(double fltBakiye);

// The customer fields the sales screen shows.
struct TMusteriAlanlari
{
    QString edtCustName;
    QString edtCustCardNo;
    QString edtMusteriTipi;
    QString edtPoint;
    QString edtPointPrice;
    QString edtCariBakiye;
    double currEdtCariRiskLimiti = 0;
    QString lblBelgeDurumu;
};

// What putting a customer on the receipt needs of the sales screen; an empty
// hook does nothing, the dialogs start as their entry routines.
struct TMusteriEkrani
{
    TMusteriEkrani();

    std::function<void(const TMusteriAlanlari &)> AlanlariGoster;
    std::function<bool()> SatisaHazirla; // empty: the sale state is opened only
    std::function<void()> FaturaNoBilgisiniGetir;
    std::function<void()> MusteriDisplayPanelGuncelle; // the second screen, when open
    std::function<void()> GirisAlaninaOdaklan;
    TOdemeButonlariEkrani Odeme; // the document-surcharge check

    std::function<bool(TSecilenMusteri &, bool, int, bool)> MusteriListesi;
    std::function<bool(TSecilenMusteri &)> KartNoIleMusteri;
    std::function<void(const QString &, const QString &, double, double, double, double,
                       const QString &)>
        RiskLimitBilgileriGoster;
};

// The customer of an open sale: "Cari" picks or removes one, "Müşteri Kart No"
// finds one by its card number. Widget-free; the screen shows `Alanlar()`
// through AlanlariGoster and wraps each click in RunButtonHandler.
class TMusteriSecimi
{
public:
    TMusteriSecimi(TSatisBelgesi &belge, TMusteriEkrani ekran);

    const TMusteriAlanlari &Alanlar() const { return m_alanlar; }
    TMusteriEkrani &Ekran() { return m_ekran; }

    void lblOperation_CariClick();
    void lblOperation_KartNoClick();

    // The customer off the sale: fields empty, references 0, the document state
    // closed and the document kind its default.
    void MusteriyiKaldir(bool faturaNoVeEtiket = true);

private:
    bool Kontroller(bool cari);
    void MusteriyiUygula(const TSecilenMusteri &kart, bool cari);
    void Goster();

    TSatisBelgesi &m_belge;
    TMusteriEkrani m_ekran;
    TMusteriAlanlari m_alanlar;
};
