#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QPair>
#include <QString>
#include <QUuid>
#include <QVarLengthArray>
#include <QVector>

#include "ItemPricing.h"

class Database;
class TSatisBelgesi;
struct TSatirDizini;

// One `BV_PROMOTION` row as the line promotions read it. A NULL text or
// quantity is kept apart from an empty one, since a condition on it is false
// in SQL; the values themselves read as 0 and empty, as the readers take them.
struct TPromosyonKurali
{
    int LOGICALREF = 0;
    int LINETYPE = 0;
    double DISCRATE = 0;
    double DISCPRICE = 0;
    double TAKENITEMAMOUNT = 0;
    double GIVEITEMAMOUNT = 0;
    double SELLPRICE = 0;
    double FIRSTAMOUNT = 0;
    double LASTAMOUNT = 0;
    bool FirstAmountNull = true;
    bool LastAmountNull = true;
    int PUANCALCTYPE = 0;
    int DISCTYPE = 0;
    int ITEMREF = 0;
    int GROUPTYPE = 0;
    int GIVEITEMREF = 0;
    int FREEGROUPTYPE = 0;
    QString UNITCODE;
    QString RYNCODE;
    QString GROUPVALUE;
    QString FREEGROUPVALUE;
    QString CUSTGRPCODE;
    bool UnitCodeNull = true;
    bool RynCodeNull = true;
    bool GroupValueNull = true;
    bool FreeGroupValueNull = true;
    qint64 BEGDATE = -1; // as ZamanAnahtari gives them; -1 NULL
    qint64 ENDDATE = -1;
    std::array<qint8, 7> Gunler{}; // MONDAY .. SUNDAY; -1 NULL

    // In force at the server's time `simdi` (ZamanAnahtari) on the till's
    // weekday `gun` (1 Monday .. 7).
    bool Aktif(qint64 simdi, int gun) const;
};

// The customer-group rule choice over rows in their reader's order: the first
// row of the customer's group `grup` (`DISCTYPE` 0), else, with a card whose
// customer has no group, the first row without a group (`DISCTYPE` 0), else
// the first row for every customer (`DISCTYPE` 1); null when none fits.
const TPromosyonKurali *
MusteriGrubunaGoreKuralSec(const QVector<const TPromosyonKurali *> &satirlar, const QString &grup,
                           bool kartVar);

// What one receipt keeps between its line promotion runs: the line promotion
// rules not yet expired when they were read, indexed the way the kinds look
// them up, and the codes of the items on the receipt. It is read again for
// another receipt, another connection, or when a promotion package has been
// applied since (the promotion rule generation moved).
struct TSatirPromosyonOnbellegi
{
    quint64 Nesil = 0;
    QUuid Fis;
    Database *Baglanti = nullptr;
    std::vector<TPromosyonKurali> Kurallar;                 // LOGICALREF order
    QHash<int, QVector<int>> MalzemeKurallari;              // LINETYPE 2 by ITEMREF
    QHash<QString, QVector<int>> ReyonKurallari;            // LINETYPE 4 by RYNCODE
    QHash<QPair<int, QString>, QVector<int>> KodKurallari;  // LINETYPE 8 by (GROUPTYPE, GROUPVALUE)
    QHash<int, QVector<int>> MalzemePromosyonlari;          // LINETYPE 3, GROUPTYPE 0 by ITEMREF
    QHash<QString, QVector<int>> ReyonMalzemePromosyonlari; // LINETYPE 3, GROUPTYPE 1 by RYNCODE
    QVector<int> EnUcuzKurallari;                           // LINETYPE 6
    QVector<int> CaprazKurallari;                           // LINETYPE 121
    QHash<QString, QVector<int>> GrupUyeleri; // ITEMREF of the LINETYPE 103 rows by GROUPVALUE
    QHash<int, TMalzemeKodlari> Kodlar;

    TSatirPromosyonOnbellegi();

    // The texts the rules and the lines hold, each as a number given once per
    // receipt (the empty text 0), so that the kinds compare numbers.
    QHash<QString, int> Metinler;
    QVector<QString> MetinListesi; // by number
    int MetinNumarasi(const QString &metin);

    // Per item of `Kodlar`: the numbers of its codes, in the order of
    // TMalzemeKodlari, and the cheapest-item groups of kinds 1 to 7 they fall
    // in, in GROUPTYPE order. An item not there has empty codes and no group.
    struct TMalzemeNumaralari
    {
        std::array<int, 9> Kod{};
        QVarLengthArray<int, 7> EnUcuzGruplari;
    };
    // By node: an item added leaves the others' numbers where they are, so a
    // pointer to them holds until an item's numbers go (`NumaraSilmeNesli`).
    std::unordered_map<int, TMalzemeNumaralari> Numaralar;
    quint64 NumaraSilmeNesli = 0;
    const TMalzemeNumaralari &NumaralariGetir(int itemRef) const;
    const TMalzemeNumaralari *NumaralariBul(int itemRef) const; // null when not known

    // The cheapest-item groups in the order the kind serves them: GROUPTYPE
    // descending, a NULL value first, then the value; each with its rules
    // newest first. `EnUcuzGrupSirasi` finds a group of kind 1 to 7 by
    // (GROUPTYPE, number of its value).
    struct TEnUcuzGrubu
    {
        int Tip = 0;
        QString Deger;
        bool Bos = false;
        QVector<int> Kurallar;
    };
    std::vector<TEnUcuzGrubu> EnUcuzGruplari;
    QHash<quint64, int> EnUcuzGrupSirasi; // by (GROUPTYPE, number of its value)

    // The cross rules in the order they are tried (TAKENITEMAMOUNT descending,
    // then LOGICALREF), each with the sides it buys and gives: an index into
    // the sums of the lines by code, side 0 every line, -1 a NULL value that
    // matches no line. `CaprazTaraflari[j]` gives the side of a value of the
    // line's code column j.
    struct TCaprazKurali
    {
        int Kural = 0;
        int Alinan = -1;
        int Verilen = -1;
    };
    std::vector<TCaprazKurali> CaprazSirasi;

    // The rules in force at the server's time `simdi` (ZamanAnahtari) on the
    // till's weekday `gun`: worked out again only when a rule's period begins
    // or ends or the day changes, not at every line.
    void AktifleriGuncelle(qint64 simdi, int gun);
    std::vector<char> Aktifler;         // by rule
    std::vector<char> EnUcuzYururlukte; // by cheapest-item group: one of its rules is
    bool EnUcuzVar = false;
    // A group of every item (GROUPTYPE 0) is in force; a cross rule in force
    // buys or gives side 0: every new line then counts.
    bool EnUcuzHerMalzeme = false;
    bool CaprazHerMalzeme = false;
    // Moves each time the flags above are worked out again.
    quint64 AktiflikNesli = 0;
    QVector<const TCaprazKurali *> AktifCaprazlar; // of CaprazSirasi, in its order
    // By side: the places in AktifCaprazlar of the rules that buy it, ascending.
    std::vector<QVarLengthArray<int, 2>> AlinanCaprazlar;
    std::array<QHash<QString, int>, 9> CaprazTaraflari;
    QVector<int> CaprazTarafKodlari; // per side, its code column (-1 for side 0)
    // The server's time when the rules were read, and the till's time since:
    // the server's clock now without asking it at every line.
    QDateTime SunucuZamani;
    QElapsedTimer Gecen;

    // The server's current date and time: its wall clock moved on as plain
    // arithmetic, since a local time would read the zone rules at every line.
    QDateTime SunucuSimdi() const
    {
        return QDateTime(SunucuZamani.date(), SunucuZamani.time(), Qt::UTC)
            .addMSecs(Gecen.elapsed());
    }

    // The customer group of the receipt's card, read once for each card.
    QString GrupKarti;
    QString KartGrubu;
    bool KartGrubuOkundu = false;

    // The lines of the receipt as the line promotions read them (theirs).
    std::shared_ptr<TSatirDizini> Dizin;

    // The receipt's cache, read again when it is stale; null with the
    // driver's message in `hata` when the rules cannot be read.
    static TSatirPromosyonOnbellegi *Al(TSatisBelgesi &belge, QString &hata);
    // The codes of these items into `Kodlar`, those not yet there in one read
    // of at most a few hundred items per statement.
    bool KodlariYukle(const QList<int> &itemRefs, QString &hata);
    const TMalzemeKodlari &KodlariGetir(int itemRef) const;
    // The codes of an item not yet there, as the item read of its line brought them.
    void KodlariEkle(int itemRef, const TMalzemeKodlari &kodlar);

private:
    void NumaralariKur(int itemRef);

    bool m_aktiflikVar = false;
    int m_aktiflikGunu = 0;
    qint64 m_aktiflikBasi = 0, m_aktiflikSonu = 0; // the time the flags hold for
};

// A quantity as the rule queries compared it: rounded to fifteen significant
// digits, so that 0.1 + 0.2 is 0.3; 0 for a NaN or an infinity.
double SorguMiktari(double miktar);

// The server's current date and time, read with one statement; invalid with
// the driver's message in `hata` when it cannot be read.
QDateTime SunucuZamaniGetir(Database &db, QString &hata);
// A date-time value as the drivers give it (a value or an ISO text).
QDateTime ZamanDegeri(const QVariant &deger);
// A wall-clock date and time as one comparable number, yyyyMMddHHmmsszzz;
// -1 for none. Texts in the stored form are read without a time zone.
qint64 ZamanAnahtari(const QVariant &deger);
qint64 ZamanAnahtari(const QDateTime &zaman);
