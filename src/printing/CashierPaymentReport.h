#pragma once

#include <array>

#include <QDate>
#include <QString>

#include "DesignReport.h"

class Database;
class MemTable;

// The cashier cash-up without widgets: what the store says the logged-in
// cashier took in today, what was handed over, the difference in a reporting
// currency, and the print of type 14. Nothing of it is written to the database.

// What the cash-up reads from the session, so that a test can set it.
struct TKasiyerHesapOrtami
{
    QString CashierCode;
    QString CashierName;
    QString KSCODE;
    QDate Bugun;
    int YerelParaBirimiTipi = 0;
    QString YerelParaBirimiKodu;
    int TOTALPENNYDIGIT = 2;
    static TKasiyerHesapOrtami Oturumdan();
};

// The screen's memory tables, with the design form's fields.
void KasiyerBanknotTablosunuKur(MemTable &dxMemBanknot);
void KasiyerKrediKartiTablosunuKur(MemTable &dxMemKrediKarti);
void KasiyerToplamTablosunuKur(MemTable &dxMemTotals);
// 50 empty banknote rows of the local currency (rate 1).
void BanknotSatirlariniHazirla(MemTable &dxMemBanknot, const QString &yerelParaBirimiKodu);

// The system's figures of the cashier's day in local currency: documents'
// payments by type, till cash in and out, installment collections, cash and
// card slips. Not limited to this till.
struct TKasiyerSistemToplamlari
{
    double Nakit = 0;
    double KrediKarti = 0;
    double NakitDetay = 0; // cash received on documents
    double HediyeKarti = 0;
    double NakitIade = 0;
    double NakitTahsilat = 0;
    double NakitGiris = 0;
    double NakitCikis = 0;
    double NakitOdeme = 0;
    double GenelToplam() const { return Nakit + KrediKarti; }
};
// Each query that fails shows its message and adds nothing; false when any failed.
bool KasiyerSistemToplamlariniOku(Database &db, const TKasiyerHesapOrtami &ortam,
                                  TKasiyerSistemToplamlari &toplamlar);

// One card row per bank account, currency and rate, from card payments, card
// installment collections and card slips of the day; a failing query keeps
// the rows made so far (its message shown). Sorted by "Pos Tutar", largest first.
bool KasiyerKartSatirlariniOku(Database &db, const TKasiyerHesapOrtami &ortam,
                               MemTable &dxMemKrediKarti);

// A banknote or card row after its count, face value or amount changed:
// CURRTOTAL and LOCALTOTAL (the currency's rate when above 0, else 1).
void BanknotSatiriniHesapla(MemTable &dxMemBanknot);
void KartSatiriniHesapla(MemTable &dxMemKrediKarti);
// The sum of LOCALTOTAL over every row: the handed-over amount in local currency.
double YerelToplam(const MemTable &table);

// The screen's amounts: each kept in local currency, shown divided by the
// reporting currency's rate (0 shows every amount as 0). The totals follow
// their parts: handed-over total = cash + card, system total = cash + card,
// difference = system total - handed-over total.
class TKasiyerHesapAlmaHesabi
{
public:
    enum Alan {
        Nakit,
        KrediKarti,
        GenelToplam,
        KasiyerNakit,
        KasiyerKK,
        KasiyerToplam,
        NakitDetay,
        HediyeKartiDetay,
        NakitIadeDetay,
        TahsilatNakitDetay,
        NakitGiris,
        NakitCikis,
        OdemeNakitDetay,
        Fark,
        AlanSayisi
    };

    // The system's figures; the rate and the handed-over amounts stay.
    void SistemToplamlariniYaz(const TKasiyerSistemToplamlari &t);
    void KasiyerNakitYaz(double yerelTutar);
    void KasiyerKartYaz(double yerelTutar);
    // The reporting currency's rate (1 for the local currency).
    void KurYaz(double kur);
    double Kur() const { return m_kur; }

    double Saklanan(Alan alan) const { return m_saklanan.at(alan); }
    double Gosterilen(Alan alan) const { return m_gosterilen.at(alan); }

private:
    void Turet();

    std::array<double, AlanSayisi> m_saklanan{};
    std::array<double, AlanSayisi> m_gosterilen{};
    double m_kur = 1;
};

// The totals row as "Yazdır" prints it: the shown amounts, the till, the
// cashier and the typed note.
void ToplamSatiriniYaz(MemTable &dxMemTotals, const TKasiyerHesapAlmaHesabi &h,
                       const TKasiyerHesapOrtami &ortam, const QString &aciklama);

// The design form TformCashierPymDesign for one print: Toplamlar, KrediKarti
// and Banknot with RecId first, banknote rows of total 0 and card rows of
// "Pos Tutar" 0 left out; `fold` (PRINTTRSUPPORT 0) folds the codes and names.
TRaporTasarimi KasiyerHesapAlmaRaporu(const MemTable &totals, const MemTable &cards,
                                      const MemTable &banknotes, bool fold);
// Prints the cash-up through the designs of type 14; the chooser opens even
// without a design.
void KasiyerHesapAlmaRaporuYazdir(const MemTable &totals, const MemTable &cards,
                                  const MemTable &banknotes);
