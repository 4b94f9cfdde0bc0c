/*
 * Drives the exchange screen: two barcode fields feed a return side and a sale side, whose tables,
 * totals and customer are held by TUrunDegisimi. The form gives that object callbacks for picking
 * a variant, moving the focus, enabling the buttons and printing, so control runs both ways. Enter
 * goes through eventFilter to BarkodGirildi, which adds the item, redraws the boxes and moves to
 * the other side. A save sets m_kaydedildi; closing without it cancels the exchange.
 */
#include "UnitItemChange.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "GridView.h"
#include "MenuCustomer.h"
#include "MessageHelpers.h"
#include "ReceiptPrint.h"
#include "Session.h"
#include "UnitVariantList.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "ui_UnitItemChange.h"

namespace {

// Gives both sides the same columns and formats. The grids are read-only: rows come in through the
// barcode fields.
void SutunlariKur(GridView *grid, MemTable &tablo)
{
    tablo.SetDisplayFormat(QStringLiteral("CURRSELLPRICE"), QStringLiteral(",0.00;-,0.00"));
    tablo.SetDisplayFormat(QStringLiteral("CURRTOTAL"), QStringLiteral(",0.00;-,0.00"));
    grid->SetTable(&tablo);
    grid->SetColumns({QStringLiteral("BARCODE"), QStringLiteral("ITEMNAME"),
                      QStringLiteral("UNITCODE"), QStringLiteral("CURRSELLPRICE"),
                      QStringLiteral("RATE"), QStringLiteral("CURRTOTAL"),
                      QStringLiteral("SELLCURRCODE")},
                     {Tr("Barkod"), Tr("Malzeme Açıklaması"), Tr("Birim"), Tr("Birim Fiyat"),
                      QStringLiteral("%"), Tr("Tutar"), Tr("Döviz Türü")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
}

} // namespace

TformItemChange::TformItemChange(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformItemChange>())
{
    ui->setupUi(this);
    edtIadeBarkod = ui->edtIadeBarkod;
    edtSatisBarkod = ui->edtSatisBarkod;
    edtCustName = ui->edtCustName;
    edtCustCardNo = ui->edtCustCardNo;
    edtIadeToplam = ui->edtIadeToplam;
    edtSatisToplam = ui->edtSatisToplam;
    btnMusteriBrowser = ui->btnMusteriBrowser;
    btnMusteriKartNo = ui->btnMusteriKartNo;
    imgCmbStatus = ui->imgCmbStatus;
    cxGrid1 = ui->cxGrid1;
    cxGrid2 = ui->cxGrid2;

    // The callbacks capturing this are moved into m_degisim, which the form owns, so they are not
    // kept beyond the form's life.
    TUrunDegisimEkrani ekran;
    ekran.VaryantGetir = &TformVariantList::VaryantGetir;
    ekran.BarkodAlaninaOdaklan = [this](TDegisimTarafi taraf, bool temizle) {
        QLineEdit *alan = BarkodAlani(taraf);
        if (temizle)
            alan->clear();
        alan->setFocus();
        alan->selectAll();
    };
    ekran.DugmelerEtkin = [this](bool etkin) {
        for (const char *ad : {"pnlButtons_Tamam", "pnlButtons_Vazgec"})
            if (auto *p = findChild<QWidget *>(QString::fromLatin1(ad)))
                p->setEnabled(etkin);
    };
    ekran.FisYazdir = &ArkaPlandaFisYazdir;
    m_degisim = std::make_unique<TUrunDegisimi>(std::move(ekran));

    imgCmbStatus->addItem(Tr("Perakende"), 1);
    imgCmbStatus->addItem(Tr("Toptan"), 2);
    // Connected after the entries are added: a combo box selects its first entry by itself, and
    // that must not write 1 into the exchange. FormShow picks the real value.
    connect(imgCmbStatus, &QComboBox::currentIndexChanged, this,
            [this](int) { m_degisim->imgCmbStatus = imgCmbStatus->currentData().toInt(); });
    SutunlariKur(cxGrid2, m_degisim->dxMemIade);
    SutunlariKur(cxGrid1, m_degisim->dxMemSatis);
    // A click on a grid sends the focus back to the barcode field of its side, so the next scan
    // has a field to go to.
    connect(cxGrid2, &QAbstractItemView::clicked, this, [this] { Odakla(edtIadeBarkod); });
    connect(cxGrid1, &QAbstractItemView::clicked, this, [this] { Odakla(edtSatisBarkod); });
    connect(btnMusteriBrowser, &QPushButton::clicked, this, [this] { btnMusteriBrowserClick(); });
    connect(btnMusteriKartNo, &QPushButton::clicked, this, [this] { btnMusteriKartNoClick(); });
    for (QLineEdit *alan : {edtIadeBarkod, edtSatisBarkod})
        alan->installEventFilter(this);
    TasarimiBagla({edtIadeBarkod, edtSatisBarkod});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { lblButtons_VazgecClick(); });
    ToplamlariGoster();
    FormCreate();
}

TformItemChange::~TformItemChange() = default;

void TformItemChange::FormShow()
{
    TSecimFormu::FormShow();
    // The exchange settles its type first and the box then follows it. In the other order the box
    // would show the earlier value.
    m_degisim->BelgeTipiniAyarla();
    imgCmbStatus->setCurrentIndex(imgCmbStatus->findData(m_degisim->imgCmbStatus));
    Odakla(edtIadeBarkod);
}

void TformItemChange::FormClose()
{
    // Left without a save: no exchange stays in progress.
    if (!m_kaydedildi)
        m_degisim->lblButtons_VazgecClick();
    TSecimFormu::FormClose();
    // The entry routine owns the screen and frees it.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

QLineEdit *TformItemChange::BarkodAlani(TDegisimTarafi taraf) const
{
    return taraf == TDegisimTarafi::Iade ? edtIadeBarkod : edtSatisBarkod;
}

void TformItemChange::BarkodGirildi(TDegisimTarafi taraf)
{
    QLineEdit *alan = BarkodAlani(taraf);
    const QString metin = alan->text().trimmed();
    if (metin.isEmpty())
        return;
    // A leading star is cut off and the rest is passed with 4; other text goes with 1 and keeps
    // its outer spaces. So "*123" is added as "123" with 4, and "869" as "869" with 1.
    const bool kodla = metin.startsWith(QLatin1Char('*'));
    const bool eklendi = m_degisim->MalzemeEkle(
        taraf, kodla ? alan->text().trimmed().mid(1) : alan->text(), kodla ? 4 : 1);
    MusteriyiGoster();
    ToplamlariGoster();
    // Customer and totals have been redrawn either way. A refused entry stays in its box with the
    // focus unmoved; an accepted one clears the box and switches sides, so a return scan is
    // followed by a sale scan.
    if (!eklendi)
        return;
    alan->clear();
    Odakla(taraf == TDegisimTarafi::Iade ? edtSatisBarkod : edtIadeBarkod);
}

void TformItemChange::edtIadeBarkodKeyDown()
{
    BarkodGirildi(TDegisimTarafi::Iade);
}

void TformItemChange::edtSatisBarkodKeyDown()
{
    BarkodGirildi(TDegisimTarafi::Satis);
}

void TformItemChange::MusteriyiGoster()
{
    edtCustName->setText(m_degisim->strMusteriAdi);
    edtCustCardNo->setText(m_degisim->strMusteriKartNo);
}

void TformItemChange::ToplamlariGoster()
{
    const QString &bicim = Session().TutarGosterimFormati;
    // Reads NETTOTAL from the first row. An empty table counts as 0, which lets the constructor
    // call this before any item is added.
    const auto net = [](MemTable &t) {
        if (t.IsEmpty())
            return 0.0;
        t.First();
        return t.FieldByName(QStringLiteral("NETTOTAL")).AsFloat();
    };
    edtIadeToplam->setText(FormatSettings::FormatFloat(bicim, net(m_degisim->dxMemIadeTotals)));
    edtSatisToplam->setText(FormatSettings::FormatFloat(bicim, net(m_degisim->dxMemSatisTotals)));
}

void TformItemChange::btnMusteriBrowserClick()
{
    // The exchange itself is passed as the menu document, so the choice is stored there and only
    // the two boxes need redrawing.
    if (MenuMusterisiniListedenSec(*m_degisim))
        MusteriyiGoster();
    Odakla(edtIadeBarkod);
}

void TformItemChange::btnMusteriKartNoClick()
{
    if (MenuMusterisiniKartNoIleSec(*m_degisim))
        MusteriyiGoster();
    Odakla(edtIadeBarkod);
}

void TformItemChange::lblButtons_TamamClick()
{
    // When the save is refused the screen stays open.
    if (!m_degisim->lblButtons_TamamClick())
        return;
    // Set before accept, or FormClose would cancel the exchange that was just saved.
    m_kaydedildi = true;
    accept();
}

void TformItemChange::lblButtons_VazgecClick()
{
    m_degisim->lblButtons_VazgecClick();
    reject();
}

bool TformItemChange::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == edtIadeBarkod || watched == edtSatisBarkod) &&
        event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == edtIadeBarkod)
                edtIadeBarkodKeyDown();
            else
                edtSatisBarkodKeyDown();
            // Enter is consumed here; passed on, it could also press a default button of the
            // dialog.
            return true;
        }
    }
    return TSecimFormu::eventFilter(watched, event);
}

void TformItemChange::UrunDegisim()
{
    // The form lives on the stack and is destroyed on return, which is why FormClose turns
    // WA_DeleteOnClose off: Qt must not delete it too.
    TformItemChange form;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}
