/*
 * Reads a gross weight from a scale, works out the net weight with the tare and returns it.
 * TerazidenBilgiOku fills in the item and runs the dialog; FormShow starts a one-shot timer for
 * the first reading, and a button repeats it. A change in the gross or tare text recalculates the
 * net field, and OK reads that net field alone.
 */
#include "UnitOnlineScale.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "DeviceThreads.h"
#include "MessageHelpers.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "serial/QtSerialPort.h"
#include "localizer/Localizer.h"
#include "ui_UnitOnlineScale.h"

namespace {

// Shows three decimals with grouped thousands, so AgirlikOku has to take the thousand separator
// out again.
const QString kAgirlikBicimi = QStringLiteral(",0.000");

} // namespace

TformOnlineScale::TformOnlineScale(QWidget *parent)
    : TSecimFormu(parent)
    , Ayarlar(TeraziAyarlariniAl())
    , ui(std::make_unique<Ui::TformOnlineScale>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtMalzemeKodu = ui->edtMalzemeKodu;
    edtMalzemeAciklamasi = ui->edtMalzemeAciklamasi;
    edtBirimKodu = ui->edtBirimKodu;
    currEdtAgirlik = ui->currEdtAgirlik;
    currEdtDara = ui->currEdtDara;
    currEdtNetAgirlik = ui->currEdtNetAgirlik;
    for (QLineEdit *e : {currEdtAgirlik, currEdtDara, currEdtNetAgirlik}) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The zeros are written before textChanged is connected, so filling the fields starts no
        // calculation.
        AgirlikYaz(e, 0);
        e->installEventFilter(this);
    }
    connect(currEdtAgirlik, &QLineEdit::textChanged, this, [this] { NetAgirligiHesapla(); });
    connect(currEdtDara, &QLineEdit::textChanged, this, [this] { NetAgirligiHesapla(); });
    tmrAfterShow = new QTimer(this);
    tmrAfterShow->setObjectName(QStringLiteral("tmrAfterShow"));
    tmrAfterShow->setSingleShot(true);
    tmrAfterShow->setInterval(kIlkOkumaGecikmesiMs);
    connect(tmrAfterShow, &QTimer::timeout, this, [this] { lblButtons_TerazidenBilgiOkuClick(); });
    TasarimiBagla({currEdtDara, currEdtNetAgirlik});
    Dugme("lblButtons_TerazidenBilgiOku", [this] { lblButtons_TerazidenBilgiOkuClick(); });
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { lblButtons_VazgecClick(); });
    FormCreate();
}

TformOnlineScale::~TformOnlineScale() = default;

void TformOnlineScale::FormShow()
{
    TSecimFormu::FormShow();
    // Cleared on show, so that closing in any way other than an accepted OK reports false.
    boolResult = false;
    edtMalzemeKodu->setText(strMalzemeKodu);
    edtMalzemeAciklamasi->setText(strMalzemeAciklamasi);
    edtBirimKodu->setText(strBirimi);
    Odakla(currEdtDara);
    tmrAfterShow->start();
}

void TformOnlineScale::lblButtons_TerazidenBilgiOkuClick()
{
    TTeraziOkumasi okuma;
    // The helper thread works on its own copy of the settings. okuma is captured by reference
    // instead and read right after the call, which relies on EkranDonmadanCalistir returning only
    // when the work is done.
    const TTeraziAyarlari ayarlar = Ayarlar;
    // The port is made, used and closed on the helper thread of the wait.
    EkranDonmadanCalistir(
        [&okuma, ayarlar] {
            QtSerialPort port;
            okuma = TeraziyiOku(port, ayarlar);
        },
        Tr("Lütfen bekleyin..."));
    // A failed reading shows its reason and leaves the weights as they were.
    if (!okuma.Basarili) {
        ShowNoticeMessage(Tr("Hata") + QStringLiteral(": ") + okuma.Hata);
        return;
    }
    const QString temiz = TeraziCevabiniTemizle(okuma.Cevap, ayarlar.SCALETYPE,
                                                FormatSettings::Current().decimalSeparator);
    // Writing the gross text fires textChanged, which updates the net weight. A reading equal to
    // the text already shown fires nothing, and the net field stays as it is.
    AgirlikYaz(currEdtAgirlik, TeraziAgirligi(temiz));
}

void TformOnlineScale::lblButtons_TamamClick()
{
    // Text that is not a number counts as 0 and is then refused like an empty field. A net weight
    // of 0.001 passes, 0.000 does not.
    double net = 0;
    if (!AgirlikOku(currEdtNetAgirlik, net))
        net = 0;
    fltAgirlik = net;
    if (fltAgirlik > 0) {
        boolResult = true;
        accept();
        return;
    }
    ShowNoticeMessage(Tr("Ağırlık bilgisi girilmelidir."));
}

void TformOnlineScale::lblButtons_VazgecClick()
{
    fltAgirlik = 0;
    boolResult = false;
    reject();
}

void TformOnlineScale::NetAgirligiHesapla()
{
    double brut = 0;
    double dara = 0;
    // While either text cannot be read, as can happen in the middle of typing, the net field keeps
    // its last value. An empty tare is read as 0 and does not stop the calculation.
    if (!AgirlikOku(currEdtAgirlik, brut) || !AgirlikOku(currEdtDara, dara))
        return;
    AgirlikYaz(currEdtNetAgirlik, NetAgirlikHesapla(brut, dara));
}

void TformOnlineScale::AgirlikYaz(QLineEdit *edit, double value)
{
    edit->setText(FormatSettings::FormatFloat(kAgirlikBicimi, value));
}

bool TformOnlineScale::AgirlikOku(const QLineEdit *edit, double &value)
{
    QString metin = edit->text().trimmed();
    // With "," as thousand separator and "." as decimal separator, "1,234.500" becomes "1234.500"
    // and is read as 1234.5.
    metin.remove(FormatSettings::Current().thousandSeparator);
    if (metin.isEmpty()) {
        value = 0;
        return true;
    }
    return FormatSettings::TryStrToFloat(metin, value);
}

bool TformOnlineScale::eventFilter(QObject *watched, QEvent *event)
{
    const bool agirlikAlani =
        watched == currEdtAgirlik || watched == currEdtDara || watched == currEdtNetAgirlik;
    if (agirlikAlani && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Neither a negative weight nor an exponent.
        if (k->text() == QLatin1String("-") ||
            k->text().compare(QLatin1String("e"), Qt::CaseInsensitive) == 0)
            return true;
        // Enter confirms from the gross and net fields. In the tare field it is left to the
        // TSecimFormu filter.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && watched != currEdtDara) {
            lblButtons_TamamClick();
            return true;
        }
    }
    return TSecimFormu::eventFilter(watched, event);
}

double TformOnlineScale::TerazidenBilgiOku(const QString &strMalzemeKodu,
                                           const QString &strMalzemeAciklamasi,
                                           const QString &strBirimi, bool &boolResult)
{
    TformOnlineScale form;
    form.strMalzemeKodu = strMalzemeKodu;
    form.strMalzemeAciklamasi = strMalzemeAciklamasi;
    form.strBirimi = strBirimi;
    form.exec();
    boolResult = form.boolResult;
    // A refused OK has already stored its value in fltAgirlik, so the weight counts only together
    // with boolResult.
    return form.boolResult ? form.fltAgirlik : 0;
}
