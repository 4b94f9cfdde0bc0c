/*
 * Builds the modal print menu and ties each label to an operation of the form's TYazdirmaMenusu
 * object. A click goes through Calistir, which runs the operation inside RunButtonHandler and
 * closes the menu when the result is Kapanir. The operations reach other screens through a table
 * of functions handed to the constructor; YazdirMenusu passes the one that VarsayilanEkran fills.
 */
#include "UnitPrintMenu.h"

#include "AgreementForms.h"
#include "ErrorDispatcher.h"
#include "LabelButton.h"
#include "UnitAgreementPrint.h"
#include "UnitLastDocPrint.h"
#include "UnitPaymentPrint.h"
#include "UserRights.h"
#include "backoffice/UnitLogoInvList.h"
#include "installments/UnitInstallmentOperations.h"
#include "localizer/Localizer.h"
#include "ui_UnitPrintMenu.h"

TformPrintMenu::TformPrintMenu(TEkranTipi ekranTipi, TYazdirmaMenusuEkrani ekran, QWidget *parent)
    : TSecimFormu(parent)
    , FEkranTipi(ekranTipi)
    , m_islemler(ekranTipi, std::move(ekran))
    , ui(std::make_unique<Ui::TformPrintMenu>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    TasarimiBagla({});
    // The handlers keep this plain pointer; it stays valid because m_islemler is a member and
    // lives as long as the form.
    TYazdirmaMenusu *m = &m_islemler;
    const struct
    {
        // The label's name without its prefix: "TaksitDokumu" stands for lblMenu_TaksitDokumu. It
        // must be a literal, since the click handler keeps the bare pointer after this array is
        // gone.
        const char *item;
        std::function<TYazdirmaMenusu::TSonuc()> islem;
    } islemler[] = {
        {"SonBelgeyiYazdir", [m] { return m->SonBelgeyiYazdir(); }},
        {"SozlesmeYazdir", [m] { return m->SozlesmeYazdir(); }},
        {"TahsilatYazdir", [m] { return m->TahsilatYazdir(); }},
        {"FaturaGoruntule", [m] { return m->FaturaGoruntule(); }},
        {"TaksitDokumu", [m] { return m->TaksitDokumu(); }},
    };
    for (const auto &it : islemler) {
        const char *item = it.item;
        auto islem = it.islem;
        Dugme((QByteArray("lblMenu_") + item).constData(),
              [this, item, islem] { Calistir(item, islem); });
    }
    Dugme("lblMenu_Cikis", [this] { reject(); });
    if (!m_islemler.TaksitDokumuGorunur()) {
        // The exit moves up into the item's place.
        ui->pnlMenu_TaksitDokumu->hide();
        // Measured before the exit moves, as the difference would be 0 afterwards. With the item
        // at y 240 and the exit at y 300, the form becomes 60 pixels shorter.
        const int bosluk = ui->pnlMenu_Cikis->y() - ui->pnlMenu_TaksitDokumu->y();
        ui->pnlMenu_Cikis->move(ui->pnlMenu_Cikis->x(), ui->pnlMenu_TaksitDokumu->y());
        resize(width(), height() - bosluk);
    }
    FormCreate();
}

TformPrintMenu::~TformPrintMenu() = default;

void TformPrintMenu::Calistir(const char *item,
                              const std::function<TYazdirmaMenusu::TSonuc()> &islem)
{
    auto *label = findChild<LabelButton *>(QByteArray("lblMenu_") + item);
    // If RunButtonHandler returns without the operation having delivered a result, this initial
    // value stands and the menu closes.
    TYazdirmaMenusu::TSonuc sonuc = TYazdirmaMenusu::TSonuc::Kapanir;
    RunButtonHandler(label, [&sonuc, &islem] { sonuc = islem(); });
    if (sonuc == TYazdirmaMenusu::TSonuc::Kapanir)
        reject();
}

TYazdirmaMenusuEkrani TformPrintMenu::VarsayilanEkran()
{
    TYazdirmaMenusuEkrani e;
    e.HakYok = [](qint16 hak) { return CheckUserRight(hak, false, true); };
    e.SonBelgeyiYazdir = [](TEkranTipi tip) { TformLastDocPrint::SonBelgeyiYazdir(tip); };
    e.SozlesmeYazdir = [](TEkranTipi tip) { TformAgreementPrint::SozlesmeYazdir(tip); };
    e.TahsilatYazdir = [] { TformPaymentPrint::TahsilatYazdir(); };
    e.LogoFaturaListesi = [] { TformLogoInvList::LogoFaturaListesi(); };
    // Returns false and leaves both outputs untouched when no installment screen exists. Otherwise
    // taksitler points into that screen's own table, so it must not be used after the screen is
    // gone.
    e.TaksitIslemleriEkrani = [](int &musteri, const MemTable *&taksitler) {
        TformInstallmentOperations *ekran = TformInstallmentOperations::Instance();
        if (!ekran)
            return false;
        musteri = ekran->iMusteriReferansi;
        taksitler = &ekran->dxMemTaksitHar;
        return true;
    };
    e.TaksitDokumuYazdir = [](int musteri, const MemTable &tumu, const MemTable &acik) {
        ::TaksitDokumuYazdir(musteri, tumu, acik);
    };
    return e;
}

void TformPrintMenu::YazdirMenusu(TEkranTipi ekranTipi)
{
    TformPrintMenu menu(ekranTipi, VarsayilanEkran());
    menu.exec();
}
