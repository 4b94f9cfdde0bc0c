#pragma once

#include <functional>

#include <QDate>
#include <QString>
#include <QUuid>

#include "GiftChequeStates.h"
#include "SalePosting.h"

class MemTable;
class TSatisBelgesi;

// Whether the document goes to the fiscal device at its save (cases a to f of
// the hand-off rule) or, for a cancel, before it is cancelled (cases a to c,
// device types 1 to 9).
bool MaliYaziciyaGonderilirMi(const TSatisBelgesi &belge, bool belgeIptali);
// The document cancel of the sales menus: the receipt is cancelled on the
// fiscal device first when the document would be handed to it; false, with
// the reason shown, stops the cancel.
bool MaliCihazdaBelgeyiIptalEt(TSatisBelgesi &belge, const QString &belgeNo);

// What the save needs of the sales screen besides the posting's values and
// hooks. Unset hooks do nothing (staged data, daily file, focus).
struct TKaydetEkrani
{
    TSatisSonlandirmaEkrani Sonlandirma;
    QString MusteriAdi; // the customer name field (cash box)

    // Disables (false) and enables again (true) lblPayment_Kaydet and its panel.
    std::function<void(bool)> KaydetButonuEtkin;
    std::function<void()> HediyeCekiIndirimleriniOdemeyeCevir;
    // What is still to pay; unset: the net total less every payment's TOTAL.
    std::function<double()> KalanOdemeTutari;
    std::function<void()> BekleyenVerileriIsle;
    std::function<void(int iSTFicheRef, const QDate &sonTarih, const QDate &ilkTarih)>
        OtoFisDosyasiOlustur;
    std::function<void()> GirisAlaninaOdaklan; // edtEntrance
};

// "Kaydet" of a sale screen: the checks, the hand-off to the device of the
// operating mode and the posting. It keeps what a device already took, so a
// save repeated after a failed posting neither prints nor charges again.
class TKaydet
{
public:
    TKaydet(TSatisBelgesi &belge, TKaydetEkrani ekran);
    TKaydetEkrani &Ekran() { return m_ekran; }

    // The whole save; true when the receipt was posted.
    bool lblPayment_KaydetClick();

    // The net total in the display currency, and what is still to pay.
    double NetToplamGetir() const;
    double KalanOdemeTutari() const;
    // Device results not yet posted (empty after a committed posting).
    const TCihazSonuclari &BekleyenCihazSonuclari() const { return m_cihaz; }

private:
    bool Kontroller(bool &puanKazandir);
    bool FisGuidiniOku();
    bool HediyeCekleriniMerkezeIlet();
    void HediyeCekiDegisiklikleriniBirak();
    bool CihazaGonder();
    bool MaliYaziciyaGonder();
    bool VukTerminalineGonder();
    bool CashBoxaGonder();
    bool SadakatServisineGonder();
    bool IadeEdilenSiparisExtId(QString &extId) const;
    QString UstCashBoxBelgeId() const;
    void VukIadeDegerleriniTamamla() const;
    bool MaliYaziciKosuluVar() const;
    bool MusteriTablosunuDoldur(MemTable &musteri, bool vuk) const;

    TSatisBelgesi &m_belge;
    TKaydetEkrani m_ekran;
    TCihazSonuclari m_cihaz;
    // CONTROLGUID of the journal header, read once at the start of the save.
    QUuid m_fisGuid;
    bool m_vuk507KismiKart = false;
    bool m_vuk509KismiKart = false;
    QString m_vuk507Barkodu;
    QString m_vuk509Barkodu;
    // The loyalty service's order or refund of the open receipt, kept so that
    // a save repeated after a failure does not report the receipt twice.
    QString m_umicoExtId;
    QUuid m_umicoFisGuid;
    // The cheque states the head office took for the open receipt: put back
    // when the save does not happen, kept while a device has the receipt so
    // that the repeated save does not send them again.
    THediyeCekiDegisiklikleri m_cekDegisiklikleri;
    QUuid m_cekFisGuid;
};
