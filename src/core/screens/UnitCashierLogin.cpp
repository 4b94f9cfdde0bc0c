#include "UnitCashierLogin.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

#include "DataModule.h"
#include "OperationScreens.h"
#include "DeviceStart.h"
#include "ECRConnect.h"
#include "ECRUtility.h"
#include "ErrorDispatcher.h"
#include "LabelButton.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "RoutinesForms.h"
#include "Session.h"
#include "Startup.h"
#include "UnitClientConfig.h"
#include "UnitKeyboard.h"
#include "UnitMain.h"
#include "UnitTarvoSplash.h"
#include "UnitWaitPanel.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitCashierLogin.h"

namespace {

constexpr int kButonResmiBirakilmis = 14; // "ButtonButtonsUp.png"

TformCashierLogin::Servisler VarsayilanServisler()
{
    TformCashierLogin::Servisler s;
    s.AnaMenuyuAc = [] {
        TformMain form;
        form.exec();
    };
    s.KantinMenusunuAc = [] {
        if (!FormModalGoster(QStringLiteral("TformCanteenMain")))
            ShowNoticeMessage(Tr("Bu ekran bu kurulumda bulunmuyor."));
    };
    s.GorevNumarasiniSor = [] { TformClientConfig::GorevNumarasiSor(); };
    return s;
}

} // namespace

TformCashierLogin::Servisler &TformCashierLogin::Services()
{
    static Servisler servisler = VarsayilanServisler();
    return servisler;
}

void TformCashierLogin::VarsayilanServisleriKur()
{
    Services() = VarsayilanServisler();
}

TformCashierLogin::TformCashierLogin(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformCashierLogin>())
{
    setObjectName(QStringLiteral("formCashierLogin"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    lblInheritedMenuBar->setText(windowTitle());
    edtKasiyerKodu = ui->edtKasiyerKodu;
    edtKasiyerSifresi = ui->edtKasiyerSifresi;
    edtKasaKodu = ui->edtKasaKodu;
    cmbDiller = ui->cmbDiller;
    cmbGorunumTipi = ui->cmbGorunumTipi;
    lblButtons_Tamam = ui->lblButtons_Tamam;
    lblButtons_Vazgec = ui->lblButtons_Vazgec;
    lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    lblButtons_Vazgec->SetClickHandler([this] { lblButtons_VazgecClick(); });

    connect(edtKasiyerKodu, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.size() >= edtKasiyerKodu->maxLength())
            edtKasiyerSifresi->setFocus();
    });
    connect(edtKasiyerSifresi, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.size() < edtKasiyerSifresi->maxLength())
            return;
        if (edtKasiyerKodu->text().trimmed().isEmpty()) {
            edtKasiyerKodu->setFocus();
            return;
        }
        // Once the key has been handled, as if "Tamam" were pressed.
        QTimer::singleShot(0, this, [this] {
            if (!m_girisSuruyor && lblButtons_Tamam->isEnabled())
                lblButtons_Tamam->click();
        });
    });
    edtKasiyerKodu->installEventFilter(this);
    edtKasiyerSifresi->installEventFilter(this);
    FormCreate();
}

TformCashierLogin::~TformCashierLogin()
{
    if (GirisEkrani() == this)
        GirisEkraniniYayinla(nullptr);
}

void TformCashierLogin::Sonlandir()
{
    m_programSonlanacak = true;
    AcilisEkraniniKapat();
}

void TformCashierLogin::ResizeKit1ExitResize()
{
    TfmBasicForm::ResizeKit1ExitResize();
    // The keyboard lies mirrored again after every rescale in the right-to-left view.
    if (frmKeyboard1 && Session().SagdanSolaGorunum)
        frmKeyboard1->SagdanSolaGoster(true);
}

void TformCashierLogin::FormCreate()
{
    boolMaliYaziciBaglandi = false;
    boolCariAktarimiSuruyor = false;
    ButonResimleriniCikar();
    GirisEkraniniYayinla(this);
    AcilisEkraniniGoster();
    // A failed step ends the start there: the following ones would only add
    // messages about values that were never read.
    if (!LoadDbConnSettings()) {
        Sonlandir();
        return;
    }
    const SessionValues &s = Session();
    frmKeyboard1 = new TfrmKeyboard(s.LANGUAGEID, s.SagdanSolaGorunum, ui->pnlKeyboard);
    frmKeyboard1->setObjectName(QStringLiteral("frmKeyboard1"));
    frmKeyboard1->move(0, 0);
    frmKeyboard1->xActiveControl = edtKasiyerKodu;
    if (!IstemciGorevNumarasiniHazirla(Services().GorevNumarasiniSor)) {
        WriteAppLog(Tr("Görev numarası girilmedi: kasa başlatılmadı."));
        Sonlandir();
        return;
    }
    ui->Image1->setVisible(!s.KantinModu);
    ui->imgCanteenLogo->setVisible(s.KantinModu);
    AcilisEkraniniKapat();
    if (!TerminalTanimiKontrol(Services().GorevNumarasiniSor)) {
        m_programSonlanacak = true;
        return;
    }
    connect(cmbDiller, &QComboBox::currentIndexChanged, this, [this] { cmbDillerChange(); });
    connect(cmbGorunumTipi, &QComboBox::currentIndexChanged, this, [this] { cmbDillerChange(); });
    TfmBasicForm::FormCreate();
    for (QLabel *image : {ui->imgButtons_Tamam, ui->imgButtons_Vazgec})
        image->setPixmap(ButonResmi(kButonResmiBirakilmis));
}

void TformCashierLogin::FormShow()
{
    TfmBasicForm::FormShow();
    edtKasiyerKodu->setFocus();
    const SessionValues &s = Session();
    edtKasaKodu->setText(s.KSCODE);
    if (TDM *dm = TDM::Instance())
        dm->MesajKontrolZamanlayicisiniAc(BuTerminalinAdi());
    const int dil = qBound(0, s.LANGUAGEID, cmbDiller->count() - 1);
    const bool ayni = cmbDiller->currentIndex() == dil;
    cmbGorunumTipi->setCurrentIndex(s.SagdanSolaGorunum ? 0 : 1);
    cmbDiller->setCurrentIndex(dil);
    if (ayni)
        cmbDillerChange();
    if (frmKeyboard1 && frmKeyboard1->cmbDiller)
        frmKeyboard1->cmbDiller->setCurrentIndex(dil);
    if (s.MaliSunucuModu && MaliSunucuCihaziMi(s.CASHREGISTERTYPE))
        ECRUtilityOlustur();
}

bool TformCashierLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && frmKeyboard1 &&
        (watched == edtKasiyerKodu || watched == edtKasiyerSifresi))
        frmKeyboard1->xActiveControl = static_cast<QWidget *>(watched);
    return TfmBasicForm::eventFilter(watched, event);
}

void TformCashierLogin::cmbDillerChange()
{
    const int dil = cmbDiller->currentIndex();
    Session().LANGUAGEID = dil;
    if (frmKeyboard1 && frmKeyboard1->cmbDiller && frmKeyboard1->cmbDiller->currentIndex() != dil)
        frmKeyboard1->cmbDiller->setCurrentIndex(dil);
    const bool gorunumSecilir = dil == 3 || dil == 4;
    ui->lblGorunumTipi->setVisible(gorunumSecilir);
    cmbGorunumTipi->setVisible(gorunumSecilir);
    DilDegistir(dil, cmbGorunumTipi->currentIndex() == 1);
    if (TDM *dm = TDM::Instance())
        dm->SetcxResourcetoTurkish();
}

void TformCashierLogin::lblButtons_TamamClick()
{
    if (m_girisSuruyor)
        return;
    m_girisSuruyor = true;
    struct Bitir
    {
        bool &flag;
        ~Bitir() { flag = false; }
    } bitir{m_girisSuruyor};

    if (!KasiyerGirisiYap(edtKasiyerKodu->text(), edtKasiyerSifresi->text()))
        return;
    GirisDiliniUygula(cmbDiller->currentIndex(), cmbGorunumTipi->currentIndex() == 0 ? 1 : 2);
    CihazlaraBaglan();
    if (Session().KantinModu) {
        if (Services().KantinMenusunuAc)
            Services().KantinMenusunuAc();
    } else if (Services().AnaMenuyuAc) {
        Services().AnaMenuyuAc();
    }
    edtKasiyerKodu->clear();
    edtKasiyerSifresi->clear();
    edtKasiyerKodu->setFocus();
}

void TformCashierLogin::keyPressEvent(QKeyEvent *event)
{
    // Escape on the main form must not end the till; the exit button does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TfmBasicForm::keyPressEvent(event);
}

void TformCashierLogin::reject()
{
    // Escape and the window's close go the orderly way out.
    lblButtons_Vazgec->click();
}

void TformCashierLogin::KontrolleriEtkinlestir(bool on)
{
    ui->pnlButtons_Vazgec->setEnabled(on);
    ui->imgButtons_Vazgec->setEnabled(on);
    ui->Panel5->setEnabled(on);
    if (frmKeyboard1)
        frmKeyboard1->setEnabled(on);
}

void TformCashierLogin::lblButtons_VazgecClick()
{
    KontrolleriEtkinlestir(false);
    if (!CikisYapilabilirMi()) {
        KontrolleriEtkinlestir(true);
        return;
    }
    boolProgramKapaniyor = true;
    if (boolCariAktarimiSuruyor) {
        BeklemePaneliGoster(Tr("Merkeze veriler aktarılıyor. Lütfen bekleyin..."));
        while (boolCariAktarimiSuruyor) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        BeklemePaneliKapat();
    }
    try {
        UygulamayiKapat();
    } catch (...) {
    }
    if (Session().CloseWindowAcik)
        WindowsuKapat();
    KontrolleriEtkinlestir(true);
    done(QDialog::Accepted);
}
