#pragma once

#include <functional>

#include <QString>
#include <QUuid>

class Database;
class MemTable;
class TSatisBelgesi;

// The receipt journal: the open receipt of this register mirrored into
// `BV_TMPSTFICHE`, `BV_TMPSTLINE`, `BV_TMPSLTRANS`, `BV_TMPSTPAYMENT` and
// `BV_TMPPAYTRANS`, so that it survives a crash. One header per register
// (`KSCODE`, `OPERATIONTYPE` 1); every other row belongs to it through
// `STFICHEREF`. A register never reads or writes another register's rows.
// UI thread only. The helpers below read `baglanti` (the session's store
// connection when null).

// Deletes the journal line `LINENR` = `iSatirNo` of this register's receipt;
// call it before deleting the line row from dxMemSatis. True when the
// statement ran (also when there was no such line); a failure has been shown.
bool GeciciSatiriSil(int iSatirNo, Database *baglanti = nullptr);
// Deletes a journal header and every row that belongs to it, in one transaction.
bool GeciciBelgeyiSil(int iBaslikReferansi, Database *baglanti = nullptr);
// Write `TYPE_` / `CUSTCARDNO` (trimmed) of this register's journal header; false
// when the register has no journal header or the write failed.
bool BekleyenFisTipiniYaz(int iBelgeTipi, Database *baglanti = nullptr);
bool BekleyenFiseKartNoYaz(const QString &strKartNo, Database *baglanti = nullptr);
// Sets `ERRTYPE` of every journal header of this register, silently. 1 raises the
// posting-pending flag, 2 the fiscal-print-uncertain flag (session values); the
// result and `hata` tell whether the journal took it, for a caller that must not
// go on without it.
bool BekleyenFisHataTipiniYaz(int iHataTipi, Database *baglanti = nullptr, QString *hata = nullptr);
// The `CONTROLGUID` of this register's journal header; null without one.
QUuid BekleyenFisGuidiniOku(Database *baglanti = nullptr);
// The same without a message: false, with the database's reason in `hata`, when
// the journal could not be read (`guid` is then null and means nothing).
bool BekleyenFisGuidiniOku(Database *baglanti, QUuid &guid, QString &hata);
// Deletes the journal row of a discount line; inside a change of several lines
// that runs its own transaction, the delete waits for its end and goes with the
// others in one statement. False when the journal refused (shown).
bool IndirimSatiriniSil(TSatisBelgesi &belge, int iSatirNo);
// Writes the line deletes and changes the journal kept back during a change of
// several lines (a few statements for all of them) and empties the lists.
// `onayla` true: they are the transaction's last writes, and its commit may go
// along with them (one round trip); it tells whether the transaction committed.
bool BekleyenSatirGuncellemeleriniYaz(TSatisBelgesi &belge, Database &db, QString &hata,
                                      bool *onayla = nullptr);
// Writes the line insert the journal kept back while the line's promotions ran
// (`TutulanSatir`), when their change did not take it. False when the journal
// refused it (shown): the line is then not in the journal.
bool TutulanSatiriYaz(TSatisBelgesi &belge);
// Forgets the line inserts a change kept back (the change is over).
void BekleyenSatirEklemeleriniBirak(TSatisBelgesi &belge);
// The `LOGICALREF` of this register's journal header; 0 without one, -1 when it
// could not be read (the error has been shown).
int BekleyenFisReferansiGetir(Database *baglanti = nullptr);
// The `LOGICALREF` of the posted document (`BV_STFICHE`, held documents aside)
// whose `CONTROLGUID` is `guid`; 0 without one, -1 when it could not be read (`hata`).
int KaydedilmisBelgeRef(Database &db, const QUuid &guid, QString &hata);

// What the journal needs of the sale screen; unset hooks do nothing.
struct TFisGunluguEkrani
{
    // Text of the customer card number field.
    std::function<QString()> MusteriKartNo;
    // Customer name, card number and customer-type fields (reload).
    std::function<void(const QString &ad, const QString &kartNo, const QString &tip)>
        MusteriAlanlariniYaz;
    // Status-bar panel 5.
    std::function<void(const QString &metin)> DurumPaneliniYaz;
    // `lblBelgeDurumu`.
    std::function<void(const QString &metin)> BelgeDurumuEtiketiniYaz;
    // The price-type label `Label4`; called only with a name that is not blank.
    std::function<void(const QString &ad)> FiyatTipiEtiketiniYaz;
    // The customer risk view (risk-limit setting 1 or 2 and a customer on the receipt).
    std::function<void()> MusteriRiskLimitBilgileriGoster;
    // Refreshes the second-monitor customer display when it is open.
    std::function<void()> MusteriDisplayPanelGuncelle;
    // Empties the screen (ClearAll). Unset: the document's tables are emptied and
    // its flags cleared here, and the customer fields blanked without a customer.
    std::function<void()> ClearAll;
};

// The mirror and the reload of one sale document.
class TFisGunlugu
{
    static constexpr int kBaslikInsertte = -2;

public:
    explicit TFisGunlugu(TSatisBelgesi &belge, TFisGunluguEkrani ekran = {});
    ~TFisGunlugu();
    TFisGunlugu(const TFisGunlugu &) = delete;
    TFisGunlugu &operator=(const TFisGunlugu &) = delete;

    TFisGunluguEkrani &Ekran() { return m_ekran; }

    // dxMemSatis.BeforePost: writes the row being posted into the journal, in one
    // transaction (or in the caller's open one). False, after the database message,
    // when the journal refused it: the post is then refused and the caller cancels,
    // so memory and journal never differ.
    bool dxMemSatisBeforePost(MemTable &dxMemSatis);

    // Rebuilds this register's interrupted receipt from the journal: renumbered
    // lines, discounts after their items, payments, the same GUID and barcodes.
    // Memory and journal are rebuilt in one transaction; on a failure the journal
    // keeps the receipt as it was, memory is emptied and false is returned.
    // True also when there was nothing to reload.
    bool BekleyenSatisiYukle();

    // Asked at screen show after the reload: while the fiscal-print-uncertain flag
    // is raised, "Fiş mali yazıcıdan yazdırıldı mı ?"; "Evet" clears the fiscal-print
    // flag so the next save does not print again. True when the question was asked.
    bool MaliFisSorusunuSor();

private:
    // `baslik` is the header found before, 0 for none, -1 when it is still to be
    // read, kBaslikInsertte for the one the line's insert finds.
    bool EklenenSatiriYaz(MemTable &t, QString &hata, int baslik = -1);
    // Whether adding line `t` to the existing header is one insert and nothing else.
    bool TekSatirYazimiMi(MemTable &t) const;
    // What a display row of a payment writes: the payment row, the instalment movement.
    void OdemeninYazilacaklari(MemTable &t, bool &odeme, bool &hareket);
    // Whether adding row `t` to the existing header writes nothing.
    bool YazilacakYokMu(MemTable &t);
    // The payment of display row `t` under the existing header by one statement
    // that copies the header's columns itself; `eklenen` 0 when there was no header.
    bool OdemeyiBaslikAltinaYaz(int &eklenen, QString &hata);
    bool DegisenSatiriYaz(MemTable &t, QString &hata);
    bool BaslikYaz(int &baslik, QString &hata);
    bool SatirYaz(MemTable &t, int baslik, QString &hata);
    bool SeriNolariYaz(MemTable &t, int baslik, qint64 satirRef, QString &hata);
    bool OdemeYaz(MemTable &t, int baslik, QString &hata);
    bool PuanIndirimiSatiriYaz(int baslik, QString &hata);
    bool Yukle(int baslik, QString &hata);
    void EkraniTemizle();
    QString KartNo() const;
    Database *Baglanti() const;

    TSatisBelgesi &m_belge;
    TFisGunluguEkrani m_ekran;
    // While the reload runs, a refused line fails the whole reload with one message.
    bool m_yukleniyor = false;
    QString m_yuklemeHatasi;
};
