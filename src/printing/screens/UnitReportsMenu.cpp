/*
 * Builds the modal reports menu and opens the report behind each label. The constructor walks one
 * table that joins a label, the public member pointing to it, its caption and its click handler,
 * so a new item needs a row there as well as its handler. Handlers guarded by YetkiYok return
 * before opening anything when the right is refused. The e-archive item starts hidden, and
 * FormShow decides on its visibility from the session.
 */
#include "UnitReportsMenu.h"

#include <QFrame>

#include "LabelButton.h"
#include "PromotionReport.h"
#include "Session.h"
#include "UnitCashierPaymentRpt.h"
#include "UnitDocumentBasedReport.h"
#include "UnitEArchiveLogViewer.h"
#include "UnitFicheLogViewer.h"
#include "UnitMaterialSalesRptFilter.h"
#include "UnitSalesManRptFilter.h"
#include "UnitSalesRptFilter.h"
#include "UserRights.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitReportsMenu.h"

namespace {

// The menu's current form, while it is open.
TformReportsMenu *g_formReportsMenu = nullptr;

// True when the right is refused: its message is shown, nothing opens.
bool YetkiYok(qint16 right)
{
    return CheckUserRight(right, false, true);
}

} // namespace

TformReportsMenu::TformReportsMenu(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformReportsMenu>())
{
    setObjectName(QStringLiteral("formReportsMenu"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(QString());
    // A small menu of fixed size in the middle of every screen.
    SetResizeKitEnabled(false);
    resize(603, 454);
    lblInheritedMenuBar->setText(Tr("Raporlar"));

    const struct
    {
        LabelButton *label;
        // The address of the form's own pointer, through which the loop below fills that member
        // from the ui object.
        LabelButton **member;
        const char *caption;
        // Pointers to members carry no object; the click lambda supplies this form when it calls
        // them.
        void (TformReportsMenu::*handler)();
    } entries[] = {
        {ui->lblMenu_GenelSatRpr, &lblMenu_GenelSatRpr, "Satış Raporu",
         &TformReportsMenu::lblMenu_GenelSatRprClick},
        {ui->lblMenu_BelgeBazliSatisRaporu, &lblMenu_BelgeBazliSatisRaporu,
         "Belge Bazlı Satış Raporu", &TformReportsMenu::lblMenu_BelgeBazliSatisRaporuClick},
        {ui->lblMenu_MlzSatRpr, &lblMenu_MlzSatRpr, "Malzeme Bazlı Satış Raporu",
         &TformReportsMenu::lblMenu_MlzSatRprClick},
        {ui->lblMenu_SatisElemanRaporu, &lblMenu_SatisElemanRaporu, "Satış Elemanı Raporu",
         &TformReportsMenu::lblMenu_SatisElemanRaporuClick},
        {ui->lblMenu_AktarimRaporu, &lblMenu_AktarimRaporu, "Belge Aktarım Raporu",
         &TformReportsMenu::lblMenu_AktarimRaporuClick},
        {ui->lblMenu_PromosyonRaporu, &lblMenu_PromosyonRaporu, "Aktif Promosyon Raporu",
         &TformReportsMenu::lblMenu_PromosyonRaporuClick},
        {ui->lblMenu_KasiyerHspAlma, &lblMenu_KasiyerHspAlma, "Kasiyer Hesap Alma Raporu",
         &TformReportsMenu::lblMenu_KasiyerHspAlmaClick},
        {ui->lblMenu_EArsivAktarimRaporu, &lblMenu_EArsivAktarimRaporu, "E-Arşiv Aktarım Raporu",
         &TformReportsMenu::lblMenu_EArsivAktarimRaporuClick},
        {ui->lblMenu_Cikis, &lblMenu_Cikis, "Çıkış", &TformReportsMenu::lblMenu_CikisClick},
    };
    QFont font(QStringLiteral("Arial"));
    // A size in pixels keeps the captions in proportion to the fixed 603 x 454 form, whatever the
    // screen's dpi.
    font.setPixelSize(17);
    font.setBold(true);
    for (const auto &e : entries) {
        *e.member = e.label;
        e.label->setText(Tr(e.caption));
        e.label->setWordWrap(true);
        e.label->setAlignment(Qt::AlignCenter);
        e.label->setFont(font);
        TagDegeriAyarla(e.label, -99);
        // Copied out of the row because the table is local to the constructor, while the click
        // handler lives on with the label.
        const auto handler = e.handler;
        e.label->SetClickHandler([this, handler] { (this->*handler)(); });
    }
    // Without this a child widget does not paint its palette's Window colour, and the white set
    // below would not show.
    ui->Panel2->setAutoFillBackground(true);
    QPalette white = ui->Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui->Panel2->setPalette(white);
    // Shown at show time while e-archive sending is on.
    ui->pnlMenu_EArsivAktarimRaporu->hide();

    FormCreate();
    // The form created last becomes the current one.
    g_formReportsMenu = this;
}

TformReportsMenu::~TformReportsMenu()
{
    // Cleared only by the form it points to. If a second menu has been created since, destroying
    // the first must not wipe the second's pointer.
    if (g_formReportsMenu == this)
        g_formReportsMenu = nullptr;
}

void TformReportsMenu::RaporlarMenusu()
{
    // Lives on the stack, so the form is destroyed when exec returns, and its destructor resets
    // g_formReportsMenu.
    TformReportsMenu form;
    form.exec();
}

void TformReportsMenu::FormShow()
{
    TfmBasicForm::FormShow();
    // Read at each show, so a changed session setting takes effect the next time the form is
    // shown.
    ui->pnlMenu_EArsivAktarimRaporu->setVisible(Session().EArsivGonderimAcik);
}

void TformReportsMenu::lblMenu_GenelSatRprClick()
{
    if (YetkiYok(15))
        return;
    TformSalesRptFilter::SatisRaporu();
}

void TformReportsMenu::lblMenu_BelgeBazliSatisRaporuClick()
{
    // The same right number as in lblMenu_GenelSatRprClick, so refusing it closes both reports.
    if (YetkiYok(15))
        return;
    TformDocumentBasedReport::BelgeBazliSatisRaporu();
}

void TformReportsMenu::lblMenu_MlzSatRprClick()
{
    TformMaterialSalesRptFilter::MalzemeBazliSatisRaporu();
}

void TformReportsMenu::lblMenu_SatisElemanRaporuClick()
{
    TformSalesManRptFilter::SatisElemaniRaporu();
}

void TformReportsMenu::lblMenu_AktarimRaporuClick()
{
    TformFicheLogViewer::AktarimLoglariniGoster();
}

void TformReportsMenu::lblMenu_PromosyonRaporuClick()
{
    PromosyonRaporuYazdir();
}

void TformReportsMenu::lblMenu_KasiyerHspAlmaClick()
{
    // Checked under its own number, so this report can be granted or refused apart from the two
    // sales reports above that use 15.
    if (YetkiYok(51))
        return;
    TformCashierPaymentRpt::KasiyerHesapAlma();
}

void TformReportsMenu::lblMenu_EArsivAktarimRaporuClick()
{
    TformEArchiveLogViewer::AktarimLoglariniGoster();
}

void TformReportsMenu::lblMenu_CikisClick()
{
    close();
}
