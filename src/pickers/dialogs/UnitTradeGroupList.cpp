#include "UnitTradeGroupList.h"

#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitTradeGroupList.h"

TformTradeGroupList::TformTradeGroupList(QWidget *parent)
    : TKartSecimFormu(12, Tr("Ticari işlem grubu seçilmelidir."), parent)
    , ui(std::make_unique<Ui::TformTradeGroupList>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    Bagla(ui->edtKodu, ui->edtAciklamasi, ui->grdList);
    TasarimiBagla({edtKodu, edtAciklamasi});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    Dugme("lblButtons_Temizle", [this] { lblButtons_TemizleClick(); });
    FormCreate();
}

TformTradeGroupList::~TformTradeGroupList() = default;

bool TformTradeGroupList::fnTicariIslemGrubuGetir(QString &strKodu, QString &strAciklamasi)
{
    TformTradeGroupList form;
    form.exec();
    form.prv_iReferans = form.iSecilenReferans;
    form.prv_strKodu = form.strSecilenKod;
    form.prv_strAciklamasi = form.strSecilenAciklama;
    const bool secildi = form.result() == QDialog::Accepted && form.prv_iReferans > 0;
    strKodu = secildi ? form.prv_strKodu : QString();
    strAciklamasi = secildi ? form.prv_strAciklamasi : QString();
    return secildi;
}
