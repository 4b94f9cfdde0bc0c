/*
 * Turns a typed invoice number into a customer reference by filling only the invoice number of a
 * cleared TMusteriKarti and letting Bul look the card up. The button and the Enter key run the
 * same search, and the dialog is accepted only once a reference has been found.
 */
#include "UnitFindInvoice.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "CustomerSearch.h"
#include "MessageHelpers.h"
#include "WaitPanel.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitFindInvoice.h"

TformFindInvoice::TformFindInvoice(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformFindInvoice>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtFaturaNo = ui->edtFaturaNo;
    TasarimiBagla({edtFaturaNo});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    FormCreate();
}

TformFindInvoice::~TformFindInvoice() = default;

bool TformFindInvoice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtFaturaNo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed here, so it starts the search once and goes no further to the base
        // class or the edit box.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lblButtons_TamamClick();
            return true;
        }
    }
    return TSecimFormu::eventFilter(watched, event);
}

void TformFindInvoice::lblButtons_TamamClick()
{
    const QString faturaNo = edtFaturaNo->text().trimmed();
    int ref = 0;
    // An empty number is no key at all: it must not find some customer.
    if (!faturaNo.isEmpty()) {
        BeklemePaneliKapatici panel(Tr("Lütfen bekleyin..."));
        TMusteriKarti kart;
        kart.Clear();
        kart.strLogoFaturaNo = faturaNo;
        kart.Bul();
        ref = kart.iLogicalref;
    }
    // A failed search returns without closing the dialog, so the number can be corrected and tried
    // again.
    if (ref == 0) {
        ShowNoticeMessage(Tr("Kayıt bulunamadı."));
        return;
    }
    iMusteriKartReferansi = ref;
    accept();
}

bool TformFindInvoice::fnFaturaNoyaGoreCariReferansiGetir(int &iMusteriKartReferansi)
{
    TformFindInvoice form;
    const bool tamam = form.exec() == QDialog::Accepted && form.iMusteriKartReferansi > 0;
    // Written on both paths: a cancelled dialog sets the caller's variable to 0.
    iMusteriKartReferansi = tamam ? form.iMusteriKartReferansi : 0;
    return tamam;
}
