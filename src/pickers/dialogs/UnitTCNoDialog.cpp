#include "UnitTCNoDialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "PickerPorts.h"
#include "MessageHelpers.h"
#include "RoutinesText.h"
#include "WaitPanel.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitTCNoDialog.h"

TformTCNoDialog::TformTCNoDialog(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformTCNoDialog>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtCariVknTCKN = ui->edtCariVknTCKN;
    edtCariVknTCKN->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,11}")), edtCariVknTCKN));
    TasarimiBagla({edtCariVknTCKN});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { lblButtons_VazgecClick(); });
    FormCreate();
}

TformTCNoDialog::~TformTCNoDialog() = default;

void TformTCNoDialog::lblButtons_VazgecClick()
{
    strTaxTCNo = edtCariVknTCKN->text();
    accept();
}

void TformTCNoDialog::lblButtons_TamamClick()
{
    const QString no = edtCariVknTCKN->text().trimmed();
    if (no.isEmpty())
        return;
    if (no.size() == 11) {
        if (!TCKimlikNoGecerliMi(no)) {
            ShowNoticeMessage(Tr("Geçersiz TC Kimlik No."));
            return;
        }
    } else if (no.size() != 10) {
        ShowNoticeMessage(Tr("10 haneli Vergi No veya 11 haneli TC No giriniz."));
        return;
    }
    QByteArray yanit;
    TMerkezCagriSonucu sonuc = TMerkezCagriSonucu::Ulasilamadi;
    {
        BeklemePaneliKapatici panel(Tr("Cari listesi alınıyor. Lütfen bekleyin..."));
        dxMemCariList.clear();
        const auto &cagri = MusteriMerkezServisleri().LogodanCariListesiGetir;
        if (cagri)
            sonuc = cagri(no, yanit);
    }
    if (sonuc == TMerkezCagriSonucu::Ulasilamadi) {
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
        return;
    }
    if (sonuc == TMerkezCagriSonucu::YanitYok) {
        ShowWarningMessage(HataMetni(Tr("XML yanıtı yakalanmadı.")));
        return;
    }
    // The reply is read here and never written to disk: it holds personal data.
    for (const TErpCari &c : CariListesiYanitiniOku(yanit)) {
        if (!c.CARI_VKNTCKN.isEmpty() || !c.CARI_TAXNR.isEmpty())
            dxMemCariList << c;
    }
    if (dxMemCariList.isEmpty()) {
        strTaxTCNo = no;
        reject();
        return;
    }
    strCariKoduLokal = dxMemCariList.first().CARI_KODU;
    strTaxTCNo = dxMemCariList.first().CARI_TAXNR;
    accept();
}
