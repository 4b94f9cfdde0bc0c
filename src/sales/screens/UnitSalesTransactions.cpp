/*
 * Runs the sales screen of the till around one TSatisBelgesi, which holds the sale and its
 * in-memory tables. The constructor wires the widgets, then builds the line entry, journal,
 * payment, saving, operation and customer objects, which reach the screen through hooks made of
 * lambdas. Label clicks go through a map from label name to handler, and shortcut keys click the
 * same labels. Typed input enters through the event filter on the entry field, and SatisaHazirla
 * opens a sale before lines are added. A receipt left in the journal is reloaded on show, before
 * any new sale may start.
 */
#include "UnitSalesTransactions.h"
#include "localizer/Localizer.h"
#include "ui_UnitSalesTransactions.h"

#include "GiftCard.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include "CancelSlip.h"
#include "Connections.h"
#include "CurrencyGrid.h"
#include "CurrencyLookups.h"
#include "CustomerOnReceipt.h"
#include "DeviceParameters.h"
#include "ECRConnectCashBox.h"
#include "ECRUtility.h"
#include "UnitCheckCenterConnection.h"
#include "UnitQuickReturn.h"
#include "EntryParsing.h"
#include "GiftCheques.h"
#include "HandTerminalOrder.h"
#include "ErrorDispatcher.h"
#include "ExchangeWorkers.h"
#include "ItemPricing.h"
#include "LineAdd.h"
#include "LineCancel.h"
#include "LinePromotions.h"
#include "OperationButtons.h"
#include "PaymentButtons.h"
#include "PaymentPorts.h"
#include "PaymentServices.h"
#include "PrintRequests.h"
#include "SlipForms.h"
#include "ReceiptJournal.h"
#include "ReceiptNumbers.h"
#include "ReceiptPrint.h"
#include "ReceiptSave.h"
#include "SaleDevice.h"
#include "UnitActivationList.h"
#include "DocumentDiscounts.h"
#include "LookupQuery.h"
#include "UnitEditDiscount.h"
#include "UnitCustomerDisplayPanel.h"
#include "UnitLineDescription.h"
#include "UnitOnlineScale.h"
#include "UnitPrintMenu.h"
#include "AutoReceiptFile.h"
#include "SalesMenu.h"
#include "SalesMenuEntries.h"
#include "UnitCollectionWithQR.h"
#include "UnitGiftCard.h"
#include "UnitSelectShipInfo.h"
#include "UnitSerialNoEntrance.h"
#include "UnitWholeSaleOrRetail.h"
#include "UnitTradeGroupList.h"
#include "UnitViewItemSerial.h"
#include "UnitUnitPrice.h"
#include "UnitItemImageView.h"
#include "UnitVariantList.h"
#include "UserRights.h"
#include "DateUtils.h"
#include "GridView.h"
#include "HeadOfficeProbe.h"
#include "LabelButton.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "RoutinesPictures.h"
#include "SalesGrid.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "app/Clock.h"
#include "app/FormatSettings.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "sound/SoundPlayer.h"
#include "vuk/VukTypes.h"

namespace {

// The screen that Instance() and the payment ports answer with. FormCreate sets it; closing and
// destruction clear it if it still points to the screen that is going away.
TformSalesTransactions *g_formSalesTransactions = nullptr;

// The pause runs from the answer of one probe to the start of the next, since the timer is started
// when an answer arrives and stopped when it fires.
constexpr int kProbAraligiMs = 20000;
// Also the step between tabs: EtiketleriBagla computes the first line of a tab with the same 20,
// so the two must change together.
constexpr int kPluTusSayisi = 20;
// Must not be positive: lblPluGeneralClick takes a tag above 0 for a variant reference. An empty
// key has this tag and an empty hint, so clicking it does nothing.
constexpr int kBosPluTag = -99;
const QColor kPanelRengi(215, 107, 0);
// Widths at scale 1. The last entry is not used for drawing, because the sixth panel takes what is
// left: the first five add up to 850, so on a bar 1024 pixels wide it gets 174.
const int kPanelGenislikleri[] = {30, 160, 110, 250, 300, 260};

QPixmap BaglantiResmi(const QColor &color)
{
    // The disc is 18 pixels wide in a 24-pixel image, which leaves 3 pixels on each side for the
    // outline and its smoothed edge.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color.darker(150), 1.5));
    p.setBrush(color);
    p.drawEllipse(QRectF(3, 3, 18, 18));
    return pixmap;
}

QString BelgeDurumuMetni(TBelgeDurumu durum)
{
    return Tr("Belge Durumu") + QStringLiteral(" : ") +
           (durum == bdAcik ? Tr("Açık") : Tr("Kapalı"));
}

// The sales console's shortcut operations: the action's name, the session's key
// text and the handler.
struct KisayolIslemi
{
    const char *actionName;
    // A pointer to the session field, so KisayolTuslariniAta reads the key text valid at the time
    // of the show.
    QString SessionValues::*key;
    void (TformSalesTransactions::*handler)();
};

// The handlers press labels and hold no logic of their own. The action name is also the object
// name under which KisayolTuslariniAta finds and replaces an earlier action.
const KisayolIslemi kKisayolIslemleri[] = {
    {"Kisayol_SatisKonsolu_Urun", &SessionValues::Kisayol_SatisKonsolu_Urun,
     &TformSalesTransactions::ActionLstUrunClick},
    {"Kisayol_SatisKonsolu_Cari", &SessionValues::Kisayol_SatisKonsolu_Cari,
     &TformSalesTransactions::ActionLstCariClick},
    {"Kisayol_SatisKonsolu_Menu", &SessionValues::Kisayol_SatisKonsolu_Menu,
     &TformSalesTransactions::ActionLstMenuClick},
    {"Kisayol_SatisKonsolu_OdemeleriSil", &SessionValues::Kisayol_SatisKonsolu_OdemeleriSil,
     &TformSalesTransactions::ActionLstOdemeleriSilClick},
    {"Kisayol_SatisKonsolu_UrunIptal", &SessionValues::Kisayol_SatisKonsolu_UrunIptal,
     &TformSalesTransactions::ActionLstUrunIptalClick},
    {"Kisayol_SatisKonsolu_SonUrunIptal", &SessionValues::Kisayol_SatisKonsolu_SonUrunIptal,
     &TformSalesTransactions::ActionLstSonUrunIptalClick},
    {"Kisayol_SatisKonsolu_Indirim", &SessionValues::Kisayol_SatisKonsolu_Indirim,
     &TformSalesTransactions::ActionLstIndirimClick},
    {"Kisayol_SatisKonsolu_HizliIade", &SessionValues::Kisayol_SatisKonsolu_HizliIade,
     &TformSalesTransactions::ActionLstIadeClick},
    {"Kisayol_SatisKonsolu_HareketOzelkod", &SessionValues::Kisayol_SatisKonsolu_HareketOzelkod,
     &TformSalesTransactions::ActionLstIadeOzelkodClick},
    {"Kisayol_SatisKonsolu_Masraf", &SessionValues::Kisayol_SatisKonsolu_Masraf,
     &TformSalesTransactions::ActionLstMasrafClick},
    {"Kisayol_SatisKonsolu_Satici", &SessionValues::Kisayol_SatisKonsolu_Satici,
     &TformSalesTransactions::ActionLstSaticiClick},
    {"Kisayol_SatisKonsolu_AraToplam", &SessionValues::Kisayol_SatisKonsolu_AraToplam,
     &TformSalesTransactions::ActionLstAraToplamClick},
    {"Kisayol_SatisKonsolu_EvraklaOdeme", &SessionValues::Kisayol_SatisKonsolu_EvraklaOdeme,
     &TformSalesTransactions::ActionLstEvraklaOdemeClick},
    {"Kisayol_SatisKonsolu_KrediKarti", &SessionValues::Kisayol_SatisKonsolu_KrediKarti,
     &TformSalesTransactions::ActionLstKrediKartiClick},
    {"Kisayol_SatisKonsolu_Nakit", &SessionValues::Kisayol_SatisKonsolu_Nakit,
     &TformSalesTransactions::ActionLstNakitClick},
    {"Kisayol_SatisKonsolu_Kaydet", &SessionValues::Kisayol_SatisKonsolu_Kaydet,
     &TformSalesTransactions::ActionLstKaydetClick},
    {"Kisayol_SatisKonsolu_Adet", &SessionValues::Kisayol_SatisKonsolu_Adet,
     &TformSalesTransactions::ActionLstAdetClick},
    {"Kisayol_SatisKonsolu_FiyatGor", &SessionValues::Kisayol_SatisKonsolu_FiyatGor,
     &TformSalesTransactions::ActionLstFiyatGorClick},
};

} // namespace

TformSalesTransactions::TformSalesTransactions(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformSalesTransactions>())
    , m_belge(std::make_unique<TSatisBelgesi>(etNormalSatis))
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    resize(1024, 768);
    lblInheritedMenuBar->setText(windowTitle());
    // These pointers are further names for widgets that the form owns. They are set before any
    // wiring, because the grid set-up and the hooks below use them.
    edtEntrance = ui->edtEntrance;
    edtToplam = ui->edtToplam;
    edtOdenen = ui->edtOdenen;
    edtParaUstu = ui->edtParaUstu;
    pnlEFatura = ui->pnlEFatura;
    pnlEArsiv = ui->pnlEArsiv;
    cxGrid2 = ui->cxGrid2;
    MemoReceivedMessage = ui->MemoReceivedMessage;
    imgResim1 = ui->imgResim1;
    // Position i - 1 holds lblPlu_i. A key missing from the form is stored as null to keep the
    // positions right, and PluSekmesiniDoldur skips it.
    for (int i = 1; i <= kPluTusSayisi; ++i)
        PluTuslari << findChild<LabelButton *>(QStringLiteral("lblPlu_%1").arg(i));
    // Index 0 is the picture for an answering head office and index 1 for a silent one;
    // DurumCubugunuCiz chooses by these positions.
    imgLstBaglanti[0] = BaglantiResmi(QColor(40, 170, 60));
    imgLstBaglanti[1] = BaglantiResmi(QColor(210, 40, 40));
    m_paneller = QStringList(6, QString());

    tmrMerkezBaglantiKontrol = new QTimer(this);
    tmrMerkezBaglantiKontrol->setObjectName(QStringLiteral("tmrMerkezBaglantiKontrol"));
    tmrMerkezBaglantiKontrol->setInterval(kProbAraligiMs);
    connect(tmrMerkezBaglantiKontrol, &QTimer::timeout, this,
            &TformSalesTransactions::tmrMerkezBaglantiKontrolTimer);
    TimerSesCal = new QTimer(this);
    TimerSesCal->setObjectName(QStringLiteral("TimerSesCal"));
    // The short delay lets the handler that added the line finish, so the sound starts from the
    // event loop and not in the middle of the entry.
    TimerSesCal->setInterval(1);
    connect(TimerSesCal, &QTimer::timeout, this, &TformSalesTransactions::TimerSesCalTimer);

    ui->StatusBar1->installEventFilter(this);
    edtEntrance->installEventFilter(this);
    connect(&m_belge->dxMemSatis, &MemTable::currentChanged, this,
            [this] { cxGridDBTableView1FocusedRecordChanged(); });
    connect(m_belge.get(), &TSatisBelgesi::BelgeTipiEtiketiDegisti, ui->lblBelgeTipi,
            &QLabel::setText);
    connect(m_belge.get(), &TSatisBelgesi::FiyatTipiEtiketiDegisti, ui->Label4, &QLabel::setText);
    connect(m_belge.get(), &TSatisBelgesi::ToplamSatisMiktariDegisti, ui->edtToplamSatisMiktari,
            &QLineEdit::setText);

    // The order matters. The grid is set up on tables that are already bound. Labels may get their
    // click handlers before the routines exist, because a click looks its operation up in
    // EtiketIslemleri at that moment. FormCreate comes last since it uses m_gunluk and
    // m_satirEkleme, which SatisRutinleriniKur creates.
    SatisTablolariniBagla(*m_belge);
    GridiKur();
    EtiketleriBagla();
    SatisRutinleriniKur();
    m_belge->MusteriKartNo = [this] { return ui->edtCustCardNo->text(); };
    FormCreate();
}

TformSalesTransactions::~TformSalesTransactions()
{
    // Repeats what FormClose undoes, for a screen destroyed without having been closed. The check
    // keeps a newer screen's registration from being wiped by an older one.
    if (g_formSalesTransactions == this)
        g_formSalesTransactions = nullptr;
    AcikSatisBelgesiKaydiniSil(m_belge.get());
    TformQuickReturn::SatisEkraniniKaydet(nullptr);
}

TformSalesTransactions *TformSalesTransactions::Instance()
{
    return g_formSalesTransactions;
}

void TformSalesTransactions::OdemePortlariniKur()
{
    // Every port asks the screen open at the time of the call.
    TOdemePortlari &p = OdemePortlari();
    const auto ekran = [] { return g_formSalesTransactions; };
    // With no screen open the ports answer neutrally: empty text, a limit of 0, false, or a
    // default-built posting structure; those without a result do nothing. The lambdas capture no
    // screen, so the ports may outlive one.
    p.SatisEkraniAcik = [ekran] { return ekran() != nullptr; };
    p.MusteriKartNo = [ekran] { return ekran() ? ekran()->ui->edtCustCardNo->text() : QString(); };
    p.CariBakiyeMetni = [ekran] {
        return ekran() ? ekran()->ui->edtCariBakiye->text() : QString();
    };
    p.CariRiskLimiti = [ekran] {
        return ekran() ? BakiyeMetniniSayiyaCevir(ekran()->ui->edtRiskLimit->text()) : 0.0;
    };
    p.SatisaHazirla = [ekran] { return ekran() && ekran()->SatisaHazirla(); };
    p.ClearAll = [ekran] {
        if (ekran())
            ekran()->ClearAll();
    };
    p.Sonlandirma = [ekran] {
        if (!ekran())
            return TSatisSonlandirmaEkrani();
        // The stored structure holds the screen's texts as they were at the last refresh, so they
        // are brought up to date before the structure is returned.
        ekran()->SonlandirmaDegerleriniYenile();
        return ekran()->m_kaydet->Ekran().Sonlandirma;
    };
    p.KartNoGoster = [ekran](const QString &kartNo) {
        if (ekran())
            ekran()->ui->edtCustCardNo->setText(kartNo);
    };
    p.BekleyenVerileriIsle = [ekran] {
        if (ekran() && ekran()->m_kaydet->Ekran().BekleyenVerileriIsle)
            ekran()->m_kaydet->Ekran().BekleyenVerileriIsle();
    };
}

void TformSalesTransactions::GridiKur()
{
    SatisGridiniKur(cxGrid2, *m_belge);
    // The column is turned into a field name here, so the click handlers do not depend on where
    // the column stands in the layout.
    connect(cxGrid2, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        cxGridDBTableView1CellClick(index.row(), cxGrid2->FieldOfColumn(index.column()));
    });
    connect(cxGrid2, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        cxGridDBTableView1CellDblClick(index.row(), cxGrid2->FieldOfColumn(index.column()));
    });
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    miTeslimHepsiniSec = pmGrid->addAction(Tr("Hepsini Seç"), this,
                                           &TformSalesTransactions::miTeslimHepsiniSecClick);
    miTeslimHepsiniSec->setObjectName(QStringLiteral("miTeslimHepsiniSec"));
    miTeslimHepsiniKaldir = pmGrid->addAction(Tr("Hepsini Kaldır"), this,
                                              &TformSalesTransactions::miTeslimHepsiniKaldirClick);
    miTeslimHepsiniKaldir->setObjectName(QStringLiteral("miTeslimHepsiniKaldir"));
    // For a scroll area this signal gives the position in viewport coordinates, hence the mapping
    // through viewport() and not through the grid itself.
    connect(cxGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmGrid->popup(cxGrid2->viewport()->mapToGlobal(pos)); });
    // Touching the grid hands the typing back to the entry field.
    cxGrid2->viewport()->installEventFilter(this);
    cxGrid2->horizontalHeader()->setSectionsClickable(true);
    connect(cxGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { GirisAlaninaDon(); });
    // After a grid layout operation the cashier goes on typing in the entry field.
    connect(GridTasarm1, &QMenu::triggered, this, [this] { GirisAlaninaDon(); });
}

void TformSalesTransactions::EtiketleriBagla()
{
    for (LabelButton *label : findChildren<LabelButton *>()) {
        const QString name = label->objectName();
        if (name.startsWith(QLatin1String("lblPluTab_"))) {
            const int tab = name.mid(10).toInt();
            label->SetClickHandler([this, tab] { PluSekmesiniDoldur((tab - 1) * 20 + 1); });
        } else if (name.startsWith(QLatin1String("lblPlu_"))) {
            label->SetClickHandler([this, label] { lblPluGeneralClick(label); });
        } else if (name == QLatin1String("imgDigerBilgiler")) {
            label->SetClickHandler([this] { imgDigerBilgilerClick(); });
        } else if (name == QLatin1String("imgFaturaAciklamasi")) {
            label->SetClickHandler([this] { imgFaturaAciklamasiClick(); });
        } else if (name == QLatin1String("imgRiskLimit")) {
            label->SetClickHandler([this] { imgRiskLimitClick(); });
        } else if (name == QLatin1String("imgResim1")) {
            label->SetClickHandler([this] { imgResim1Click(); });
        } else {
            // The name and not a handler is captured, so an operation may be put into the map
            // after this call or replaced later. A label without an entry stays inert.
            label->SetClickHandler([this, name] { EtiketTiklandi(name); });
        }
    }
}

void TformSalesTransactions::EtiketTiklandi(const QString &labelName)
{
    // Also called from code that has to act as if the label had been clicked, such as the seller
    // button hook and the clearing of payments.
    const auto it = EtiketIslemleri.constFind(labelName);
    if (it != EtiketIslemleri.constEnd() && *it)
        (*it)();
}

// ---------------------------------------------------------------------------
// Creation, show, close

void TformSalesTransactions::FormCreate()
{
    // The constructor has already run this, so a later call must not reset a sale that may be in
    // progress.
    if (Olusturuldu())
        return;
    TfmBasicForm::FormCreate();
    g_formSalesTransactions = this;
    // From here on other units can reach this sale; FormClose and the destructor withdraw both
    // registrations.
    AcikSatisBelgesiniKaydet(m_belge.get());
    TformQuickReturn::SatisEkraniniKaydet(m_belge.get(), m_gunluk->Ekran());
    TSatisBelgesi &b = *m_belge;
    b.boolVerilerAliniyor = false;
    // The default type is set before the two calls below, so that the label is written from the
    // new type and not from the one the object was built with.
    b.FBelgeTipi = quint8(Session().DEFAULTDOCTYPE);
    b.EvrakTipiniDefaultaCek();
    b.BelgeTipiniLabeleYazdir();
    TeraziTanimlariniYukle();
    b.FMalzemeTipi = mtAdetli;
    b.strSaticiKodu.clear();
    b.strIadeOzelkod.clear();
    b.strFaturaBelgeNo.clear();
    b.prv_strFaturaAciklamasi.clear();
    b.prv_strTicariIslemGrubu.clear();
    b.strTadilatFisBarkodu.clear();
    b.iBelgeninOnayDurumu = odOnayBekliyor;
    b.iHizliIadeFisReferansi = 0;
    b.guidHizliIadeControlGuid = QUuid();
    b.strHizliIadeExtId.clear();
    b.prv_dtSevkTarihi = QDateTime();
    b.FGirisTipi = gtSatis;
    ui->lblIslemTipi->setText(Tr("Satış"));
    // The state is set before its label is written, as the text is derived from the field.
    b.FBelgeDurumu = bdKapali;
    ui->lblBelgeDurumu->setText(BelgeDurumuMetni(b.FBelgeDurumu));
    b.FIadeSekli = isNormalIade;
    b.fltBelgeIndirimOrani = 0;
    b.boolBelgedeIndirimVar = false;
    b.boolBelgedeMasrafVar = false;
    b.boolFisKopyalandi = false;
    b.boolTaksitHareketiVarMi = false;
    b.boolAraToplamdaPromosyonUygulandi = false;
    b.strMobilSiparisDosyaAdi.clear();
    // The fiscal hand-off of the previous sale is forgotten.
    Session().MaliFisYazdirmaBelirsiz = false;
    Session().MaliFisYazdir = true;
    IngenicoFisYarimKaldi = false;
    VukHizliIadeDegerleriniTemizle();
}

void TformSalesTransactions::FormShow()
{
    TfmBasicForm::FormShow();
    const SessionValues &s = Session();
    TSatisBelgesi &b = *m_belge;
    // 0 means that no sale has begun. SatisaHazirla acts on this value: with 0 it runs the opening
    // steps, with anything else it returns at once.
    b.SatisDurumu = 0;
    PanelMetniniYaz(1, Tr("Brevon Ruvo ") + ProgramVersiyonuGetir());
    PanelMetniniYaz(2, s.CashierCode + QStringLiteral(" - ") + s.CashierName);
    KisayolTuslariniAta();
    SonVeriAlmaTarihiniYaz();
    PanelMetniniYaz(5, Tr("Satış Durumu") + QStringLiteral(" : ") + Tr("Satışa Hazır"));
    // Kept as the bare text of the fourth panel, to which SatisaHazirla later appends the time of
    // the cash box login.
    m_dorduncuPanelMetni = PanelMetni(3);
    MerkezBaglantiKontrolunuBaslat();
    edtEntrance->setFocus();
    b.GirilenMiktar = 1;
    ui->lblAmount->setText(QStringLiteral("1x"));
    // The currency rows must be in the table before the amounts are worked out on them.
    DovizGridiniDoldur();
    b.DovizGridiHesapla();
    QUuid bekleyenGuid;
    QString guidHatasi;
    // There are three outcomes: the read fails and new sales are blocked, a GUID is found and its
    // receipt is reloaded, or the GUID is null and nothing is pending. Without a local connection
    // the read is skipped.
    if (b.LokalBaglanti() && !BekleyenFisGuidiniOku(b.LokalBaglanti(), bekleyenGuid, guidHatasi)) {
        // The journal may hold a receipt: no new sale starts beside it.
        m_bekleyenYuklenemedi = true;
        WriteDebugLog(QStringLiteral("GuidCheck FormShow: ") + guidHatasi);
        ShowWarningMessage(Tr("Yarım kalan fiş okunamadı; yeni satış başlatılmadı.") +
                           QStringLiteral("\n") + guidHatasi);
    } else if (!bekleyenGuid.isNull()) {
        // Set before the reload, so the sale already carries the identity of the pending receipt
        // when its contents come back.
        b.tmpCONTROLGUID = bekleyenGuid;
        WriteDebugLog(QStringLiteral("GuidCheck tmp_har_Kaydet2: ") +
                      Dialect::GuidText(bekleyenGuid));
        BekleyenSatisiYukle();
    }
    KrediKartiKdvOraniAl();
    if (m_gunluk->MaliFisSorusunuSor()) {
        // The question came before the screen had the input; it takes it back.
        QTimer::singleShot(0, this, [this] {
            raise();
            activateWindow();
            edtEntrance->setFocus();
        });
    }
    EkranMesajiniGoster();
    FaturaNoBilgisiniGetir();
    b.BelgeTipiniLabeleYazdir();
    // With this setting the item picture takes the place of GroupBox2. The record-change handler
    // tests the same value and loads pictures in this mode alone.
    if (s.IMGPLACE == 1) {
        ui->GroupBox2->hide();
        imgResim1->show();
    }
    if (s.CustomerScrAcik && QGuiApplication::screens().size() > 1) {
        TMusteriDisplayKaynagi kaynak;
        kaynak.SatisEkrani = this;
        kaynak.dxMemSatis = &b.dxMemSatis;
        kaynak.dxMemTotals = &b.dxMemTotals;
        // The customer display keeps this function and may call it after the sales screen is gone.
        // The QPointer turns null when the screen is destroyed, and the answer is then an empty
        // record.
        kaynak.MusteriBilgisi = [ekran = QPointer<TformSalesTransactions>(this)] {
            if (!ekran)
                return TMusteriDisplayBilgisi();
            return TMusteriDisplayBilgisi{
                ekran->ui->edtCustName->text(), ekran->ui->edtCustCardNo->text(),
                ekran->ui->edtPoint->text(), ekran->ui->edtPointPrice->text()};
        };
        // Index 1 is the second monitor; the size test above guarantees that it exists.
        if (QWidget *display = TformCustomerDisplayPanel::MusteriDisplayPaneliniAc(kaynak))
            display->setGeometry(QGuiApplication::screens().at(1)->geometry());
    }
    PluSekmesiniDoldur(1);
}

void TformSalesTransactions::FormClose()
{
    if (!SesDosyasi(Session().SOUNDNAME).isEmpty())
        SoundPlayer::Current().Stop();
    TfmBasicForm::FormClose();
    tmrMerkezBaglantiKontrol->stop();
    TimerSesCal->stop();
    // Done at closing and not left to the destructor, so the ports and Instance() stop answering
    // with a closed screen that still exists.
    if (g_formSalesTransactions == this)
        g_formSalesTransactions = nullptr;
    AcikSatisBelgesiKaydiniSil(m_belge.get());
    TformQuickReturn::SatisEkraniniKaydet(nullptr);
    if (Session().CustomerScrAcik && QGuiApplication::screens().size() > 1) {
        // An error while closing the customer display is swallowed, because the main menu must
        // still be brought back below.
        try {
            TformCustomerDisplayPanel::MusteriDisplayEkraniniKapat();
        } catch (...) {
        }
    }
    // The main menu comes back when the sales screen is left.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->inherits("TformMain") && !w->isVisible())
            w->show();
    }
}

// ---------------------------------------------------------------------------
// A new sale

bool TformSalesTransactions::SatisaHazirla()
{
    // Answers true when a sale is under way or has just been opened, and false when none may
    // start. Callers ask before they add to the sale, so repeated calls have to be cheap and must
    // not clear anything once SatisDurumu has left 0.
    TSatisBelgesi &b = *m_belge;
    // The journal still holds the receipt that failed to reload: try it again
    // rather than let a new sale join it.
    if (m_bekleyenYuklenemedi) {
        // If the reload fails again, the new sale is refused. If it succeeds and brings back a
        // running sale, that sale is the one to continue; if it leaves SatisDurumu at 0, the
        // normal opening follows.
        BekleyenSatisiYukle();
        if (m_bekleyenYuklenemedi)
            return false;
        if (b.SatisDurumu != 0)
            return true;
    }
    if (b.SatisDurumu != 0)
        return true;
    if (!SistemTarihiGuncelMi())
        return false;
    FaturaNoBilgisiniGetir();
    // Either value marks the sale as open: 1 without a customer, 2 with one already chosen. It is
    // set after the date check, so a refused start leaves 0 and can be tried again.
    b.SatisDurumu = b.iMusteriKartReferansi <= 0 ? 1 : 2;
    // Keeps the customer fields when a customer was selected before the first line.
    ClearAll();
    b.strBaslangicSaati = Clock::CurrentNow().toString(QStringLiteral("HH:mm:ss"));
    b.boolTaksitHareketiVarMi = false;
    b.BelgeTipiniLabeleYazdir();
    // A cash box set to log in before every sale logs in here; its errors have
    // been shown and the sale goes on.
    if (Session().CashBoxModu && Session().CashBox.SatisOncesiBaglan) {
        try {
            CashBoxParametreleriniYukle();
            // The flag is raised for this one connection and lowered after the catch, so it falls
            // back after an exception too and does not colour later cash box calls.
            CashBoxSadeceGiris = true;
            TformECRConnectCashBOX::fnCashBoxCihazinaBaglan();
            const QString zaman = TformECRConnectCashBOX::SonCevrimiciZamani();
            // The text is rebuilt from the saved bare one, so each new login replaces the time in
            // brackets and does not add another.
            if (!zaman.isEmpty())
                PanelMetniniYaz(3, m_dorduncuPanelMetni + QStringLiteral(" (") + zaman +
                                       QStringLiteral(")"));
        } catch (...) {
        }
        CashBoxSadeceGiris = false;
    }
    return true;
}

void TformSalesTransactions::ClearAll()
{
    // Empties the tables and the marks of the current sale, but leaves SatisDurumu alone, since
    // SatisaHazirla sets it just before calling here.
    TSatisBelgesi &b = *m_belge;
    SatisTablolariniBosalt(b);
    b.FGirisTipi = gtSatis;
    ui->lblIslemTipi->setText(Tr("Satış"));
    b.boolBelgedeIndirimVar = false;
    b.boolBelgedeMasrafVar = false;
    b.boolFisKopyalandi = false;
    // Customer details are cleared when no customer is attached. With one attached, the name,
    // card, points and balance stay on the screen, which lets a customer be picked before the
    // first item.
    if (b.iMusteriKartReferansi == 0) {
        for (QLineEdit *edit : {ui->edtCustName, ui->edtCustCardNo, ui->edtMusteriTipi,
                                ui->edtPoint, ui->edtPointPrice, ui->edtCariBakiye})
            edit->clear();
        b.fltMevcutMusteriPuani = 0;
        b.fltMevcutMusteriPuanTutari = 0;
        ui->edtRiskLimit->setText(FormatSettings::FormatFloat(Session().TutarGosterimFormati, 0));
        TformCustomerDisplayPanel::MusteriDisplayPanelGuncelle();
    }
    // The currency table is filled again after the sale's tables were emptied above.
    DovizGridiniDoldur();
    ui->edtToplamSatisMiktari->clear();
    b.boolAraToplamdaPromosyonUygulandi = false;
}

// ---------------------------------------------------------------------------
// Status bar

QString TformSalesTransactions::PanelMetni(int panel) const
{
    // value() gives an empty string for an index outside the list, so no range check is needed
    // here.
    return m_paneller.value(panel);
}

void TformSalesTransactions::PanelMetniniYaz(int panel, const QString &text)
{
    if (panel < 0 || panel >= m_paneller.size())
        return;
    m_paneller[panel] = text;
    // The painting reads m_paneller; the property carries a copy of the same texts on the widget.
    // update() then asks for a repaint, which arrives as a paint event in eventFilter.
    ui->StatusBar1->setProperty(ControlMap::kPanelsProperty, m_paneller);
    ui->StatusBar1->update();
}

void TformSalesTransactions::SonVeriAlmaTarihiniYaz()
{
    const SessionValues &s = Session();
    QString text = Tr("Son Veri Alma Tarihi") + QStringLiteral(": ");
    if (s.dtSonVeriAlmaTarihi.isValid()) {
        // With calendar type 2 the date is converted on its own, so the time has to be formatted
        // and appended separately. An invalid date leaves the caption without a value.
        if (s.CALENDARTYPE == 2)
            text += ShamsiTariheCevir(s.dtSonVeriAlmaTarihi.date()) + QLatin1Char(' ') +
                    FormatSettings::TimeToStr(s.dtSonVeriAlmaTarihi.time());
        else
            text += FormatSettings::DateTimeToStr(s.dtSonVeriAlmaTarihi);
    }
    PanelMetniniYaz(4, text);
}

void TformSalesTransactions::DurumCubugunuCiz()
{
    // A QPainter on a widget is valid during that widget's paint event, so this must be called
    // from the paint branch of eventFilter and nowhere else.
    QPainter p(ui->StatusBar1);
    p.fillRect(ui->StatusBar1->rect(), palette().color(QPalette::Window));
    // The panels grow with the screen like the rest of it; a text that does
    // not fit its panel takes a smaller font instead of being cut.
    const double sx = YatayOlcek();
    // 11 pixels at scale 1, rounded: a font scale of 1.5 gives 16.5 and so 17. The lower bound
    // keeps a tiny scale from asking for a font of size 0.
    const int yaziBoyu = std::max(1, int(std::lround(11 * YaziOlcegi())));
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    const int height = ui->StatusBar1->height();
    int x = 0;
    for (int i = 0; i < 6; ++i) {
        // The last panel takes the remaining width, so rounding in the others leaves no gap at the
        // right edge. On a bar narrower than the first five panels the remainder would be negative
        // and is held at 0.
        const int width = i == 5 ? qMax(0, ui->StatusBar1->width() - x)
                                 : int(std::lround(kPanelGenislikleri[i] * sx));
        const QRect panel(x, 0, width, height);
        p.setPen(QColor(200, 200, 200));
        p.drawRect(panel.adjusted(0, 0, -1, -1));
        p.setPen(kPanelRengi);
        if (i == 0) {
            // The picture is chosen by comparing the panel's text with the one
            // MerkezBaglantiDurumuGeldi writes, so both places must use the same wording. Before
            // the first answer the text is empty and the red disc is drawn.
            const QPixmap &img = imgLstBaglanti[m_paneller[0] == Tr("Bağlantı var") ? 0 : 1];
            p.drawPixmap(panel.left() + 2, panel.top() + (height - img.height()) / 2, img);
        } else {
            const QRect oda = panel.adjusted(2, i == 5 ? 2 : 4, -2, 0);
            // The size is set back for each panel, because the loop below may have reduced it for
            // the previous one. Shrinking ends at 6 pixels even if the text is still too wide.
            font.setPixelSize(yaziBoyu);
            while (font.pixelSize() > 6 &&
                   QFontMetrics(font).horizontalAdvance(m_paneller[i]) > oda.width())
                font.setPixelSize(font.pixelSize() - 1);
            p.setFont(font);
            p.drawText(oda, (i == 5 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                       m_paneller[i]);
        }
        x += width;
    }
}

// ---------------------------------------------------------------------------
// Connection indicator

void TformSalesTransactions::MerkezBaglantiKontrolunuBaslat()
{
    // One probe at a time: the flag is raised here and lowered when the answer arrives, so a
    // second request in between is dropped.
    if (m_probSuruyor)
        return;
    m_probSuruyor = true;
    new TMerkezBaglantiKontrolThread(
        this, [this](bool basarili) { MerkezBaglantiDurumuGeldi(basarili); });
}

void TformSalesTransactions::MerkezBaglantiDurumuGeldi(bool basarili)
{
    m_probSuruyor = false;
    PanelMetniniYaz(0, basarili ? Tr("Bağlantı var") : Tr("Bağlantı yok"));
    // The timer is started by the answer and not by the request, so a head office that takes long
    // to answer stretches the interval and does not pile up probes.
    tmrMerkezBaglantiKontrol->start();
}

void TformSalesTransactions::tmrMerkezBaglantiKontrolTimer()
{
    // Makes the repeating timer act as a single shot; the answer to the probe starts it again.
    tmrMerkezBaglantiKontrol->stop();
    MerkezBaglantiKontrolunuBaslat();
}

// ---------------------------------------------------------------------------
// Item-found sound

QString TformSalesTransactions::SesDosyasi(const QString &name) const
{
    // The session's own folder goes before the program's Sounds folder. Callers treat an empty
    // result as having no sound to play.
    const QString folder = Session().SoundsFolder.isEmpty()
                               ? ProgramFolder::File(QStringLiteral("Sounds"))
                               : Session().SoundsFolder;
    return SoundPlayer::SoundFile(folder, name);
}

void TformSalesTransactions::UrunBulunduSesiniBaslat()
{
    // The Enter that added the line leaves no character behind in Qt, so there
    // is no pending keystroke to drop here.
    if (!SesDosyasi(Session().SOUNDNAME2).isEmpty())
        SoundPlayer::Current().Stop();
    // Starting a timer that is already running restarts it, so two lines added in quick succession
    // can lead to one sound.
    TimerSesCal->start();
}

void TformSalesTransactions::TimerSesCalTimer()
{
    // Off after one tick, so a missing sound does not keep a 1 ms timer running.
    TimerSesCal->stop();
    // Looked up at the tick, with the sound name the session holds at that moment.
    const QString file = SesDosyasi(Session().SOUNDNAME2);
    if (!file.isEmpty())
        SoundPlayer::Current().Play(file);
}

// ---------------------------------------------------------------------------
// Shortcut actions

void TformSalesTransactions::KisayolTuslariniAta()
{
    const SessionValues &s = Session();
    for (const KisayolIslemi &islem : kKisayolIslemleri) {
        const QString name = QString::fromLatin1(islem.actionName);
        // A screen shown again would otherwise hold two actions with the same key, and Qt fires
        // neither of them when a shortcut is ambiguous. This stands before the empty-key test, so
        // a key removed from the settings loses its action too.
        delete ActionListInherited->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
        const QString key = (s.*islem.key).trimmed();
        if (key.isEmpty())
            continue;
        auto *action = new QAction(ActionListInherited);
        action->setObjectName(name);
        // The portable form does not depend on the platform or on the language of the key names.
        action->setShortcut(QKeySequence::fromString(key, QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
        const auto handler = islem.handler;
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        // The parent given above settles ownership alone; without being added to a widget the
        // action would not react to its key.
        addAction(action);
    }
}

void TformSalesTransactions::KisayolEtiketineBas(const char *labelName)
{
    // The shortcut clicks the label and does not call the operation, so it takes the same path as
    // a click, and a disabled or missing label blocks it.
    auto *label = findChild<LabelButton *>(QLatin1String(labelName));
    boolKisayolTusunaBasildi = true;
    m_kisayol->Calistir([label] { return label && label->isEnabled(); },
                        [label] { label->click(); });
    // The flag takes over the helper's own state and is not simply cleared, so it agrees with
    // m_kisayol on whether a shortcut is still being carried out.
    boolKisayolTusunaBasildi = m_kisayol->CalisiyorMu();
}

// This handler and those after it know their label by its object name alone. Renaming a label in
// the form makes its lookup return null, and the shortcut then does nothing without any message.
void TformSalesTransactions::ActionLstUrunClick()
{
    KisayolEtiketineBas("lblOperation_Urun");
}
void TformSalesTransactions::ActionLstCariClick()
{
    KisayolEtiketineBas("lblOperation_Cari");
}
void TformSalesTransactions::ActionLstMenuClick()
{
    KisayolEtiketineBas("lblOperation_Menu");
}
void TformSalesTransactions::ActionLstOdemeleriSilClick()
{
    KisayolEtiketineBas("lblOperation_OdemeleriSil");
}
void TformSalesTransactions::ActionLstUrunIptalClick()
{
    KisayolEtiketineBas("lblOperation_UrunIptal");
}
void TformSalesTransactions::ActionLstSonUrunIptalClick()
{
    KisayolEtiketineBas("lblOperation_SonUrunIptal");
}
void TformSalesTransactions::ActionLstIndirimClick()
{
    KisayolEtiketineBas("lblOperation_Indirim");
}
void TformSalesTransactions::ActionLstIadeClick()
{
    KisayolEtiketineBas("lblOperation_Iade");
}
void TformSalesTransactions::ActionLstIadeOzelkodClick()
{
    KisayolEtiketineBas("lblOperation_IadeOzelkod");
}
void TformSalesTransactions::ActionLstMasrafClick()
{
    KisayolEtiketineBas("lblOperation_Masraf");
}
void TformSalesTransactions::ActionLstSaticiClick()
{
    KisayolEtiketineBas("lblOperation_Satici");
}
void TformSalesTransactions::ActionLstAraToplamClick()
{
    KisayolEtiketineBas("lblPayment_AraToplam");
}
void TformSalesTransactions::ActionLstEvraklaOdemeClick()
{
    KisayolEtiketineBas("lblPayment_EvraklaOdeme");
}
void TformSalesTransactions::ActionLstKrediKartiClick()
{
    KisayolEtiketineBas("lblPayment_KrediKarti");
}
void TformSalesTransactions::ActionLstNakitClick()
{
    KisayolEtiketineBas("lblPayment_Nakit");
}
void TformSalesTransactions::ActionLstKaydetClick()
{
    KisayolEtiketineBas("lblPayment_Kaydet");
}
void TformSalesTransactions::ActionLstAdetClick()
{
    // lblCalc_3 has a handler of its own in IslemRutinleriniKur and is not among the calculator
    // keys that type their caption.
    KisayolEtiketineBas("lblCalc_3");
}
void TformSalesTransactions::ActionLstFiyatGorClick()
{
    KisayolEtiketineBas("lblOperation_FiyatGor");
}

// ---------------------------------------------------------------------------
// Quick-item keys

void TformSalesTransactions::PluSekmesiniDoldur(int ilk)
{
    Database *db = m_belge->LokalBaglanti();
    // The rows are collected before any key is touched. Without a connection, or after a failed
    // query, the list stays empty and every key is blanked.
    QList<QVariantList> satirlar; // item ref, variant ref, name
    if (db) {
        Query q(*db);
        const QString sql = db->GetDialect().FirstRows(
            QStringLiteral("SELECT S.LINENR, S.ITEMREF, COALESCE(S.VARIANTREF, 0) AS VARIANTREF, "
                           "I.ITEMNAME, V.VARIANTNAME FROM BV_SHORTKEYDEF S XXNOLOCKXX "
                           "INNER JOIN BV_ITEMS I XXNOLOCKXX ON I.ITEMREF = S.ITEMREF "
                           "LEFT JOIN BV_VARIANT V XXNOLOCKXX ON V.ITEMREF = S.ITEMREF "
                           "AND V.VARIANTREF = S.VARIANTREF "
                           "WHERE S.LINENR >= :FIRST AND S.TYPE_ = 0 ORDER BY S.LINENR"),
            kPluTusSayisi);
        if (q.OpenSql(sql, {{QStringLiteral("FIRST"), ilk}})) {
            for (q.First(); !q.Eof(); q.Next()) {
                if (q.FieldByName(QStringLiteral("LINENR")).AsInteger() >= ilk + kPluTusSayisi)
                    break;
                const int variantRef = q.FieldByName(QStringLiteral("VARIANTREF")).AsInteger();
                const QString variantName = q.FieldByName(QStringLiteral("VARIANTNAME")).AsString();
                // The variant's name is shown when the key stands for a variant that has one; in
                // the other cases the item's name is used.
                const QString name = variantRef > 0 && !variantName.isEmpty()
                                         ? variantName
                                         : q.FieldByName(QStringLiteral("ITEMNAME")).AsString();
                satirlar << QVariantList{q.FieldByName(QStringLiteral("ITEMREF")).AsInteger(),
                                         variantRef, name.left(20)};
            }
        }
    }
    const SessionValues &s = Session();
    for (int i = 0; i < kPluTusSayisi; ++i) {
        LabelButton *key = PluTuslari.value(i);
        if (!key)
            continue;
        // Rows are placed by their position in the list. Keys beyond the last row lose their text,
        // hint and tag, so nothing is left over from the tab shown before.
        if (i >= satirlar.size()) {
            key->setText(QString());
            key->setProperty("Hint", QString());
            TagDegeriAyarla(key, kBosPluTag);
            continue;
        }
        const int itemRef = satirlar[i][0].toInt();
        const QString name = satirlar[i][2].toString();
        if (s.PLUVIEWTYPE == 0)
            key->setText(name);
        else if (s.PLUVIEWTYPE == 2)
            key->setText(name + QStringLiteral(" [") +
                         FormatSettings::FormatFloat(s.TutarGosterimFormati, PluFiyati(itemRef)) +
                         QLatin1Char(']'));
        // The key itself carries what a click needs: the item reference as text in Hint and the
        // variant reference in the tag. lblPluGeneralClick reads both back.
        key->setProperty("Hint", QString::number(itemRef));
        TagDegeriAyarla(key, satirlar[i][1].toInt());
    }
}

double TformSalesTransactions::PluFiyati(int itemRef)
{
    // Until SatisRutinleriniKur has set the function the price counts as 0.
    return PluBirimFiyatiGetir ? PluBirimFiyatiGetir(itemRef) : 0.0;
}

void TformSalesTransactions::lblPluGeneralClick(LabelButton *key)
{
    if (!key)
        return;
    bool ok = false;
    const int itemRef = key->property("Hint").toString().toInt(&ok);
    const int variantRef = TagDegeri(key);
    // A positive variant reference is enough on its own; without one the hint must hold a positive
    // item reference. Hint "120" with tag 0 goes on, while an empty hint with tag -99 ends here.
    if (variantRef <= 0 && (!ok || itemRef <= 0))
        return;
    if (HizliTusMalzemesiniEkle(*m_belge, *m_satirEkleme, ok ? itemRef : 0, variantRef))
        UrunBulunduSesiniBaslat();
    // The entry field is emptied and focused whether or not the item was added, so leftover digits
    // do not join the next barcode.
    edtEntrance->clear();
    edtEntrance->setFocus();
}

// ---------------------------------------------------------------------------
// Line grid

void TformSalesTransactions::cxGridDBTableView1CellClick(int gorunenSatir, const QString &alan)
{
    MemTable &t = m_belge->dxMemSatis;
    if (gorunenSatir < 0 || gorunenSatir >= t.RecordCount())
        return;
    // Grid rows count from 0 and records from 1, so row 0 is record 1. Moving is skipped when the
    // record is already current, which spares a needless change signal.
    if (t.RecNo() != gorunenSatir + 1)
        t.SetRecNo(gorunenSatir + 1);
    const QString field = alan.toUpper();
    // The serial number cell is handled before the touch check, so the serials can be looked at on
    // a line that is closed to changes. It responds on sale lines whose SERINOSTATUS is 1.
    if (field == QLatin1String("ITEMSERIALNO")) {
        if (t.FieldByName(QStringLiteral("LINETYPE")).AsInteger() == stSatis &&
            t.FieldByName(QStringLiteral("SERINOSTATUS")).AsInteger() == 1)
            Repository1SeriNoButtonClick();
        return;
    }
    // The cells below change the line, so they stand behind this check, which looks at the record
    // made current above.
    if (!SatirDokunmayaAcikMi(*m_belge))
        return;
    if (field == QLatin1String("SHIPDATE")) {
        if (t.FieldByName(QStringLiteral("LINETYPE")).AsInteger() == stSiparis)
            SevkTarihiSec();
    } else if (field == QLatin1String("TESLIM")) {
        TeslimDurumunuDegistir(*m_belge);
    } else {
        return;
    }
    edtEntrance->setFocus();
}

void TformSalesTransactions::cxGridDBTableView1CellDblClick(int gorunenSatir, const QString &)
{
    MemTable &t = m_belge->dxMemSatis;
    if (gorunenSatir < 0 || gorunenSatir >= t.RecordCount())
        return;
    // The values are read by row without moving the record; the current record changes once it is
    // clear that the discount may be edited.
    const int satirTipi = t.ValueAt(gorunenSatir, t.FieldIndex(QStringLiteral("LINETYPE"))).toInt();
    const int indirimTipi =
        t.ValueAt(gorunenSatir, t.FieldIndex(QStringLiteral("DISCTYPE"))).toInt();
    // Requires a line or document discount with DISCTYPE 0 on a document that is not a return.
    // SatirIndiriminiDuzenle makes further checks on the record selected here.
    if ((satirTipi == stSatirIndirimi || satirTipi == stBelgeIndirimi) && indirimTipi == 0 &&
        !IadeBelgeTipiMi(m_belge->FBelgeTipi)) {
        t.SetRecNo(gorunenSatir + 1);
        SatirIndiriminiDuzenle();
    }
}

void TformSalesTransactions::miTeslimHepsiniSecClick()
{
    TeslimHepsiniSec(*m_belge);
    edtEntrance->setFocus();
}

void TformSalesTransactions::miTeslimHepsiniKaldirClick()
{
    TeslimHepsiniKaldir(*m_belge);
    edtEntrance->setFocus();
}

void TformSalesTransactions::cxGridDBTableView1FocusedRecordChanged()
{
    if (Session().IMGPLACE != 1)
        return;
    MemTable &t = m_belge->dxMemSatis;
    if (t.IsEmpty() || t.RecNo() <= 0)
        return;
    const int satirTipi = t.FieldByName(QStringLiteral("LINETYPE")).AsInteger();
    // The delivery-box test serves here to tell the lines that can have an item picture; the
    // others get the placeholder.
    if (!TeslimKutusuGosterilirMi(satirTipi)) {
        ResmiYokGoster();
        return;
    }
    const int itemRef = t.FieldByName(QStringLiteral("ITEMREF")).AsInteger();
    if (itemRef > 0)
        UrunResminiYukle(itemRef);
}

void TformSalesTransactions::UrunResminiYukle(int itemRef)
{
    Database *db = m_belge->LokalBaglanti();
    if (!db)
        return;
    Query q(*db);
    // When the query fails or finds no item, the picture on the screen stays as it is. An item
    // that exists without image data gets the placeholder instead.
    if (!q.OpenSql(QStringLiteral("SELECT ITEMIMAGE1 FROM BV_ITEMS XXNOLOCKXX "
                                  "WHERE ITEMREF = :ITEMREF"),
                   {{QStringLiteral("ITEMREF"), itemRef}}) ||
        q.IsEmpty())
        return;
    q.First();
    if (q.FieldByName(QStringLiteral("ITEMIMAGE1")).Value().toByteArray().isEmpty()) {
        ResmiYokGoster();
        return;
    }
    ResimAlaniniGoster(q, QStringLiteral("ITEMIMAGE1"), imgResim1);
}

void TformSalesTransactions::ResmiYokGoster()
{
    // Registers the embedded resources by hand, which Qt needs when they are linked in from a
    // static library. Calling it again does no harm.
    Q_INIT_RESOURCE(UnitSalesTransactions);
    QPixmap picture;
    // The resource name has no extension, so the image format is named explicitly.
    if (picture.load(QStringLiteral(":/NoPicture"), "JPG"))
        imgResim1->setPixmap(picture);
}

// ---------------------------------------------------------------------------
// Show-time look-ups

void TformSalesTransactions::KrediKartiKdvOraniAl()
{
    // Reset first, so a missing connection, card or rate gives 0 and not the value of an earlier
    // show.
    m_krediKartiKdvOrani = 0;
    Database *db = m_belge->LokalBaglanti();
    if (!db)
        return;
    Query q(*db);
    // Several rows can match the card; the one with the lowest LOGICALREF decides.
    const QString sql = db->GetDialect().FirstRows(
        QStringLiteral("SELECT VAT FROM BV_CARDS XXNOLOCKXX WHERE TYPE_ = 6 "
                       "AND CARDREF = :CARDREF ORDER BY LOGICALREF"),
        1);
    if (q.OpenSql(sql, {{QStringLiteral("CARDREF"), Session().DEFAULTBNACCREF}}) && !q.IsEmpty()) {
        q.First();
        const int oran = q.FieldByName(QStringLiteral("VAT")).AsInteger();
        if (oran > 0)
            m_krediKartiKdvOrani = oran;
    }
}

void TformSalesTransactions::EkranMesajiniGoster()
{
    MemoReceivedMessage->setPlainText(EkranMesajiGetir());
}

// ---------------------------------------------------------------------------
// Events

void TformSalesTransactions::resizeEvent(QResizeEvent *event)
{
    TfmBasicForm::resizeEvent(event);
    // A resize can arrive while the form is still being built, before the bar exists.
    if (!ui || !ui->StatusBar1)
        return;
    // The status bar stays at the bottom, below the main panel, whatever the scale.
    QWidget *bar = ui->StatusBar1;
    bar->setGeometry(0, height() - bar->height(), width(), bar->height());
}

void TformSalesTransactions::GirisAlaninaDon()
{
    edtEntrance->setFocus();
    // With the old text selected, the next typed character or scanned code replaces it.
    edtEntrance->selectAll();
}

bool TformSalesTransactions::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the widget from painting itself over the panels drawn here.
    if (watched == ui->StatusBar1 && event->type() == QEvent::Paint) {
        DurumCubugunuCiz();
        return true;
    }
    // The right button is left out because it opens the delivery menu. The event is not consumed,
    // so the grid still receives the press and selects the cell.
    if (cxGrid2 && watched == cxGrid2->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() != Qt::RightButton &&
        cxGrid2->FieldOfColumn(cxGrid2->currentIndex().column()).toUpper() !=
            QLatin1String("ITEMSERIALNO"))
        GirisAlaninaDon();
    if (watched == edtEntrance && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main Enter as Key_Return and the keypad's as Key_Enter. Consuming the
        // event keeps the field's own Enter handling from running as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BarkodGirisiniIsle();
            return true;
        }
    }
    return TfmBasicForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The sale's routines

void TformSalesTransactions::SatisRutinleriniKur()
{
    // Builds the objects in the order line entry, journal, payments, saving, then the operation
    // buttons. Hooks that name a later object are fine, because they capture this and read the
    // member pointer when called. Passing an object or its Ekran() to a constructor is different:
    // it must exist by then.
    TSatisBelgesi &b = *m_belge;

    m_satirEkleme = std::make_unique<TSatirEklemeEkrani>();
    TSatirEklemeEkrani &e = *m_satirEkleme;
    e.MusteriKartNo = [this] { return ui->edtCustCardNo->text(); };
    e.GirisMetni = [this] { return edtEntrance->text(); };
    e.GirisMetniniYaz = [this](const QString &metin) { edtEntrance->setText(metin); };
    e.GirisAlaniniTemizle = [this] { edtEntrance->clear(); };
    e.GirisAlaninaOdaklan = [this](bool metniSec) {
        edtEntrance->setFocus();
        if (metniSec)
            edtEntrance->selectAll();
    };
    e.MiktarEtiketiniYaz = [this](const QString &metin) { ui->lblAmount->setText(metin); };
    e.FiyatTipiEtiketiniBosalt = [this] { ui->Label4->clear(); };
    // isHidden() tells the panel's own state. isVisible() would also be false whenever the whole
    // window is not on screen.
    e.EFaturaPaneliGorunur = [this] { return !pnlEFatura->isHidden(); };
    e.TusBasildi = [this](int key) { edtEntranceKeyPress(key); };
    e.SatisaHazirla = [this] { return SatisaHazirla(); };
    // Goes through the label map, so the seller is asked for in the same way as by a click on the
    // button.
    e.SaticiButonu = [this] { EtiketTiklandi(QStringLiteral("lblOperation_Satici")); };
    e.HareketOzelkoduButonu = [this] {
        EtiketTiklandi(QStringLiteral("lblOperation_IadeOzelkod"));
    };
    e.MalzemeIptalEt = [this](MemTable &calisma, const QString &aranan, int aramaTipi) {
        return ::MalzemeIptalEt(*m_belge, *m_satirEkleme, calisma, aranan, aramaTipi,
                                [this](const QString &metin) { ui->lblIslemTipi->setText(metin); });
    };
    e.SatiraPromosyonUygula = [this](TGirisTipi girisTipi) {
        ::SatiraPromosyonUygula(*m_belge, girisTipi);
    };
    // The dialogs on the entry's way
    e.VaryantGetir = &TformVariantList::VaryantGetir;
    e.SeriNoGiris = &TformSerialNoEntrance::SeriNoGiris;
    e.ManuelSeriNoGiris = &TformLineDescription::fnManuelSeriNoGiris;
    e.BirimFiyatGirisi = &TformUnitPrice::BirimFiyatGirisi;
    e.AktivasyonFiyatGetir = &TformActivationList::fnAktivasyonFiyatGetir;
    e.TerazidenBilgiOku = &TformOnlineScale::TerazidenBilgiOku;
    MalzemeSatiraEkleIslevi = [this](const QString &aranan, int aramaTipi) {
        return ::MalzemeSatiraEkle(*m_belge, *m_satirEkleme, aranan, 0, 0, aramaTipi);
    };
    PluBirimFiyatiGetir = [this](int itemRef) {
        TFiyatBilgisi fiyat;
        // The currency price is preferred when there is one: with DovizliFiyat 3 the key shows 3,
        // and with 0 it shows the returned unit price.
        const double birimFiyat = BirimFiyatGetir(m_belge->LokalBaglanti(),
                                                  QString::number(itemRef), 2, 1, QString(), fiyat);
        return fiyat.DovizliFiyat > 0 ? fiyat.DovizliFiyat : birimFiyat;
    };

    TFisGunluguEkrani g;
    g.MusteriKartNo = [this] { return ui->edtCustCardNo->text(); };
    g.MusteriAlanlariniYaz = [this](const QString &ad, const QString &kartNo, const QString &tip) {
        ui->edtCustName->setText(ad);
        ui->edtCustCardNo->setText(kartNo);
        ui->edtMusteriTipi->setText(tip);
    };
    g.DurumPaneliniYaz = [this](const QString &metin) { PanelMetniniYaz(5, metin); };
    g.BelgeDurumuEtiketiniYaz = [this](const QString &metin) {
        ui->lblBelgeDurumu->setText(metin);
    };
    g.FiyatTipiEtiketiniYaz = [this](const QString &ad) { ui->Label4->setText(ad); };
    g.MusteriDisplayPanelGuncelle = [] {
        TformCustomerDisplayPanel::MusteriDisplayPanelGuncelle();
    };
    g.ClearAll = [this] { ClearAll(); };
    m_gunluk = std::make_unique<TFisGunlugu>(b, g);
    // Each row posted to the sale's table passes through the journal first, and the journal's
    // answer is handed back to the table. Code that edits a line therefore needs Edit and Post for
    // its change to reach the journal.
    b.dxMemSatis.BeforePost = [this](MemTable &t) { return m_gunluk->dxMemSatisBeforePost(t); };
    b.dxMemSatis.AfterCancel = [this](MemTable &) {
        DovizGridiGosterimFormatlariniAyarla(m_belge->dxMemDovizGrid);
    };
    // Set on the line entry object after it was built; m_odemeButonlari is created further down
    // and must exist by the time the hook is called.
    e.BelgeAltiIslemVarMi = [this] { return m_odemeButonlari->BelgeAltiIslemVarMi(); };

    TOdemeButonlariEkrani o;
    o.GirisAlaninaOdaklan = [this] { edtEntrance->setFocus(); };
    o.GirisAlaniniTemizle = [this] { edtEntrance->clear(); };
    o.MusteriBakiyesi = [this] { return BakiyeMetniniSayiyaCevir(ui->edtCariBakiye->text()); };
    o.MusteriRiskLimiti = [this] { return BakiyeMetniniSayiyaCevir(ui->edtRiskLimit->text()); };
    o.DisplayeVeriGonder = [](int yer, const QString &metin, const QString &dovizKodu,
                              double birimFiyat, double netToplam) {
        SatisCihazi().DisplayeVeriGonder(yer, metin, dovizKodu, birimFiyat, netToplam);
    };
    o.GeciciSatiriSil = [this](int satirNo) {
        ::GeciciSatiriSil(satirNo, m_belge->LokalBaglanti());
    };
    o.KaydetTikla = [this] { lblPayment_KaydetClick(); };
    o.VarsayilanKartNumarasi = [this] { return KrediKartiKdvOrani(); };
    m_odemeButonlari = std::make_unique<TOdemeButonlari>(b, o);
    OdemeEtiketiniBagla("lblPayment_AraToplam", &TOdemeButonlari::lblPayment_AraToplamClick);
    OdemeEtiketiniBagla("lblPayment_Nakit", &TOdemeButonlari::lblPayment_NakitClick);
    OdemeEtiketiniBagla("lblPayment_KrediKarti", &TOdemeButonlari::lblPayment_KrediKartiClick);
    OdemeEtiketiniBagla("lblPayment_EvraklaOdeme", &TOdemeButonlari::lblPayment_EvraklaOdemeClick);

    TKaydetEkrani k;
    // The label and the panel behind it are switched together, so the button looks as it behaves.
    k.KaydetButonuEtkin = [this](bool etkin) {
        findChild<LabelButton *>(QStringLiteral("lblPayment_Kaydet"))->setEnabled(etkin);
        ui->pnlPayment_Kaydet->setEnabled(etkin);
    };
    k.GirisAlaninaOdaklan = [this] { edtEntrance->setFocus(); };
    // The two dates change places between the hook and the function: the hook is given the last
    // date first, while the function takes the first date first.
    k.OtoFisDosyasiOlustur = [](int iSTFicheRef, const QDate &sonTarih, const QDate &ilkTarih) {
        OtoFisDosyasiOlustur(iSTFicheRef, ilkTarih, sonTarih);
    };
    k.HediyeCekiIndirimleriniOdemeyeCevir = [this] {
        m_odemeButonlari->HediyeCekiIndirimleriniOdemeyeCevir();
    };
    k.KalanOdemeTutari = [this] { return m_odemeButonlari->KalanOdemeTutari(); };
    // Head-office data staged during the sale is applied right after it.
    k.BekleyenVerileriIsle = [] { ::BekleyenVerileriIsle(); };
    k.Sonlandirma.EkraniSifirla = [this] { EkraniSifirla(); };
    k.Sonlandirma.DurumCubugunaYaz = [this](const QString &metin) { PanelMetniniYaz(5, metin); };
    k.Sonlandirma.OdemeleriSil = [this] { lblOperation_OdemeleriSilClick(); };
    k.Sonlandirma.SatisFisiYazdir = &ArkaPlandaFisYazdir;
    k.Sonlandirma.IptalBelgesiYazdir = &IptalFisiYazdir;
    // This source is kept outside the screen, so the lambda captures nothing and stays valid after
    // the screen is gone. Without a device object the address is empty.
    KasaQrAdresiKaynagi() = [] {
        const TECRUtility *u = ECRUtility();
        return u ? u->CashBoxQrAdresi : QString();
    };
    k.Sonlandirma.MasrafFisiYazdir = [](int iSTFicheRef) { ::MasrafFisiYazdir(iSTFicheRef); };
    k.Sonlandirma.HediyeCekiPromosyonu = [this](int iSTFicheRef, TKaydedilenSatis &satis) {
        Database *db = m_belge->LokalBaglanti();
        if (!db)
            return;
        // Collects where the results of the gift cheque promotion go: an information line on the
        // sale, the printed cheques, and the fiscal device.
        THediyeCekiCiktilari c;
        c.BilgiSatiriEkle = [this](double adet, double tutar) {
            KazanilanHediyeCekiSatiriEkle(*m_belge, adet, tutar);
        };
        c.HediyeCekleriniYazdir = [](int ref) { ::HediyeCekleriniYazdir(ref); };
        c.MaliFisYazdir = [](const QString &istek) { SatisCihazi().HediyeCekiFisiYazdir(istek); };
        // The sale is committed: a failed read prints the cheques without the
        // footer barcode and says so, never a bare "Hata".
        c.FooterBarkodunuOku = true;
        c.FooterBarkoduOkunamadi = [](const QString &hata) {
            WriteDebugLog(QStringLiteral("FOOTERBARCODETYPE/FOOTERBARCODEVALUE okunamadi: ") +
                          hata);
            ShowNoticeMessage(Tr("Fiş kaydedildi; fiş altı barkodu okunamadı.") +
                              QStringLiteral("\n") + hata);
        };
        const SessionValues &s = Session();
        HediyeCekiPromosyonu(satis, *db, iSTFicheRef, satis.iBranch, satis.iLogoCrmRef,
                             satis.dtTarih, s.KSCODE, s.CashierCode, satis.MusteriKartNo.trimmed(),
                             c);
        // The promotion works on the saved copy of the sale, so its print flag has to be carried
        // back to the open document.
        m_belge->boolPrintHediyeCeki = satis.boolPrintHediyeCeki;
    };
    // A quick return from the head office goes ahead only while it answers.
    k.Sonlandirma.MerkezBaglantiKontrol =
        &TformCheckCenterConnection::fnMerkezBaglantiKontrolThread;
    m_kaydet = std::make_unique<TKaydet>(b, k);
    // Stored without EtiketIsleminiBagla, because lblPayment_KaydetClick calls RunButtonHandler
    // itself; going through both would nest one run inside the other.
    EtiketIslemleri[QStringLiteral("lblPayment_Kaydet")] = [this] { lblPayment_KaydetClick(); };

    // The totals fields follow the one row of dxMemTotals.
    MemTable *toplamlar = &b.dxMemTotals;
    // Every kind of change to the totals table leads to the same full redraw, which copes with an
    // empty or closed table, so no signal needs a case of its own.
    for (auto signal : {&MemTable::rowChanged, &MemTable::rowInserted, &MemTable::rowRemoved})
        connect(toplamlar, signal, this, [this] { ToplamlariGoster(); });
    connect(toplamlar, &MemTable::rowsReset, this, [this] { ToplamlariGoster(); });
    connect(toplamlar, &MemTable::structureChanged, this, [this] { ToplamlariGoster(); });

    IslemRutinleriniKur();
}

void TformSalesTransactions::EtiketIsleminiBagla(const QString &labelName,
                                                 std::function<void()> click)
{
    auto *label = findChild<LabelButton *>(labelName);
    // Replaces an earlier handler of the same label. A label that is not on the form goes to
    // RunButtonHandler as null, and the operation can still be started by name.
    EtiketIslemleri[labelName] = [label, click = std::move(click)] {
        RunButtonHandler(label, click);
    };
}

void TformSalesTransactions::IslemRutinleriniKur()
{
    TSatisBelgesi &b = *m_belge;

    TIslemButonlariEkrani i;
    i.GirisAlaninaYaz = [this](const QString &metin) {
        edtEntrance->setFocus();
        // insert() writes at the cursor and replaces a selection, so after GirisAlaninaDon the
        // first key pressed starts a new entry.
        edtEntrance->insert(metin);
    };
    i.GeriSil = [this] {
        edtEntrance->setFocus();
        edtEntrance->backspace();
    };
    i.EnterBas = [this] {
        edtEntrance->setFocus();
        QKeyEvent basildi(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent birakildi(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        // The events pass through eventFilter like a real key press, so the on-screen Enter runs
        // BarkodGirisiniIsle. sendEvent works synchronously, which is why events on the stack are
        // enough and the entry has been dealt with when this returns.
        QApplication::sendEvent(edtEntrance, &basildi);
        QApplication::sendEvent(edtEntrance, &birakildi);
    };
    i.GirisMetni = [this] { return edtEntrance->text(); };
    i.GirisAlaniniTemizle = [this] { edtEntrance->clear(); };
    i.GirisAlaninaOdaklan = [this] { edtEntrance->setFocus(); };
    i.MiktarEtiketiniYaz = [this](const QString &metin) { ui->lblAmount->setText(metin); };
    i.IslemTipiEtiketiniYaz = [this](const QString &metin) { ui->lblIslemTipi->setText(metin); };
    i.FiyatTipiEtiketiniYaz = [this](const QString &metin) { ui->Label4->setText(metin); };
    i.MusteriKartNo = [this] { return ui->edtCustCardNo->text(); };
    i.EkraniKapat = [this] { close(); };
    i.FaturaNoBilgisiniGetir = [this] { FaturaNoBilgisiniGetir(); };
    i.UrunBulunduSesiCal = [this] { UrunBulunduSesiniBaslat(); };
    i.KasaCekmecesiniAc = [] { SatisCihazi().KasaCekmecesiniAc(); };
    i.MobilSiparisDosyasiniYukle = [this](const QString &barkod) {
        TMobilSiparisEkrani siparisEkrani;
        siparisEkrani.MusteriyiGoster = [this](const TMobilSiparisMusterisi &m) {
            const QString &format = Session().TutarGosterimFormati;
            ui->edtCustName->setText(m.AdSoyad);
            ui->edtCustCardNo->setText(m.KartNo);
            ui->edtMusteriTipi->setText(m.MusteriTipi);
            // Points, balance and risk limit come with the head office's data; without it the four
            // fields keep what they show.
            if (m.MerkezBilgisiVar) {
                ui->edtPoint->setText(
                    FormatSettings::FormatFloat(Session().MiktarGosterimFormati, m.Puan));
                ui->edtPointPrice->setText(FormatSettings::FormatFloat(format, m.PuanTutari));
                ui->edtCariBakiye->setText(m.BakiyeMetni);
                ui->edtRiskLimit->setText(FormatSettings::FormatFloat(format, m.RiskLimiti));
            }
            TformCustomerDisplayPanel::MusteriDisplayPanelGuncelle();
        };
        // The button routine gets plain numbers: 0 for a loaded order, 1 for a refused one and 2
        // for a faulty file, which leaves the switch by break.
        switch (::MobilSiparisDosyasiniYukle(*m_belge, *m_satirEkleme, siparisEkrani, barkod)) {
        case TMobilSiparisSonucu::Yuklendi:
            return 0;
        case TMobilSiparisSonucu::Reddedildi:
            return 1;
        case TMobilSiparisSonucu::DosyaHatali:
            break;
        }
        return 2;
    };
    // A borrowed pointer to the same object the screen uses, so both see one state, including the
    // flag for the item-found sound. m_satirEkleme keeps the ownership and must not be replaced
    // while the buttons are in use.
    i.SatirEkleme = m_satirEkleme.get();
    i.Odeme = m_odemeButonlari->Ekran();
    m_islemButonlari = std::make_unique<TIslemButonlari>(b, i);

    TMusteriEkrani m;
    // The argument is not needed: MusteriAlanlariniGoster reads the fields from m_musteriSecimi,
    // which exists by the time the hook is called.
    m.AlanlariGoster = [this](const TMusteriAlanlari &) { MusteriAlanlariniGoster(); };
    m.SatisaHazirla = [this] { return SatisaHazirla(); };
    m.FaturaNoBilgisiniGetir = [this] { FaturaNoBilgisiniGetir(); };
    m.MusteriDisplayPanelGuncelle = [] {
        TformCustomerDisplayPanel::MusteriDisplayPanelGuncelle();
    };
    m.GirisAlaninaOdaklan = [this] { edtEntrance->setFocus(); };
    m.Odeme = m_odemeButonlari->Ekran();
    m_musteriSecimi = std::make_unique<TMusteriSecimi>(b, m);
    m_kisayol = std::make_unique<TKisayolEylemi>();

    TIslemButonlari *islem = m_islemButonlari.get();
    // These keys type their own caption, read at the click, so the text on the form decides what
    // is entered. lblCalc_3 is absent because it is tied to its own handler in the table below.
    for (const char *tus : {"lblCalc_1", "lblCalc_2", "lblCalc_5", "lblCalc_6", "lblCalc_7",
                            "lblCalc_8", "lblCalc_9", "lblCalc_10", "lblCalc_11", "lblCalc_12",
                            "lblCalc_13", "lblZero_14", "lblCalc_15", "lblCalc_16"}) {
        auto *label = findChild<LabelButton *>(QLatin1String(tus));
        if (label)
            EtiketIsleminiBagla(QLatin1String(tus),
                                [islem, label] { islem->lblCalcClick(label->text()); });
    }
    const struct
    {
        const char *etiket;
        void (TIslemButonlari::*tikla)();
    } islemler[] = {
        {"lblBack_4", &TIslemButonlari::lblBack_4Click},
        {"lblEnter_1", &TIslemButonlari::lblEnter_1Click},
        {"lblCalc_3", &TIslemButonlari::lblCalc_3Click},
        {"lblCalc_DigerFiyatlar", &TIslemButonlari::lblCalc_DigerFiyatlarClick},
        {"lblOperation_Cikis", &TIslemButonlari::lblOperation_CikisClick},
        {"lblOperation_FiyatGor", &TIslemButonlari::lblOperation_FiyatGorClick},
        {"lblOperation_Urun", &TIslemButonlari::lblOperation_UrunClick},
        {"lblOperation_UrunDegisim", &TIslemButonlari::lblOperation_UrunDegisimClick},
        {"lblOperation_UrunDetayi", &TIslemButonlari::lblOperation_UrunDetayiClick},
        {"lblOperation_UrunIptal", &TIslemButonlari::lblOperation_UrunIptalClick},
        {"lblOperation_Vazgec", &TIslemButonlari::lblOperation_VazgecClick},
        {"lblOperation_BelgeTipi", &TIslemButonlari::lblOperation_BelgeTipiClick},
        {"lblOperation_CekmeceAc", &TIslemButonlari::lblOperation_CekmeceAcClick},
        {"lblOperation_Indirim", &TIslemButonlari::lblOperation_IndirimClick},
        {"lblOperation_Masraf", &TIslemButonlari::lblOperation_MasrafClick},
        {"lblOperation_Menu", &TIslemButonlari::lblOperation_MenuClick},
        {"lblOperation_MobilSiparis", &TIslemButonlari::lblOperation_MobilSiparisClick},
        {"lblOperation_OdemeleriSil", &TIslemButonlari::lblOperation_OdemeleriSilClick},
        {"lblOperation_Iade", &TIslemButonlari::lblOperation_IadeClick},
        {"lblOperation_Satici", &TIslemButonlari::lblOperation_SaticiClick},
        {"lblOperation_IadeOzelkod", &TIslemButonlari::lblOperation_IadeOzelkodClick},
        {"lblOperation_SerinoGirisi", &TIslemButonlari::lblOperation_SerinoGirisiClick},
        {"lblOperation_SonUrunIptal", &TIslemButonlari::lblOperation_SonUrunIptalClick},
    };
    for (const auto &it : islemler) {
        // The table ends with this function, so the member pointer is copied into the handler;
        // islem points to the object held by m_islemButonlari.
        auto tikla = it.tikla;
        EtiketIsleminiBagla(QLatin1String(it.etiket), [islem, tikla] { (islem->*tikla)(); });
    }
    TMusteriSecimi *musteri = m_musteriSecimi.get();
    EtiketIsleminiBagla(QStringLiteral("lblOperation_Cari"),
                        [musteri] { musteri->lblOperation_CariClick(); });
    EtiketIsleminiBagla(QStringLiteral("lblOperation_KartNo"),
                        [musteri] { musteri->lblOperation_KartNoClick(); });
}

void TformSalesTransactions::MusteriAlanlariniGoster()
{
    MusteriAlanlariniYaz(m_musteriSecimi->Alanlar());
}

void TformSalesTransactions::MusteriAlanlariniYaz(const TMusteriAlanlari &a)
{
    // Serves both the customer selection and the sales menu, each of which keeps its own set of
    // fields.
    ui->edtCustName->setText(a.edtCustName);
    ui->edtCustCardNo->setText(a.edtCustCardNo);
    ui->edtMusteriTipi->setText(a.edtMusteriTipi);
    ui->edtPoint->setText(a.edtPoint);
    ui->edtPointPrice->setText(a.edtPointPrice);
    ui->edtCariBakiye->setText(a.edtCariBakiye);
    ui->edtRiskLimit->setText(
        FormatSettings::FormatFloat(Session().TutarGosterimFormati, a.currEdtCariRiskLimiti));
    // An empty status means that nothing was set for the label, so the present text is kept.
    if (!a.lblBelgeDurumu.isEmpty())
        ui->lblBelgeDurumu->setText(a.lblBelgeDurumu);
}

void TformSalesTransactions::OdemeEtiketiniBagla(const char *labelName,
                                                 void (TOdemeButonlari::*click)())
{
    auto *label = findChild<LabelButton *>(QLatin1String(labelName));
    EtiketIslemleri[QLatin1String(labelName)] = [this, label, click] {
        // The payment object is reached through the member when the click comes, not through a
        // pointer stored at wiring time.
        RunButtonHandler(label, [this, click] { ((*m_odemeButonlari).*click)(); });
    };
}

void TformSalesTransactions::ToplamlariGoster()
{
    const MemTable &t = m_belge->dxMemTotals;
    // Gives 0 when the table is closed, empty or lacks the field, so the display is right even
    // between a reset and the next row. Reading by row and index does not move the current record.
    const auto deger = [&t](const char *alan) {
        const int index = t.FieldIndex(QLatin1String(alan));
        return t.Active() && !t.IsEmpty() && index >= 0 ? t.ValueAt(0, index).toDouble() : 0.0;
    };
    const QString &format = Session().TutarGosterimFormati;
    edtToplam->setText(FormatSettings::FormatFloat(format, deger("Toplamlar_NetTotal_Display")));
    edtOdenen->setText(FormatSettings::FormatFloat(format, deger("PAIDTOTAL_DISPLAY")));
    edtParaUstu->setText(FormatSettings::FormatFloat(format, deger("PAYBACKTOTAL_DISPLAY")));
}

void TformSalesTransactions::SonlandirmaDegerleriniYenile()
{
    // Copies the screen's texts into the structure that posting works with. Posting does not look
    // at the widgets, so each path that hands the structure out calls this first: saving, the
    // payment port and the sales menu.
    TKaydetEkrani &k = m_kaydet->Ekran();
    TSatisSonlandirmaEkrani &s = k.Sonlandirma;
    s.MusteriKartNo = ui->edtCustCardNo->text();
    // The price type "Diğer Fiyatlar" applied, else the default price line.
    s.FiyatListesiNo = m_belge->iFiyatTipi >= 0 ? m_belge->iFiyatTipi : Session().DEFPRCLINENR;
    // Taken from the panels' own hidden state, which does not depend on whether the window itself
    // is visible.
    s.EFaturaPaneliGorunur = !pnlEFatura->isHidden();
    s.EArsivPaneliGorunur = !pnlEArsiv->isHidden();
    s.MusteriBakiyeMetni = ui->edtCariBakiye->text();
    s.EkrandakiPuan = ui->edtPoint->text();
    s.EkrandakiPuanTutari = ui->edtPointPrice->text();
    k.MusteriAdi = ui->edtCustName->text();
}

void TformSalesTransactions::lblPayment_KaydetClick()
{
    auto *label = findChild<LabelButton *>(QStringLiteral("lblPayment_Kaydet"));
    // The refresh belongs inside the guarded run, so the values are taken once the button has been
    // accepted and an error in it is handled like one in the saving.
    RunButtonHandler(label, [this] {
        SonlandirmaDegerleriniYenile();
        m_kaydet->lblPayment_KaydetClick();
    });
}

void TformSalesTransactions::lblOperation_OdemeleriSilClick()
{
    EtiketTiklandi(QStringLiteral("lblOperation_OdemeleriSil"));
}

void TformSalesTransactions::EkraniSifirla()
{
    // Resets the display after a sale. The labels are written from the document's fields, so those
    // must hold the new sale's values before this is called.
    ui->lblIslemTipi->setText(Tr("Satış"));
    edtEntrance->clear();
    ui->lblBelgeDurumu->setText(BelgeDurumuMetni(m_belge->FBelgeDurumu));
    ui->lblAmount->setText(QStringLiteral("1x"));
    m_belge->BelgeTipiniLabeleYazdir();
    ui->edtRiskLimit->setText(FormatSettings::FormatFloat(Session().TutarGosterimFormati, 0));
    ui->edtToplamSatisMiktari->clear();
    pnlEFatura->hide();
    pnlEArsiv->hide();
    // Called directly, so the totals are right even if the table sent no signal.
    ToplamlariGoster();
    edtEntrance->setFocus();
}

void TformSalesTransactions::edtEntranceKeyPress(int key)
{
    // The Enter that added a line starts the item-found sound.
    if (key == Qt::Key_Return || key == 13) {
        if (!m_satirEkleme->boolUrunBulunduSesiCal)
            return;
        // Lowered before the sound starts, so one added line gives one sound and an Enter without
        // a new line stays silent.
        m_satirEkleme->boolUrunBulunduSesiCal = false;
        UrunBulunduSesiniBaslat();
    }
}

void TformSalesTransactions::BarkodGirisiniIsle()
{
    edtEntranceKeyDown(*m_belge, *m_satirEkleme, 13);
}

bool TformSalesTransactions::MalzemeSatiraEkle(const QString &aranan, int aramaTipi)
{
    // Answers false while the function has not been set up.
    return MalzemeSatiraEkleIslevi && MalzemeSatiraEkleIslevi(aranan, aramaTipi);
}

void TformSalesTransactions::FaturaNoBilgisiniGetir()
{
    const TFaturaNoBilgisi bilgi = ::FaturaNoBilgisiniGetir(*m_belge, m_belge->LokalBaglanti());
    // The number box changes when there is a number to show; otherwise its text is kept.
    if (bilgi.NumaraVar)
        ui->edtFaturaNoBilgi->setText(bilgi.Numara);
    // Both panels are set each time from one value, so at most one of them is showing and an
    // outdated one disappears.
    pnlEFatura->setVisible(bilgi.Panel == TEFaturaPaneli::EFatura);
    pnlEArsiv->setVisible(bilgi.Panel == TEFaturaPaneli::EArsiv);
}

void TformSalesTransactions::TeraziTanimlariniYukle()
{
    m_satirEkleme->TeraziTanimlari = ::TeraziTanimlariniYukle(m_belge->LokalBaglanti());
}

void TformSalesTransactions::DovizGridiniDoldur()
{
    ::DovizGridiniDoldur(*m_belge);
}

void TformSalesTransactions::BekleyenSatisiYukle()
{
    // While this stays true, SatisaHazirla repeats the reload and refuses to open a new sale
    // beside the pending receipt.
    m_bekleyenYuklenemedi = !m_gunluk->BekleyenSatisiYukle();
}

// Dialogs not built yet.
void TformSalesTransactions::SevkTarihiSec()
{
    MemTable &t = m_belge->dxMemSatis;
    MemField alan = t.FieldByName(QStringLiteral("SHIPDATE"));
    // A line without a date passes an invalid one to the dialog. Backing out of the dialog leaves
    // the line untouched.
    QDate tarih = alan.IsNull() ? QDate() : alan.Value().toDate();
    if (!TformSelectShipInfo::fnSevkiyatBilgileri(tarih))
        return;
    t.Edit();
    // The chosen day is stored as a date and time at its start. The Post that follows takes the
    // change through the journal's BeforePost.
    t.FieldByName(QStringLiteral("SHIPDATE")).SetValue(tarih.startOfDay());
    t.Post();
}

TSatisMenusuEkrani TformSalesTransactions::SatisMenusuEkrani()
{
    TSatisBelgesi &b = *m_belge;
    // Hooks that are not assigned here keep what the constructor of TSatisMenusuEkrani gave them.
    // The lambdas refer to this screen and its sale, so the structure must not be used after the
    // screen is destroyed.
    TSatisMenusuEkrani e;
    e.Sonlandirma = [this] {
        // Brings the posting values up to date, since holding or cancelling from the menu can come
        // long after the last refresh.
        SonlandirmaDegerleriniYenile();
        return m_kaydet->Ekran().Sonlandirma;
    };
    e.ClearAll = [this] { ClearAll(); };
    e.BekleyenVerileriIsle = [this] {
        if (m_kaydet->Ekran().BekleyenVerileriIsle)
            m_kaydet->Ekran().BekleyenVerileriIsle();
        else
            ::BekleyenVerileriIsle();
    };
    e.HediyeKartiAc = [] { TformGiftCard::HediyeKartiAc(); };
    e.HediyeKartiIadeEt = [] { TformGiftCard::HediyeKartiIadeEt(); };
    e.QRKodIleTahsilat = [](TQRTahsilat &q) {
        // The fields go one by one to the dialog, which fills the menu's structure through them;
        // the answer tells whether it may be used.
        return TformCollectionWithQR::QRKodIleTahsilat(
            q.iClientRef, q.strClientCode, q.strClientDef, q.strSalesmanCode, q.strDocumentNumber,
            q.strNote, q.fltAmount, q.iOperationType);
    };
    e.TahsilatFormAcQR = [](const TQRTahsilat &q) {
        TformFinanceOperations::TahsilatFormAcQR(2, q);
    };
    // Recall and copy get the journal's own screen hooks, so a loaded document reaches the same
    // labels and fields as a reloaded receipt.
    e.BelgeGetir = [this, &b] { return BelgeGetirIslemi(b, m_gunluk->Ekran()); };
    e.SatisKopyala = [this, &b] { return SatisKopyalaIslemi(b, m_gunluk->Ekran()); };
    e.KasaGirisCikisFisi = [](int tur) { TformKSFiche::KasaGirisCikisFisi(tur); };
    e.YazdirMenusu = [] { TformPrintMenu::YazdirMenusu(etNormalSatis); };
    e.TadilatIslemi = [&b](QString &barkod) { TformRenovation::TadilatIslemi(b, barkod); };
    e.TadilatFisiTeslimEt = [] { TformRenovationAccept::TadilatFisiTeslimEt(); };
    e.FaturaTipiSec = [] { return TformWholeSaleOrRetail::FaturaTipiSec(); };
    e.MusteriKartiGetir = [](TSecilenMusteri &kart) {
        return MusteriListesindenSec(kart, false, 0, false);
    };
    e.MusteriKartNo = [this] { return ui->edtCustCardNo->text(); };
    e.MusteriAlanlariniGoster = [this](const TMusteriAlanlari &a) { MusteriAlanlariniYaz(a); };
    e.FaturaNoKutusunaYaz = [this](const QString &no) { ui->edtFaturaNoBilgi->setText(no); };
    e.FaturaNoBilgisiniGetir = [this] { FaturaNoBilgisiniGetir(); };
    e.MusteriDisplayPanelGuncelle = [] {
        TformCustomerDisplayPanel::MusteriDisplayPanelGuncelle();
    };
    return e;
}
void TformSalesTransactions::SatirIndiriminiDuzenle()
{
    TSatisBelgesi &b = *m_belge;
    MemTable &t = b.dxMemSatis;
    // Looks in this till's temporary receipt for a promotion discount. The query is not tied to
    // the selected line, so one such line blocks the editing of every line discount on the
    // receipt.
    if (KayitVarMi(b.LokalBaglanti(),
                   QStringLiteral("SELECT L.LOGICALREF FROM BV_TMPSTLINE L XXNOLOCKXX "
                                  "JOIN BV_TMPSTFICHE F XXNOLOCKXX ON F.LOGICALREF = L.STFICHEREF "
                                  "WHERE F.KSCODE = :KSCODE AND F.OPERATIONTYPE = 1 "
                                  "AND L.LINETYPE = 2 AND L.DISC1CODE = :KOD"),
                   {{QStringLiteral("KSCODE"), Session().KSCODE},
                    {QStringLiteral("KOD"), QStringLiteral("PROMOSYON")}})) {
        ShowNoticeMessage(Tr("Promosyondan Gelen İdirim Değiştirilemez"));
        return;
    }
    // The double click also lets document discounts through; they end here.
    if (t.FieldByName(QStringLiteral("LINETYPE")).AsInteger() != stSatirIndirimi)
        return;
    // A true answer from CheckUserRight ends the edit, as does an operation already made on the
    // document as a whole.
    if (CheckUserRight(1, false, true) || m_odemeButonlari->BelgeAltiIslemVarMi())
        return;
    if (fnHizliIadeKontrolu(b))
        return;
    // The kind of discount is told by the line's name, so the text here has to stay identical to
    // the one written when the discount was given.
    const bool tutarli =
        t.FieldByName(QStringLiteral("ITEMNAME")).AsString() == Tr("Satır indirimi tutarsal");
    const double satisTutari = t.FieldByName(QStringLiteral("RELATEDSTTOTAL")).AsFloat();
    // An amount discount is edited as a positive number, whatever its sign in TOTAL: -5 is offered
    // as 5. A percentage comes from RATE unchanged.
    double deger = tutarli ? std::fabs(t.FieldByName(QStringLiteral("TOTAL")).AsFloat())
                           : t.FieldByName(QStringLiteral("RATE")).AsFloat();
    // After a cancel the old value is applied again, as the key always did.
    TformEditDiscount::IndirimDuzenleme(deger, satisTutari,
                                        tutarli ? itMlzTutarInd : itMlzYuzdeInd);
    // A value of 0 removes the discount. Changing a rate from 10 to 15 gives itMlzYuzdeInd, an
    // amount of 20 gives itMlzTutarInd, and 0 gives itMlzIndIptal for either kind.
    const TIndirimTipleri tur =
        deger != 0 ? (tutarli ? itMlzTutarInd : itMlzYuzdeInd) : itMlzIndIptal;
    SatirIndirimUygula(b, deger, satisTutari, t.FieldByName(QStringLiteral("DISC1CODE")).AsString(),
                       tur, 0);
    edtEntrance->setFocus();
}
void TformSalesTransactions::Repository1SeriNoButtonClick()
{
    MalzemeSeriNumaralariniGoster();
}

void TformSalesTransactions::MalzemeSeriNumaralariniGoster()
{
    MemTable &t = m_belge->dxMemSatis;
    if (t.IsEmpty())
        return;
    // The line's GUID is the link to its serial numbers, which are kept in the separate table
    // dxMemSLTrans.
    TformViewItemSerial::MalzemeyeGirilenSerileriGoster(
        t.FieldByName(QStringLiteral("GUID")).AsGuid(), m_belge->dxMemSLTrans);
    edtEntrance->setFocus();
}

void TformSalesTransactions::imgDigerBilgilerClick()
{
    auto *imgDigerBilgiler = ui->imgDigerBilgiler;
    if (!imgDigerBilgiler->isEnabled())
        return;
    // Disabled while the dialogs are open, so a second click cannot start the selection again; the
    // test above turns such a click away.
    imgDigerBilgiler->setEnabled(false);
    // The second check runs after the first has passed, so a sale is not prepared while an entry
    // lock holds. Both come before the list, because the group is stored on the sale.
    if (GirisKilitleriniGec(*m_belge, *m_satirEkleme) && SatisiHazirla(*m_belge, *m_satirEkleme)) {
        QString kodu, aciklamasi;
        // Leaving the list without a choice keeps the trade group picked earlier.
        if (TformTradeGroupList::fnTicariIslemGrubuGetir(kodu, aciklamasi))
            m_belge->prv_strTicariIslemGrubu = kodu;
    }
    imgDigerBilgiler->setEnabled(true);
    edtEntrance->setFocus();
}
void TformSalesTransactions::imgFaturaAciklamasiClick() {}
void TformSalesTransactions::imgResim1Click()
{
    TformItemImageView::UrunResmiGoster(imgResim1);
}
void TformSalesTransactions::imgRiskLimitClick() {}
