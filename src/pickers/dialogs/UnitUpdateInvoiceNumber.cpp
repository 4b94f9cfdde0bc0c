#include "UnitUpdateInvoiceNumber.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "DocumentNumbers.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitUpdateInvoiceNumber.h"

TformUpdateInvoiceNumber::TformUpdateInvoiceNumber(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformUpdateInvoiceNumber>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    lblSonFaturaSeriNo = ui->lblSonFaturaSeriNo;
    edtFaturaSeri = ui->edtFaturaSeri;
    edtFaturaNo = ui->edtFaturaNo;
    edtFaturaNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtFaturaNo));
    TasarimiBagla({edtFaturaSeri, edtFaturaNo});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    FormCreate();
}

TformUpdateInvoiceNumber::~TformUpdateInvoiceNumber() = default;

void TformUpdateInvoiceNumber::FormShow()
{
    TSecimFormu::FormShow();
    const TSayacCifti sayac = DuzeltilecekSayac(FBelgeTipi, FEvrakTipi, iMusteriKartReferansi);
    if (!sayac.Var)
        return;
    lblSonFaturaSeriNo->setText(sayac.Etiket);
    BaslikYaz(sayac.Baslik);
    if (Database *db = OkunacakBaglanti(nullptr)) {
        Query q(*db);
        // The column names are the counter table's own constants.
        if (q.OpenSql(QStringLiteral("SELECT %1, %2 FROM BV_PARAMETERS")
                          .arg(sayac.SeriKolonu, sayac.NoKolonu)) &&
            !q.Eof()) {
            edtFaturaSeri->setText(q.FieldByIndex(0).AsString());
            edtFaturaNo->setText(q.FieldByIndex(1).AsString());
        }
    }
    Odakla(edtFaturaNo);
}

void TformUpdateInvoiceNumber::lblButtons_TamamClick()
{
    if (edtFaturaSeri->text().trimmed().isEmpty()) {
        ShowNoticeMessage(Tr("Belge seri boş olamaz."));
        Odakla(edtFaturaSeri);
        return;
    }
    if (edtFaturaNo->text().trimmed().isEmpty()) {
        ShowNoticeMessage(Tr("Belge no boş olamaz."));
        Odakla(edtFaturaNo);
        return;
    }
    if ((edtFaturaSeri->text() + edtFaturaNo->text()).trimmed().size() > 16) {
        ShowNoticeMessage(Tr("Belge no 16 karakterden uzun olamaz."));
        Odakla(edtFaturaNo);
        return;
    }
    const TSayacCifti sayac = DuzeltilecekSayac(FBelgeTipi, FEvrakTipi, iMusteriKartReferansi);
    if (sayac.Var) {
        QString hata;
        if (!ParametreGuncelle(sayac.NoKolonu, edtFaturaNo->text(), nullptr, &hata) ||
            !ParametreGuncelle(sayac.SeriKolonu, edtFaturaSeri->text().trimmed(), nullptr, &hata)) {
            // A failed write is never shown as a corrected number.
            ShowWarningMessage(HataMetni(hata));
            return;
        }
    }
    accept();
}

void TformUpdateInvoiceNumber::FaturaNoDuzelt(int belgeTipi, int evrakTipi,
                                              int musteriKartReferansi)
{
    TformUpdateInvoiceNumber form;
    form.FBelgeTipi = quint8(belgeTipi);
    form.FEvrakTipi = quint8(evrakTipi);
    form.iMusteriKartReferansi = musteriKartReferansi;
    form.exec();
}
