/*
 * Shows a receipt at another price type and hands the result back only once it is confirmed.
 * m_fiyatlar holds the document being repriced: a choice in the box goes through FiyatTipiSecildi,
 * which applies the type and redraws the totals, while the currency grid is bound to a table of
 * the same document. fnDigerFiyatlariUygula runs the dialog and takes the outcome from m_fiyatlar.
 */
#include "UnitOtherPrices.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "GridView.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "ui_UnitOtherPrices.h"

TformOtherPrices::TformOtherPrices(const TDigerFiyatlarGirdisi &girdi, QWidget *parent)
    : TSecimFormu(parent)
    , m_fiyatlar(girdi)
    , ui(std::make_unique<Ui::TformOtherPrices>())
{
    ui->setupUi(this);
    cmbFiyatTipi = ui->cmbFiyatTipi;
    cxGridDoviz = ui->cxGridDoviz;
    MemTable &doviz = m_fiyatlar.Belge().dxMemDovizGrid;
    doviz.SetDisplayFormat(QStringLiteral("TOPLAM"), Session().TutarGosterimFormati);
    cxGridDoviz->SetTable(&doviz);
    cxGridDoviz->SetColumns({QStringLiteral("CURRNAME"), QStringLiteral("TOPLAM")},
                            {Tr("Döviz Türü"), Tr("Toplam")});
    cxGridDoviz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto &[tip, ad] : m_fiyatlar.FiyatTipleri())
        cmbFiyatTipi->addItem(ad, tip);
    // Set, like the connection below, only after the box is filled, because the first entry added
    // selects itself and would otherwise reprice the receipt too early.
    prv_boolHesapla = true;
    connect(cmbFiyatTipi, &QComboBox::currentIndexChanged, this, [this] { FiyatTipiSecildi(); });
    TasarimiBagla({});
    Dugme("lblButtons_Uygula", [this] { lblButtons_UygulaClick(); });
    Dugme("lblButtons_Vazgec", [this] { lblButtons_VazgecClick(); });
    FormCreate();
    // The dialog opens showing the receipt at its normal prices.
    cmbFiyatTipi->setCurrentIndex(0);
    // Called directly, since setCurrentIndex sends no signal when index 0 is already the current
    // one, as it is after filling.
    FiyatTipiSecildi();
}

TformOtherPrices::~TformOtherPrices() = default;

void TformOtherPrices::FiyatTipiSecildi()
{
    if (!prv_boolHesapla)
        return;
    m_fiyatlar.FiyatTipiniUygula(cmbFiyatTipi->currentData().toInt());
    ToplamlariGoster();
}

void TformOtherPrices::ToplamlariGoster()
{
    MemTable &k = m_fiyatlar.Belge().dxMemTotals;
    const QString &bicim = Session().TutarGosterimFormati;
    // An empty table or a field it does not have gives 0, so each box still shows a formatted
    // number.
    const auto deger = [&k](const char *alan) {
        if (k.IsEmpty() || !k.HasField(QString::fromLatin1(alan)))
            return 0.0;
        k.First();
        return k.FieldByName(QLatin1String(alan)).AsFloat();
    };
    // Pairs each box with its field of the totals table. A wrong field name raises no error here:
    // it shows as 0.
    const struct
    {
        QLineEdit *alan;
        const char *toplam;
    } kutular[] = {
        {ui->edtToplam, "VATMATRAHTOTAL_DISPLAY"}, {ui->edtMasraf, "TOTALSURCHARGE_DISPLAY"},
        {ui->edtIndirim, "DISCTOTAL_DISPLAY"},     {ui->edtKdv, "VATTOTAL_DISPLAY"},
        {ui->edtYuvarlama, "ROUNDTOTAL_DISPLAY"},  {ui->edtTutar, "Toplamlar_NetTotal_Display"},
        {ui->edtOdenen, "PAIDTOTAL_DISPLAY"},      {ui->edtParaUstu, "PAYBACKTOTAL_DISPLAY"},
    };
    for (const auto &k2 : kutular)
        k2.alan->setText(FormatSettings::FormatFloat(bicim, deger(k2.toplam)));
    // The quantity is not read from the totals table and has its own display format.
    ui->edtToplamSatisMiktari->setText(FormatSettings::FormatFloat(
        Session().MiktarGosterimFormati, m_fiyatlar.ToplamSatisMiktari()));
}

void TformOtherPrices::lblButtons_UygulaClick()
{
    // Any answer but yes returns to the dialog with the chosen type still shown.
    if (AskConfirmation(Tr("Seçili fiyat tipi uygulanacaktır.")) != mrYes)
        return;
    accept();
}

void TformOtherPrices::lblButtons_VazgecClick()
{
    reject();
}

void TformOtherPrices::keyPressEvent(QKeyEvent *event)
{
    // Both keys go through the button handlers, so Enter asks the same confirmation as the button.
    // Left to QDialog, Enter could press a default button instead.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        lblButtons_VazgecClick();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        lblButtons_UygulaClick();
        return;
    }
    TSecimFormu::keyPressEvent(event);
}

bool TformOtherPrices::fnDigerFiyatlariUygula(const TDigerFiyatlarGirdisi &girdi,
                                              TDigerFiyatlarSonucu &sonuc)
{
    TformOtherPrices form(girdi);
    // sonuc is written only after acceptance; on cancel the caller's value stays untouched.
    if (form.exec() != QDialog::Accepted)
        return false;
    form.m_fiyatlar.SonucuVer(sonuc);
    return true;
}
