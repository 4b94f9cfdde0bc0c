#pragma once

#include <functional>

#include <QString>

#include "CustomerDialogs.h"
#include "CustomerOnReceipt.h"
#include "DocumentCodes.h"
#include "HeadOfficePoints.h"
#include "SalePosting.h"

class TSatisBelgesi;

// Whether the sales menu stays on screen after an item.
enum class TMenuSonu { Kapanir, AcikKalir };

// The document type after the "Fatura Tipi" choice: even types are
// VAT-inclusive, odd ones exclusive; other values stay.
int FaturaTipineGoreBelgeTipi(int iBelgeTipi, TFaturaTipi tip);

// A collection QR code as the collection slip takes it.
struct TQRTahsilat
{
    int iClientRef = 0;
    QString strClientCode;
    QString strClientDef;
    QString strSalesmanCode;
    QString strDocumentNumber;
    QString strNote;
    double fltAmount = 0;
    int iOperationType = 0;
};

// What the menu's items need of the sales screen and of the dialogs of other
// subsystems. An empty hook does nothing (or answers as if cancelled).
struct TSatisMenusuEkrani
{
    TSatisMenusuEkrani();

    // True when the right is denied (its message shown).
    std::function<bool(int hak)> HakYok;

    // Hold and cancel
    std::function<TSatisSonlandirmaEkrani()> Sonlandirma; // the screen's fields for the posting
    std::function<void()> ClearAll;
    std::function<void()> BekleyenVerileriIsle;
    std::function<bool()> EftPosaGonderildi; // the device holds the open receipt
    std::function<bool(TSatisBelgesi &, const QString &belgeNo)> MaliCihazdaIptal;

    // Gift cards: the item, the definition and the date checks, then the dialog.
    std::function<bool(bool iade)> HediyeKartiAcilabilirMi;
    std::function<void()> HediyeKartiAc;
    std::function<void()> HediyeKartiIadeEt;

    // QR collection and the collection slip it fills
    std::function<bool(TQRTahsilat &)> QRKodIleTahsilat;
    std::function<void(const TQRTahsilat &)> TahsilatFormAcQR;

    // Items of other subsystems
    std::function<TMenuSonu()> BelgeGetir;
    std::function<TMenuSonu()> SatisKopyala;
    std::function<void(int tur)> KasaGirisCikisFisi; // 1 in, 2 out
    std::function<void()> YazdirMenusu;
    std::function<void(QString &barkod)> TadilatIslemi;
    std::function<bool()> SistemTarihiGuncelMi;
    std::function<void()> TadilatFisiTeslimEt;

    // Receipt to invoice
    std::function<TFaturaTipi()> FaturaTipiSec;
    std::function<bool(TSecilenMusteri &)> MusteriKartiGetir;
    std::function<void(const QString &kartNo, TMerkezPuanBakiyesi &)> PuanBakiyesiGetir;
    std::function<QString()> MusteriKartNo; // edtCustCardNo
    std::function<void(const TMusteriAlanlari &)> MusteriAlanlariniGoster;
    std::function<void(const QString &)> FaturaNoKutusunaYaz; // edtFaturaNoBilgi
    std::function<void()> FaturaNoBilgisiniGetir;
    std::function<void()> MusteriDisplayPanelGuncelle;
    bool Vuk507Terminali = false;
    bool FisiFaturayaAktarEtkin = true; // the item's label, as the menu shows it
};

// The items of the sales menu on the open sale, without widgets. Each answers
// whether the menu stays open; refusals have told the cashier.
class TSatisMenusu
{
public:
    TSatisMenusu(TSatisBelgesi &belge, TSatisMenusuEkrani ekran);

    TSatisMenusuEkrani &Ekran() { return m_ekran; }
    const TMusteriAlanlari &MusteriAlanlari() const { return m_alanlar; }

    // "Fişi Faturaya Aktar" is on: ASKDOCTYPE not 0, or the VUK 507 terminal.
    static bool FisiFaturayaAktarAcikMi(bool vuk507Terminali);

    TMenuSonu BelgeBeklet();
    TMenuSonu BelgeIptali();
    TMenuSonu BelgeGetir();
    TMenuSonu SatisKopyala();
    TMenuSonu HediyeKarti(bool iade);
    TMenuSonu KasaNakit(int tur);
    TMenuSonu Yazdir();
    TMenuSonu TadilatFisiGir(QString &strTadilatFisBarkodu);
    TMenuSonu TadilatFisiTeslimEt();
    TMenuSonu FisiFaturayaAktar();
    TMenuSonu TemlikSatis();
    TMenuSonu TahsilatQR();

    // The number the model-8 print-and-cancel puts on the receipt.
    QString BelgeNumarasiBelirle() const;

private:
    bool BeklemeIptalKontrolleri(bool iptal);
    bool Sonlandir(int iCancelled);
    void FaturaTipiAdimi();
    void MusteriyiKoy(const TSecilenMusteri &kart);
    void MusteriyiKaldir();

    TSatisBelgesi &m_belge;
    TSatisMenusuEkrani m_ekran;
    TMusteriAlanlari m_alanlar;
};
