#include "UnitWholeSaleOrRetail.h"

#include "localizer/Localizer.h"
#include "ui_UnitWholeSaleOrRetail.h"

TformWholeSaleOrRetail::TformWholeSaleOrRetail(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformWholeSaleOrRetail>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    TasarimiBagla({});
    Dugme("lblMenu_Acik", [this] {
        prv_FaturaTipi = ftPerakende;
        accept();
    });
    Dugme("lblMenu_Kapali", [this] {
        prv_FaturaTipi = ftToptan;
        accept();
    });
    FormCreate();
}

TformWholeSaleOrRetail::~TformWholeSaleOrRetail() = default;

TFaturaTipi TformWholeSaleOrRetail::FaturaTipiSec()
{
    TformWholeSaleOrRetail form;
    form.exec();
    return form.prv_FaturaTipi;
}
