/*
 * Shows a menu whose entries are wired from one table in the constructor and then switched on or
 * off by the session's settings each time it is shown. The fiscal device entries test the session
 * again when touched and share one routine that checks the device, starts a worker and closes the
 * menu. The bank entries first pass a check of the user's group and the terminal; the end of day
 * runs while the menu waits and its text is then printed.
 */
#include "UnitEftPosOperationsMenu.h"

#include "DevicePorts.h"
#include "ECRUtility.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "RegisterWorkers.h"
#include "SaleDevice.h"
#include "Session.h"
#include "app/Text.h"
#include "DeviceThreads.h"
#include "UnitLastCreditCardEndDayPrint.h"
#include "bank/BankEndOfDay.h"
#include "bank/CardSlip.h"
#include "localizer/Localizer.h"
#include "ui_UnitEftPosOperationsMenu.h"

TformEftPosOperationsMenu::TformEftPosOperationsMenu(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformEftPosOperationsMenu>())
{
    setObjectName(QStringLiteral("formEftPosOperationsMenu"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("EftPos İşlemleri"));
    lblInheritedMenuBar->setText(windowTitle());

    // One row for each entry: the designer's label, the public member that points to it, the
    // caption and the handler. A new entry needs a row here, or its label has no caption and no
    // click.
    const struct
    {
        LabelButton *label;
        LabelButton **member;
        const char *caption;
        void (TformEftPosOperationsMenu::*handler)();
    } entries[] = {
        {ui->lblMenu_BankaMenusunuAc, &lblMenu_BankaMenusunuAc, "Banka Menüsünü Aç",
         &TformEftPosOperationsMenu::lblMenu_BankaMenusunuAcClick},
        {ui->lblMenu_SatisModundanCik, &lblMenu_SatisModundanCik, "Satış Modundan Çık",
         &TformEftPosOperationsMenu::lblMenu_SatisModundanCikClick},
        {ui->lblMenu_PluBilgileriniSil, &lblMenu_PluBilgileriniSil, "PLU Bilgilerini Sil",
         &TformEftPosOperationsMenu::lblMenu_PluBilgileriniSilClick},
        {ui->lblMenu_BankaGunsonu, &lblMenu_BankaGunsonu, "Banka Günsonu Al",
         &TformEftPosOperationsMenu::lblMenu_BankaGunsonuClick},
        {ui->lblMenu_BankaGunsonuYazdir, &lblMenu_BankaGunsonuYazdir,
         "Banka Günsonu Kopyası Yazdır",
         &TformEftPosOperationsMenu::lblMenu_BankaGunsonuYazdirClick},
        {ui->lblMenu_Cikis, &lblMenu_Cikis, "Çıkış",
         &TformEftPosOperationsMenu::lblMenu_CikisClick},
    };
    for (const auto &e : entries) {
        *e.member = e.label;
        e.label->setText(Tr(e.caption));
        e.label->setWordWrap(true);
        // Copied out of the table, which is gone by the time the entry is touched.
        const auto handler = e.handler;
        // Drops the eight characters of "lblMenu_", so "lblMenu_Cikis" gives "Cikis", the name
        // MenuGirisiEtkin expects.
        const QString name = e.label->objectName().mid(8);
        // Each entry is disabled while its handler runs.
        e.label->SetClickHandler([this, handler, name] {
            MenuGirisiEtkin(name, false);
            (this->*handler)();
            MenuGirisiEtkin(name, true);
        });
    }
    // These depend on the session and stay off until FormShow has read it.
    for (const char *name : {"PluBilgileriniSil", "BankaGunsonu", "BankaGunsonuYazdir"})
        MenuGirisiEtkin(QLatin1String(name), false);

    resize(TasarimBoyutu());
    FormCreate();
    CihazPortlari().ButonlariHazirla(this);
}

TformEftPosOperationsMenu::~TformEftPosOperationsMenu() = default;

void TformEftPosOperationsMenu::IslemlerMenusu()
{
    TformEftPosOperationsMenu form;
    form.exec();
}

void TformEftPosOperationsMenu::FormShow()
{
    TfmBasicForm::FormShow();
    const SessionValues &s = Session();
    MenuGirisiEtkin(QStringLiteral("PluBilgileriniSil"), s.CASHREGISTERTYPE == 9);
    // Type 0 means that no bank terminal is set, and then neither bank entry can be used.
    const bool terminal = s.BankaTerminali.Tipi != 0;
    MenuGirisiEtkin(QStringLiteral("BankaGunsonu"), terminal);
    MenuGirisiEtkin(QStringLiteral("BankaGunsonuYazdir"), terminal);
}

// An entry is made of up to three widgets that share a name: "Cikis" stands for pnlMenu_Cikis,
// imgMenu_Cikis and lblMenu_Cikis. One that the form does not have is skipped.
void TformEftPosOperationsMenu::MenuGirisiEtkin(const QString &name, bool enabled)
{
    for (const QString &prefix :
         {QStringLiteral("pnlMenu_"), QStringLiteral("imgMenu_"), QStringLiteral("lblMenu_")}) {
        if (QWidget *w = findChild<QWidget *>(prefix + name))
            w->setEnabled(enabled);
    }
}

void TformEftPosOperationsMenu::CihazIsciyiBaslat(bool (*baslat)())
{
    TECRUtility *u = ECRUtilityOlustur();
    // On a failed check the error is shown and the menu stays open, so the cashier can try again.
    if (!u->PrinterKontrol()) {
        ShowNoticeMessage(CihazHataMetni(u->pbl_strHataKodu, u->pbl_strHataMesaji));
        return;
    }
    baslat();
    close();
}

void TformEftPosOperationsMenu::lblMenu_BankaMenusunuAcClick()
{
    const SessionValues &s = Session();
    // Outside the fiscal server mode, or with a register type other than 2, the touch does
    // nothing.
    if (s.MaliSunucuModu && s.CASHREGISTERTYPE == 2)
        CihazIsciyiBaslat(&EftPosBankaMenusuBaslat);
}

void TformEftPosOperationsMenu::lblMenu_SatisModundanCikClick()
{
    const SessionValues &s = Session();
    // Leaving the sales mode is started for register types 4 and 7 only.
    if (s.MaliSunucuModu && (s.CASHREGISTERTYPE == 4 || s.CASHREGISTERTYPE == 7))
        CihazIsciyiBaslat(&EftPosSatisModundanCikBaslat);
}

void TformEftPosOperationsMenu::lblMenu_PluBilgileriniSilClick()
{
    const SessionValues &s = Session();
    // The type is the one FormShow enables the entry for; the server mode is tested only here.
    if (s.MaliSunucuModu && s.CASHREGISTERTYPE == 9)
        CihazIsciyiBaslat(&EftPosPluSilBaslat);
}

bool TformEftPosOperationsMenu::BankaGunsonuYapilabilir()
{
    const SessionValues &s = Session();
    const QString group = s.AuthGroup.trimmed();
    // A blank group or "Z" passes, blanks around it ignored; group "A" gets the notice.
    if (!group.isEmpty() && group != QLatin1String("Z")) {
        ShowNoticeMessage(Tr("Bu işlem için yetkili değilsiniz."));
        return false;
    }
    // A missing terminal refuses without a notice, unlike a missing right.
    return s.BankaTerminali.Tipi != 0;
}

void TformEftPosOperationsMenu::lblMenu_BankaGunsonuClick()
{
    if (!BankaGunsonuYapilabilir())
        return;
    TECRUtility *u = ECRUtilityOlustur();
    QString metin;
    bool sonuc = false;
    // The lambda writes to locals by reference and they are read right after, so this relies on
    // the call returning only when the work is done.
    EkranDonmadanCalistir([&] { sonuc = BankaTerminaliGunsonuAl(metin); },
                          Tr("Lütfen bekleyin..."));
    if (!sonuc) {
        ShowNoticeMessage(CihazHataMetni(u->pbl_strHataKodu, u->pbl_strHataMesaji));
        return;
    }
    // True marks a new end of day. The copy screen passes false for the same text, so that no
    // second record is made.
    KrediKartiGunSonuYazdir(metin, true);
}

void TformEftPosOperationsMenu::lblMenu_BankaGunsonuYazdirClick()
{
    if (!BankaGunsonuYapilabilir())
        return;
    // The copy screen runs modally, so the menu closes only after the cashier has left it.
    TformLastCreditCardEndDayPrint::KrediKartiGunsonuYenidenYazdir();
    close();
}

void TformEftPosOperationsMenu::lblMenu_CikisClick()
{
    close();
}
