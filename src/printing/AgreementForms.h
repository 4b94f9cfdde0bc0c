#pragma once

#include "DesignReport.h"

class Database;
class MemTable;

// The installment agreement of a past sale (report type 5) and the
// installment statement of a customer (report type 15): their design forms'
// data for one print, and the prints, which go through the design chooser.
// `fold`: the printer has no Turkish letters (PRINTTRSUPPORT 0); only the
// data handed to the print is folded.

// Where the installments of an agreement come from: the payment plan rows
// of the sales screen (BV_PAYTRANS, CASHTYPE 6) or the installment lines of
// the installment sale screen (BV_INSTALLLINE).
enum class TTaksitKaynagi { OdemePlani, TaksitSatirlari };

// The BV_CUSTOMER columns the agreement, the statement and the collection
// receipt read, "CUS." each, in their order.
extern const char kMusteriKolonlari[];

// The customer with the newest reference of each of the three slots
// ("Musteri_Bilgileri"), keyed by a document (its customer card) or by the
// customer itself. No row without a customer.
report::Pipeline MusteriBilgileri(Database &db, int iSTFicheRef, int iMusteriRef, bool fold);

// TformAgreementDesign: the seven unlinked pipelines of the document's agreement.
TRaporTasarimi SozlesmeRaporu(Database &db, int iSTFicheRef, TTaksitKaynagi kaynak, bool fold);
// TformInstallmentReportDesign: the customer, all installments and the open
// ones, with their sums, states and amounts in words. The tables are only read.
TRaporTasarimi TaksitDokumuRaporu(Database &db, int iMusteriReferansi, const MemTable &tumu,
                                  const MemTable &acik, bool fold);

// The state text of an installment: 1 "Kapandı", 2 "Yürürlükte", 3 "Devam Ediyor".
QString TaksitDurumuMetni(int durumu);

// The prints through the chooser; false when there was no store connection.
bool SatisSozlesmesiYazdir(int iSTFicheRef);
bool TaksitliSatisSozlesmesiYazdir(int iSTFicheRef);
bool TaksitDokumuYazdir(int iMusteriReferansi, const MemTable &tumTaksitler,
                        const MemTable &acikTaksitler);
