#pragma once

#include <QDate>
#include <QString>

#include "db/Database.h"

class MemTable;

// The search of a past document that the reprint screens share: completed
// sales and return documents of every till (types 0 to 7), found by today's
// receipt number, the receipt barcode, the template document number or the
// document number, in that order; the latest ten for the list. Every value is
// bound; where several documents match, the newest (LOGICALREF) is the one.

// The documents in scope, as a condition on `STF`.
extern const char kBelgeKapsami[];

// The four search fields as the cashier typed them.
struct TBelgeAramasi
{
    QString FisNo;         // digits, FICHENO of a document dated today
    QString FisBarkodu;    // digits; 14 characters: FICHEBARCODE2
    QString BelgeNoSablon; // DOCNO
    QString BelgeNo;       // RECEIPTNR

    bool BosMu() const;
};

// Which field a condition comes from.
enum class TAramaAlani { FisNo, FisBarkodu, BelgeNoSablon, BelgeNo };

// A condition on `STF` with the values it binds.
struct TAramaKosulu
{
    QString Sql;
    SqlParams Degerler;
};

// The condition of one field: today's receipt number, the barcode in
// FICHEBARCODE or (exactly 14 characters) FICHEBARCODE2, DOCNO, RECEIPTNR.
TAramaKosulu AlanKosulu(TAramaAlani alan, const QString &deger, const QDate &bugun);
// The condition of the first non-blank field (trimmed); false when all are blank.
bool AramaKosuluOlustur(const TBelgeAramasi &arama, const QDate &bugun, TAramaKosulu &kosul);

// The rate the working currency is shown with: 1 for the local currency (or a
// currency without a rate), else its latest rate.
double CalismaDovizKuru(Database *connection = nullptr);

// The display fields of the reprint screens: the greatest receipt number of
// today and its type's name, the greatest template document number of all days.
struct TSonBelgeNumaralari
{
    QString SonFisNo;
    QString SonBelgeTipi;
    QString SonBelgeNo;
};
TSonBelgeNumaralari SonBelgeNumaralariniOku(Database &db, const QDate &bugun);

// "Son 10 Fiş": the latest ten documents in scope, newest first; only the
// cashier's own unless `kasiyerKodu` is empty (authority group "Z"). Fields
// SEC, ONIZLEME (the row buttons' captions), LOGICALREF, DATE_, FICHENO,
// DOCNO, FICHEBARCODE, FICHEBARCODE2, TYPE_ (the type's name), CASHIERCODE,
// CUSTCARDNO, NETTOTAL, NETTOTAL_DISPLAY (NETTOTAL / `kur`), RECEIPTNR,
// CURRCODE, REPORTNETTOTAL. False (the message shown) when the query failed.
bool SonBelgeleriListele(Database &db, const QString &kasiyerKodu, double kur, MemTable &liste);

// The document a condition finds, within the scope.
struct TBulunanBelge
{
    int LOGICALREF = 0;
    int TYPE_ = 0;
    QString ECRFICHENO;
    QString ECRZNO;
    QString EXTID;
    int CUSTREF = 0; // the customer of the card number; 0 without
};
// False when none matches, or the query failed (its message shown).
bool BelgeyiBul(Database &db, const TAramaKosulu &kosul, TBulunanBelge &belge);
// The search as the screens run it: "Fiş no girilmelidir." when every field
// is blank, "Aranan fiş bulunamadı veya fiş başka kasaya ait." when nothing
// matches (both notices); false then.
bool BelgeyiAra(Database *db, const TBelgeAramasi &arama, const QDate &bugun, TBulunanBelge &belge);
// The type's name of the document a condition finds; empty when none.
QString BelgeTipiniBul(Database &db, const TAramaKosulu &kosul);
