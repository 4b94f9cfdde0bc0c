#include "UnitSelectShipInfo.h"

#include "localizer/Localizer.h"
#include "ui_UnitSelectShipInfo.h"

#include <QDateEdit>

#include "app/Clock.h"

TformSelectShipInfo::TformSelectShipInfo(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformSelectShipInfo>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    CalendarPickerSevkTarihi = ui->CalendarPickerSevkTarihi;
    TasarimiBagla({});
    Dugme("lblButtons_Tamam", [this] { accept(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    FormCreate();
}

TformSelectShipInfo::~TformSelectShipInfo() = default;

bool TformSelectShipInfo::fnSevkiyatBilgileri(QDate &dtSevkTarihi)
{
    TformSelectShipInfo form;
    const QDate bugun = Clock::CurrentNow().date();
    form.CalendarPickerSevkTarihi->setDate(
        dtSevkTarihi.isValid() && dtSevkTarihi.year() > 1899 ? dtSevkTarihi : bugun);
    if (form.exec() != QDialog::Accepted)
        return false;
    dtSevkTarihi = form.CalendarPickerSevkTarihi->date();
    return true;
}
