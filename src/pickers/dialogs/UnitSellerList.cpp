#include "UnitSellerList.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "GridView.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "UserRights.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitSellerList.h"

namespace {

constexpr int kBekleme = 50;

} // namespace

TformSellerList::TformSellerList(QWidget *parent)
    : TKartSecimFormu(3, Tr("Satıcı kodu seçilmelidir."), parent)
    , ui(std::make_unique<Ui::TformSellerList>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    Bagla(ui->edtKodu, ui->edtAciklamasi, ui->grdList);
    TasarimiBagla({edtKodu, edtAciklamasi});
    Dugme("lblButtons_Tamam",
          [this] { QTimer::singleShot(kBekleme, this, [this] { lblButtons_TamamClick(); }); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    Dugme("lblButtons_Temizle", [this] { lblButtons_TemizleClick(); });
    Dugme("lblButtons_SaticiIptal", [this] {
        QTimer::singleShot(kBekleme, this, [this] { lblButtons_SaticiIptalClick(); });
    });
    FormCreate();
}

TformSellerList::~TformSellerList() = default;

void TformSellerList::FormShow()
{
    TKartSecimFormu::FormShow();
    if (ZorunlulukVarMi(17))
        ui->pnlButtons_Vazgec->hide();
    m_kodGirisi = Session().SellerListAcik;
    if (m_kodGirisi) {
        // The keyboard takes the grid's place.
        const QRect alan = grdList->geometry();
        grdList->hide();
        if (QWidget *k = findChild<QWidget *>(QStringLiteral("frmKeyboard")))
            k->move(grdList->x(), alan.top());
        edtKodu->setFocus();
    }
}

void TformSellerList::lblButtons_TamamClick()
{
    if (m_kodGirisi && edtKodu->text().trimmed().isEmpty() &&
        edtAciklamasi->text().trimmed().isEmpty()) {
        ShowNoticeMessage(m_redMesaji);
        return;
    }
    TKartSecimFormu::lblButtons_TamamClick();
}

void TformSellerList::lblButtons_SaticiIptalClick()
{
    if (ZorunlulukVarMi(17)) {
        ShowNoticeMessage(m_redMesaji);
        return;
    }
    iSecilenReferans = 0;
    strSecilenKod.clear();
    strSecilenAciklama.clear();
    accept();
}

void TformSellerList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        lblButtons_TamamClick();
        return;
    }
    if (event->key() == Qt::Key_Escape && ZorunlulukVarMi(17))
        return;
    TKartSecimFormu::keyPressEvent(event);
}

bool TformSellerList::SaticiGetir(int &iSaticiReferansi, QString &strSaticiKodu,
                                  QString &strSaticiAciklamasi)
{
    TformSellerList form;
    form.exec();
    const bool secildi = form.result() == QDialog::Accepted && form.iSecilenReferans > 0;
    iSaticiReferansi = secildi ? form.iSecilenReferans : 0;
    strSaticiKodu = secildi ? form.strSecilenKod : QString();
    strSaticiAciklamasi = secildi ? form.strSecilenAciklama : QString();
    return secildi;
}
