/*
 * Shows the sales menu as a modal form over the open sale and turns clicks and shortcut keys into
 * calls on a TSatisMenusu. The constructor ties every menu label to an operation from one table,
 * and showing the form rebuilds the shortcuts and sets which items are offered. A shortcut clicks
 * the item's label, so both ways run through Calistir, which closes the menu when the operation's
 * answer says so. The alteration barcode is collected in a field and read by SatisMenusu once the
 * form has closed.
 */
#include "UnitSalesMenu.h"

#include "localizer/Localizer.h"
#include "ui_UnitSalesMenu.h"

#include <QAction>
#include <QKeySequence>

#include "ErrorDispatcher.h"
#include "Hesaplamalar.h"
#include "LabelButton.h"
#include "OperationButtons.h"
#include "Session.h"
#include "UnitSalesTransactions.h"

namespace {

// The menu's shortcut functions of BV_SHORTKEYDEF (TYPE_ 3, ITEMREF 26 to 33).
struct MenuKisayolu
{
    const char *eylem;
    const char *item;
    // A pointer to the session field rather than its text, so the key is read each time the menu
    // is shown.
    QString SessionValues::*tus;
};

const MenuKisayolu kMenuKisayollari[] = {
    {"Kisayol_Menu_BelgeBeklet", "BelgeBeklet", &SessionValues::Kisayol_Menu_BelgeBeklet},
    {"Kisayol_Menu_BelgeGetir", "BelgeGetir", &SessionValues::Kisayol_Menu_BelgeGetir},
    {"Kisayol_Menu_BelgeIptali", "BelgeIptali", &SessionValues::Kisayol_Menu_BelgeIptali},
    {"Kisayol_Menu_HediyeKarti", "HediyeKarti", &SessionValues::Kisayol_Menu_HediyeKarti},
    {"Kisayol_Menu_HediyeKartiIade", "HediyeKartiIade",
     &SessionValues::Kisayol_Menu_HediyeKartiIade},
    {"Kisayol_Menu_KasaNakitGiris", "KasaNakitGiris", &SessionValues::Kisayol_Menu_KasaNakitGiris},
    {"Kisayol_Menu_KasaNakitCikis", "KasaNakitCikis", &SessionValues::Kisayol_Menu_KasaNakitCikis},
    {"Kisayol_Menu_SatisKopyala", "SatisKopyala", &SessionValues::Kisayol_Menu_SatisKopyala},
};

} // namespace

TformSalesMenu::TformSalesMenu(TSatisBelgesi &belge, TSatisMenusuEkrani ekran, QWidget *parent)
    : TSecimFormu(parent)
    , m_islemler(belge, std::move(ekran))
    , m_kisayol(std::make_unique<TKisayolEylemi>())
    , ui(std::make_unique<Ui::TformSalesMenu>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    TasarimiBagla({});
    TSatisMenusu *m = &m_islemler;
    // The print menu's right is asked before its label goes grey.
    LabelButton *yazdir = Etiket(QStringLiteral("Yazdir"));
    // The old hook is copied before it is replaced; a wrapper that looked it up through Ekran()
    // would call itself without end.
    auto yazdirMenusu = m->Ekran().YazdirMenusu;
    m->Ekran().YazdirMenusu = [yazdir, yazdirMenusu] {
        if (yazdirMenusu)
            RunButtonHandler(yazdir, yazdirMenusu);
    };
    const struct
    {
        const char *item;
        // When set, the item's own label goes to RunButtonHandler; otherwise Calistir passes null
        // and no label is tied to the run.
        bool kilitle;
        TMenuSonu hatada; // after an unexpected failure
        std::function<TMenuSonu()> islem;
    } islemler[] = {
        {"BelgeBeklet", true, TMenuSonu::Kapanir, [m] { return m->BelgeBeklet(); }},
        {"BelgeGetir", true, TMenuSonu::AcikKalir, [m] { return m->BelgeGetir(); }},
        {"BelgeIptali", true, TMenuSonu::Kapanir, [m] { return m->BelgeIptali(); }},
        {"HediyeKarti", true, TMenuSonu::Kapanir, [m] { return m->HediyeKarti(false); }},
        {"HediyeKartiIade", true, TMenuSonu::Kapanir, [m] { return m->HediyeKarti(true); }},
        {"KasaNakitGiris", true, TMenuSonu::Kapanir, [m] { return m->KasaNakit(1); }},
        {"KasaNakitCikis", true, TMenuSonu::Kapanir, [m] { return m->KasaNakit(2); }},
        {"Yazdir", false, TMenuSonu::Kapanir, [m] { return m->Yazdir(); }},
        {"SatisKopyala", true, TMenuSonu::AcikKalir, [m] { return m->SatisKopyala(); }},
        {"Tadilat", true, TMenuSonu::Kapanir,
         [this, m] { return m->TadilatFisiGir(strTadilatFisBarkodu); }},
        {"TadilatTeslim", true, TMenuSonu::Kapanir, [m] { return m->TadilatFisiTeslimEt(); }},
        {"FisiFaturayaAktar", false, TMenuSonu::AcikKalir, [m] { return m->FisiFaturayaAktar(); }},
        {"TemlikSatis", false, TMenuSonu::AcikKalir, [m] { return m->TemlikSatis(); }},
        {"TahsilatQR", false, TMenuSonu::AcikKalir, [m] { return m->TahsilatQR(); }},
    };
    for (const auto &it : islemler) {
        // The table is local to the constructor while the click handlers live on, so each value is
        // copied out of the row before the lambda takes it.
        const QString item = QLatin1String(it.item);
        const bool kilitle = it.kilitle;
        const TMenuSonu hatada = it.hatada;
        auto islem = it.islem;
        Dugme((QStringLiteral("lblMenu_") + item).toLatin1().constData(),
              [this, item, kilitle, hatada, islem] { Calistir(item, kilitle, hatada, islem); });
    }
    Dugme("lblMenu_Cikis", [this] { reject(); });
    // A virtual call inside a constructor reaches this class's own FormCreate, not an override in
    // a derived form.
    FormCreate();
}

TformSalesMenu::~TformSalesMenu() = default;

LabelButton *TformSalesMenu::Etiket(const QString &item) const
{
    return findChild<LabelButton *>(QStringLiteral("lblMenu_") + item);
}

void TformSalesMenu::FormCreate()
{
    TSecimFormu::FormCreate();
    Hesapla = std::make_unique<THesaplamalar>();
}

void TformSalesMenu::FormShow()
{
    TSecimFormu::FormShow();
    // Done at each show, so key texts changed in the session since the last one take effect.
    KisayolAksiyonlariniOlustur();
    strTadilatFisBarkodu.clear();
    const bool vuk507 = Session().Vuk507Modu;
    m_islemler.Ekran().Vuk507Terminali = vuk507;
    const bool aktar = TSatisMenusu::FisiFaturayaAktarAcikMi(vuk507);
    m_islemler.Ekran().FisiFaturayaAktarEtkin = aktar;
    Etiket(QStringLiteral("FisiFaturayaAktar"))->setEnabled(aktar);
    ui->pnlMenu_FisiFaturayaAktar->setEnabled(aktar);
    // The assignment sale is offered only where the store uses it.
    ui->pnlMenu_TemlikSatis->setVisible(Session().TemlikAcik);
}

void TformSalesMenu::FormClose()
{
    TSecimFormu::FormClose();
    // Whoever shows the menu owns it and reads it after it closed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Hesapla.reset();
}

void TformSalesMenu::KisayolAksiyonlariniOlustur()
{
    const SessionValues &s = Session();
    for (const MenuKisayolu &k : kMenuKisayollari) {
        const QString name = QLatin1String(k.eylem);
        // The action of an earlier show goes first. Two actions with the same key would be
        // ambiguous to Qt and neither would fire. Deleting null is harmless on the first show.
        delete ActionListInherited->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
        // An empty key text leaves the function without a shortcut, and its old action is already
        // gone.
        const QString tus = (s.*k.tus).trimmed();
        if (tus.isEmpty())
            continue;
        auto *action = new QAction(ActionListInherited);
        action->setObjectName(name);
        action->setShortcut(QKeySequence::fromString(tus, QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
        const QString item = QLatin1String(k.item);
        connect(action, &QAction::triggered, this, [this, item] { KisayolIleCalistir(item); });
        // Being a child of ActionListInherited is not enough: a QAction's shortcut works once the
        // action is added to a widget.
        addAction(action);
    }
}

void TformSalesMenu::KisayolIleCalistir(const QString &item)
{
    LabelButton *label = Etiket(item);
    boolKisayolTusunaBasildi = true;
    // A missing or disabled label fails the first test, so an item switched off in the menu is off
    // for its shortcut as well.
    m_kisayol->Calistir([label] { return label && label->isEnabled(); },
                        [label] { label->click(); });
    boolKisayolTusunaBasildi = m_kisayol->CalisiyorMu();
}

void TformSalesMenu::Calistir(const QString &item, bool kilitle, TMenuSonu hatada,
                              const std::function<TMenuSonu()> &islem)
{
    // The failure answer is set first and overwritten when the operation returns. If BelgeGetir
    // breaks off with an exception the runner absorbs, sonu stays AcikKalir and the menu remains;
    // for BelgeBeklet it stays Kapanir and the menu closes.
    TMenuSonu sonu = hatada;
    if (kilitle)
        RunButtonHandler(Etiket(item), [&sonu, &islem] { sonu = islem(); });
    else
        RunButtonHandler(nullptr, [&sonu, &islem] { sonu = islem(); });
    if (sonu == TMenuSonu::Kapanir)
        reject();
}

void TformSalesMenu::SatisMenusu(QString &strTadilatFisBarkodu)
{
    TformSalesTransactions *ekran = TformSalesTransactions::Instance();
    if (!ekran)
        return;
    // The form lives on the stack, which is why it must not delete itself on closing; its barcode
    // is read after exec() returns. With no barcode entered, the caller's string keeps its value.
    TformSalesMenu menu(ekran->Belge(), ekran->SatisMenusuEkrani(), ekran);
    menu.exec();
    if (!menu.strTadilatFisBarkodu.isEmpty())
        strTadilatFisBarkodu = menu.strTadilatFisBarkodu;
}
