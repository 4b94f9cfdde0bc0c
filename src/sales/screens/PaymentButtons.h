#pragma once

#include <functional>

#include <QString>

class MemTable;
class TSatisBelgesi;

// What the payment buttons need of the screen that shows the sale. Every hook may
// be left empty; it then does nothing (or reads 0).
struct TOdemeButonlariEkrani
{
    std::function<void()> GirisAlaninaOdaklan; // focus `edtEntrance`
    std::function<void()> GirisAlaniniTemizle; // clear `edtEntrance`
    // The balance and risk limit shown for the receipt's customer.
    std::function<double()> MusteriBakiyesi;
    std::function<double()> MusteriRiskLimiti;
    // The customer display (place, text, currency code, unit price, net total).
    std::function<void(int, const QString &, const QString &, double, double)> DisplayeVeriGonder;
    // Deletes the journal line of a line row being removed from `dxMemSatis` (its RecId).
    std::function<void(int)> GeciciSatiriSil;
    // The save button's handler, which the sub-total runs after the cash payment.
    std::function<void()> KaydetTikla;
    // The default card's number that the screen keeps (the `VAT` of its `BV_CARDS`
    // row, 0 when none): `BNBRANCHNO` of an automatic card payment.
    std::function<int()> VarsayilanKartNumarasi;
};

// The payment buttons "Ara Toplam", "Nakit", "Kredi Kartı" and "Evrakla Ödeme" of a
// sale screen, without widgets. Each click routine adds the payment rows to
// `dxMemOdeme`, the separator and payment display rows to `dxMemSatis` (whose
// BeforePost mirrors them into the journal: a refused post takes the payment back),
// applies the rounding discount and leaves the sale in the payment state, in
// which a second payment does nothing. The screen wraps each call in
// RunButtonHandler, which disables the label and its panel while it runs.
class TOdemeButonlari
{
public:
    TOdemeButonlari(TSatisBelgesi &belge, TOdemeButonlariEkrani ekran);
    const TOdemeButonlariEkrani &Ekran() const { return m_ekran; }

    void lblPayment_AraToplamClick();
    void lblPayment_NakitClick();
    void lblPayment_KrediKartiClick();
    void lblPayment_EvraklaOdemeClick();
    // The rows the multi-payment screen returned (`sonuc`, its paid amount and
    // change): payment rows, display rows and their discounts, all in one journal
    // transaction. False when the journal refused the step: nothing of it is
    // kept, in memory or in the journal.
    bool ParcaliOdemeleriKaydet(MemTable &sonuc, double odenen, double paraUstu, bool taksit,
                                bool gonderilenVar);

    // The sale has an order line (`LINETYPE` 3) with a quantity above 0.
    bool SiparisSatiriVarMi() const;
    // A document discount or surcharge is on the sale: only closing is allowed. The
    // cashier has then been told, and the entry field is cleared and focused.
    bool BelgeAltiIslemVarMi();
    // Takes back the document-promotion discount line (the last line) after a
    // cancelled payment dialog, with the separator before it.
    void BelgePromosyonIndiriminiGeriAl();
    // Turns a points payment into a document discount of that rate.
    void PuanIndiriminiSatirlaraDagit(double oran);

    // The card rows: from the card dialog's results, or in the automatic card mode
    // for the default bank account. True when a payment was taken.
    bool KrediKartOdemDatasetEkle(double fltOdenen, double fltKur, const QString &strAciklama,
                                  const QString &strOdemePlanKodu, const QString &strDovizKodu,
                                  int iBankaHesapReferansi, int iDovizTipi, double fltDovizTutari);
    bool KrediKartOdemDatasetEkleOto();

    // For the save: gift-cheque discount lines become gift-cheque payments; what is
    // still to pay; the net total in the display currency.
    void HediyeCekiIndirimleriniOdemeyeCevir();
    double KalanOdemeTutari() const;
    double GosterimNetToplami() const;

private:
    struct Geri; // what a payment changed, to take it back when a post is refused

    bool AraToplamYetkiVeDurumKontrolu();
    // The checks cash and card share before any payment row is made.
    bool OdemeyeBaslanabilir(qint16 satisHakki, qint16 iadeHakki, int odemeTipi);
    void KartOdemesiniGrideYaz(Geri &geri, double tutar, double dovizTutari);
    bool RiskLimitiDurdurur();
    void YuvarlamaIndirimiUygula();
    void SondakiAyiraclariSil();
    // A cancelled dialog: the document promotion goes, the sub-total promotions
    // are removed as often as the button says.
    void IptalEdilenOdemeyiGeriAl(int araToplamKaldirmaSayisi);
    bool AyiraclariEkle(Geri &geri);
    bool GosterimSatiriEkle(Geri &geri, const QString &ad, double tutar, double dovizTutari,
                            const QString &dovizKodu, int dovizTipi);
    void Odaklan();
    void SatirSil();
    void GeriAl(Geri &geri);
    double NetToplam() const;
    int GosterimDovizTipi() const;
    bool GosterimYerelMi() const;
    double GosterimKuru() const;

    TSatisBelgesi &m_belge;
    TOdemeButonlariEkrani m_ekran;
};
