#pragma once

#include <QList>
#include <QString>

#include "DesignReport.h"

class Database;

// The small slips of the gift card, gift cheque, till cash and surcharge
// business: their design forms' data for one print, and the prints, which go
// through the design chooser. `fold`: the printer has no Turkish letters
// (PRINTTRSUPPORT 0); only the data handed to the print is folded.

// Gift card sale slip ("Fisler"): the receipt, one row per earned or spent
// points row. Empty rows when the receipt is not stored.
TRaporTasarimi HediyeKartiSatisFisiRaporu(Database &db, int iSTFicheRef, bool fold);
// Gift card row slip ("Fisler" with NETTOTAL, KSCODE, CASHIERCODE, CUSTCARDNO).
TRaporTasarimi HediyeKartiRaporu(Database &db, int iPuanLineRef, bool fold);
// Gift cheques of the receipt ("Cek"), all in one report (`tekTek` false) or
// one report per cheque in the database's order. Every row carries the solar
// dates of the receipt's first cheque.
QList<TRaporTasarimi> HediyeCekiRaporlari(Database &db, int iSTFicheRef, bool fold, bool tekTek);
// Till cash slip ("Kasa_Giris_Cikis_Fisleri"): kind 12 cash in, 13 cash out.
TRaporTasarimi KasaGirisCikisRaporu(int kind, const QString &explanation, double amount, bool fold);
// Surcharge slip ("Masraf"): one row per line surcharge or document surcharge.
TRaporTasarimi MasrafRaporu(Database &db, int iSTFicheRef, bool fold);

// Text of a cheque's GIVETYPE: "Yok", "Reyon", "Grubun Malzemeleri".
QString HediyeCekiVerisTipiAdi(int giveType);

// The payment dialogs have dispatchers of the same names; these are the prints.
namespace slips {
// Through the chooser, only when a design of type 11 exists. The results tell
// whether the chooser was opened.
bool HediyeKartiSatisFisiYazdir(int iSTFicheRef);
bool HediyeKartiYazdir(int iPuanLineRef);
} // namespace slips

// Type 8; the chooser opens even without a design (an empty list).
bool KasaGirisCikisFisiYazdir(int kind, const QString &explanation, double amount);
// Type 13: only when the receipt has surcharge lines and a design exists; the
// list is shown even for one design, titled "Masraf".
bool MasrafFisiYazdir(int iSTFicheRef);
