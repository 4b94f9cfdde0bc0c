/*
 * Shows the picture of another label in a modal dialog, stretched to the size of the dialog's own
 * label; a null source is accepted and opens the dialog with that label left as designed.
 */
#include "UnitItemImageView.h"

#include <QLabel>

#include "localizer/Localizer.h"
#include "ui_UnitItemImageView.h"

TformItemImageView::TformItemImageView(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformItemImageView>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    imgResim1 = ui->imgResim1;
    imgResim1->setScaledContents(true);
    TasarimiBagla({});
    Dugme("lblButtons_Kapat", [this] { accept(); });
    FormCreate();
}

TformItemImageView::~TformItemImageView() = default;

void TformItemImageView::UrunResmiGoster(const QLabel *AImage)
{
    TformItemImageView form;
    if (AImage)
        form.imgResim1->setPixmap(AImage->pixmap());
    form.exec();
}
