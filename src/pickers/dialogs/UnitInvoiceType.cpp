/*
 * Asks with two buttons for a receipt or an invoice and returns the choice as an int; the dialog
 * result is ignored, so a dismissed dialog returns the initial 1, the receipt.
 */
#include "UnitInvoiceType.h"

#include "DocumentCodes.h"
#include "localizer/Localizer.h"
#include "ui_UnitInvoiceType.h"

TformInvoiceType::TformInvoiceType(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformInvoiceType>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    TasarimiBagla({});
    Dugme("lblButtons_Fis", [this] {
        Sonuc = evFis;
        accept();
    });
    Dugme("lblButtons_Fatura", [this] {
        Sonuc = evFatura;
        accept();
    });
    FormCreate();
}

TformInvoiceType::~TformInvoiceType() = default;

int TformInvoiceType::FisFaturaSec()
{
    TformInvoiceType form;
    form.exec();
    return form.Sonuc;
}
