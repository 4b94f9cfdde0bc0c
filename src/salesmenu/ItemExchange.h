#pragma once

#include <functional>

#include <QString>
#include <QUuid>

#include "MenuLines.h"
#include "SalesDocument.h"

class Database;
struct TFisYazdirmaBilgisi;

// The two sides of an item exchange.
enum class TDegisimTarafi { Iade, Satis };

// What the exchange needs of its screen. Unset hooks do nothing.
struct TUrunDegisimEkrani
{
    std::function<bool(int &iMalzemeReferansi, int &iVaryantReferansi, QString &strBarkod)>
        VaryantGetir;
    // The side's barcode field takes the focus, emptied or with its text selected.
    std::function<void(TDegisimTarafi taraf, bool temizle)> BarkodAlaninaOdaklan;
    // "Tamam" and "Vazgeç" on (true) and off.
    std::function<void(bool etkin)> DugmelerEtkin;
    // The background print of a saved document (ArkaPlandaFisYazdir).
    std::function<void(const TFisYazdirmaBilgisi &bilgi)> FisYazdir;
};

// The device outputs of the sale side once the fiscal device printed it; kept
// so that a save repeated after a failure never prints again.
struct TDegisimCihazSonucu
{
    bool boolYazdirildi = false;
    int iZNo = 0;
    int iFisNo = 0;
    QString strFisUid;
    QString strKasaSicilNo;
    QString strBelgeBarkodu2;
};

// The item exchange "Ürün Değiştirme" without widgets: goods taken back on the
// return side, goods sold on the sale side, of equal value, saved as a return
// and a sale document tied by PARENTCONTROLGUID. Each side is an open sale of
// its own (lines, payments, totals, calculator). The sale state and the
// quantity of the next item are those of the sales screen's open sale (shared),
// or the exchange's own when no sales screen is open. UI thread only.
class TUrunDegisimi : public TMenuBelgesi
{
    // Before the table references below, which point into them.
    TSatisBelgesi m_iade;
    TSatisBelgesi m_satis;

public:
    explicit TUrunDegisimi(TUrunDegisimEkrani ekran, Database *baglanti = nullptr);

    TSatisBelgesi &Taraf(TDegisimTarafi taraf);
    MemTable &dxMemIade;
    MemTable &dxMemSatis;
    MemTable &dxMemIadeOdeme;
    MemTable &dxMemSatisOdeme;
    MemTable &dxMemIadeTotals;
    MemTable &dxMemSatisTotals;

    // The screen's fields
    QString strSaticiKodu;  // never filled here
    QString strIadeOzelkod; // never filled here
    double fltMevcutMusteriPuani = 0;
    QString strBaslangicSaati;
    QString strBitisSaati;
    QUuid guidIadeControlGuid;
    QUuid guidSatisControlGuid;
    // "Belge Tipi": 1 "Perakende", 2 "Toptan".
    int imgCmbStatus = 1;

    // "Belge Tipi" from DEFAULTDOCTYPE, as the screen shows it.
    void BelgeTipiniAyarla();
    bool SatisaHazirla() override;
    void SatirlariTemizle();
    // An item on a side by barcode (kind 1) or item code (kind 4); true when a
    // line was added.
    bool MalzemeEkle(TDegisimTarafi taraf, const QString &metin, int tip);
    void ToplamHesapla(TDegisimTarafi taraf);

    // "Tamam": the balance and line checks, one cash row a side, the fiscal
    // hand-off of the sale side, then both documents in one transaction. True
    // when both were saved (the screen closes); false leaves the lines as they
    // are for another try, with what the device did kept.
    bool lblButtons_TamamClick();
    // "Vazgeç": nothing is written.
    void lblButtons_VazgecClick();

    const TDegisimCihazSonucu &CihazSonucu() const { return m_cihaz; }
    // LOGICALREF of the saved documents (0 until saved).
    int IadeFisiReferansi() const { return m_iadeRef; }
    int SatisFisiReferansi() const { return m_satisRef; }

private:
    void NakitOdemesiEkle(TDegisimTarafi taraf);
    bool MaliYaziciyaGonder();
    bool BelgeleriKaydet(QString &hata);
    bool FisiKaydet(TDegisimTarafi taraf, Database &db, int fisNo, const QDateTime &simdi,
                    int &iSTFicheRef, QString &hata);
    void OdaklanVeBirak(TDegisimTarafi taraf, bool temizle);

    TUrunDegisimEkrani m_ekran;
    Database *m_baglanti;
    TDegisimCihazSonucu m_cihaz;
    int m_iadeRef = 0;
    int m_satisRef = 0;
};
