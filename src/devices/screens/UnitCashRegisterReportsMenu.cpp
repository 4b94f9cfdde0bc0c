/*
 * Runs the cash register reports menu: it binds the menu labels to click handlers and sends each
 * report to the device the session's operating mode selects. The handlers read that mode from
 * Session() at the time of the click, then drive the shared TECRUtility object, which returns
 * success as a bool and leaves its error in pbl_strHataKodu and pbl_strHataMesaji. A Z report has
 * a fixed order: checks that can refuse come first, then the device closes its day, then ZNoArttir
 * moves the till's counter, and last the till's own report is made. A failure before the device
 * has closed leaves the counter untouched.
 */
#include "UnitCashRegisterReportsMenu.h"

#include <QFrame>

#include "CashBoxSettingsCheck.h"
#include "DevicePorts.h"
#include "DeviceThreads.h"
#include "ECRUtility.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "SaleDevice.h"
#include "Session.h"
#include "UnitLastZReportPrint.h"
#include "UnitMonthlyZReportFilter.h"
#include "ZCounters.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "printing/PrintRequests.h"
#include "printing/ZReports.h"
#include "localizer/Localizer.h"
#include "ui_UnitCashRegisterReportsMenu.h"

namespace {

// Register types that can give an X or Z report through the fiscal server: 1 to 9, and 11. Type 10
// is left out, so a click with it ends without a report unless another mode applies.
bool MaliSunucuRaporCihazi(int tip)
{
    return (tip >= 1 && tip <= 9) || tip == 11;
}

// Narrower than the X and Z test: type 11 passes there but fails here, so outside cash box mode it
// gets neither the monthly report nor the Z copy.
bool MaliSunucuAylikRaporCihazi(int tip)
{
    return tip >= 1 && tip <= 9;
}

// Reads the error fields as the last call on `u` left them, so call it directly after the failed
// call, before another operation on the same object.
void CihazHatasiniGoster(const TECRUtility &u)
{
    ShowNoticeMessage(CihazHataMetni(u.pbl_strHataKodu, u.pbl_strHataMesaji));
}

// A report or the end of day of a VUK terminal: the wait panel while the
// terminal works, then its text, or its error with the code.
bool VukIslemi(bool (TECRUtility::*islem)(QString &))
{
    TECRUtility *u = ECRUtilityOlustur();
    QString mesaj;
    bool sonuc = false;
    // The lambda writes `sonuc` and `mesaj` by reference, and both are read right after this call,
    // so the work has to be finished when EkranDonmadanCalistir returns. `mesaj` is shown on
    // success only; a failure takes its text and code from the device object.
    EkranDonmadanCalistir([&] { sonuc = (u->*islem)(mesaj); }, Tr("Lütfen bekleyin..."));
    if (sonuc)
        ShowNoticeMessage(mesaj);
    else
        ShowNoticeMessage(u->pbl_strHataMesaji + QStringLiteral("\r\n") + Tr("Hata Kodu: ") +
                          u->pbl_strHataKodu);
    return sonuc;
}

// The till's own Z report of the Z just closed (number 0); a failure of the
// report is shown, the Z stays taken.
void KapananZRaporunuYazdir(const QString &strCashBoxClosureGuid, bool boolYazdir)
{
    // An empty closure guid is passed for the VUK terminals and the fiscal server; the cash box
    // passes the guid its Z report returned. The failure is only shown and not returned, because
    // the device's day is already closed and the caller has nothing to undo.
    QString hata;
    if (!ZRaporuYazdir(QString(), QString(), QString(), Clock::CurrentNow(), QString(),
                       strCashBoxClosureGuid, 0, boolYazdir, &hata))
        ShowWarningMessage(Tr("Hata") + QStringLiteral(" :") + hata);
}

// Disables an entry while its handler runs.
class GirisKilidi
{
public:
    // Works by scope: the constructor disables the entry and the destructor enables it again, so
    // an early return in a handler cannot leave it disabled. `name` is the entry's name without
    // prefix, for example "AylikZRaporu".
    GirisKilidi(QWidget *form, const QString &name)
        : m_form(form)
        , m_name(name)
    {
        Etkin(false);
    }
    ~GirisKilidi() { Etkin(true); }

private:
    void Etkin(bool on)
    {
        // The widgets are looked up by name at both ends of the lock, and a missing panel or label
        // is skipped.
        for (const char *prefix : {"pnlMenu_", "lblMenu_"}) {
            if (QWidget *w = m_form->findChild<QWidget *>(QLatin1String(prefix) + m_name))
                w->setEnabled(on);
        }
    }
    QWidget *m_form;
    QString m_name;
};

} // namespace

TformCashRegisterReportsMenu::TformCashRegisterReportsMenu(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformCashRegisterReportsMenu>())
{
    setObjectName(QStringLiteral("formCashRegisterReportsMenu"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("Raporlar"));
    lblInheritedMenuBar->setText(windowTitle());

    // One row per menu entry. The caption is kept as source text and goes through Tr in the loop
    // below; `member` is the public pointer that receives the label. A new entry needs a label
    // named "lblMenu_" plus its name, as the enabling, hiding and locking code finds widgets by
    // that pattern.
    const struct
    {
        LabelButton *label;
        LabelButton **member;
        const char *caption;
        void (TformCashRegisterReportsMenu::*handler)();
        bool kilitli = false; // disabled while it runs
    } entries[] = {
        {ui->lblMenu_ZRaporu, &lblMenu_ZRaporu, "Z Raporu",
         &TformCashRegisterReportsMenu::lblMenu_ZRaporuClick},
        {ui->lblMenu_XRaporu, &lblMenu_XRaporu, "X Raporu",
         &TformCashRegisterReportsMenu::lblMenu_XRaporuClick},
        {ui->lblMenu_AylikZRaporu, &lblMenu_AylikZRaporu, "Aylık Z Raporu",
         &TformCashRegisterReportsMenu::lblMenu_AylikZRaporuClick, true},
        {ui->lblMenu_ZYenidenYazdir, &lblMenu_ZYenidenYazdir, "Z Raporu Kopyası Yazdır",
         &TformCashRegisterReportsMenu::lblMenu_ZYenidenYazdirClick, true},
        {ui->lblMenu_KontrolBandi, &lblMenu_KontrolBandi, "Kontrol Bandı",
         &TformCashRegisterReportsMenu::lblMenu_KontrolBandiClick, true},
        {ui->lblMenu_BankaGunsonu, &lblMenu_BankaGunsonu, "Banka Günsonu Al",
         &TformCashRegisterReportsMenu::lblMenu_BankaGunsonuClick, true},
        {ui->lblMenu_Cikis, &lblMenu_Cikis, "Çıkış",
         &TformCashRegisterReportsMenu::lblMenu_CikisClick},
    };
    for (const auto &e : entries) {
        *e.member = e.label;
        e.label->setText(Tr(e.caption));
        e.label->setWordWrap(true);
        // Copied out of the table because `entries` is local to the constructor, while the click
        // lambda runs long after it has gone.
        const auto handler = e.handler;
        if (e.kilitli) {
            // Drops the eight characters of "lblMenu_": "lblMenu_KontrolBandi" becomes
            // "KontrolBandi", the form GirisKilidi expects.
            const QString name = e.label->objectName().mid(8);
            e.label->SetClickHandler([this, handler, name] {
                GirisKilidi kilit(this, name);
                (this->*handler)();
            });
        } else {
            e.label->SetClickHandler([this, handler] { (this->*handler)(); });
        }
    }
    // Starting state, with the control tape hidden and the bank end of day disabled; FormShow sets
    // both again from the session.
    MenuGirisiGorunur(QStringLiteral("KontrolBandi"), false);
    MenuGirisiEtkin(QStringLiteral("BankaGunsonu"), false);

    resize(TasarimBoyutu());
    FormCreate();
    CihazPortlari().ButonlariHazirla(this);
}

TformCashRegisterReportsMenu::~TformCashRegisterReportsMenu() = default;

void TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu()
{
    // The form lives on the stack, so it and its two control tape tables are destroyed once exec()
    // returns.
    TformCashRegisterReportsMenu form;
    form.exec();
}

void TformCashRegisterReportsMenu::FormShow()
{
    TfmBasicForm::FormShow();
    const SessionValues &s = Session();
    // tetToken1 and tetToken2 keep a control tape.
    MenuGirisiGorunur(QStringLiteral("KontrolBandi"),
                      s.CashBox.EntegratorTipi == 0 || s.CashBox.EntegratorTipi == 1);
    MenuGirisiEtkin(QStringLiteral("BankaGunsonu"), s.Vuk507Modu || s.Vuk509Modu);
}

// Sets the panel, the image and the label alike, so the entry changes as a whole; parts that do
// not exist are passed over.
void TformCashRegisterReportsMenu::MenuGirisiEtkin(const QString &name, bool enabled)
{
    for (const QString &prefix :
         {QStringLiteral("pnlMenu_"), QStringLiteral("imgMenu_"), QStringLiteral("lblMenu_")}) {
        if (QWidget *w = findChild<QWidget *>(prefix + name))
            w->setEnabled(enabled);
    }
}

void TformCashRegisterReportsMenu::MenuGirisiGorunur(const QString &name, bool visible)
{
    if (QWidget *w = findChild<QWidget *>(QStringLiteral("pnlMenu_") + name))
        w->setVisible(visible);
}

void TformCashRegisterReportsMenu::lblMenu_ZRaporuClick()
{
    if (CihazMenuYetkisiYok(125))
        return;
    const SessionValues &s = Session();
    // The till's closure record stores both codes as numbers: refuse before
    // the device closes its day, not after.
    QString kodHatasi;
    // Covers the modes that go on to make the till's own report. Register types 1 to 9 outside
    // these modes skip the check, as their branch ends after the counter.
    if ((s.Vuk509Modu || s.Vuk507Modu || s.CashBoxModu || s.CASHREGISTERTYPE == 11) &&
        !KapanisKodlariGecerliMi(s.KSCODE, s.CashierCode, &kodHatasi)) {
        ShowNoticeMessage(kodHatasi);
        return;
    }
    TECRUtility *u = ECRUtilityOlustur();
    // The VUK modes are tested before the cash box and the register type, so they win when several
    // are set; with both VUK modes on, 509 is used.
    if (s.Vuk509Modu || s.Vuk507Modu) {
        if (!VukIslemi(s.Vuk509Modu ? &TECRUtility::fnVuk509ZRaporuAl
                                    : &TECRUtility::fnVuk507ZRaporuAl))
            return;
        // Reached only when the terminal reported success, so a refused Z does not use up a
        // number.
        ZNoArttir();
        KapananZRaporunuYazdir(QString(), false);
        return;
    }
    if (!s.CashBoxModu) {
        if (!MaliSunucuRaporCihazi(s.CASHREGISTERTYPE))
            return;
        // The printer is tested first and its error shown here, whereas ZRaporuAl shows its own
        // notice when it fails.
        if (!u->PrinterKontrol()) {
            CihazHatasiniGoster(*u);
            return;
        }
        if (!u->ZRaporuAl())
            return; // it has shown its notice; the menu stays
        ZNoArttir();
        // Type 11 also gets the till's report with boolYazdir true; types 1 to 9 end with the
        // counter step.
        if (s.CASHREGISTERTYPE == 11)
            KapananZRaporunuYazdir(QString(), true);
        close();
        return;
    }
    // From here on the till is in cash box mode. Waiting documents and the token parameters are
    // checked while refusing is still possible, before CashBoxZRaporuAl closes the day.
    if (ZRaporuKapanmamisBelgeVarMi()) {
        ShowNoticeMessage(Tr("Beklemede evraklar varken z raporu alınamaz."));
        return;
    }
    if (!TokenParametreleriniKontrolEt())
        return;
    QString guid;
    if (!u->CashBoxZRaporuAl(guid)) {
        ShowNoticeMessage(u->pbl_strHataMesaji);
        return;
    }
    // The cash box has closed its day by now, so the counter and the report come before the
    // attempt to open the next shift; a failure there must not hold them back.
    ZNoArttir();
    KapananZRaporunuYazdir(guid, true);
    // The report stands even when the next shift cannot be opened.
    if (!u->CashBoxShiftAc())
        ShowNoticeMessage(u->pbl_strHataMesaji);
}

void TformCashRegisterReportsMenu::lblMenu_XRaporuClick()
{
    if (CihazMenuYetkisiYok(124))
        return;
    const SessionValues &s = Session();
    // An X report closes nothing, so no branch here touches the Z counter or checks the closure
    // codes.
    if (s.Vuk509Modu || s.Vuk507Modu) {
        VukIslemi(s.Vuk509Modu ? &TECRUtility::fnVuk509XRaporuAl : &TECRUtility::fnVuk507XRaporuAl);
        return;
    }
    if (MaliSunucuRaporCihazi(s.CASHREGISTERTYPE)) {
        TECRUtility *u = ECRUtilityOlustur();
        if (!u->PrinterKontrol()) {
            CihazHatasiniGoster(*u);
            return;
        }
        if (!u->XRaporuAl())
            return;
        if (s.CASHREGISTERTYPE == 11)
            XRaporuYazdir(QString(), QString(), QString(), Clock::CurrentNow(), QString());
        close();
        return;
    }
    if (s.CashBoxModu)
        XRaporuYazdir(QString(), QString(), QString(), Clock::CurrentNow(), QString());
}

void TformCashRegisterReportsMenu::lblMenu_AylikZRaporuClick()
{
    if (CihazMenuYetkisiYok(126))
        return;
    const SessionValues &s = Session();
    // The cash box goes straight to the filter form; a fiscal server device must pass the printer
    // test first.
    if (s.CashBoxModu) {
        TformMonthlyZReportFilter::AylikZRaporu();
        return;
    }
    if (!MaliSunucuAylikRaporCihazi(s.CASHREGISTERTYPE))
        return;
    TECRUtility *u = ECRUtilityOlustur();
    if (u->PrinterKontrol())
        TformMonthlyZReportFilter::AylikZRaporu();
    else
        CihazHatasiniGoster(*u);
}

void TformCashRegisterReportsMenu::lblMenu_ZYenidenYazdirClick()
{
    if (CihazMenuYetkisiYok(125))
        return;
    const SessionValues &s = Session();
    // Without cash box mode, register types outside 1 to 9 leave here silently and the menu stays
    // open.
    if (!s.CashBoxModu && !MaliSunucuAylikRaporCihazi(s.CASHREGISTERTYPE))
        return;
    TformLastZReportPrint::ZRaporuYenidenYazdir(QString(), QString(), QString(), QString(),
                                                Clock::CurrentNow(), true);
    close();
}

void TformCashRegisterReportsMenu::lblMenu_KontrolBandiClick()
{
    // The token parameters are checked only in cash box mode, since the first test ends the
    // condition otherwise.
    if (!Session().CashBoxModu || !TokenParametreleriniKontrolEt())
        return;
    // Both tables start empty for every tape.
    CashBoxKontrolBandiTablolariniKur(dxMemControlTape, dxMemControlTapeData);
    TECRUtility *u = ECRUtilityOlustur();
    if (u->CashBoxGetControlTape(dxMemControlTape, dxMemControlTapeData))
        KontrolBandiYazdir(dxMemControlTape, dxMemControlTapeData);
    else
        ShowNoticeMessage(u->pbl_strHataMesaji);
}

void TformCashRegisterReportsMenu::VukGunsonuAl()
{
    const SessionValues &s = Session();
    // The two modes are tested separately, so with both set the 509 end of day runs too, whatever
    // the result of the 507 one.
    if (s.Vuk507Modu)
        VukIslemi(&TECRUtility::fnVuk507GunsonuAl);
    if (s.Vuk509Modu)
        VukIslemi(&TECRUtility::fnVuk509GunsonuAl);
}

void TformCashRegisterReportsMenu::lblMenu_BankaGunsonuClick()
{
    const QString group = Session().AuthGroup.trimmed();
    // An empty group passes, and so does "Z" after trimming; other values are refused. The
    // comparison is case sensitive, so "z" is refused.
    if (!group.isEmpty() && group != QLatin1String("Z")) {
        ShowNoticeMessage(Tr("Bu işlem için yetkili değilsiniz."));
        return;
    }
    VukGunsonuAl();
}

void TformCashRegisterReportsMenu::lblMenu_CikisClick()
{
    close();
}
