#pragma once

#include <functional>

#include "DocumentCodes.h"

class MemTable;

// The items of "Yazdırma İşlemleri" without widgets. Each answers whether the
// menu stays open; refusals have told the cashier.
struct TYazdirmaMenusuEkrani
{
    // True when the right is denied (its message shown).
    std::function<bool(qint16 hak)> HakYok;
    // The screens the items open.
    std::function<void(TEkranTipi)> SonBelgeyiYazdir;
    std::function<void(TEkranTipi)> SozlesmeYazdir;
    std::function<void()> TahsilatYazdir;
    std::function<void()> LogoFaturaListesi;
    // The open installment operations screen: its customer and installments;
    // false when it is not open.
    std::function<bool(int &iMusteriReferansi, const MemTable *&dxMemTaksitHar)>
        TaksitIslemleriEkrani;
    std::function<void(int iMusteriReferansi, const MemTable &tumTaksitler,
                       const MemTable &acikTaksitler)>
        TaksitDokumuYazdir;
};

class TYazdirmaMenusu
{
public:
    TYazdirmaMenusu(TEkranTipi ekranTipi, TYazdirmaMenusuEkrani ekran);

    TEkranTipi FEkranTipi;
    // "Taksit Dökümü" is offered on every kind but the sales screen's.
    bool TaksitDokumuGorunur() const { return FEkranTipi != etNormalSatis; }

    enum class TSonuc { Kapanir, AcikKalir };
    TSonuc SonBelgeyiYazdir();
    TSonuc SozlesmeYazdir();
    TSonuc TahsilatYazdir();
    TSonuc FaturaGoruntule();
    TSonuc TaksitDokumu();

    // True when a sale is open on the sales screen (asked first) or else on
    // the installment sale screen; the notice has then been shown.
    static bool EkrandaIslemVar();

private:
    TYazdirmaMenusuEkrani m_ekran;
};

// The right the agreement and collection reprints ask.
inline constexpr qint16 kSozlesmeTahsilatYetkisi = 41;
