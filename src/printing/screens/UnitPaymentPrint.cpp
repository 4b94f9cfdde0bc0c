/*
 * Reprints the collection receipt of one document found by any of four numbers. FormShow offers
 * the last used numbers as a hint, and confirming searches and prints. The other way out leads to
 * the payments list, which takes over the task and closes this screen when it ends.
 */
#include "UnitPaymentPrint.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "Connections.h"
#include "DocumentSearch.h"
#include "MessageHelpers.h"
#include "PaymentReceipts.h"
#include "UnitKeyboard.h"
#include "UnitPaymentsList.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitPaymentPrint.h"

TformPaymentPrint::TformPaymentPrint(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformPaymentPrint>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtSonFisNo = ui->edtSonFisNo;
    edtFisNo = ui->edtFisNo;
    edtFisBarkodu = ui->edtFisBarkodu;
    edtBelgeNo = ui->edtBelgeNo;
    edtSonBelgeNo = ui->edtSonBelgeNo;
    edtFaturaNo = ui->edtFaturaNo;
    frmKeyboard1 = ui->frmKeyboard1;
    const QRegularExpression rakamlar(QStringLiteral("[0-9]*"));
    for (QLineEdit *e : {edtFisNo, edtFisBarkodu})
        e->setValidator(new QRegularExpressionValidator(rakamlar, e));
    TasarimiBagla({edtFisNo, edtFisBarkodu, edtBelgeNo, edtFaturaNo});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_SonTahsilatlar", [this] { lblButtons_SonTahsilatlarClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    FormCreate();
}

TformPaymentPrint::~TformPaymentPrint() = default;

bool TformPaymentPrint::TahsilatYazdir()
{
    TformPaymentPrint form;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
    return true;
}

// Without a local connection the two last-number fields stay as they are, but the keyboard and the
// focus are still set. The numbers are read again at every show.
void TformPaymentPrint::FormShow()
{
    TSecimFormu::FormShow();
    if (Database *db = LocalConnection()) {
        const TSonBelgeNumaralari son = SonBelgeNumaralariniOku(*db, Clock::CurrentNow().date());
        edtSonFisNo->setText(son.SonFisNo);
        edtSonBelgeNo->setText(son.SonBelgeNo);
    }
    frmKeyboard1->show();
    edtFisNo->setFocus();
}

void TformPaymentPrint::lblButtons_TamamClick()
{
    TBulunanBelge belge;
    // The values are positional: edtBelgeNo (DOCNO) comes third and edtFaturaNo (RECEIPTNR)
    // fourth. When no document is found the screen stays open for another try.
    if (!BelgeyiAra(
            LocalConnection(),
            {edtFisNo->text(), edtFisBarkodu->text(), edtBelgeNo->text(), edtFaturaNo->text()},
            Clock::CurrentNow().date(), belge))
        return;
    slips::BelgeOdemeMakbuzuYazdir(belge.LOGICALREF);
    accept();
}

// The list is modal, so reject() runs only once it has been closed, whether or not a receipt was
// printed there.
void TformPaymentPrint::lblButtons_SonTahsilatlarClick()
{
    TformPaymentsList::TahsilatListesi();
    reject();
}
