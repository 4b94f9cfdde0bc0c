#pragma once

#include <functional>

#include <QString>

class Database;
class THesaplamalar;
class TSatisBelgesi;

// The customer of a sales-menu screen of its own (the item exchange, the
// alteration delivery) and the sale state it shares with the sales screen:
// the open sale's when a sales screen is open, its own otherwise.
class TMenuBelgesi
{
public:
    virtual ~TMenuBelgesi() = default;

    int iMusteriKartCariRef = 0;
    int iMusteriKartCrmRef = 0;
    int iMusteriKartReferansi = 0;
    int iMusteriKartCrmTipi = 0; // 1: the wholesale VAT department
    QString strMusteriAdi;
    QString strMusteriKartNo;

    // 0 no document in progress, 1 one without a customer card, 2 with one.
    quint8 &SatisDurumu();
    // The quantity of the next item.
    double &GirilenMiktar();

    // Starts the document when none is in progress; false when it cannot.
    virtual bool SatisaHazirla() = 0;
    // A customer from a picker: its name, card, references and card type.
    void MusteriyiAl(const QString &adi, const QString &kartNo, int cariRef, int crmRef,
                     int referans, int kartTipi);
    // The picker said the customer was taken off the document.
    void MusteriyiKaldir();

private:
    quint8 m_satisDurumu = 0;
    double m_girilenMiktar = 1;
};

// How a sales-menu screen of its own (the item exchange, the alteration
// delivery) adds an item line to one of its documents: the item look-up and
// pricing of the sale screens, the screen's VAT and price rules, one
// delivered sale line. Unset hooks do nothing.
struct TMenuSatiriEkrani
{
    int KartTipi = 0;          // the customer's card type; 1: the wholesale VAT department
    bool KdvHaric = false;     // "Toptan": prices without VAT
    int KdvHaricBelgeTipi = 0; // the document type the VAT comes off for
    bool SeriNoHakki = false;  // serial-numbered items need right 14
    QString MusteriKartNo;
    // The quantity of the next item, set back to 1 after each item.
    double *Miktar = nullptr;
    // Starts the document before its first line; false stops the entry.
    std::function<bool()> SatisaHazirla;
    // The price list: 1 the item's own prices, 2 the customer's (the sale state).
    std::function<int()> FiyatListesi;
    std::function<bool(int &iMalzemeReferansi, int &iVaryantReferansi, QString &strBarkod)>
        VaryantGetir;
    // After a refusal: the entry field emptied (true) or with its text selected.
    std::function<void(bool temizle)> AlaniBirak;
};

// The item of the key (1 barcode, 2 item reference, 3 variant reference, 4
// item code) as a new line of `belge` (dxMemSatis), priced, calculated with
// `hesapla`, and the document's totals after it. False, with the message
// shown, when the item was not found or refused.
bool MenuSatiriEkle(TSatisBelgesi &belge, THesaplamalar &hesapla, const TMenuSatiriEkrani &ekran,
                    const QString &metin, int tip);

// The totals row (dxMemTotals) of such a document: sums of its lines, rounded,
// the net brought down to the total-rounding step.
void MenuToplamlariniHesapla(TSatisBelgesi &belge);

// The document's lines as BV_STLINE rows of header `iSTFicheRef`, inside the
// caller's transaction; false with the database's text.
bool MenuSatirlariniYaz(TSatisBelgesi &belge, Database &db, qint64 iSTFicheRef, QString &hata);
