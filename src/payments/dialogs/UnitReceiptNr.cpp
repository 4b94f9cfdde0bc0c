/*
 * Asks for a receipt number in a small modal dialog and hands back the trimmed text. A blank
 * number is accepted once the user confirms it, so a caller can get true together with an empty
 * string.
 */
#include "UnitReceiptNr.h"

#include <QLineEdit>

#include "MessageHelpers.h"
#include "PaymentWidgets.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitReceiptNr.h"

TformReceiptNr::TformReceiptNr(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformReceiptNr>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtKasaIslemNo = ui->edtKasaIslemNo;
    TasarimiBagla({edtKasaIslemNo});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    EnterIleCalistir(edtKasaIslemNo, [this] { lblButtons_TamamClick(); });
    FormCreate();
}

TformReceiptNr::~TformReceiptNr() = default;

void TformReceiptNr::FormShow()
{
    TSecimFormu::FormShow();
    Odakla(edtKasaIslemNo);
}

void TformReceiptNr::lblButtons_TamamClick()
{
    // The question comes up just for blank text; any answer but yes keeps the dialog open.
    if (!edtKasaIslemNo->text().trimmed().isEmpty() ||
        AskConfirmation(Tr("Makbuz no girilmemiş. İşleme devam edilecektir.")) == mrYes)
        accept();
}

bool TformReceiptNr::fnMakbuzNoGirisi(QString &strMakbuzNo)
{
    TformReceiptNr form;
    const bool tamam = form.exec() == QDialog::Accepted;
    strMakbuzNo = form.edtKasaIslemNo->text().trimmed();
    return tamam;
}
