#include "UnitUnitPrice.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitUnitPrice.h"

TformUnitPrice::TformUnitPrice(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformUnitPrice>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtMalzemeKodu = ui->edtMalzemeKodu;
    edtMalzemeAciklamasi = ui->edtMalzemeAciklamasi;
    edtBirimKodu = ui->edtBirimKodu;
    currEdtTutar = ui->currEdtTutar;
    currEdtTutar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    currEdtTutar->setText(FormatSettings::FormatFloat(QStringLiteral(",0.00"), 0));
    currEdtTutar->installEventFilter(this);
    TasarimiBagla({currEdtTutar});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { lblButtons_VazgecClick(); });
    FormCreate();
}

TformUnitPrice::~TformUnitPrice() = default;

void TformUnitPrice::FormShow()
{
    TSecimFormu::FormShow();
    if (_fltSatisFiyati > 0)
        currEdtTutar->setText(
            FormatSettings::FormatFloat(QStringLiteral(",0.00"), _fltSatisFiyati));
    Odakla(currEdtTutar);
}

void TformUnitPrice::lblButtons_TamamClick()
{
    // An emptied field is no price: it counts as 0.
    QString metin = currEdtTutar->text().trimmed();
    metin.remove(FormatSettings::Current().thousandSeparator);
    double tutar = 0;
    if (!metin.isEmpty() && !GirilenTutariOku(metin, tutar)) {
        ShowNoticeMessage(GecersizTutarMetni());
        Odakla(currEdtTutar);
        return;
    }
    if (!(tutar > 0)) {
        ShowNoticeMessage(Tr("Tutar girilmelidir."));
        Odakla(currEdtTutar);
        return;
    }
    fltTutar = tutar;
    accept();
}

void TformUnitPrice::lblButtons_VazgecClick()
{
    fltTutar = 0;
    reject();
}

bool TformUnitPrice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == currEdtTutar && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // No negative price and no exponent.
        if (k->text() == QLatin1String("-") ||
            k->text().compare(QLatin1String("e"), Qt::CaseInsensitive) == 0)
            return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            lblButtons_TamamClick();
            return true;
        }
    }
    return TSecimFormu::eventFilter(watched, event);
}

double TformUnitPrice::BirimFiyatGirisi(const QString &strMalzemeKodu,
                                        const QString &strMalzemeAciklamasi,
                                        const QString &strBirimKodu, double fltSatisFiyati)
{
    TformUnitPrice form;
    form.edtMalzemeKodu->setText(strMalzemeKodu);
    form.edtMalzemeAciklamasi->setText(strMalzemeAciklamasi);
    form.edtBirimKodu->setText(strBirimKodu);
    form._fltSatisFiyati = fltSatisFiyati;
    form.exec();
    return form.result() == QDialog::Accepted ? form.fltTutar : 0;
}
