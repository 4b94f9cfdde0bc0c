#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "FiscalEnvelope.h"

class Database;
class MemTable;

// The fiscal receipt requests: the header and lines (code 8), the payments
// (code 9), the print-and-cancel receipt (code 4) and the header print (code
// 10). Building them needs no widget, no connection and no thread of its own:
// what the store holds is read beforehand on the caller's thread
// (MaliFisVerileriniOku) and handed in with the document's copies.

// The customer of the document as the device gets it.
struct TMaliFisMusterisi
{
    bool Var = false; // a row was found
    QString TAXNR;
    QString TCNO;
    QString NAME_;
    QString SURNAME;
    QString ADDR;
    bool EFaturaKullanicisi = false;
};

// The sale taken back by an Ingenico quick return and its first card row.
struct THizliIadeSatisi
{
    bool Bulundu = false;
    QDateTime DATE_;
    QString ECRZNO;
    QString POSACQID;
    QString POSAUTHCODE;
    QString POSBATCHNUM;
    QString POSINSTCNT;
    QString POSTERMINALID;
    QString BNNAME;
    QString BNBRANCHNO;
    QString OWING;
    QString SERIALNO;
};

// What the store and the session add to a document for its receipt.
struct TMaliFisVerileri
{
    TMaliFisMusterisi Musteri;
    bool EInvCustFicheType = false;    // EINVCUSTFICHETYPE 1
    bool EArchiveUser = false;         // EARCHIVEUSER of BV_PARAMETERS 1
    bool PuanOdemeSayilir = false;     // POINTPAYMENTTYPE 2
    bool BelgeAltiAciklamaVar = false; // FOOTERDESCRIPTION 1
    QString BelgeAltiAciklama;
    // VAT rate and department code of the BV_CARDS rows of TYPE_ 8; empty when
    // CASHREGISTERVATMAP switches the mapping off.
    QList<QPair<double, QString>> DepartmanEslemeleri;
    bool IngenicoHizliIade = false;
    THizliIadeSatisi HizliIade;
    QString YerelParaBirimiKodu;
    bool UrunBarkoduGonder = true; // ECRSENDITEMBARCODE not 1
    bool FisBarkoduGonder = true;  // ECRSENDFICHEBARCODE not 1
    QDate Bugun;
};

// The document as the receipt wait form holds it.
struct TMaliFisBelgesi
{
    MemTable *Satirlar = nullptr; // the form's copy; VATDEPCODE may be rewritten
    MemTable *Odemeler = nullptr;
    QList<QPair<int, QString>> TeraziTanimlari; // TYPE_, FLAG1
    int BelgeTipi = 0;
    int EvrakTipi = 0;
    int BelgeDurumu = 1; // 0: left open on account
    int MusteriReferansi = 0;
    QString Kasiyer;
    QString FaturaNo;
    QString FisBarkodu;
    QString BelgeGuid;
    double NetTutar = 0;
    double MasrafHaricNetTutar = 0;
};

struct TMaliFisIstekleri
{
    QString SatirIstegi; // code 8 (or 4): envelope, header and lines
    QString OdemeIstegi; // code 9
    QString HediyeCekiSablonu;
    bool OdemeKabulEdilmis = false; // a payment was accepted before, or the receipt is open
    int YazilanOdemeSayisi = 0;
    int YazilanSatirSayisi = 0;
};

// The customer row (no row: nothing is set) and its e-invoice state.
TMaliFisMusterisi MaliFisMusterisiniOku(Database &db, int musteriReferansi);
// Reads the customer, the parameters, the footer, the VAT departments and
// the returned sale of a quick return. `kasaKodu` limits the quick return to
// this till's journal.
TMaliFisVerileri MaliFisVerileriniOku(Database &db, int musteriReferansi, bool ingenicoHizliIade,
                                      const QString &kasaKodu);

// The receipt's two requests for the sale worker. `zarf` carries the
// session's envelope values; `maliFisAcik` is the session flag.
TMaliFisIstekleri MaliFisIstekleriniHazirla(const TMaliFisBelgesi &belge,
                                            const TMaliFisVerileri &veri,
                                            const TMaliZarfDegerleri &zarf, bool maliFisAcik);
// The print-and-cancel receipt of device type 8 (code 4, lines only).
QString MaliFisIptalIstegiHazirla(const TMaliFisBelgesi &belge, const TMaliFisVerileri &veri,
                                  const TMaliZarfDegerleri &zarf);
// The header print (code 10).
QString BaslikIstegiHazirla(int belgeTipi, int evrakTipi, int musteriRef,
                            const TMaliFisMusterisi &musteri, const QString &faturaNo,
                            const QString &kasiyer, const QDate &bugun,
                            const TMaliZarfDegerleri &zarf);

// Maps the VAT departments onto the printed lines of the table.
void DepartmanKodlariniEsle(MemTable &satirlar, const QList<QPair<double, QString>> &eslemeler);

// The customer's tax number and national id as the device takes them: a tax
// number of ten digits, else an eleven-digit national id, else "11111111111".
void MusteriKimlikNumaralari(const TMaliFisMusterisi &m, QString &vergiNo, QString &tcNo);

// The header kind and sale kind of the header print.
QString BaslikTipiGetir(int belgeTipi, int evrakTipi, const TMaliFisMusterisi &m, int musteriRef);
QString BaslikSatisTuruGetir(int belgeTipi, const TMaliFisMusterisi &m);

// The numbers of a success reply; a text that is not a whole number gives 0.
int MaliCevapSayisi(const QString &text, bool *ok = nullptr);
