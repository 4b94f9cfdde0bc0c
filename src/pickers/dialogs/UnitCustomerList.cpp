#include "UnitCustomerList.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>

#include "CustomerChoice.h"
#include "GridView.h"
#include "LabelButton.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "RoutinesText.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "UnitCustomer.h"
#include "UnitDocState.h"
#include "UnitFindInvoice.h"
#include "UnitTCNoDialog.h"
#include "UnitUpdateInvoiceNumber.h"
#include "UserRights.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitCustomerList.h"

namespace {

// The letter case of the name boxes (ENTRYCHARCASE): Turkish "i" and "ı" keep
// their dots in upper case.
void HarfBuyuklugunuBagla(QLineEdit *edit)
{
    const int kural = Session().ENTRYCHARCASE;
    if (kural != 1 && kural != 2)
        return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, kural](const QString &metin) {
        const QLocale tr(QLocale::Turkish);
        const QString yeni = kural == 1 ? tr.toUpper(metin) : tr.toLower(metin);
        if (yeni != metin) {
            const int konum = edit->cursorPosition();
            edit->setText(yeni);
            edit->setCursorPosition(konum);
        }
    });
}

} // namespace

TformCustomerList::TformCustomerList(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformCustomerList>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    grdCustomer = ui->grdCustomer;
    edtKartNo = ui->edtKartNo;
    edtMusteriAdi = ui->edtMusteriAdi;
    edtMusteriSoyadi = ui->edtMusteriSoyadi;
    edtCepTel = ui->edtCepTel;
    edtCepTel2 = ui->edtCepTel2;
    edtCepTel3 = ui->edtCepTel3;
    edtBabaAdi = ui->edtBabaAdi;
    edtVergiNo = ui->edtVergiNo;
    edtBelgeNo = ui->edtBelgeNo;
    TasarimiBagla({edtKartNo, edtMusteriAdi, edtMusteriSoyadi, edtCepTel, edtCepTel2, edtCepTel3,
                   edtBabaAdi, edtVergiNo});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    Dugme("lblButtons_Temizle", [this] { lblButtons_TemizleClick(); });
    Dugme("lblButtons_CariIptal", [this] { lblButtons_CariIptalClick(); });
    Dugme("lblButtons_YeniCari", [this] { lblButtons_YeniCariClick(); });
    Dugme("lblButtons_Degistir", [this] { lblButtons_DegistirClick(); });
    Dugme("lblButtons_CariHareketleri", [this] { lblButtons_CariHareketleriClick(); });
    Dugme("lblButtons_FatNoBul", [this] { btnFatNoBulClick(); });
    Dugme("lblButtons_FaturaNoDuzelt", [this] { btnFaturaNoDuzeltClick(); });

    tmrArama.setSingleShot(true);
    tmrArama.setInterval(1000);
    connect(&tmrArama, &QTimer::timeout, this, [this] { AramaYap(); });
    for (QLineEdit *e : AramaKutulari()) {
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString &metin) {
            if (m_temizleniyor)
                return;
            tmrArama.start();
            if (e == edtVergiNo && (metin.size() == 10 || metin.size() == 11))
                m_vergiNoTamam = true;
        });
    }
    edtKartNo->installEventFilter(this);
    dxMemCustomer.setObjectName(QStringLiteral("dxMemCustomer"));
    grdCustomer->setSortingEnabled(false);
    grdCustomer->horizontalHeader()->setSortIndicatorShown(true);
    grdCustomer->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(grdCustomer->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int kolon) { KolonaGoreSirala(grdCustomer->FieldOfColumn(kolon)); });
    connect(grdCustomer, &QAbstractItemView::doubleClicked, this,
            [this] { lblButtons_TamamClick(); });
    connect(grdCustomer, &GridView::EnterPressed, this, [this] { lblButtons_TamamClick(); });
    grdCustomer->installEventFilter(this);
    connect(grdCustomer->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        QScrollBar *s = grdCustomer->verticalScrollBar();
        if (!m_yukleniyor && s->maximum() > 0 && v == s->maximum())
            SinirdanGec(true);
    });
    HarfBuyuklugunuBagla(edtMusteriAdi);
    HarfBuyuklugunuBagla(edtMusteriSoyadi);
    FormCreate();
}

TformCustomerList::~TformCustomerList() = default;

std::function<void(const QString &, const QString &, const QString &)> &
TformCustomerList::LogoFaturaListesiMusteriKartindan()
{
    static std::function<void(const QString &, const QString &, const QString &)> islem;
    return islem;
}

QList<QLineEdit *> TformCustomerList::AramaKutulari() const
{
    return {edtKartNo,  edtMusteriAdi, edtMusteriSoyadi, edtCepTel,
            edtCepTel2, edtCepTel3,    edtBabaAdi,       edtVergiNo};
}

// ---------------------------------------------------------------------------
// Loading

bool TformCustomerList::Yukle(const QString &sql, const SqlParams &params, bool degistir,
                              QString *hata)
{
    Database *db = OkunacakBaglanti(nullptr);
    if (!db) {
        if (hata)
            *hata = Tr("Veritabanı bağlantısı yok.");
        return false;
    }
    Query q(*db);
    if (!q.OpenSql(sql, params)) {
        if (hata)
            *hata = q.LastError();
        return false;
    }
    if (degistir || !dxMemCustomer.Active()) {
        dxMemCustomer.SetFields(q.Fields());
        dxMemCustomer.Open();
        dxMemCustomer.EmptyTable();
        m_yuklenen.clear();
        dxMemCustomer.SetDisplayFormat(QStringLiteral("DISCRATE"), Session().TutarGosterimFormati);
    }
    QList<QVariantList> satirlar;
    for (q.First(); !q.Eof(); q.Next()) {
        const qint64 ref = q.FieldByIndex(0).AsLargeInt();
        // The boundary row comes back with every page: it is kept once.
        if (m_yuklenen.contains(ref))
            continue;
        m_yuklenen.insert(ref);
        QVariantList satir;
        for (int i = 0; i < q.FieldCount(); ++i)
            satir << q.FieldByIndex(i).Value();
        satirlar << satir;
    }
    dxMemCustomer.AppendRows(satirlar);
    SiralamayiUygula();
    if (!grdCustomer->Table()) {
        grdCustomer->SetTable(&dxMemCustomer);
        grdCustomer->SetColumns({QStringLiteral("CARDNO"), QStringLiteral("NAME_"),
                                 QStringLiteral("SURNAME"), QStringLiteral("ADDR"),
                                 QStringLiteral("MOBILETEL"), QStringLiteral("MOBILETEL3"),
                                 QStringLiteral("MOBILETEL4"), QStringLiteral("FATHERNAME"),
                                 QStringLiteral("TAXNR"), QStringLiteral("DISCRATE")},
                                {Tr("Kodu"), Tr("Adı"), Tr("Soyadı"), Tr("Adresi"),
                                 Tr("Cep Telefonu"), Tr("Cep Telefonu 2"), Tr("Cep Telefonu 3"),
                                 Tr("Baba Adı"), Tr("Vergi No / T.C. No"), Tr("İndirim Oranı")},
                                {110, 120, 120, 180, 110, 110, 110, 100, 130, 90});
    }
    return true;
}

void TformCustomerList::SiralamayiUygula()
{
    if (m_kolon.isEmpty())
        dxMemCustomer.SortBy({QStringLiteral("LOGICALREF")});
    else
        dxMemCustomer.SortBy({m_kolon, QStringLiteral("LOGICALREF")}, {m_azalan, m_azalan});
}

qint64 TformCustomerList::GecerliReferans() const
{
    auto &t = const_cast<MemTable &>(dxMemCustomer);
    if (!t.Active() || t.IsEmpty() || t.RecNo() == 0)
        return 0;
    return t.FieldByName(QStringLiteral("LOGICALREF")).AsLargeInt();
}

QVariant TformCustomerList::GecerliDeger() const
{
    auto &t = const_cast<MemTable &>(dxMemCustomer);
    if (m_kolon.isEmpty() || !t.Active() || t.IsEmpty())
        return QVariant();
    return t.FieldByName(m_kolon).Value();
}

void TformCustomerList::KonumlanVeyaSon(qint64 r)
{
    if (r <= 0 || !dxMemCustomer.Locate(QStringLiteral("LOGICALREF"), r))
        dxMemCustomer.Last();
}

bool TformCustomerList::SonrakiSayfa(qint64 r, const QVariant &deger)
{
    SqlParams params;
    Database *db = OkunacakBaglanti(nullptr);
    if (!db)
        return false;
    const QString sql = TMusteriSayfaSorgusu::SayfaSorgusu(db->GetDialect(), m_filtre, m_kolon,
                                                           true, r, deger, params);
    QString hata;
    if (!Yukle(sql, params, false, &hata)) {
        ShowWarningMessage(HataMetni(hata));
        return false;
    }
    dxMemCustomer.Locate(QStringLiteral("LOGICALREF"), r);
    return true;
}

bool TformCustomerList::OncekiSayfa(qint64 r, const QVariant &deger)
{
    SqlParams params;
    Database *db = OkunacakBaglanti(nullptr);
    if (!db)
        return false;
    const QString sql = TMusteriSayfaSorgusu::SayfaSorgusu(db->GetDialect(), m_filtre, m_kolon,
                                                           false, r, deger, params);
    QString hata;
    // Caught here: no error may cross the key or scroll event that asked for it.
    if (!Yukle(sql, params, false, &hata)) {
        ShowWarningMessage(HataMetni(hata));
        return false;
    }
    dxMemCustomer.Locate(QStringLiteral("LOGICALREF"), r);
    return true;
}

bool TformCustomerList::ReferansCevresiniYukle(qint64 r, const QVariant &deger)
{
    m_yukleniyor = true;
    dxMemCustomer.EmptyTable();
    m_yuklenen.clear();
    const bool ok = SonrakiSayfa(r, deger) && OncekiSayfa(r, deger);
    m_yukleniyor = false;
    return ok && dxMemCustomer.Locate(QStringLiteral("LOGICALREF"), r);
}

void TformCustomerList::SinirdanGec(bool asagi)
{
    if (m_yukleniyor || !dxMemCustomer.Active() || dxMemCustomer.IsEmpty())
        return;
    m_yukleniyor = true;
    const int recNo = dxMemCustomer.RecNo();
    dxMemCustomer.SetRecNo(asagi ? dxMemCustomer.RecordCount() : 1);
    const qint64 r = GecerliReferans();
    const QVariant v = GecerliDeger();
    // Down in an ascending view is the next page; in a descending view the previous.
    if (asagi != m_azalan)
        SonrakiSayfa(r, v);
    else
        OncekiSayfa(r, v);
    if (recNo != dxMemCustomer.RecordCount() && recNo != 1 && recNo > 0)
        dxMemCustomer.Locate(QStringLiteral("LOGICALREF"), r);
    m_yukleniyor = false;
}

void TformCustomerList::BastakiSayfa()
{
    // Ctrl+Home: the lowest keys in an ascending view, the highest in a descending one.
    UcSayfa(m_azalan, m_azalan);
}

void TformCustomerList::SondakiSayfa()
{
    UcSayfa(!m_azalan, !m_azalan);
}

void TformCustomerList::UcSayfa(bool azalanSorgu, bool sondaDur)
{
    Database *db = OkunacakBaglanti(nullptr);
    if (!db)
        return;
    SqlParams params;
    QString hata;
    m_yukleniyor = true;
    if (Yukle(TMusteriSayfaSorgusu::TamSorgu(db->GetDialect(), m_filtre, m_kolon, azalanSorgu,
                                             params),
              params, true, &hata)) {
        if (sondaDur)
            dxMemCustomer.Last();
        else
            dxMemCustomer.First();
    } else {
        ShowWarningMessage(HataMetni(hata));
    }
    m_yukleniyor = false;
}

void TformCustomerList::KolonaGoreSirala(const QString &kolon)
{
    if (!MusteriSiralamaKolonlari().contains(kolon))
        return;
    const qint64 r = GecerliReferans();
    for (auto it = m_tiklamalar.begin(); it != m_tiklamalar.end(); ++it) {
        if (it.key() != kolon)
            it.value() = 0;
    }
    const int tiklama = ++m_tiklamalar[kolon];
    m_kolon = kolon;
    m_azalan = tiklama % 2 == 0;
    grdCustomer->horizontalHeader()->setSortIndicator(
        grdCustomer->ColumnOfField(kolon), m_azalan ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (r <= 0) {
        SiralamayiUygula();
        return;
    }
    const QVariant deger = GecerliDeger();
    ReferansCevresiniYukle(r, deger);
}

void TformCustomerList::Yenile()
{
    const qint64 r = GecerliReferans();
    if (r > 0)
        ReferansCevresiniYukle(r, GecerliDeger());
}

// ---------------------------------------------------------------------------
// Showing and searching

void TformCustomerList::FormShow()
{
    TSecimFormu::FormShow();
    m_filtre = {};
    m_yukleniyor = true;
    Database *db = OkunacakBaglanti(nullptr);
    if (db) {
        SqlParams params;
        QString hata;
        if (Yukle(
                TMusteriSayfaSorgusu::TamSorgu(db->GetDialect(), m_filtre, QString(), true, params),
                params, true, &hata))
            dxMemCustomer.Last();
        else
            ShowWarningMessage(HataMetni(hata));
    }
    m_yukleniyor = false;
    m_tiklamalar.clear();
    if (iKonumlanmaReferansi > 0)
        ReferansCevresiniYukle(iKonumlanmaReferansi, QVariant());
    const bool taksit = !EkranSatisBelgesi(etNormalSatis) && EkranSatisBelgesi(etTaksitliSatis);
    AcikBelgeTipleri(FBelgeTipi, FEvrakTipi);
    BelgeNoKutusunuDoldur(edtBelgeNo, FBelgeTipi, FEvrakTipi, iKonumlanmaReferansi);
    if (boolInceleModu) {
        for (const char *ad :
             {"pnlButtons_CariIptal", "pnlButtons_YeniCari", "pnlButtons_Degistir"})
            if (QWidget *w = findChild<QWidget *>(QLatin1String(ad)))
                w->hide();
    }
    if (taksit)
        if (QWidget *w = findChild<QWidget *>(QStringLiteral("lblButtons_FaturaNoDuzelt")))
            w->parentWidget()->hide();
    edtMusteriAdi->setFocus();
}

void TformCustomerList::AramaYap()
{
    tmrArama.stop();
    QStringList kutular;
    for (QLineEdit *e : AramaKutulari())
        kutular << e->text();
    m_filtre = MusteriFiltresiOlustur(kutular, QStringLiteral("MST."));
    Database *db = OkunacakBaglanti(nullptr);
    if (!db)
        return;
    SqlParams params;
    QString hata;
    m_yukleniyor = true;
    const bool ok =
        Yukle(TMusteriSayfaSorgusu::TamSorgu(db->GetDialect(), m_filtre, QString(), true, params),
              params, true, &hata);
    if (ok)
        dxMemCustomer.Last();
    else
        ShowWarningMessage(HataMetni(hata));
    m_yukleniyor = false;
    if (!ok || !dxMemCustomer.IsEmpty() || !m_vergiNoTamam)
        return;
    m_vergiNoTamam = false;
    QString kontrol;
    ParametredenMetinOku(QStringLiteral("CHECKTAXNRFROMWEBSERVICE"), QStringLiteral("0"), kontrol);
    if (kontrol.trimmed() == QLatin1String("1") &&
        AskConfirmation(Tr("Girilen Vergi NO/TC No ile Cari bulunmamaktadır ") + QLatin1Char('\n') +
                        Tr("Yeni Cari oluşturulsun mu ? ")) == mrYes) {
        m_uzaktanCagri = true;
        lblButtons_YeniCariClick();
    }
}

// ---------------------------------------------------------------------------
// Keys

void TformCustomerList::lblButtons_TamamClick()
{
    if (!dxMemCustomer.Active() || dxMemCustomer.IsEmpty() || GecerliReferans() == 0)
        return;
    MemTable &t = dxMemCustomer;
    const int ref = int(GecerliReferans());
    if (!boolInceleModu) {
        TSatisBelgesi *satis = EkranSatisBelgesi(etNormalSatis);
        if (satis && CheckUserRight(36, false, true))
            return;
        if (ZorunlulukVarMi(1) && edtBelgeNo->text().trimmed().isEmpty()) {
            ShowNoticeMessage(Tr("Belge no girilmelidir."));
            return;
        }
        if (satis) {
            satis->EvrakTipiniDefaultaCek();
            if (Session().AskOpenCloseAcik)
                satis->FBelgeDurumu = TformDocState::BelgeAcikKapaliSec();
            MusteriyeGoreEvrakTipiBelirle(*satis, ref, boolEvrakTipiSor);
        } else if (TSatisBelgesi *taksit = EkranSatisBelgesi(etTaksitliSatis)) {
            if (!Session().AskDocTypeAcik)
                taksit->EvrakTipiniDefaultaCek();
            MusteriyeGoreEvrakTipiBelirle(*taksit, ref, boolEvrakTipiSor);
        } else if (TSatisBelgesi *kantin = EkranSatisBelgesi(etKantinSatis)) {
            if (!Session().AskDocTypeAcik)
                kantin->FEvrakTipi = evFatura;
            MusteriyeGoreEvrakTipiBelirle(*kantin, ref, boolEvrakTipiSor);
        }
    }
    iMusteriLogoReferansi = t.FieldByName(QStringLiteral("LOGOCLREF")).AsInteger();
    iMusteriCrmReferansi = t.FieldByName(QStringLiteral("LOGOCRMREF")).AsInteger();
    iMusteriReferansi = ref;
    iMusteriKartTipi = t.FieldByName(QStringLiteral("LOGOCRMTYPE")).AsInteger();
    strMusteriKartNo = t.FieldByName(QStringLiteral("CARDNO")).AsString();
    strMusteriAdi = t.FieldByName(QStringLiteral("NAME_")).AsString();
    strMusteriSoyadi = t.FieldByName(QStringLiteral("SURNAME")).AsString();
    iSatisDurumu = t.FieldByName(QStringLiteral("SALESTATUS")).AsInteger();
    accept();
}

void TformCustomerList::lblButtons_TemizleClick()
{
    m_temizleniyor = true;
    for (QLineEdit *e : AramaKutulari()) {
        if (e != edtVergiNo)
            e->clear();
    }
    m_temizleniyor = false;
}

void TformCustomerList::lblButtons_CariIptalClick()
{
    boolCariIptal = true;
    accept();
}

void TformCustomerList::lblButtons_YeniCariClick()
{
    const bool uzaktan = m_uzaktanCagri;
    m_uzaktanCagri = false;
    if (EkranSatisBelgesi(etNormalSatis)) {
        if (CheckUserRight(37, false, true))
            return;
    } else if (EkranSatisBelgesi(etTaksitliSatis) && CheckUserRight(76, false, true)) {
        return;
    }
    TformCustomer kart;
    kart.iCustomerRef = 0;
    kart.boolInsertMode = true;
    QString kontrol;
    ParametredenMetinOku(QStringLiteral("CHECKTAXNRFROMWEBSERVICE"), QStringLiteral("0"), kontrol);
    if (kontrol.trimmed() == QLatin1String("1")) {
        TformTCNoDialog tc;
        if (uzaktan) {
            tc.edtCariVknTCKN->setText(edtVergiNo->text());
            tc.lblButtons_TamamClick();
        } else {
            tc.exec();
        }
        if (!tc.strTaxTCNo.isEmpty())
            kart.strTaxTCNo = tc.strTaxTCNo;
        if (!tc.strCariKoduLokal.isEmpty()) {
            kart.strCariKoduLokal = tc.strCariKoduLokal;
            kart.dxMemCariList = tc.dxMemCariList;
        }
    }
    kart.exec();
    const int eklenen = kart.pbl_iEklenenMusteriReferansi;
    Database *db = OkunacakBaglanti(nullptr);
    if (db) {
        SqlParams params;
        m_yukleniyor = true;
        // A failed reload leaves the list as it is.
        if (Yukle(
                TMusteriSayfaSorgusu::TamSorgu(db->GetDialect(), m_filtre, QString(), true, params),
                params, true, nullptr))
            KonumlanVeyaSon(eklenen);
        m_yukleniyor = false;
    }
    edtMusteriAdi->setFocus();
}

void TformCustomerList::lblButtons_DegistirClick()
{
    if (EkranSatisBelgesi(etNormalSatis)) {
        if (CheckUserRight(38, false, true))
            return;
    } else if (EkranSatisBelgesi(etTaksitliSatis) && CheckUserRight(77, false, true)) {
        return;
    }
    const qint64 r = GecerliReferans();
    if (r <= 0)
        return;
    {
        TformCustomer kart;
        kart.iCustomerRef = int(r);
        kart.boolInsertMode = false;
        kart.exec();
    }
    Yenile();
    edtMusteriAdi->setFocus();
}

void TformCustomerList::lblButtons_CariHareketleriClick()
{
    if (GecerliReferans() > 0 && LogoFaturaListesiMusteriKartindan()) {
        MemTable &t = dxMemCustomer;
        LogoFaturaListesiMusteriKartindan()(t.FieldByName(QStringLiteral("CARDNO")).AsString(),
                                            t.FieldByName(QStringLiteral("NAME_")).AsString(),
                                            t.FieldByName(QStringLiteral("SURNAME")).AsString());
    }
    reject();
}

void TformCustomerList::btnFatNoBulClick()
{
    int ref = 0;
    if (!TformFindInvoice::fnFaturaNoyaGoreCariReferansiGetir(ref))
        return;
    if (ReferansCevresiniYukle(ref, QVariant()))
        grdCustomer->setFocus();
    else
        ShowNoticeMessage(Tr("Kayıt bulunamadı."));
}

void TformCustomerList::btnFaturaNoDuzeltClick()
{
    TformUpdateInvoiceNumber::FaturaNoDuzelt(FBelgeTipi, FEvrakTipi, iKonumlanmaReferansi);
    BelgeNoKutusunuDoldur(edtBelgeNo, FBelgeTipi, FEvrakTipi, iKonumlanmaReferansi);
}

void TformCustomerList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        lblButtons_TamamClick();
        return;
    case Qt::Key_Up:
        if (dxMemCustomer.Active() && dxMemCustomer.RecNo() > 1)
            dxMemCustomer.Prior();
        return;
    case Qt::Key_Down:
        if (dxMemCustomer.Active() && !dxMemCustomer.IsEmpty() &&
            dxMemCustomer.RecNo() < dxMemCustomer.RecordCount())
            dxMemCustomer.Next();
        return;
    default:
        TSecimFormu::keyPressEvent(event);
    }
}

bool TformCustomerList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (watched == edtKartNo && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            edtKartNo->setText(MusteriKartNoKirp(edtKartNo->text()));
            lblButtons_TamamClick();
            return true;
        }
        if (watched == grdCustomer && dxMemCustomer.Active() && !dxMemCustomer.IsEmpty()) {
            const bool ctrl = k->modifiers() == Qt::ControlModifier;
            if (ctrl && k->key() == Qt::Key_Home) {
                BastakiSayfa();
                return true;
            }
            if (ctrl && k->key() == Qt::Key_End) {
                SondakiSayfa();
                return true;
            }
            const int recNo = dxMemCustomer.RecNo();
            if ((k->key() == Qt::Key_Down || k->key() == Qt::Key_PageDown) &&
                recNo == dxMemCustomer.RecordCount()) {
                SinirdanGec(true);
                return true;
            }
            if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_PageUp) && recNo == 1) {
                SinirdanGec(false);
                return true;
            }
        }
    }
    return TSecimFormu::eventFilter(watched, event);
}

bool TformCustomerList::MusteriKartiGetir(int &iMusteriLogoReferansi, int &iMusteriCrmReferansi,
                                          int &iMusteriReferansi, int &iMusteriKartTipi,
                                          int &iSatisDurumu, QString &strMusteriKartNo,
                                          QString &strMusteriAdi, QString &strMusteriSoyadi,
                                          bool &boolCariIptal, bool boolInceleModu,
                                          int iKonumlanmaReferansi, bool boolEvrakTipiSor)
{
    TformCustomerList form;
    form.boolInceleModu = boolInceleModu;
    form.iKonumlanmaReferansi = iKonumlanmaReferansi;
    form.boolEvrakTipiSor = boolEvrakTipiSor;
    form.exec();
    iMusteriLogoReferansi = form.iMusteriLogoReferansi;
    iMusteriCrmReferansi = form.iMusteriCrmReferansi;
    iMusteriReferansi = form.iMusteriReferansi;
    iMusteriKartTipi = form.iMusteriKartTipi;
    iSatisDurumu = form.iSatisDurumu;
    strMusteriKartNo = form.strMusteriKartNo;
    strMusteriAdi = form.strMusteriAdi;
    strMusteriSoyadi = form.strMusteriSoyadi;
    boolCariIptal = form.boolCariIptal;
    return iMusteriReferansi > 0 || boolCariIptal;
}
