#pragma once

#include <functional>

#include <QHash>

#include <QString>
#include <QUuid>

#include "Hesaplamalar.h"
#include "memdata/MemTable.h"

class Database;
class TMerkezOturumu;
class TSatisBelgesi;
struct TFisGunluguEkrani;

// The head-office questions of the look-up, which the screen answers with its
// wait forms (the quick-return and installment screens alike). An unset
// question answers "unreachable" and "no return".
struct THizliIadeSorulari
{
    // TformCheckCenterConnection.fnMerkezBaglantiKontrolThread
    std::function<bool()> MerkezBaglantiKontrol;
    // TformCenterQuickReturnFicheControl.fnHizliIadeDahaOnceAlinmisMi
    std::function<bool(const QUuid &ParentGuid)> HizliIadeDahaOnceAlinmisMi;
};

enum class THizliIadeSonucu {
    Bos,        // both fields blank: nothing was looked up
    Yuklendi,   // the sale is in the tables
    Reddedildi, // not found, refused or failed; the cashier has been told
};

// The quick return of a saved sale, without widgets: the look-up with its
// rules and messages, and the load of the sale it finds, from the store or from
// the head-office copy, into plain tables that the quick-return screen shows
// and copies into the sales screen. UI thread only.
class THizliIade
{
public:
    explicit THizliIade(THizliIadeSorulari sorular = {}, Database *lokal = nullptr);
    ~THizliIade();

    // The look-up with the texts of the barcode and document-number fields (the
    // caller clears them). Each look-up starts from empty tables; a refused
    // one leaves them empty.
    THizliIadeSonucu IadeFisiBul(const QString &fisKodu, const QString &belgeNo);

    // The loads of the sale the look-up found (its LOGICALREF and CONTROLGUID).
    bool LokaldenSatisYukle(int iRef, const QUuid &guid);
    bool MerkezdenSatisYukle(TMerkezOturumu &merkez, int iRef, const QUuid &guid);
    // Removes the order lines with their related rows and serial numbers.
    void SiparisSatirlariniCikar();

    // The SERIALNO of the n-th payment of sale `iFisRef` that has one (payments
    // in LOGICALREF order), from BV_STPAYMENT or, with `merkez`, CLNT_STPAYMENT;
    // empty when there is none or it cannot be read.
    static QString CekSeriNoGetir(Database &db, bool merkez, int iFisRef, int n);

    // Choosing the rows that come back. Only rows of type 0 or 3 with something
    // left to return are offered (`IadeEdilebilirMi`, by visible row).
    bool IadeEdilebilirMi(int satir) const;
    // "Seç" of row `recId` flipped, with the rows that belong to it.
    void SecimiDegistir(int recId);
    void HepsiniSec();
    // Keeps the document discount rows (10, 11, 13, 15) chosen.
    void HepsiniKaldir();
    // True when every row of type 0 or 3 is chosen (also when there is none).
    bool TumSatirlarSeciliMi() const;

    // "İade Alınacak Miktar" of a chosen row: "-", "+" and a typed value (in
    // the session's number format). False, after the message, when the row
    // keeps its earlier values.
    bool IadeMiktariniAzalt(int recId);
    bool IadeMiktariniArtir(int recId);
    bool IadeMiktariniYaz(int recId, const QString &metin);

    // "Tamam": the chosen rows replace what the sales screen's open sale holds,
    // as a quick return of the loaded sale, and reach its journal in one
    // transaction. False when the screen stays open: after the message, or
    // silently when nothing is loaded; a failed write leaves the sale empty.
    bool SatisEkraninaAktar(TSatisBelgesi &belge, const TFisGunluguEkrani &ekran);
    // The VAT, base and discount shares of the sale's item lines again with
    // this screen's calculator, then the totals.
    void SatisEkraniSatirlariniHesapla(TSatisBelgesi &belge);

    // The document fields of the loaded sale.
    quint8 FBelgeTipi = 0;
    int iStFicheRef = 0;
    QString prv_strCustCardNo;
    int prv_iDocState = 0;
    int prv_iStfType = 0;
    int prv_iStfFicheType = 0;
    int prv_iFiyatNo = 0;
    QUuid guidParentControlGuid;
    QString strEXTID;
    // True suspends the quantity checks of the line table; false only after a
    // head-office-mode load.
    bool prv_boolBeforePostCalistirma = true;

    // Lines (with separator rows), payments and serial numbers of the sale.
    MemTable dxMemSatis;
    MemTable dxMemParcaliOdeme;
    MemTable dxMemSLTrans;
    THesaplamalar Hesapla;

    THizliIadeSorulari &Sorular() { return m_sorular; }

private:
    struct TOkunanSatis;
    struct TBulunan;
    void Sifirla();
    THizliIadeSonucu MerkezModundaBul(const QString &kosul, const QVariantMap &p);
    THizliIadeSonucu MagazadaBul(const QString &kosul, const QVariantMap &p,
                                 const QString &merkezKosulu, const QVariantMap &mp);
    // The sale found at the head office and rules 1 and 2; with `iadeyiOku` also
    // whether the head office holds a return of it. False after the message.
    bool MerkezdeBul(TMerkezOturumu &merkez, const QString &kosul, const QVariantMap &p,
                     TBulunan &b, bool iadeyiOku, bool &iadeVar) const;
    bool Kural1ve2(int tip, const QDateTime &tarih) const;
    bool DahaOnceIadeKurali(bool iadeVar) const;
    bool Yukle(TOkunanSatis &o, bool merkez, int iRef, const QUuid &guid);
    Database *Lokal() const;
    bool IadeMiktariDenetle(MemTable &t) const;
    bool IadeMiktariniDegistir(int recId, double miktar);
    void SeriSecimleriniEsle();
    bool IadeSatiriAktar(TSatisBelgesi &belge, QHash<int, int> &satirNolari);
    bool Aktar(TSatisBelgesi &belge, const TFisGunluguEkrani &ekran, bool tamIade);

    THizliIadeSorulari m_sorular;
    Database *m_lokal;
};
