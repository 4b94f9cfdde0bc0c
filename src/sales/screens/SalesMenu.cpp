/*
 * Carries out the sale screen's menu actions on the open document, reaching the screen and other
 * modules through the callbacks in TSatisMenusuEkrani. An action first tests its conditions, such
 * as a user right or whether a sale is on the screen, and returns a TMenuSonu that tells the
 * caller to close the menu or leave it open. Hold and cancel share their checks and the closing
 * step in Sonlandir. Turning a receipt into an invoice may pick a customer first, and then sets
 * the document type, has the number refreshed and recalculates the totals.
 */
#include "SalesMenu.h"

#include "DocumentNumbers.h"
#include "EInvoiceUsers.h"
#include "GiftCard.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "ReceiptSave.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"
#include "app/FormatSettings.h"
#include "app/Text.h"

// Types 0 to 7 come in pairs, the even one retail and the odd one wholesale. Type 5 made retail
// becomes 4 and type 4 made wholesale becomes 5, while a type outside the range, such as 9, comes
// back unchanged.
int FaturaTipineGoreBelgeTipi(int iBelgeTipi, TFaturaTipi tip)
{
    if (iBelgeTipi < 0 || iBelgeTipi > 7)
        return iBelgeTipi;
    const int cift = iBelgeTipi - iBelgeTipi % 2;
    return tip == ftToptan ? cift + 1 : cift;
}

// Fills in the callbacks that need no particular screen; the others are tested before use. HakYok
// is called without such a test, so it must stay set, and it answers true when the right is
// missing.
TSatisMenusuEkrani::TSatisMenusuEkrani()
    : HakYok([](int hak) { return CheckUserRight(qint16(hak), false, true); })
    , EftPosaGonderildi([] {
        const SessionValues &s = Session();
        return s.MaliSunucuModu && s.CASHREGISTERTYPE != 0 &&
               (MaliFisAcik.load() || IngenicoFisYarimKaldi.load());
    })
    , MaliCihazdaIptal(&MaliCihazdaBelgeyiIptalEt)
    , HediyeKartiAcilabilirMi(&HediyeKartiMenusuAcilabilirMi)
    , SistemTarihiGuncelMi(&::SistemTarihiGuncelMi)
    , PuanBakiyesiGetir(&MerkezdenPuanBakiyesiGetir)
{
}

TSatisMenusu::TSatisMenusu(TSatisBelgesi &belge, TSatisMenusuEkrani ekran)
    : m_belge(belge)
    , m_ekran(std::move(ekran))
{
}

bool TSatisMenusu::FisiFaturayaAktarAcikMi(bool vuk507Terminali)
{
    return !Session().AskDocTypeAcik || vuk507Terminali;
}

// ---------------------------------------------------------------------------
// Hold and cancel

bool TSatisMenusu::BeklemeIptalKontrolleri(bool iptal)
{
    // These checks serve both hold (false) and cancel (true), with the confirmation last so that
    // the user is not asked about something that would be refused. Each failing check shows its
    // own message.
    if (m_belge.IslemBostami()) {
        ShowWarningMessage(Tr("Ekranda satış yok."));
        return false;
    }
    if (!Session().ApproveTypeAcik && m_belge.iBelgeninOnayDurumu == odOnaylandi) {
        ShowNoticeMessage(iptal ? Tr("Ödemesi onaylanmış belge iptal edilemez.")
                                : Tr("Ödemesi onaylanmış belge bekletilemez."));
        return false;
    }
    MemTable &o = m_belge.dxMemOdeme;
    if (o.Active() && o.Locate(QStringLiteral("TYPE_"), int(otHediyeCeki))) {
        ShowWarningMessage(iptal ? Tr("Hediye çeki ödemesi olan belgeler iptal edilemez. Hediye "
                                      "çek ödemesi silinmelidir.")
                                 : Tr("Hediye çeki ödemesi olan belgeler bekletilemez. Hediye "
                                      "çek ödemesi silinmelidir."));
        return false;
    }
    // Applies to hold alone, because BelgeIptali cancels the receipt on the device itself.
    if (!iptal && m_ekran.EftPosaGonderildi && m_ekran.EftPosaGonderildi()) {
        ShowNoticeMessage(Tr("EFT Pos cihazına gönderilmiş belge bekletilemez."));
        return false;
    }
    return AskConfirmation(iptal ? Tr("Belge iptal edilecektir.")
                                 : Tr("Belge beklemeye alınacaktır.")) == mrYes;
}

// iCancelled tells the save whether the document is held or cancelled. When the save fails, the
// method returns before ClearAll and the sale stays on the screen.
bool TSatisMenusu::Sonlandir(int iCancelled)
{
    TSatisSonlandirmaEkrani ekran =
        m_ekran.Sonlandirma ? m_ekran.Sonlandirma() : TSatisSonlandirmaEkrani();
    int iSTFicheRef = 0;
    if (!LokalSatisSonlandir(m_belge, ekran, iCancelled, iSTFicheRef, true, false, true,
                             TCihazSonuclari()))
        return false;
    m_belge.SatisDurumu = 0;
    if (m_ekran.ClearAll)
        m_ekran.ClearAll();
    // Staged data is processed last: the data module waits while a sale is open, so the document
    // must be emptied first.
    if (m_ekran.BekleyenVerileriIsle)
        m_ekran.BekleyenVerileriIsle();
    return true;
}

TMenuSonu TSatisMenusu::BelgeBeklet()
{
    if (m_ekran.HakYok(8))
        return TMenuSonu::Kapanir;
    if (BeklemeIptalKontrolleri(false))
        Sonlandir(bkBekletildi);
    return TMenuSonu::Kapanir;
}

TMenuSonu TSatisMenusu::BelgeIptali()
{
    if (m_ekran.HakYok(9))
        return TMenuSonu::Kapanir;
    if (!BeklemeIptalKontrolleri(true))
        return TMenuSonu::Kapanir;
    // The device first: a receipt it still holds must not be left open there.
    if (m_ekran.MaliCihazdaIptal && !m_ekran.MaliCihazdaIptal(m_belge, BelgeNumarasiBelirle()))
        return TMenuSonu::Kapanir;
    Sonlandir(bkIptalEdildi);
    return TMenuSonu::Kapanir;
}

// Picks the number series by document type, paper type, customer and session settings; the first
// branch that fits wins. With e-archive on, a type 0 invoice takes the e-archive series for a
// customer 25 who is no e-invoice user, and the plain invoice series without a customer. A
// combination that no branch covers returns an empty string.
QString TSatisMenusu::BelgeNumarasiBelirle() const
{
    const SessionValues &s = Session();
    const int t = m_belge.FBelgeTipi;
    const int k = m_belge.FEvrakTipi;
    const int c = m_belge.iMusteriKartReferansi;
    Database *db = m_belge.LokalBaglanti();
    const QString ayrac;
    const QString kartNo = m_ekran.MusteriKartNo ? m_ekran.MusteriKartNo() : QString();
    if (!m_belge.strFaturaBelgeNo.isEmpty() && !kartNo.trimmed().isEmpty())
        return m_belge.strFaturaBelgeNo;
    // Tested before the receipt branch, so an e-invoice customer gets the e-invoice series even
    // when the paper type is a receipt.
    if (s.EInvCustFicheTypeAcik && t < 2 && c > 0 && EFaturaKullanicisiMi(c))
        return EFaturaBelgeNoGetir(ayrac, db);
    if (t < 2 && k == evFis)
        return FisBelgeNoGetir(ayrac, db);
    if (s.EArchiveUserAcik) {
        if (t < 2 && k == evFatura && c > 0)
            return EArsivBelgeNoGetir(ayrac, db);
        if (t == 0 && k == evFatura && c == 0)
            return FaturaBelgeNoGetir(ayrac, db);
        if (t == 1 && k == evFatura && c == 0)
            return ToptanFaturaBelgeNoGetir(ayrac, db);
    } else {
        if (t == 0 && k == evFatura)
            return FaturaBelgeNoGetir(ayrac, db);
        if (t == 1 && k == evFatura)
            return ToptanFaturaBelgeNoGetir(ayrac, db);
    }
    if (t == 4 || t == 5)
        return IrsaliyeBelgeNoGetir(ayrac, db);
    if (IadeBelgeTipiMi(t))
        return IadeBelgeNoGetir(ayrac, db);
    return QString();
}

// ---------------------------------------------------------------------------
// Items that need no open sale, or belong to other screens

TMenuSonu TSatisMenusu::BelgeGetir()
{
    // Fetching uses the same right as holding. The menu stays open when the right or the system
    // date stops it, and closes when a sale is on the screen.
    if (m_ekran.HakYok(8))
        return TMenuSonu::AcikKalir;
    if (!m_belge.IslemBostami()) {
        ShowNoticeMessage(Tr("Ekranda işlem varken belge getirilemez."));
        return TMenuSonu::Kapanir;
    }
    if (m_ekran.SistemTarihiGuncelMi && !m_ekran.SistemTarihiGuncelMi())
        return TMenuSonu::AcikKalir;
    return m_ekran.BelgeGetir ? m_ekran.BelgeGetir() : TMenuSonu::AcikKalir;
}

TMenuSonu TSatisMenusu::SatisKopyala()
{
    if (!m_belge.IslemBostami()) {
        ShowNoticeMessage(Tr("Ekranda işlem varken satış kopyalanamaz."));
        return TMenuSonu::Kapanir;
    }
    if (m_ekran.SistemTarihiGuncelMi && !m_ekran.SistemTarihiGuncelMi())
        return TMenuSonu::AcikKalir;
    if (m_ekran.HakYok(129))
        return TMenuSonu::AcikKalir;
    return m_ekran.SatisKopyala ? m_ekran.SatisKopyala() : TMenuSonu::AcikKalir;
}

TMenuSonu TSatisMenusu::HediyeKarti(bool iade)
{
    // The refund pays money out, so it asks for the same right as the sale.
    if (m_ekran.HakYok(23))
        return TMenuSonu::Kapanir;
    if (!m_belge.IslemBostami()) {
        ShowNoticeMessage(iade ? Tr("Ekranda işlem varken hediye kartı iade edilemez.")
                               : Tr("Ekranda işlem varken hediye kartı açılamaz."));
        return TMenuSonu::Kapanir;
    }
    if (m_ekran.HediyeKartiAcilabilirMi && !m_ekran.HediyeKartiAcilabilirMi(iade))
        return TMenuSonu::Kapanir;
    const auto &ac = iade ? m_ekran.HediyeKartiIadeEt : m_ekran.HediyeKartiAc;
    if (ac)
        ac();
    return TMenuSonu::Kapanir;
}

// A `tur` of 1 is cash in and needs right 12; another value is cash out and needs right 13. It is
// handed on unchanged to the voucher callback.
TMenuSonu TSatisMenusu::KasaNakit(int tur)
{
    if (m_ekran.HakYok(tur == 1 ? 12 : 13))
        return TMenuSonu::Kapanir;
    if (!m_belge.IslemBostami()) {
        ShowNoticeMessage(tur == 1 ? Tr("Ekranda işlem varken kasa nakit giriş işlemi yapılamaz.")
                                   : Tr("Ekranda işlem varken kasa nakit çıkış işlemi yapılamaz."));
        return TMenuSonu::Kapanir;
    }
    if (m_ekran.KasaGirisCikisFisi)
        m_ekran.KasaGirisCikisFisi(tur);
    return TMenuSonu::Kapanir;
}

TMenuSonu TSatisMenusu::Yazdir()
{
    if (m_ekran.HakYok(131))
        return TMenuSonu::AcikKalir;
    if (m_ekran.YazdirMenusu)
        m_ekran.YazdirMenusu();
    return TMenuSonu::Kapanir;
}

TMenuSonu TSatisMenusu::TadilatFisiGir(QString &strTadilatFisBarkodu)
{
    if (m_belge.IslemBostami()) {
        ShowWarningMessage(Tr("Ekranda satış yok."));
        return TMenuSonu::Kapanir;
    }
    QString barkod;
    if (m_ekran.TadilatIslemi)
        m_ekran.TadilatIslemi(barkod);
    // The caller's barcode is replaced just when the alteration returned one, so coming back
    // without a barcode keeps the earlier value.
    if (!barkod.trimmed().isEmpty())
        strTadilatFisBarkodu = barkod;
    return TMenuSonu::Kapanir;
}

TMenuSonu TSatisMenusu::TadilatFisiTeslimEt()
{
    if (!m_belge.IslemBostami()) {
        ShowNoticeMessage(Tr("Ekranda işlem varken tadilat fişi teslim edilemez."));
        return TMenuSonu::Kapanir;
    }
    if ((!m_ekran.SistemTarihiGuncelMi || m_ekran.SistemTarihiGuncelMi()) &&
        m_ekran.TadilatFisiTeslimEt)
        m_ekran.TadilatFisiTeslimEt();
    return TMenuSonu::Kapanir;
}

// The conditions are tested before the document changes, so a refusal leaves its paper type as it
// was. A customer card and the retail invoice type are both required.
TMenuSonu TSatisMenusu::TemlikSatis()
{
    if (!Session().TemlikAcik)
        return TMenuSonu::AcikKalir;
    if (m_belge.iMusteriKartReferansi == 0) {
        ShowNoticeMessage(Tr("Temlik satışı yalnız müşteri kartlı satışlarda yapılabilir."));
        return TMenuSonu::AcikKalir;
    }
    if (m_belge.FBelgeTipi != btPerakendeSatisFaturasi) {
        ShowNoticeMessage(Tr("Temlik satışı için belge tipinin perakende satış faturası "
                             "seçilmesi gerekmektedir."));
        return TMenuSonu::AcikKalir;
    }
    m_belge.FEvrakTipi = evTemlik;
    m_belge.BelgeTipiniLabeleYazdir();
    return TMenuSonu::Kapanir;
}

// The callbacks run left to right: the QR read fills `qr`, and the collection form opens with it
// when the read succeeded.
TMenuSonu TSatisMenusu::TahsilatQR()
{
    if (m_ekran.HakYok(117))
        return TMenuSonu::AcikKalir;
    TQRTahsilat qr;
    if (m_ekran.QRKodIleTahsilat && m_ekran.QRKodIleTahsilat(qr) && m_ekran.TahsilatFormAcQR)
        m_ekran.TahsilatFormAcQR(qr);
    return TMenuSonu::AcikKalir;
}

// ---------------------------------------------------------------------------
// Receipt to invoice

void TSatisMenusu::FaturaTipiAdimi()
{
    // Retail is taken when the screen offers no choice. The type is set before the number is
    // fetched, so the callback sees the new one. Callers set FEvrakTipi beforehand and recalculate
    // afterwards.
    const TFaturaTipi tip = m_ekran.FaturaTipiSec ? m_ekran.FaturaTipiSec() : ftPerakende;
    m_belge.FBelgeTipi = quint8(FaturaTipineGoreBelgeTipi(m_belge.FBelgeTipi, tip));
    if (m_ekran.FaturaNoBilgisiniGetir)
        m_ekran.FaturaNoBilgisiniGetir();
    m_belge.BelgeTipiniLabeleYazdir();
}

// The customer references are cleared and the paper type reset before the number is refreshed,
// because the choice of number depends on both. The display fields start blank, leaving the status
// label as the one filled in.
void TSatisMenusu::MusteriyiKaldir()
{
    TSatisBelgesi &b = m_belge;
    m_alanlar = TMusteriAlanlari();
    b.iMusteriKartCariRef = 0;
    b.iMusteriKartCrmRef = 0;
    b.iMusteriKartCrmTipi = 0;
    b.iMusteriKartReferansi = 0;
    b.FBelgeDurumu = bdKapali;
    b.EvrakTipiniDefaultaCek();
    if (m_ekran.FaturaNoBilgisiniGetir)
        m_ekran.FaturaNoBilgisiniGetir();
    m_alanlar.lblBelgeDurumu = Tr("Belge Durumu") + QStringLiteral(" : ") + Tr("Kapalı");
    if (m_ekran.MusteriAlanlariniGoster)
        m_ekran.MusteriAlanlariniGoster(m_alanlar);
    if (m_ekran.MusteriDisplayPanelGuncelle)
        m_ekran.MusteriDisplayPanelGuncelle();
}

// Copies the card to the document and to the display fields, then turns the document into an
// invoice. The recalculation comes last, once the invoice type is settled.
void TSatisMenusu::MusteriyiKoy(const TSecilenMusteri &kart)
{
    TSatisBelgesi &b = m_belge;
    const SessionValues &s = Session();
    m_alanlar = TMusteriAlanlari();
    m_alanlar.edtCustName = kart.strMusteriAdi + QStringLiteral(" ") + kart.strMusteriSoyadi;
    m_alanlar.edtCustCardNo = kart.strMusteriKartNo;
    b.iMusteriKartCariRef = kart.iMusteriLogoReferansi;
    b.iMusteriKartCrmRef = kart.iMusteriCrmReferansi;
    b.iMusteriKartReferansi = kart.iMusteriReferansi;
    b.iMusteriKartCrmTipi = kart.iMusteriKartTipi;
    m_alanlar.edtMusteriTipi = MusteriTipiMetni(kart.iMusteriKartTipi);
    // A card without a real reference gives 1 and a customer gives 2; Sonlandir sets 0 once the
    // sale is closed.
    b.SatisDurumu = kart.iMusteriReferansi < 1 ? 1 : 2;
    m_alanlar.lblBelgeDurumu = Tr("Belge Durumu") + QStringLiteral(" : ") +
                               (b.FBelgeDurumu == bdAcik ? Tr("Açık") : Tr("Kapalı"));

    const QString kartNo = kart.strMusteriKartNo.trimmed();
    if (!kartNo.isEmpty()) {
        // The head office down leaves zeros (its message shown); the conversion goes on.
        TMerkezPuanBakiyesi puan;
        if (s.PointInfCntAcik && m_ekran.PuanBakiyesiGetir)
            m_ekran.PuanBakiyesiGetir(kartNo, puan);
        m_alanlar.edtPoint = FormatSettings::FormatFloat(s.MiktarGosterimFormati, puan.Puan);
        b.fltMevcutMusteriPuani = puan.Puan;
        double gosterilen = puan.PuanTutari;
        if (s.LOCALCURRTYPE > 0 && s.LOCALCURRTYPE != s.YerelParaBirimiTipi) {
            MemTable &g = b.dxMemDovizGrid;
            double kur = 0;
            if (g.Active() && g.Locate(QStringLiteral("CURRTYPE"), s.LOCALCURRTYPE))
                kur = g.FieldByName(QStringLiteral("CURRRATE")).AsFloat();
            gosterilen = RoundAmount(-2, BirimBasinaTutar(puan.PuanTutari, kur));
        }
        m_alanlar.edtPointPrice = FormatSettings::FormatFloat(s.TutarGosterimFormati, gosterilen);
        // The document keeps the amount as it came from the head office; the conversion touches
        // the displayed value alone.
        b.fltMevcutMusteriPuanTutari = puan.PuanTutari;
        m_alanlar.currEdtCariRiskLimiti = puan.KartLimiti;
        m_alanlar.edtCariBakiye = CariBakiyeMetni(puan.CariBakiye);
    }
    if (m_ekran.MusteriAlanlariniGoster)
        m_ekran.MusteriAlanlariniGoster(m_alanlar);
    if (!b.strFaturaBelgeNo.isEmpty() && !kartNo.isEmpty() && m_ekran.FaturaNoKutusunaYaz)
        m_ekran.FaturaNoKutusunaYaz(b.strFaturaBelgeNo);
    b.KDVYiDegistirVeYenidenHesapla();
    b.FEvrakTipi = evFatura;
    FaturaTipiAdimi();
    if (m_ekran.MusteriDisplayPanelGuncelle)
        m_ekran.MusteriDisplayPanelGuncelle();
    b.YenidenHesapla();
}

// A VUK 507 terminal or a document that already has a customer is converted directly. Otherwise a
// card is picked under right 128 and MusteriyiKoy does the conversion. The menu closes after these
// paths and stays open after a refusal or a cancelled pick.
TMenuSonu TSatisMenusu::FisiFaturayaAktar()
{
    TSatisBelgesi &b = m_belge;
    if (m_ekran.HakYok(130))
        return TMenuSonu::AcikKalir;
    if (!m_ekran.FisiFaturayaAktarEtkin)
        return TMenuSonu::AcikKalir;
    // A document that is already an e-invoice is left untouched, and the menu still closes.
    const auto donustur = [this, &b] {
        if (b.FEvrakTipi == evEFatura)
            return;
        b.FEvrakTipi = evFatura;
        FaturaTipiAdimi();
        b.YenidenHesapla();
    };
    // The VUK 507 terminal turns the receipt into an invoice first, customer or not;
    // the item ends there, so the type is never asked twice.
    if (m_ekran.Vuk507Terminali) {
        donustur();
        return TMenuSonu::Kapanir;
    }
    if (b.iMusteriKartReferansi != 0) {
        donustur();
        return TMenuSonu::Kapanir;
    }
    if (m_ekran.HakYok(128))
        return TMenuSonu::AcikKalir;
    TSecilenMusteri kart;
    if (!m_ekran.MusteriKartiGetir || !m_ekran.MusteriKartiGetir(kart)) {
        const QString kartNo = m_ekran.MusteriKartNo ? m_ekran.MusteriKartNo() : QString();
        if (!b.strFaturaBelgeNo.isEmpty() && !kartNo.trimmed().isEmpty() &&
            m_ekran.FaturaNoBilgisiniGetir)
            m_ekran.FaturaNoBilgisiniGetir();
        b.BelgeTipiniLabeleYazdir();
        return TMenuSonu::AcikKalir;
    }
    if (kart.boolCariIptal) {
        MusteriyiKaldir();
        return TMenuSonu::AcikKalir;
    }
    // A card closed to sales is refused for sale types; other document types still go on.
    if (kart.iSatisDurumu == 1 && SatisBelgeTipiMi(b.FBelgeTipi)) {
        ShowNoticeMessage(Tr("Bu müşteri kartı satışa kapalıdır. İşleme devam edilemez."));
        return TMenuSonu::AcikKalir;
    }
    MusteriyiKoy(kart);
    return TMenuSonu::Kapanir;
}
