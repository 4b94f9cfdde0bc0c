#pragma once

#include <QDateTime>
#include <QString>

#include "DesignReport.h"

class Database;
class MemTable;

// The collection receipt (report type 3): its design form's data for a
// stored document, for one collection without a document and for an
// installment collection, the prints through the design chooser, and the
// payments list of a period. `fold`: the printer has no Turkish letters
// (PRINTTRSUPPORT 0); the document amount in words is never folded.

// The name of a BV_STPAYMENT TYPE_ on the receipt and in the payments list:
// 0 "Nakit", 1 "Banka Kredi Kartı", 2 "Müşteri Çeki", 3 "Müşteri Senedi",
// 4 "Puan ile Ödenen", 6 "Hediye Çeki ile Ödenen", 10 "Normal Açık Hesap",
// 11 "Sipariş Açık Hesap", 12 "Kasa Nakit Giriş", 13 "Kasa Nakit Çıkış".
QString MakbuzOdemeTipiAdi(int tip);
// The name of an installment collection's payment code: 1 and 4 "Nakit", 2
// and 5 "Banka Kredi Kartı", 6 "Banka Havalesi", 7 "Müşteri Çeki"; empty for
// the codes that make no row.
QString TaksitTahsilatTipiAdi(int kod);

// TformPaymentDesign for the payments of a stored document.
TRaporTasarimi BelgeOdemeMakbuzuRaporu(Database &db, int iSTFicheRef, bool fold);
// For one collection of the customer of that ERP reference (payment kind 0
// cash, 4 bank card, others no name), dated by the database server.
TRaporTasarimi TahsilatMakbuzuRaporu(Database &db, int iLogoClRef, int iOdemeTipi,
                                     const QString &strKasaIslemNo, double fltTutar,
                                     const QString &strFaturaBelgeNo, const QString &strFaturaNo,
                                     bool fold);
// For an installment collection: one row a collection row of codes 1, 2 and
// 4 to 7 (PAYMENTTYPE, TOTAL, RECEIPTNR), each with the remaining count and
// total; the customer's installments after it when given. The tables are
// only read.
TRaporTasarimi TaksitTahsilatMakbuzuRaporu(Database &db, int iLogoClRef, int iKalanTaksitSayisi,
                                           const MemTable &tahsilatlar, double fltKalanTaksitTutari,
                                           const MemTable *taksitler, bool fold);

namespace slips {
// The prints through the chooser, without a list for a single design. The
// payment dialogs reach the first two through their slip services.
void BelgeOdemeMakbuzuYazdir(int iSTFicheRef);
void TahsilatMakbuzuYazdir(int iLogoClRef, int iOdemeTipi, const QString &strKasaIslemNo,
                           const QString &strFaturaNo, const QString &strFaturaBelgeNo,
                           double fltTutar);
void TaksitTahsilatMakbuzuYazdir(int iLogoClRef, int iKalanTaksitSayisi,
                                 const MemTable &dxMemTaksitOdemesi, double fltKalanTaksitTutari,
                                 const MemTable *dxMemTaksitHar);
} // namespace slips

// The payments list: one row a payment of the completed sales and return
// documents dated between `ilk` and `son` (both included), of every till,
// sorted by the document's date and then its STOPTIME. Fields PAYMENT_TYPE,
// TOTAL, TYPE_, DATE_ (the date part), TIME_, CASHIERCODE,
// CUSTOMERNAMESURNAME, RECEIPTNR, NETTOTAL, LOGICALREF, ONIZLEME (the row
// button's caption), FISTIPI (the type's name). A failed read keeps the rows read so far; false
// then.
bool TahsilatListesiniOku(Database &db, const QDateTime &ilk, const QDateTime &son,
                          MemTable &dxMemLogView);
// The fields of the list above, the table open and empty.
void TahsilatListesiAlanlari(MemTable &dxMemLogView);
// The period's refusal ("İlk tarih girilmelidir.", "Son tarih girilmelidir.",
// "İlk tarih son tarihten küçük veya eşit olmalıdır."); empty when it is good.
// `uyari` tells the warnings from the notice.
QString TahsilatDonemiHatasi(const QDateTime &ilk, const QDateTime &son, bool &uyari);
