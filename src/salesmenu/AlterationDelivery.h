#pragma once

#include <functional>

#include <QString>

#include "MenuLines.h"
#include "SalesDocument.h"

class Database;

// What the delivery needs of its screen. Unset hooks do nothing.
struct TTadilatTeslimEkrani
{
    std::function<bool(int &iMalzemeReferansi, int &iVaryantReferansi, QString &strBarkod)>
        VaryantGetir;
    // The barcode field after a refusal: emptied (true) or with its text selected.
    std::function<void(bool temizle)> BarkodAlaniniBirak;
    // "Tamam" and "Vazgeç" on (true) and off.
    std::function<void(bool etkin)> DugmelerEtkin;
};

// The alteration slip delivery "Tadilat Fişi Teslim Et" without widgets: the
// items handed back over the counter, saved as one delivery document (TYPE_
// 10) of delivered lines, without payment, device or print. The sale state and
// the quantity of the next item are the sales screen's (shared), or the
// delivery's own when no sales screen is open. UI thread only.
class TTadilatTeslimi : public TMenuBelgesi
{
    TSatisBelgesi m_belge;

public:
    explicit TTadilatTeslimi(TTadilatTeslimEkrani ekran, Database *baglanti = nullptr);

    MemTable &dxMemSatis;
    MemTable &dxMemSatisTotals;

    QString strBaslangicSaati;
    QString strBitisSaati;

    bool SatisaHazirla() override;
    // One item by key (1 barcode, 2 item reference, 3 variant reference, 4
    // item code); true when a line was added.
    bool MalzemeSatiraEkle(const QString &metin, int tip);
    void GenelToplamHesapla();
    // The next daily number, without taking it.
    int GunlukFisNoGetir();

    // "Tamam": asks, then saves the delivery in one transaction. True when it
    // was committed (the screen closes); a failed save keeps the lines.
    bool lblButtons_TamamClick();
    // The screen closes without a committed document: nothing stays in progress.
    void Kapat();

    bool TeslimFisiKaydet(int iCancelled, int &iSTFicheRef);
    int TeslimFisiReferansi() const { return m_ref; }

private:
    TTadilatTeslimEkrani m_ekran;
    Database *m_baglanti;
    int m_ref = 0;
};
