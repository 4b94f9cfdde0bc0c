/*
 * Runs the main menu: builds its entries, loads the currencies into the session and opens the
 * screen behind a clicked entry. The constructor ties labels, captions and handlers together from
 * one table and then runs FormCreate; FormShow later decides from the session's mode flags which
 * entries are enabled. A click passes its own checks first and then calls a function held in the
 * set that MenuServisleri returns, so a screen can be swapped without touching the handlers.
 * Sub-menus go through AltMenuAc, which keeps the button panel hidden while they run.
 */
#include "UnitMain.h"

#include <QFrame>
#include <QLabel>

#include "CashBoxSettingsCheck.h"
#include "CoreForms.h"
#include "DataModule.h"
#include "OperationScreens.h"
#include "ECRUtility.h"
#include "LabelButton.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UnitCashRegisterReportsMenu.h"
#include "UnitEftPosOperationsMenu.h"
#include "UnitOperationsMenu.h"
#include "UnitReportsMenu.h"
#include "UserRights.h"
#include "app/Text.h"
#include "backoffice/UnitFisheMenu.h"
#include "db/Query.h"
#include "installments/UnitInstallmentOperations.h"
#include "localizer/Localizer.h"
#include "ui_UnitMain.h"

namespace {

// Handed over as ekranKodu, the middle argument of IslemEkraniAc.
constexpr int kSatisEkrani = 10001;

// True means stop: the notice has been shown and the caller must not go on. BankaMenusuAcikDegilMi
// answers the other way round, with true for go on.
bool MaliYazarkasaTipiSecilmemis()
{
    const SessionValues &s = Session();
    if (!s.MaliSunucuModu || s.CASHREGISTERTYPE != 0)
        return false;
    ShowNoticeMessage(Tr("Mali yazarkasa parametrelerinden yazarkasa tipi seçilmelidir."));
    return true;
}

// Shows the panel again on every path out of a sub-menu.
class PaneliGeriGoster
{
public:
    // The panel stays hidden for the guard's lifetime, so the guard must be a named local; an
    // unnamed temporary would show the panel again at once.
    explicit PaneliGeriGoster(QWidget *panel)
        : m_panel(panel)
    {
        m_panel->hide();
    }
    ~PaneliGeriGoster() { m_panel->show(); }

private:
    // Not owned; the widget has to outlive the guard.
    QWidget *m_panel;
};

} // namespace

bool BankaMenusuAcikDegilMi()
{
    // Blocks when four things meet: fiscal-server mode, register type 2, an existing utility
    // object and its open-menu flag. Otherwise, a null utility included, the answer is true.
    const SessionValues &s = Session();
    const TECRUtility *utility = ECRUtility();
    if (s.MaliSunucuModu && s.CASHREGISTERTYPE == 2 && utility &&
        utility->pbl_boolBankaMenusuAcik) {
        ShowNoticeMessage(Tr("Eft Pos cihazında banka işlem menüsü açıkken satış yapılamaz."));
        return false;
    }
    return true;
}

TformMain::AnaMenuServisleri &TformMain::MenuServisleri()
{
    static AnaMenuServisleri servisler;
    static bool kuruldu = false;
    if (!kuruldu) {
        // Set before the defaults are installed, because VarsayilanMenuServisleriniKur calls
        // MenuServisleri again; with the flag still false the two would call each other without
        // end.
        kuruldu = true;
        VarsayilanMenuServisleriniKur();
    }
    return servisler;
}

// Overwrites these seven functions, so a call after another library has installed its own screens
// puts the defaults back. OnayBekleyenBelgeler is left as it is.
void TformMain::VarsayilanMenuServisleriniKur()
{
    AnaMenuServisleri &s = MenuServisleri();
    s.IslemEkraniAc = ::IslemEkraniAc;
    s.TaksitIslemleri = &TformInstallmentOperations::TaksitIslemleri;
    s.IslemlerMenusu = &TformOperationsMenu::IslemlerMenusu;
    s.FisIslemlerMenusu = &TformFisheMenu::FisIslemlerMenusu;
    s.RaporlarMenusu = &TformReportsMenu::RaporlarMenusu;
    s.MaliYazarkasaRaporlarMenusu = &TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu;
    s.EftPosIslemlerMenusu = &TformEftPosOperationsMenu::IslemlerMenusu;
}

TformMain::TformMain(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformMain>())
{
    setObjectName(QStringLiteral("formMain"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("ANA MENÜ"));
    lblInheritedMenuBar->setText(windowTitle());

    Panel2 = ui->Panel2;
    Image1 = ui->Image1;
    Image2 = ui->Image2;
    // One row per entry: the label from the form, the public member that exposes it, the
    // untranslated caption and the click handler.
    const struct
    {
        LabelButton *label;
        LabelButton **member;
        const char *caption;
        void (TformMain::*handler)();
    } entries[] = {
        {ui->lblMenu_SatisIslemleri, &lblMenu_SatisIslemleri, "Satış İşlemleri",
         &TformMain::lblMenu_SatisIslemleriClick},
        {ui->lblMenu_TaksitIslemleri, &lblMenu_TaksitIslemleri, "Taksit İşlemleri",
         &TformMain::lblMenu_TaksitIslemleriClick},
        {ui->lblMenu_Islemler, &lblMenu_Islemler, "İşlemler", &TformMain::lblMenu_IslemlerClick},
        {ui->lblMenu_Fisler, &lblMenu_Fisler, "Fişler", &TformMain::lblMenu_FislerClick},
        {ui->lblMenu_GenelSatRpr, &lblMenu_GenelSatRpr, "Raporlar",
         &TformMain::lblMenu_GenelSatRprClick},
        {ui->lblMenu_MaliRaporlar, &lblMenu_MaliRaporlar, "Mali Raporlar",
         &TformMain::lblMenu_MaliRaporlarClick},
        {ui->lblMenu_EftPosIslemleri, &lblMenu_EftPosIslemleri, "EftPos İşlemleri",
         &TformMain::lblMenu_EftPosIslemleriClick},
        {ui->lblMenu_OnayBekleyenBelgeler, &lblMenu_OnayBekleyenBelgeler, "Onay Bekleyen Belgeler",
         &TformMain::lblMenu_OnayBekleyenBelgelerClick},
        {ui->lblMenu_Cikis, &lblMenu_Cikis, "Çıkış", &TformMain::lblMenu_CikisClick},
    };
    for (const auto &e : entries) {
        *e.member = e.label;
        e.label->setText(Tr(e.caption));
        e.label->setWordWrap(true);
        // Copied out of the row, since the table is gone once the constructor returns while the
        // click handler lives on.
        const auto handler = e.handler;
        e.label->SetClickHandler([this, handler] { (this->*handler)(); });
    }
    // Enabled by the operating mode at show.
    MenuGirisiEtkin(QStringLiteral("MaliRaporlar"), false);
    MenuGirisiEtkin(QStringLiteral("EftPosIslemleri"), false);

    // Called from a constructor, this virtual method runs in this class's version; an override in
    // a subclass would not be reached.
    FormCreate();
}

TformMain::~TformMain() = default;

void TformMain::FormCreate()
{
    resize(TasarimBoyutu());
    ParaBirimleriniOku();
    TfmBasicForm::FormCreate();
    CoreButonlariniHazirla(this);
}

void TformMain::ParaBirimleriniOku()
{
    SessionValues &s = Session();
    Database *db = LocalConnection();
    if (db) {
        // L is the local currency and R the report currency, both from the same table. Should
        // several rows qualify, the lowest LOGICALREF decides, because just the first row is read.
        Query q(*db);
        // The local currency is kept even when no report currency is marked.
        if (OpenQuery(
                QStringLiteral("SELECT L.CURRTYPE AS LCURRTYPE, L.CURRCODE AS LCURRCODE, "
                               "L.CURRNAME AS LCURRNAME, L.SUBNAME AS LSUBNAME, "
                               "L.CURSYMBOL AS LCURSYMBOL, R.CURRTYPE AS RCURRTYPE, "
                               "R.CURRCODE AS RCURRCODE "
                               "FROM BV_CURRENCYLIST L XXNOLOCKXX "
                               "LEFT JOIN BV_CURRENCYLIST R XXNOLOCKXX ON R.REPORTCURRTYPE > 0 "
                               "WHERE L.LOCALCURRTYPE > 0 ORDER BY L.LOGICALREF, R.LOGICALREF"),
                q)) {
            s.YerelParaBirimiTipi = q.FieldByName(QStringLiteral("LCURRTYPE")).AsInteger();
            s.YerelParaBirimiKodu = q.FieldByName(QStringLiteral("LCURRCODE")).AsString();
            s.YerelParaBirimiAdi = q.FieldByName(QStringLiteral("LCURRNAME")).AsString();
            s.YerelParaBirimiAltBirimAdi = q.FieldByName(QStringLiteral("LSUBNAME")).AsString();
            s.YerelParaBirimiSembolu = q.FieldByName(QStringLiteral("LCURSYMBOL")).AsString();
            s.RaporDovizTipi = q.FieldByName(QStringLiteral("RCURRTYPE")).AsInteger();
            s.RaporDovizKodu = q.FieldByName(QStringLiteral("RCURRCODE")).AsString();
        }
    }
    // A type that is already set wins: 0 with a row of type 5 becomes 5, while a 3 stays 3.
    if (s.LOCALCURRTYPE == 0)
        s.LOCALCURRTYPE = s.YerelParaBirimiTipi;
    // Reached without a connection or a row too, so the payment defaults are set and the session
    // published in either case; the currency fields then keep their earlier values.
    s.OdemeDovizTipi = 0;
    s.OdemeGENEXCTYPE = 1;
    s.OdemeLINEEXCTYPE = 1;
    PublishSession();
}

void TformMain::FormShow()
{
    TfmBasicForm::FormShow();
    const SessionValues &s = Session();
    setWindowTitle(QStringLiteral("Brevon Ruvo ") + ProgramVersiyonuGetir());
    // The reports menu also serves the VUK terminals, and the EFT-POS menu the
    // bank card terminal of any mode.
    MenuGirisiEtkin(QStringLiteral("MaliRaporlar"),
                    s.MaliSunucuModu || s.CashBoxMaliRaporModu || s.Vuk507Modu || s.Vuk509Modu);
    MenuGirisiEtkin(QStringLiteral("EftPosIslemleri"),
                    s.MaliSunucuModu || s.BankaTerminali.Tipi != 0);
    // In the right-to-left view Image2 takes over the place of Image1: it starts at x 0 on
    // Image1's y, spans the whole form width and keeps its own height.
    if (s.SagdanSolaGorunum) {
        Image1->hide();
        Image2->setGeometry(0, Image1->y(), width(), Image2->height());
        Image2->show();
    }
    MenuGirisiEtkin(QStringLiteral("OnayBekleyenBelgeler"), !s.ApproveTypeAcik);
}

void TformMain::MenuGirisiEtkin(const QString &name, bool enabled)
{
    // Widgets are found by object name: "MaliRaporlar" reaches pnlMenu_MaliRaporlar,
    // imgMenu_MaliRaporlar and lblMenu_MaliRaporlar. A name without a widget is skipped silently,
    // so renaming one in the form cuts the link without an error.
    for (const char *prefix : {"pnlMenu_", "imgMenu_", "lblMenu_"}) {
        if (auto *w = findChild<QWidget *>(QLatin1String(prefix) + name))
            w->setEnabled(enabled);
    }
}

void TformMain::AltMenuAc(const std::function<void()> &menu)
{
    // An entry with nothing installed returns before the guard, so the panel does not flicker.
    if (!menu)
        return;
    PaneliGeriGoster guard(Panel2);
    menu();
}

void TformMain::lblMenu_SatisIslemleriClick()
{
    WriteDebugLog(QStringLiteral("Satış İşlemleri Start  "));
    // A true from CheckUserRight ends the click, so it is tested without negation, unlike
    // CheckParametersForSales, where false ends it.
    if (!CheckParametersForSales() || CheckUserRight(50, false, true))
        return;
    if (MaliYazarkasaTipiSecilmemis())
        return;
    if (!BankaMenusuAcikDegilMi())
        return;
    const SessionValues &s = Session();
    // The cash-box settings matter just when both flags are on; the check shows its own notice
    // before it returns false.
    if (s.CashBoxMaliRaporModu && s.CashBoxModu && !TokenParametreleriniKontrolEt())
        return;
    // Opened without AltMenuAc, so Panel2 is not hidden here, and the returned number is not used.
    if (MenuServisleri().IslemEkraniAc)
        MenuServisleri().IslemEkraniAc(0, kSatisEkrani, 0);
}

void TformMain::lblMenu_TaksitIslemleriClick()
{
    if (CheckUserRight(56, false, true) || MaliYazarkasaTipiSecilmemis())
        return;
    if (BankaMenusuAcikDegilMi())
        AltMenuAc(MenuServisleri().TaksitIslemleri);
}

void TformMain::lblMenu_IslemlerClick()
{
    if (!CheckUserRight(57, false, true))
        AltMenuAc(MenuServisleri().IslemlerMenusu);
}

void TformMain::lblMenu_FislerClick()
{
    if (!CheckUserRight(114, false, true))
        AltMenuAc(MenuServisleri().FisIslemlerMenusu);
}

void TformMain::lblMenu_GenelSatRprClick()
{
    AltMenuAc(MenuServisleri().RaporlarMenusu);
}

void TformMain::lblMenu_MaliRaporlarClick()
{
    if (!CheckUserRight(122, false, true))
        AltMenuAc(MenuServisleri().MaliYazarkasaRaporlarMenusu);
}

void TformMain::lblMenu_EftPosIslemleriClick()
{
    AltMenuAc(MenuServisleri().EftPosIslemlerMenusu);
}

void TformMain::lblMenu_OnayBekleyenBelgelerClick()
{
    // Tested here as well as in FormShow, which sets the entry's state just at show. The lambda
    // fetches the port at the click, so one installed after the form was built is still used.
    if (!Session().ApproveTypeAcik && !CheckUserRight(49, false, true))
        AltMenuAc([] { MenuServisleri().OnayBekleyenBelgeler(); });
}

void TformMain::lblMenu_CikisClick()
{
    close();
}
