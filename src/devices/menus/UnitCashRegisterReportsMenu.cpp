/*
 * Runs the modal reports menu and takes the Z and X reports from the fiscal device. The
 * constructor binds each label to its member, caption and click handler, and FormShow then adjusts
 * two entries to the session's operating mode. The Z and X handlers go through the same gates in
 * order: user right, operating mode, device type, printer check and finally the report. A refused
 * gate returns with the menu still open, while a finished report closes it.
 */
#include "UnitCashRegisterReportsMenu.h"

#include <QFrame>

#include "DeviceMenuServices.h"
#include "ECRUtility.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "ZCounters.h"
#include "app/Text.h"
#include "ui_UnitCashRegisterReportsMenu.h"

namespace {

// Types 1 to 9 and 11 pass; 0, 10 and 12, for example, do not, and the handlers then return
// without a message.
bool MaliSunucuRaporCihazi(int tip)
{
    return (tip >= 1 && tip <= 9) || tip == 11;
}

void CihazHatasiniGoster(const TECRUtility &u)
{
    ShowNoticeMessage(u.pbl_strHataKodu + QStringLiteral(" - ") + u.pbl_strHataMesaji);
}

} // namespace

TformCashRegisterReportsMenu::TformCashRegisterReportsMenu(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformCashRegisterReportsMenu>())
{
    setObjectName(QStringLiteral("formCashRegisterReportsMenu"));
    ui->setupUi(this);
    setWindowTitle(Tr("Raporlar"));
    lblInheritedMenuBar->setText(windowTitle());

    // One row per entry keeps the label, the public member that will point to it, the caption and
    // the handler together. A new entry needs its row here, or its member stays null and its label
    // does nothing.
    const struct
    {
        LabelButton *label;
        LabelButton **member;
        const char *caption;
        void (TformCashRegisterReportsMenu::*handler)();
    } entries[] = {
        {ui->lblMenu_ZRaporu, &lblMenu_ZRaporu, "Z Raporu",
         &TformCashRegisterReportsMenu::lblMenu_ZRaporuClick},
        {ui->lblMenu_XRaporu, &lblMenu_XRaporu, "X Raporu",
         &TformCashRegisterReportsMenu::lblMenu_XRaporuClick},
        {ui->lblMenu_AylikZRaporu, &lblMenu_AylikZRaporu, "Aylık Z Raporu",
         &TformCashRegisterReportsMenu::lblMenu_AylikZRaporuClick},
        {ui->lblMenu_ZYenidenYazdir, &lblMenu_ZYenidenYazdir, "Z Raporu Kopyası Yazdır",
         &TformCashRegisterReportsMenu::lblMenu_ZYenidenYazdirClick},
        {ui->lblMenu_KontrolBandi, &lblMenu_KontrolBandi, "Kontrol Bandı",
         &TformCashRegisterReportsMenu::lblMenu_KontrolBandiClick},
        {ui->lblMenu_BankaGunsonu, &lblMenu_BankaGunsonu, "Banka Günsonu Al",
         &TformCashRegisterReportsMenu::lblMenu_BankaGunsonuClick},
        {ui->lblMenu_Cikis, &lblMenu_Cikis, "Çıkış", &TformCashRegisterReportsMenu::lblMenu_CikisClick},
    };
    for (const auto &e : entries) {
        *e.member = e.label;
        e.label->setText(Tr(e.caption));
        e.label->setWordWrap(true);
        // The handler is captured by value because the table is local to the constructor and is
        // gone when a click arrives.
        const auto handler = e.handler;
        e.label->SetClickHandler([this, handler] { (this->*handler)(); });
    }
    // Starting state until FormShow knows the session: no control tape entry and a disabled bank
    // end of day.
    MenuGirisiGorunur(QStringLiteral("KontrolBandi"), false);
    MenuGirisiEtkin(QStringLiteral("BankaGunsonu"), false);

    resize(TasarimBoyutu());
    FormCreate();
    // Called last, when the captions and the size are set; without the service the labels keep
    // their designed looks.
    if (CihazMenuServisleri().ButonlariHazirla)
        CihazMenuServisleri().ButonlariHazirla(this);
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
TformCashRegisterReportsMenu::~TformCashRegisterReportsMenu() = default;

void TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu()
{
    // The form lives on the stack: exec blocks until the menu closes, and the form is destroyed on
    // return.
    TformCashRegisterReportsMenu form;
    form.exec();
}

void TformCashRegisterReportsMenu::FormShow()
{
    // The base class goes first; the session is read at each showing, so a changed mode is picked
    // up the next time the menu opens.
    TfmBasicForm::FormShow();
    const SessionValues &s = Session();
    // tetToken1 and tetToken2 keep a control tape.
    MenuGirisiGorunur(QStringLiteral("KontrolBandi"),
                      s.CashBox.EntegratorTipi == 0 || s.CashBox.EntegratorTipi == 1);
    MenuGirisiEtkin(QStringLiteral("BankaGunsonu"), s.Vuk507Modu || s.Vuk509Modu);
}

void TformCashRegisterReportsMenu::MenuGirisiEtkin(const QString &name, bool enabled)
{
    // An entry consists of up to three widgets that share a name after their prefix, as in
    // pnlMenu_BankaGunsonu; those the design lacks are skipped.
    for (const QString &prefix : {QStringLiteral("pnlMenu_"), QStringLiteral("imgMenu_"),
                                  QStringLiteral("lblMenu_")}) {
        if (QWidget *w = findChild<QWidget *>(prefix + name))
            w->setEnabled(enabled);
    }
}

void TformCashRegisterReportsMenu::MenuGirisiGorunur(const QString &name, bool visible)
{
    // Switching the panel is enough for whatever lies inside it, as Qt hides the children of a
    // hidden widget.
    if (QWidget *w = findChild<QWidget *>(QStringLiteral("pnlMenu_") + name))
        w->setVisible(visible);
}

void TformCashRegisterReportsMenu::lblMenu_ZRaporuClick()
{
    // CihazMenuYetkisiYok returns true for a denial and asks for the message to be shown, so
    // nothing more is said here.
    if (CihazMenuYetkisiYok(125))
        return;
    const SessionValues &s = Session();
    // The VUK terminals' and the cash box's Z reports come with their devices.
    if (s.Vuk509Modu || s.Vuk507Modu || s.CashBoxModu)
        return;
    if (!MaliSunucuRaporCihazi(s.CASHREGISTERTYPE))
        return;
    TECRUtility *u = ECRUtilityOlustur();
    // The printer is checked before the report starts, and the device's own error code and text
    // are shown when it fails.
    if (!u->PrinterKontrol()) {
        CihazHatasiniGoster(*u);
        return;
    }
    if (!u->ZRaporuAl())
        return; // it has shown its notice; the menu stays
    // The counter moves only after the device has made the report, so a failed attempt uses up no
    // number.
    ZNoArttir();
    close();
}

void TformCashRegisterReportsMenu::lblMenu_XRaporuClick()
{
    if (CihazMenuYetkisiYok(124))
        return;
    const SessionValues &s = Session();
    // The VUK terminals' and the cash box's X reports come with their devices.
    if (s.Vuk509Modu || s.Vuk507Modu)
        return;
    if (!MaliSunucuRaporCihazi(s.CASHREGISTERTYPE))
        return;
    TECRUtility *u = ECRUtilityOlustur();
    if (!u->PrinterKontrol()) {
        CihazHatasiniGoster(*u);
        return;
    }
    // An X report leaves the Z counter alone; a failed one keeps the menu open.
    if (u->XRaporuAl())
        close();
}

void TformCashRegisterReportsMenu::lblMenu_AylikZRaporuClick()
{
    // The monthly filter screen comes with the reports screens.
    CihazMenuYetkisiYok(126);
}

void TformCashRegisterReportsMenu::lblMenu_ZYenidenYazdirClick()
{
    // The Z report copy screen comes with the reports screens.
    CihazMenuYetkisiYok(125);
}

void TformCashRegisterReportsMenu::lblMenu_KontrolBandiClick()
{
    // The cash box's control tape comes with the cash box.
}

void TformCashRegisterReportsMenu::lblMenu_BankaGunsonuClick()
{
    const QString group = Session().AuthGroup.trimmed();
    // An empty group and "Z" pass, also with blanks around them; any other group, a lowercase "z"
    // included, gets the notice.
    if (!group.isEmpty() && group != QLatin1String("Z")) {
        ShowNoticeMessage(Tr("Bu işlem için yetkili değilsiniz."));
        return;
    }
    // The VUK terminals' end of day comes with the terminals.
}

void TformCashRegisterReportsMenu::lblMenu_CikisClick()
{
    close();
}
