#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>

#include "DocumentCodes.h"
#include "Hesaplamalar.h"
#include "ScreenPolicy.h"
#include "memdata/MemTable.h"

class Database;
struct TSatirPromosyonOnbellegi;

// The open sale of a sale screen, without widgets: its memory tables, its header
// fields and the routines that work on them. The sales, installment and canteen
// screens each hold one and differ only through their policy. UI thread only.
class TSatisBelgesi : public QObject
{
    Q_OBJECT
public:
    explicit TSatisBelgesi(TEkranTipi ekranTipi = etNormalSatis, QObject *parent = nullptr);
    ~TSatisBelgesi() override;

    TEkranTipi EkranTipi() const { return m_politika->EkranTipi; }
    const TEkranPolitikasi &Politika() const { return *m_politika; }

    // The store connection of the look-ups; the session's local one when none is set.
    void LokalBaglantiyiAyarla(Database *baglanti) { m_baglanti = baglanti; }
    Database *LokalBaglanti() const;

    // State of the open sale
    bool IslemBostami() const;
    bool EvrakOdemeKonumundaMi() const;
    bool TaksitOdemesiVarMi() const;
    bool OdemeCihazaGonderildiMi() const;
    bool OdemeCihazaKismenGonderildiMi() const;
    bool KartliOdemeSubeNoVarMi() const;
    bool FisLimitiAsildiMi() const;

    // Document type and kind
    bool EvrakTipiGosterimiAcikMi() const;
    void EvrakTipiniDefaultaCek();
    void BelgeTipiniDefaultaCek();
    void BelgeTipiniLabeleYazdir();
    const QString &BelgeTipiEtiketi() const { return m_belgeTipiEtiketi; }
    const QString &FiyatTipiEtiketi() const { return m_fiyatTipiEtiketi; }
    // True when a customer card must be chosen first; the notice has then been
    // shown. `cariKartNo` is the text of the screen's card number field.
    bool fnCariKartiGirisiZorunluMu(const QString &cariKartNo) const;

    // Totals
    void GenelToplamHesapla();
    void KonsinyeGenelToplamHesapla();
    void DovizGridiHesapla();
    void ToplamlariDovizeCevir();
    // Between these two, GenelToplamHesapla only notes that the totals are due
    // and the last end works them out once: for a run that changes many lines
    // one after the other and reads no total before it ends.
    void ToplamlariErtele() { ++m_toplamErteleme; }
    void ToplamErtelemesiniBitir();
    // The total quantity of the sale and order lines, in the quantity format.
    const QString &ToplamSatisMiktariMetni() const { return m_toplamSatisMiktariMetni; }

    // Discount rates of the receipt and of one item line (by its RecId), with
    // the extra rate in the tenth place; the current rows stay where they were.
    TArrExtended BelgeIskontolariniBul(double fltIskOrani) const;
    TArrExtended MalzemeninSatirIskontolariniBul(int iBagliMalzemeSatirNo, double fltOran) const;
    // The line rates of every item line in one walk (RecId to the rates that
    // MalzemeninSatirIskontolariniBul gives with no extra rate), for the
    // operations that recompute many lines.
    QHash<int, TArrExtended> SatirIskontolariHaritasi() const;

    // Recomputes the current item or order line of dxMemSatis with the calculator
    // and leaves it in edit state for the caller to post. `kdvKuvveti` is the
    // rounding exponent of VAT and base (-2, or -6 after a document discount);
    // `belgeOranlari` null means no document rates. False, with the row as it
    // was, when the calculator refuses the line.
    bool SatiriYenidenHesapla(TIndirimTipleri indirimTipi, const TArrExtended &satirOranlari,
                              const TArrExtended *belgeOranlari, int kdvKuvveti,
                              QString *hata = nullptr);
    // Every live item and order line again, then the totals; false with the
    // first refused line's reason (the other lines are still recomputed).
    bool YenidenHesapla(QString *hata = nullptr);
    // The VAT rate of every live line for the receipt's customer, then the totals.
    bool KDVYiDegistirVeYenidenHesapla(QString *hata = nullptr);

    // Memory tables (objectName() is the component name)
    MemTable dxMemSatis;
    MemTable dxMemOdeme;
    MemTable dxMemTotals;
    MemTable dxMemKonsinyeTotals;
    MemTable dxMemDovizGrid;
    MemTable dxMemSLTrans;
    MemTable dxMemPuanHarca;
    MemTable dxMemEnUcuzMlz;
    MemTable dxMemEnUcuzMlzDtl;
    MemTable dxMemMalzemeGrup;
    MemTable dxMemMalzemeGrupDtl;
    MemTable dxMemGrubunMalzemeleri;
    MemTable dxMemDummy;

    THesaplamalar Hesapla;

    // Header of the open sale
    quint8 FBelgeTipi = btPerakendeSatisFaturasi;
    quint8 FEvrakTipi = evFatura;
    TBelgeDurumu FBelgeDurumu = bdKapali;
    TIadeSekli FIadeSekli = isNormalIade;
    TOnayDurumu iBelgeninOnayDurumu = odOnayBekliyor;
    TMalzemeTipi FMalzemeTipi = mtAdetli;
    TGirisTipi FGirisTipi = gtSatis;
    int iMusteriKartReferansi = 0;
    int iMusteriKartCariRef = 0;
    int iMusteriKartCrmRef = 0;
    int iMusteriKartCrmTipi = 0;
    QString strControlGuid;
    QUuid tmpCONTROLGUID;
    QUuid guidHizliIadeControlGuid;
    // The returned sale's EXTID (its number at the VUK terminal), kept with the
    // link so that a reloaded return still names its sale.
    QString strHizliIadeExtId;
    int iHizliIadeFisReferansi = 0;
    QString strFICHEBARCODE;
    QString strFICHEBARCODE2;
    QString strSHIPLOC_CODE;
    QString strSaticiKodu;
    QString strFaturaBelgeNo;
    QString strMobilSiparisDosyaAdi;
    QString strBaslangicSaati;
    QString strBitisSaati;
    double fltBelgeIndirimOrani = 0;
    bool boolBelgedeIndirimVar = false;
    bool boolBelgedeMasrafVar = false;
    bool boolFisKopyalandi = false;
    bool boolVerilerAliniyor = false;
    bool boolTaksitHareketiVarMi = false;
    bool boolPrintHediyeCeki = false;
    QString XmlFisHediyeCeki;
    QDateTime pbl_dtCreatedDate;
    bool pbl_boolBelgeBekletmedenGelen = false;
    QString strTeraziliUrun_FlagHanesi;
    int iTeraziliUrun_KodHanesi = 0;
    int iTeraziliUrun_GramAdetHanesi = 0;
    int iTeraziliUrun_MiktarBoleni = 1000;
    QString strOrjinalBarkod;
    QString strIadeOzelkod;
    QString strTadilatFisBarkodu;
    QString prv_strFaturaAciklamasi;
    QString prv_strTicariIslemGrubu;
    QDateTime prv_dtSevkTarihi;
    double fltMevcutMusteriPuani = 0;
    double fltMevcutMusteriPuanTutari = 0;
    double fltPuanIskOrani = 0;
    double fltPuanIskTutari = 0;
    // Unit factors (CONVFACT1, CONVFACT2) of the barcodes on the open receipt,
    // as the item read found them; the journal and the posting take them from
    // here. Emptied when a receipt starts and after its posting.
    QHash<QString, std::pair<double, double>> BarkodKatsayilari;
    QHash<QString, int> DovizTipleri; // CURRTYPE by currency code, the same way
    // While a change of several lines runs in its own transaction, the journal
    // keeps the changed columns of each line (by LINENR) here and writes them
    // together before the commit.
    bool SatirGuncellemeleriBiriktir = false;
    // The journal header was there at the last write: a plain line then finds
    // it in its own insert. Only a hint; the insert itself tells.
    bool GunlukBaslikVar = false;
    QMap<int, QList<QPair<QString, QVariant>>> BekleyenSatirGuncellemeleri;
    // The same for the discount lines such a change deletes (their LINENR).
    QList<int> BekleyenSatirSilmeleri;
    // A journal line insert kept back: its LINENR, its columns and, should the
    // header be gone when it is written, how the journal makes a new one.
    struct TBekleyenSatirEklemesi
    {
        int SatirNo = 0;
        QList<QPair<QString, QVariant>> Kolonlar;
        std::function<bool(int &baslik, QString &hata)> BaslikYaz;
    };
    // The same for the lines such a change adds: written in one statement with
    // the changes of the lines before the commit, a line added and deleted
    // again within the change not at all.
    QList<TBekleyenSatirEklemesi> BekleyenSatirEklemeleri;
    // Set by the item entry before it posts a line whose line promotions run
    // next: the journal keeps that line's insert back (`TutulanSatir`), the
    // change of the promotions writes it in its own transaction, or the entry
    // writes it alone after them (TutulanSatiriYaz).
    bool SatirEklemesiniTut = false;
    std::optional<TBekleyenSatirEklemesi> TutulanSatir;
    // The change under way writes the kept line; its commit lets it go.
    bool TutulanSatirDegisiklikte = false;
    bool boolAraToplamdaPromosyonUygulandi = false;

    // The text of the screen's customer card field; none: no card.
    std::function<QString()> MusteriKartNo;
    // What the line promotions keep for this receipt (the promotion library's).
    std::shared_ptr<TSatirPromosyonOnbellegi> SatirPromosyonOnbellegi;

    // The sale state: 0 no sale open, 1 open without a customer card, 2 with one.
    quint8 SatisDurumu = 0;
    // The quantity the next added line takes.
    double GirilenMiktar = 1;
    // The price type "Diğer Fiyatlar" applied to the receipt (its PTYPE);
    // -1 until then: the default price line.
    int iFiyatTipi = -1;

signals:
    void BelgeTipiEtiketiDegisti(const QString &text);
    void FiyatTipiEtiketiDegisti(const QString &text);
    void ToplamSatisMiktariDegisti(const QString &text);

private:
    void TablolariKur();
    void ToplamlariHesapla(MemTable &hedef, bool konsinye);

    const TEkranPolitikasi *m_politika;
    Database *m_baglanti = nullptr;
    QString m_belgeTipiEtiketi;
    QString m_fiyatTipiEtiketi;
    QString m_toplamSatisMiktariMetni;
    int m_toplamErteleme = 0;
    bool m_toplamBekliyor = false;
    // The values the totals read of each line, by its record, as of the
    // line's last write: a sum reads again only the lines written since.
    struct TToplamSatiri
    {
        quint64 damga = 0;
        double deger[13] = {}; // in the order ToplamlariHesapla reads them
    };
    // Records are numbered in turn from 1 on each receipt: they index the
    // vector; a number far past them lives in the hash.
    std::vector<TToplamSatiri> m_toplamSatirlari;
    QHash<int, TToplamSatiri> m_digerToplamSatirlari;
    // EvrakOdemeKonumundaMi as of the table's stamp.
    mutable quint64 m_odemeKonumuDamgasi = 0;
    mutable int m_odemeKonumuTablosu = -1;
    mutable int m_odemeKonumuSatirlari = 0;
    mutable bool m_odemeKonumunda = false;
    // The running sums before each line of the last sum of the receipt's
    // totals, with the line's record and stamp: the next sum starts again at
    // the first line that is not the same, adding the same numbers in the
    // same order.
    struct TToplamParcasi
    {
        double net = 0;    // Σ (VATAMNT + VATMATRAH)
        double netNo = 0;  // the unrounded values
        double netDvz = 0; // the currency kind
    };
    struct TToplamDurumu
    {
        double brut = 0, indirim = 0, masraf = 0, kdv = 0, kdvNo = 0, matrah = 0, matrahNo = 0;
        double matrahDvz = 0, ilave = 0, miktar = 0;
        TToplamParcasi genel, satis, siparis;
        int satisSatiri = 0, siparisSatiri = 0;
    };
    struct TToplamOneki
    {
        int recId = 0;
        quint64 damga = 0;
        bool masraf = false; // a line surcharge
        TToplamDurumu once;
    };
    std::vector<TToplamOneki> m_toplamOnekleri;
};

// The open sales that dialogs and other subsystems reach: a screen registers
// its document when it is created and removes it when it closes.
void AcikSatisBelgesiniKaydet(TSatisBelgesi *belge);
void AcikSatisBelgesiKaydiniSil(TSatisBelgesi *belge);
TSatisBelgesi *EkranSatisBelgesi(TEkranTipi ekranTipi);
// The sales screen's document first, then the installment screen's, then, on
// canteen paths, the canteen screen's; null when none is open.
TSatisBelgesi *AcikSatisBelgesi(bool kantinYolunda = false);
